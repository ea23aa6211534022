/*
 * Holds the command key table and the rule that sends each command to the focused control, to the
 * window's command, or nowhere. CommandKeyOf matches a press against the table. RouteCommandKey
 * then decides by the kind of control that has the focus.
 */
#include "windows/KeyRouting.h"

namespace lf::keys
{
namespace
{

// The rows are matched with all three modifiers exact, so Ctrl+Alt+Z matches no row. Several rows
// may give one command, but no two rows share a key and its modifiers, so their order does not
// change any result.
constexpr SCommandKeyRow kCommandKeys[] = {
    // Undo and Redo: Ctrl+Z; Ctrl+Y and Ctrl+Shift+Z.
    {'Z', true, false, false, ECommandKey::Undo},
    {'Y', true, false, false, ECommandKey::Redo},
    {'Z', true, true, false, ECommandKey::Redo},
    // The clipboard keys and Select All with Shift or without.
    {'X', true, false, false, ECommandKey::Cut},
    {'X', true, true, false, ECommandKey::Cut},
    {'C', true, false, false, ECommandKey::Copy},
    {'C', true, true, false, ECommandKey::Copy},
    {kKeyInsert, true, false, false, ECommandKey::Copy},
    {'V', true, false, false, ECommandKey::Paste},
    {'V', true, true, false, ECommandKey::Paste},
    {kKeyInsert, false, true, false, ECommandKey::Paste},
    {'A', true, false, false, ECommandKey::SelectAll},
    {'A', true, true, false, ECommandKey::SelectAll},
    // The moves to another question.
    {kKeyUp, false, false, true, ECommandKey::PrevQuestion},
    {kKeyDown, false, false, true, ECommandKey::NextQuestion},
};

} // namespace

std::span<const SCommandKeyRow> CommandKeyRows()
{
    // The span views the static array, so it stays valid for the life of the program.
    return kCommandKeys;
}

std::optional<ECommandKey> CommandKeyOf(int key, bool ctrl, bool shift, bool alt)
{
    // A linear scan that returns the first exact match. For example, 'Z' with Ctrl and Shift held
    // gives Redo.
    for (const SCommandKeyRow& row : kCommandKeys)
        if (row.key == key && row.ctrl == ctrl && row.shift == shift && row.alt == alt)
            return row.command;
    return std::nullopt;
}

EKeyTarget RouteCommandKey(ECommandKey key, EFocusKind focus)
{
    const bool typesText = focus == EFocusKind::RichEditor || focus == EFocusKind::TextField;
    switch (key)
    {
    case ECommandKey::PrevQuestion:
    case ECommandKey::NextQuestion:
        return EKeyTarget::Command;
    case ECommandKey::Undo:
    case ECommandKey::Redo:
        // The list's text fields keep their own text undo; everywhere else it is the book's history.
        return focus == EFocusKind::ListTextField ? EKeyTarget::Control : EKeyTarget::Command;
    case ECommandKey::Cut:
    case ECommandKey::Copy:
    case ECommandKey::Paste:
    case ECommandKey::SelectAll:
        // Text fields in either window handle the clipboard keys themselves. A choice box or
        // button gets Nothing, so Ctrl+V on a button pastes nothing.
        if (typesText || focus == EFocusKind::ListTextField)
            return EKeyTarget::Control;
        if (focus == EFocusKind::ListTable || focus == EFocusKind::ListControl)
            return EKeyTarget::Command;
        return EKeyTarget::Nothing;
    }
    // Reached only for a value outside the enumeration.
    return EKeyTarget::Nothing;
}

} // namespace lf::keys
