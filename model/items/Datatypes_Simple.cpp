// The kinds with little or no answer logic: description (text only), essay (graded by hand), random
// short-answer matching (a count for a quiz system) and embedded answers (kept, not evaluated).
#include "model/items/Datatypes_Kinds.h"

#include "model/items/Datatypes_Lists.h"
#include "platform/sys/NumberText.h"

#include <charconv>
#include <system_error>

using namespace lf::items;

// ---------------------------------------------------------------------------------------------------------
// CDescriptionItem

CDescriptionItem::CDescriptionItem() : CBaseItem(EQuestionType::qtDescription) {}

CDescriptionItem::~CDescriptionItem() = default;

// ---------------------------------------------------------------------------------------------------------
// CEssayItem

CEssayItem::CEssayItem() : CSingleAnswerItem(EQuestionType::qtEssay)
{
    PenaltyFactor.clear();
}

CEssayItem::~CEssayItem() = default;

void CEssayItem::ClearAnswers()
{
    m_Answer = SAnswerItem();
}

bool CEssayItem::IsAnswered() const
{
    return !CommonAnswer.UserAnswer.empty();
}

namespace
{

// The result an essay's hand grade gives: -1 while it is not a whole number (empty included), else the
// grade kept within 0..2 (a grade typed by hand may lie outside the scale; the callers count only -1..2).
int EssayResult(const std::string& handGrade)
{
    long long grade = 0;
    if (!lf::sys::ReadNumber(handGrade, grade))
        return -1;
    if (grade < 0)
        return 0;
    if (grade > 2)
        return 2;
    return static_cast<int>(grade);
}

} // namespace

int CEssayItem::GetResult()
{
    return EssayResult(m_Answer.Correct);
}

bool CEssayItem::CanBeAnsweredRight() const
{
    return IsCreditedResult(EssayResult(m_Answer.Correct));
}

// ---------------------------------------------------------------------------------------------------------
// CEditOnlyItem

bool CEditOnlyItem::IsAvailableInPhase(int phase) const
{
    return PhaseFromNumber(phase) == EPhase::Edit;
}

// ---------------------------------------------------------------------------------------------------------
// CRandomShortAnswerMatchingItem

CRandomShortAnswerMatchingItem::CRandomShortAnswerMatchingItem()
    : CEditOnlyItem(EQuestionType::qtRandomShortAnswerMatching)
{
}

CRandomShortAnswerMatchingItem::~CRandomShortAnswerMatchingItem() = default;

bool CRandomShortAnswerMatchingItem::IsAnswerableInPhase(int) const
{
    return false;
}

bool CRandomShortAnswerMatchingItem::CopyFrom(const CBaseItem* other)
{
    if (!CBaseItem::CopyFrom(other))
        return false;
    if (const auto* source = dynamic_cast<const CRandomShortAnswerMatchingItem*>(other))
        NumberOfQuestionsToSelect = source->NumberOfQuestionsToSelect;
    return true;
}

bool CRandomShortAnswerMatchingItem::Clear()
{
    return ClearWithAnswers();
}

// ---------------------------------------------------------------------------------------------------------
// CEmbeddedItem

CEmbeddedItem::CEmbeddedItem() : CEditOnlyItem(EQuestionType::qtEmbedded) {}

CEmbeddedItem::~CEmbeddedItem() = default;

bool CEmbeddedItem::IsAnswerableInPhase(int phase) const
{
    return PhaseFromNumber(phase) == EPhase::Edit;
}

bool CEmbeddedItem::CopyFrom(const CBaseItem* other)
{
    if (!CBaseItem::CopyFrom(other))
        return false;
    if (other->GetQuestionType() == EQuestionType::qtMultipleChoice)
    {
        Name += " _copy";
        GeneralFeedback = QuestionText;
    }
    return true;
}
