#include "windows/QuestionCommands.h"

#include "model/collection/Itemsarray.h"
#include "model/items/Datatypes.h"

namespace lf::commands
{

const std::array<SKindMenuRow, 10>& KindMenuRows()
{
    static const std::array<SKindMenuRow, 10> rows = {{
        {"Calculated", "Calculated1", "m_pDuplicateToCalculatedMenuItem", "m_pConvertToCalculatedMenuItem",
         qtCalculated, false},
        {"Description", "Description1", "m_pDuplicateToDescriptionMenuItem",
         "m_pConvertToDescriptionMenuItem", qtDescription, false},
        {"Essay", "Essay1", "m_pDuplicateToEssayMenuItem", "m_pConvertToEsayMenuItem", qtEssay, false},
        {"Matching", "Matching1", "m_pDuplicateToMatchingMenuItem", "m_pConvertToMatchingMenuItem",
         qtMatching, false},
        {"Embedded answers (Cloze)", "EmbeddedanswersCloze1", "m_pDuplicateToEmbadedMenuItem",
         "m_pConvertToEmbadedMenuItem", qtEmbedded, false},
        {"Multiple Choice", "MultipleChoice1", "m_pDuplicateToMultipleChoiceMenuItem",
         "m_pConvertToMultipleChoiceMenuItem", qtMultipleChoice, false},
        {"Short Answer", "ShortAnswer1", "m_pDuplicateToShortAnswerMenuItem",
         "m_pConvertToShortAnswerMenuItem", qtShortAnswer, false},
        {"Numerical", "Numerical1", "m_pDuplicateToNumericalMenuItem", "m_pConvertToNumericalMenuItem",
         qtNumerical, false},
        {"Random Short-Answer Matching", "RandomShortAnswerMatching1",
         "m_pDuplicateToRandomShortAnswerMatchingMenuItem", "m_pConvertToRandomShortAnswerMatchingMenuItem",
         qtRandomShortAnswerMatching, true},
        {"True/False", "TrueFalse1", "m_pDuplicateToTrueFalseMenuItem", "m_pConvertToTrueFalseMenuItem",
         qtTrueFalse, false},
    }};
    return rows;
}

std::vector<std::int32_t> NewQuestionPositions(const std::vector<SListRow>& rows)
{
    std::vector<std::int32_t> positions;
    // From the last row up: a run ends where a selected row follows an unselected one (or the top).
    std::int32_t row = static_cast<std::int32_t>(rows.size()) - 1;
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
    if (positions.empty())
        positions.push_back(-1);
    return positions;
}

std::int32_t NewQuestionChapter(std::int32_t activeCategory)
{
    return activeCategory > 0 ? activeCategory : -1;
}

std::vector<SListRow> CaptureListRows(const CItemsArray2& items)
{
    std::vector<SListRow> rows;
    rows.reserve(static_cast<std::size_t>(items.GetGridCount()));
    for (std::int32_t row = 0; row < items.GetGridCount(); ++row)
    {
        const CBaseItem* item = items.GetGridListItem(row);
        rows.push_back({item && item->TestStatus(qsSelected), items.IndexOfItem(item)});
    }
    return rows;
}

CBaseItem* AddNewQuestions(CItemsArray2& items, int kind, bool listShown)
{
    if (kind < kFirstQuestionType || kind > kLastQuestionType)
        return nullptr;
    const std::int32_t chapter = NewQuestionChapter(items.GetActiveCategory());
    const bool useRows = listShown && items.GetGridCount() > 0 && items.HasSelectedGridItems();
    const std::vector<std::int32_t> positions =
        NewQuestionPositions(useRows ? CaptureListRows(items) : std::vector<SListRow>());
    CBaseItem* last = nullptr;
    for (const std::int32_t position : positions)
        if (CBaseItem* made = items.AddNewItem(kind, /*source=*/nullptr, position, chapter))
            last = made;
    if (last)
        items.GetBackupItem().PushRecordAdded(items.GetRecordIndex(last));
    return last;
}

int CurrentKind(const CItemsArray2& items)
{
    const CBaseItem* current = items.GetCurrentItem();
    return current ? static_cast<int>(current->GetQuestionType()) : static_cast<int>(qtMultipleChoice);
}

CBaseItem* DuplicateCurrentQuestion(CItemsArray2& items)
{
    const CBaseItem* current = items.GetCurrentItem();
    if (!current)
        return nullptr;
    CBaseItem* copy = items.AddNewItem(current->GetQuestionType(), current, /*position=*/-1, /*category=*/-1);
    if (copy)
        items.GetBackupItem().PushRecordAdded(items.GetRecordIndex(copy));
    return copy;
}

} // namespace lf::commands
