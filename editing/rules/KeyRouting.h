// Where an editing key acts: on the focused control, on the book's or the list's command, or nowhere. The
// main window, the list window, the number fields and the dialogs all ask this one rule, so a key typed in
// a text field never reaches a question the user is not looking at. Also the timeline of what the user
// did, typings and question commands alike, that Undo and Redo follow.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace lf::keys
{

// The command keys. Redo is Ctrl+Y and Ctrl+Shift+Z alike.
enum class ECommandKey : std::uint8_t
{
    Undo,
    Redo,
    Cut,
    Copy,
    Paste,
    SelectAll,
    PrevQuestion, // Alt+Up
    NextQuestion, // Alt+Down
};

// The kind of control that has the focus.
enum class EFocusKind : std::uint8_t
{
    RichEditor,    // a rich-text editor of the main window (the pane's editor, a frame's editor)
    TextField,     // a one-line or number field, or a memo, of the main window or a dialog
    ChoiceBox,     // a combo box or a list of choices (Set to, the true/false answer list)
    Button,        // a push, tool or check button of the main window
    ListTable,     // the list window's table
    ListTextField, // the list window's Find box and its in-place cell editors
    ListControl,   // the list window's buttons and boxes of its command bar
};

enum class EKeyTarget : std::uint8_t
{
    Control, // the focused control's own command on its text
    Command, // the book's command of the main window, or the list's command on its rows
    Nothing,
};

// What the timeline tells at the time of the key; Undo and Redo only read it.
struct SHistoryFacts
{
    // The latest change not taken back is a question command (Delete, Duplicate, Convert, a list change),
    // not a typing of the focused field.
    bool commandIsLatest = false;
    // What Redo would do again is a question command that the last Undo took back.
    bool commandIsNext = false;
};

// A key that gives a command: the key code (letters are their upper-case codes, Up 38, Down 40, Insert 45)
// with the modifiers held, exactly.
struct SCommandKeyRow
{
    int key;
    bool ctrl;
    bool shift;
    bool alt;
    ECommandKey command;
};

// The command keys, one row each: every window, field filter and key rule of the program reads them
// through CommandKeyOf, so a row changed here changes the program.
std::span<const SCommandKeyRow> CommandKeyRows();

// The command key of a key press by the rows; none for any other key.
std::optional<ECommandKey> CommandKeyOf(int key, bool ctrl, bool shift, bool alt);

// The rule. The table is its whole content; the table test reads it row by row. "text" is a rich editor
// or a field of the main window or a dialog; "list" the list window's table and command bar; "list text"
// its Find box and cell editors.
//
// | key              | text                   | choice box, button | list    | list text |
// |------------------|------------------------|--------------------|---------|-----------|
// | Undo             | Command if a command   | Command            | Command | Control   |
// |                  | is the latest, else    |                    |         |           |
// |                  | Control                |                    |         |           |
// | Redo             | Command if a command   | Command            | Command | Control   |
// |                  | is next, else Control  |                    |         |           |
// | Cut, Copy, Paste | Control                | Nothing            | Command | Control   |
// | Select All       |                        |                    | (rows)  |           |
// | Alt+Up, Alt+Down | Command (the focus stays where it is)                               |
EKeyTarget RouteCommandKey(ECommandKey key, EFocusKind focus, SHistoryFacts facts = {});

// The order of what the user did: typings in fields (each field an opaque id) and question commands of the
// book's undo history. The window tells it of each typing and shows it the history's counters; it answers
// what Undo takes back and what Redo does again.
class CEditTimeline
{
public:
    using FieldId = const void*;

    struct SStep
    {
        FieldId field = nullptr; // null: a question command
        bool operator==(const SStep&) const = default;
    };

    // The book's history as it is now: entries recorded so far (a counter that only grows), and the
    // number of entries Undo can take back and Redo can do again. Steps the window did not see (a command,
    // an undo or redo by the list window) take their place in the order here.
    void SeeBook(std::uint64_t recorded, int undoable, int redoable);
    // A typing in the field: a new change, which drops what Redo could do again. True when the book's
    // history has steps to do again, which the window drops too.
    bool Typed(FieldId field);
    // The fields' typings can no longer be taken back (the pane shows another question).
    void ForgetTypings();
    // A field that is gone.
    void ForgetField(FieldId field);

    // The latest change not taken back, and the one Redo does again; none when there is none.
    std::optional<SStep> Latest() const;
    std::optional<SStep> Next() const;
    // The field's latest typing is in the timeline (not taken back) / among the steps Redo can do again.
    bool HasTyping(FieldId field) const;
    bool HasUndoneTyping(FieldId field) const;

    // The step taken back (it goes to the steps Redo does again, on top) or done again.
    void TookBack(SStep step);
    void DidAgain(SStep step);

    // The facts the rule reads, for the focused field (null for a control without text).
    SHistoryFacts Facts(FieldId focused) const;

private:
    std::vector<SStep> m_Done;   // oldest first
    std::vector<SStep> m_Undone; // the last taken back at the end
    std::uint64_t m_Recorded = 0;
    int m_Redoable = 0;
};

} // namespace lf::keys
