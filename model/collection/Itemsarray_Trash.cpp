// Operations that take questions out of play or change many at once: the Trash and deletion for good,
// chapter moves, marking and renumbering of the selected rows, clearing answers and marks, wrong answers
// made from other questions, and the removal of duplicates. Questions never leave the collection while the
// book is open; a question deleted for good keeps only its identity.
#include "model/collection/Itemsarray.h"

#include "model/items/Datatypes.h"
#include "model/support/Log.h"
#include "platform/sys/NumberText.h"
#include "platform/sys/SystemServices.h"
#include "platform/sys/TextCase.h"
#include "platform/sys/TextTrim.h"

#include <algorithm>
#include <vector>

namespace
{

// The bit-4 state and the chapter of an item moved to chapterID.
void PutInChapter(CBaseItem* item, std::int32_t chapterID)
{
    // The Trash bit follows the target chapter: it is set only when the target is the Trash
    // chapter, so a move to any other chapter also takes the question out of the Trash.
    item->SetStatus(qsInTrash, chapterID == kTrashCategoryID);
    item->SetCategoryID(chapterID);
}

// The next free answer ID of an item.
std::int32_t NextAnswerID(CBaseItem* item)
{
    // Gaps are not reused: answers with IDs 1 and 3 give 4, and an item with no readable answer
    // gives 1.
    std::int32_t highest = 0;
    for (std::int32_t i = 0; i < item->GetAnswerCount(); ++i)
    {
        SAnswerItem* answer = nullptr;
        if (item->GetAnswer(i, answer))
            highest = std::max(highest, answer->ID);
    }
    return highest + 1;
}

// Logged by ForEachSelectedGridItem when a row of the question list maps to no item index.
const char* const kWrongGridRow = "CItemsArray::SetSelectionForGreedList - Error, wrong realItemN";

} // namespace

// ---------------------------------------------------------------------------------------------------------
// Deletion and the Trash

bool CItemsArray2::DeleteItem(std::int32_t index, bool setModified)
{
    // Deletion has two stages. A question outside the Trash moves into it, and its old chapter is
    // recorded for undo. A question already in the Trash is deleted for good. A question already
    // deleted for good, or an index with no item, gives false.
    CBaseItem* item = GetItem(index);
    bool deleted = false;
    if (item)
    {
        if (item->TestStatus(qsInTrash))
        {
            // Deleted for good: the chapter stays -10.
            m_BackupItem.PushRecordDeleted(GetRecordIndex(item));
            item->SetStatus(qsDeleted, true);
            item->SetStatus(qsInTrash, false);
            deleted = true;
        }
        else if (!item->TestStatus(qsDeleted))
        {
            m_BackupItem.PushMovedToTrash(GetRecordIndex(item), item->GetCategoryID());
            PutInChapter(item, kTrashCategoryID);
            deleted = true;
        }
    }
    if (deleted && setModified)
        SetModified(true);
    // The current index is cleared whenever it matches, even when nothing was deleted. Callers
    // that want to move on must therefore read it first.
    if (index == m_CurrentIndex)
        m_CurrentIndex = -1;
    return deleted;
}

// Looks for the next item from the remembered position, then the previous one, and falls back to
// First when neither can be made current.
void CItemsArray2::MoveNearIndex(std::int32_t remembered)
{
    m_CurrentIndex = remembered;
    std::int32_t index = -1;
    if (Next(true, &index) && SetCurrentItem(GetItem(index)))
        return;
    if (Prev(true, &index) && SetCurrentItem(GetItem(index)))
        return;
    First();
}

bool CItemsArray2::DeleteCurrentItem()
{
    // Taken before DeleteItem, because DeleteItem sets m_CurrentIndex to -1.
    const std::int32_t remembered = m_CurrentIndex;
    if (!DeleteItem(remembered, true))
        return false;
    SetFilterQuestion(false);
    // When the filtered sequence is now empty there is nothing to move to.
    if (m_SequenceCount == 0)
        return true;
    MoveNearIndex(remembered);
    return true;
}

// toTrash picks the stage. With true, only questions outside the Trash are moved into it. With
// false, only questions in the Trash are deleted for good. Without allItems, only selected
// questions in the sequence count.
bool CItemsArray2::DeleteItems(bool allItems, bool toTrash)
{
    const std::int32_t remembered = m_CurrentIndex;
    bool deleted = false;
    for (std::int32_t i = 0; i < m_Items.GetSize(); ++i)
    {
        CBaseItem* item = m_Items[i];
        if (!allItems && !(item->IsInSequence() && item->TestStatus(qsSelected)))
            continue;
        if (item->TestStatus(qsDeleted) || item->TestStatus(qsInTrash) == toTrash)
            continue;
        if (DeleteItem(i, true))
            deleted = true;
    }
    if (!deleted)
        return false;
    SetFilterQuestion(false);
    if (m_SequenceCount == 0)
        return true;
    // The remembered question stays current if it was not deleted and is still in the sequence;
    // otherwise the nearest one is chosen.
    if (CBaseItem* stayed = GetItem(remembered); stayed && stayed->IsInSequence())
    {
        SetCurrentItem(stayed);
        return true;
    }
    MoveNearIndex(remembered);
    return true;
}

// Each question goes through DeleteItem, so each gets its own undo entry and is marked deleted for
// good.
bool CItemsArray2::EmptyTrash()
{
    bool deleted = false;
    for (std::int32_t i = 0; i < m_Items.GetSize(); ++i)
    {
        if (m_Items[i]->TestStatus(qsInTrash) && DeleteItem(i, true))
            deleted = true;
    }
    return deleted;
}

std::int32_t CItemsArray2::GetTrashCount() const
{
    // Questions deleted for good have their Trash bit cleared, so they are not counted.
    return static_cast<std::int32_t>(std::count_if(
        m_Items.begin(), m_Items.end(), [](const CBaseItem* item) { return item->TestStatus(qsInTrash); }));
}

// ---------------------------------------------------------------------------------------------------------
// Chapter moves

bool CItemsArray2::ChangeItemCategory(CBaseItem* item, std::int32_t chapterID)
{
    // The undo entry's kind depends on the target. A move to the Trash is recorded as such, so
    // taking it back restores the old chapter and clears the Trash bit.
    if (!item)
        return false;
    if (chapterID == kTrashCategoryID)
        m_BackupItem.PushMovedToTrash(GetRecordIndex(item), item->GetCategoryID());
    else
        m_BackupItem.PushCategoryChange(GetRecordIndex(item), item->GetCategoryID());
    PutInChapter(item, chapterID);
    SetModified(true);
    return true;
}

bool CItemsArray2::MultiChangeCategoryAndFlagsRecords(bool allItems, bool markedOnly, bool useGrid,
                                                      bool selectedOnly, std::int32_t chapterID)
{
    // Negative chapter IDs are rejected, except the Trash chapter.
    if (chapterID < 0 && chapterID != kTrashCategoryID)
    {
        WriteLog("CItemsArray::MultiChangeCategoryAndFlagsRecords - Wrong category ID!");
        return false;
    }
    const bool toTrash = chapterID == kTrashCategoryID;
    // The current question is kept before the moves change which questions are in the sequence.
    m_KeptItem = GetCurrentItem();

    auto move = [this, chapterID, toTrash](CBaseItem* item)
    {
        if (toTrash)
            m_BackupItem.PushMovedToTrash(GetRecordIndex(item), item->GetCategoryID());
        else
            m_BackupItem.PushCategoryChange(GetRecordIndex(item), item->GetCategoryID());
        PutInChapter(item, chapterID);
    };

    bool changed = false;
    if (useGrid)
    {
        for (CBaseItem* item : m_GridList)
        {
            // A question deleted for good takes part in nothing.
            if (!item || item->TestStatus(qsDeleted))
                continue;
            if (markedOnly && !item->IsMarked())
                continue;
            if (selectedOnly && !item->TestStatus(qsSelected))
                continue;
            // In the list mode a question also counts as different when only its Trash bit
            // disagrees with the target. For example, a question with the target chapter but the
            // Trash bit set is moved, and the bit is cleared.
            const bool differs = item->GetCategoryID() != chapterID ||
                                 (toTrash && !item->TestStatus(qsInTrash)) ||
                                 (!toTrash && item->TestStatus(qsInTrash));
            if (!differs)
                continue;
            move(item);
            changed = true;
        }
    }
    else
    {
        // The book mode compares only the chapter. selectedOnly has no effect on this path.
        for (CBaseItem* item : m_Items)
        {
            if (item->TestStatus(qsDeleted))
                continue;
            if (markedOnly && !item->IsMarked())
                continue;
            if (!allItems && !item->IsInSequence())
                continue;
            if (item->GetCategoryID() == chapterID)
                continue;
            move(item);
            changed = true;
        }
    }
    if (!changed)
        return false;
    SetModified(true);
    SetFilterQuestion(false);
    // Falls back to the first question when the kept one cannot be restored, and logs only if both
    // fail.
    if (!RestoreCurrentItem() && !First())
        WriteLog("CItemsArray::MoveToTrushAFewRecords - WARRING!");
    return true;
}

// ---------------------------------------------------------------------------------------------------------
// The selected rows of the question list

bool CItemsArray2::ForEachSelectedGridItem(const std::function<void(CBaseItem*)>& change)
{
    // Every row is checked in order, and the walk stops at the first row without an item. Rows
    // before it have already been changed when false comes back.
    for (std::int32_t row = 0; row < m_GridList.GetSize(); ++row)
    {
        if (GetItemIndexOfGridRow(row) < 0)
        {
            WriteLog(kWrongGridRow);
            return false;
        }
        CBaseItem* item = m_GridList[row];
        if (item->IsInSequence() && item->TestStatus(qsSelected))
            change(item);
    }
    return true;
}

bool CItemsArray2::SetSelectionForGreedList(bool mark)
{
    bool changed = false;
    const bool listValid = ForEachSelectedGridItem(
        [&](CBaseItem* item)
        {
            // A status entry is pushed for every selected question, even when its mark already
            // matches. Only real changes set the modified flag.
            m_BackupItem.PushStatusChange(GetRecordIndex(item), item->GetQuestionStatus());
            if (item->IsMarked() != mark)
            {
                item->SetStatus(qsMarked, mark);
                changed = true;
            }
        });
    if (listValid && changed)
        SetModified(true);
    return listValid;
}

bool CItemsArray2::RenumberSelectedItems(std::int32_t start, std::int32_t step, const std::string& prefix)
{
    // The prefix is trimmed and given a trailing dot unless it is empty or already ends in one.
    // For example, " 2 " with start 1 and step 1 gives "2.1", "2.2", and so on. An empty prefix
    // gives "1", "2".
    std::string head = lf::sys::Trim(prefix);
    if (!head.empty() && head.back() != '.')
        head += '.';
    std::int64_t number = start;
    bool changed = false;
    const bool listValid = ForEachSelectedGridItem(
        [&](CBaseItem* item)
        {
            m_BackupItem.PushLayerChange(GetRecordIndex(item), item->GetLayersStr());
            item->SetLayersStr(head + lf::sys::NumberText(number));
            // The number never drops below 1. For example, start 3 and step -2 give 3, 1, 1, 1.
            // The 64-bit sum keeps a large step from overflowing.
            number = number + step > 0 ? number + step : 1;
            changed = true;
        });
    if (listValid && changed)
        SetModified(true);
    return listValid;
}

// ---------------------------------------------------------------------------------------------------------
// Answers and marks

void CItemsArray2::ResetAnswers(bool allItems)
{
    // No undo entry is pushed. The cycle counter is reset for every question considered, but only
    // cleared answers mark the book as changed.
    bool cleared = false;
    for (CBaseItem* item : m_Items)
    {
        if (!allItems && !item->IsInSequence())
            continue;
        if (item->HasAnswerList() && item->IsAnswered())
        {
            item->ClearUserAnswer();
            cleared = true;
        }
        item->ResetCycleCounter();
    }
    if (cleared)
        ChangedUnrecorded();
}

// Like ResetAnswers, marks are cleared without undo entries, and the book is marked as changed
// only if some mark was removed.
void CItemsArray2::ClearMarks(bool allItems)
{
    bool cleared = false;
    for (CBaseItem* item : m_Items)
    {
        if (!allItems && !item->IsInSequence())
            continue;
        if (item->IsMarked())
        {
            item->SetStatus(qsMarked, false);
            cleared = true;
        }
    }
    if (cleared)
        ChangedUnrecorded();
}

// ---------------------------------------------------------------------------------------------------------
// Wrong answers and duplicates

bool CItemsArray2::GenerateDistractors(EQuestionType kind)
{
    // Only the multiple-choice kind is handled. Wrong answers are taken from the first answers of
    // other questions of any type.
    if (kind != EQuestionType::qtMultipleChoice)
        return false;
    const std::int32_t n = m_Items.GetSize();
    bool addedAny = false;
    for (std::int32_t i = 0; i < n; ++i)
    {
        CBaseItem* item = m_Items[i];
        if (item->GetQuestionType() != EQuestionType::qtMultipleChoice)
            continue;
        // At most four wrong answers, and never more than the other questions available. For
        // example, a book of three questions gives at most two.
        const std::int32_t wanted = std::min<std::int32_t>(4, n - 1);
        std::string feedback;
        SAnswerItem* first = nullptr;
        // The explanation begins with the correct answer only when the first answer is flagged "1"
        // or "true", in any letter case.
        if (item->GetAnswer(0, first) && (lf::sys::Trim(first->Correct) == "1" ||
                                          lf::sys::LowerCase(lf::sys::Trim(first->Correct)) == "true"))
        {
            feedback =
                "The correct answer is: " + item->GetQuestionText() + " - " + first->AnswerText + "<br><br>";
        }

        std::vector<std::int32_t> drawn;
        std::int32_t added = 0;
        // Every other question is drawn at most once. A blank source still uses up its draw, so
        // fewer than wanted may be added.
        while (added < wanted && static_cast<std::int32_t>(drawn.size()) < n - 1)
        {
            std::int32_t other = 0;
            do
            {
                // Draws are repeated until they hit an index that is neither this question nor one
                // already drawn. The loop condition leaves at least one such index, as long as
                // Random(n) yields values below n.
                other = lf::sys::Random(n);
            } while (other == i || std::find(drawn.begin(), drawn.end(), other) != drawn.end());
            drawn.push_back(other);
            CBaseItem* source = m_Items[other];
            SAnswerItem* sourceFirst = nullptr;
            // A blank first answer (an essay's grade record, say) would only make an empty choice.
            if (!source->GetAnswer(0, sourceFirst) || lf::sys::Trim(sourceFirst->AnswerText).empty())
                continue;
            SAnswerItem wrong;
            // Each new answer takes the next free ID, so several added answers get increasing IDs.
            wrong.ID = NextAnswerID(item);
            wrong.AnswerText = sourceFirst->AnswerText;
            wrong.Correct = "0";
            item->AddAnswer(wrong);
            feedback += source->GetQuestionText() + " - " + sourceFirst->AnswerText + "<br>";
            ++added;
        }
        if (added > 0)
            addedAny = true;
        // An empty explanation would only wipe the one the author wrote.
        if (!feedback.empty())
            item->SetGeneralFeedback(feedback);
    }
    // Answers are shuffled on every question in the book, including ones that got no new answers.
    for (CBaseItem* item : m_Items)
        item->ShuffleAnswers();
    return addedAny;
}

std::int32_t CItemsArray2::RemoveDuplicates()
{
    // The chapter takes part in the comparison only when one chapter, not all of them, is current.
    const bool compareCategory = m_Preferences.currentCategory != kAllCategoriesID;
    std::int32_t removed = 0;
    // Each pair is compared once, and the later copy at j is passed to DeleteItem. That moves it
    // to the Trash, or deletes it for good if it was already there.
    for (std::int32_t i = 0; i < m_Items.GetSize(); ++i)
    {
        CBaseItem* a = m_Items[i];
        if (!IsActiveItem(a) || !a->IsInSequence())
            continue;
        for (std::int32_t j = i + 1; j < m_Items.GetSize(); ++j)
        {
            CBaseItem* b = m_Items[j];
            if (!IsActiveItem(b) || !b->IsInSequence())
                continue;
            // The content comparison leaves the question text out; without it distinct questions that
            // share their answers, or any two descriptions, would pass for copies.
            if (a->GetQuestionText() != b->GetQuestionText())
                continue;
            // Times, layers and owner are left out, so copies made at different times or filed
            // under other layers still match.
            if (!a->IsEqual(b, /*compareTimes=*/false, /*compareLayers=*/false, compareCategory,
                            /*compareAnswers=*/true, /*compareFeedback=*/true, /*compareOwner=*/false))
                continue;
            if (DeleteItem(j, true))
                ++removed;
        }
    }
    return removed;
}
