#include "editing/rules/KeyRouting.h"

#include <algorithm>

namespace lf::keys
{
namespace
{

bool IsCommand(const CEditTimeline::SStep& step)
{
    return step.field == nullptr;
}

int CountCommands(const std::vector<CEditTimeline::SStep>& steps)
{
    return static_cast<int>(std::count_if(steps.begin(), steps.end(), IsCommand));
}

// Removes the newest step that matches; true when there was one.
template <class Match> bool EraseNewest(std::vector<CEditTimeline::SStep>& steps, Match match)
{
    const auto found = std::find_if(steps.rbegin(), steps.rend(), match);
    if (found == steps.rend())
        return false;
    steps.erase(std::next(found).base());
    return true;
}

// The newest step of the list that is a command or a typing of the field: whether it is a command.
bool NewestIsCommand(const std::vector<CEditTimeline::SStep>& steps, CEditTimeline::FieldId field)
{
    const auto found = std::find_if(steps.rbegin(), steps.rend(),
                                    [field](const CEditTimeline::SStep& step)
                                    { return IsCommand(step) || (field && step.field == field); });
    return found != steps.rend() && IsCommand(*found);
}

} // namespace

namespace
{

constexpr int kUp = 38;
constexpr int kDown = 40;
constexpr int kInsert = 45;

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
    {kInsert, true, false, false, ECommandKey::Copy},
    {'V', true, false, false, ECommandKey::Paste},
    {'V', true, true, false, ECommandKey::Paste},
    {kInsert, false, true, false, ECommandKey::Paste},
    {'A', true, false, false, ECommandKey::SelectAll},
    {'A', true, true, false, ECommandKey::SelectAll},
    // The moves to another question.
    {kUp, false, false, true, ECommandKey::PrevQuestion},
    {kDown, false, false, true, ECommandKey::NextQuestion},
};

} // namespace

std::span<const SCommandKeyRow> CommandKeyRows()
{
    return kCommandKeys;
}

std::optional<ECommandKey> CommandKeyOf(int key, bool ctrl, bool shift, bool alt)
{
    for (const SCommandKeyRow& row : kCommandKeys)
        if (row.key == key && row.ctrl == ctrl && row.shift == shift && row.alt == alt)
            return row.command;
    return std::nullopt;
}

EKeyTarget RouteCommandKey(ECommandKey key, EFocusKind focus, SHistoryFacts facts)
{
    const bool typesText = focus == EFocusKind::RichEditor || focus == EFocusKind::TextField;
    switch (key)
    {
    case ECommandKey::PrevQuestion:
    case ECommandKey::NextQuestion:
        return EKeyTarget::Command;
    case ECommandKey::Undo:
    case ECommandKey::Redo:
        if (focus == EFocusKind::ListTextField)
            return EKeyTarget::Control;
        if (typesText)
        {
            const bool command = key == ECommandKey::Undo ? facts.commandIsLatest : facts.commandIsNext;
            return command ? EKeyTarget::Command : EKeyTarget::Control;
        }
        return EKeyTarget::Command;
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

void CEditTimeline::SeeBook(std::uint64_t recorded, int undoable, int redoable)
{
    if (recorded != m_Recorded)
    {
        // A command recorded: the history dropped what it could do again, and so does the timeline.
        m_Recorded = recorded;
        m_Undone.clear();
    }
    // Steps taken back or done again elsewhere (the list window's buttons) move over, commands recorded
    // come on top, and what the history no longer holds (it was cleared) goes.
    int done = CountCommands(m_Done);
    for (; done > undoable; --done)
    {
        EraseNewest(m_Done, IsCommand);
        m_Undone.push_back({});
    }
    for (; done < undoable; ++done)
    {
        EraseNewest(m_Undone, IsCommand);
        m_Done.push_back({});
    }
    for (int undone = CountCommands(m_Undone); undone > redoable; --undone)
        EraseNewest(m_Undone, IsCommand);
    for (int undone = CountCommands(m_Undone); undone < redoable; ++undone)
        m_Undone.insert(m_Undone.begin(), SStep{});
    m_Redoable = redoable;
}

bool CEditTimeline::Typed(FieldId field)
{
    if (!field)
        return false;
    if (m_Done.empty() || m_Done.back().field != field)
        m_Done.push_back({field});
    m_Undone.clear();
    return m_Redoable > 0;
}

void CEditTimeline::ForgetTypings()
{
    std::erase_if(m_Done, [](const SStep& step) { return !IsCommand(step); });
    std::erase_if(m_Undone, [](const SStep& step) { return !IsCommand(step); });
}

void CEditTimeline::ForgetField(FieldId field)
{
    std::erase_if(m_Done, [field](const SStep& step) { return step.field == field; });
    std::erase_if(m_Undone, [field](const SStep& step) { return step.field == field; });
}

std::optional<CEditTimeline::SStep> CEditTimeline::Latest() const
{
    if (m_Done.empty())
        return std::nullopt;
    return m_Done.back();
}

std::optional<CEditTimeline::SStep> CEditTimeline::Next() const
{
    if (m_Undone.empty())
        return std::nullopt;
    return m_Undone.back();
}

bool CEditTimeline::HasTyping(FieldId field) const
{
    return std::any_of(m_Done.begin(), m_Done.end(), [field](const SStep& s) { return s.field == field; });
}

bool CEditTimeline::HasUndoneTyping(FieldId field) const
{
    return std::any_of(m_Undone.begin(), m_Undone.end(),
                       [field](const SStep& s) { return s.field == field; });
}

void CEditTimeline::TookBack(SStep step)
{
    // A command's step moves when the window shows the history again (SeeBook). A field's typings of one
    // run are one step here and may be several in the field: each one taken back can be done again.
    if (IsCommand(step))
        return;
    EraseNewest(m_Done, [&step](const SStep& s) { return s == step; });
    m_Undone.push_back(step);
}

void CEditTimeline::DidAgain(SStep step)
{
    if (IsCommand(step) || !EraseNewest(m_Undone, [&step](const SStep& s) { return s == step; }))
        return;
    if (m_Done.empty() || m_Done.back() != step)
        m_Done.push_back(step);
}

SHistoryFacts CEditTimeline::Facts(FieldId focused) const
{
    // Another field's typing does not count: a key in a field acts on that field or on a command.
    return {NewestIsCommand(m_Done, focused), NewestIsCommand(m_Undone, focused)};
}

} // namespace lf::keys
