#include "editing/rules/KeyRouting.h"

namespace lf::keys
{
std::optional<ECommandKey> CommandKeyOf(int key, bool ctrl, bool shift, bool alt)
{
    constexpr int kUp = 38;
    constexpr int kDown = 40;
    constexpr int kInsert = 45;
    if (alt && !ctrl && !shift && (key == kUp || key == kDown))
        return key == kUp ? ECommandKey::PrevQuestion : ECommandKey::NextQuestion;
    if (shift && !ctrl && !alt && key == kInsert)
        return ECommandKey::Paste;
    if (!ctrl || alt)
        return std::nullopt;
    switch (key)
    {
    case kInsert:
        return shift ? std::nullopt : std::optional(ECommandKey::Copy);
    case 'Z':
        return shift ? ECommandKey::Redo : ECommandKey::Undo;
    case 'Y':
        return shift ? std::nullopt : std::optional(ECommandKey::Redo);
    case 'X':
        return ECommandKey::Cut;
    case 'C':
        return ECommandKey::Copy;
    case 'V':
        return ECommandKey::Paste;
    case 'A':
        return ECommandKey::SelectAll;
    default:
        return std::nullopt;
    }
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
        if (typesText || focus == EFocusKind::ListTextField)
            return EKeyTarget::Control;
        if (focus == EFocusKind::ListTable || focus == EFocusKind::ListControl)
            return EKeyTarget::Command;
        return EKeyTarget::Nothing;
    }
    return EKeyTarget::Nothing;
}

} // namespace lf::keys
