// How the open book was answered, as the score dialog shows it: one row per chapter and the summary rows
// of the view filter and of all questions; and the clock of a Test with a time limit.
#include "model/collection/Itemsarray.h"

#include "model/items/Datatypes.h"
#include "model/support/Log.h"
#include "model/support/Utils.h"
#include "platform/sys/NumberText.h"
#include "platform/sys/SystemServices.h"

namespace
{

// Summary codes of the score rows.
constexpr std::int32_t kScoreTotal = -4;
constexpr std::int32_t kScoreMarked = -5;
constexpr std::int32_t kScoreAnswered = -6;
constexpr std::int32_t kScoreUnanswered = -7;
constexpr std::int32_t kScoreCorrect = -8;
constexpr std::int32_t kScoreIncorrect = -9;

// Names the summary rows from -5 to -9. Total (-4) is not named here because AddScoreToArray names
// it itself and sets its current flag. Any other code gives null, which AddScoreToArray logs and
// refuses.
const char* SummaryName(std::int32_t id)
{
    switch (id)
    {
    case kScoreMarked:
        return "Marked";
    case kScoreAnswered:
        return "Answered";
    case kScoreUnanswered:
        return "Unanswered";
    case kScoreCorrect:
        return "Correct";
    case kScoreIncorrect:
        return "Incorrect";
    default:
        return nullptr;
    }
}

// Adds only the four counts. The target's ID, name and flags stay as they were.
void AddCounts(SScoreInfo& to, const SScoreInfo& from)
{
    to.Correct += from.Correct;
    to.PartiallyCorrect += from.PartiallyCorrect;
    to.Incorrect += from.Incorrect;
    to.Unanswered += from.Unanswered;
}

} // namespace

// Merges a row into the table by ID. A row already there gets the counts added and keeps its name.
// A new row takes its name from the chapter, the Total label or the summary names, checked in that
// order. An ID that is none of these is logged and dropped with false. Example: two rows of ID 3,
// each with Correct 1, give one chapter-3 row with Correct 2.
bool AddScoreToArray(const CItemsArray2& items, CScoreInfoArray& rows, const SScoreInfo& row)
{
    for (SScoreInfo& existing : rows)
    {
        if (existing.ID == row.ID)
        {
            AddCounts(existing, row);
            return true;
        }
    }
    SScoreInfo added = row;
    SCategoryInfo chapter;
    if (items.GetCategoryInfo(row.ID, chapter))
    {
        added.Name = chapter.Name;
        added.isCurrent = items.GetActiveCategory() == row.ID ? 1 : 0;
    }
    else if (row.ID == kScoreTotal)
    {
        added.Name = "Total";
        added.isCurrent = items.GetActiveCategory() == kAllCategoriesID ? 1 : 0;
    }
    else if (const char* name = SummaryName(row.ID))
    {
        added.Name = name;
    }
    else
    {
        WriteLog("AddScoreToArray (CItemsArray) - worng categoty number - " + lf::sys::NumberText(row.ID));
        return false;
    }
    rows.Add(added);
    return true;
}

// Rebuilds m_ScoreRows from scratch. Each counted question is one that is neither deleted nor in
// trash and has an answer list. These make one row per chapter, then a filter row for the current
// view and, when the whole book is counted, the Total row. With allChapters false and one chapter
// chosen, only that chapter is counted.
bool CItemsArray2::RefreshScoreData(bool allChapters)
{
    m_ScoreRows.RemoveAll();
    SScoreInfo total;
    total.ID = kScoreTotal;
    SScoreInfo filter;

    const std::int32_t chapterFilter = m_Preferences.currentCategory;
    for (std::int32_t i = 0; i < m_Items.GetSize(); ++i)
    {
        CBaseItem* item = m_Items[i];
        if (item->TestStatus(qsDeleted | qsInTrash) || !item->HasAnswerList())
            continue;
        if (!allChapters && chapterFilter != kAllCategoriesID && item->GetCategoryID() != chapterFilter)
            continue;
        SScoreInfo row;
        row.ID = item->GetCategoryID();
        // An unanswered question counts as Unanswered whatever its stored result.
        if (!item->IsAnswered())
        {
            row.Unanswered = 1;
        }
        else
        {
            // A result that is not graded (-1) counts nowhere.
            switch (item->GetResult())
            {
            case 1:
                row.Correct = 1;
                break;
            case 2:
                row.PartiallyCorrect = 1;
                break;
            case 0:
                row.Incorrect = 1;
                break;
            default:
                break;
            }
        }
        // The total takes every counted question, whatever the view.
        AddCounts(total, row);
        // The filter row counts the questions the session took, also those its Cycle mode has dropped
        // since: at the end of a Cycle Test none is left in the sequence.
        if (item->IsInSequence() || RowAt(i).inSession != 0)
            AddCounts(filter, row);
        // Merged even when it counts nothing, so that its chapter gets a row.
        AddScoreToArray(*this, m_ScoreRows, row);
    }
    // With no counted question, neither the filter row nor Total is added and the table stays
    // empty.
    if (m_ScoreRows.GetSize() == 0)
        return false;

    const std::int32_t mode = m_Preferences.currentMode;
    const bool study = mode == eamTestMode || mode == eamReviewMode || mode == eamLearnMode;
    std::int32_t filterID = 0;
    const auto view = static_cast<EViewFilter>(m_Preferences.currentView);
    switch (view)
    {
    case EViewFilter::All:
        break;
    case EViewFilter::Marked:
        filterID = kScoreMarked;
        break;
    case EViewFilter::AnsweredOrCorrect:
    case EViewFilter::UnansweredOrIncorrect:
        // Only Test, Review and Learn give these views a summary row. Test splits by answered,
        // Review and Learn by correct. Example: UnansweredOrIncorrect in Learn mode gives
        // Incorrect (-9).
        if (!study)
        {
            WriteLog("CItemsArray::RefreshScoreData() - ERROR: Score work for Test/Review/Learn modes only.");
            break;
        }
        if (view == EViewFilter::AnsweredOrCorrect)
            filterID = mode == eamTestMode ? kScoreAnswered : kScoreCorrect;
        else
            filterID = mode == eamTestMode ? kScoreUnanswered : kScoreIncorrect;
        break;
    default:
        WriteLog("CItemsArray::RefreshScoreData() - ERROR: wrong 'm_Preferences.currentView' value");
        break;
    }
    // filterID stays 0 for the All view, an unknown view or another mode, and then the gathered
    // filter counts are not shown.
    if (filterID != 0)
    {
        filter.ID = filterID;
        filter.isFilterRow = 1;
        AddScoreToArray(*this, m_ScoreRows, filter);
    }
    // Total is shown only when the whole book is counted. Its current flag says whether all
    // chapters are the active choice.
    if (chapterFilter == kAllCategoriesID || allChapters)
    {
        total.isTotalRow = 1;
        AddScoreToArray(*this, m_ScoreRows, total);
    }
    return true;
}

bool CItemsArray2::GetScoreItem(std::int32_t index, SScoreInfo& row) const
{
    // An index outside the table gives false and leaves row untouched.
    if (index < 0 || index >= m_ScoreRows.GetSize())
        return false;
    row = m_ScoreRows[index];
    return true;
}

// ---------------------------------------------------------------------------------------------------------
// The Test clock

void CItemsArray2::SetTimer(bool on, bool showElapsed, std::uint32_t startTick, std::uint32_t limitSeconds)
{
    m_Timer.limit = limitSeconds;
    m_Timer.start = startTick;
    // Remaining starts at the full limit until GetTimerText first works it out.
    m_Timer.remaining = limitSeconds;
    m_Timer.showElapsed = showElapsed ? 1 : 0;
    m_Timer.on = on ? 1 : 0;
}

// Gives empty text outside Test mode or with the clock off. Otherwise it recomputes remaining on
// each call, so remaining is only as fresh as the last call.
std::string CItemsArray2::GetTimerText(bool forceRemaining)
{
    if (m_Preferences.currentMode != eamTestMode || !m_Timer.on)
        return std::string();
    // Unsigned subtraction keeps the time used right across one wrap of the tick counter.
    std::uint32_t used = (lf::sys::Services().TickCount() - m_Timer.start) / 1000u;
    // Past the limit, used is held at the limit and remaining at zero. Example: limit 45 and 60
    // seconds used give used 45, remaining 0.
    if (used > m_Timer.limit)
    {
        used = m_Timer.limit;
        m_Timer.remaining = 0;
    }
    else
    {
        m_Timer.remaining = m_Timer.limit - used;
    }
    // Shows the remaining time unless the clock is set to show elapsed time, and forceRemaining
    // overrides that setting. Example: limit 600 and 120 used show 120, or 480 when forced.
    const std::uint32_t shown = !m_Timer.showElapsed || forceRemaining ? m_Timer.remaining : used;
    return SecondsToTimeText(shown);
}

std::string CItemsArray2::GetTimerLimitText() const
{
    return SecondsToTimeText(m_Timer.limit);
}
