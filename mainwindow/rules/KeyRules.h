// The keyboard and wheel rules of the main window: which key or wheel event the window takes before the
// focused control sees it, and what it does then. A pure rule over a snapshot of the window; the window's
// event filter builds the snapshot and carries out the actions.
#pragma once

#include "model/support/ModelTypes.h"
#include "windows/FormEvents.h"
#include "windows/KeyRouting.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace lf::keys
{

enum class EInput : std::uint8_t
{
    KeyDown,    // a key, with Ctrl or without Alt
    SysKeyDown, // a key with Alt and without Ctrl
    Wheel,
};

// What the rules read of the window at the time of the event.
struct SKeySnapshot
{
    EInput input = EInput::KeyDown;
    int key = 0;     // key code, for the two key inputs
    int notches = 0; // whole wheel notches, positive away from the user
    bool ctrl = false;
    bool alt = false;
    // The key's command by the one table of command keys (CommandKeyOf), and the kind of the focused
    // control the table routes it by.
    std::optional<ECommandKey> command;
    EFocusKind focusKind = EFocusKind::Button;

    EPhase phase = EPhase::None;
    EView activeView = EView::Intro;
    std::uint8_t questionFormat = 0; // 0 answers under the question, 1 answers in a pane of their own
    EQuestionStyle viewMode = EQuestionStyle::Flashcard;

    bool mainWindowActive = true;
    bool listWindowActive = false;    // the list window is the active window and shows
    bool sessionPanelVisible = false; // the session panel is the screen on show
    bool editFrameDocked = false;

    bool editorVisible = false; // the question pane's editor
    bool editorFocused = false;
    bool readOnlyViewVisible = false; // the question pane's read-only view
    bool readOnlyViewFocused = false;
    // The focused widget is a rich-text editor that takes typing (the pane's editor, an edit frame's
    // editor): Up and Down move its caret.
    bool editableRichTextFocused = false;

    // The focused control is a push button (a tool button too) that the user moved the focus to, by Tab,
    // an arrow or a click: Space and Enter press it. A button the window focused itself does not count.
    bool pushButtonFocused = false;
    // The focused control is a push button that the window focused itself (after a press of it, say):
    // Space and Enter are not its.
    bool unchosenButtonFocused = false;
    // The focused control acts on Space or Enter itself: a button or a check box, a field, an editor, a
    // list or a combo box. The read-only views do not.
    bool focusTakesSpaceAndEnter = false;

    bool prevBtnFocused = false;
    bool nextBtnFocused = false;
    bool questionBtnFocused = false;
    bool answerBtnFocused = false;
    bool explainBtnFocused = false;
    bool prevBtnEnabled = true;
    bool questionBtnVisible = false;
    bool answerBtnVisible = false;
    bool explainBtnVisible = false;

    // The current question is answered by typing into the pane's editor (Test phase): its answers view
    // gives the editor the focus.
    bool typedAnswer = false;
    // That answer is written in one line (short answer, numerical, calculated), not as an essay.
    bool oneLineAnswer = false;

    bool answerTable = false; // an answer table is on show
    int rowCount = 0;
    int highlightedRow = 0;

    // Set by the window when it asks again after a conditional action answered false.
    bool listDeclined = false;
    bool frameDeclined = false;
};

enum class EKeyAction : std::uint8_t
{
    SaveBook,
    OpenBook,
    ListPaste,     // conditional: handled only when the list window took it
    ListSelectAll, // conditional
    FrameShortcut, // conditional: the docked edit frame's shortcut key
    ClickView,     // arg: the number of the view, Question, Answers or Explanation
    FocusEditor,
    FocusViewButton,  // arg: the view of the button
    FocusPane,        // the pane on show: the answers view, or the editor of a typed answer
    StoreTypedAnswer, // the typed answer into the question, as a move stores it
    EditMove,         // arg: signed count of questions; store, move, redraw, sync the list
    StudyMove,        // arg: signed count; store, move, then the step after an answer
    NewQuestion,
    DuplicateQuestion,
    ChooseRow,     // arg: row
    RecordRow,     // arg: row
    FlashFeedback, // arg: row
    ScrollUp,
    ScrollDown,
    ScrollToTop,
    PressPanelButton,   // the focused button of the session panel, else its default one (Start Session)
    PressFocusedButton, // the focused push button
};

struct SKeyAction
{
    EKeyAction kind;
    int arg = 0;
    bool operator==(const SKeyAction&) const = default;
};

// The view actions: the view travels as its number.
constexpr SKeyAction ClickView(EView view)
{
    return {EKeyAction::ClickView, ToNumber(view)};
}
constexpr SKeyAction FocusViewButton(EView view)
{
    return {EKeyAction::FocusViewButton, ToNumber(view)};
}

struct SKeyDecision
{
    bool handled = false;
    std::vector<SKeyAction> actions;
    // The last action is conditional (list window, edit frame): when it answers false the window asks
    // again with the matching declined flag set, and the event is handled only if that answer says so.
    bool conditional = false;
};

// The key's answer row: digits 1..9 rows 0..8, 0 row 9; letters A..I rows 0..8; -1 otherwise.
int RowOfKey(int key, bool lettersToo);

// The rules in their order; the first rule that handles the event ends the search.
SKeyDecision DecideKey(const SKeySnapshot& s);

// The list window's show request that goes with a move in the Edit phase, by the active view.
EFormEvent ListSyncCode(EView activeView);

} // namespace lf::keys
