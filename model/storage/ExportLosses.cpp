#include "model/storage/ExportLosses.h"

#include "model/collection/Itemsarray.h"
#include "model/items/Datatypes.h"
#include "model/storage/Itemsarrayrecords.h"
#include "model/storage/Palmdatabase.h"

#include <algorithm>

std::int32_t SExportLosses::LeftOutCount() const
{
    std::int32_t count = leftOutInTrash;
    for (const auto& [kind, n] : leftOutByKind)
        count += n;
    return count;
}

bool SExportLosses::Any() const
{
    return LeftOutCount() > 0 || !cutNames.empty() || !droppedChapters.empty() || questionsLosingAnswers > 0;
}

void SExportLosses::LeaveOut(EQuestionType kind)
{
    const auto at = std::lower_bound(leftOutByKind.begin(), leftOutByKind.end(), kind,
                                     [](const std::pair<EQuestionType, std::int32_t>& entry, EQuestionType k)
                                     { return entry.first < k; });
    if (at != leftOutByKind.end() && at->first == kind)
        ++at->second;
    else
        leftOutByKind.insert(at, {kind, 1});
}

bool IsReaderBookQuestion(const CBaseItem& item)
{
    return item.GetQuestionType() == EQuestionType::qtMultipleChoice && !item.TestStatus(qsDeleted) &&
           !item.TestStatus(qsInTrash);
}

SExportLosses CountExportLosses(CItemsArray2& items, ENarrowFormat format)
{
    SExportLosses losses;
    if (format == ENarrowFormat::HandheldDatabase)
    {
        // The records are built as the writer builds them, which tells what it drops.
        CItemsArray image;
        ItemsToRecords(items, image, &losses);
        return losses;
    }
    for (std::int32_t i = 0; i < items.GetCount(); ++i)
    {
        const CBaseItem* item = items.GetItem(i);
        if (!item || item->TestStatus(qsDeleted) || IsReaderBookQuestion(*item))
            continue;
        if (item->GetQuestionType() == EQuestionType::qtMultipleChoice)
            ++losses.leftOutInTrash;
        else
            losses.LeaveOut(item->GetQuestionType());
    }
    return losses;
}
