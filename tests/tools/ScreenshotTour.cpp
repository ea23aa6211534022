// Takes the main window through its screens on the sample book, then shows the help pages, the about
// box and the one-value dialog, and saves a picture of each, so the look can be checked by eye:
// lf_screenshot_tour <output folder>. Not a test; not part of the program.
#include "editing/Clipboarddelimiterfrm.h"
#include "editing/Editorfrm.h"
#include "editing/FilterExfrm.h"
#include "editing/ListTable.h"
#include "editing/Listfrm.h"
#include "editing/ListfrmProbe.h"
#include "editing/frames/EditorText.h"
#include "editing/rules/WaveCommands.h"
#include "interchange/parsers/ScratchPaste.h"
#include "mainwindow/dialogs/Aboutfrm.h"
#include "mainwindow/dialogs/Booksfilterfrm.h"
#include "mainwindow/dialogs/Categoryeditfrm.h"
#include "mainwindow/dialogs/HelpPages.h"
#include "mainwindow/dialogs/Helpfrm.h"
#include "mainwindow/dialogs/Impexpfrm2.h"
#include "mainwindow/dialogs/InsertSymbolDlg.h"
#include "mainwindow/dialogs/Linkvaluefrm.h"
#include "mainwindow/dialogs/NewVersionNotification.h"
#include "mainwindow/dialogs/Onevaluefrm.h"
#include "mainwindow/dialogs/Prefsfrm.h"
#include "mainwindow/dialogs/PreviewFrm.h"
#include "mainwindow/dialogs/Printprefsdlg.h"
#include "mainwindow/dialogs/Restorefrm.h"
#include "mainwindow/dialogs/Scoredlg.h"
#include "mainwindow/dialogs/Skins.h"
#include "mainwindow/dialogs/Timerfrm.h"
#include "mainwindow/dialogs/TreeViewPopup.h"
#include "mainwindow/frame/Application.h"
#include "mainwindow/frame/Mainfrm.h"
#include "mainwindow/frame/MainfrmProbe.h"
#include "mainwindow/rules/LinkRules.h"
#include "mainwindow/rules/PrintDocument.h"
#include "mainwindow/rules/SessionPanelRules.h"
#include "model/collection/Itemsarray.h"
#include "model/items/Datatypes.h"
#include "model/items/Datatypes_Kinds.h"
#include "model/storage/ClipboardArchive.h"
#include "model/support/Prefs.h"
#include "model/support/Registry.h"
#include "platform/qt/Dialogs.h"
#include "platform/qt/Pictures.h"
#include "platform/qt/RichPrint.h"
#include "platform/qt/RichView.h"
#include "platform/richtext/RtfExport.h"
#include "tests/mainwindow/ImpExpControls.h"
#include "tests/support/ScratchHome.h"
#include "windows/dialogs/MoveToTrashAskDlg.h"
#include "windows/dialogs/Renumberdlg.h"
#include "windows/dialogs/Selectionfrm.h"
#include "windows/parserdialogs/Clipboardarchivefrm.h"
#include "windows/parserdialogs/Parsepreviewfrm.h"

#include <QClipboard>
#include <QMenu>
#include <QMimeData>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPixmap>
#include <QPrinter>
#include <QProgressBar>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QTextCursor>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>
#include <set>

#include <iostream>
#include <optional>
#include <string>

namespace
{

// A control of a window by its object name.
template <class T> T* Named(QObject& window, const char* name)
{
    return window.findChild<T*>(QString::fromLatin1(name));
}

// A button of the main window clicked, or an action of that name triggered.
void Click(Tm_MainFrm& main, const char* name)
{
    for (auto* button : main.findChildren<QAbstractButton*>(QString::fromLatin1(name)))
        if (button->window() == &main)
        {
            button->click();
            return;
        }
    if (QAction* action = Tm_MainFrmProbe(main).FindAction(name))
        action->trigger();
}

// The screen around a window and the windows over it, where the platform can grab the screen.
void SaveScreen(const QRect& area, const QString& folder, const char* name)
{
    QApplication::processEvents();
    if (QScreen* screen = QGuiApplication::primaryScreen())
    {
        screen->grabWindow(0, area.x(), area.y(), area.width(), area.height())
            .save(folder + "/" + name + ".png");
        std::cout << (folder + "/" + name + ".png").toStdString() << "\n";
    }
}

void Save(QWidget& widget, const QString& folder, const char* name)
{
    QApplication::processEvents();
    const QString path = folder + "/" + name + ".png";
    widget.grab().save(path);
    std::cout << path.toStdString() << "\n";
}

// Answers every message with OK and cancels every other dialog, so a window can run its commands
// unattended.
class AnsweringDialogs : public lf::qt::Dialogs
{
public:
    int Message(lf::qt::MsgKind, const std::string&, lf::qt::MsgButtons, const std::string&) override
    {
        return lf::qt::mrOk;
    }
    std::optional<std::string> OpenFile(const lf::qt::SFileDialog&) override { return std::nullopt; }
    std::optional<std::string> SaveFile(const lf::qt::SFileDialog&) override { return std::nullopt; }
    std::optional<std::string> PickFolder(QWidget*, const std::string&, const std::string&) override
    {
        return std::nullopt;
    }
    bool ChooseFont(QWidget*, lf::qt::SFontChoice&) override { return false; }
    bool ChoosePrint(QWidget*, QPrinter&, lf::qt::SPrintChoice&) override { return false; }
    bool ChoosePaper(QWidget*, QPrinter&) override { return false; }
    int RunModal(QDialog& dialog) override { return modal ? modal(dialog) : lf::qt::mrCancel; }
    std::function<int(QDialog&)> modal; // how modal windows are answered; none: Cancel
};

// Lets events run as the storage asks, and takes one picture of the dialog once its import is halfway.
class HalfwayPicture final : public IEventPump
{
public:
    HalfwayPicture(Tm_ImpExpFrm2& dialog, QString folder) : m_dialog(dialog), m_folder(std::move(folder)) {}
    void ProcessPendingEvents() override
    {
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (!m_taken && lf::test::SImpExpControls(m_dialog).m_ProgressBar->value() >= 50)
        {
            m_taken = true;
            Save(m_dialog, m_folder, "import_export_2_importing");
        }
    }

private:
    Tm_ImpExpFrm2& m_dialog;
    QString m_folder;
    bool m_taken = false;
};

// Clicks an answer row of the question shown, as the user would with the mouse.
void ClickAnswerRow(Tm_MainFrm& main, int row)
{
    lf::qt::RichView* view = Tm_MainFrmProbe(main).QuestionView();
    const lf::RichDocument& doc = view->Document();
    for (int i = 0; i < doc.ItemCount(); ++i)
        if (doc.content.items[static_cast<std::size_t>(i)].IsTable())
        {
            const QPoint at =
                view->CellRect(i, row, 1).center() - QPoint(0, view->verticalScrollBar()->value());
            const QPointF global = view->viewport()->mapToGlobal(QPointF(at));
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, Qt::LeftButton, Qt::LeftButton,
                              {});
            QApplication::sendEvent(view->viewport(), &press);
            QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton, Qt::NoButton,
                                {});
            QApplication::sendEvent(view->viewport(), &release);
            return;
        }
}

// Clicks a cell of the list window's table with the modifiers held.
void ClickListCell(Tm_ListFrm& list, int row, int col, Qt::KeyboardModifiers modifiers = {})
{
    const Tm_ListFrmProbe probe(list);
    QTableView* view = probe.TableView();
    const QPoint at = view->visualRect(probe.Model().index(row, col)).center();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), view->viewport()->mapToGlobal(QPointF(at)),
                      Qt::LeftButton, Qt::LeftButton, modifiers);
    QApplication::sendEvent(view->viewport(), &press);
    QApplication::processEvents();
}

// The pictures of the user's guide, written as compact PNG files; false when one could not be written.
bool SaveGuidePicture(QWidget& widget, const QString& folder, const char* name)
{
    QApplication::processEvents();
    const QString path = folder + "/" + name + ".png";
    // Quality 0 is the strongest compression Qt's PNG writer has.
    const bool saved = widget.grab().toImage().convertToFormat(QImage::Format_RGB32).save(path, "PNG", 0);
    std::cout << path.toStdString() << (saved ? "\n" : ": not written\n");
    return saved;
}

// Picks the book in the session panel's book chooser, as a click in its tree does.
void ChooseBook(const Tm_MainFrmProbe& probe, std::int32_t index)
{
    probe.BookComboBox()->showPopup();
    probe.TreeViewPopupForm()->SelectNode(index, 0);
    probe.TreeViewPopupForm()->close();
    QApplication::processEvents();
}

// Types text into a widget as keys, so the editors take it as the user's typing.
void Type(QWidget* widget, const QString& text)
{
    if (!widget)
        return;
    QApplication::setActiveWindow(widget->window());
    widget->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(widget, text);
    QApplication::processEvents();
}

// The main window of the Edit phase at its narrowest, as the list window leaves it: the toolbars that
// cannot show every button show their overflow button, and each cut bar opened by it.
void SaveEditToolbarsBesideList(Tm_MainFrm& main, const QString& out)
{
    const QSize kept = main.size();
    main.resize(main.minimumWidth(), kept.height());
    Save(main, out, "list_4b_edit_toolbars_narrow");
    const std::pair<const char*, const char*> bars[] = {{"m_pToolbar1Panel", "list_4c_standard_bar_opened"},
                                                        {"m_pToolbar2Panel", "list_4d_edit_bar_opened"}};
    for (const auto& [bar, name] : bars)
        if (auto* toolbar = main.findChild<QToolBar*>(bar))
            if (auto* overflow = toolbar->findChild<QToolButton*>("qt_toolbar_ext_button");
                overflow && overflow->isVisible())
            {
                // The bar opens over the window's next rows once the main window has laid it out again.
                overflow->click();
                QTest::qWait(300);
                Save(main, out, name);
                overflow->click();
                QTest::qWait(300);
            }
    main.resize(kept);
}

// The user's guide in the README shows these windows: the intro screen, a Test session with its clock,
// Review, Flash, the Edit phase with a question being written (its text, then its answers), the list
// window and the import and export dialog, all on a copy of the sample book.
int RunGuide(const QString& out, const std::string& sample)
{
    bool saved = true;
    {
        const std::string books = QDir::homePath().toStdString() + "/Books/";
        QDir().mkpath(QString::fromStdString(books));
        QFile::copy(QString::fromStdString(sample), QString::fromStdString(books + "The Sample Book.lnf"));
        WriteValueToRegistry2("BooksDirectory", books);
        WriteValueToRegistry("EnabledAutoUpdate", 0);

        // Messages are answered OK, the study clock gets a limit of 20 minutes, the import and export
        // dialog shows with its formats chosen; other dialogs are cancelled.
        AnsweringDialogs answers;
        answers.modal = [&](QDialog& dialog)
        {
            if (qobject_cast<Tm_TimerFrm*>(&dialog))
            {
                dialog.show();
                Named<QSpinBox>(dialog, "m_hour")->setValue(0);
                Named<QSpinBox>(dialog, "m_minute")->setValue(20);
                Named<QSpinBox>(dialog, "m_sec")->setValue(0);
                Named<QAbstractButton>(dialog, "m_OkBtn")->click();
                return dialog.result();
            }
            if (auto* exchange = qobject_cast<Tm_ImpExpFrm2*>(&dialog))
            {
                const lf::test::SImpExpControls form(*exchange);
                exchange->show();
                form.m_ImportFormatList->setCurrentIndex(0);
                emit form.m_ImportFormatList->activated(0);
                form.m_ImpotrFileNameStr->setText("/home/user/Quizzes/Biology quiz.xml");
                form.m_ImpotrFileNameStr->setCursorPosition(0);
                form.m_ExportFormatList->setCurrentIndex(2);
                emit form.m_ExportFormatList->activated(2);
                form.m_ExpotrFileNameStr->setText("/home/user/The Sample Book.csv");
                form.m_ExpotrFileNameStr->setCursorPosition(0);
                saved &= SaveGuidePicture(*exchange, out, "import-export");
                return static_cast<int>(lf::qt::mrOk);
            }
            return static_cast<int>(lf::qt::mrCancel);
        };
        lf::qt::SetDialogs(&answers);

        CApplicationWindows windows;
        Tm_MainFrm& main = windows.MainFrm();
        const Tm_MainFrmProbe probe(main);
        main.FormShow({});
        main.resize(1100, 750);
        main.show();
        saved &= SaveGuidePicture(main, out, "intro");

        // The Multiple Choice style shows the answers under the question in every phase.
        probe.FindAction("MultipleChoice1MenuItem")->trigger();

        // Test, with the clock set to 20 minutes: the third question with two answers chosen.
        Click(main, "m_TestBtn");
        ChooseBook(probe, 0);
        if (!Named<QCheckBox>(main, "m_pTimerCheckBox")->isChecked())
            Click(main, "m_pTimerCheckBox");
        Click(main, "m_TimerSeesoinBtn");
        Click(main, "m_StartSessionBtn");
        Click(main, "m_NextBtn");
        ClickAnswerRow(main, 2);
        Click(main, "m_NextBtn");
        ClickAnswerRow(main, 1);
        ClickAnswerRow(main, 2);
        saved &= SaveGuidePicture(main, out, "test");

        // Review: the second question, answered wrongly in the Test session, with its right answer.
        Click(main, "m_RewieBtn");
        ChooseBook(probe, 0);
        Click(main, "m_StartSessionBtn");
        Click(main, "m_NextBtn");
        saved &= SaveGuidePicture(main, out, "review");

        // Flash: the first question, one answer clicked for its feedback.
        Click(main, "m_LearnMaterialBtn");
        ChooseBook(probe, 0);
        Click(main, "m_StartSessionBtn");
        probe.StopHintTimers();
        ClickAnswerRow(main, 0);
        probe.StopHintTimers();
        saved &= SaveGuidePicture(main, out, "flash");

        // Edit, in the Moodle style that writes every kind: a new multiple-choice question, its name and
        // text typed, then its answers with the right one given full marks.
        Tm_ListFrm& list = windows.ListFrm();
        Click(main, "m_EditBtn");
        ChooseBook(probe, 0);
        Click(main, "m_StartSessionBtn");
        if (list.isVisible())
            Click(main, "m_ListBtn");
        main.resize(1100, 750);
        probe.FindAction("Moodle1MenuItem")->trigger();
        QApplication::processEvents();
        if (QAction* multipleChoice = probe.FindAction("MultipleChoice1"))
            multipleChoice->trigger();
        Type(main.findChild<QWidget*>("m_pQuestionNameStr"), "Largest planet");
        Type(probe.DescriptionEditor(), "Which planet is the largest in the solar system?");
        saved &= SaveGuidePicture(main, out, "edit-question");
        Click(main, "m_AnswerBtn");
        const char* const choices[] = {"Mercury", "Jupiter", "Mars"};
        for (int i = 0; i < 3; ++i)
            Type(main.findChild<QWidget*>(QStringLiteral("m_pAnswer%1RVE").arg(i + 1)), choices[i]);
        if (auto* right = main.findChild<QAbstractButton*>("m_pGrade1002Btn"))
            right->click();
        saved &= SaveGuidePicture(main, out, "edit-answers");

        // The list window over the book from its first question, in the Edit phase.
        Click(main, "m_QuestionBtn");
        for (CItemsArray2& items = *windows.DataStorage().GetItemsPtr2(); items.GetCurrentNumber() > 1;)
            Click(main, "m_PrevBtn");
        Click(main, "m_ListBtn");
        list.resize(1100, 560);
        QApplication::processEvents();
        QApplication::processEvents();
        saved &= SaveGuidePicture(list, out, "list");
        Click(main, "m_ListBtn");

        // Tools > Import and Export (the dialog's picture is taken while it shows).
        Click(main, "m_ImportExportBtn");

        main.close();
        lf::qt::SetDialogs(nullptr);
    }
    return saved ? 0 : 1;
}

// The answer fields: a typed answer in Test after key A (a field with its frame and caret), and the
// answers pane of an essay in the Moodle style, made from File > New Book (no field there: an essay keeps
// no answer of its own). Each on windows of its own, so no book asks to be saved in between.
void SaveAnswerFieldShots(const QString& out)
{
    AnsweringDialogs answers;
    lf::qt::SetDialogs(&answers);
    const auto start = [](CApplicationWindows& windows)
    {
        Tm_MainFrm& main = windows.MainFrm();
        main.FormShow({});
        main.resize(1100, 760);
        main.show();
        Tm_MainFrmProbe(main).FindAction("Moodle1MenuItem")->trigger();
        main.activateWindow();
        QApplication::setActiveWindow(&main);
        return Tm_MainFrmProbe(main);
    };
    {
        CApplicationWindows windows;
        Tm_MainFrm& main = windows.MainFrm();
        const Tm_MainFrmProbe probe = start(windows);
        Click(main, "m_TestBtn");
        ChooseBook(probe, 0);
        Click(main, "m_StartSessionBtn");
        for (CItemsArray2& items = *windows.DataStorage().GetItemsPtr2();
             items.GetCurrentItem() &&
             items.GetCurrentItem()->GetQuestionType() != EQuestionType::qtShortAnswer;)
            Click(main, "m_NextBtn");
        QApplication::processEvents();
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &main, Qt::Key_A);
        QTest::keyClicks(QApplication::focusWidget(), "Moon");
        Save(main, out, "31_test_typed_answer_field");
    }
    {
        CApplicationWindows windows;
        Tm_MainFrm& main = windows.MainFrm();
        const Tm_MainFrmProbe probe = start(windows);
        Click(main, "NewBook1");
        for (QAction* kind : main.findChild<QMenu*>("m_pAddNewQuestionPopupMenu")->actions())
            if (kind->objectName() == "Essay1")
                kind->trigger();
        Type(probe.DescriptionEditor(), "What makes rain?");
        Click(main, "m_AnswerBtn");
        Save(main, out, "32_edit_essay_answers_moodle");
    }
    lf::qt::SetDialogs(nullptr);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 2 && std::string(argv[1]) == "--guide")
    {
        const QString out = QDir(argv[2]).absolutePath();
        const auto home = lf::test::EnterScratchHome();
        int result = 0;
        {
            QApplication app(argc, argv);
            PrepareApplication();
            QDir().mkpath(out);
            result = RunGuide(out, argc > 3 ? argv[3]
                                            : std::string(LF_SOURCE_DIR) + "/samples/The Sample Book.lnf");
        }
        lf::test::LeaveScratchHome(home);
        return result;
    }
    if (argc < 2)
    {
        std::cerr << "usage: lf_screenshot_tour <output folder> [sample book]\n"
                     "       lf_screenshot_tour --guide <output folder> [sample book]\n";
        return 2;
    }
    const QString out = QDir(argv[1]).absolutePath();
    const std::string sample =
        argc > 2 ? argv[2] : std::string(LF_SOURCE_DIR) + "/samples/The Sample Book.lnf";
    const auto home = lf::test::EnterScratchHome();
    QApplication app(argc, argv);
    PrepareApplication();
    QDir().mkpath(out);
    const std::string books = QDir::homePath().toStdString() + "/Books/";
    QDir().mkpath(QString::fromStdString(books));
    QFile::copy(QString::fromStdString(sample), QString::fromStdString(books + "The Sample Book.lnf"));
    WriteValueToRegistry2("BooksDirectory", books);
    WriteValueToRegistry("EnabledAutoUpdate", 0);
    {
        CApplicationWindows windows;
        Tm_MainFrm& main = windows.MainFrm();
        const Tm_MainFrmProbe probe(main);
        main.FormShow({});
        main.resize(1100, 760);
        main.show();
        Save(main, out, "1_intro");
        // The intro screen in each shipped skin, at half size: the skins' preview pictures are made of these.
        for (const char* skin : {"Graphite.ssk", "Sandstone/Sandstone.ssk"})
        {
            CPrefs& prefs = windows.Prefs();
            prefs.m_EnableSkin = true;
            prefs.m_UseDefaultSkin = false;
            prefs.m_ExternalSkinPath = std::string(LF_SOURCE_DIR) + "/resources/Skins/" + skin;
            ApplySkin(prefs);
            QApplication::processEvents();
            const QString name = QFileInfo(QString::fromLatin1(skin)).baseName();
            main.grab(QRect(0, 0, 660, 456))
                .scaled(330, 228, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                .save(out + "/skin_preview_" + name + ".png");
            prefs.m_UseDefaultSkin = true;
            ApplySkin(prefs);
        }

        Click(main, "m_LearnMaterialBtn");
        Save(main, out, "2_flash_session_panel");
        probe.BookComboBox()->showPopup();
        Save(*probe.TreeViewPopupForm(), out, "3_book_tree");
        probe.TreeViewPopupForm()->SelectNode(0, 0);
        probe.TreeViewPopupForm()->close();
        QApplication::processEvents();
        Save(main, out, "4_flash_book_chosen");
        Click(main, "m_StartSessionBtn");
        Save(main, out, "5_flash_first_question");
        Click(main, "m_AnswerBtn");
        Save(main, out, "6_flash_answers");
        Click(main, "m_ExplainBtn");
        Save(main, out, "7_flash_explanation");
        Click(main, "m_EditBtn");
        Save(main, out, "8_edit_session_panel");

        // The book commands' windows: the restore dialog over four copies of the open book, the books
        // filter over a few more books sorted by their modification date, the book tree under its combo.
        const QString temp = QString::fromStdString(books) + "Temp/";
        QDir().mkpath(temp);
        for (int i = 1; i <= 4; ++i)
        {
            const QString copy = temp + QString("The Sample Book_(2026_12_0%1_10_15_3%1).bnf").arg(i);
            QFile::copy(QString::fromStdString(sample), copy);
            QFile file(copy);
            file.open(QIODevice::ReadWrite);
            file.setFileTime(QDateTime(QDate(2026, 12, i), QTime(10, 15, 30 + i)),
                             QFileDevice::FileModificationTime);
        }
        probe.RestoreFrm().FormShow();
        probe.RestoreFrm().show();
        Named<QTreeWidget>(probe.RestoreFrm(), "m_pBackupFileListView")->topLevelItem(1)->setSelected(true);
        Save(probe.RestoreFrm(), out, "10_restore_dialog");
        probe.RestoreFrm().hide();
        for (const char* name : {"Biology.lnf", "Chemistry.lnf", "History/World History.lnf"})
        {
            QDir().mkpath(QString::fromStdString(books) + "History");
            QFile::copy(QString::fromStdString(sample), QString::fromStdString(books) + name);
        }
        windows.DataStorage().ReloadBookList();
        probe.BooksFilterFrm().FormShow();
        emit Named<QTreeWidget>(probe.BooksFilterFrm(), "m_pBooksListView")->header()->sectionClicked(3);
        probe.BooksFilterFrm().show();
        Save(probe.BooksFilterFrm(), out, "11_books_filter");
        probe.BooksFilterFrm().hide();
        probe.OnUpdateSeesionView();
        probe.BookComboBox()->showPopup();
        QApplication::processEvents();
        if (QScreen* screen = QGuiApplication::primaryScreen())
        {
            const QRect area = main.frameGeometry().united(probe.TreeViewPopupForm()->frameGeometry());
            screen
                ->grabWindow(0, area.x(), area.y(), std::min(area.width(), 700), std::min(area.height(), 520))
                .save(out + "/12_book_tree_under_combo.png");
        }
        probe.TreeViewPopupForm()->close();
        Click(main, "m_TestBtn");
        Click(main, "m_pTimerCheckBox");
        Save(main, out, "9_test_session_panel");
        // A Test session on the multiple-answer question with two rows chosen: the chosen pictures are wider
        // than the letters' column.
        Click(main, "m_pTimerCheckBox");
        Click(main, "m_StartSessionBtn");
        CItemsArray2& items = *windows.DataStorage().GetItemsPtr2();
        items.First();
        for (int skip = 2;
             !(items.GetCurrentItem()->GetQuestionType() == EQuestionType::qtMultipleChoice && skip-- == 0);)
            if (!items.Next())
                break;
        probe.SetActiveView(EView::Question, CViewParts::All(), true);
        Click(main, "m_AnswerBtn");
        ClickAnswerRow(main, 0);
        ClickAnswerRow(main, 2);
        Save(main, out, "13_test_multiple_chosen");
        // The dialogs of a session: the score, the study clock and the chapter editor.
        {
            Tm_ScoreDlg score(windows.DataStorage(), &main);
            score.show();
            Save(score, out, "14_score_dialog");
            // The score sheet as Print Score prints it.
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(out + "/print_score.pdf");
            std::vector<QImage> squares;
            for (int square = 0; square < lf::qt::kLegendSquareCount; ++square)
                squares.push_back(lf::qt::LegendSquare(square));
            lf::qt::RichPrint engine;
            engine.AssignSource(&score.Report(), squares);
            engine.FormatPages(printer);
            engine.Print(printer, "Lernfold The Sample Book");
            Tm_TimerFrm clock(items, &main);
            clock.show();
            Save(clock, out, "15_study_clock");
            Tm_CategoryEditFrm chapters(items, &main);
            chapters.show();
            Save(chapters, out, "16_chapter_editor");
        }
        // Printing: the settings dialog, the preview of the questions, and the printed pages of every
        // print phase as PDF files (with the RTF and text files of the same documents) beside the pictures.
        {
            Tm_PrintPrefsDlg settings(items, windows.Prefs(), kAllCategoriesID, EPhase::Test, &main);
            settings.show();
            Save(settings, out, "19_print_settings");
            std::vector<std::int32_t> chapters;
            for (const auto& entry : FillCategoryList(items, false, false, false))
                chapters.push_back(entry.second);
            lf::print::MarkItemsForPrinting(items, chapters, 0);
            std::vector<QImage> pictures;
            for (int i = 0; i < lf::qt::kAnswerPictureCount; ++i)
                pictures.push_back(lf::qt::AnswerPicture(i));
            const char* const phases[] = {"test", "review", "flash", "edit"};
            for (int phase = 0; phase <= 3; ++phase)
            {
                lf::print::SPrintSettings print;
                print.printPhase = PhaseFromNumber(phase);
                lf::print::CItemLayerSortArray order;
                lf::print::BuildPrintOrder(items, print.printPhase, order);
                lf::RichDocument doc(lf::print::PrintStyleSheet());
                CFormulaManager manager;
                lf::print::BuildPrintDocument(doc, order, print, manager);
                QPrinter printer(QPrinter::HighResolution);
                printer.setOutputFormat(QPrinter::PdfFormat);
                const QString base = out + "/print_" + phases[phase];
                printer.setOutputFileName(base + ".pdf");
                lf::qt::RichPrint engine;
                engine.AssignSource(&doc, pictures);
                engine.FormatPages(printer);
                engine.Print(printer, "Lernfold The Sample Book");
                lf::SaveRtfFile((base + ".rtf").toStdString(), doc, lf::qt::RtfPicturesOf(pictures));
                lf::SaveTextFile((base + ".txt").toStdString(), doc, 1024);
                if (phase == 1)
                {
                    QPrinter screenPrinter(QPrinter::HighResolution);
                    engine.FormatPages(screenPrinter);
                    Tm_pPreviewFrm preview(books, &main);
                    preview.SetPrint(&engine, &screenPrinter);
                    preview.SetRichView(&doc);
                    preview.resize(1000, 760);
                    preview.show();
                    preview.hide();
                    preview.showNormal();
                    preview.resize(1000, 760);
                    Save(preview, out, "20_print_preview");
                    Named<QComboBox>(preview, "cmb")->setCurrentText("Page width");
                    preview.cmbExit();
                    preview.m_NextBtnClick();
                    Save(preview, out, "21_print_preview_page_width");
                }
            }
        }
        // The list window in each phase beside the main window; in Edit with its command panel, a
        // selection of rows and the two in-place editors open.
        Tm_ListFrm& list = windows.ListFrm();
        const std::pair<const char*, const char*> phases[] = {{"m_RewieBtn", "list_1_review"},
                                                              {"m_LearnMaterialBtn", "list_2_flash"},
                                                              {"m_EditBtn", "list_3_edit"}};
        for (const auto& [button, name] : phases)
        {
            Click(main, button);
            Click(main, "m_StartSessionBtn");
            if (!list.isVisible())
                Click(main, "m_ListBtn");
            list.resize(1100, 560);
            QApplication::processEvents();
            QApplication::processEvents();
            Save(list, out, name);
        }
        Save(main, out, "list_4_main_beside");
        SaveEditToolbarsBesideList(main, out);
        ClickListCell(list, 1, 0);
        ClickListCell(list, 3, 0, Qt::ControlModifier);
        ClickListCell(list, 5, 0, Qt::ShiftModifier);
        Save(list, out, "list_5_rows_selected");
        ClickListCell(list, 2, 3);
        ClickListCell(list, 2, 3);
        Save(list, out, "list_6_layer_editor");
        QTest::keyClick(Tm_ListFrmProbe(list).LayerEditor(), Qt::Key_Escape);
        ClickListCell(list, 2, 2);
        ClickListCell(list, 2, 2);
        Save(list, out, "list_7_chapter_picker");
        QTest::keyClick(Tm_ListFrmProbe(list).ChapterSelector(), Qt::Key_Escape);
        // A search, the Power Search dialog, and three found rows renumbered, then all taken back.
        {
            AnsweringDialogs answers;
            answers.modal = [](QDialog& dialog)
            {
                auto& renumber = static_cast<Tm_pRenumberDlg&>(dialog);
                renumber.m_pStartNum()->setValue(3);
                renumber.m_pStepNum()->setValue(-1);
                renumber.m_pLayerStr()->setText("2");
                return Tm_pRenumberDlg::kRenumber;
            };
            lf::qt::SetDialogs(&answers);
            Named<QLineEdit>(list, "m_FindStr")->setText("planet");
            Named<QAbstractButton>(list, "m_FindBtn")->click();
            Save(list, out, "list_8_after_search");
            Tm_pFilterExFrm filter(&list);
            filter.show();
            Named<QRadioButton>(filter, "m_pAnswerChoicesRadioButton")->click();
            Named<QComboBox>(filter, "m_pAnswerChoicesTypeComboBox")->setCurrentIndex(1);
            Named<QLineEdit>(filter, "m_pAnswerChoicesValue")->setText("3");
            Save(filter, out, "list_9_power_search");
            filter.hide();
            ClickListCell(list, 0, 0);
            ClickListCell(list, 2, 0, Qt::ShiftModifier);
            Named<QAbstractButton>(list, "m_ReNumber_Btn")->click();
            Save(list, out, "list_10_renumbered");
            for (int step = 0; step < 3; ++step)
                Named<QAbstractButton>(list, "m_UndoBtn")->click();
            list.ResetSearch(true);
            lf::qt::SetDialogs(nullptr);
        }
        // Lines of a question, ";" and an answer pasted through the delimiter dialog before the third row.
        {
            QGuiApplication::clipboard()->setText("Sun?;Star;It shines.\nMoon?;Satellite;It reflects.\n");
            list.RefreshSelectionAndButtons();
            ClickListCell(list, 2, 6);
            AnsweringDialogs answers;
            answers.modal = [&out](QDialog& dialog)
            {
                auto& delimiter = static_cast<TCClipboardDelimiterFrm&>(dialog);
                delimiter.show();
                delimiter.m_pCustomRadioButton()->setChecked(true);
                Save(delimiter, out, "list_11_clipboard_content");
                delimiter.m_pOkBtnClick();
                return delimiter.result();
            };
            lf::qt::SetDialogs(&answers);
            Named<QAbstractButton>(list, "m_PasteBtn")->click();
            lf::qt::SetDialogs(nullptr);
            QApplication::processEvents();
            Save(list, out, "list_12_after_paste");
        }
        list.hide();
        {
            // Back to a Test session for the pictures below; the list's edits are answered for.
            AnsweringDialogs answers;
            lf::qt::SetDialogs(&answers);
            Click(main, "m_TestBtn");
            Click(main, "m_StartSessionBtn");
            list.hide();
            lf::qt::SetDialogs(nullptr);
        }
        // The import and export dialog as it opens, and halfway through the import of a long CSV file.
        {
            AnsweringDialogs answers;
            lf::qt::SetDialogs(&answers);
            Tm_ImpExpFrm2 exchange(windows.DataStorage(), windows.Prefs(), {}, &main);
            exchange.show();
            Save(exchange, out, "import_export_1_open");
            const QString csv = out + "/tour-import.csv";
            {
                QFile file(csv);
                file.open(QIODevice::WriteOnly);
                for (int row = 1; row <= 3000; ++row)
                    file.write(QStringLiteral("Question %1?,Answer %1\r\n").arg(row).toUtf8());
            }
            const lf::test::SImpExpControls form(exchange);
            form.m_ImportFormatList->setCurrentIndex(3);
            emit form.m_ImportFormatList->activated(3);
            form.m_ImpotrFileNameStr->setText(csv);
            form.m_ExportFormatList->setCurrentIndex(0);
            emit form.m_ExportFormatList->activated(0);
            form.m_ExpotrFileNameStr->setText(out + "/tour-export.xml");
            HalfwayPicture halfway(exchange, out);
            IEventPump* pump = windows.DataStorage().GetEventPump();
            windows.DataStorage().SetEventPump(&halfway);
            exchange.m_ImportBtnClick();
            windows.DataStorage().SetEventPump(pump);
            Save(exchange, out, "import_export_3_done");
            QFile::remove(csv);
            lf::qt::SetDialogs(nullptr);
        }
        // The parse preview of a copied question, of text it cannot read, and Multiple Paste with texts.
        {
            auto* copied = new QMimeData;
            copied->setHtml(
                "<p>12. What is the capital of France?</p><p>a. Lyon</p><p><b>b. Paris</b></p><p>c. "
                "Marseille</p><p><br></p><p>Paris has been the capital since the 10th century.</p>");
            QGuiApplication::clipboard()->setMimeData(copied);
            windows.Prefs().m_ParserNumberingType = 1;
            windows.Prefs().m_ParserFeedbackExist = true;
            windows.Prefs().m_ParserFeedbackSeparator = 1;
            lf::RichDocument scratch;
            Tm_pParsePreviewFrm preview(
                windows.Prefs(), items, scratch,
                [&scratch] { return PasteClipboardIntoScratch(scratch, {}, false); }, &main);
            preview.show();
            Save(preview, out, "parse_preview_1_question");
            auto* plain = new QMimeData;
            plain->setText("Copied text that holds no question.\nA second line.");
            QGuiApplication::clipboard()->setMimeData(plain);
            QApplication::processEvents();
            Save(preview, out, "parse_preview_2_unreadable");
            preview.hide();
            CClipboardArchive archive;
            for (const char* text :
                 {"12. What is the capital of France?", "Photosynthesis turns light into sugar."})
            {
                SClipboardArchiveItem entry;
                entry.Text = text;
                entry.Kind = 3;
                entry.Time = 46000.6;
                archive.AddTextItem(entry);
            }
            Tm_pClipboardArchiveFrm paste(archive, &main);
            paste.SetTextView();
            paste.show();
            Save(paste, out, "multiple_paste");
        }
        // The sample book in a large field font: its texts in the default style follow the options.
        windows.Prefs().m_FieldFontName = "DejaVu Serif";
        windows.Prefs().m_FieldFontSize = 20;
        main.ApplyFieldFont();
        items.First();
        probe.SetActiveView(EView::Question, CViewParts::All(), true);
        Save(main, out, "17_large_field_font");
        Click(main, "m_AnswerBtn");
        Save(main, out, "18_large_field_font_answers");
        // The preferences over the main window with each skin the program ships.
        {
            const QString kept = QDir::currentPath();
            QDir::setCurrent(QString(LF_SOURCE_DIR) + "/resources");
            CPrefs& prefs = windows.Prefs();
            int shot = 19;
            for (const char* skin : {"None", "Default", "Graphite", "Sandstone"})
            {
                Tm_PrefsFrm dialog(prefs, windows.DataStorage(), &main);
                dialog.show();
                auto* list = Named<QListWidget>(dialog, "m_pSkinList");
                const auto rows = list->findItems(skin, Qt::MatchExactly);
                if (!rows.isEmpty())
                    list->setCurrentItem(rows.front());
                dialog.m_OkBtnClick();
                ApplySkin(prefs);
                dialog.hide();
                dialog.show();
                const std::string name = std::to_string(shot++) + "_preferences_skin_" + skin;
                SaveScreen(main.frameGeometry(), out, name.c_str());
                dialog.hide();
            }
            prefs.m_EnableSkin = true;
            prefs.m_UseDefaultSkin = true;
            ApplySkin(prefs);
            QDir::setCurrent(kept);
        }
        // The filter bar after three moves: its chapter label names the question on show.
        items.First();
        probe.SetActiveView(EView::Question, CViewParts::All(), true);
        for (int i = 0; i < 3; ++i)
            Click(main, "m_NextBtn");
        Save(main, out, "23_filter_bar_after_three_nexts");
        // A typed answer after key A, in the Moodle style that shows every kind.
        windows.Prefs().m_ViewMode = 3;
        items.Refilter(false);
        items.First();
        while (items.GetCurrentItem() &&
               items.GetCurrentItem()->GetQuestionType() != EQuestionType::qtShortAnswer &&
               items.GetCurrentItem()->GetQuestionType() != EQuestionType::qtNumerical && items.Next())
        {
        }
        probe.SetActiveView(EView::Question, CViewParts::All(), true);
        main.activateWindow();
        QApplication::setActiveWindow(&main);
        QApplication::processEvents();
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &main, Qt::Key_A);
        QTest::keyClicks(QApplication::focusWidget(), "Paris");
        Save(main, out, "24_typed_answer_after_key_a");
        // A question with a sound of its own: the player docked under the pane plays it.
        {
            const std::string sound = out.toStdString() + "/tour-tone.wav";
            std::string samples;
            for (int i = 0; i < 16000; ++i)
                samples += static_cast<char>((i / 10) % 2 ? 0xA0 : 0x60);
            WriteWaveFile(sound, SWaveFormat(), samples);
            items.First();
            items.GetCurrentItem()->SetAudioFileName(sound);
            probe.SetActiveView(EView::Question, CViewParts::All(), true);
            Save(main, out, "24b_docked_player");
            items.GetCurrentItem()->SetAudioFileName("");
            probe.SetActiveView(EView::Question, CViewParts::All(), true);
            QFile::remove(QString::fromStdString(sound));
        }
        {
            // The book was changed above: leaving for the Edit phase and closing ask about it, and the tour's
            // copy may be saved.
            AnsweringDialogs answers;
            lf::qt::SetDialogs(&answers);
            // The Edit phase beside the list window, and in a narrow window.
            Click(main, "m_EditBtn");
            probe.BookComboBox()->showPopup();
            probe.TreeViewPopupForm()->SelectNode(0, 0);
            probe.TreeViewPopupForm()->close();
            QApplication::processEvents();
            Click(main, "m_StartSessionBtn");
            Save(main, out, "25_edit_session");
            // The answers page of the first question of each kind in the Edit phase, in the Flashcard,
            // Multiple Choice and Moodle styles.
            {
                const int keptStyle = windows.Prefs().m_ViewMode;
                std::set<EQuestionType> kinds;
                items.First();
                do
                {
                    CBaseItem* item = items.GetCurrentItem();
                    if (!item || !kinds.insert(item->GetQuestionType()).second)
                        continue;
                    for (const int style : {0, 2, 3})
                    {
                        windows.Prefs().m_ViewMode = style;
                        probe.SetActiveView(EView::Answers, CViewParts::All(), true);
                        probe.OnUpdateForm(EViewPart::Pane, false);
                        const std::string name = "edit_kind" +
                                                 std::to_string(QuestionTypeCode(item->GetQuestionType())) +
                                                 "_style" + std::to_string(style);
                        Save(main, out, name.c_str());
                    }
                } while (items.Next());
                windows.Prefs().m_ViewMode = keptStyle;
                items.First();
                probe.SetActiveView(EView::Question, CViewParts::All(), true);
            }
            main.resize(700, 760);
            Save(main, out, "26_edit_session_narrow");
            // The edit toolbar's kind menu and the link dialog in its two modes.
            main.resize(1200, 800);
            if (auto* kinds = main.findChild<QMenu*>("m_pAddNewQuestionPopupMenu"))
            {
                kinds->popup(main.mapToGlobal(QPoint(300, 120)));
                Save(*kinds, out, "27_new_question_kinds");
                kinds->hide();
            }
            // The editors' popup menu with its link commands, for the question editor.
            {
                QMenu popup(&main);
                probe.FillEditorPopupMenu(popup);
                popup.popup(main.mapToGlobal(QPoint(400, 300)));
                Save(popup, out, "27b_editor_popup_menu");
                popup.hide();
            }
            for (const bool voice : {false, true})
            {
                CPrefs linkPrefs;
                Tm_LinkValueFrm link(linkPrefs, &main);
                const lf::links::SLinkDialogSetup setup = lf::links::NewLinkSetup(voice, voice);
                link.SetupLinkDialog(setup.link, setup.shown, setup.linkLabel, setup.shownLabel,
                                     setup.caption, voice);
                link.EnableLinkEdits(true, setup.shownEditable);
                link.show();
                Save(link, out, voice ? "28_link_dialog_voice" : "28_link_dialog_web");
            }
            // The capture button's menu and the symbol dialog.
            if (auto* capture = main.findChild<QMenu*>("m_pCapturePopupMenu"))
            {
                capture->popup(main.mapToGlobal(QPoint(500, 160)));
                Save(*capture, out, "29_capture_menu");
                capture->hide();
            }
            {
                TfrmRVInsertSymbol symbol(&main);
                symbol.Init(185, "Symbol", 2);
                symbol.show();
                Save(symbol, out, "30_insert_symbol");
            }
            // Quick Edit in its two modes: the current question's fields in the Moodle style, and one text
            // handed to it.
            {
                const int keptStyle = windows.Prefs().m_ViewMode;
                windows.Prefs().m_ViewMode = 3;
                items.First();
                TEditorForm quick(items, windows.Prefs(), &main);
                quick.SetModeFlag(1);
                quick.SetFieldID(0);
                quick.FormShow();
                quick.show();
                Save(quick, out, "29_quick_edit_save");
                if (auto* fields = quick.findChild<QComboBox*>("m_pQuestionFieldComboBox"))
                {
                    fields->showPopup();
                    SaveScreen(quick.frameGeometry(), out, "29b_quick_edit_fields");
                    fields->hidePopup();
                }
                lf::editing::LoadEditorText(quick.Editor(), "An answer handed over by a double click");
                quick.SetModeFlag(0);
                quick.FormShow();
                Save(quick, out, "30_quick_edit_insert");
                windows.Prefs().m_ViewMode = keptStyle;
            }
            // A page copied in a browser pasted into the question editor, its picture given in the page.
            {
                QFile copied(QStringLiteral(LF_SOURCE_DIR "/tests/data/browser/chromium-clipboard.html"));
                QFile picture(QStringLiteral(LF_SOURCE_DIR "/tests/data/browser/pic.png"));
                copied.open(QIODevice::ReadOnly);
                picture.open(QIODevice::ReadOnly);
                QString html = QString::fromUtf8(copied.readAll());
                html.replace(QStringLiteral("http://127.0.0.1:8765/pic.png"),
                             QStringLiteral("data:image/png;base64,") +
                                 QString::fromLatin1(picture.readAll().toBase64()));
                auto* data = new QMimeData;
                data->setHtml(html);
                QGuiApplication::clipboard()->setMimeData(data);
                main.activateWindow();
                probe.DescriptionEditor()->setFocus();
                probe.DescriptionEditor()->ClearContent();
                QApplication::processEvents();
                probe.FindAction("m_PasteBtn")->trigger();
                probe.DescriptionEditor()->moveCursor(QTextCursor::Start);
                Save(main, out, "29_pasted_browser_page");
            }
            main.close();
            lf::qt::SetDialogs(nullptr);
        }
    }
    // The help pages and the small dialogs.
    for (const char* page : {"Tutorial", "Test", "Review", "Flash", "Edit"})
    {
        Tm_pHelpFrm help;
        LoadHelpPage(help.RichView(), std::string(LF_SOURCE_DIR) + "/resources/Help/" + page + ".rvf");
        help.show();
        Save(help, out, (std::string("help_") + page).c_str());
    }
    {
        TCAboutFrm about;
        about.show();
        Save(about, out, "about");
        Tm_OneValueFrm value;
        value.setWindowTitle("Hyperlink");
        value.SetDescription("Enter the address the link opens, for example a web page:");
        value.SetValue("https://lernfold.example/help");
        value.show();
        Save(value, out, "one_value");
    }
    // The windows other commands open: renumbering, the region frame, the trash question, the new
    // version's notification and Home Page Books.
    {
        Tm_pRenumberDlg renumber;
        renumber.m_pLayerStr()->setText("1.2.");
        renumber.show();
        Save(renumber, out, "renumber");
        TCSelectionFrm region;
        region.show();
        region.resize(400, 300);
        SaveScreen(region.frameGeometry().adjusted(-40, -60, 40, 40), out, "region_frame");
        region.hide();
        TCMoveQuestionToRecycleBinAskDlg ask;
        ask.m_pMessage()->setText(
            "Deleting a question in the Trash will permanently delete it from the book. "
            "Are you sure you want to delete this question?");
        ask.show();
        Save(ask, out, "trash_question");
        CPrefs prefs;
        Tm_NewVersionNotification note(prefs);
        note.SetVersionInfo("4.10 (Build 700)", "https://lernfold.example/download");
        note.show();
        Save(note, out, "new_version");
        prefs.m_BooksDisplay[0] = "Biology";
        prefs.m_BooksPath[0] = "/home/user/Books/Biology.lnf";
        TCBooksPathPrefsFrm books(prefs);
        books.show();
        Save(books, out, "home_page_books");
    }
    SaveAnswerFieldShots(out);
    lf::test::LeaveScratchHome(home);
    return 0;
}
