// The item factory: one place that knows which class stands for which kind.
#include "model/items/Datatypes.h"
#include "model/items/Datatypes_Kinds.h"
#include "model/items/KindTraits.h"

std::unique_ptr<CBaseItem> MakeItemOfKind(EQuestionType kind)
{
    // Each listed kind maps to its own class; the switch has no default, so a value outside these
    // enumerators, such as one cast from an unknown stored number, reaches the end.
    switch (kind)
    {
    case EQuestionType::qtMultipleChoice:
        return std::make_unique<CMultipleChoiceItem>();
    case EQuestionType::qtTrueFalse:
        return std::make_unique<CTrueFalseItem>();
    case EQuestionType::qtDescription:
        return std::make_unique<CDescriptionItem>();
    case EQuestionType::qtEssay:
        return std::make_unique<CEssayItem>();
    case EQuestionType::qtShortAnswer:
        return std::make_unique<CShortAnswerItem>();
    case EQuestionType::qtMatching:
        return std::make_unique<CMatchingItem>();
    case EQuestionType::qtCalculated:
        return std::make_unique<CCalculatedItem>();
    case EQuestionType::qtNumerical:
        return std::make_unique<CNumericalItem>();
    case EQuestionType::qtRandomShortAnswerMatching:
        return std::make_unique<CRandomShortAnswerMatchingItem>();
    case EQuestionType::qtEmbedded:
        return std::make_unique<CEmbeddedItem>();
    }
    // Callers get nullptr for such a kind and must check it before use.
    return nullptr;
}
