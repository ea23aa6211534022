// The choice kinds: multiple choice (graded on which choices are marked) and true/false.
#include "model/items/Datatypes.h"

#include "model/items/Datatypes_Lists.h"
#include "model/items/Grades.h"

using namespace lf::items;

// ---------------------------------------------------------------------------------------------------------
// CMultipleChoiceItem

CMultipleChoiceItem::CMultipleChoiceItem() : CAnswerListItem(EQuestionType::qtMultipleChoice, false, false) {}

CMultipleChoiceItem::~CMultipleChoiceItem() = default;

void CMultipleChoiceItem::ShuffleAnswers()
{
    ShuffleArray(m_Answers);
}

// The base part is cleared first, then every choice's mark.
void CMultipleChoiceItem::ClearUserAnswer()
{
    CBaseItem::ClearUserAnswer();
    for (auto& a : m_Answers)
        a.UserAnswer.clear();
}

bool CMultipleChoiceItem::IsAnswered() const
{
    // Only the text "1" counts as a mark; "0" and empty are both unmarked.
    for (const auto& a : m_Answers)
        if (a.UserAnswer == "1")
            return true;
    return false;
}

int CMultipleChoiceItem::GetResult()
{
    if (!IsAnswered())
        return -1;
    // Each choice gives a decision: a marked credited choice or an unmarked uncredited one is right, the
    // other two combinations wrong (an unmarked uncredited choice decides nothing). All right grades 1, all
    // wrong 0, mixed 2. A negative grade is a penalty: marking it is never right.
    CDecisionFold fold;
    for (const auto& a : m_Answers)
    {
        const bool marked = a.UserAnswer == "1";
        const bool credited = IsCreditedGrade(a.Correct);
        // Choices neither marked nor credited are skipped, and once Add returns false the
        // remaining choices are not examined. Marking credited A but not credited B gives one
        // right and one wrong decision, so the grade is 2.
        if ((marked || credited) && !fold.Add(marked && credited))
            break;
    }
    return fold.Result();
}

bool CMultipleChoiceItem::CanBeAnsweredRight() const
{
    for (const auto& a : m_Answers)
        if (IsCreditedGrade(a.Correct))
            return true;
    return false;
}

bool CMultipleChoiceItem::CopyFrom(const CBaseItem* other)
{
    if (!CAnswerListItem::CopyFrom(other))
        return false;
    const auto* source = dynamic_cast<const CMultipleChoiceItem*>(other);
    // Only a multiple-choice source other than this item passes on the feedback texts and the
    // answering options.
    if (!source || source == this)
        return true;
    FeedbackForAnyCorrectResponse = source->FeedbackForAnyCorrectResponse;
    FeedbackForAnyPartiallyCorrectResponse = source->FeedbackForAnyPartiallyCorrectResponse;
    FeedbackForAnyIncorrectResponse = source->FeedbackForAnyIncorrectResponse;
    LetMultipleAnswers = source->LetMultipleAnswers;
    NumberAnswerType = source->NumberAnswerType;
    Shuffle = source->Shuffle;
    return true;
}

bool CMultipleChoiceItem::Clear()
{
    if (!CAnswerListItem::Clear())
        return false;
    // Clear empties only the three feedback texts here; LetMultipleAnswers, NumberAnswerType and
    // Shuffle keep their values.
    FeedbackForAnyCorrectResponse.clear();
    FeedbackForAnyPartiallyCorrectResponse.clear();
    FeedbackForAnyIncorrectResponse.clear();
    return true;
}

bool CMultipleChoiceItem::IsRightChoice(std::int32_t index)
{
    SAnswerItem* choice = nullptr;
    // False when GetAnswer finds no choice at index.
    return GetAnswer(index, choice) && IsCreditedGrade(choice->Correct);
}

bool CMultipleChoiceItem::ToggleUserChoice(std::int32_t i, SAnswerItem*& choice, bool force)
{
    if (i < 0 || i >= m_Answers.GetSize())
        return false;
    choice = &m_Answers.ElementAt(i);
    // An unmarked choice, empty included, becomes "1"; a marked one becomes "0".
    choice->UserAnswer = choice->UserAnswer == "1" ? "0" : "1";
    // Multiple marks are allowed only when LetMultipleAnswers is nonzero and force is off.
    if (LetMultipleAnswers != 0 && !force)
        return true;
    // Otherwise every other choice is unmarked, so at most one stays marked; toggling the marked
    // one leaves none.
    for (std::int32_t k = 0; k < m_Answers.GetSize(); ++k)
        if (k != i)
            m_Answers[k].UserAnswer = "0";
    return true;
}

// ---------------------------------------------------------------------------------------------------------
// CTrueFalseItem

CTrueFalseItem::CTrueFalseItem() : CSingleAnswerItem(EQuestionType::qtTrueFalse)
{
    PenaltyFactor = "1";
}

CTrueFalseItem::~CTrueFalseItem() = default;

void CTrueFalseItem::ClearUserAnswer()
{
    CBaseItem::ClearUserAnswer();
    m_Answer.UserAnswer.clear();
}

bool CTrueFalseItem::IsAnswered() const
{
    // Any text counts, "0" included.
    return !m_Answer.UserAnswer.empty();
}

int CTrueFalseItem::GetResult()
{
    // An empty statement is stored as "0" before comparing, so the item itself changes.
    if (m_Answer.Correct.empty())
        m_Answer.Correct = "0";
    // The texts are compared exactly and the grade is 0 or 1: with statement "1", the answer "1"
    // grades 1, while "true" or an empty answer grades 0.
    return m_Answer.UserAnswer == m_Answer.Correct ? 1 : 0;
}

bool CTrueFalseItem::CopyFrom(const CBaseItem* other)
{
    if (!CSingleAnswerItem::CopyFrom(other))
        return false;
    // The two feedback texts are copied only from a true/false source.
    if (const auto* source = dynamic_cast<const CTrueFalseItem*>(other))
    {
        FeedbackForTheResponseTrue = source->FeedbackForTheResponseTrue;
        FeedbackForTheResponseFalse = source->FeedbackForTheResponseFalse;
    }
    return true;
}

bool CTrueFalseItem::IsEqual(const CBaseItem* other, bool compareTimes, bool compareLayers,
                             bool compareCategory, bool compareAnswers, bool compareFeedback,
                             bool compareOwner) const
{
    if (!CBaseItem::IsEqual(other, compareTimes, compareLayers, compareCategory, compareAnswers,
                            compareFeedback, compareOwner))
        return false;
    const auto* o = dynamic_cast<const CTrueFalseItem*>(other);
    return o && (!compareAnswers || SameAnswerContent(m_Answer, o->m_Answer));
}

bool CTrueFalseItem::IsRightChoice(std::int32_t index)
{
    const std::string& statement = m_Answer.Correct;
    // Index 1 is right for the statement "1", and index 0 for any other statement, empty included.
    return (index == 1 && statement == "1") || (index == 0 && statement != "1");
}

bool CTrueFalseItem::SetUserAnswer(const std::string& text)
{
    // The text is stored as given, without checking it; true.
    m_Answer.UserAnswer = text;
    return true;
}
