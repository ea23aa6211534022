/*
 * Builds one SKindTraits row per question kind at compile time and hands the rows out by kind.
 * Each builder starts from a default SKindTraits and sets only the names and flags where its kind
 * differs, so an unset field keeps the struct's default. kKinds holds the rows in code order. Two
 * static_asserts stop the build if a row stands at another code's index or lacks a required name.
 * KindTraitsOf indexes the table directly.
 */
#include "model/items/KindTraits.h"

namespace
{

// Only this row sets inEveryStyle and choiceStyleFrame, and only it has three feedback texts, for
// correct, partly correct and incorrect responses.
constexpr SKindTraits MultipleChoiceTraits()
{
    SKindTraits t;
    t.kind = EQuestionType::qtMultipleChoice;
    t.name = "Multiple Choice";
    t.newMenuItem = "MultipleChoice1";
    t.duplicateMenuItem = "m_pDuplicateToMultipleChoiceMenuItem";
    t.convertMenuItem = "m_pConvertToMultipleChoiceMenuItem";
    t.listLetters = "MC";
    t.listColour = 0x3465A4;
    t.choiceTable = true;
    t.answerSlots = true;
    t.answerFeedback = true;
    t.feedbacks = {"Feedback for any correct response", "Feedback for any partially correct response",
                   "Feedback for any incorrect response"};
    t.answersFrame = EEditFrame::MultiChoice;
    t.choiceStyleFrame = EEditFrame::MultiChoiceV3;
    t.feedbackFrame = EEditFrame::MultiChoiceFeedback;
    t.inEveryStyle = true;
    t.flashcardAnswer = true;
    return t;
}

// A choice table with no answerSlots or answerFeedback; its two feedback texts belong to the
// responses True and False rather than to answers.
constexpr SKindTraits TrueFalseTraits()
{
    SKindTraits t;
    t.kind = EQuestionType::qtTrueFalse;
    t.name = "True/False";
    t.newMenuItem = "TrueFalse1";
    t.duplicateMenuItem = "m_pDuplicateToTrueFalseMenuItem";
    t.convertMenuItem = "m_pConvertToTrueFalseMenuItem";
    t.listLetters = "TF";
    t.listColour = 0x4E9A06;
    t.choiceTable = true;
    t.feedbacks = {"Feedback for the response 'True'", "Feedback for the response 'False'"};
    t.answersFrame = EEditFrame::TrueFalseAnswer;
    t.feedbackFrame = EEditFrame::TrueFalseFeedback;
    return t;
}

// Only the required names and list look are set, with no answer flags, frames or feedback texts.
constexpr SKindTraits DescriptionTraits()
{
    SKindTraits t;
    t.kind = EQuestionType::qtDescription;
    t.name = "Description";
    t.newMenuItem = "Description1";
    t.duplicateMenuItem = "m_pDuplicateToDescriptionMenuItem";
    t.convertMenuItem = "m_pConvertToDescriptionMenuItem";
    t.listLetters = "D";
    t.listColour = 0x75507B;
    return t;
}

// Typed, but with no answer slots, answers frame or one-line flag; the only row that sets
// flashAnswer, which it turns off.
constexpr SKindTraits EssayTraits()
{
    SKindTraits t;
    t.kind = EQuestionType::qtEssay;
    t.name = "Essay";
    t.newMenuItem = "Essay1";
    t.duplicateMenuItem = "m_pDuplicateToEssayMenuItem";
    t.convertMenuItem = "m_pConvertToEsayMenuItem";
    t.listLetters = "E";
    t.listColour = 0x8F5902;
    t.typedAnswer = true;
    t.feedbacks = {"Feedback"};
    t.feedbackFrame = EEditFrame::EssayFeedback;
    t.flashAnswer = false;
    return t;
}

// Short answer and numerical are the two rows with plainAnswers; both also carry answer slots,
// answer feedback and flashcardAnswer.
constexpr SKindTraits ShortAnswerTraits()
{
    SKindTraits t;
    t.kind = EQuestionType::qtShortAnswer;
    t.name = "Short Answer";
    t.newMenuItem = "ShortAnswer1";
    t.duplicateMenuItem = "m_pDuplicateToShortAnswerMenuItem";
    t.convertMenuItem = "m_pConvertToShortAnswerMenuItem";
    t.listLetters = "SA";
    t.listColour = 0xC4A000;
    t.typedAnswer = true;
    t.oneLineAnswer = true;
    t.plainAnswers = true;
    t.answerSlots = true;
    t.answerFeedback = true;
    t.answersFrame = EEditFrame::ShortAnswer;
    t.flashcardAnswer = true;
    return t;
}

// The only row with pairs; it has answer slots but, unlike multiple choice, no answer feedback and
// no feedback texts.
constexpr SKindTraits MatchingTraits()
{
    SKindTraits t;
    t.kind = EQuestionType::qtMatching;
    t.name = "Matching";
    t.newMenuItem = "Matching1";
    t.duplicateMenuItem = "m_pDuplicateToMatchingMenuItem";
    t.convertMenuItem = "m_pConvertToMatchingMenuItem";
    t.listLetters = "M";
    t.listColour = 0xCE5C00;
    t.choiceTable = true;
    t.pairs = true;
    t.answerSlots = true;
    t.answersFrame = EEditFrame::Matching;
    return t;
}

// Typed, one-line and with units like numerical, but with formula answers and without answer
// slots, answer feedback or flashcardAnswer.
constexpr SKindTraits CalculatedTraits()
{
    SKindTraits t;
    t.kind = EQuestionType::qtCalculated;
    t.name = "Calculated";
    t.newMenuItem = "Calculated1";
    t.duplicateMenuItem = "m_pDuplicateToCalculatedMenuItem";
    t.convertMenuItem = "m_pConvertToCalculatedMenuItem";
    t.listLetters = "C";
    t.listColour = 0xA40000;
    t.typedAnswer = true;
    t.oneLineAnswer = true;
    t.formulaAnswers = true;
    t.units = true;
    t.answersFrame = EEditFrame::Calculated;
    return t;
}

// The only row that sets tolerance; units are set here and for calculated only.
constexpr SKindTraits NumericalTraits()
{
    SKindTraits t;
    t.kind = EQuestionType::qtNumerical;
    t.name = "Numerical";
    t.newMenuItem = "Numerical1";
    t.duplicateMenuItem = "m_pDuplicateToNumericalMenuItem";
    t.convertMenuItem = "m_pConvertToNumericalMenuItem";
    t.listLetters = "N";
    t.listColour = 0x204A87;
    t.typedAnswer = true;
    t.oneLineAnswer = true;
    t.plainAnswers = true;
    t.tolerance = true;
    t.units = true;
    t.answerSlots = true;
    t.answerFeedback = true;
    t.answersFrame = EEditFrame::Numerical;
    t.flashcardAnswer = true;
    return t;
}

// Edit-only like the embedded kind, in line with CEditOnlyItem, which is available only in the
// Edit phase; this is the only row hidden in menus.
constexpr SKindTraits RandomShortAnswerMatchingTraits()
{
    SKindTraits t;
    t.kind = EQuestionType::qtRandomShortAnswerMatching;
    t.name = "Random Short-Answer Matching";
    t.newMenuItem = "RandomShortAnswerMatching1";
    t.duplicateMenuItem = "m_pDuplicateToRandomShortAnswerMatchingMenuItem";
    t.convertMenuItem = "m_pConvertToRandomShortAnswerMatchingMenuItem";
    t.listLetters = "R";
    t.listColour = 0x5C3566;
    t.hiddenInMenus = true;
    t.answersFrame = EEditFrame::RandomShortAnswerMatching;
    t.editOnly = true;
    return t;
}

// Edit-only with no answers frame, unlike the random short-answer row; the only row that sets
// warnsWhenMade.
constexpr SKindTraits EmbeddedTraits()
{
    SKindTraits t;
    t.kind = EQuestionType::qtEmbedded;
    t.name = "Embedded answers (Cloze)";
    t.newMenuItem = "EmbeddedanswersCloze1";
    t.duplicateMenuItem = "m_pDuplicateToEmbadedMenuItem";
    t.convertMenuItem = "m_pConvertToEmbadedMenuItem";
    t.listLetters = "EA";
    t.listColour = 0x555753;
    t.warnsWhenMade = true;
    t.editOnly = true;
    return t;
}

// One row for each kind, in the order of the codes.
constexpr std::array<SKindTraits, kQuestionKindCount> kKinds = {
    MultipleChoiceTraits(), TrueFalseTraits(),   DescriptionTraits(),
    EssayTraits(),          ShortAnswerTraits(), MatchingTraits(),
    CalculatedTraits(),     NumericalTraits(),   RandomShortAnswerMatchingTraits(),
    EmbeddedTraits(),
};

// Each row's kind must map back to its own index, so a reordered kKinds or a kind added out of
// order stops the compile.
constexpr bool RowsInCodeOrder()
{
    for (std::size_t i = 0; i < kKinds.size(); ++i)
        if (QuestionTypeIndex(kKinds[i].kind) != i)
            return false;
    return true;
}
static_assert(RowsInCodeOrder(), "the row of a kind stands at its code");

// A kind added with any of these texts left empty fails to build.
constexpr bool EveryRowNamed()
{
    for (const SKindTraits& row : kKinds)
        if (row.name.empty() || row.newMenuItem.empty() || row.duplicateMenuItem.empty() ||
            row.convertMenuItem.empty() || row.listLetters.empty())
            return false;
    return true;
}
static_assert(EveryRowNamed(),
              "each kind has its name, its three kind-menu items and its list picture's letters");

} // namespace

// No search is needed because rows stand at their codes, and the table has static storage, so the
// reference stays valid for the whole program.
const SKindTraits& KindTraitsOf(EQuestionType kind)
{
    return kKinds[QuestionTypeIndex(kind)];
}
