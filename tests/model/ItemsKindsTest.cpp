// Description, essay, random short-answer matching and embedded-answers items, and which kinds take part
// in which phase.
#include "model/items/Datatypes.h"
#include "model/items/Datatypes_Kinds.h"
#include "tests/model/ItemBuilder.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>

namespace
{

using lf::test::PrintTo;

// Reads the item's current common answer info first and writes it back with only the typed text
// changed, so every other field already set on the item is kept.
void SetTyped(CBaseItem& item, const std::string& text)
{
    SCommonUserAnswerInfo info = item.GetCommonUserAnswerInfo();
    info.UserAnswer = text;
    item.SetCommonUserAnswerInfo(info);
}

// --- The factory: the class of each kind, stated here apart from the factory's own switch ---

template <class T> bool Is(const std::unique_ptr<CBaseItem>& item)
{
    // An empty pointer counts as a mismatch, so a factory that returns nothing fails the check
    // instead of being dereferenced.
    if (!item)
        return false;
    // typeid of a reference to a polymorphic object gives its dynamic class, and the == test
    // demands that exact class, so a subclass of T would not pass.
    const CBaseItem& object = *item;
    return typeid(object) == typeid(T);
}

TEST(ItemFactory, MakesTheClassOfEachKindAndNothingForOtherCodes)
{
    EXPECT_TRUE(Is<CMultipleChoiceItem>(MakeItemOfKind(EQuestionType::qtMultipleChoice)));
    EXPECT_TRUE(Is<CTrueFalseItem>(MakeItemOfKind(EQuestionType::qtTrueFalse)));
    EXPECT_TRUE(Is<CDescriptionItem>(MakeItemOfKind(EQuestionType::qtDescription)));
    EXPECT_TRUE(Is<CEssayItem>(MakeItemOfKind(EQuestionType::qtEssay)));
    EXPECT_TRUE(Is<CShortAnswerItem>(MakeItemOfKind(EQuestionType::qtShortAnswer)));
    EXPECT_TRUE(Is<CMatchingItem>(MakeItemOfKind(EQuestionType::qtMatching)));
    EXPECT_TRUE(Is<CCalculatedItem>(MakeItemOfKind(EQuestionType::qtCalculated)));
    EXPECT_TRUE(Is<CNumericalItem>(MakeItemOfKind(EQuestionType::qtNumerical)));
    EXPECT_TRUE(
        Is<CRandomShortAnswerMatchingItem>(MakeItemOfKind(EQuestionType::qtRandomShortAnswerMatching)));
    EXPECT_TRUE(Is<CEmbeddedItem>(MakeItemOfKind(EQuestionType::qtEmbedded)));
    // Codes below the range (-1 and 0), one past the code of kLastQuestionType and 255 all give no
    // kind, so 0 is not a valid kind code.
    for (const int code : {-1, 0, QuestionTypeCode(kLastQuestionType) + 1, 255})
        EXPECT_FALSE(QuestionTypeFromCode(code)) << code;
}

// --- Availability per phase, over every kind ---

// The readers fill an answer where it stands instead of adding a filled one: for every kind that is the
// same as adding an empty answer, which a list appends, a one-answer kind takes in place of its answer and
// the other kinds refuse.
TEST(ItemAnswers, AddingAnEmptyAnswerInPlaceMatchesAddingAnEmptyOne)
{
    // Both items of each kind get the same filled answer first, so a one-answer kind already holds
    // an answer when the empty one arrives and any replacement shows in the comparison.
    for (const EQuestionType kind : kQuestionTypes)
    {
        SCOPED_TRACE(CBaseItem::GetQuestionTypeName(kind));
        const std::unique_ptr<CBaseItem> added = MakeItemOfKind(kind);
        const std::unique_ptr<CBaseItem> inPlace = MakeItemOfKind(kind);
        const SAnswerItem filled{7, "text", "1", "feedback", "0.5", "1"};
        added->AddAnswer(filled);
        inPlace->AddAnswer(filled);

        // The empty answer is added in two ways: AddAnswer reports acceptance as a bool, while
        // AddEmptyAnswer reports it as a non-null pointer, so the two must agree and leave equal
        // counts.
        const bool accepted = added->AddAnswer(SAnswerItem());
        SAnswerItem* const answer = inPlace->AddEmptyAnswer();
        ASSERT_EQ(answer != nullptr, accepted);
        ASSERT_EQ(inPlace->GetAnswerCount(), added->GetAnswerCount());
        if (!answer)
            continue;
        SAnswerItem* last = nullptr;
        // The pointer handed back must be the last answer: the appended entry for a list kind, or
        // index 0 for a one-answer kind whose count stays 1.
        ASSERT_TRUE(inPlace->GetAnswer(inPlace->GetAnswerCount() - 1, last));
        EXPECT_EQ(answer, last);
        // Every answer is compared field by field, including the filled one, so a kind that
        // overwrote or reordered answers on the in-place path would differ here.
        for (std::int32_t i = 0; i < added->GetAnswerCount(); ++i)
        {
            SAnswerItem* expected = nullptr;
            SAnswerItem* actual = nullptr;
            ASSERT_TRUE(added->GetAnswer(i, expected));
            ASSERT_TRUE(inPlace->GetAnswer(i, actual));
            EXPECT_EQ(actual->ID, expected->ID);
            EXPECT_EQ(actual->AnswerText, expected->AnswerText);
            EXPECT_EQ(actual->Correct, expected->Correct);
            EXPECT_EQ(actual->Feedback, expected->Feedback);
            EXPECT_EQ(actual->Tolerance, expected->Tolerance);
            EXPECT_EQ(actual->UserAnswer, expected->UserAnswer);
        }
    }
}

// One row per kind, giving its expected class and its phase table.
struct AvailabilityCase
{
    const char* name;
    // Each string has six characters, read at phase + 1. For example, "000010" has its only '1' at
    // index 4, which is phase 3, Edit.
    EQuestionType kind;
    // Phases -1, 0 Test, 1 Review, 2 Flash, 3 Edit, 4, as a string of '1' (yes) and '0' (no).
    const char* available;
    // Uses the same layout as available: one character per phase from -1 to 4.
    const char* answerable;
};

class KindAvailability : public testing::TestWithParam<AvailabilityCase>
{
};

TEST_P(KindAvailability, FollowsThePhaseTable)
{
    const auto& c = GetParam();
    auto item = MakeItemOfKind(c.kind);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->GetQuestionType(), c.kind);
    // The loop also checks phases -1 and 4, just outside the named range; every row expects '0'
    // there.
    for (int phase = -1; phase <= 4; ++phase)
    {
        SCOPED_TRACE("phase " + std::to_string(phase));
        // A kind can be available in a phase without being answerable there, as the
        // random-matching row shows.
        EXPECT_EQ(item->IsAvailableInPhase(phase), c.available[phase + 1] == '1');
        EXPECT_EQ(item->IsAnswerableInPhase(phase), c.answerable[phase + 1] == '1');
    }
}

// The eight ordinary kinds are available and answerable in phases 0 to 3; random matching appears
// only in Edit and is never answerable; embedded is both only in Edit.
INSTANTIATE_TEST_SUITE_P(
    Items, KindAvailability,
    testing::Values(AvailabilityCase{"MultipleChoice", EQuestionType::qtMultipleChoice, "011110", "011110"},
                    AvailabilityCase{"TrueFalse", EQuestionType::qtTrueFalse, "011110", "011110"},
                    AvailabilityCase{"Description", EQuestionType::qtDescription, "011110", "011110"},
                    AvailabilityCase{"Essay", EQuestionType::qtEssay, "011110", "011110"},
                    AvailabilityCase{"ShortAnswer", EQuestionType::qtShortAnswer, "011110", "011110"},
                    AvailabilityCase{"Matching", EQuestionType::qtMatching, "011110", "011110"},
                    AvailabilityCase{"Calculated", EQuestionType::qtCalculated, "011110", "011110"},
                    AvailabilityCase{"Numerical", EQuestionType::qtNumerical, "011110", "011110"},
                    AvailabilityCase{"RandomMatchingOnlyInEditAndNeverAnswered",
                                     EQuestionType::qtRandomShortAnswerMatching, "000010", "000000"},
                    AvailabilityCase{"EmbeddedOnlyInEdit", EQuestionType::qtEmbedded, "000010", "000010"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- What the simple kinds report about themselves ---

struct SimpleKindCase
{
    const char* name;
    EQuestionType kind;
    // The result -1 stands for not graded, as opposed to 0 for graded wrong; a correctCount of -1
    // goes with the kinds that have no answer list.
    int result;
    bool hasAnswerList;
    bool typed;
    int answerCount;
    int correctCount;
    const char* typeName;
};

class SimpleKind : public testing::TestWithParam<SimpleKindCase>
{
};

TEST_P(SimpleKind, ReportsItsGradeAndAnswerShape)
{
    const auto& c = GetParam();
    auto item = MakeItemOfKind(c.kind);
    ASSERT_TRUE(item);
    // Something typed makes no difference to kinds that take no answer.
    if (c.kind != EQuestionType::qtEssay)
        SetTyped(*item, "typed anyway");
    EXPECT_EQ(item->IsAnswered(), false);
    // Each kind here has to report the expected result even though typed text was set on it.
    EXPECT_EQ(item->GetResult(), c.result);
    EXPECT_EQ(item->HasAnswerList(), c.hasAnswerList);
    EXPECT_EQ(item->IsTypedAnswer(), c.typed);
    EXPECT_EQ(item->GetAnswerCount(), c.answerCount);
    EXPECT_EQ(item->GetCorrectAnswerCount(), c.correctCount);
    EXPECT_FALSE(item->IsAllAnswerBlanksIsEmpty());
    EXPECT_FALSE(item->HasUnits());
    EXPECT_EQ(item->GetQuestionTypeName(), c.typeName);
}

INSTANTIATE_TEST_SUITE_P(
    Items, SimpleKind,
    testing::Values(SimpleKindCase{"DescriptionGradesZero", EQuestionType::qtDescription, 0, false, false, 0,
                                   -1, "Description"},
                    SimpleKindCase{"EssayUngraded", EQuestionType::qtEssay, -1, true, true, 1, 1, "Essay"},
                    SimpleKindCase{"RandomMatchingNotGraded", EQuestionType::qtRandomShortAnswerMatching, -1,
                                   false, false, 0, -1, "Random Short-Answer Matching"},
                    SimpleKindCase{"EmbeddedNotGraded", EQuestionType::qtEmbedded, -1, false, false, 0, -1,
                                   "Embedded answers (Cloze)"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Essay ---

struct EssayGradeCase
{
    const char* name;
    const char* correct;
    int result;
};

class EssayGrade : public testing::TestWithParam<EssayGradeCase>
{
};

TEST_P(EssayGrade, IsTheWholeNumberGivenByHand)
{
    CEssayItem essay;
    SAnswerItem answer;
    answer.Correct = GetParam().correct;
    essay.AddAnswer(answer);
    EXPECT_EQ(essay.GetResult(), GetParam().result);
}

// The grade is read as a whole number. Text, fractions, trailing letters and an empty grade all
// give -1. Out-of-range values clamp to 0 to 2, and this includes "99999999999", which is beyond a
// 32-bit int yet still yields 2.
INSTANTIATE_TEST_SUITE_P(Items, EssayGrade,
                         testing::Values(EssayGradeCase{"Incorrect", "0", 0},
                                         EssayGradeCase{"Correct", "1", 1},
                                         EssayGradeCase{"PartlyCorrect", "2", 2},
                                         EssayGradeCase{"EmptyIsNotGraded", "", -1},
                                         EssayGradeCase{"WordIsNotGraded", "abc", -1},
                                         EssayGradeCase{"FractionIsNotGraded", "1.5", -1},
                                         EssayGradeCase{"TrailingTextIsNotGraded", "1x", -1},
                                         EssayGradeCase{"AboveScaleClampedToTwo", "5", 2},
                                         EssayGradeCase{"HugeClampedToTwo", "99999999999", 2},
                                         EssayGradeCase{"NegativeClampedToZero", "-3", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EssayItem, StartsWithoutPenaltyAndCountsTheTypedEssayAsAnswer)
{
    CEssayItem essay;
    EXPECT_EQ(essay.GetPenaltyFactor(), "");
    // A new essay has an empty penalty factor but a default grade of "1".
    EXPECT_EQ(essay.GetDefaultQuestionGrade(), "1");
    EXPECT_FALSE(essay.IsAnswered());
    SetTyped(essay, "My essay");
    EXPECT_TRUE(essay.IsAnswered());
}

TEST(EssayItem, HasExactlyOneAnswerReachedByAnyIndexOrId)
{
    CEssayItem essay;
    SAnswerItem model;
    model.ID = 7;
    model.AnswerText = "Model answer";
    model.Correct = "1";
    model.Feedback = "Well argued";
    ASSERT_TRUE(essay.AddAnswer(model));

    SAnswerItem* inPlace = nullptr;
    // Index 5 is well past the single answer, yet it still reaches it, and the pointer is into the
    // item's own storage: the feedback change shows in the copy below.
    ASSERT_TRUE(essay.GetAnswer(5, inPlace));
    EXPECT_EQ(inPlace->AnswerText, "Model answer");
    inPlace->Feedback = "changed in place";

    SAnswerItem copy;
    std::int32_t index = -1;
    // FindAnswerById returns false when no copy destination is given, even though ID 7 exists.
    EXPECT_FALSE(essay.FindAnswerById(7, nullptr, &index));
    // An ID no answer has still finds the single answer at index 0, so the ID is not what selects
    // it.
    ASSERT_TRUE(essay.FindAnswerById(12345, &copy, &index));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(copy.Feedback, "changed in place");

    SAnswerItem replacement;
    replacement.ID = 9;
    replacement.AnswerText = "Other";
    ASSERT_TRUE(essay.UpdateAnswer(replacement));
    ASSERT_TRUE(essay.GetAnswer(0, inPlace));
    EXPECT_EQ(inPlace->ID, 9);
    // UpdateAnswer replaces the answer whole, so the Correct field the replacement never set ends
    // up empty instead of keeping "1".
    EXPECT_EQ(inPlace->Correct, ""); // every field is overwritten
    // The one answer cannot be deleted, and the count stays 1.
    EXPECT_FALSE(essay.DeleteAnswer(0));
    EXPECT_EQ(essay.GetAnswerCount(), 1);
}

TEST(EssayItem, ClearEmptiesAnswerGradeAndEssay)
{
    CEssayItem essay;
    SAnswerItem model;
    model.ID = 3;
    model.AnswerText = "Model";
    model.Correct = "2";
    model.Feedback = "f";
    model.Tolerance = "t";
    model.UserAnswer = "u";
    essay.AddAnswer(model);
    essay.SetName("Keep me");
    essay.SetQuestionText("Discuss.");
    SetTyped(essay, "essay text");

    // Clear resets the answer to default values (ID 0, every string empty) and drops the question
    // text and the typed essay. The name is kept, and the empty grade makes the result -1 again.
    ASSERT_TRUE(essay.Clear());
    SAnswerItem* a = nullptr;
    ASSERT_TRUE(essay.GetAnswer(0, a));
    EXPECT_EQ(a->ID, 0);
    EXPECT_EQ(a->AnswerText + a->Correct + a->Feedback + a->Tolerance + a->UserAnswer, "");
    EXPECT_FALSE(essay.IsAnswered());
    EXPECT_EQ(essay.GetResult(), -1);
    EXPECT_EQ(essay.GetQuestionText(), "");
    EXPECT_EQ(essay.GetName(), "Keep me");
}

TEST(EssayItem, CopiesTheOtherEssaysAnswerAndOnlyTheCommonPartOfOtherKinds)
{
    CEssayItem source;
    source.SetName("Source");
    SAnswerItem model;
    model.ID = 4;
    model.AnswerText = "Model";
    model.Correct = "1";
    source.AddAnswer(model);

    CEssayItem target;
    ASSERT_TRUE(target.CopyFrom(&source));
    EXPECT_EQ(target.GetName(), "Source");
    // The result 1 comes from the copied answer's grade "1", which shows the answer itself came
    // across, not just the name.
    EXPECT_EQ(target.GetResult(), 1);
    SAnswerItem* a = nullptr;
    ASSERT_TRUE(target.GetAnswer(0, a));
    EXPECT_EQ(a->AnswerText, "Model");

    // Copying an essay onto itself keeps its answer.
    ASSERT_TRUE(target.CopyFrom(&target));
    ASSERT_TRUE(target.GetAnswer(0, a));
    EXPECT_EQ(a->AnswerText, "Model");

    auto shortAnswer = lf::test::ShortAnswer().name("Short").answer("Paris", "1").build();
    // From another kind only the common part comes over: the name changes to "Short", but the
    // essay keeps "Model" and does not take "Paris".
    ASSERT_TRUE(target.CopyFrom(shortAnswer.get()));
    EXPECT_EQ(target.GetName(), "Short");
    ASSERT_TRUE(target.GetAnswer(0, a));
    EXPECT_EQ(a->AnswerText, "Model");
    // A null source is refused, and CopyFrom returns false.
    EXPECT_FALSE(target.CopyFrom(nullptr));
}

// True/false and essay both hold exactly one answer; neither takes the other's.
TEST(EssayItem, OneAnswerKindsDoNotTakeEachOthersAnswer)
{
    CTrueFalseItem statement;
    statement.SetName("Statement");
    SAnswerItem truth;
    truth.Correct = "1";
    truth.AnswerText = "True";
    statement.AddAnswer(truth);
    statement.SetUserAnswer("1");

    CEssayItem essay;
    SAnswerItem model;
    model.AnswerText = "Model";
    model.Correct = "2";
    essay.AddAnswer(model);

    // The essay takes the statement's name but keeps its own answer, so its grade "2" still gives
    // result 2.
    ASSERT_TRUE(essay.CopyFrom(&statement));
    EXPECT_EQ(essay.GetName(), "Statement");
    SAnswerItem* a = nullptr;
    ASSERT_TRUE(essay.GetAnswer(0, a));
    EXPECT_EQ(a->AnswerText, "Model");
    EXPECT_EQ(essay.GetResult(), 2);

    // Copying in the other direction leaves the statement's "True" answer and its result of 1
    // unchanged.
    ASSERT_TRUE(statement.CopyFrom(&essay));
    ASSERT_TRUE(statement.GetAnswer(0, a));
    EXPECT_EQ(a->AnswerText, "True");
    EXPECT_EQ(statement.GetResult(), 1);

    // Clearing empties the essay's answer but keeps the statement's, whose user choice goes.
    ASSERT_TRUE(essay.Clear());
    ASSERT_TRUE(essay.GetAnswer(0, a));
    EXPECT_EQ(a->AnswerText, "");
    ASSERT_TRUE(statement.Clear());
    ASSERT_TRUE(statement.GetAnswer(0, a));
    EXPECT_EQ(a->AnswerText, "True");
    // The user's choice set earlier with SetUserAnswer("1") is gone after Clear, so the statement
    // is no longer answered.
    EXPECT_FALSE(statement.IsAnswered());
}

// --- Random short-answer matching ---

TEST(RandomShortAnswerMatchingItem, CopiesItsCountAndKeepsItOnClear)
{
    CRandomShortAnswerMatchingItem source;
    // A new item selects 2 questions until told otherwise.
    EXPECT_EQ(source.GetNumberOfQuestionsToSelect(), 2);
    source.SetNumberOfQuestionsToSelect(5);
    source.SetQuestionText("Draw five");

    CRandomShortAnswerMatchingItem target;
    ASSERT_TRUE(target.CopyFrom(&source));
    EXPECT_EQ(target.GetNumberOfQuestionsToSelect(), 5);
    EXPECT_EQ(target.GetQuestionText(), "Draw five");

    // Clear empties the question text but keeps the selection count of 5.
    ASSERT_TRUE(target.Clear());
    EXPECT_EQ(target.GetQuestionText(), "");
    EXPECT_EQ(target.GetNumberOfQuestionsToSelect(), 5);
}

TEST(RandomShortAnswerMatchingItem, TakesOnlyTheCommonPartFromAnotherKind)
{
    CEssayItem essay;
    essay.SetName("Essay");
    CRandomShortAnswerMatchingItem target;
    target.SetNumberOfQuestionsToSelect(7);
    // The essay has no selection count to give, so the target keeps its own 7 and takes only the
    // name.
    ASSERT_TRUE(target.CopyFrom(&essay));
    EXPECT_EQ(target.GetName(), "Essay");
    EXPECT_EQ(target.GetNumberOfQuestionsToSelect(), 7);
}

// --- Embedded answers ---

TEST(EmbeddedItem, ConvertedFromMultipleChoiceKeepsTheQuestionAsExplanation)
{
    auto choice = lf::test::MultipleChoice()
                      .name("Capital")
                      .question("<LFDRoot>Capital of France?</LFDRoot>")
                      .feedback("old explanation")
                      .answer("Paris", "1")
                      .answer("Rome", "0")
                      .build();
    CEmbeddedItem embedded;
    // Converting from multiple choice adds " _copy" to the name and copies the question text into
    // the general feedback, replacing "old explanation". The choices themselves do not come
    // across.
    ASSERT_TRUE(embedded.CopyFrom(choice.get()));
    EXPECT_EQ(embedded.GetName(), "Capital _copy");
    EXPECT_EQ(embedded.GetQuestionText(), "<LFDRoot>Capital of France?</LFDRoot>");
    EXPECT_EQ(embedded.GetGeneralFeedback(), "<LFDRoot>Capital of France?</LFDRoot>");
    EXPECT_EQ(embedded.GetQuestionType(), EQuestionType::qtEmbedded);
}

TEST(EmbeddedItem, FromOtherKindsCopiesOnlyTheCommonPart)
{
    auto shortAnswer = lf::test::ShortAnswer().name("Capital").question("Q").feedback("Why").build();
    CEmbeddedItem embedded;
    // Unlike the multiple-choice case, the name is copied unchanged and the source's own general
    // feedback is kept.
    ASSERT_TRUE(embedded.CopyFrom(shortAnswer.get()));
    EXPECT_EQ(embedded.GetName(), "Capital");
    EXPECT_EQ(embedded.GetGeneralFeedback(), "Why");
    EXPECT_FALSE(embedded.CopyFrom(nullptr));
}

TEST(EmbeddedItem, ClearKeepsTheNameAndEmptiesTheText)
{
    CEmbeddedItem embedded;
    embedded.SetName("Cloze");
    embedded.SetQuestionText("{1:SHORTANSWER:=Paris}");
    // Clear empties the question text, but the name is left as it was.
    ASSERT_TRUE(embedded.Clear());
    EXPECT_EQ(embedded.GetName(), "Cloze");
    EXPECT_EQ(embedded.GetQuestionText(), "");
}

// --- Description ---

TEST(DescriptionItem, CopiesTheCommonPartOfAnyKind)
{
    auto choice = lf::test::MultipleChoice().name("Intro").question("Read this").answer("a", "1").build();
    CDescriptionItem description;
    ASSERT_TRUE(description.CopyFrom(choice.get()));
    EXPECT_EQ(description.GetName(), "Intro");
    EXPECT_EQ(description.GetQuestionText(), "Read this");
    // A description holds no answers, so the one answer of the multiple choice is dropped, and its
    // result is 0.
    EXPECT_EQ(description.GetAnswerCount(), 0);
    EXPECT_EQ(description.GetResult(), 0);
}

} // namespace
