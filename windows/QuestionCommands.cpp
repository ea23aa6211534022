/*
 * Holds the question commands' logic apart from the window. The kind menus are built once from
 * each kind's traits in a fixed order. A new-question command reads the list's selection into
 * rows, turns those rows into book positions, and asks the collection for one question per
 * position. It then pushes a single undo entry for the last one made. A duplicate goes through the
 * same AddNewItem and undo path, with the current question as the source.
 */
#include "windows/QuestionCommands.h"

#include "model/collection/Itemsarray.h"
#include "model/items/Datatypes.h"
#include "model/items/KindTraits.h"

namespace lf::commands
{

namespace
{

// The menus list the kinds by name, with the embedded answers after matching.
constexpr std::array<EQuestionType, kQuestionKindCount> kMenuOrder = {
    EQuestionType::qtCalculated,  EQuestionType::qtDescription, EQuestionType::qtEssay,
    EQuestionType::qtMatching,    EQuestionType::qtEmbedded,    EQuestionType::qtMultipleChoice,
    EQuestionType::qtShortAnswer, EQuestionType::qtNumerical,   EQuestionType::qtRandomShortAnswerMatching,
    EQuestionType::qtTrueFalse,
};
// Checked at compile time, so an order that HoldsEveryKindOnce rejects stops the build instead of
// leaving a menu short.
static_assert(HoldsEveryKindOnce(kMenuOrder, [](EQuestionType kind) { return kind; }),
              "each kind has its place in the kind menus' order (kMenuOrder)");

} // namespace

const std::array<SKindMenuRow, kQuestionKindCount>& KindMenuRows()
{
    // A function-local static built by the lambda on the first call only. Its char pointers come
    // from the traits' strings through data(); they are not copies.
    static const std::array<SKindMenuRow, kQuestionKindCount> rows = []
    {
        std::array<SKindMenuRow, kQuestionKindCount> made{};
        for (std::size_t i = 0; i < kMenuOrder.size(); ++i)
        {
            const SKindTraits& t = KindTraitsOf(kMenuOrder[i]);
            made[i] = {
                t.name.data(), t.newMenuItem.data(), t.duplicateMenuItem.data(), t.convertMenuItem.data(),
                t.kind,        t.hiddenInMenus};
        }
        return made;
    }();
    return rows;
}

std::vector<std::int32_t> NewQuestionPositions(const std::vector<SListRow>& rows)
{
    std::vector<std::int32_t> positions;
    // From the last row up: a run ends where a selected row follows an unselected one (or the top).
    std::int32_t row = static_cast<std::int32_t>(rows.size()) - 1;
    // Example with selection F,T,T,F,T and book indices 0..4: row 4 gives {4}; rows 1-2 then add 1
    // twice; the result is {4,1,1}. Serving the lower runs first means their inserts cannot shift
    // the positions still to be served above, as long as book order follows row order.
    while (row >= 0)
    {
        if (!rows[row].selected)
        {
            --row;
            continue;
        }
        std::int32_t first = row;
        while (first > 0 && rows[first - 1].selected)
            --first;
        for (std::int32_t n = first; n <= row; ++n)
            positions.push_back(rows[first].bookIndex);
        row = first - 1;
    }
    // No selected row (or no rows) means one question appended.
    if (positions.empty())
        positions.push_back(-1);
    return positions;
}

std::int32_t NewQuestionChapter(std::int32_t activeCategory)
{
    // Chapter 0 and any negative filter both map to -1.
    return activeCategory > 0 ? activeCategory : -1;
}

std::vector<SListRow> CaptureListRows(const CItemsArray2& items)
{
    std::vector<SListRow> rows;
    rows.reserve(static_cast<std::size_t>(items.GetGridCount()));
    for (std::int32_t row = 0; row < items.GetGridCount(); ++row)
    {
        const CBaseItem* item = items.GetGridListItem(row);
        // Selection and book index are read for every row before anything is inserted, since
        // inserts change the grid.
        rows.push_back({item && item->TestStatus(qsSelected), items.IndexOfItem(item)});
    }
    return rows;
}

CBaseItem* AddNewQuestions(CItemsArray2& items, EQuestionType kind, bool listShown)
{
    const std::int32_t chapter = NewQuestionChapter(items.GetActiveCategory());
    // Without a shown list holding a selection, the empty row list makes NewQuestionPositions
    // answer {-1}, an append.
    const bool useRows = listShown && items.GetGridCount() > 0 && items.HasSelectedGridItems();
    const std::vector<std::int32_t> positions =
        NewQuestionPositions(useRows ? CaptureListRows(items) : std::vector<SListRow>());
    // Taken before any insert, because the collection may make a new question current.
    const std::int32_t shown = items.GetRecordIndex(items.GetCurrentItem());
    CBaseItem* last = nullptr;
    for (const std::int32_t position : positions)
        if (CBaseItem* made = items.AddNewItem(kind, /*source=*/nullptr, position, chapter))
            last = made;
    // One undo entry however many questions were made, and none when all failed.
    if (last)
        items.GetBackupItem().PushRecordAdded(items.GetRecordIndex(last), shown);
    return last;
}

EQuestionType CurrentKind(const CItemsArray2& items)
{
    const CBaseItem* current = items.GetCurrentItem();
    return current ? current->GetQuestionType() : EQuestionType::qtMultipleChoice;
}

CBaseItem* DuplicateCurrentQuestion(CItemsArray2& items)
{
    const CBaseItem* current = items.GetCurrentItem();
    if (!current)
        return nullptr;
    const std::int32_t shown = items.GetRecordIndex(current);
    // Position -1 and category -1 append the copy, and the current question is passed as the
    // source to copy from.
    CBaseItem* copy = items.AddNewItem(current->GetQuestionType(), current, /*position=*/-1, /*category=*/-1);
    if (copy)
        items.GetBackupItem().PushRecordAdded(items.GetRecordIndex(copy), shown);
    return copy;
}

} // namespace lf::commands
