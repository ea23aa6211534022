// Every window the program opens fits the screen it opens on: a screen of 800x600, and one of 1600x1000 at
// twice the scale (800x500 points). Each window's frame lies inside the screen's available area, its
// layout has the room it needs, and each of its buttons shows (or scrolls into view) and is reached by Tab.
// The walk opens each window as the program does, over the main window put on that screen.
#include "editing/Categoryeditonedlg.h"
#include "editing/Clipboarddelimiterfrm.h"
#include "editing/Editorfrm.h"
#include "editing/FilterExfrm.h"
#include "editing/frames/Playerframe.h"
#include "editing/frames/Recorderdlg.h"
#include "mainwindow/dialogs/Booksfilterfrm.h"
#include "mainwindow/dialogs/Categoryeditfrm.h"
#include "mainwindow/dialogs/InsertSymbolDlg.h"
#include "mainwindow/dialogs/Linkvaluefrm.h"
#include "mainwindow/dialogs/NewVersionNotification.h"
#include "mainwindow/dialogs/Onevaluefrm.h"
#include "mainwindow/dialogs/Prefsfrm.h"
#include "mainwindow/dialogs/Scalefrm.h"
#include "mainwindow/dialogs/Timerfrm.h"
#include "mainwindow/dialogs/Zoomfrm.h"
#include "mainwindow/frame/WholeLineLabel.h"
#include "platform/qt/WindowPlacement.h"
#include "tests/editing/frames/FakeMedia.h"
#include "tests/mainwindow/MainWindowTestSupport.h"
#include "tests/mainwindow/Reach.h"
#include "windows/dialogs/MoveToTrashAskDlg.h"
#include "windows/dialogs/Renumberdlg.h"
#include "windows/dialogs/Selectionfrm.h"
#include "windows/parserdialogs/Clipboardarchivefrm.h"
#include "windows/parserdialogs/Parsepreviewfrm.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOption>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>

namespace lf::test
{
namespace
{

// The screens of this program (tests/data/screens/SmallAndScale2.json), by name.
struct SScreenCase
{
    const char* name;
    QSize points; // the screen's size in the program's units
};

std::ostream& operator<<(std::ostream& out, const SScreenCase& c)
{
    return out << c.name;
}

const SScreenCase kScreens[] = {
    {"Small", {800, 600}},  // 800x600
    {"Scale2", {800, 500}}, // 1600x1000 at twice the scale
};

QScreen* ScreenNamed(const char* name)
{
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->name() == QLatin1String(name))
            return screen;
    return nullptr;
}

std::string Describe(const QRect& r)
{
    std::ostringstream out;
    out << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    return out.str();
}

// A window by its class, or by its title when it has no class of its own (the font dialog).
std::string NameOf(const QWidget& window)
{
    const std::string name = window.metaObject()->className();
    return name == "QDialog" ? name + " " + window.windowTitle().toStdString() : name;
}

// What keeps the shown window from fitting its screen, or "" when it fits: its frame outside the screen's
// available area, a layout given less room than it needs (its controls squeezed over each other), a button
// that does not show or is not reached by Tab.
std::string Misfits(QWidget& window, const QScreen& screen)
{
    std::ostringstream out;
    const QRect area = screen.availableGeometry();
    if (window.screen() != &screen)
        out << " opened on " << (window.screen() ? window.screen()->name().toStdString() : "no screen");
    if (!area.contains(window.frameGeometry()))
        out << " frame " << Describe(window.frameGeometry()) << " outside " << Describe(area);
    if (QLayout* layout = window.layout())
    {
        layout->activate(); // as the window system's next turn does
        const QSize needs = layout->totalMinimumSize();
        if (needs.width() > window.width() || needs.height() > window.height())
            out << " layout needs " << needs.width() << "x" << needs.height() << " in " << window.width()
                << "x" << window.height();
    }
    // A label reads whole: one line as wide as its text, a wrapped one as wide as its longest word (else the
    // words themselves break).
    for (QLabel* label : window.findChildren<QLabel*>())
    {
        if (!label->isVisibleTo(&window) || PartOfAnother(*label, window) || label->text().isEmpty() ||
            Qt::mightBeRichText(label->text()))
            continue;
        const QString text = label->text().remove(QLatin1Char('&'));
        int needs = 0;
        if (label->wordWrap())
        {
            for (const QString& word :
                 text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
                needs = std::max(needs, label->fontMetrics().horizontalAdvance(word));
        }
        else
            needs = label->fontMetrics().horizontalAdvance(text);
        const QMargins margins = label->contentsMargins();
        if (label->width() - margins.left() - margins.right() - 2 * label->margin() < needs)
            out << " label '" << text.toStdString() << "' " << label->width() << " wide, needs " << needs;
    }
    // Each letter of Alt reaches one control: a button, or a field by its label.
    std::map<int, QStringList> letters;
    for (QWidget* control : window.findChildren<QWidget*>())
    {
        if (!control->isVisibleTo(&window) || PartOfAnother(*control, window) || control->window() != &window)
            continue;
        QString caption;
        if (auto* button = qobject_cast<QAbstractButton*>(control))
            caption = button->text();
        else if (auto* label = qobject_cast<QLabel*>(control); label && label->buddy())
            caption = label->text();
        const QKeySequence letter = QKeySequence::mnemonic(caption);
        if (!letter.isEmpty())
            letters[letter[0].toCombined()] << caption;
    }
    for (const auto& [letter, captions] : letters)
        if (captions.size() > 1)
            out << " one letter for " << captions.join(QStringLiteral(" / ")).toStdString();
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>())
    {
        if (!button->isVisibleTo(&window) || PartOfAnother(*button, window) ||
            button->objectName().startsWith(QLatin1String("qt_")))
            continue;
        const std::string name = button->objectName().isEmpty() ? button->text().toStdString()
                                                                : button->objectName().toStdString();
        if (ReachablePart(*button, window).size() != button->size())
            out << " button '" << name << "' cut to " << Describe(ReachablePart(*button, window));
        // A toolbar's buttons are reached through the menus and their keys, as on every desktop.
        if (button->isEnabled() && !(button->focusPolicy() & Qt::TabFocus) &&
            !qobject_cast<const QToolBar*>(button->parentWidget()))
            out << " button '" << name << "' not reached by Tab";
    }
    return out.str();
}

// What keeps the controls of a window from reading whole, or "" when each does: a drop-down list narrower
// than its choice on show with the style's frame and arrow, a field narrower than the number it holds, a
// field not in use showing the end of a longer text rather than its start, a button whose text touches its
// edges, a line label wrapped onto more than two lines.
std::string ControlMisfits(QWidget& window)
{
    std::ostringstream out;
    for (QComboBox* combo : window.findChildren<QComboBox*>())
    {
        if (!combo->isVisibleTo(&window) || combo->isEditable() || combo->currentText().isEmpty())
            continue;
        QStyleOptionComboBox option;
        option.initFrom(combo);
        const QSize text(combo->fontMetrics().horizontalAdvance(combo->currentText()), combo->height());
        const int needs = combo->style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, combo).width();
        if (combo->width() < needs)
            out << " list " << combo->objectName().toStdString() << " '" << combo->currentText().toStdString()
                << "' " << combo->width() << " wide, needs " << needs;
    }
    for (QLineEdit* field : window.findChildren<QLineEdit*>())
    {
        if (!field->isVisibleTo(&window) || PartOfAnother(*field, window) || field->text().isEmpty() ||
            field->hasFocus())
            continue;
        const std::string name = field->objectName().toStdString();
        if (field->cursorPosition() != 0)
            out << " field " << name << " shows its text from " << field->cursorPosition();
        // A number reads whole: its field is as wide as its digits with the frame and the text's margins.
        bool number = false;
        field->text().toDouble(&number);
        const QMargins text = field->textMargins();
        const QMargins frame = field->contentsMargins();
        QStyleOptionFrame option;
        option.initFrom(field);
        const int frameWidth = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field);
        const int needs = field->fontMetrics().horizontalAdvance(field->text()) + text.left() + text.right() +
                          frame.left() + frame.right() + 2 * frameWidth + 4; // the field's own margin of 2
        if (number && field->width() < needs)
            out << " field " << name << " '" << field->text().toStdString() << "' " << field->width()
                << " wide, needs " << needs;
    }
    for (QPushButton* button : window.findChildren<QPushButton*>())
    {
        if (!button->isVisibleTo(&window) || PartOfAnother(*button, window) || button->text().isEmpty())
            continue;
        const QString text = button->text().remove(QLatin1Char('&'));
        QStyleOptionButton option;
        option.initFrom(button);
        const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, &option, button);
        const int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, button);
        const int needs = button->fontMetrics().horizontalAdvance(text) + margin + 2 * frame;
        if (button->width() < needs)
            out << " button '" << text.toStdString() << "' " << button->width() << " wide, needs " << needs;
    }
    for (QLabel* each : window.findChildren<QLabel*>())
    {
        auto* label = dynamic_cast<CWholeLineLabel*>(each);
        if (!label || !label->isVisibleTo(&window) || label->text().isEmpty())
            continue;
        const int lines = label->contentsRect().height() / label->fontMetrics().lineSpacing();
        if (lines > 2)
            out << " label '" << label->text().toStdString() << "' on " << lines << " lines";
    }
    return out.str();
}

// The program's own dialog service, with each window it runs modally looked at once it shows and then
// closed by Esc (its close box's answer); a window's nested step, when the walk gives one, runs before.
// Messages are not expected on the walk and fail it.
class LookingDialogs final : public lf::qt::Dialogs
{
public:
    explicit LookingDialogs(const QScreen& screen) : m_screen(screen)
    {
        lf::qt::SetDialogs(nullptr);
        m_real = &lf::qt::CurrentDialogs();
        lf::qt::SetDialogs(this);
    }
    ~LookingDialogs() override { lf::qt::SetDialogs(nullptr); }
    LookingDialogs(const LookingDialogs&) = delete;
    LookingDialogs& operator=(const LookingDialogs&) = delete;

    // What each window looked at showed wrong, by its class: "" for a window that fits.
    std::map<std::string, std::string> seen;
    // Steps taken in a window (by its class) once it was looked at: opening the windows it opens.
    std::map<std::string, std::function<void(QDialog&)>> inside;

    int Message(lf::qt::MsgKind, const std::string& text, lf::qt::MsgButtons, const std::string&) override
    {
        ADD_FAILURE() << "message on the walk: " << text;
        return lf::qt::mrCancel;
    }
    std::optional<std::string> OpenFile(const lf::qt::SFileDialog& dialog) override
    {
        LookAtNextModal();
        return m_real->OpenFile(dialog);
    }
    std::optional<std::string> SaveFile(const lf::qt::SFileDialog& dialog) override
    {
        LookAtNextModal();
        return m_real->SaveFile(dialog);
    }
    std::optional<std::string> PickFolder(QWidget* owner, const std::string& title,
                                          const std::string& initialFolder) override
    {
        LookAtNextModal();
        return m_real->PickFolder(owner, title, initialFolder);
    }
    bool ChooseFont(QWidget* owner, lf::qt::SFontChoice& font) override
    {
        LookAtNextModal();
        return m_real->ChooseFont(owner, font);
    }
    bool ChoosePrint(QWidget* owner, QPrinter& printer, lf::qt::SPrintChoice& choice) override
    {
        LookAtNextModal();
        return m_real->ChoosePrint(owner, printer, choice);
    }
    bool ChoosePaper(QWidget* owner, QPrinter& printer) override
    {
        LookAtNextModal();
        return m_real->ChoosePaper(owner, printer);
    }
    int RunModal(QDialog& dialog) override
    {
        LookAtNextModal();
        return m_real->RunModal(dialog);
    }
    void Notice(QWidget*, lf::qt::MsgKind, const std::string&) override {}

private:
    // The window the service shows next is the modal one once its event loop runs.
    void LookAtNextModal()
    {
        QTimer::singleShot(0, qApp,
                           [this]
                           {
                               auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                               if (!dialog)
                               {
                                   ADD_FAILURE() << "no modal window showed";
                                   return;
                               }
                               const std::string name = NameOf(*dialog);
                               seen[name] += Misfits(*dialog, m_screen);
                               if (const auto step = inside.find(name); step != inside.end())
                                   step->second(*dialog);
                               dialog->reject();
                           });
    }

    const QScreen& m_screen;
    lf::qt::Dialogs* m_real = nullptr;
};

// The recorder and the media frames play through a stand-in: the system's media stack would leave its
// threads running to the end of the program. A base before the windows', so it outlives their players.
struct MediaStandIn
{
    lf::test::FakeMediaBackend mediaBackend;
};

class WindowsFit : private MediaStandIn,
                   public MainWindowHarness,
                   public ::testing::TestWithParam<SScreenCase>
{
protected:
    // The sample book open in a phase, the main window on the screen of the case, placed there as the
    // program places a window kept larger than that screen.
    QScreen& StartOnTheScreen(EPhase phase, EQuestionStyle style = EQuestionStyle::Moodle)
    {
        QScreen* screen = ScreenNamed(GetParam().name);
        EXPECT_NE(screen, nullptr) << "the program runs without its screens (QT_QPA_PLATFORM set?)";
        if (!screen)
            return *QGuiApplication::primaryScreen();
        EXPECT_EQ(screen->availableGeometry().size(), GetParam().points);
        WriteValueToRegistry("ViewMode", ToNumber(style));
        // The placement kept from the last run lies on that screen.
        const QRect area = screen->availableGeometry();
        for (const auto& [name, value] : std::vector<std::pair<const char*, int>>{
                 {"MainFormL", area.x()}, {"MainFormT", area.y()}, {"MainFormW", 1100}, {"MainFormH", 760}})
            WriteValueToRegistry(name, value);
        Start();
        Main().setScreen(screen);
        ApplyPlacement(Main(), {area.x(), area.y(), 1100, 760, false});
        // And so do the places of the main window and the list beside it, kept on that screen: the list's
        // middle lies on it, its right edge runs past it (onto the other screen, when it is the left one).
        Prefs().m_MainFormExtPlacement = {area.x(), area.y(), 700, 760, false};
        Prefs().m_ListFormPlacement = {area.x() + area.width() / 2, area.y(), 600, 760, false};
        std::filesystem::copy_file(SampleBookPath(), BookPath("The Sample Book.lnf"),
                                   std::filesystem::copy_options::overwrite_existing);
        OpenBookFile("The Sample Book.lnf", phase);
        StartSession();
        QApplication::processEvents();
        return *screen;
    }

    // The same with the list window open beside the main window, on that screen.
    Tm_ListFrm& StartBesideTheList(EPhase phase, EQuestionStyle style = EQuestionStyle::Moodle)
    {
        QScreen& screen = StartOnTheScreen(phase, style);
        Tm_ListFrm& list = windows->ListFrm();
        if (!list.isVisible())
            Click("m_ListBtn");
        // The window system gives the list the screen it stands on; the offscreen platform does not.
        list.setScreen(&screen);
        QApplication::processEvents();
        return list;
    }
};

// Each window of the study side, the book commands, the options, help and printing, over a Test session;
// a window the walk names that did not show fails it as well.
TEST_P(WindowsFit, EveryDialogOfTheStudySideFitsItsScreen)
{
    QScreen& screen = StartOnTheScreen(EPhase::Test);
    LookingDialogs looking(screen);
    // The windows other windows open, from their buttons.
    looking.inside["Tm_ScoreDlg"] = [](QDialog& score)
    { Named<QAbstractButton>(score, "m_pPrintBtn")->click(); };
    looking.inside["Tm_PrefsFrm"] = [](QDialog& prefs)
    {
        Named<QAbstractButton>(prefs, "Button1")->click();
        Named<QAbstractButton>(prefs, "m_pSelectFontBtn")->click();
    };
    looking.inside["Tm_CategoryEditFrm"] = [](QDialog& chapters)
    { Named<QAbstractButton>(chapters, "m_NewBtn")->click(); };

    Trigger("Score1");
    Trigger("Preferences1");
    Trigger("AboutLernfold1");
    Trigger("HelpTopics1");
    Trigger("Zoom1");
    Trigger("RestoreBook1");
    Trigger("ImportandExport1");
    Trigger("Print1");
    Click("m_TimerSeesoinBtn");
    lf::qt::CurrentDialogs().RunModal(Probe().BooksFilterFrm());
    lf::qt::CurrentDialogs().RunModal(Probe().NewVersionNotification());
    lf::qt::CurrentDialogs().RunModal(Probe().ScaleFrm());
    {
        Tm_CategoryEditFrm chapters(Items(), &Main());
        lf::qt::CurrentDialogs().RunModal(chapters);
    }
    {
        Tm_OneValueFrm value(&Main());
        lf::qt::CurrentDialogs().RunModal(value);
    }
    {
        CStringArray choices;
        choices.Add("A partner of a matching answer");
        choices.Add("Another partner");
        Tm_pSelectorListFrm selector(&Main());
        selector.SetChoices(&choices);
        lf::qt::CurrentDialogs().RunModal(selector);
    }
    {
        QPrinter printer;
        lf::qt::SPrintChoice choice;
        lf::qt::CurrentDialogs().ChoosePrint(&Main(), printer, choice);
        lf::qt::CurrentDialogs().ChoosePaper(&Main(), printer);
    }
    lf::qt::CurrentDialogs().OpenFile({&Main(), "Open", BooksFolder(), "Books|*.lnf", ".lnf", {}});

    for (const char* window : {"Tm_ScoreDlg",           "Tm_pPreviewFrm",
                               "Tm_PrefsFrm",           "TCBooksPathPrefsFrm",
                               "QDialog Font",          "TCAboutFrm",
                               "Tm_pHelpFrm",           "Tm_pZoomFrm",
                               "Tm_pRestoreFrm",        "Tm_ImpExpFrm2",
                               "Tm_PrintPrefsDlg",      "Tm_TimerFrm",
                               "Tm_BooksFilterFrm",     "Tm_NewVersionNotification",
                               "Tm_pScaleFrm",          "Tm_CategoryEditFrm",
                               "Tm_CategoryEditOneDlg", "Tm_OneValueFrm",
                               "Tm_pSelectorListFrm",   "QPrintDialog",
                               "QDialog Page Setup",    "QFileDialog"})
    {
        const auto shown = looking.seen.find(window);
        if (shown == looking.seen.end())
            ADD_FAILURE() << window << " did not show";
        else
            EXPECT_EQ(shown->second, "") << window;
    }
}

// What keeps the question pane of the Edit phase from reading whole beside the list, for each question of
// the book in the question style on show: in the question view the frame above the editor shows all its
// fields without scrolling and the editor keeps room for a few lines; in each view the frame is as narrow as
// the pane (no scrolling across).
std::string PaneMisfits(QWidget& main, int questions, const std::function<void(const char*)>& click)
{
    std::ostringstream out;
    const auto* area = main.findChild<QScrollArea*>(QStringLiteral("m_pFrameScroll"));
    const auto* editor = main.findChild<QWidget*>(QStringLiteral("m_DescriptionStr"));
    const auto* caption = main.findChild<QLabel*>(QStringLiteral("m_ActiveViewModeCaption"));
    if (!area || !editor || !caption)
        return "no frame area, editor or caption";
    for (int question = 1; question <= questions; ++question)
    {
        for (const char* view : {"m_QuestionBtn", "m_AnswerBtn", "m_ExplainBtn"})
        {
            click(view);
            QApplication::processEvents();
            if (!area->isVisibleTo(&main))
                continue;
            const std::string where = " " + std::to_string(question) + " " + caption->text().toStdString();
            if (area->horizontalScrollBar()->isVisibleTo(&main))
                out << where << " the frame scrolls across (" << area->widget()->minimumSizeHint().width()
                    << " wide in " << area->viewport()->width() << ")";
            if (std::string(view) != "m_QuestionBtn")
                continue;
            if (area->verticalScrollBar()->isVisibleTo(&main))
                out << where << " the frame scrolls (" << area->widget()->sizeHint().height() << " high in "
                    << area->viewport()->height() << ")";
            const int lines = 3 * editor->fontMetrics().lineSpacing();
            if (editor->height() < lines)
                out << where << " the editor is " << editor->height() << " high, less than three lines ("
                    << lines << ")";
        }
        click("m_QuestionBtn");
        click("m_NextBtn");
    }
    return out.str();
}

// Each window of the Edit phase: the main window and the list beside it, Quick Edit, the link, symbol and
// recorder dialogs, the list's dialogs, the paste dialogs and the capture frame.
TEST_P(WindowsFit, EveryWindowOfTheEditPhaseFitsItsScreen)
{
    Tm_ListFrm& list = StartBesideTheList(EPhase::Edit);
    QScreen& screen = *list.screen();
    EXPECT_EQ(Misfits(Main(), screen), "") << "main window";
    EXPECT_EQ(Misfits(list, screen), "") << "list window";
    EXPECT_EQ(PaneMisfits(Main(), Items().GetSequenceCount(), [this](const char* name) { Click(name); }), "")
        << "question pane";

    LookingDialogs looking(screen);
    Click("m_QuickEditBtn");
    {
        Tm_LinkValueFrm link(Prefs(), &Main());
        lf::qt::CurrentDialogs().RunModal(link);
    }
    {
        TfrmRVInsertSymbol symbol(&Main());
        lf::qt::CurrentDialogs().RunModal(symbol);
    }
    {
        TCRecorderDlg recorder(&Main());
        lf::qt::CurrentDialogs().RunModal(recorder);
    }
    {
        TCClipboardDelimiterFrm delimiter(&list);
        lf::qt::CurrentDialogs().RunModal(delimiter);
    }
    {
        Tm_pFilterExFrm search(&list);
        lf::qt::CurrentDialogs().RunModal(search);
    }
    {
        Tm_pRenumberDlg renumber(&list);
        lf::qt::CurrentDialogs().RunModal(renumber);
    }
    {
        lf::RichDocument scratch;
        Tm_pParsePreviewFrm preview(
            Prefs(), Items(), scratch, [] { return true; }, &Main());
        lf::qt::CurrentDialogs().RunModal(preview);
    }
    {
        Tm_pClipboardArchiveFrm archive(*Storage().GetClipboardArchive(), &Main());
        lf::qt::CurrentDialogs().RunModal(archive);
    }
    {
        TCMoveQuestionToRecycleBinAskDlg ask(&Main());
        lf::qt::CurrentDialogs().RunModal(ask);
    }
    {
        TCSelectionFrm selection(&Main());
        selection.setScreen(&screen);
        selection.move(screen.availableGeometry().topLeft());
        lf::qt::CurrentDialogs().RunModal(selection);
    }
    for (const char* window :
         {"TEditorForm", "Tm_LinkValueFrm", "TCRecorderDlg", "TfrmRVInsertSymbol", "TCClipboardDelimiterFrm",
          "Tm_pFilterExFrm", "Tm_pRenumberDlg", "Tm_pParsePreviewFrm", "Tm_pClipboardArchiveFrm",
          "TCMoveQuestionToRecycleBinAskDlg", "TCSelectionFrm"})
    {
        const auto shown = looking.seen.find(window);
        if (shown == looking.seen.end())
            ADD_FAILURE() << window << " did not show";
        else
            EXPECT_EQ(shown->second, "") << window;
    }
}

// The Edit phase beside the list in each question style that has a frame of its own, on each question of
// the book and in each view of it: the controls of both windows read whole.
TEST_P(WindowsFit, TheControlsOfTheEditPhaseBesideTheListReadWhole)
{
    for (const EQuestionStyle style : {EQuestionStyle::Moodle, EQuestionStyle::MultipleChoice})
    {
        Tm_ListFrm& list = StartBesideTheList(EPhase::Edit, style);
        ASSERT_TRUE(list.isVisible());
        const int count = Items().GetSequenceCount();
        for (int question = 1; question <= count; ++question)
        {
            for (const char* view : {"m_AnswerBtn", "m_ExplainBtn", "m_QuestionBtn"})
            {
                if (Main().findChild<QWidget*>(QLatin1String(view))->isVisible())
                    Click(view);
                QApplication::processEvents();
                const std::string where = std::to_string(static_cast<int>(ToNumber(style))) + ", question " +
                                          std::to_string(question) + ", " + view;
                EXPECT_EQ(ControlMisfits(Main()), "") << where;
                EXPECT_EQ(ControlMisfits(list), "") << where;
            }
            if (question < count)
                Click("m_NextBtn");
        }
        Click("m_ListBtn");
        windows.reset();
    }
}

// The main window of each study phase beside the list, on each question of the book: its filter bar, pane
// caption and buttons read whole.
TEST_P(WindowsFit, TheStudyWindowBesideTheListFitsItsScreen)
{
    for (const EPhase phase : {EPhase::Test, EPhase::Review, EPhase::Flash})
    {
        Tm_ListFrm& list = StartBesideTheList(phase);
        ASSERT_TRUE(list.isVisible());
        for (int question = 1; question <= Items().GetSequenceCount(); ++question)
        {
            EXPECT_EQ(Misfits(Main(), *list.screen()), "")
                << static_cast<int>(ToNumber(phase)) << ", question " << question;
            EXPECT_EQ(ControlMisfits(Main()), "")
                << static_cast<int>(ToNumber(phase)) << ", question " << question;
            if (question < Items().GetSequenceCount())
                Click("m_NextBtn");
            QApplication::processEvents();
        }
        Click("m_ListBtn");
        windows.reset();
    }
}

// The video window, which is not modal, is centred on the desktop: on the first screen. Its video display
// starts the system's media stack, whose threads run to the end of the program, so the sanitizer run
// leaves this case out with the real playback.
TEST_P(WindowsFit, TheVideoWindowFitsTheFirstScreen)
{
    QScreen& screen = StartOnTheScreen(EPhase::Edit);
    TCVideoScreen video(&Main());
    video.setScreen(&screen);
    video.show();
    QApplication::processEvents();
    EXPECT_EQ(Misfits(video, *QGuiApplication::primaryScreen()), "") << "video window";
    video.hide();
}

// The list window the user moved to the second screen comes back there at the next start, beside a main
// window kept on the first, and is kept there again when the program ends.
class TwoScreens : public MainWindowHarness, public ::testing::Test
{
};

TEST_F(TwoScreens, ListWindowKeptOnTheSecondScreenComesBackThere)
{
    ASSERT_GE(QGuiApplication::screens().size(), 2)
        << "the program runs without its screens (QT_QPA_PLATFORM set?)";
    QScreen* first = QGuiApplication::primaryScreen();
    QScreen* second = QGuiApplication::screens()[QGuiApplication::screens()[0] == first ? 1 : 0];
    const QRect here = first->availableGeometry();
    const QRect there = second->availableGeometry();
    // Kept taller than that screen (sized on a taller one): it comes back fitted into it.
    const QRect listThere(there.x() + 100, there.y() + 50, 600, there.height() + 40);
    for (const char* main : {"MainForm", "MainFormExt"})
        for (const auto& [side, value] : std::vector<std::pair<const char*, int>>{
                 {"L", here.x()}, {"T", here.y()}, {"W", 700}, {"H", here.height()}})
            WriteValueToRegistry(std::string(main) + side, value);
    for (const auto& [side, value] : std::vector<std::pair<const char*, int>>{
             {"L", listThere.x()}, {"T", listThere.y()}, {"W", listThere.width()}, {"H", listThere.height()}})
        WriteValueToRegistry(std::string("ListForm") + side, value);
    WriteValueToRegistry("ListFormVisible", 1);
    WriteValueToRegistry("ShowListForEditMode", 1);

    Start();
    std::filesystem::copy_file(SampleBookPath(), BookPath("The Sample Book.lnf"),
                               std::filesystem::copy_options::overwrite_existing);
    OpenBookFile("The Sample Book.lnf", EPhase::Edit);
    StartSession();
    QApplication::processEvents();
    Tm_ListFrm& list = windows->ListFrm();
    ASSERT_TRUE(list.isVisible());
    EXPECT_TRUE(there.contains(list.frameGeometry())) << Describe(list.frameGeometry());
    EXPECT_EQ(list.x(), listThere.x());
    EXPECT_EQ(list.width(), listThere.width());
    EXPECT_TRUE(here.contains(Main().frameGeometry())) << Describe(Main().frameGeometry());

    ASSERT_TRUE(Main().close());
    EXPECT_EQ(ReadValueFromRegistry("ListFormL", 0), listThere.x());
    EXPECT_EQ(ReadValueFromRegistry("ListFormVisible", 0), 1);
}

// The list window opened for the first time on a small screen at twice the scale (1024x768, 512x384
// points), where no placement was kept: with the places the program gives both windows on that screen, and
// with no place at all, it fits the screen as every window does, and so does the main window beside it.
class SmallScreenAtScale2 : public MainWindowHarness, public ::testing::Test
{
};

TEST_F(SmallScreenAtScale2, ListWindowOpenedFirstWithNoPlaceKeptFitsIt)
{
    QScreen* screen = ScreenNamed("SmallScale2");
    ASSERT_NE(screen, nullptr) << "the program runs without its screens (QT_QPA_PLATFORM set?)";
    const QRect area = screen->availableGeometry();
    ASSERT_EQ(area.size(), QSize(512, 384));
    SWindowPlacement alone, beside, list;
    CPrefs::DefaultPlacements({area.x(), area.y(), area.width(), area.height()}, alone, beside, list);
    const struct
    {
        const char* name;
        SWindowPlacement main;
        SWindowPlacement list;
    } cases[] = {{"the screen's own places", beside, list}, {"no place kept", {}, {}}};

    Start();
    Main().setScreen(screen);
    ApplyPlacement(Main(), alone);
    Tm_ListFrm& listWindow = windows->ListFrm();
    // The window system gives the list the screen of the window it opens beside; the offscreen platform
    // does not.
    listWindow.setScreen(screen);
    for (const auto& c : cases)
    {
        Prefs().m_MainFormExtPlacement = c.main;
        Prefs().m_ListFormPlacement = c.list;
        Click("m_ListBtn");
        QApplication::processEvents();
        ASSERT_TRUE(listWindow.isVisible()) << c.name;
        EXPECT_EQ(Misfits(listWindow, *screen), "") << c.name << ": list window";
        EXPECT_TRUE(area.contains(Main().frameGeometry()))
            << c.name << ": main window at " << Describe(Main().frameGeometry());
        Click("m_ListBtn");
        ASSERT_FALSE(listWindow.isVisible()) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, WindowsFit, ::testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace lf::test
