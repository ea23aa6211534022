// Where an editing key acts: on the focused control, on the book's or the list's command, or nowhere. The
// main window, the list window, the number fields and the dialogs all ask this one rule, so a key typed in
// a text field never reaches a question the user is not looking at.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace lf::keys
{

// Key codes: the upper-case letters 65..90, the digits 48..57 and these.
inline constexpr int kKeyBackspace = 8;
inline constexpr int kKeyTab = 9;
inline constexpr int kKeyEnter = 13;
inline constexpr int kKeyEscape = 27;
inline constexpr int kKeySpace = 32;
inline constexpr int kKeyPageUp = 33;
inline constexpr int kKeyPageDown = 34;
inline constexpr int kKeyEnd = 35;
inline constexpr int kKeyHome = 36;
inline constexpr int kKeyLeft = 37;
inline constexpr int kKeyUp = 38;
inline constexpr int kKeyRight = 39;
inline constexpr int kKeyDown = 40;
inline constexpr int kKeyInsert = 45;
inline constexpr int kKeyDelete = 46;
inline constexpr int kKeyF1 = 112; // F2..F12 follow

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
    TextField,     // a one-line or number field, or a memo, of the main window
    ChoiceBox,     // a combo box or a list of choices (Set to, the true/false answer list)
    Button,        // a push, tool or check button of the main window
    ListTable,     // the list window's table
    ListTextField, // the list window's Find box and cell editors, and the dialogs' fields: text that keeps
                   // its own undo
    ListControl,   // the list window's buttons and boxes of its command bar
};

enum class EKeyTarget : std::uint8_t
{
    Control, // the focused control's own command on its text
    Command, // the book's command of the main window, or the list's command on its rows
    Nothing,
};

// A key that gives a command: the key code with the modifiers held, exactly. Ctrl+Insert copies, Shift+Insert
// pastes.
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
// or a field of the main window; "list" the list window's table and command bar; "list text" its Find box
// and cell editors, and the dialogs' fields.
//
// Undo and Redo in the main window are the book's one history, whose steps are the typings as well as the
// question commands (a typing run in progress is stored as a step first).
//
// | key              | text    | choice box, button | list    | list text |
// |------------------|---------|--------------------|---------|-----------|
// | Undo, Redo       | Command | Command            | Command | Control   |
// | Cut, Copy, Paste | Control | Nothing            | Command | Control   |
// | Select All       |         |                    | (rows)  |           |
// | Alt+Up, Alt+Down | Command (the focus stays where it is)          |
EKeyTarget RouteCommandKey(ECommandKey key, EFocusKind focus);

} // namespace lf::keys
