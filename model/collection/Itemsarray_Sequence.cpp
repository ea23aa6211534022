// The visible sequence of the open book: the filter settings, the rebuild that marks the members, the book
// order it follows, and the moves through it in the modes Normal, Random, Depth and Cycle.
#include "model/collection/Itemsarray.h"

#include "model/collection/ItemPass.h"

#include "model/items/Datatypes.h"
#include "model/support/Log.h"
#include "model/support/Utils.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>

using lf::collection::CItemPass;
using lf::items::SItemRow;

namespace
{

bool IsStudyPhase(std::int32_t mode)
{
    return IsStudyPhase(PhaseFromNumber(mode));
}

// What the book order compares, taken from an item once before a sort: its duplicate group, chapter row,
// chapter number as its parts (in a shared list), creation time, last change and ID.
struct SBookOrderKey
{
    std::int32_t group = -1;
    std::int32_t row = -1;
    std::uint32_t firstPart = 0;
    std::int32_t depth = 0; // number of parts; 0 for an empty chapter number
    std::int64_t created = 0;
    std::int64_t modified = 0;
    std::int32_t id = 0;
    std::int32_t index = 0; // the item's place in the book order before the sort
};

SBookOrderKey MakeBookOrderKey(const CBaseItem* item, std::int32_t index, std::int32_t row,
                               std::vector<int>& parts)
{
    SBookOrderKey key;
    key.group = item->GetDuplicateGroup();
    key.row = row;
    key.firstPart = static_cast<std::uint32_t>(parts.size());
    const std::string& layers = item->GetLayersStr();
    if (!layers.empty())
    {
        key.depth = GetLayerDepth(layers);
        for (int k = 1; k <= key.depth; ++k)
            parts.push_back(GetLayerNumberPart(layers, k));
    }
    key.created = item->GetWhenCreated();
    key.modified = item->GetLastModified();
    key.id = item->GetID();
    key.index = index;
    return key;
}

// The same key from the item's rows; only a chapter number longer than the rows keep is read from the item.
SBookOrderKey MakeBookOrderKey(const lf::items::SItemOrder& order, const CBaseItem* item, std::int32_t group,
                               std::int32_t index, std::int32_t row, std::vector<int>& parts)
{
    SBookOrderKey key;
    key.group = group;
    key.row = row;
    key.firstPart = static_cast<std::uint32_t>(parts.size());
    key.depth = order.depth;
    if (order.depth <= lf::items::SItemOrder::kInlineParts)
        parts.insert(parts.end(), order.parts, order.parts + order.depth);
    else
        for (int k = 1; k <= order.depth; ++k)
            parts.push_back(GetLayerNumberPart(item->GetLayersStr(), k));
    key.created = order.created;
    key.modified = order.modified;
    key.id = order.id;
    key.index = index;
    return key;
}

// The book order: chapter row, chapter number part by part as numbers and then by depth (an empty number
// after every other one), creation time, last change, ID. Negative, 0 or positive.
int CompareBookOrderKeys(const SBookOrderKey& a, const SBookOrderKey& b, const int* parts)
{
    if (a.row != b.row)
        return a.row < b.row ? -1 : 1;
    if (a.depth == 0 || b.depth == 0)
    {
        if (a.depth != b.depth)
            return a.depth == 0 ? 1 : -1;
    }
    else
    {
        const int* partsA = parts + a.firstPart;
        const int* partsB = parts + b.firstPart;
        const int depth = std::min(a.depth, b.depth);
        for (int k = 0; k < depth; ++k)
        {
            if (partsA[k] != partsB[k])
                return partsA[k] < partsB[k] ? -1 : 1;
        }
        if (a.depth != b.depth)
            return a.depth < b.depth ? -1 : 1;
    }
    if (a.created != b.created)
        return a.created < b.created ? -1 : 1;
    if (a.modified != b.modified)
        return a.modified < b.modified ? -1 : 1;
    if (a.id != b.id)
        return a.id < b.id ? -1 : 1;
    return 0;
}

} // namespace

int CompareItemsForSort(const CItemsArray2& items, const CBaseItem* a, const CBaseItem* b)
{
    std::vector<int> parts;
    const SBookOrderKey keyA = MakeBookOrderKey(a, 0, items.FindCategoryIndex(a->GetCategoryID()), parts);
    const SBookOrderKey keyB = MakeBookOrderKey(b, 1, items.FindCategoryIndex(b->GetCategoryID()), parts);
    return CompareBookOrderKeys(keyA, keyB, parts.data());
}

// ---------------------------------------------------------------------------------------------------------
// Filter settings

void CItemsArray2::SetCurrentMode(std::uint8_t mode, bool refilter)
{
    m_Preferences.currentMode = static_cast<std::int8_t>(mode);
    if (refilter)
        SetFilterQuestion(false);
}

void CItemsArray2::SetCurrentView(std::uint8_t view, bool refilter)
{
    m_Preferences.currentView = static_cast<std::int8_t>(view);
    if (refilter)
        SetFilterQuestion(false);
}

bool CItemsArray2::SetActiveCategory(std::int32_t id, bool refilter)
{
    if (id != kAllCategoriesID && id != kTrashCategoryID && !CategoryExists(id))
    {
        WriteLog("CItemsArray::SetActiveCategory - Unknown category");
        return false;
    }
    m_Preferences.currentCategory = id;
    if (refilter)
        SetFilterQuestion(false);
    return true;
}

void CItemsArray2::ResetFilterOptions()
{
    ClearSearchOptions();
    m_Preferences.currentCategory = kAllCategoriesID;
    m_Preferences.randomMode = 0;
    m_Preferences.cycleMode = 0;
    m_Preferences.depthMode = 0;
    m_Preferences.searchText.clear();
}

void CItemsArray2::ClearSearchOptions()
{
    m_Preferences.markedOnly = 0;
    m_Preferences.searchInQuestion = 0;
    m_Preferences.searchInAnswers = 0;
    m_Preferences.searchInFeedback = 0;
    m_Preferences.searchInKeywords = 0;
}

// ---------------------------------------------------------------------------------------------------------
// The rebuild

bool CItemsArray2::IsCandidate(const SItemRow& row, bool everyKind) const
{
    const SFilterOptions& p = m_Preferences;
    const bool available =
        p.currentMode >= 0 && p.currentMode < 8 && ((row.phases >> p.currentMode) & 1U) != 0;
    return available && (p.currentCategory == row.category || p.currentCategory == kAllCategoriesID) &&
           (everyKind || row.kind == EQuestionType::qtMultipleChoice) &&
           (row.status & (qsDeleted | qsInTrash)) == 0;
}

bool CItemsArray2::PassesView(CBaseItem* item, const SItemRow& row) const
{
    const bool test = m_Preferences.currentMode == eamTestMode;
    switch (static_cast<EViewFilter>(m_Preferences.currentView))
    {
    case EViewFilter::All:
        return true;
    case EViewFilter::Marked:
        return (row.status & qsMarked) != 0;
    case EViewFilter::AnsweredOrCorrect:
        return test ? item->IsAnswered() : item->IsAnswered() && item->GetGrade() != EGrade::Incorrect;
    case EViewFilter::UnansweredOrIncorrect:
        return test ? !item->IsAnswered() : item->IsAnswered() && item->GetGrade() == EGrade::Incorrect;
    }
    return false;
}

void CItemsArray2::RemoveFromSequence(SItemRow& row)
{
    row.status &= ~static_cast<std::uint32_t>(qsInSequence);
    --m_SequenceCount;
}

bool CItemsArray2::SetFilterQuestion(bool resetCycle)
{
    return RebuildSequence(resetCycle, false);
}

bool CItemsArray2::RebuildSequence(bool resetCycle, bool keepSession)
{
    if (CBaseItem* current = GetCurrentItem())
        m_KeptItem = current;
    m_CurrentNumber = 0;
    m_SequenceCount = 0;
    m_CurrentIndex = -1;

    const SFilterOptions& p = m_Preferences;
    if (p.currentMode == eamNone)
    {
        WriteLog("CItemsArray::SetFilterQuestion() - m_Preferences.currentMode == eamNone");
        return false;
    }

    // Which items are members does not depend on the book order: the passes that decide it walk the rows
    // in slot order, one after the other in memory, and find an item they need to ask by its record
    // (every record of the collection is an item of the book, in the slot of its record index).
    const std::int32_t count = m_Items.GetSize();
    const std::int32_t slots = m_Columns.GetSize();
    SItemRow* const rows = m_Columns.Rows();
    // The question style is read once: it comes from the settings, not from the rows.
    const bool everyKind = QuestionStyleFromNumber(GetQuestionStyle()) == EQuestionStyle::Moodle;
    if (IsStudyPhase(p.currentMode))
    {
        // Only a view other than All reads the item itself.
        const bool viewAll = static_cast<EViewFilter>(p.currentView) == EViewFilter::All;
        for (std::int32_t slot = 0; slot < slots; ++slot)
        {
            SItemRow& row = rows[slot];
            row.duplicateGroup = -1;
            row.status &= ~static_cast<std::uint32_t>(qsInSequence | qsDepthWalk);
            const bool member = IsCandidate(row, everyKind) && (viewAll || PassesView(m_Records[slot], row));
            if (member)
            {
                row.status |= qsInSequence;
                ++m_SequenceCount;
            }
            if (!keepSession)
                row.inSession = member ? 1 : 0;
        }
        if (!p.randomMode)
            SortItems();
        else if (count > 1)
            ShuffleItems();
        if (p.currentMode == eamTestMode && p.cycleMode)
        {
            for (std::int32_t i = 0; i < count; ++i)
            {
                SItemRow& row = RowAt(i);
                if ((row.status & qsInSequence) != 0 && m_Items[i]->IsAnswered() &&
                    IsCreditedResult(m_Items[i]->GetResult()))
                    RemoveFromSequence(row);
            }
        }
    }
    else
    {
        // Edit phase: no view, no sort, no shuffle; the Trash shows every item in it. A phase code beyond
        // Edit makes no item available and leaves the sequence empty.
        const bool edit = p.currentMode == eamEditMode;
        const bool trash = p.currentCategory == kTrashCategoryID;
        for (std::int32_t slot = 0; slot < slots; ++slot)
        {
            SItemRow& row = rows[slot];
            row.status &= ~static_cast<std::uint32_t>(qsInSequence);
            row.duplicateGroup = -1;
            row.inSession = 0;
            if (edit && (IsCandidate(row, everyKind) || (trash && (row.status & qsInTrash) != 0)))
            {
                row.status |= qsInSequence;
                ++m_SequenceCount;
            }
        }
    }

    if ((p.currentMode == eamReviewMode || p.currentMode == eamLearnMode) && p.cycleMode)
    {
        if (resetCycle)
        {
            m_MaxCycle = 0;
            for (std::int32_t i = 0; i < count; ++i)
            {
                if ((RowAt(i).status & qsInSequence) != 0)
                    m_MaxCycle = std::max(m_MaxCycle, m_Items[i]->GetCycleCounter());
            }
        }
        if (m_MaxCycle > 0)
        {
            for (std::int32_t i = 0; i < count; ++i)
            {
                SItemRow& row = RowAt(i);
                if ((row.status & qsInSequence) != 0 && m_Items[i]->GetCycleCounter() < m_MaxCycle)
                    RemoveFromSequence(row);
            }
        }
    }

    ApplySearchFilters();
    FillGridList();
    return true;
}

void CItemsArray2::RemoveBySearch(std::int32_t index)
{
    RemoveFromSequence(RowAt(index));
    m_SearchRemoved.push_back(m_SlotAt[static_cast<std::size_t>(index)]);
}

void CItemsArray2::ApplySearchFilters()
{
    m_SearchRemoved.clear();
    const SFilterOptions& p = m_Preferences;
    const bool textSearch =
        (p.searchInQuestion || p.searchInAnswers || p.searchInFeedback || p.searchInKeywords) &&
        !p.searchText.empty();
    const auto query = static_cast<EProblemQuery>(p.problemKind);
    const bool countQuery = IsCountQuery(query);
    if (p.markedOnly || textSearch || countQuery)
    {
        // In slot order, as the membership passes of the rebuild: the search texts then follow one
        // another in the buffer.
        const SPreparedSearch search(p);
        for (std::int32_t slot = 0; slot < m_Columns.GetSize(); ++slot)
        {
            SItemRow& row = m_Columns.Row(slot);
            // A question the Cycle mode dropped stays one of the session's only while it passes too.
            const bool member = (row.status & qsInSequence) != 0;
            if (!member && row.inSession == 0)
                continue;
            // The text search compares against the built search text: one a caller has not built yet is
            // built here rather than matching nothing.
            if (textSearch && row.searchFilled == 0)
                PrepareSearchInfo(m_Records[slot]);
            // A marked-only search still has to find its text or pass its query. Without a query the
            // text is looked up in the buffer here, as the item's own filter would.
            bool passes = true;
            if (p.markedOnly && (row.status & qsMarked) == 0)
                passes = false;
            else if (countQuery)
                passes = m_Records[slot]->MatchesFilter(p, search);
            else if (textSearch)
                passes = row.searchFilled != 0 && search.Finds(m_Columns.Text(row));
            if (!passes)
            {
                row.inSession = 0;
                if (!member)
                    continue;
                RemoveFromSequence(row);
                m_SearchRemoved.push_back(slot);
            }
        }
    }
    if (query == EProblemQuery::SpecialCharacters)
    {
        for (std::int32_t slot = 0; slot < m_Columns.GetSize(); ++slot)
        {
            SItemRow& row = m_Columns.Row(slot);
            if ((row.status & qsInSequence) != 0 && !m_Records[slot]->NeedsSpecialRendering())
            {
                RemoveFromSequence(row);
                m_SearchRemoved.push_back(slot);
            }
        }
    }
    if (query == EProblemQuery::Duplicates)
        FormDuplicateGroups();
}

void CItemsArray2::FormDuplicateGroups()
{
    // Copies are members with the same search text (what Compare2 compares). A group is named by the
    // book-order index of its first copy.
    std::vector<std::int32_t> members;
    for (std::int32_t i = 0; i < m_Items.GetSize(); ++i)
    {
        if ((RowAt(i).status & qsInSequence) != 0)
            members.push_back(i);
    }
    // Every member is compared with every other one: with two members or more, each gets its search text.
    if (members.size() >= 2)
        for (const std::int32_t i : members)
            if (RowAt(i).searchFilled == 0)
                PrepareSearchInfo(m_Items[i]);

    struct SGroup
    {
        std::int32_t first; // book-order index of the first copy
        std::int64_t size;
    };
    std::vector<SGroup> groups;
    std::vector<std::int32_t> groupOf(members.size(), -1);
    // The first copy of each text stands in a table open at the text's hash, at least twice as large as
    // the members, so a look-up meets few others and no member costs an allocation.
    std::vector<std::uint64_t> hashOf(members.size());
    const std::size_t mask = std::bit_ceil(std::max<std::size_t>(members.size() * 2, 2)) - 1;
    std::vector<std::int32_t> firstAt(mask + 1, -1); // index in members of the first copy
    for (std::size_t m = 0; m < members.size(); ++m)
    {
        const std::string_view text = m_Columns.Text(RowAt(members[m]));
        const std::uint64_t hash = std::hash<std::string_view>{}(text);
        hashOf[m] = hash;
        std::size_t place = hash & mask;
        while (firstAt[place] >= 0)
        {
            const auto first = static_cast<std::size_t>(firstAt[place]);
            if (hashOf[first] == hash && m_Columns.Text(RowAt(members[first])) == text)
                break;
            place = (place + 1) & mask;
        }
        if (firstAt[place] < 0)
        {
            firstAt[place] = static_cast<std::int32_t>(m);
            groupOf[m] = static_cast<std::int32_t>(groups.size());
            groups.push_back({members[m], 0});
        }
        else
            groupOf[m] = groupOf[static_cast<std::size_t>(firstAt[place])];
        ++groups[static_cast<std::size_t>(groupOf[m])].size;
    }

    // Each pair of copies counts as one match.
    std::int64_t matches = 0;
    for (std::size_t m = 0; m < members.size(); ++m)
    {
        const SGroup& group = groups[static_cast<std::size_t>(groupOf[m])];
        if (group.size >= 2)
            RowAt(members[m]).duplicateGroup = group.first;
        else
            RemoveBySearch(members[m]);
    }
    for (const SGroup& group : groups)
        matches += group.size * (group.size - 1) / 2;
    // A single matching pair already stands as it is; more matches are put next to each other.
    if (matches > 1)
        SortByDuplicateGroup();
}

void CItemsArray2::FillGridList()
{
    m_GridList.RemoveAll();
    // The count is exact here: the rebuild has just set every member; without one there is nothing to look
    // at.
    if (m_SequenceCount <= 0)
        return;
    m_GridList.Reserve(m_SequenceCount);
    for (std::int32_t i = 0; i < m_Items.GetSize(); ++i)
    {
        if ((RowAt(i).status & qsInSequence) != 0)
            m_GridList.Add(m_Items[i]);
    }
}

void CItemsArray2::ReorderItems(const std::vector<std::int32_t>& order)
{
    // The slots are gathered into the spare list, which then takes the place of the first; each item is
    // the record of its slot.
    m_SpareSlots.resize(m_SlotAt.size());
    for (std::size_t i = 0; i < m_SlotAt.size(); ++i)
        m_SpareSlots[i] = m_SlotAt[static_cast<std::size_t>(order[i])];
    m_SlotAt.swap(m_SpareSlots);
    for (std::int32_t i = 0; i < m_Items.GetSize(); ++i)
        m_Items[i] = m_Records[m_SlotAt[static_cast<std::size_t>(i)]];
}

void CItemsArray2::ShuffleItems()
{
    DrawPlaceOrder(m_Items.GetSize(), m_DrawnOrder);
    ReorderItems(m_DrawnOrder);
}

bool CItemsArray2::AnyMemberCanBeAnsweredRight() const
{
    for (CBaseItem* item : m_Items)
        if (item->IsInSequence() && item->CanBeAnsweredRight())
            return true;
    return false;
}

void CItemsArray2::IncrementCycleCounters()
{
    for (CBaseItem* item : CItemPass(m_Items))
    {
        if (item->IsInSequence())
            item->SetCycleCounter(item->GetCycleCounter() + 1);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Book order

void CItemsArray2::SortItems()
{
    SortBookOrder(false);
}

bool CItemsArray2::SortBookAndRestart()
{
    SortItems();
    SetModified(true);
    SetFilterQuestion(false);
    return First();
}

void CItemsArray2::SortByDuplicateGroup()
{
    SortBookOrder(true);
}

void CItemsArray2::SortBookOrder(bool byDuplicateGroup)
{
    const std::int32_t count = m_Items.GetSize();
    std::vector<std::int32_t> chapters;
    chapters.reserve(static_cast<std::size_t>(m_Categories.GetSize()));
    for (std::int32_t row = 0; row < m_Categories.GetSize(); ++row)
        chapters.push_back(m_Categories[row].ID);
    const CBaseItem* current = GetCurrentItem();
    std::vector<std::int32_t> order(static_cast<std::size_t>(count));

    // Nothing the order compares has changed since the last sort: each item's rank there stands, and a
    // stable counting sort by rank gives what the full sort would (equal keys share a rank and keep the
    // order they come in).
    const bool ranksHold = !byDuplicateGroup && m_Ranks.orderCount == m_Columns.GetOrderCount() &&
                           m_Ranks.chapters == chapters &&
                           m_Ranks.ofSlot.size() == static_cast<std::size_t>(m_Columns.GetSize());
    if (ranksHold)
    {
        std::vector<std::int32_t> start(static_cast<std::size_t>(count) + 1, 0);
        for (std::int32_t i = 0; i < count; ++i)
            ++start[static_cast<std::size_t>(
                        m_Ranks.ofSlot[static_cast<std::size_t>(m_SlotAt[static_cast<std::size_t>(i)])]) +
                    1];
        for (std::size_t r = 1; r < start.size(); ++r)
            start[r] += start[r - 1];
        for (std::int32_t i = 0; i < count; ++i)
        {
            const std::int32_t rank =
                m_Ranks.ofSlot[static_cast<std::size_t>(m_SlotAt[static_cast<std::size_t>(i)])];
            order[static_cast<std::size_t>(start[static_cast<std::size_t>(rank)]++)] = i;
        }
        ReorderItems(order);
    }
    else
    {
        std::unordered_map<std::int32_t, std::int32_t> rows;
        for (std::int32_t row = 0; row < m_Categories.GetSize(); ++row)
            rows.emplace(m_Categories[row].ID, row);
        // Each item's key is taken once from its rows; the sort then compares keys only.
        std::vector<int> parts;
        parts.reserve(static_cast<std::size_t>(count) * 2);
        std::vector<SBookOrderKey> keys;
        keys.reserve(static_cast<std::size_t>(count));
        for (std::int32_t index = 0; index < count; ++index)
        {
            const std::int32_t slot = m_SlotAt[static_cast<std::size_t>(index)];
            const SItemRow& itemRow = m_Columns.Row(slot);
            const auto found = rows.find(itemRow.category);
            keys.push_back(MakeBookOrderKey(m_Columns.Order(slot), m_Items[index], itemRow.duplicateGroup,
                                            index, found == rows.end() ? -1 : found->second, parts));
        }
        const int* partList = parts.data();
        std::stable_sort(keys.begin(), keys.end(),
                         [byDuplicateGroup, partList](const SBookOrderKey& a, const SBookOrderKey& b)
                         {
                             if (byDuplicateGroup && a.group != b.group)
                                 return a.group < b.group;
                             return CompareBookOrderKeys(a, b, partList) < 0;
                         });
        for (std::size_t i = 0; i < keys.size(); ++i)
            order[i] = keys[i].index;
        if (!byDuplicateGroup)
        {
            // Each item's rank: the place of the first of the keys equal to its own.
            m_Ranks.ofSlot.assign(static_cast<std::size_t>(m_Columns.GetSize()), 0);
            std::int32_t rank = 0;
            for (std::size_t i = 0; i < keys.size(); ++i)
            {
                if (i > 0 && CompareBookOrderKeys(keys[i - 1], keys[i], partList) != 0)
                    rank = static_cast<std::int32_t>(i);
                m_Ranks.ofSlot[static_cast<std::size_t>(m_SlotAt[static_cast<std::size_t>(keys[i].index)])] =
                    rank;
            }
            m_Ranks.orderCount = m_Columns.GetOrderCount();
            m_Ranks.chapters = std::move(chapters);
        }
        ReorderItems(order);
    }
    // The position stays on its question; its number among the members follows the new order.
    if (current)
    {
        m_CurrentIndex = IndexOfItem(current);
        SetCurrentItem(current);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Moves

bool CItemsArray2::First()
{
    m_CurrentIndex = -1;
    m_CurrentNumber = 1;
    for (std::int32_t i = 0; i < m_Items.GetSize(); ++i)
    {
        if ((RowAt(i).status & qsInSequence) != 0)
        {
            m_CurrentIndex = i;
            return true;
        }
    }
    return false;
}

bool CItemsArray2::Last()
{
    m_CurrentIndex = -1;
    for (std::int32_t i = m_Items.GetSize() - 1; i >= 0; --i)
    {
        if ((RowAt(i).status & qsInSequence) != 0)
        {
            m_CurrentIndex = i;
            m_CurrentNumber = m_SequenceCount;
            return true;
        }
    }
    return false;
}

bool CItemsArray2::Next(bool peek, std::int32_t* index)
{
    if (index)
        *index = -1;
    if (m_Preferences.depthMode && IsStudyPhase(m_Preferences.currentMode))
        return NextInDepth(peek, index);

    // Without a current item the walk starts at the first member and counts from there; the number left by
    // an earlier position would be off, and at the end would even start a Cycle pass.
    const bool hasCurrent = GetCurrentItem() != nullptr;
    const std::int32_t number = hasCurrent ? m_CurrentNumber : 0;
    if (number < m_SequenceCount)
    {
        for (std::int32_t i = hasCurrent ? m_CurrentIndex + 1 : 0; i < m_Items.GetSize(); ++i)
        {
            if (!m_Items[i]->IsInSequence())
                continue;
            if (index)
                *index = i;
            if (!peek)
            {
                m_CurrentIndex = i;
                m_CurrentNumber = number + 1;
            }
            return true;
        }
    }
    return NextAtEnd(peek, index);
}

bool CItemsArray2::NextAtEnd(bool /*peek*/, std::int32_t* index)
{
    // The next pass of the Cycle mode starts here, also when the caller only peeks.
    const SFilterOptions& p = m_Preferences;
    if (!p.cycleMode)
        return false;
    bool moved = false;
    if (p.currentMode == eamTestMode)
    {
        RebuildSequence(false, /*keepSession=*/true);
        // A question nobody can answer right would keep the rounds going for ever: once only such
        // questions are left, the Test is over, and it stays over, as when none is left.
        if (!AnyMemberCanBeAnsweredRight())
        {
            for (std::int32_t i = 0; i < m_Items.GetSize(); ++i)
                if ((RowAt(i).status & qsInSequence) != 0)
                    RemoveFromSequence(RowAt(i));
            FillGridList();
            return false;
        }
        IncrementCycleCounters();
        moved = First();
    }
    else if (p.currentMode == eamReviewMode || p.currentMode == eamLearnMode)
    {
        --m_MaxCycle;
        if (m_MaxCycle < 0)
            return false;
        SetFilterQuestion(false);
        moved = First();
    }
    if (moved && index)
        *index = m_CurrentIndex;
    return moved;
}

bool CItemsArray2::NextInDepth(bool peek, std::int32_t* index)
{
    CBaseItem* current = GetCurrentItem();
    if (!current)
    {
        // Without a current item the walk starts at the first member, as the normal walk does.
        for (std::int32_t i = 0; i < m_Items.GetSize(); ++i)
        {
            if (!m_Items[i]->IsInSequence())
                continue;
            if (index)
                *index = i;
            if (!peek)
            {
                m_CurrentIndex = i;
                m_CurrentNumber = 1;
            }
            return true;
        }
        return false;
    }
    if (m_CurrentIndex + 1 >= m_Items.GetSize())
        return false;

    const bool passed =
        current->HasAnswerList() && current->IsAnswered() && IsCreditedResult(current->GetResult());
    const int depth = GetLayerDepth(current->GetLayersStr());
    std::int32_t number = m_CurrentNumber;
    for (std::int32_t i = m_CurrentIndex + 1; i < m_Items.GetSize(); ++i)
    {
        CBaseItem* item = m_Items[i];
        if (!item->IsInSequence())
            continue;
        ++number;
        if (passed || GetLayerDepth(item->GetLayersStr()) <= depth)
        {
            if (index)
                *index = i;
            if (!peek)
            {
                current->SetStatus(qsDepthWalk, true);
                m_CurrentIndex = i;
                m_CurrentNumber = number;
            }
            return true;
        }
        // A question below one not yet answered right is skipped, and is no way back either.
        if (!peek)
            item->SetStatus(qsDepthWalk, false);
    }
    // Nothing to move to: the counter stays as it was.
    return false;
}

bool CItemsArray2::Prev(bool peek, std::int32_t* index)
{
    if (index)
        *index = -1;
    if (m_Preferences.depthMode && IsStudyPhase(m_Preferences.currentMode))
        return PrevInDepth(peek, index);

    for (std::int32_t i = std::min(m_CurrentIndex, m_Items.GetSize()) - 1; i >= 0; --i)
    {
        if (!m_Items[i]->IsInSequence())
            continue;
        if (index)
            *index = i;
        if (!peek)
        {
            m_CurrentIndex = i;
            --m_CurrentNumber;
        }
        return true;
    }
    return false;
}

bool CItemsArray2::PrevInDepth(bool peek, std::int32_t* index)
{
    std::int32_t number = m_CurrentNumber;
    for (std::int32_t i = std::min(m_CurrentIndex, m_Items.GetSize()) - 1; i >= 0; --i)
    {
        CBaseItem* item = m_Items[i];
        if (!item->IsInSequence())
            continue;
        --number;
        if (item->TestStatus(qsDepthWalk) || GetLayerDepth(item->GetLayersStr()) == 1)
        {
            if (index)
                *index = i;
            if (!peek)
            {
                m_CurrentIndex = i;
                m_CurrentNumber = number;
            }
            return true;
        }
    }
    return false;
}

bool CItemsArray2::SetCurrentItem(const CBaseItem* item)
{
    if (!item)
        return false;
    std::int32_t number = 0;
    for (std::int32_t i = 0; i < m_Items.GetSize(); ++i)
    {
        if ((RowAt(i).status & qsInSequence) == 0)
            continue;
        ++number;
        if (m_Items[i] == item)
        {
            m_CurrentIndex = i;
            m_CurrentNumber = number;
            return true;
        }
    }
    return false;
}

bool CItemsArray2::RestoreCurrentItem()
{
    return SetCurrentItem(m_KeptItem);
}

bool CItemsArray2::HoldOnShow(const CBaseItem* item)
{
    const std::int32_t index = IndexOfItem(item);
    if (index < 0 || item->TestStatus(qsDeleted) || item->TestStatus(qsInTrash))
        return false;
    SItemRow& row = RowAt(index);
    if ((row.status & qsInSequence) == 0)
    {
        row.status |= qsInSequence;
        ++m_SequenceCount;
        FillGridList();
    }
    return SetCurrentItem(item);
}

// ---------------------------------------------------------------------------------------------------------
// Snapshot

void CItemsArray2::SaveFilter()
{
    m_SavedFilter.options = m_Preferences;
    m_SavedFilter.currentIndex = m_CurrentIndex;
    m_SavedFilter.currentItem = GetCurrentItem();
    m_SavedFilter.currentNumber = m_CurrentNumber;
    m_SavedFilter.sequenceCount = m_SequenceCount;
    m_SavedFilter.held = 1;
}

bool CItemsArray2::RestoreFilter(bool refilter)
{
    if (!m_SavedFilter.held)
        return false;
    m_Preferences = m_SavedFilter.options;
    m_SavedFilter.held = 0;
    if (!refilter)
        return true;
    SetFilterQuestion(false);
    return PlaceAfterRestore();
}

bool CItemsArray2::RestoreFilterAfterEmptySearch(bool rebuilt)
{
    // Only the search settings of the snapshot differ from the ones of the empty search, so the members
    // before the search filters are the ones the snapshot gives, and only its own search filters need to
    // run again. Random mode draws a new order on every rebuild, so there the whole rebuild runs again.
    const SFilterOptions& kept = m_SavedFilter.options;
    const SFilterOptions& p = m_Preferences;
    const bool sameMembers = rebuilt && m_SavedFilter.held && kept.currentMode == p.currentMode &&
                             kept.currentView == p.currentView && kept.currentCategory == p.currentCategory &&
                             kept.randomMode == p.randomMode && kept.cycleMode == p.cycleMode &&
                             !(p.randomMode && IsStudyPhase(p.currentMode));
    if (!sameMembers)
        return RestoreFilter(true);
    m_Preferences = kept;
    m_SavedFilter.held = 0;
    for (const std::int32_t slot : m_SearchRemoved)
    {
        m_Columns.Row(slot).status |= qsInSequence;
        ++m_SequenceCount;
    }
    ApplySearchFilters();
    FillGridList();
    return PlaceAfterRestore();
}

bool CItemsArray2::PlaceAfterRestore()
{
    if (m_SequenceCount == 0)
        return false;
    if (m_SequenceCount != m_SavedFilter.sequenceCount)
        WriteLog("CItemsArray::RestoreFilter() - It must not happen!");
    // The book order may have been reshuffled meanwhile, so the saved index may name another question:
    // the position follows the saved question itself.
    if (!SetCurrentItem(m_SavedFilter.currentItem))
        First();
    return true;
}
