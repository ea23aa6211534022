// The one harness of the main window's tests: the program's windows built on a books folder and an option
// store of the test's own, scripted dialogs, a manual clock, books written with BookBuilder and opened in a
// phase, the controls reached by object name as a user reaches them, and the window's state read through
// its probe.
#pragma once

#include "editing/ListfrmProbe.h"
#include "mainwindow/dialogs/Impexpfrm2.h"
#include "mainwindow/dialogs/PreviewFrm.h"
#include "mainwindow/dialogs/Printprefsdlg.h"
#include "mainwindow/dialogs/Restorefrm.h"
#include "mainwindow/dialogs/Scoredlg.h"
#include "mainwindow/dialogs/Selectorlistfrm.h"
#include "mainwindow/dialogs/TreeViewPopup.h"
#include "mainwindow/frame/Application.h"
#include "mainwindow/frame/Mainfrm.h"
#include "mainwindow/frame/MainfrmProbe.h"
#include "mainwindow/rules/BookTree.h"
#include "model/items/Datatypes.h"
#include "model/items/Datatypes_Kinds.h"
#include "model/items/Grades.h"
#include "model/support/Log.h"
#include "model/support/Registry.h"
#include "platform/qt/RichView.h"
#include "platform/qt/RichViewEdit.h"
#include "platform/richtext/RichXml.h"
#include "platform/sys/TextTrim.h"
#include "tests/model/BookBuilder.h"
#include "tests/support/TestSupport.h"
#include "tests/support/qt/ManualClock.h"
#include "tests/support/qt/ScriptedDialogs.h"

// The kinds of control the tests reach by name.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDropEvent>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QStatusBar>
#include <QTest>
#include <QTextCursor>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace lf::test
{

using BookFill = std::function<void(BookBuilder&)>;

// The child of a window (a dialog's control) with that object name; fails the test when there is none.
template <class T> T* Named(QObject& window, const char* name)
{
    T* child = window.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// The book most window tests open: chapters "One" and "Two"; "First?" and "Second?" in One, "Third?" in
// Two, each a multiple-choice question with "a" right and "b", explained "Because.".
inline void ThreeQuestions(BookBuilder& book)
{
    book.chapter("One")
        .multipleChoice("First?", {"a", "b"}, 0)
        .explanation("Because.")
        .multipleChoice("Second?", {"a", "b"}, 0)
        .explanation("Because.")
        .chapter("Two")
        .multipleChoice("Third?", {"a", "b"}, 0)
        .explanation("Because.");
}

// A stored text holding one 40 x 30 bitmap picture.
inline std::string TextWithBitmap()
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    lf::RichDocument doc;
    doc.content.AddPicture({std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())), "bmp"}, 0,
                           0, 0, true);
    std::string text;
    GetXMLFormRE(text, doc);
    return text;
}

// One unfiled multiple-choice question with "a" right and "b".
inline BookFill OneQuestion(const std::string& text)
{
    return [text](BookBuilder& book) { book.multipleChoice(text, {"a", "b"}, 0).explanation("Because."); };
}

// The sample book that comes with the program, in the source tree.
inline std::string SampleBookPath()
{
    return (std::filesystem::path(LF_TEST_DATA_DIR).parent_path().parent_path() / "samples" /
            "The Sample Book.lnf")
        .string();
}

// The first answer of the question that is credited (or not).
inline int FirstAnswer(CBaseItem& item, bool credited)
{
    for (int i = 0; i < item.GetAnswerCount(); ++i)
    {
        SAnswerItem* a = nullptr;
        if (item.GetAnswer(i, a) && IsCreditedGrade(a->Correct) == credited)
            return i;
    }
    return -1;
}

// The number of pages of a PDF file written by Qt's PDF engine.
inline int PdfPageCount(const std::string& path)
{
    const std::string pdf = ReadFile(path);
    EXPECT_EQ(pdf.rfind("%PDF", 0), 0u) << path;
    const std::regex page("/Type\\s*/Page[^s]");
    return static_cast<int>(
        std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
}

// The entries of the Import/Export dialog's two lists, found by name where the dialog lists the formats
// of the exchange table; -1 (no entry, so every use fails) for a name the list lacks.
inline int ListIndex(const std::vector<std::string>& list, std::string_view name)
{
    for (std::size_t i = 0; i < list.size(); ++i)
        if (lf::sys::Trim(list[i]) == name)
            return static_cast<int>(i);
    return -1;
}
inline const int kImportMoodle = ListIndex(Tm_ImpExpFrm2::ImportFormats(), "Moodle XML");
inline const int kImportBookV3 = ListIndex(Tm_ImpExpFrm2::ImportFormats(), "Lernfold V3");
inline const int kImportBookV4 = ListIndex(Tm_ImpExpFrm2::ImportFormats(), "Lernfold V4");
inline const int kImportCsv = ListIndex(Tm_ImpExpFrm2::ImportFormats(), "CSV Q,A");
inline const int kImportCsvWithExplanation = ListIndex(Tm_ImpExpFrm2::ImportFormats(), "CSV Q,A,X");
inline const int kImportFlashCardExchange = ListIndex(Tm_ImpExpFrm2::ImportFormats(), "FlashCardExchange");
inline const int kImportQuizlet = ListIndex(Tm_ImpExpFrm2::ImportFormats(), "Quizlet (with TAB delimiter)");
inline const int kExportMoodle = ListIndex(Tm_ImpExpFrm2::ExportFormats(), "Moodle XML");
inline const int kExportContentBook = ListIndex(Tm_ImpExpFrm2::ExportFormats(), "Lernfold V4");
inline const int kExportCsv = ListIndex(Tm_ImpExpFrm2::ExportFormats(), "CSV Q,A");
inline const int kExportCsvWithExplanation = ListIndex(Tm_ImpExpFrm2::ExportFormats(), "CSV Q,A,X");
inline const int kExportFlashCardExchange = ListIndex(Tm_ImpExpFrm2::ExportFormats(), "FlashCardExchange");
inline const int kExportQuizlet = ListIndex(Tm_ImpExpFrm2::ExportFormats(), "Quizlet (with TAB delimiter)");

// An import chosen in the Import/Export dialog as the user chooses it: the format, then the file's name.
inline void ChooseImport(Tm_ImpExpFrm2& dialog, int index, const std::string& name)
{
    auto* formats = Named<QComboBox>(dialog, "m_ImportFormatList");
    formats->setCurrentIndex(index);
    emit formats->activated(index);
    Named<QLineEdit>(dialog, "m_ImpotrFileNameStr")->setText(QString::fromStdString(name));
}
inline void ChooseExport(Tm_ImpExpFrm2& dialog, int index, const std::string& name)
{
    auto* formats = Named<QComboBox>(dialog, "m_ExportFormatList");
    formats->setCurrentIndex(index);
    emit formats->activated(index);
    Named<QLineEdit>(dialog, "m_ExpotrFileNameStr")->setText(QString::fromStdString(name));
}

// The harness. Options start from the defaults with the test's books folder; a test writes the options it
// needs into the store before Start, or changes Prefs() after it. With EClock::Fake the system's clock is
// the test's too (FakeSystem), so tick counts and stamps are fixed.
class MainWindowHarness
{
public:
    enum class EClock
    {
        Real,
        Fake,
    };

    explicit MainWindowHarness(EClock time = EClock::Real)
        : m_pSystem(time == EClock::Fake ? std::make_unique<FakeSystem>() : nullptr), clock(m_pSystem.get())
    {
        // A fresh option store for each test.
        const std::string config = configDir.folder();
        setenv("LERNFOLD_CONFIG_DIR", config.c_str(), 1);
        WriteValueToRegistry2("BooksDirectory", BooksFolder());
        WriteValueToRegistry("EnabledAutoUpdate", 0);
        WriteValueToRegistry("PrefsVersion", 4);
    }
    ~MainWindowHarness()
    {
        windows.reset();
        SetLogBooksDirectory("");
    }
    MainWindowHarness(const MainWindowHarness&) = delete;
    MainWindowHarness& operator=(const MainWindowHarness&) = delete;

    // --- The windows ---

    // Creates the windows and shows the main window with the book argument, as the program starts.
    Tm_MainFrm& Start(const std::string& bookArgument = {})
    {
        windows = std::make_unique<CApplicationWindows>();
        windows->MainFrm().FormShow(bookArgument);
        windows->MainFrm().show();
        QApplication::processEvents();
        return windows->MainFrm();
    }
    bool Started() const { return windows != nullptr; }
    Tm_MainFrm& Main() { return windows->MainFrm(); }
    Tm_MainFrmProbe Probe() { return Tm_MainFrmProbe(Main()); }
    // A key pressed in the active main window, where the focus is, as the user presses it.
    void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        Main().activateWindow();
        QApplication::setActiveWindow(&Main());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Main()));
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &Main();
        QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
    }
    // What no control of the list window shows.
    Tm_ListFrmProbe ListProbe() { return Tm_ListFrmProbe(windows->ListFrm()); }
    CPrefs& Prefs() { return windows->Prefs(); }
    CDataStorage& Storage() { return windows->DataStorage(); }
    CItemsArray2& Items() { return *Storage().GetItemsPtr2(); }
    CBookList& Books() { return *Storage().GetBookList(); }
    FakeSystem& System() { return *m_pSystem; }

    // --- Books ---

    std::string BooksFolder() const { return books.folder(); }
    std::string BookPath(const std::string& name) const { return books.folder() + name; }

    // Writes a native book built by fill (folders made as needed).
    static void WriteBook(const std::string& path, const BookFill& fill)
    {
        CItemsArray2 book;
        BookBuilder builder(book);
        fill(builder);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        CDataStorage writer;
        ASSERT_TRUE(writer.SaveXML(path, &book, true, true)) << path;
    }

    // File > Close Book, dropping what the Edit phase changed: the save question it asks then, when the
    // editors hold a change or the book's file is gone, is answered No.
    void CloseBookDroppingChanges()
    {
        if (Started() && Storage().IsBookLoaded() && Storage().GetPhase() == EPhase::Edit)
        {
            Probe().OnStorageData(nullptr);
            std::string path;
            const std::int32_t index = Storage().GetCurrentBookIndex();
            const bool fileGone =
                index >= 0 && !(Books().GetFullPath(index, &path) && std::filesystem::exists(path));
            if (Items().IsModified() || fileGone)
                dialogs.AnswerMessage(lf::qt::mrNo);
        }
        Trigger("CloseBook1");
    }
    // Writes the book into the books folder as name, chooses the phase, loads the whole book and shows the
    // phase's session panel with the chapter "All" chosen: the step before Start Session. Started first
    // when the windows do not exist yet; a book open before is closed, its Edit-phase changes dropped.
    void OpenBook(const BookFill& fill, EPhase phase, const std::string& name = "Quiz.lnf")
    {
        if (!Started())
            Start();
        CloseBookDroppingChanges();
        WriteBook(BookPath(name), fill);
        OpenBookFile(name, phase);
    }
    // The same for a book file already in the books folder.
    void OpenBookFile(const std::string& name, EPhase phase)
    {
        ASSERT_TRUE(Storage().ReloadBookList());
        const std::int32_t index = Books().IndexOfBook(name, books.folder());
        ASSERT_GE(index, 0) << name;
        ASSERT_TRUE(ChoosePhase(phase));
        Probe().LoadBook(index, false);
        Probe().OnUpdateSeesionView();
        auto* chapters = Child<QComboBox>("m_TestList");
        chapters->setCurrentIndex(chapters->findData(kAllCategoriesID));
    }
    // Picks a listed book in the session panel's book tree, as a click on its node does.
    void PickBook(const std::string& path)
    {
        const int index = Books().IndexOf(path);
        PickTreeNode(index, kBookNodeImage);
    }
    // Picks the tree node with the data and image (a book, a folder, Browse..., Create a new book...):
    // the tree drops down from the book chooser, the node is selected, and the closing tree is handled.
    void PickTreeNode(std::int32_t data, int image)
    {
        Probe().BookComboBox()->showPopup();
        ASSERT_TRUE(Probe().TreeViewPopupForm()->SelectNode(data, image)) << data;
        Probe().TreeViewPopupForm()->close();
        QApplication::processEvents();
    }

    // --- Phases and the session ---

    // The phase button of the phase; true when the window is in that phase afterwards.
    bool ChoosePhase(EPhase phase)
    {
        static const char* const buttons[] = {"m_TestBtn", "m_RewieBtn", "m_LearnMaterialBtn", "m_EditBtn"};
        if (!IsStudyPhase(phase) && phase != EPhase::Edit)
            return false;
        Trigger(buttons[ToNumber(phase)]);
        return Storage().GetPhase() == phase;
    }
    void StartSession() { Click("m_StartSessionBtn"); }

    // --- Controls by object name ---

    // The control of the main window with that object name (not one of the dialogs it keeps); fails the
    // test when there is none.
    template <class T = QWidget> T* Child(const char* name)
    {
        for (T* child : Main().findChildren<T*>(QString::fromLatin1(name)))
        {
            const auto* widget = qobject_cast<const QWidget*>(child);
            if (!widget || !InKeptDialog(*widget))
                return child;
        }
        ADD_FAILURE() << "no control " << name;
        return nullptr;
    }
    // An action (toolbar button, menu entry) triggered as a click on it does.
    void Trigger(const char* name)
    {
        QAction* action = Probe().FindAction(name);
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
    }
    // A button of the main window clicked (the dialogs it keeps have buttons of the same names), or else
    // an action of that name triggered.
    void Click(const char* name)
    {
        for (auto* button : Main().findChildren<QAbstractButton*>(QString::fromLatin1(name)))
            if (!InKeptDialog(*button))
            {
                button->click();
                return;
            }
        Trigger(name);
    }
    // A combo box entry chosen by the user: the entry becomes current and the combo reports it.
    void Choose(const char* comboName, int index)
    {
        auto* combo = Child<QComboBox>(comboName);
        ASSERT_NE(combo, nullptr);
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    // Whether the control would show with the window (the window itself may be hidden).
    bool Shows(const char* name) { return Child<QWidget>(name)->isVisibleTo(&Main()); }
    std::string Text(const char* labelName) { return Child<QLabel>(labelName)->text().toStdString(); }
    std::vector<std::string> Entries(const char* comboName)
    {
        std::vector<std::string> entries;
        auto* combo = Child<QComboBox>(comboName);
        for (int i = 0; i < combo->count(); ++i)
            entries.push_back(combo->itemText(i).toStdString());
        return entries;
    }

    // --- The answer table of the question view, clicked as the user clicks ---

    lf::qt::RichView& QuestionView() { return *Probe().QuestionView(); }
    lf::RichTable& Table()
    {
        lf::RichTable* table = Probe().AnswerTable();
        EXPECT_NE(table, nullptr);
        static lf::RichTable none;
        return table ? *table : none;
    }
    // The item of the shown document that is the answer table, or -1.
    int TableItem()
    {
        const lf::RichDocument& doc = QuestionView().Document();
        for (int i = 0; i < doc.ItemCount(); ++i)
            if (doc.content.items[static_cast<std::size_t>(i)].IsTable())
                return i;
        return -1;
    }
    // A mouse press at a point of the shown document.
    void PressAt(QPoint documentPoint)
    {
        lf::qt::RichView& view = QuestionView();
        const QPoint scroll(view.horizontalScrollBar()->value(), view.verticalScrollBar()->value());
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, documentPoint - scroll);
    }
    void ClickAnswerRow(int row, int col = 1)
    {
        PressAt(QuestionView().CellRect(TableItem(), row, col).center());
    }
    lf::RichColor Colour(int row) { return Table().Cell(row, 1).color; }
    std::string Label() { return Child<QLabel>("m_TimeStr")->text().toStdString(); }
    // The row of the table that shows the answer with that index, or -1.
    int RowOfAnswer(int answerIndex)
    {
        for (int r = 0; r < Table().RowCount(); ++r)
            if (Table().Cell(r, 0).hint == std::to_string(answerIndex))
                return r;
        return -1;
    }
    // Answers the current question of a Test session as the user does, right or wrong: the Answers button,
    // then clicks on the choices (a matching partner picked from the selector list) or an answer typed.
    // What was typed is handed back.
    void AnswerCurrentQuestion(bool wrong, std::string* typed = nullptr)
    {
        CBaseItem* current = Items().GetCurrentItem();
        ASSERT_NE(current, nullptr);
        CBaseItem& item = *current;
        Click("m_AnswerBtn");
        switch (item.GetQuestionType())
        {
        case EQuestionType::qtMultipleChoice:
            if (wrong)
                ClickAnswerRow(RowOfAnswer(FirstAnswer(item, false)));
            else if (static_cast<CMultipleChoiceItem&>(item).GetLetMultipleAnswers() != 0)
            {
                for (int i = 0; i < item.GetAnswerCount(); ++i)
                {
                    SAnswerItem* a = nullptr;
                    if (item.GetAnswer(i, a) && IsCreditedGrade(a->Correct))
                        ClickAnswerRow(RowOfAnswer(i));
                }
            }
            else
                ClickAnswerRow(RowOfAnswer(FirstAnswer(item, true)));
            break;
        case EQuestionType::qtTrueFalse:
        {
            SAnswerItem* a = nullptr;
            ASSERT_TRUE(item.GetAnswer(0, a));
            const bool statement = a->Correct == "1";
            ClickAnswerRow(RowOfAnswer(statement != wrong ? 1 : 0));
            break;
        }
        case EQuestionType::qtShortAnswer:
        case EQuestionType::qtNumerical:
        {
            SAnswerItem* a = nullptr;
            ASSERT_TRUE(item.GetAnswer(FirstAnswer(item, true), a));
            const std::string text = wrong ? "nothing like it" : a->AnswerText;
            Probe().DescriptionEditor()->InsertText(text);
            if (typed)
                *typed = text;
            break;
        }
        case EQuestionType::qtMatching:
            for (int i = 0; i < item.GetAnswerCount(); ++i)
            {
                SAnswerItem* pair = nullptr;
                SAnswerItem* other = nullptr;
                ASSERT_TRUE(item.GetAnswer(i, pair));
                ASSERT_TRUE(item.GetAnswer((i + 1) % item.GetAnswerCount(), other));
                const std::string partner = wrong ? other->Correct : pair->Correct;
                dialogs.AnswerModal(
                    [partner](QDialog& window)
                    {
                        auto& selector = dynamic_cast<Tm_pSelectorListFrm&>(window);
                        selector.FormShow();
                        auto* list = selector.findChild<QListWidget*>("m_pListBox");
                        list->setCurrentItem(
                            list->findItems(QString::fromStdString(partner), Qt::MatchExactly).at(0));
                        selector.ChooseSelected();
                        return selector.result();
                    });
                ClickAnswerRow(RowOfAnswer(i));
            }
            break;
        case EQuestionType::qtEssay:
        {
            const std::string text = "Because of the tilt of its axis.";
            Probe().DescriptionEditor()->InsertText(text);
            if (typed)
                *typed = text;
            break;
        }
        default:
            break;
        }
    }

    // --- Dialogs answered as the user answers them ---

    // The score dialog answers result; its buttons are noted as "continue|all|incorrect", hidden ones empty.
    void AnswerScore(int result, std::string* buttons = nullptr)
    {
        dialogs.AnswerModal(
            [result, buttons](QDialog& window)
            {
                auto& score = dynamic_cast<Tm_ScoreDlg&>(window);
                score.FormShow();
                if (buttons != nullptr)
                {
                    const auto caption = [&](const char* name)
                    {
                        auto* button = score.findChild<QPushButton*>(QString::fromLatin1(name));
                        return button->isHidden() ? std::string() : button->text().toStdString();
                    };
                    *buttons = caption("m_pContinueBtn") + "|" + caption("m_pReviewAllBtn") + "|" +
                               caption("m_pReviewIncorrectBtn");
                }
                return result;
            });
    }
    // The print settings dialog's answer: the dialog filled as it shows, the type set, then Print clicked.
    void AnswerPrintSettings(int phase, int filter = 0, int numbers = 0, int mode = 0)
    {
        dialogs.AnswerModal(
            [=](QDialog& dialog)
            {
                auto& settings = static_cast<Tm_PrintPrefsDlg&>(dialog);
                settings.FormShow();
                Named<QComboBox>(dialog, "m_pAvtiveModeComboBox")->setCurrentIndex(phase);
                Named<QComboBox>(dialog, "m_pFilterComboBox")->setCurrentIndex(filter);
                Named<QComboBox>(dialog, "m_NumberType")->setCurrentIndex(numbers);
                Named<QComboBox>(dialog, "m_pModeComoBox")->setCurrentIndex(mode);
                Named<QPushButton>(dialog, "m_PrintBtn")->click();
                return dialog.result();
            });
    }
    // The preview's answer: Print, after noting its page count.
    void AnswerPreviewPrint(int* pages)
    {
        dialogs.AnswerModal(
            [pages](QDialog& dialog)
            {
                *pages = static_cast<Tm_pPreviewFrm&>(dialog).PageCount();
                return Tm_pPreviewFrm::kPrint;
            });
    }
    // The Restore dialog's answer: the copy with that file name picked and Restore pressed; then the extra
    // step runs.
    void AnswerRestore(const std::string& name, std::function<void()> then = {})
    {
        dialogs.AnswerModal(
            [name, then](QDialog& dialog)
            {
                auto& restore = static_cast<Tm_pRestoreFrm&>(dialog);
                const auto& copies = restore.Copies();
                for (std::size_t i = 0; i < copies.size(); ++i)
                    if (copies[i].FileName == name)
                        Named<QTreeWidget>(restore, "m_pBackupFileListView")
                            ->topLevelItem(static_cast<int>(i))
                            ->setSelected(true);
                Named<QPushButton>(restore, "m_pRestoreBtn")->click();
                if (then)
                    then();
                return restore.result();
            });
    }

    // --- Messages and the log ---

    // The texts of the messages shown so far.
    std::vector<std::string> MessageTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& message : dialogs.messages)
            texts.push_back(message.text);
        return texts;
    }
    std::string LogText() const
    {
        const std::string path = books.file("Lernfold.log");
        return std::filesystem::exists(path) ? ReadFile(path) : std::string();
    }
    bool LogHas(const std::string& text) const { return LogText().find(text) != std::string::npos; }

private:
    // Whether a control belongs to one of the dialogs the main window keeps as its children.
    static bool InKeptDialog(const QWidget& widget) { return qobject_cast<const QDialog*>(widget.window()); }

    std::unique_ptr<FakeSystem> m_pSystem;

public:
    ManualClock clock;
    TempDir configDir;
    TempDir books;
    ScriptedDialogs dialogs;
    std::unique_ptr<CApplicationWindows> windows;
};

// What the toolkit does in a drag of an editor's selection onto a target: the target is told of the drag as
// it comes, moves and is dropped on (each only when it took the one before), and a drop taken as a move
// removes the selection from the editor. True when the target took the drop as a move.
inline bool DragSelectionOnto(lf::qt::RichViewEdit& editor, QWidget& target)
{
    struct CSelectionData : lf::qt::RichViewEdit
    {
        static QMimeData* Of(const lf::qt::RichViewEdit& from)
        {
            return (from.*&CSelectionData::createMimeDataFromSelection)();
        }
    };
    const std::unique_ptr<QMimeData> data(CSelectionData::Of(editor));
    const QPoint at(target.width() - 4, target.height() / 2);
    // A drag of editable text proposes a move; outside a drag the events propose a move only with Shift held.
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(at, actions, data.get(), Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(&target, &enter);
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(at, actions, data.get(), Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(&target, &move);
    if (!move.isAccepted())
        return false;
    QDropEvent drop(at, actions, data.get(), Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(&target, &drop);
    QApplication::processEvents();
    if (!drop.isAccepted() || drop.dropAction() != Qt::MoveAction)
        return false;
    QTextCursor selection = editor.textCursor();
    selection.removeSelectedText();
    QApplication::processEvents();
    return true;
}

} // namespace lf::test
