// The main window's menu and toolbar commands through the real window: every command the user can reach
// answers, the forwards of the main menu (zoom, score, clearing, help, Contact Us), the shortcuts the
// menus show, and the faults a new user met: the filter bar's chapter label, the focus after key A on a
// typed answer, a failed Open, the first folder of Save As, and the Edit phase beside the list window.
#include "editing/Listfrm.h"
#include "mainwindow/dialogs/Aboutfrm.h"
#include "mainwindow/dialogs/Zoomfrm.h"
#include "mainwindow/rules/BookTree.h"
#include "model/items/Datatypes.h"
#include "platform/qt/RichView.h"
#include "platform/qt/RichViewEdit.h"
#include "platform/richtext/RichXml.h"
#include "tests/mainwindow/MainWindowTestSupport.h"
#include "tests/support/qt/LoopbackServer.h"
#include "tests/support/qt/RecordingDesktop.h"

#include <QApplication>
#include <QClipboard>
#include <QKeySequence>
#include <QMenuBar>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using lf::test::MainWindowHarness;
using lf::test::Named;
using lf::test::ThreeQuestions;

// Three questions in two chapters, the first marked and answered: every session command has something
// to act on.
void MarkedAndAnswered(lf::test::BookBuilder& book)
{
    book.chapter("One")
        .multipleChoice("First?", {"a", "b"}, 0)
        .explanation("Because.")
        .marked()
        .answered(true)
        .multipleChoice("Second?", {"a", "b"}, 0)
        .explanation("Because.")
        .chapter("Two")
        .multipleChoice("Third?", {"a", "b"}, 0)
        .explanation("Because.");
}

// --- Every command answers ---

// The states in which the user meets the window's commands.
enum class EState
{
    Intro,
    TestSession,
    ReviewSession,
    FlashSession,
    EditSession,
};

const char* NameOf(EState state)
{
    static const char* const names[] = {"intro", "Test session", "Review session", "Flash session",
                                        "Edit session"};
    return names[static_cast<int>(state)];
}

// A harness with a desktop that opens nothing, brought into a state. The program is pointed at a version
// page that never answers, so that Check for Updates has a page to ask and stays on its way.
struct SWindowInState
{
    lf::test::RecordingDesktop desktop;
    lf::test::LoopbackServer versionPage{""};
    MainWindowHarness window;

    explicit SWindowInState(EState state)
    {
        window.Start();
        window.Probe().SetVersionPage(versionPage.Url(), 600000);
        if (state == EState::Intro)
            return;
        const EPhase phases[] = {EPhase::Test, EPhase::Review, EPhase::Flash, EPhase::Edit};
        window.OpenBook(MarkedAndAnswered, phases[static_cast<int>(state) - 1]);
        window.StartSession();
        // A changed book, so that saving has something to write.
        window.Items().SetModified(true);
    }
};

// Whether the user can use the action in the window's present state.
bool Usable(Tm_MainFrm& main, const std::string& name)
{
    const QAction* action = main.findChild<QAction*>(QString::fromStdString(name));
    return action && action->isVisible() && action->isEnabled();
}

// What a command can change that the user sees or keeps: each part by name, in a fixed order.
using SSnapshot = std::vector<std::pair<std::string, std::string>>;

std::string Joined(const std::vector<std::string>& parts, std::size_t from)
{
    std::string out;
    for (std::size_t i = from; i < parts.size(); ++i)
        out += (out.empty() ? "" : "|") + parts[i];
    return out;
}

SSnapshot Observable(SWindowInState& w)
{
    MainWindowHarness& h = w.window;
    Tm_MainFrm& main = h.Main();
    SSnapshot out;
    const auto add = [&out](const char* key, const auto& value)
    {
        std::ostringstream text;
        text << value;
        out.emplace_back(key, text.str());
    };
    add("title", main.windowTitle().toStdString());
    add("visible", main.isVisible());
    add("phase", static_cast<int>(h.Storage().GetPhase()));
    add("view", static_cast<int>(h.Probe().ActiveView()));
    add("panel", h.Shows("m_SessionView"));
    add("main", h.Shows("m_MainView"));
    add("status", h.Probe().StatusText());
    add("style", static_cast<int>(h.Prefs().GetQuestionStyle()));
    add("toolbars",
        std::to_string(h.Prefs().m_ShowStandartToolbar) + std::to_string(h.Prefs().m_ShowFormatingToolbar));
    add("list", h.windows->ListFrm().isVisible());
    add("zoom", h.Probe().FontSizeStep());
    add("loaded", h.Storage().IsBookLoaded());
    if (h.Storage().IsBookLoaded())
    {
        CItemsArray2& items = h.Items();
        int marked = 0;
        int answered = 0;
        for (std::int32_t i = 0; i < items.GetCount(); ++i)
        {
            marked += items.GetItem(i)->IsMarked() ? 1 : 0;
            answered += items.GetItem(i)->IsAnswered() ? 1 : 0;
        }
        add("modified", items.IsModified());
        add("count", items.GetCount());
        add("trash", items.GetTrashCount());
        add("marked", marked);
        add("answered", answered);
        std::int32_t current = -1;
        for (std::int32_t i = 0; i < items.GetCount(); ++i)
            current = items.GetItem(i) == items.GetCurrentItem() ? i : current;
        add("current", current);
        add("kind",
            items.GetCurrentItem() ? QuestionTypeCode(items.GetCurrentItem()->GetQuestionType()) : -1);
    }
    if (lf::qt::RichViewEdit* editor = h.Probe().ActiveRichEdit())
    {
        add("editor", lf::WriteRichXml(editor->Document()));
        add("selection", editor->textCursor().selectedText().size());
    }
    add("updatecheck", h.Probe().UpdateCheckRunning());
    add("clipboard", QApplication::clipboard()->text().toStdString());
    add("beeps", w.desktop.beeps);
    // The windows, files and pages asked for, by what they show.
    std::vector<std::string> messages;
    for (const lf::qt::SMessage& message : h.dialogs.messages)
        messages.push_back(message.text.substr(0, 40));
    add("message", Joined(messages, 0));
    std::vector<std::string> notices;
    for (const lf::qt::SMessage& notice : h.dialogs.notices)
        notices.push_back(notice.text.substr(0, 40));
    add("notice", Joined(notices, 0));
    add("window", Joined(h.dialogs.modalWindows, 0));
    add("open", h.dialogs.openRequests.size());
    add("saveas", h.dialogs.saveRequests.size());
    add("folder", h.dialogs.folderRequests.size());
    add("printer", h.dialogs.printRequests.size());
    add("font", h.dialogs.fontRequests.size());
    add("shell", Joined(w.desktop.opened, 0));
    add("played", Joined(w.desktop.played, 0));
    return out;
}

// What changed between two snapshots: "key=value" of each changed part (lists by their new entries).
std::string Effect(const SSnapshot& before, const SSnapshot& after)
{
    std::string out;
    for (const auto& [key, value] : after)
    {
        const auto was = std::find_if(before.begin(), before.end(),
                                      [&key = key](const auto& part) { return part.first == key; });
        const std::string old = was == before.end() ? std::string() : was->second;
        if (was != before.end() && value == old)
            continue;
        std::string shown = value;
        // Lists grow: show what was added.
        if ((key == "message" || key == "window" || key == "shell" || key == "played") &&
            value.compare(0, old.size(), old) == 0)
            shown = value.substr(old.empty() ? 0 : old.size() + 1);
        if (key == "editor")
            shown = "changed";
        if (key == "title" || key == "status" || key == "clipboard")
            shown = "'" + shown.substr(0, 20) + "'";
        out += (out.empty() ? "" : " ") + key + "=" + shown;
    }
    for (const auto& [key, value] : before)
        if (std::none_of(after.begin(), after.end(),
                         [&key = key](const auto& part) { return part.first == key; }))
            out += (out.empty() ? "" : " ") + key + "=gone";
    return out;
}

// Scripts the answers any command may ask for: Escape to messages, Cancel to windows, no file chosen.
void AnswerEverythingWithCancel(MainWindowHarness& h)
{
    for (int i = 0; i < 3; ++i)
    {
        h.dialogs.AnswerMessage(lf::test::ScriptedDialogs::kEscapeAnswer);
        h.dialogs.AnswerModal(lf::qt::mrCancel);
        h.dialogs.AnswerOpen(std::nullopt);
        h.dialogs.AnswerSave(std::nullopt);
        h.dialogs.AnswerFolder(std::nullopt);
        h.dialogs.AnswerPrint(std::nullopt);
        h.dialogs.AnswerFont(std::nullopt);
    }
}

// The commands of the form: every action of the main window that is no separator, no submenu and no
// box, outside the windows the main window keeps (Quick Edit, the dialogs).
std::set<std::string> CommandsOfTheForm(Tm_MainFrm& main)
{
    std::set<std::string> names;
    for (QAction* action : main.findChildren<QAction*>())
    {
        if (action->objectName().isEmpty() || action->isSeparator() || action->menu() ||
            qobject_cast<QWidgetAction*>(action))
            continue;
        bool kept = false;
        for (QObject* owner = action->parent(); owner && owner != &main; owner = owner->parent())
            if (auto* widget = qobject_cast<QWidget*>(owner);
                widget && widget->isWindow() && !qobject_cast<QMenu*>(widget))
                kept = true;
        if (!kept)
            names.insert(action->objectName().toStdString());
    }
    return names;
}

// What a command finds before it is tried, beyond its state.
enum class EPrep
{
    None,
    Saved,       // the book has no unsaved change, so a phase or book command does not ask to save first
    Typed,       // a word typed into the focused editor (something to undo)
    TypedUndone, // a word typed and undone (something to redo)
    CaretOnly,   // the focused editor's caret without a selection
    Centred,     // the focused editor's text centred
    InTable,     // the caret in a table of the focused editor
    WithBooks,   // the book list holds books (for its menu's items)
};

// A window in a state; in the Edit phase the focused editor's question text is selected and a text is on
// the clipboard, so that the editing commands have something to act on.
struct SCommandWindow : SWindowInState
{
    SCommandWindow(EState state, EPrep prep) : SWindowInState(state)
    {
        QApplication::clipboard()->setText(QStringLiteral("Pasted words"));
        if (prep == EPrep::Saved)
            window.Items().SetModified(false);
        if (state != EState::EditSession)
            return;
        lf::qt::RichViewEdit* editor = window.Probe().DescriptionEditor();
        window.Main().activateWindow();
        QApplication::setActiveWindow(&window.Main());
        editor->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        editor->selectAll();
        switch (prep)
        {
        case EPrep::Typed:
        case EPrep::TypedUndone:
            editor->moveCursor(QTextCursor::End);
            QTest::keyClicks(editor, QStringLiteral(" word"));
            // Taken back as the user does, so that the window's Redo knows the typing it may do again.
            if (prep == EPrep::TypedUndone)
                QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
            break;
        case EPrep::CaretOnly:
            editor->moveCursor(QTextCursor::End);
            break;
        case EPrep::Centred:
            editor->SetParagraphAlign(lf::RichAlign::Center);
            break;
        case EPrep::InTable:
        {
            editor->moveCursor(QTextCursor::End);
            editor->InsertTable(2, 2);
            QTextCursor cursor = editor->textCursor();
            cursor.movePosition(QTextCursor::PreviousBlock);
            cursor.movePosition(QTextCursor::PreviousBlock);
            editor->setTextCursor(cursor);
            break;
        }
        default:
            break;
        }
    }
};

std::string EffectOfCommand(const std::string& name, EState state, EPrep prep)
{
    SCommandWindow w(state, prep);
    // A style item is tried from another style.
    if (name == "Flashcard1MenuItem" || name == "FlashcardMenuItem")
        w.window.Prefs().m_ViewMode = 3;
    AnswerEverythingWithCancel(w.window);
    const SSnapshot before = Observable(w);
    w.window.Trigger(name.c_str());
    QApplication::processEvents();
    return Effect(before, Observable(w));
}

// Each command of the form, the state it is tried in and what it reaches there, as the user sees it:
// the window it opens, the message it asks, the phase or view it shows, what it does to the book, the
// focused editor or the clipboard. Messages are answered with Escape, windows with Cancel and file
// choices with none, so a command shows how far it gets before asking. "hidden": never shown to the user
// in any state (the toolbar's buttons that are hidden always, and the paste menu's hidden items).
struct SCommandRow
{
    const char* action;
    EState state;
    const char* effect;
    EPrep prep = EPrep::None;
};

const SCommandRow kCommandTable[] = {
    {"AboutLernfold1", EState::EditSession, "window=TCAboutFrm"},
    {"AppendBook1", EState::EditSession, "open=1"},
    {"Audio1", EState::EditSession, "window=Tm_OneValueFrm"},
    {"Back1", EState::EditSession, "panel=1 main=0 list=0", EPrep::Saved},
    {"Calculated1", EState::EditSession, "count=4 current=2 editor=changed selection=0"},
    {"CheckforUpdates1", EState::EditSession, "updatecheck=1"},
    {"Clear1", EState::EditSession, "editor=changed selection=0"},
    {"ClearAnswers1", EState::TestSession, "answered=0"},
    {"ClearMarks1", EState::TestSession, "marked=0"},
    {"ClientWindowShiftCtrlD1", EState::EditSession, "hidden"},
    {"CloseBook1", EState::EditSession,
     "title='Korvanta Lernfold' phase=255 view=3 main=0 list=0 loaded=0 modified=gone count=gone "
     "trash=gone marked=gone answered=gone current=gone kind=gone",
     EPrep::Saved},
    {"ContactUs1", EState::EditSession, "shell=mailto:support@lernfold.example"},
    {"Copy1", EState::EditSession, "clipboard='First?'"},
    {"Cut1", EState::EditSession, "editor=changed selection=0 clipboard='First?'"},
    {"Delete1", EState::EditSession, "window=TCMoveQuestionToRecycleBinAskDlg"},
    {"DeleteBook1", EState::EditSession, "message=Do you want to move this book to the tra"},
    {"Description1", EState::EditSession, "count=4 current=2 editor=changed selection=0"},
    {"Desctop1", EState::EditSession, "editor=changed selection=0"},
    {"Desktop1", EState::EditSession, "editor=changed selection=0"},
    {"Edit2MenuItem", EState::EditSession, "panel=1 main=0 list=0", EPrep::Saved},
    {"EmbeddedanswersCloze1", EState::EditSession,
     "count=4 current=2 editor=changed selection=0 notice=Moodle Embedded (Cloze) questions can be"},
    {"EmptyTrash1", EState::EditSession, "message=Do you want to empty the trash?"},
    {"EndSession1", EState::TestSession, "message=Do you want to end the chapter?"},
    {"Essay1", EState::EditSession, "count=4 current=2 editor=changed selection=0"},
    {"Exit1", EState::EditSession, "visible=0 list=0", EPrep::Saved},
    {"Flash1MenuItem", EState::EditSession, "title='Quiz.lnf (Flash Phas' phase=2 panel=1 main=0 list=0",
     EPrep::Saved},
    {"Flashcard1MenuItem", EState::EditSession, "style=0 selection=0"},
    {"Flashcard1PlusMenuItem", EState::EditSession, "style=1 selection=0"},
    {"FlashcardMenuItem", EState::EditSession, "style=0 selection=0"},
    {"FlashcardPlusMenuItem", EState::EditSession, "style=1 selection=0"},
    {"Formatting1", EState::EditSession, "toolbars=10"},
    {"HelpTopics1", EState::EditSession, "window=Tm_pHelpFrm"},
    {"Hyperlink1", EState::EditSession, "window=Tm_OneValueFrm"},
    {"ImportandExport1", EState::EditSession, "selection=0 window=m_ImpExpFrm2"},
    {"Matching1", EState::EditSession, "count=4 current=2 editor=changed selection=0"},
    {"Moodle1MenuItem", EState::EditSession, "style=3 selection=0"},
    {"MoodleMenuItem", EState::EditSession, "style=3 selection=0"},
    {"MultipleChoice1", EState::EditSession, "count=4 current=3 editor=changed selection=0"},
    {"MultipleChoice1MenuItem", EState::EditSession, "style=2 selection=0"},
    {"MultipleChoiceMenuItem", EState::EditSession, "style=2 selection=0"},
    {"MultiplePaste1", EState::EditSession, "window=Tm_pClipboardArchiveFrm"},
    {"NewBook1", EState::EditSession,
     "title='Unnamed (Edit Phase)' modified=1 count=1 marked=0 answered=0 editor=changed selection=0",
     EPrep::Saved},
    {"NewCopyQuestion1", EState::EditSession, "count=4 marked=2 answered=2 current=3 selection=0"},
    {"NewQuestion1", EState::EditSession, "count=4 current=3 editor=changed selection=0"},
    {"Numerical1", EState::EditSession, "count=4 current=2 editor=changed selection=0"},
    {"OpenBookMenuItem1", EState::EditSession, "hidden"},
    {"OpenBookMenuItem10", EState::EditSession, "hidden"},
    {"OpenBookMenuItem11", EState::EditSession, "hidden"},
    {"OpenBookMenuItem2", EState::EditSession, "hidden"},
    {"OpenBookMenuItem3", EState::EditSession, "hidden"},
    {"OpenBookMenuItem4", EState::EditSession, "hidden"},
    {"OpenBookMenuItem5", EState::EditSession, "hidden"},
    {"OpenBookMenuItem6", EState::EditSession, "hidden"},
    {"OpenBookMenuItem7", EState::EditSession, "hidden"},
    {"OpenBookMenuItem8", EState::EditSession, "hidden"},
    {"OpenBookMenuItem9", EState::EditSession, "hidden"},
    {"OpenDefBookMenuItem", EState::EditSession, "panel=1 main=0 list=0 open=1", EPrep::Saved},
    {"OtherBook1", EState::EditSession, "panel=1 main=0 list=0 open=1", EPrep::Saved},
    {"Parse1", EState::EditSession, "message=The question could not be parsed with th"},
    {"Parse21", EState::EditSession, "hidden"},
    {"ParseDescriptionWithPreview1", EState::EditSession, "window=Tm_pParsePreviewFrm"},
    {"ParseDescriptions1", EState::EditSession, "message=The question could not be parsed with th"},
    {"ParseWithPreview21", EState::EditSession, "window=Tm_pParsePreviewFrm"},
    {"ParsewithPreview1", EState::EditSession, "window=Tm_pParsePreviewFrm"},
    // Shown only while a Test runs against a time limit, which no state here sets.
    {"Pause1", EState::EditSession, "hidden"},
    {"Paste1", EState::EditSession, "editor=changed selection=0"},
    {"Photo1", EState::EditSession, "open=1"},
    {"Preferences1", EState::EditSession, "selection=0 window=Tm_PrefsFrm"},
    {"Print1", EState::EditSession, "window=Tm_PrintPrefsDlg"},
    {"RandomShortAnswerMatching1", EState::EditSession, "hidden"},
    {"Redo1", EState::EditSession, "editor=changed", EPrep::TypedUndone},
    {"RestoreBook1", EState::EditSession, "window=m_pRestoreFrm"},
    {"Review1MenuItem", EState::EditSession, "title='Quiz.lnf (Review Pha' phase=1 panel=1 main=0 list=0",
     EPrep::Saved},
    {"SaveBook1", EState::EditSession, "status='Information saved to' modified=0 selection=0"},
    {"SaveBookas1", EState::EditSession, "saveas=1"},
    {"Saveindefault1", EState::EditSession, "saveas=1"},
    {"Score1", EState::FlashSession, "window=Tm_ScoreDlg"},
    {"SelectAll1", EState::EditSession, "selection=6", EPrep::CaretOnly},
    {"SelectedRange25MenuItem", EState::EditSession, "hidden"},
    {"SelectedRange50MenuItem", EState::EditSession, "hidden"},
    {"SelectedRange75MenuItem", EState::EditSession, "hidden"},
    {"SelectedRectangle1", EState::EditSession, "window=TCSelectionFrm"},
    {"SelectedRegion1", EState::EditSession, "window=TCSelectionFrm"},
    {"ShortAnswer1", EState::EditSession, "count=4 current=2 editor=changed selection=0"},
    {"Standard1", EState::EditSession, "toolbars=01"},
    {"Symbol1", EState::EditSession, "window=TfrmRVInsertSymbol"},
    {"Table1", EState::EditSession, "editor=changed selection=0"},
    {"TableDeleteRow1", EState::EditSession, "editor=changed", EPrep::InTable},
    {"TableInsert1", EState::EditSession, "editor=changed selection=0"},
    {"TableInsertRow1", EState::EditSession, "editor=changed", EPrep::InTable},
    {"Test1MenuItem", EState::EditSession, "title='Quiz.lnf (Test Phase' phase=0 panel=1 main=0 list=0",
     EPrep::Saved},
    {"ToolButton1", EState::EditSession, "editor=changed selection=0"},
    {"ToolButton15", EState::EditSession, "editor=changed selection=0"},
    {"TrueFalse1", EState::EditSession, "count=4 current=2 editor=changed selection=0"},
    {"Tutorial1", EState::EditSession, "window=Tm_pHelpFrm"},
    {"Undo1", EState::EditSession, "editor=changed", EPrep::Typed},
    {"WindowShiftCtrlD1", EState::EditSession, "hidden"},
    {"Zoom1", EState::FlashSession, "window=Tm_pZoomFrm"},
    {"m_BackToolBarBtn", EState::EditSession, "panel=1 main=0 list=0", EPrep::Saved},
    {"m_CopyBtn", EState::EditSession, "clipboard='First?'"},
    {"m_CutBtn", EState::EditSession, "editor=changed selection=0 clipboard='First?'"},
    {"m_DBSyncBtn", EState::EditSession, "hidden"},
    {"m_DeleteBookBtn", EState::EditSession, "message=Do you want to move this book to the tra"},
    {"m_DeleteRecordBtn", EState::EditSession, "window=TCMoveQuestionToRecycleBinAskDlg"},
    {"m_DuplicateRecordBtn", EState::EditSession, "count=4 marked=2 answered=2 current=3 selection=0"},
    {"m_EditBtn", EState::EditSession, "panel=1 main=0 list=0", EPrep::Saved},
    {"m_EndSessionBtn", EState::TestSession, "message=Do you want to end the chapter?"},
    {"m_HelpBtn", EState::EditSession, "window=Tm_pHelpFrm"},
    {"m_ImportExportBtn", EState::EditSession, "selection=0 window=m_ImpExpFrm2"},
    {"m_LearnMaterialBtn", EState::EditSession, "title='Quiz.lnf (Flash Phas' phase=2 panel=1 main=0 list=0",
     EPrep::Saved},
    {"m_ListBtn", EState::EditSession, "list=0"},
    {"m_MoodleModeBtn", EState::EditSession, "hidden"},
    {"m_NewBtn", EState::EditSession,
     "title='Unnamed (Edit Phase)' modified=1 count=1 marked=0 answered=0 editor=changed selection=0",
     EPrep::Saved},
    {"m_NewRecordBtn", EState::EditSession, "count=4 current=3 editor=changed selection=0"},
    {"m_OpenBookBtn", EState::EditSession, "open=1", EPrep::Saved},
    {"m_PasteArchiveBtn", EState::EditSession, "window=Tm_pClipboardArchiveFrm"},
    {"m_PasteBtn", EState::EditSession, "editor=changed selection=0"},
    {"m_PauseBtn", EState::EditSession, "hidden"},
    {"m_PrefsBtn", EState::EditSession, "selection=0 window=Tm_PrefsFrm"},
    {"m_PrintBtn", EState::EditSession, "window=Tm_PrintPrefsDlg"},
    {"m_RedoBtn", EState::EditSession, "editor=changed", EPrep::TypedUndone},
    {"m_RestoreBookBtn", EState::EditSession, "window=m_pRestoreFrm"},
    {"m_RewieBtn", EState::EditSession, "title='Quiz.lnf (Review Pha' phase=1 panel=1 main=0 list=0",
     EPrep::Saved},
    {"m_SaveAsBtn", EState::EditSession, "saveas=1"},
    {"m_SaveBtn", EState::EditSession, "status='Information saved to' modified=0 selection=0"},
    {"m_ScoreBtn", EState::FlashSession, "window=Tm_ScoreDlg"},
    {"m_SyncBtn", EState::EditSession, "hidden"},
    {"m_TestBtn", EState::EditSession, "title='Quiz.lnf (Test Phase' phase=0 panel=1 main=0 list=0",
     EPrep::Saved},
    {"m_TimerBtn", EState::EditSession, "hidden"},
    {"m_UndoBtn", EState::EditSession, "editor=changed", EPrep::Typed},
    {"m_WizardBtn", EState::EditSession, "hidden"},
    {"m_pConvertToCalculatedMenuItem", EState::EditSession,
     "message=After conversion you will lose some info"},
    {"m_pConvertToDescriptionMenuItem", EState::EditSession,
     "message=After conversion you will lose some info"},
    {"m_pConvertToEmbadedMenuItem", EState::EditSession, "message=After conversion you will lose some info"},
    {"m_pConvertToEsayMenuItem", EState::EditSession, "message=After conversion you will lose some info"},
    {"m_pConvertToMatchingMenuItem", EState::EditSession, "message=After conversion you will lose some info"},
    {"m_pConvertToMultipleChoiceMenuItem", EState::EditSession,
     "message=After conversion you will lose some info"},
    {"m_pConvertToNumericalMenuItem", EState::EditSession,
     "message=After conversion you will lose some info"},
    {"m_pConvertToRandomShortAnswerMatchingMenuItem", EState::EditSession, "hidden"},
    {"m_pConvertToShortAnswerMenuItem", EState::EditSession,
     "message=After conversion you will lose some info"},
    {"m_pConvertToTrueFalseMenuItem", EState::EditSession,
     "message=After conversion you will lose some info"},
    {"m_pDuplicateToCalculatedMenuItem", EState::EditSession,
     "count=4 marked=2 current=2 editor=changed selection=0"},
    {"m_pDuplicateToDescriptionMenuItem", EState::EditSession,
     "count=4 marked=2 current=2 editor=changed selection=0"},
    {"m_pDuplicateToEmbadedMenuItem", EState::EditSession,
     "count=4 marked=2 current=2 editor=changed selection=0"},
    {"m_pDuplicateToEssayMenuItem", EState::EditSession,
     "count=4 marked=2 current=2 editor=changed selection=0"},
    {"m_pDuplicateToMatchingMenuItem", EState::EditSession,
     "count=4 marked=2 current=2 editor=changed selection=0"},
    {"m_pDuplicateToMultipleChoiceMenuItem", EState::EditSession,
     "count=4 marked=2 answered=2 current=3 selection=0"},
    {"m_pDuplicateToNumericalMenuItem", EState::EditSession,
     "count=4 marked=2 current=2 editor=changed selection=0"},
    {"m_pDuplicateToRandomShortAnswerMatchingMenuItem", EState::EditSession, "hidden"},
    {"m_pDuplicateToShortAnswerMenuItem", EState::EditSession,
     "count=4 marked=2 current=2 editor=changed selection=0"},
    {"m_pDuplicateToTrueFalseMenuItem", EState::EditSession,
     "count=4 marked=2 current=2 editor=changed selection=0"},
    {"m_pInsertHyperlinkBtn", EState::EditSession, "window=Tm_OneValueFrm"},
    {"m_pListViewMenuItem", EState::EditSession, "list=0"},
    {"m_pParsePasteMenuItem", EState::EditSession, "message=The question could not be parsed with th"},
    {"m_pParsePasteWithPreviewMenuItem", EState::EditSession, "window=Tm_pParsePreviewFrm"},
    {"m_pParseQuestionsandAnswersMBEMenuItem", EState::EditSession,
     "message=The question could not be parsed with th"},
    {"m_pPasteMenuItem", EState::EditSession, "editor=changed selection=0"},
    {"m_pSavePicturesBtn", EState::EditSession, "hidden"},
    {"m_pScaleBtn", EState::EditSession, "hidden"},
    {"m_pSelectedRange25MenuItem", EState::EditSession, "window=TCSelectionFrm"},
    {"m_pSelectedRange50MenuItem", EState::EditSession, "window=TCSelectionFrm"},
    {"m_pSelectedRange75MenuItem", EState::EditSession, "window=TCSelectionFrm"},
    {"m_pSymbolBrn", EState::EditSession, "window=TfrmRVInsertSymbol"},
    {"m_pTextToWmf", EState::EditSession, "hidden"},
    {"m_pViewModeBtn", EState::EditSession, "style=2 selection=0"},
    {"m_pVoiceCaptureBtn", EState::EditSession, "window=Tm_OneValueFrm"},
    {"rvActionAlignCenter", EState::EditSession, "editor=changed"},
    {"rvActionAlignLeft", EState::EditSession, "editor=changed", EPrep::Centred},
    {"rvActionAlignRight", EState::EditSession, "editor=changed"},
    {"rvActionBold", EState::EditSession, "editor=changed"},
    {"rvActionItalic", EState::EditSession, "editor=changed"},
    {"rvActionUnderline", EState::EditSession, "editor=changed"},
};

// What a window offers in a state, surveyed once for all cases from a window made for the survey alone:
// the commands of the form, and the commands of the table the user can use there (shown and enabled).
// Nothing is triggered on it; a case that tries a command gets a window of its own.
struct SStateSurvey
{
    std::set<std::string> commands;
    std::set<std::string> usable;
};

const SStateSurvey& Survey(EState state)
{
    static std::map<EState, SStateSurvey> surveys;
    auto found = surveys.find(state);
    if (found == surveys.end())
    {
        SCommandWindow window(state, EPrep::None);
        SStateSurvey survey;
        survey.commands = CommandsOfTheForm(window.window.Main());
        for (const SCommandRow& row : kCommandTable)
            if (Usable(window.window.Main(), row.action))
                survey.usable.insert(row.action);
        found = surveys.emplace(state, std::move(survey)).first;
    }
    return found->second;
}

// Whether a command can be used in a state: shown and enabled, as the user finds it. A command that is
// live only with something to act on (Undo, Redo) is looked at once the state is prepared for it.
bool UsableIn(const std::string& name, EState state, EPrep prep = EPrep::None)
{
    if (prep == EPrep::None)
        return Survey(state).usable.count(name) > 0;
    SCommandWindow window(state, prep);
    return Usable(window.window.Main(), name);
}

TEST(WindowCommands, EveryCommandOfTheFormIsInTheTableOnce)
{
    std::set<std::string> listed;
    for (const SCommandRow& row : kCommandTable)
        EXPECT_TRUE(listed.insert(row.action).second) << row.action << " is listed twice";

    std::set<std::string> commands;
    for (EState state : {EState::Intro, EState::TestSession, EState::ReviewSession, EState::FlashSession,
                         EState::EditSession})
    {
        const std::set<std::string>& here = Survey(state).commands;
        commands.insert(here.begin(), here.end());
    }
    for (const std::string& name : commands)
        EXPECT_TRUE(listed.count(name)) << "{\"" << name << "\", EState::?, \"?\"}, is not in the table";
    for (const std::string& name : listed)
        EXPECT_TRUE(commands.count(name)) << name << " is no command of the form";
}

// Each command of the table, one case each, so a slow run of one never holds the others.
class EveryCommand : public ::testing::TestWithParam<SCommandRow>
{
};

TEST_P(EveryCommand, ReachesItsHandler)
{
    const SCommandRow& row = GetParam();
    if (std::string(row.effect) == "hidden")
    {
        // Never shown, yet connected: the command is there for the edition or window that shows it.
        SWindowInState w(EState::EditSession);
        EXPECT_TRUE(QObject::disconnect(w.window.Probe().FindAction(row.action), &QAction::triggered, nullptr,
                                        nullptr))
            << row.action << " is connected to nothing";
        for (EState state : {EState::Intro, EState::TestSession, EState::ReviewSession, EState::FlashSession,
                             EState::EditSession})
            EXPECT_FALSE(UsableIn(row.action, state)) << row.action << " shows in the " << NameOf(state);
        return;
    }
    EXPECT_TRUE(UsableIn(row.action, row.state, row.prep))
        << row.action << " cannot be used in the " << NameOf(row.state);
    const std::string effect = EffectOfCommand(row.action, row.state, row.prep);
    EXPECT_EQ(effect, row.effect) << row.action << " in the " << NameOf(row.state);
    EXPECT_FALSE(effect.empty()) << row.action << " does nothing";
}

INSTANTIATE_TEST_SUITE_P(WindowCommands, EveryCommand, ::testing::ValuesIn(kCommandTable),
                         [](const ::testing::TestParamInfo<SCommandRow>& info)
                         { return std::string(info.param.action); });

// --- The forwards of the main menu ---

TEST(WindowCommands, EmptyTrashAsksThroughTheListWindowAndFindsNothingToEmpty)
{
    SWindowInState w(EState::EditSession);
    MainWindowHarness& h = w.window;
    ASSERT_EQ(h.Items().GetTrashCount(), 0);
    h.dialogs.AnswerMessage(lf::qt::mrYes);
    h.Trigger("EmptyTrash1");
    ASSERT_EQ(h.dialogs.messages.size(), 1u);
    EXPECT_EQ(h.dialogs.messages[0].text, "Do you want to empty the trash?");
    EXPECT_EQ(h.Items().GetCount(), 3);
    // In the Trash view, which is empty, it only says so.
    h.Items().SetActiveCategory(kTrashCategoryID, true);
    h.dialogs.AnswerMessage(lf::qt::mrOk);
    h.Trigger("EmptyTrash1");
    EXPECT_EQ(h.dialogs.messages.back().text, "Trash is empty");
    EXPECT_TRUE(h.dialogs.AllAnswersUsed());
}

TEST(WindowCommands, SessionMenuScoresAndClearsAsTheSessionButtonsDo)
{
    SWindowInState w(EState::TestSession);
    MainWindowHarness& h = w.window;
    CBaseItem* first = h.Items().GetItem(0);
    ASSERT_TRUE(first->IsMarked());
    ASSERT_TRUE(first->IsAnswered());

    h.Trigger("ClearMarks1");
    EXPECT_FALSE(first->IsMarked());
    EXPECT_TRUE(first->IsAnswered());
    h.Trigger("ClearAnswers1");
    EXPECT_FALSE(first->IsAnswered());

    h.dialogs.AnswerModal(2); // Continue
    h.Trigger("Score1");
    ASSERT_EQ(h.dialogs.modalWindows.size(), 1u);
    EXPECT_EQ(h.Storage().GetPhase(), EPhase::Test);
    EXPECT_TRUE(h.Shows("m_MainView"));
}

TEST(WindowCommands, HelpMenuOpensThePhasePageTheTutorialAndTheSupportAddress)
{
    SWindowInState w(EState::ReviewSession);
    MainWindowHarness& h = w.window;
    std::vector<std::string> pages;
    const auto page = [&pages](QDialog& help)
    {
        pages.push_back(help.objectName().toStdString());
        return lf::qt::mrCancel;
    };
    h.dialogs.AnswerModal(page);
    h.dialogs.AnswerModal(page);
    h.Trigger("HelpTopics1");
    h.Trigger("Tutorial1");
    EXPECT_EQ(pages.size(), 2u);

    h.Trigger("ContactUs1");
    EXPECT_EQ(w.desktop.opened, std::vector<std::string>{"mailto:" + SupportEmailAddress()});
    EXPECT_EQ(SupportEmailAddress().find('@') != std::string::npos, true);
}

// Without a mail program the address is not lost on standard error: a message shows it.
TEST(WindowCommands, ContactUsWithoutAMailProgramShowsTheAddress)
{
    SWindowInState w(EState::ReviewSession);
    MainWindowHarness& h = w.window;
    w.desktop.openFails = true;
    h.dialogs.AnswerMessage(lf::qt::mrOk);
    h.Trigger("ContactUs1");
    EXPECT_EQ(w.desktop.opened, std::vector<std::string>{"mailto:" + SupportEmailAddress()});
    ASSERT_EQ(h.dialogs.messages.size(), 1u);
    EXPECT_NE(h.dialogs.messages[0].text.find(SupportEmailAddress()), std::string::npos)
        << h.dialogs.messages[0].text;
}

// Zoom: the dialog shows the present zoom ticked, and the answer sets the step of the question view.
struct SZoomCase
{
    const char* name;
    int startStep;
    int shownPreset; // the ticked preset, 0 for Custom
    int shownCustom; // the custom box
    std::function<void(Tm_pZoomFrm&)> choose;
    int result;
    int step;
};

class ZoomTest : public testing::TestWithParam<SZoomCase>
{
};

TEST_P(ZoomTest, ShowsThePresentZoomAndSetsTheChosenOne)
{
    const SZoomCase& c = GetParam();
    SWindowInState w(EState::FlashSession);
    MainWindowHarness& h = w.window;
    for (int i = 0; i < c.startStep; ++i)
        h.Click("m_IncreaseBtn");
    lf::qt::RichView* view = h.Probe().QuestionView();
    ASSERT_EQ(view->ZoomStep(), c.startStep);

    int shownPreset = -1;
    int shownCustom = -1;
    h.dialogs.AnswerModal(
        [&](QDialog& dialog)
        {
            auto& zoom = static_cast<Tm_pZoomFrm&>(dialog);
            shownPreset =
                Named<QRadioButton>(zoom, "m_Custom_RadioButton")->isChecked() ? 0 : zoom.GetPercent();
            shownCustom = zoom.CustomValueSpinEdit().value();
            c.choose(zoom);
            return c.result;
        });
    h.Trigger("Zoom1");
    EXPECT_EQ(shownPreset, c.shownPreset);
    EXPECT_EQ(shownCustom, c.shownCustom);
    EXPECT_EQ(view->ZoomStep(), c.step);
}

const auto kTick150 = [](Tm_pZoomFrm& zoom) { Named<QRadioButton>(zoom, "m_150_RadioButton")->click(); };
const auto kCustom110 = [](Tm_pZoomFrm& zoom)
{
    Named<QRadioButton>(zoom, "m_Custom_RadioButton")->click();
    zoom.CustomValueSpinEdit().setValue(110);
};

INSTANTIATE_TEST_SUITE_P(
    WindowCommands, ZoomTest,
    testing::Values(SZoomCase{"From100To150", 0, 100, 100, kTick150, 1, 6},
                    SZoomCase{"Custom110GivesStep1", 0, 100, 100, kCustom110, 1, 1},
                    SZoomCase{"Step1ShowsCustom108", 1, 0, 108, [](Tm_pZoomFrm&) {}, 1, 1},
                    SZoomCase{"Step6ShowsThe150Preset", 6, 150, 100, [](Tm_pZoomFrm&) {}, 1, 6},
                    SZoomCase{"CancelKeepsTheZoom", 0, 100, 100, kTick150, 2, 0}),
    [](const testing::TestParamInfo<SZoomCase>& info) { return info.param.name; });

// --- Shortcuts ---

TEST(WindowCommands, MenusShowTheirShortcutsAndF1StillOpensHelpOnce)
{
    SWindowInState w(EState::EditSession);
    MainWindowHarness& h = w.window;
    struct SShortcut
    {
        const char* action;
        const char* keys;
    };
    for (const SShortcut& s :
         {SShortcut{"HelpTopics1", "F1"}, SShortcut{"SaveBook1", "Ctrl+S"},
          SShortcut{"NewQuestion1", "Ctrl+N"}, SShortcut{"NewCopyQuestion1", "Ctrl+M"},
          SShortcut{"OtherBook1", "Ctrl+O"}, SShortcut{"Print1", "Ctrl+P"}, SShortcut{"Undo1", "Ctrl+Z"},
          SShortcut{"Redo1", "Ctrl+Y"}, SShortcut{"Cut1", "Ctrl+X"}, SShortcut{"Copy1", "Ctrl+C"},
          SShortcut{"Paste1", "Ctrl+V"}, SShortcut{"SelectAll1", "Ctrl+A"}})
        EXPECT_EQ(h.Probe().FindAction(s.action)->shortcut(), QKeySequence(QString::fromLatin1(s.keys)))
            << s.action;

    // The menu's F1 and the Help button's F1 do not cancel each other: one key, one help window.
    h.Main().activateWindow();
    h.dialogs.AnswerModal(lf::qt::mrCancel);
    QTest::keyClick(&h.Main(), Qt::Key_F1);
    EXPECT_EQ(h.dialogs.modalWindows.size(), 1u);
    // Ctrl+S still goes the key hook's way: it saves the changed book once.
    QTest::keyClick(&h.Main(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(h.Items().IsModified());
}

} // namespace

namespace
{

// --- The Edit phase beside the list window ---

TEST(WindowCommands, EditSessionSharesTheScreenWithTheListWindow)
{
    MainWindowHarness h;
    h.Start();
    h.Main().setGeometry(20, 30, 1100, 700);
    h.OpenBook(ThreeQuestions, EPhase::Edit);
    ASSERT_TRUE(h.Prefs().m_ShowListForEditMode);
    h.StartSession();
    QApplication::processEvents();
    ASSERT_TRUE(h.windows->ListFrm().isVisible());
    // The main window and the list take their places beside each other inside the screen (800 by 600 on
    // the test platform), neither over the other, the main window's Next button in reach.
    const QWidget& list = h.windows->ListFrm();
    const QRect screen = h.Main().screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(h.Main().frameGeometry())) << screen.width() << "x" << screen.height();
    EXPECT_TRUE(screen.contains(list.frameGeometry()));
    EXPECT_LT(h.Main().frameGeometry().right(), list.frameGeometry().left());
    const QWidget* next = h.Child<QWidget>("m_NextBtn");
    EXPECT_TRUE(screen.contains(QRect(next->mapToGlobal(QPoint(0, 0)), next->size())));
    // Every button of the two toolbars fits or sits behind the toolbar's overflow button.
    for (const char* name : {"m_pToolbar1Panel", "m_pToolbar2Panel"})
    {
        auto* toolbar = h.Child<QToolBar>(name);
        ASSERT_TRUE(toolbar->isVisible()) << name;
        const QToolButton* overflow = nullptr;
        for (auto* button : toolbar->findChildren<QToolButton*>())
            if (button->objectName() == "qt_toolbar_ext_button")
                overflow = button;
        for (QAction* action : toolbar->actions())
        {
            if (!action->isVisible() || action->isSeparator())
                continue;
            EXPECT_TRUE(toolbar->widgetForAction(action)->isVisible() || (overflow && overflow->isVisible()))
                << name << " " << action->objectName().toStdString();
        }
    }
}

TEST(WindowCommands, NarrowWindowShowsTheToolbarsOverflowButton)
{
    MainWindowHarness h;
    h.Start();
    h.OpenBook(ThreeQuestions, EPhase::Edit);
    h.StartSession();
    h.Main().resize(700, 600);
    QApplication::processEvents();
    auto* toolbar = h.Child<QToolBar>("m_pToolbar1Panel");
    QToolButton* overflow = nullptr;
    for (auto* button : toolbar->findChildren<QToolButton*>())
        if (button->objectName() == "qt_toolbar_ext_button")
            overflow = button;
    ASSERT_NE(overflow, nullptr);
    EXPECT_TRUE(overflow->isVisible());
    // The buttons that do not fit are in the overflow's menu.
    EXPECT_FALSE(toolbar->widgetForAction(h.Probe().FindAction("m_HelpBtn"))->isVisible());
}

} // namespace

namespace
{

class WindowFaultsTest : public testing::Test, public MainWindowHarness
{
protected:
    Tm_MainFrm& SessionOn(const lf::test::BookFill& fill, EPhase phase)
    {
        OpenBook(fill, phase);
        StartSession();
        EXPECT_TRUE(Shows("m_MainView"));
        Main().activateWindow();
        QApplication::setActiveWindow(&Main());
        EXPECT_TRUE(QTest::qWaitForWindowActive(&Main()));
        return Main();
    }
    void Press(int key)
    {
        QWidget* target =
            QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        QTest::keyClick(target, static_cast<Qt::Key>(key));
    }
    std::string ChapterLabel() { return Text("m_pChapterStr"); }
};

TEST_F(WindowFaultsTest, ChapterLabelFollowsTheQuestionOnEveryMove)
{
    SessionOn(ThreeQuestions, EPhase::Review);
    EXPECT_EQ(ChapterLabel(), "One - 1");
    Click("m_NextBtn");
    EXPECT_EQ(ChapterLabel(), "One - 2");
    Click("m_NextBtn");
    EXPECT_EQ(ChapterLabel(), "Two - 1");
    Click("m_PrevBtn");
    EXPECT_EQ(ChapterLabel(), "One - 2");
    Press(Qt::Key_N);
    EXPECT_EQ(ChapterLabel(), "Two - 1");
    Press(Qt::Key_P);
    EXPECT_EQ(ChapterLabel(), "One - 2");
}

TEST_F(WindowFaultsTest, KeyAOnATypedAnswerLetsTheUserTypeTheAnswer)
{
    // The Moodle style shows questions of every kind.
    Start();
    Prefs().m_ViewMode = 3;
    SessionOn(
        [](lf::test::BookBuilder& book) {
            book.shortAnswer("Capital of France?", {{"Paris", "100"}});
        },
        EPhase::Test);
    Press(Qt::Key_A);
    EXPECT_EQ(Probe().ActiveView(), EView::Answers);
    ASSERT_EQ(QApplication::focusWidget(), Probe().DescriptionEditor());
    for (int key : {Qt::Key_P, Qt::Key_A, Qt::Key_R, Qt::Key_I, Qt::Key_S})
        Press(key);
    // The letters are the answer; "a" did not turn back to the question.
    EXPECT_EQ(Probe().ActiveView(), EView::Answers);
    EXPECT_EQ(Probe().DescriptionEditor()->toPlainText().toLower().toStdString(), "paris");
}

TEST_F(WindowFaultsTest, OpeningAFileThatIsNoBookLeavesTheWindowAsWithoutABook)
{
    Start();
    const std::string path = BookPath("notes.lnf");
    lf::test::WriteFile(path, "These are my notes, not a book.");
    dialogs.AnswerOpen(path);
    dialogs.AnswerMessage(lf::qt::mrOk);
    dialogs.AnswerMessage(lf::qt::mrOk);
    dialogs.AnswerMessage(lf::qt::mrOk);
    Click("m_OpenBookBtn");
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_EQ(dialogs.messages[0].text, "Error. Can't load the book.");
    EXPECT_FALSE(Storage().IsBookLoaded());
    EXPECT_EQ(Main().windowTitle().toStdString(), "Korvanta Lernfold");
    // The book list, and so the tree, does not keep the file as a book it opened.
    EXPECT_LT(Books().IndexOf(path), 0);
    EXPECT_TRUE(fs::exists(path));
}

TEST_F(WindowFaultsTest, SaveAsOfANeverSavedBookStartsInTheBooksFolder)
{
    Start();
    Click("m_NewBtn");
    ASSERT_TRUE(Storage().IsBookLoaded());
    dialogs.AnswerSave(std::nullopt);
    Click("m_SaveAsBtn");
    ASSERT_EQ(dialogs.saveRequests.size(), 1u);
    EXPECT_EQ(dialogs.saveRequests[0].initialFolder, Prefs().GetBooksDirectory());
    EXPECT_FALSE(dialogs.saveRequests[0].initialFolder.empty());
}

} // namespace
