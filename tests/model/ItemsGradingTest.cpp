// One grading rule for every kind graded on a typed answer: the same answers graded "1", "0.5" and
// "-0.5" give the same results whether the question is calculated, short answer or numerical, and the
// blanks around a typed answer never decide them. Which questions can be answered right at all.
#include "model/items/Datatypes_Kinds.h"
#include "tests/model/ItemBuilder.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

using lf::test::PrintTo;

template <class Item> std::unique_ptr<CBaseItem> Up(std::unique_ptr<Item> item)
{
    return item;
}

using namespace lf::test;

// The three answers of every kind: 12, 20 and 30, graded "1", "0.5" and "-0.5" (a penalty).
// A calculated question reaches the same values through formulas over {x}, which is 6 in its one data set.
struct GradedAnswer
{
    const char* value;
    const char* formula;
    const char* grade;
};
constexpr GradedAnswer kAnswers[] = {{"12", "{x}*2", "1"}, {"20", "{x}+14", "0.5"}, {"30", "{x}*5", "-0.5"}};

std::unique_ptr<CBaseItem> MakeCalculated()
{
    auto item = std::make_unique<CCalculatedItem>();
    std::int32_t id = 0;
    for (const GradedAnswer& a : kAnswers)
    {
        SCalculatedAnswerItem answer;
        answer.ID = ++id;
        answer.AnswerFormula = a.formula;
        answer.FormulaParams.Tolerance = "0.01";
        answer.FormulaParams.ToleranceType = 1;
        answer.Correct = a.grade;
        SetVariableRange(answer, "x", "1", "10");
        answer.Variables[0].Values.Add("6");
        item->AddCalculatedAnswer(answer);
    }
    return item;
}

std::unique_ptr<CBaseItem> MakeShortAnswer()
{
    auto builder = ShortAnswer();
    for (const GradedAnswer& a : kAnswers)
        builder.answer(a.value, a.grade);
    return builder.build();
}

std::unique_ptr<CBaseItem> MakeNumerical()
{
    auto builder = Numerical();
    for (const GradedAnswer& a : kAnswers)
        builder.value(a.value, a.grade, "0.1");
    return builder.build();
}

struct KindCase
{
    const char* name;
    std::unique_ptr<CBaseItem> (*make)();
};

class TypedAnswerGrading : public testing::TestWithParam<KindCase>
{
};

TEST_P(TypedAnswerGrading, PenaltyGradesWrongAndPartialCreditGradesPartlyRight)
{
    struct
    {
        const char* typed;
        int result;
    } const cases[] = {{"12", 1}, {"20", 2}, {"30", 0}, {"99", 0}};
    for (const auto& c : cases)
    {
        std::unique_ptr<CBaseItem> item = GetParam().make();
        SCommonUserAnswerInfo info;
        info.UserAnswer = c.typed;
        info.UserAnswerAdditionalInfo = "0"; // the data set row of a calculated question
        item->SetCommonUserAnswerInfo(info);
        EXPECT_EQ(item->GetResult(), c.result) << "typed " << c.typed;
    }
}

// The same answers typed with blanks, tabs and line breaks around them: what surrounds a typed answer never
// decides its grade, what lies inside it does, and a field of blanks alone holds no answer.
TEST_P(TypedAnswerGrading, BlanksAroundTheTypedAnswerDoNotDecideItsGrade)
{
    struct
    {
        const char* typed;
        int result;
    } const cases[] = {
        {" 12", 1},    {"12 ", 1},      {"\t12", 1},   {"12\t", 1}, {"\n12", 1}, {"12\n", 1},
        {"12\r\n", 1}, {" \t12\n ", 1}, {"\t20\t", 2}, {"30\n", 0}, {"1 2", 0},  {" 9 9\t", 0},
    };
    for (const auto& c : cases)
    {
        std::unique_ptr<CBaseItem> item = GetParam().make();
        SCommonUserAnswerInfo info;
        info.UserAnswer = c.typed;
        info.UserAnswerAdditionalInfo = "0";
        item->SetCommonUserAnswerInfo(info);
        EXPECT_EQ(item->GetResult(), c.result) << "typed \"" << c.typed << "\"";
        EXPECT_TRUE(item->IsAnswered()) << "typed \"" << c.typed << "\"";
    }
    for (const char* blanks : {" ", "\t", " \t\r\n"})
    {
        std::unique_ptr<CBaseItem> item = GetParam().make();
        SCommonUserAnswerInfo info;
        info.UserAnswer = blanks;
        info.UserAnswerAdditionalInfo = "0";
        item->SetCommonUserAnswerInfo(info);
        EXPECT_FALSE(item->IsAnswered()) << "blanks alone are no answer";
        EXPECT_EQ(item->GetResult(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Items, TypedAnswerGrading,
                         testing::Values(KindCase{"Calculated", MakeCalculated},
                                         KindCase{"ShortAnswer", MakeShortAnswer},
                                         KindCase{"Numerical", MakeNumerical}),
                         [](const auto& info) { return std::string(info.param.name); });

// A short-answer pattern stored with a blank around it, and a matching partner stored or chosen with one,
// grade as without it; blanks inside still count.
TEST(TypedAnswerGrading, BlanksAroundAPatternOrAPartnerDoNotDecideEither)
{
    EXPECT_EQ(ShortAnswer().answer("Moon ", "1").typed("Moon").build()->GetResult(), 1);
    EXPECT_EQ(ShortAnswer().answer("\tNew York", "1").typed("New York\n").build()->GetResult(), 1);
    EXPECT_EQ(ShortAnswer().answer("New York", "1").typed("New  York").build()->GetResult(), 0);

    struct
    {
        const char* chosen;
        const char* match;
        int result;
    } const pairs[] = {{" Moon\t", "Moon", 1}, {"Moon", "Moon\n", 1}, {"Mo on", "Moon", 0}};
    for (const auto& c : pairs)
        EXPECT_EQ(Matching().answer("Earth's", c.match, c.chosen).build()->GetResult(), c.result)
            << "chose \"" << c.chosen << "\" for \"" << c.match << "\"";
    auto blank = Matching().answer("Earth's", "Moon", " \t").answer("Mars'", "Phobos", "Phobos").build();
    EXPECT_EQ(blank->GetResult(), 1) << "a partner of blanks alone is no choice";
    blank->ClearUserAnswer();
    SAnswerItem* pair = nullptr;
    ASSERT_TRUE(blank->GetAnswer(0, pair));
    pair->UserAnswer = "\t";
    EXPECT_FALSE(blank->IsAnswered());
}

std::unique_ptr<CBaseItem> EssayGraded(const char* grade)
{
    auto essay = std::make_unique<CEssayItem>();
    SAnswerItem answer;
    answer.Correct = grade;
    essay->AddAnswer(answer);
    return essay;
}

// A question can be answered right when it has a credited answer the user can give; the rest (no credited
// answer, a text only, an essay not graded yet, the kinds kept for editing) never can.
TEST(TypedAnswerGrading, OnlyAQuestionWithACreditedAnswerCanBeAnsweredRight)
{
    struct
    {
        const char* name;
        std::unique_ptr<CBaseItem> (*make)();
        bool can;
    } const cases[] = {
        {"choice credited", [] { return Up(MultipleChoice().answer("a", "0").answer("b", "0.5").build()); },
         true},
        {"choice with an empty grade", [] { return Up(MultipleChoice().answer("a", "").build()); }, true},
        {"choices not credited",
         [] { return Up(MultipleChoice().answer("a", "0").answer("b", "-0.5").build()); }, false},
        {"true/false", [] { return Up(TrueFalse("0")); }, true},
        {"description", [] { return Up(std::make_unique<CDescriptionItem>()); }, false},
        {"essay not graded", [] { return EssayGraded(""); }, false},
        {"essay graded wrong", [] { return EssayGraded("0"); }, false},
        {"essay graded right", [] { return EssayGraded("1"); }, true},
        {"short answer", [] { return Up(ShortAnswer().answer("*", "-1").answer("Moon", "1").build()); },
         true},
        {"short answer, zero, penalty and no pattern",
         [] { return Up(ShortAnswer().answer("Moon", "0").answer("Sun", "-0.5").answer(" ", "1").build()); },
         false},
        {"short answer graded zero in decimals",
         [] { return Up(ShortAnswer().answer("Moon", "0.0").build()); }, false},
        {"numerical", [] { return Up(Numerical().value("12", "0.5", "").build()); }, true},
        {"numerical penalty only", [] { return Up(Numerical().value("12", "-1", "1").build()); }, false},
        {"calculated", MakeCalculated, true},
        {"calculated without answers", [] { return Up(std::make_unique<CCalculatedItem>()); }, false},
        {"matching", [] { return Up(Matching().answer("Earth's", "").answer("Mars'", "Phobos").build()); },
         true},
        {"matching without partners", [] { return Up(Matching().answer("Earth's", " ").build()); }, false},
        {"random matching", [] { return Up(std::make_unique<CRandomShortAnswerMatchingItem>()); }, false},
        {"embedded answers", [] { return Up(std::make_unique<CEmbeddedItem>()); }, false},
    };
    for (const auto& c : cases)
    {
        std::unique_ptr<CBaseItem> item = c.make();
        EXPECT_EQ(item->CanBeAnsweredRight(), c.can) << c.name;
    }
    // A typed answer matching an answer that cannot grade right does not grade right either.
    EXPECT_EQ(ShortAnswer().answer("Moon", "0.0").typed("Moon").build()->GetResult(), 0);
}

} // namespace
