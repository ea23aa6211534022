// CBaseItem: the fields and operations that all kinds of question share, and the answer-list helpers of
// the kinds that hold lists.
#include "model/items/Datatypes.h"

#include "model/items/Datatypes_Lists.h"
#include "model/items/Grades.h"
#include "model/items/KindTraits.h"
#include "model/support/Log.h"
#include "model/support/SearchText.h"
#include "model/support/Utils.h"
#include "platform/richtext/RichDocument.h"
#include "platform/richtext/RichTextOps.h"
#include "platform/sys/NumberText.h"
#include "platform/sys/SystemServices.h"
#include "platform/sys/TextCase.h"
#include "platform/sys/TextTrim.h"

#include <atomic>
#include <cmath>
#include <string_view>
#include <system_error>

namespace
{

// True only for a non-empty text that XMLTextNeedsSpecialRendering accepts. The empty check skips
// the XML test for fields that hold nothing.
bool TextNeedsSpecialRendering(const std::string& storedText)
{
    return !storedText.empty() && XMLTextNeedsSpecialRendering(storedText);
}

// The words of a stored text (rich-text XML, HTML or plain text), read through a hidden view.
std::string PlainTextOfStoredText(const std::string& storedText)
{
    // A throwaway document serves as the view that GetPlainTextFromXML writes into. Only the plain
    // text it fills is kept, and the view is dropped on return.
    lf::RichDocument view;
    std::string plain;
    GetPlainTextFromXML(storedText, view, plain, false);
    return plain;
}

} // namespace

// Example: at 1104537700 UTC seconds the candidate is 100. If lastItemID is already 100 (two items
// in the same second), the ID becomes 101 and lastItemID becomes 101. A burst of items can push
// IDs ahead of the clock, and later calls keep adding 1 until the clock catches up.
std::uint32_t MakeNewItemID(std::uint32_t& lastItemID)
{
    auto id = static_cast<std::uint32_t>(lf::sys::Services().UtcSeconds() - kItemIdEpochSeconds);
    if (lastItemID >= id)
        id = lastItemID + 1;
    lastItemID = id;
    return id;
}

// ---------------------------------------------------------------------------------------------------------
// Helpers of the kinds with answer lists

namespace lf::items
{

// A decimal number with "." as the decimal point, blanks around it allowed; false for anything else.
bool ReadNumber(const std::string& text, double& value)
{
    // Only blanks and tabs are trimmed, not line breaks. One leading "+" is then removed, so "
    // +2.5 " reaches lf::sys::ReadNumber as "2.5". A blank between the sign and the digits ("+ 2")
    // stays and is left to that reader.
    std::string_view s = text;
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    return lf::sys::ReadNumber(s, value);
}

// The choice between 1 and 2 compares the grade text, not its value. So if "1.0" is credited it
// gives 2, while only the exact text "1" gives 1. A null match or an uncredited grade gives 0.
int GradeOfTypedMatch(const std::string* matchedGrade)
{
    if (!matchedGrade || !IsCreditedGrade(*matchedGrade))
        return 0;
    return *matchedGrade == "1" ? 1 : 2;
}

bool IsTypedCredit(const std::string& grade)
{
    return IsNonZeroGrade(grade) && IsCreditedGrade(grade);
}

std::string LowerSearchText(const SFilterOptions& options)
{
    return lf::sys::LowerCase(options.searchText);
}

// Returns false before building a rich-text view when either text is empty. Only the field's plain
// text is lower-cased here, so lowerSearch must already be lower-case, as LowerSearchText gives
// it.
bool StoredTextContains(const std::string& storedText, const std::string& lowerSearch)
{
    if (lowerSearch.empty() || storedText.empty())
        return false;
    return lf::sys::LowerCase(PlainTextOfStoredText(storedText)).find(lowerSearch) != std::string::npos;
}

// On a bad index answer is left untouched. On success it points into the array itself, so it may
// no longer name the same answer once the list is added to, shortened or cleared.
bool GetListAnswer(CAnswerItemArray& answers, std::int32_t i, SAnswerItem*& answer)
{
    if (i < 0 || i >= answers.GetSize())
        return false;
    answer = &answers.ElementAt(i);
    return true;
}

// A linear scan in list order. With duplicate IDs only the first one is found. Either out-pointer
// may be null.
bool FindListAnswerById(const CAnswerItemArray& answers, std::int32_t id, SAnswerItem* copy,
                        std::int32_t* index)
{
    for (std::int32_t i = 0; i < answers.GetSize(); ++i)
    {
        if (answers[i].ID != id)
            continue;
        if (copy)
            *copy = answers[i];
        if (index)
            *index = i;
        return true;
    }
    return false;
}

// Only the first answer with the ID is overwritten; later duplicates keep their old content.
bool UpdateListAnswer(CAnswerItemArray& answers, const SAnswerItem& answer)
{
    for (auto& a : answers)
    {
        if (a.ID == answer.ID)
        {
            a = answer;
            return true;
        }
    }
    return false;
}

// RemoveAt moves every later answer down one index, so indexes taken before the call are off by
// one past i.
bool DeleteListAnswer(CAnswerItemArray& answers, std::int32_t i)
{
    if (i < 0 || i >= answers.GetSize())
        return false;
    answers.RemoveAt(i);
    return true;
}

std::int32_t CountNonZeroGrades(const CAnswerItemArray& answers)
{
    std::int32_t count = 0;
    for (const auto& a : answers)
        if (IsNonZeroGrade(a.Correct))
            ++count;
    return count;
}

// Only these five fields decide. Any other field of SAnswerItem plays no part.
bool SameAnswerContent(const SAnswerItem& a, const SAnswerItem& b)
{
    return a.ID == b.ID && a.AnswerText == b.AnswerText && a.Correct == b.Correct &&
           a.Feedback == b.Feedback && a.Tolerance == b.Tolerance;
}

// Lists are compared position by position, so the same answers in another order differ. With
// compareAnswers off only the sizes must agree: two lists of three different answers pass.
bool SameAnswerLists(const CAnswerItemArray& a, const CAnswerItemArray& b, bool compareAnswers)
{
    if (a.GetSize() != b.GetSize())
        return false;
    if (!compareAnswers)
        return true;
    for (std::int32_t i = 0; i < a.GetSize(); ++i)
        if (!SameAnswerContent(a[i], b[i]))
            return false;
    return true;
}

// An answer stops the list from being blank when it has a non-zero grade, or text or feedback with
// more than blanks. A non-zero tolerance also counts, but only with toleranceToo. An empty list
// counts as blank.
bool AllAnswersBlank(const CAnswerItemArray& answers, bool toleranceToo)
{
    for (const auto& a : answers)
    {
        if (IsNonZeroGrade(a.Correct))
            return false;
        if (!lf::sys::Trim(a.AnswerText).empty() || !lf::sys::Trim(a.Feedback).empty())
            return false;
        if (toleranceToo && IsNonZeroGrade(a.Tolerance))
            return false;
    }
    return true;
}

// The answer text is searched either as stored (plain typed answers) or through its rich-text
// plain text. Feedback is always read as rich text.
bool AnswersContain(const CAnswerItemArray& answers, const std::string& lowerSearch, bool answerTextIsPlain)
{
    if (lowerSearch.empty())
        return false;
    for (const auto& a : answers)
    {
        if (answerTextIsPlain)
        {
            if (lf::sys::LowerCase(a.AnswerText).find(lowerSearch) != std::string::npos)
                return true;
        }
        else if (StoredTextContains(a.AnswerText, lowerSearch))
        {
            return true;
        }
        if (StoredTextContains(a.Feedback, lowerSearch))
            return true;
    }
    return false;
}

} // namespace lf::items

// ---------------------------------------------------------------------------------------------------------
// CBaseItem

namespace
{
// Atomic, so that an item may be made on any thread.
std::atomic<std::uint64_t> g_LastInstanceSerial{0};
} // namespace

// The serial comes from one atomic pre-increment, so the first item gets 1, 0 is never issued, and
// no two items of a run share a value.
CBaseItem::CBaseItem(EQuestionType questionType)
    : QuestionType(questionType), m_InstanceSerial(++g_LastInstanceSerial)
{
    WhenCreated = lf::sys::Services().UtcSeconds();
    // Copied from WhenCreated rather than read from the clock again, so a new item's two times are
    // always equal.
    LastModified = WhenCreated;
}

CBaseItem::~CBaseItem() = default;

CBaseItem* CBaseItem::SetStatus800()
{
    SetStatus(qsStatus800, true);
    return this;
}

bool CBaseItem::MatchesSearch(const SFilterOptions& options) const
{
    const std::string t = lf::items::LowerSearchText(options);
    if (t.empty())
        return false;
    // The name is plain text; the other fields are stored rich texts, searched through their plain text so
    // that the markup around the words never matches.
    if (options.searchInQuestion && (lf::sys::LowerCase(Name).find(t) != std::string::npos ||
                                     lf::items::StoredTextContains(QuestionText, t)))
        return true;
    if (options.searchInFeedback && lf::items::StoredTextContains(GeneralFeedback, t))
        return true;
    if (options.searchInKeywords && lf::items::StoredTextContains(Keywords, t))
        return true;
    return false;
}

bool CBaseItem::AddAnswer(const SAnswerItem&)
{
    return false;
}

std::int32_t CBaseItem::GetAnswerCount() const
{
    return 0;
}

std::int32_t CBaseItem::GetCorrectAnswerCount() const
{
    return -1;
}

std::int32_t CBaseItem::FindMatchingAnswer(SAnswerItem*&, bool)
{
    return -1;
}

bool CBaseItem::GetAnswer(std::int32_t, SAnswerItem*&)
{
    return false;
}

bool CBaseItem::FindAnswerById(std::int32_t, SAnswerItem*, std::int32_t*) const
{
    return false;
}

bool CBaseItem::UpdateAnswer(const SAnswerItem&)
{
    return false;
}

bool CBaseItem::DeleteAnswer(std::int32_t)
{
    return false;
}

void CBaseItem::ClearAnswers() {}

void CBaseItem::ShuffleAnswers() {}

void CBaseItem::ClearUserAnswer()
{
    CommonAnswer.TimeAnswer = 0;
    CommonAnswer.UserAnswer.clear();
    CommonAnswer.UserAnswerAdditionalInfo.clear();
}

void CBaseItem::ResetCycleCounter()
{
    CycleCounter = 0;
}

// typed follows the raw search text. AppendSearchForm then builds the normalised form in text,
// which may come out empty.
SPreparedSearch::SPreparedSearch(const SFilterOptions& options) : typed(!options.searchText.empty())
{
    if (typed)
        AppendSearchForm(text, options.searchText);
}

bool CBaseItem::MatchesFilter(const SFilterOptions& options) const
{
    return MatchesFilter(options, SPreparedSearch(options));
}

// result starts false and only a test that actually runs sets it. Options with no usable search
// and no problem query therefore match no item. If a search is typed but the item's search text is
// not built, the search is skipped and only a query can let the item pass.
bool CBaseItem::MatchesFilter(const SFilterOptions& options, const SPreparedSearch& search) const
{
    bool result = false;
    if (search.typed && IsSearchTextFilled())
    {
        result = search.Finds(GetSearchText());
        if (!result)
            return false;
    }
    const std::int32_t n = options.problemNumber;
    // The four comparisons, in the order of the correct-count and the answer-count queries: =, !=, >, <.
    auto compare = [n](std::int32_t count, int comparison)
    {
        switch (comparison)
        {
        case 0:
            return count == n;
        case 1:
            return count != n;
        case 2:
            return count > n;
        default:
            return count < n;
        }
    };
    // The offset into a range picks the comparison. Example: a query two past AnswerCountEqual
    // gives 2, so an item with 4 answers passes for n 3. The base GetCorrectAnswerCount gives -1,
    // so kinds without answers pass "not equal" and "less" for any n of 0 or more.
    const auto query = static_cast<EProblemQuery>(options.problemKind);
    if (query >= EProblemQuery::CorrectCountEqual && query <= EProblemQuery::CorrectCountLess)
    {
        result = compare(GetCorrectAnswerCount(),
                         options.problemKind - ToNumber(EProblemQuery::CorrectCountEqual));
        if (!result)
            return false;
    }
    if (query >= EProblemQuery::AnswerCountEqual && query <= EProblemQuery::AnswerCountLess)
    {
        result = compare(GetAnswerCount(), options.problemKind - ToNumber(EProblemQuery::AnswerCountEqual));
        if (!result)
            return false;
    }
    if (query == EProblemQuery::EmptyAnswerChoices)
    {
        result = IsAllAnswerBlanksIsEmpty();
        if (!result)
            return false;
    }
    return result;
}

std::int32_t CBaseItem::GetUnitCount() const
{
    return 0;
}

bool CBaseItem::IsAvailableInPhase(int phase) const
{
    return lf::items::IsStudyOrEditPhase(phase);
}

bool CBaseItem::IsAnswerableInPhase(int phase) const
{
    return lf::items::IsStudyOrEditPhase(phase);
}

bool CBaseItem::HasUnits() const
{
    return false;
}

bool CBaseItem::IsTypedAnswer() const
{
    return false;
}

bool CBaseItem::IsRightChoice(std::int32_t)
{
    return false;
}

// The text is trimmed first, so a typed answer of only blanks or line breaks counts as unanswered.
bool CBaseItem::IsAnswered() const
{
    // A field holding nothing but blanks holds no answer.
    return !GradedTypedText(CommonAnswer.UserAnswer).empty();
}

bool CBaseItem::CanBeAnsweredRight() const
{
    return false;
}

bool CBaseItem::IsAllAnswerBlanksIsEmpty() const
{
    return false;
}

// Category, layers and status go through their setters. With a collection attached they reach the
// row, and the order is re-read for category and layers; assigning the fields directly would miss
// both. ID, ID_Str, modifier, times, user answer and search text stay.
bool CBaseItem::CopyFrom(const CBaseItem* other)
{
    if (!other)
        return false;
    SetCategoryID(other->GetCategoryID());
    Name = other->Name;
    QuestionText = other->QuestionText;
    GeneralFeedback = other->GeneralFeedback;
    Keywords = other->Keywords;
    OwnerStr = other->OwnerStr;
    SetLayersStr(other->LayersStr);
    SetQuestionStatus(other->GetQuestionStatus());
    CycleCounter = other->CycleCounter;
    FormatQAXData = other->FormatQAXData;
    EncryptionMethod = other->EncryptionMethod;
    ImageToDisplay = other->ImageToDisplay;
    AudioFileName = other->AudioFileName;
    DefaultQuestionGrade = other->DefaultQuestionGrade;
    PenaltyFactor = other->PenaltyFactor;
    return true;
}

bool CBaseItem::Clear()
{
    QuestionText.clear();
    GeneralFeedback.clear();
    Keywords.clear();
    SetLayersStr(std::string());
    ImageToDisplay.clear();
    AudioFileName.clear();
    DefaultQuestionGrade.clear();
    PenaltyFactor.clear();
    return true;
}

// Calls the base Clear by name, not virtually, so a kind's Clear that calls this cannot recurse.
// ClearAnswers and ClearUserAnswer are virtual and reach the kind's own versions.
bool CBaseItem::ClearWithAnswers()
{
    if (!CBaseItem::Clear())
        return false;
    ClearAnswers();
    ClearUserAnswer();
    return true;
}

// Keywords, the image, the audio file, the grade and the penalty are compared whatever the
// switches say. compareAnswers is left to the kinds.
bool CBaseItem::IsEqual(const CBaseItem* other, bool compareTimes, bool compareLayers, bool compareCategory,
                        bool /*compareAnswers*/, bool compareFeedback, bool compareOwner) const
{
    if (!other || other->QuestionType != QuestionType)
        return false;
    if (compareCategory && GetCategoryID() != other->GetCategoryID())
        return false;
    if (ID_Str != other->ID_Str)
        return false;
    if (compareFeedback && GeneralFeedback != other->GeneralFeedback)
        return false;
    if (Keywords != other->Keywords)
        return false;
    if (compareOwner && (OwnerStr != other->OwnerStr || ModifierStr != other->ModifierStr))
        return false;
    if (compareLayers && LayersStr != other->LayersStr)
        return false;
    if (compareTimes && (WhenCreated != other->WhenCreated || LastModified != other->LastModified))
        return false;
    return ImageToDisplay == other->ImageToDisplay && AudioFileName == other->AudioFileName &&
           DefaultQuestionGrade == other->DefaultQuestionGrade && PenaltyFactor == other->PenaltyFactor;
}

// All six switches are ignored and only the built search texts decide. This holds even when the
// kinds differ.
bool CBaseItem::Compare2(const CBaseItem* other, bool, bool, bool, bool, bool, bool) const
{
    if (!other)
        return false;
    if (IsSearchTextFilled() && other->IsSearchTextFilled())
        return GetSearchText() == other->GetSearchText();
    WriteLog("CBaseItem::Compare2 - m_bSearchTextFilled == false");
    return false;
}

void CBaseItem::ReserveAnswers(std::int32_t) {}

SAnswerItem* CBaseItem::AddEmptyAnswer()
{
    return nullptr;
}

// The calculated kind's answers are never scanned, whatever its HasAnswerList gives. GetAnswer is
// non-const, hence the cast.
bool CBaseItem::NeedsSpecialRendering() const
{
    if (TextNeedsSpecialRendering(QuestionText) || TextNeedsSpecialRendering(GeneralFeedback))
        return true;
    if (QuestionType == EQuestionType::qtCalculated || !HasAnswerList())
        return false;
    // Every kind with a list reaches its answers through the answer slots; they are read only.
    auto* self = const_cast<CBaseItem*>(this);
    for (std::int32_t i = 0; i < GetAnswerCount(); ++i)
    {
        SAnswerItem* answer = nullptr;
        if (self->GetAnswer(i, answer) &&
            (TextNeedsSpecialRendering(answer->AnswerText) || TextNeedsSpecialRendering(answer->Feedback)))
            return true;
    }
    return false;
}

std::string CBaseItem::GetQuestionTypeName() const
{
    return GetQuestionTypeName(QuestionType);
}

std::string CBaseItem::GetQuestionTypeName(EQuestionType questionType)
{
    return std::string(KindTraitsOf(questionType).name);
}

// Example: a status of 0x11 with bits 0x10 turned off becomes 0x01. Unlike the category and layers
// setters, this does not call OrderChanged.
void CBaseItem::SetStatus(std::uint32_t bits, bool on)
{
    std::uint32_t& status = m_pColumns ? AttachedRow().status : QuestionStatus;
    if (on)
        status |= bits;
    else
        status &= ~bits;
}

// -2 matches every item, including those in the Trash with category -10.
bool CBaseItem::IsInCategory(std::int32_t categoryFilter) const
{
    return categoryFilter == GetCategoryID() || categoryFilter == -2;
}

// The stamp goes through SetLastModified, so an attached row re-reads its order.
void CBaseItem::SetModifier(const std::string& name, bool stamp)
{
    ModifierStr = name;
    if (stamp)
        SetLastModified(lf::sys::Services().UtcSeconds());
}

// Works through the virtual count and GetAnswer, so it fits any kind. On the base, with a count of
// 0, it gives -1.
std::int32_t FindFirstCreditedAnswer(CBaseItem& item)
{
    for (std::int32_t i = 0; i < item.GetAnswerCount(); ++i)
    {
        SAnswerItem* answer = nullptr;
        if (item.GetAnswer(i, answer) && IsCreditedGrade(answer->Correct))
            return i;
    }
    return -1;
}

std::string_view GradedTypedText(std::string_view typed)
{
    return lf::sys::TrimView(typed);
}

// Example: credited answers at 1 (empty text) and 3 ("Paris") give 3. If answer 3 were empty too,
// the result would be 1.
std::int32_t FindShownCreditedAnswer(CBaseItem& item)
{
    std::int32_t first = -1;
    for (std::int32_t i = 0; i < item.GetAnswerCount(); ++i)
    {
        SAnswerItem* answer = nullptr;
        if (!item.GetAnswer(i, answer) || !IsCreditedGrade(answer->Correct))
            continue;
        if (!answer->AnswerText.empty())
            return i;
        if (first < 0)
            first = i;
    }
    return first;
}
