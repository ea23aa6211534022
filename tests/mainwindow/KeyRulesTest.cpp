// The keyboard and wheel rules of the main window, as a table of events against window snapshots.
#include "mainwindow/rules/KeyRules.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace
{

using namespace lf::keys;
using A = EKeyAction;

// A Test-phase question on its answer-choices pane: four answer rows, the first highlighted, the view
// buttons visible, answers in a pane of their own, the Multiple Choice style.
SKeySnapshot Base()
{
    // Every table case starts from this snapshot and changes only what its setup lambda sets.
    // Fields not set here keep the struct's defaults, and the expectations depend on them.
    // DownInTestChoosesTheRowBelow expects row 1 without setting a row, so the default highlighted
    // row is 0. Cases set mainWindowActive and prevBtnEnabled to false, so both start out true.
    SKeySnapshot s;
    s.phase = EPhase::Test;
    s.activeView = EView::Answers;
    // Format 1 keeps the answers in their own pane. Cases that set 0 put the answers under the
    // question: there Alt+3 on the Question view still chooses row 2, and A on the Answers view
    // goes back to the Question view.
    s.questionFormat = 1;
    s.viewMode = EQuestionStyle::MultipleChoice;
    s.readOnlyViewVisible = true;
    s.questionBtnVisible = s.answerBtnVisible = s.explainBtnVisible = true;
    s.answerTable = true;
    // Four rows bound every row key. Alt+0 (row 9), Ctrl+9 (row 8) and E (row 4) all pass on with
    // this count. Alt0OnTenRowsChoosesRow9 raises it to ten to reach row 9.
    s.rowCount = 4;
    return s;
}

// The key as the window hands it to the rules: with its command from the one table of command keys.
void Press(SKeySnapshot& s, int key, bool ctrl = false, bool alt = false)
{
    // Press fills key, modifiers, input kind and command together, so the rules never see a key
    // whose command disagrees with its modifiers.
    s.key = key;
    s.ctrl = ctrl;
    s.alt = alt;
    // Alt without Ctrl arrives as a system key-down. Ctrl+Alt, Ctrl alone and bare keys stay
    // ordinary key-downs, so Alt chords and other keys take separate branches of the rules.
    s.input = alt && !ctrl ? EInput::SysKeyDown : EInput::KeyDown;
    // Every test press passes false as the third argument of CommandKeyOf. The command comes from
    // the same table the window uses, not from a value typed into each case.
    s.command = CommandKeyOf(key, ctrl, false, alt);
}

// Wheel changes only the input kind and the notch count, leaving key, modifiers and command as
// Base left them. Positive notches go up and negative go down: +1 from row 1 chooses row 0, and -1
// from row 1 chooses row 2.
void Wheel(SKeySnapshot& s, int notches)
{
    s.input = EInput::Wheel;
    s.notches = notches;
}

// One row of the table: a named setup applied to Base() and the decision DecideKey must return for
// it.
struct SCase
{
    // The name is printed for a failing case and is also the gtest parameter name, so it must be
    // unique and use only letters, digits and underscores.
    std::string name;
    // Runs on a fresh copy of Base() for each case, after which the snapshot goes to DecideKey.
    std::function<void(SKeySnapshot&)> setup;
    // False means the event still reaches the focused control, even when actions are listed. For
    // example, the wheel in Review scrolls and passes on.
    bool handled;
    // Compared with operator== as a whole vector, so order counts. ChooseRow must come before
    // RecordRow, and StoreTypedAnswer before FocusViewButton.
    std::vector<SKeyAction> actions;
    // Only the cases that offer the key to a list window or a docked frame (ListPaste,
    // ListSelectAll, FrameShortcut) set this, each together with handled false. When the list or
    // frame declines, the expected decision is plain again.
    bool conditional = false;
};

// gtest finds this overload by argument-dependent lookup when it prints a parameter. Printing only
// the name avoids a byte dump of a struct that holds a std::function.
void PrintTo(const SCase& c, std::ostream* os)
{
    *os << c.name;
}

// Builds a setup that first sets phase and view and then runs the case's own lambda. Because that
// lambda runs last, it can still override either field.
std::function<void(SKeySnapshot&)> Phase(EPhase phase, EView view, std::function<void(SKeySnapshot&)> more)
{
    // Captures by value, so the returned function owns its copies of phase, view and more.
    // Capturing by reference would leave kCases holding dangling references once Phase returns.
    return [=](SKeySnapshot& s)
    {
        s.phase = phase;
        s.activeView = view;
        more(s);
    };
}

// Built during static initialisation and read by ValuesIn when the suite is instantiated. Each
// entry is name, setup, handled, actions and, when set, conditional.
const std::vector<SCase> kCases = {
    // Save and open act in the Edit phase only and are swallowed in the others.
    {"CtrlSInTestWritesNothing",
     Phase(EPhase::Test, EView::Answers, [](auto& s) { Press(s, 'S', true); }),
     true,
     {}},
    {"CtrlSInEditSaves",
     Phase(EPhase::Edit, EView::Question, [](auto& s) { Press(s, 'S', true); }),
     true,
     {{A::SaveBook}}},
    {"CtrlOInReviewIsSwallowed",
     Phase(EPhase::Review, EView::Question, [](auto& s) { Press(s, 'O', true); }),
     true,
     {}},
    {"CtrlOInEditOpensWithListActive",
     Phase(EPhase::Edit, EView::Question,
           [](auto& s)
           {
               Press(s, 'O', true);
               // Ctrl+O still opens with the main window inactive and a list window active. The
               // save and open rule runs before the check on the active window.
               s.mainWindowActive = false;
               s.listWindowActive = true;
           }),
     true,
     {{A::OpenBook}}},
    {"CtrlVInEditAsksTheActiveList",
     Phase(EPhase::Edit, EView::Question,
           [](auto& s)
           {
               Press(s, 'V', true);
               // With a list window active, Ctrl+V becomes a ListPaste that depends on the list
               // accepting it. The key itself stays unhandled.
               s.listWindowActive = true;
           }),
     false,
     {{A::ListPaste}},
     true},
    {"CtrlAInEditAsksTheActiveList",
     Phase(EPhase::Edit, EView::Question,
           [](auto& s)
           {
               Press(s, 'A', true);
               s.listWindowActive = true;
           }),
     false,
     {{A::ListSelectAll}},
     true},
    {"CtrlVDeclinedByTheListPassesOn",
     Phase(EPhase::Edit, EView::Question,
           [](auto& s)
           {
               Press(s, 'V', true);
               s.listWindowActive = true;
               // Once the list declines, no action remains and the key passes on.
               s.listDeclined = true;
           }),
     false,
     {}},
    {"CtrlVInEditWithoutTheListPassesOn",
     Phase(EPhase::Edit, EView::Question, [](auto& s) { Press(s, 'V', true); }),
     false,
     {}},

    // Alt in the Edit phase.
    {"AltRightFromQuestionClicksAnswers",
     Phase(EPhase::Edit, EView::Question, [](auto& s) { Press(s, kKeyRight, false, true); }),
     true,
     {ClickView(EView::Answers)}},
    {"AltRightOnExplanationDoesNothing",
     Phase(EPhase::Edit, EView::Explanation, [](auto& s) { Press(s, kKeyRight, false, true); }),
     true,
     {}},
    {"AltLeftFromExplanationClicksAnswers",
     Phase(EPhase::Edit, EView::Explanation, [](auto& s) { Press(s, kKeyLeft, false, true); }),
     true,
     {ClickView(EView::Answers)}},
    {"AltLeftOnQuestionDoesNothing",
     Phase(EPhase::Edit, EView::Question, [](auto& s) { Press(s, kKeyLeft, false, true); }),
     true,
     {}},
    {"AltDownMovesToTheNextQuestion",
     Phase(EPhase::Edit, EView::Answers, [](auto& s) { Press(s, kKeyDown, false, true); }),
     true,
     {{A::EditMove, 1}}},
    {"AltUpMovesBack",
     Phase(EPhase::Edit, EView::Question, [](auto& s) { Press(s, kKeyUp, false, true); }),
     true,
     {{A::EditMove, -1}}},
    {"Alt6FocusesTheEditorAboveAFrame",
     Phase(EPhase::Edit, EView::Question,
           [](auto& s)
           {
               Press(s, '6', false, true);
               // With a visible editor above a docked frame, Alt+6 focuses the editor outright.
               // Alt+1 in the same setup, in the next case, is offered to the frame first.
               s.editorVisible = s.editFrameDocked = true;
           }),
     true,
     {{A::FocusEditor}}},
    {"Alt1AboveAFrameGoesToTheFrame",
     Phase(EPhase::Edit, EView::Question,
           [](auto& s)
           {
               Press(s, '1', false, true);
               s.editorVisible = s.editFrameDocked = true;
           }),
     false,
     {{A::FrameShortcut}},
     true},
    {"Alt0FocusesTheEditorOnExplanation",
     Phase(EPhase::Edit, EView::Explanation,
           [](auto& s)
           {
               Press(s, '0', false, true);
               // On the Explanation view Alt+0 focuses the editor without any docked frame.
               s.editorVisible = true;
           }),
     true,
     {{A::FocusEditor}}},
    {"Alt1WithTheEditorHiddenPassesOn",
     Phase(EPhase::Edit, EView::Answers, [](auto& s) { Press(s, '1', false, true); }),
     false,
     {}},
    {"AltQGoesToTheFrameFirst",
     Phase(EPhase::Edit, EView::Answers,
           [](auto& s)
           {
               Press(s, 'Q', false, true);
               // A docked frame gets Alt+Q first, as a conditional FrameShortcut.
               s.editFrameDocked = true;
           }),
     false,
     {{A::FrameShortcut}},
     true},
    {"AltQDeclinedByTheFrameShowsTheQuestion",
     Phase(EPhase::Edit, EView::Answers,
           [](auto& s)
           {
               Press(s, 'Q', false, true);
               // After the frame declines, Alt+Q shows the Question view and then focuses the
               // editor, the same pair Alt+X gives for the Explanation.
               s.editFrameDocked = s.frameDeclined = true;
           }),
     true,
     {ClickView(EView::Question), {A::FocusEditor}}},
    {"AltQOnTheQuestionOnlyFocuses",
     Phase(EPhase::Edit, EView::Question, [](auto& s) { Press(s, 'Q', false, true); }),
     true,
     {{A::FocusEditor}}},
    {"AltAOnAnswersDoesNothing",
     Phase(EPhase::Edit, EView::Answers, [](auto& s) { Press(s, 'A', false, true); }),
     true,
     {}},
    {"AltXShowsTheExplanation",
     Phase(EPhase::Edit, EView::Question, [](auto& s) { Press(s, 'X', false, true); }),
     true,
     {ClickView(EView::Explanation), {A::FocusEditor}}},
    {"AltNInEditMovesOne",
     Phase(EPhase::Edit, EView::Question, [](auto& s) { Press(s, 'N', false, true); }),
     true,
     {{A::EditMove, 1}}},
    {"AltKInEditMovesBackAHundred",
     Phase(EPhase::Edit, EView::Explanation, [](auto& s) { Press(s, 'K', false, true); }),
     true,
     {{A::EditMove, -100}}},
    {"AltJOnTheIntroPassesOn",
     Phase(EPhase::Edit, EView::Intro, [](auto& s) { Press(s, 'J', false, true); }),
     false,
     {}},

    // Alt and a digit in the Test phase only highlight a row.
    {"Alt3InTestChoosesRow2",
     Phase(EPhase::Test, EView::Answers, [](auto& s) { Press(s, '3', false, true); }),
     true,
     {{A::ChooseRow, 2}}},
    {"Alt0OnFourRowsPassesOn",
     Phase(EPhase::Test, EView::Answers, [](auto& s) { Press(s, '0', false, true); }),
     false,
     {}},
    {"Alt0OnTenRowsChoosesRow9",
     Phase(EPhase::Test, EView::Answers,
           [](auto& s)
           {
               Press(s, '0', false, true);
               // RowOfKey maps '0' to row 9, so Alt+0 chooses a row only when at least ten rows
               // exist.
               s.rowCount = 10;
           }),
     true,
     {{A::ChooseRow, 9}}},
    {"Alt3UnderTheQuestionChooses",
     Phase(EPhase::Test, EView::Question,
           [](auto& s)
           {
               Press(s, '3', false, true);
               // With the answers under the question, the Question view holds the rows, so Alt+3
               // chooses row 2 there. On the Explanation view, in the next case, it passes on.
               s.questionFormat = 0;
           }),
     true,
     {{A::ChooseRow, 2}}},
    {"Alt3OnTheExplanationPassesOn",
     Phase(EPhase::Test, EView::Explanation, [](auto& s) { Press(s, '3', false, true); }),
     false,
     {}},
    {"Alt1InReviewPassesOn",
     Phase(EPhase::Review, EView::Answers, [](auto& s) { Press(s, '1', false, true); }),
     false,
     {}},

    // Ctrl in the Edit phase.
    {"CtrlNAddsAQuestion",
     Phase(EPhase::Edit, EView::Question, [](auto& s) { Press(s, 'N', true); }),
     true,
     {{A::NewQuestion}}},
    {"CtrlMDuplicates",
     Phase(EPhase::Edit, EView::Answers, [](auto& s) { Press(s, 'M', true); }),
     true,
     {{A::DuplicateQuestion}}},
    {"CtrlBGoesToADockedFrame",
     Phase(EPhase::Edit, EView::Answers,
           [](auto& s)
           {
               Press(s, 'B', true);
               // Ctrl+B goes to a docked frame first, in the same conditional way as Alt+Q.
               s.editFrameDocked = true;
           }),
     false,
     {{A::FrameShortcut}},
     true},
    {"CtrlNInTestPassesOn",
     Phase(EPhase::Test, EView::Answers, [](auto& s) { Press(s, 'N', true); }),
     false,
     {}},

    // With another window active only the rules above apply.
    {"DownWithTheMainWindowInactivePassesOn",
     Phase(EPhase::Review, EView::Answers,
           [](auto& s)
           {
               Press(s, kKeyDown);
               // With the main window inactive, Down passes on without the scroll it gives in
               // Review when the window is active.
               s.mainWindowActive = false;
           }),
     false,
     {}},
    {"SpaceWithTheMainWindowInactivePassesOn",
     Phase(EPhase::Test, EView::Answers,
           [](auto& s)
           {
               Press(s, kKeySpace);
               s.mainWindowActive = false;
           }),
     false,
     {}},
    {"WheelWithTheMainWindowInactivePassesOn",
     Phase(EPhase::Test, EView::Answers,
           [](auto& s)
           {
               Wheel(s, -1);
               // The wheel likewise passes on; in Test on the Answers view it would otherwise
               // choose a row.
               s.mainWindowActive = false;
           }),
     false,
     {}},

    // The wheel.
    {"WheelInReviewScrollsAndPassesOn",
     Phase(EPhase::Review, EView::Answers, [](auto& s) { Wheel(s, -1); }),
     false,
     {{A::ScrollDown}}},
    {"WheelOverTheQuestionPaneScrollsUp",
     Phase(EPhase::Test, EView::Question, [](auto& s) { Wheel(s, 2); }),
     false,
     {{A::ScrollUp}}},
    {"WheelOnTheExplanationScrollsDown",
     Phase(EPhase::Test, EView::Explanation, [](auto& s) { Wheel(s, -1); }),
     false,
     {{A::ScrollDown}}},
    {"WheelUpInTestChoosesTheRowAbove",
     Phase(EPhase::Test, EView::Answers,
           [](auto& s)
           {
               Wheel(s, 1);
               // Wheel up from row 1 chooses row 0. On row 0, the Base default, the next case
               // scrolls up instead.
               s.highlightedRow = 1;
           }),
     true,
     {{A::ChooseRow, 0}}},
    {"WheelUpOnTheFirstRowScrollsUp",
     Phase(EPhase::Test, EView::Answers, [](auto& s) { Wheel(s, 1); }),
     true,
     {{A::ScrollUp}}},
    {"WheelDownChoosesTheRowBelow",
     Phase(EPhase::Test, EView::Answers,
           [](auto& s)
           {
               Wheel(s, -1);
               // Wheel down from row 1 chooses row 2. From row 3, the last of four, the event is
               // handled with no action.
               s.highlightedRow = 1;
           }),
     true,
     {{A::ChooseRow, 2}}},
    {"WheelDownOnTheLastRowStays",
     Phase(EPhase::Test, EView::Answers,
           [](auto& s)
           {
               Wheel(s, -1);
               s.highlightedRow = 3;
           }),
     true,
     {}},
    {"WheelWithoutATableIsSwallowed",
     Phase(EPhase::Test, EView::Answers,
           [](auto& s)
           {
               Wheel(s, -1);
               // Without an answer table the wheel is swallowed with no action. Down without a
               // table passes on instead.
               s.answerTable = false;
           }),
     true,
     {}},
    {"WheelOverFlashcardAnswersUnderTheQuestionPassesOn",
     Phase(EPhase::Test, EView::Question,
           [](auto& s)
           {
               Wheel(s, -1);
               s.questionFormat = 0;
               // Flashcard answers under the question pane let the wheel pass on without
               // scrolling. The Multiple Choice question pane scrolls up in the same phase.
               s.viewMode = EQuestionStyle::Flashcard;
           }),
     false,
     {}},
    {"WheelInEditAnswersPassesOn",
     Phase(EPhase::Edit, EView::Answers, [](auto& s) { Wheel(s, -1); }),
     false,
     {}},

    // Arrows.
    {"DownInReviewScrolls",
     Phase(EPhase::Review, EView::Answers, [](auto& s) { Press(s, kKeyDown); }),
     true,
     {{A::ScrollDown}}},
    {"DownOnTheTestQuestionPaneScrolls",
     Phase(EPhase::Test, EView::Question, [](auto& s) { Press(s, kKeyDown); }),
     true,
     {{A::ScrollDown}}},
    {"DownInTheEditPhaseEditorMovesTheCaret",
     Phase(EPhase::Edit, EView::Question,
           [](auto& s)
           {
               Press(s, kKeyDown);
               // A focused editable rich text keeps Down for its caret: no action, not handled.
               s.editorVisible = s.editorFocused = s.editableRichTextFocused = true;
           }),
     false,
     {}},
    {"UpInAnEditFrameEditorMovesTheCaret",
     Phase(EPhase::Edit, EView::Question,
           [](auto& s)
           {
               Press(s, kKeyUp);
               // Editable rich text focus alone is enough; here the editor is neither visible nor
               // focused.
               s.editableRichTextFocused = true;
           }),
     false,
     {}},
    {"DownInEditWithoutAFocusedEditorScrolls",
     Phase(EPhase::Edit, EView::Question, [](auto& s) { Press(s, kKeyDown); }),
     true,
     {{A::ScrollDown}}},
    {"UpWithTheExplanationButtonFocusedScrolls",
     Phase(EPhase::Test, EView::Answers,
           [](auto& s)
           {
               Press(s, kKeyUp);
               // With the explanation button focused, Up scrolls the pane instead of moving the
               // highlighted row.
               s.explainBtnFocused = true;
           }),
     true,
     {{A::ScrollUp}}},
    {"UpOnTheNextButtonIsSwallowed",
     Phase(EPhase::Test, EView::Answers,
           [](auto& s)
           {
               Press(s, kKeyUp);
               // Up on the next button and Left on the previous button are swallowed with no
               // action.
               s.nextBtnFocused = true;
           }),
     true,
     {}},
    {"LeftOnThePreviousButtonIsSwallowed",
     Phase(EPhase::Test, EView::Answers,
           [](auto& s)
           {
               Press(s, kKeyLeft);
               s.prevBtnFocused = true;
           }),
     true,
     {}},
    {"LeftOnTheQuestionButtonWithPreviousDisabledIsSwallowed",
     Phase(EPhase::Test, EView::Answers,
           [](auto& s)
           {
               Press(s, kKeyLeft);
               s.questionBtnFocused = true;
               // Left on the Question button is swallowed only while the previous button is
               // disabled. With it enabled, in the next case, Left passes on.
               s.prevBtnEnabled = false;
           }),
     true,
     {}},
    {"LeftOnTheQuestionButtonWithPreviousEnabledPassesOn",
     Phase(EPhase::Test, EView::Answers,
           [](auto& s)
           {
               Press(s, kKeyLeft);
               s.questionBtnFocused = true;
           }),
     false,
     {}},
    {"UpInTestChoosesTheRowAbove",
     Phase(EPhase::Test, EView::Answers,
           [](auto& s)
           {
               Press(s, kKeyUp);
               // Up from row 2 chooses row 1. From row 0 the key scrolls to the top, where the
               // wheel gives ScrollUp.
               s.highlightedRow = 2;
           }),
     true,
     {{A::ChooseRow, 1}}},
    {"UpOnTheFirstRowScrollsToTheTop",
     Phase(EPhase::Test, EView::Answers, [](auto& s) { Press(s, kKeyUp); }),
     true,
     {{A::ScrollToTop}}},
    {"DownInTestChoosesTheRowBelow",
     Phase(EPhase::Test, EView::Answers, [](auto& s) { Press(s, kKeyDown); }),
     true,
     {{A::ChooseRow, 1}}},
    {"DownOnTheLastRowStays",
     Phase(EPhase::Test, EView::Answers,
           [](auto& s)
           {
               Press(s, kKeyDown);
               // Down on the last row is handled and changes nothing.
               s.highlightedRow = 3;
           }),
     true,
     {}},
    {"DownWithoutATablePassesOn",
     Phase(EPhase::Test, EView::Answers,
           [](auto& s)
           {
               Press(s, kKeyDown);
               // Without an answer table Down passes on, unlike the wheel, which is swallowed.
               s.answerTable = false;
           }),
     false,
     {}},
    {"RightInTheFocusedViewFocusesTheAnswersButton",
     Phase(EPhase::Test, EView::Answers,
           [](auto& s)
           {
               Press(s, kKeyRight);
               // When the read-only view itself has focus, Right moves focus to the Answers view
               // button.
               s.readOnlyViewFocused = true;
           }),
     true,
     {FocusViewButton(EView::Answers)}},
    {"LeftInTheFocusedQuestionWithTableFocusesTheQuestionButton",
     Phase(EPhase::Review, EView::Question,
           [](auto& s)
           {
               Press(s, kKeyLeft);
               s.questionFormat = 0;
               // In Review, with the answers under the question, Left from the focused view
               // focuses the Question button.
               s.readOnlyViewFocused = true;
           }),
     true,
     {FocusViewButton(EView::Question)}},

    // Space and Enter record the highlighted row.
    {"SpaceRecordsTheHighlightedRow",
     Phase(EPhase::Test, EView::Answers,
           [](auto& s)
           {
               Press(s, kKeySpace);
               // Space records whichever row is highlighted, here row 2.
               s.highlightedRow = 2;
           }),
     true,
     {{A::RecordRow, 2}}},
    {"EnterWithNoSuchRowIsSwallowed",
     Phase(EPhase::Test, EView::Answers,
           [](auto& s)
           {
               Press(s, kKeyEnter);
               // Row 5 does not exist among four rows, so Enter is swallowed without recording.
               s.highlightedRow = 5;
           }),
     true,
     {}},
    {"SpaceWithTheViewHiddenPassesOn",
     Phase(EPhase::Test, EView::Answers,
           [](auto& s)
           {
               Press(s, kKeySpace);
               // With the read-only view hidden, Space passes on.
               s.readOnlyViewVisible = false;
           }),
     false,
     {}},
    {"SpaceInReviewPassesOn",
     Phase(EPhase::Review, EView::Answers, [](auto& s) { Press(s, kKeySpace); }),
     false,
     {}},
    // A focused push button takes Space (pressing itself) and Enter (pressed here) in every phase; a
    // control that acts on the keys itself keeps them, and the answers view records with them.
    {"EnterOnAFocusedButtonInTestPressesIt",
     Phase(EPhase::Test, EView::Answers,
           [](auto& s)
           {
               Press(s, kKeyEnter);
               // Enter presses a focused push button that takes Space and Enter.
               s.nextBtnFocused = s.pushButtonFocused = s.focusTakesSpaceAndEnter = true;
           }),
     true,
     {{A::PressFocusedButton}}},
    {"EnterOnAFocusedButtonInEditPressesIt",
     Phase(EPhase::Edit, EView::Question,
           [](auto& s)
           {
               Press(s, kKeyEnter);
               // The same holds in the Edit phase on the Question view.
               s.pushButtonFocused = s.focusTakesSpaceAndEnter = true;
           }),
     true,
     {{A::PressFocusedButton}}},
    // A button the window focused itself (the one just pressed) leaves Space and Enter to the answers.
    {"SpaceOnAButtonTheWindowFocusedRecordsTheRow",
     Phase(EPhase::Test, EView::Answers,
           [](auto& s)
           {
               Press(s, kKeySpace);
               // A button the window focused itself leaves Space to the answers, which record the
               // default row 0.
               s.answerBtnFocused = s.unchosenButtonFocused = true;
           }),
     true,
     {{A::RecordRow, 0}}},
    {"EnterOnAButtonTheWindowFocusedInReviewPressesNothing",
     Phase(EPhase::Review, EView::Question,
           [](auto& s)
           {
               Press(s, kKeyEnter);
               // In Review the same Enter is handled with no action.
               s.nextBtnFocused = s.unchosenButtonFocused = true;
           }),
     true,
     {}},
    {"SpaceOnTheFocusedAnswersButtonIsTheButtons",
     Phase(EPhase::Test, EView::Answers,
           [](auto& s)
           {
               Press(s, kKeySpace);
               // Space on a focused push button passes on, so the button presses itself. Enter in
               // the same setup is pressed by the rules instead.
               s.answerBtnFocused = s.pushButtonFocused = s.focusTakesSpaceAndEnter = true;
           }),
     false,
     {}},
    {"SpaceOnAFocusedCheckBoxIsTheBoxs",
     Phase(EPhase::Test, EView::Answers,
           [](auto& s)
           {
               Press(s, kKeySpace);
               // A focused control that takes Space and Enter but is no push button keeps Space.
               s.focusTakesSpaceAndEnter = true;
           }),
     false,
     {}},
    {"EnterOnTheFocusedAnswersViewRecords",
     Phase(EPhase::Test, EView::Answers,
           [](auto& s)
           {
               Press(s, kKeyEnter);
               s.readOnlyViewFocused = true;
               // Enter on the focused answers view records the highlighted row, 1.
               s.highlightedRow = 1;
           }),
     true,
     {{A::RecordRow, 1}}},

    // Ctrl with a digit or a letter, and the bare letters A to E.
    {"Ctrl3InTestChoosesAndRecords",
     Phase(EPhase::Test, EView::Answers, [](auto& s) { Press(s, '3', true); }),
     true,
     {{A::ChooseRow, 2}, {A::RecordRow, 2}}},
    {"CtrlCInTestChoosesAndRecords",
     Phase(EPhase::Test, EView::Answers, [](auto& s) { Press(s, 'C', true); }),
     true,
     {{A::ChooseRow, 2}, {A::RecordRow, 2}}},
    {"Ctrl9OnFourRowsPassesOn",
     Phase(EPhase::Test, EView::Answers, [](auto& s) { Press(s, '9', true); }),
     false,
     {}},
    {"Ctrl1InFlashGivesFeedback",
     Phase(EPhase::Flash, EView::Answers, [](auto& s) { Press(s, '1', true); }),
     true,
     {{A::FlashFeedback, 0}}},
    {"Ctrl1InReviewPassesOn",
     Phase(EPhase::Review, EView::Answers, [](auto& s) { Press(s, '1', true); }),
     false,
     {}},
    {"CInTestChoosesAndRecords",
     Phase(EPhase::Test, EView::Answers, [](auto& s) { Press(s, 'C'); }),
     true,
     {{A::ChooseRow, 2}, {A::RecordRow, 2}}},
    {"CInFlashGivesFeedback",
     Phase(EPhase::Flash, EView::Answers, [](auto& s) { Press(s, 'C'); }),
     true,
     {{A::FlashFeedback, 2}}},
    {"EOnFourRowsPassesOn", Phase(EPhase::Test, EView::Answers, [](auto& s) { Press(s, 'E'); }), false, {}},
    {"FIsNoRowLetter",
     Phase(EPhase::Test, EView::Answers,
           [](auto& s)
           {
               Press(s, 'F');
               // Eight rows would hold a sixth row, so F passing on shows that F is no row key,
               // not that the row is missing.
               s.rowCount = 8;
           }),
     false,
     {}},

    // Bare letters for the views and the moves.
    {"QShowsTheQuestionAndLeavesTheKeysWithItsPane",
     Phase(EPhase::Test, EView::Answers, [](auto& s) { Press(s, 'Q'); }),
     true,
     {ClickView(EView::Question), {A::FocusPane}}},
    {"AFromTheQuestionShowsTheAnswers",
     Phase(EPhase::Test, EView::Question, [](auto& s) { Press(s, 'A'); }),
     true,
     {ClickView(EView::Answers), {A::FocusPane}}},
    {"AOnAnswersUnderTheQuestionGoesBack",
     Phase(EPhase::Test, EView::Answers,
           [](auto& s)
           {
               Press(s, 'A');
               // With the answers under the question, A on the Answers view returns to the
               // Question view. In the next case, with a separate answers pane, A chooses and
               // records row 0.
               s.questionFormat = 0;
           }),
     true,
     {ClickView(EView::Question), {A::FocusPane}}},
    {"AOnTheAnswersPaneChoosesRow0",
     Phase(EPhase::Test, EView::Answers, [](auto& s) { Press(s, 'A'); }),
     true,
     {{A::ChooseRow, 0}, {A::RecordRow, 0}}},
    {"XShowsTheExplanation",
     Phase(EPhase::Review, EView::Question, [](auto& s) { Press(s, 'X'); }),
     true,
     {ClickView(EView::Explanation), {A::FocusPane}}},
    {"NMovesOne",
     Phase(EPhase::Test, EView::Answers, [](auto& s) { Press(s, 'N'); }),
     true,
     {{A::StudyMove, 1}}},
    {"UMovesAHundred",
     Phase(EPhase::Flash, EView::Question, [](auto& s) { Press(s, 'U'); }),
     true,
     {{A::StudyMove, 100}}},
    {"KInReviewMovesBackAHundred",
     Phase(EPhase::Review, EView::Explanation, [](auto& s) { Press(s, 'K'); }),
     true,
     {{A::StudyMove, -100}}},
    {"TypingInTheAnswerEditorIsLeftAlone",
     Phase(EPhase::Test, EView::Question,
           [](auto& s)
           {
               Press(s, 'A');
               // A focused, visible editor keeps typed letters, including the row letter A and the
               // move key N.
               s.editorVisible = s.editorFocused = true;
           }),
     false,
     {}},
    {"NInTheAnswerEditorIsLeftAlone",
     Phase(EPhase::Test, EView::Question,
           [](auto& s)
           {
               Press(s, 'N');
               s.editorVisible = s.editorFocused = true;
           }),
     false,
     {}},
    // Enter confirms an answer written in one line; an essay takes it as a line break, and Ctrl+Enter is
    // left to the field, which takes no line break.
    {"EnterConfirmsAOneLineAnswer",
     Phase(EPhase::Test, EView::Answers,
           [](auto& s)
           {
               Press(s, kKeyEnter);
               s.editorVisible = s.editorFocused = s.focusTakesSpaceAndEnter = true;
               // A one-line typed answer turns Enter into storing it and then focusing the Answers
               // view button, in that order.
               s.typedAnswer = s.oneLineAnswer = true;
           }),
     true,
     {{A::StoreTypedAnswer}, FocusViewButton(EView::Answers)}},
    {"EnterInAnEssayIsLeftToIt",
     Phase(EPhase::Test, EView::Answers,
           [](auto& s)
           {
               Press(s, kKeyEnter);
               s.editorVisible = s.editorFocused = s.focusTakesSpaceAndEnter = true;
               // Without oneLineAnswer, Enter passes on to the editor.
               s.typedAnswer = true;
           }),
     false,
     {}},
    {"CtrlEnterInAOneLineAnswerIsLeftToIt",
     Phase(EPhase::Test, EView::Answers,
           [](auto& s)
           {
               Press(s, kKeyEnter, true);
               s.editorVisible = s.editorFocused = s.focusTakesSpaceAndEnter = true;
               // Ctrl+Enter passes on even for a one-line answer.
               s.typedAnswer = s.oneLineAnswer = true;
           }),
     false,
     {}},
    {"NOnTheIntroPassesOn", Phase(EPhase::None, EView::Intro, [](auto& s) { Press(s, 'N'); }), false, {}},
    {"NInEditWithoutAltPassesOn",
     Phase(EPhase::Edit, EView::Question, [](auto& s) { Press(s, 'N'); }),
     false,
     {}},
    // The session panel: Enter presses a button; the keys of the last question shown pass on to the
    // panel's controls, whatever view was shown before.
    {"EnterOnTheSessionPanelPressesAButton",
     Phase(EPhase::Review, EView::Question,
           [](auto& s)
           {
               Press(s, kKeyEnter);
               // A visible session panel makes Enter press a panel button.
               s.sessionPanelVisible = true;
           }),
     true,
     {{A::PressPanelButton}}},
    {"EnterOnTheSessionPanelOfTestIsNoAnswer",
     Phase(EPhase::Test, EView::Answers,
           [](auto& s)
           {
               Press(s, kKeyEnter);
               // In Test the panel button comes first, so Enter records no row.
               s.sessionPanelVisible = true;
           }),
     true,
     {{A::PressPanelButton}}},
    {"NOnTheSessionPanelIsNoMove",
     Phase(EPhase::Flash, EView::Question,
           [](auto& s)
           {
               Press(s, 'N');
               // On the panel, N makes no study move and passes on.
               s.sessionPanelVisible = true;
           }),
     false,
     {}},
    {"AltDownOnTheEditSessionPanelIsLeftToTheBookBox",
     Phase(EPhase::Edit, EView::Question,
           [](auto& s)
           {
               Press(s, kKeyDown, false, true);
               // In Edit, Alt+Down on the panel passes on instead of making an EditMove.
               s.sessionPanelVisible = true;
           }),
     false,
     {}},
    {"AltDigitOnTheTestSessionPanelChoosesNoRow",
     Phase(EPhase::Test, EView::Answers,
           [](auto& s)
           {
               Press(s, '1', false, true);
               // Alt+1 on the Test panel chooses no row and passes on.
               s.sessionPanelVisible = true;
           }),
     false,
     {}},
    {"EnterBehindAnotherWindowPassesOn",
     Phase(EPhase::Test, EView::Intro,
           [](auto& s)
           {
               Press(s, kKeyEnter);
               s.sessionPanelVisible = true;
               // With the main window inactive, Enter passes on even though the panel is visible.
               s.mainWindowActive = false;
           }),
     false,
     {}},
};

// An empty fixture, needed only to give TEST_P a parameter type.
class KeyRulesTable : public testing::TestWithParam<SCase>
{
};

TEST_P(KeyRulesTable, DecidesAsTheRulesSay)
{
    const SCase& c = GetParam();
    // A fresh copy of Base() for each case, so no setup leaks into another case.
    SKeySnapshot s = Base();
    c.setup(s);
    const SKeyDecision d = DecideKey(s);
    EXPECT_EQ(d.handled, c.handled);
    // The whole vector must match in length, order and each action's fields.
    EXPECT_EQ(d.actions, c.actions);
    EXPECT_EQ(d.conditional, c.conditional);
}

// The name generator returns each case's name, so gtest reports failures under the case names from
// kCases.
INSTANTIATE_TEST_SUITE_P(Cases, KeyRulesTable, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<SCase>& info) { return info.param.name; });

TEST(KeyRules, RowsOfDigitsAndLetters)
{
    // Digits 1 to 9 give rows 0 to 8, and 0 gives row 9.
    EXPECT_EQ(RowOfKey('1', false), 0);
    EXPECT_EQ(RowOfKey('9', false), 8);
    EXPECT_EQ(RowOfKey('0', false), 9);
    EXPECT_EQ(RowOfKey('A', false), -1);
    EXPECT_EQ(RowOfKey('A', true), 0);
    EXPECT_EQ(RowOfKey('I', true), 8);
    EXPECT_EQ(RowOfKey('J', true), -1);
}

TEST(KeyRules, ListSyncCodeFollowsTheView)
{
    // Pins the number ListSyncCode gives for each of the three views.
    EXPECT_EQ(ToNumber(ListSyncCode(EView::Question)), 13);
    EXPECT_EQ(ToNumber(ListSyncCode(EView::Answers)), 15);
    EXPECT_EQ(ToNumber(ListSyncCode(EView::Explanation)), 16);
}

} // namespace
