// Calculated items: the data sets of an answer, random values on their grid, and grading a typed number
// against the formula at the row shown with it.
#include "model/items/Datatypes_Kinds.h"
#include "platform/sys/SystemServices.h"
#include "tests/model/ItemBuilder.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{

using lf::test::PrintTo;

// Builds one variable whose bounds stay text and whose values are appended in the order given, so
// Values[k] is the k-th literal.
SCalculatedVariableItem Variable(std::string name, std::string min, std::string max,
                                 std::initializer_list<const char*> values)
{
    SCalculatedVariableItem v;
    v.Name = std::move(name);
    v.MinValue = std::move(min);
    v.MaxValue = std::move(max);
    for (const char* value : values)
        v.Values.Add(value);
    return v;
}

// Copies the variables in argument order, so Variables[0] is the first one listed; later checks
// index Variables by that order.
SCalculatedAnswerItem Answer(std::initializer_list<SCalculatedVariableItem> variables)
{
    SCalculatedAnswerItem a;
    for (const auto& v : variables)
        a.Variables.Add(v);
    return a;
}

// Gives -1 when FindVariable finds no such name, so a missing variable can be told apart from one
// with an empty value list, which gives 0.
std::int32_t ValueCount(const SCalculatedAnswerItem& answer, const std::string& name)
{
    std::int32_t index = -1;
    return FindVariable(answer, name, index) ? answer.Variables[index].Values.GetSize() : -1;
}

// An unknown name and an empty list both give an empty vector; ValueCount tells the two apart.
std::vector<std::string> Values(const SCalculatedAnswerItem& answer, const std::string& name)
{
    std::vector<std::string> out;
    std::int32_t index = -1;
    if (FindVariable(answer, name, index))
        for (const auto& v : answer.Variables[index].Values)
            out.push_back(v);
    return out;
}

double ToNumber(const std::string& text)
{
    // std::from_chars leaves the target untouched when the text does not start with a number, so
    // such text comes back as NaN; a leading '+' or space also counts as no number here.
    double value = NAN;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Digits after the decimal point; -1 without a point.
int DecimalsOf(const std::string& text)
{
    const auto point = text.find('.');
    // Example: "9.9" has its point at 1 in a size of 3, giving 3 - 1 - 1 = 1; "5." gives 0 and
    // "10" gives -1.
    return point == std::string::npos ? -1 : static_cast<int>(text.size() - point - 1);
}

// --- Rows of the data sets ---

TEST(CalculatedDatasets, CompleteRowsAreTheShortestValueList)
{
    // Rows are the shortest value list: no variables give 0, lists of 3 and 5 give 3, and one
    // empty list forces 0 whatever the others hold.
    EXPECT_EQ(GetDatasetSize(Answer({})), 0);
    EXPECT_EQ(GetDatasetSize(Answer({Variable("x", "1", "10", {"1", "2", "3"}),
                                     Variable("y", "1", "10", {"1", "2", "3", "4", "5"})})),
              3);
    EXPECT_EQ(
        GetDatasetSize(Answer({Variable("x", "1", "10", {"1", "2", "3"}), Variable("y", "1", "10", {})})), 0);
}

TEST(CalculatedDatasets, GenerateAppendsToEveryVariable)
{
    lf::sys::SeedRandom(7);
    auto answer = Answer({Variable("x", "1", "10", {"1.0", "2.0", "3.0"}),
                          Variable("y", "1", "10", {"1.0", "2.0", "3.0", "4.0", "5.0"})});
    // With 3 and 5 values there are 3 complete rows; generating 2 appends two values to the end of
    // each list, giving 5 and 7, so the complete rows become min(5, 7) = 5 and y's new values sit
    // at positions 5 and 6.
    ASSERT_TRUE(GenerateDatasets(answer, 2));
    EXPECT_EQ(ValueCount(answer, "x"), 5);
    EXPECT_EQ(ValueCount(answer, "y"), 7);
    EXPECT_EQ(GetDatasetSize(answer), 5);
    // The old values stay in front; the new ones lie in the range with one decimal.
    EXPECT_EQ(Values(answer, "x")[0], "1.0");
    // Old and new values alike must carry exactly one decimal and lie within x's bounds of 1 to
    // 10.
    for (const auto& v : Values(answer, "x"))
    {
        EXPECT_EQ(DecimalsOf(v), 1) << v;
        EXPECT_TRUE(IsValueInRange("1", "10", v)) << v;
    }
}

TEST(CalculatedDatasets, GenerateWithoutCompleteRowStartsAfresh)
{
    auto answer = Answer({Variable("x", "1", "10", {"1.0", "2.0", "3.0"}), Variable("y", "20", "30", {})});
    ASSERT_TRUE(GenerateDatasets(answer, 2));
    // y had no values, so x's three old values are dropped rather than extended: both lists end
    // with just the 2 fresh values, and y's come from its own bounds 20..30.
    EXPECT_EQ(ValueCount(answer, "x"), 2);
    EXPECT_EQ(ValueCount(answer, "y"), 2);
    for (const auto& v : Values(answer, "y"))
        EXPECT_TRUE(IsValueInRange("20", "30", v)) << v;

    // A count of zero or below still reports success but adds nothing, so the 2 rows stay as they
    // were.
    ASSERT_TRUE(GenerateDatasets(answer, 0));
    ASSERT_TRUE(GenerateDatasets(answer, -3));
    EXPECT_EQ(GetDatasetSize(answer), 2);
}

TEST(CalculatedDatasets, VariableRangeIsSetOrAddedByName)
{
    SCalculatedAnswerItem answer;
    std::string min, max;
    // Asking for the range of an unknown name adds that variable with the bounds "1" and "10" and
    // returns them.
    ASSERT_TRUE(GetVariableRange(answer, "x", min, max));
    EXPECT_EQ(min, "1");
    EXPECT_EQ(max, "10");
    ASSERT_EQ(GetVariableCount(answer), 1);
    EXPECT_EQ(answer.Variables[0].Name, "x");
    EXPECT_EQ(answer.Variables[0].MinValue, "1");
    EXPECT_EQ(answer.Variables[0].MaxValue, "10");

    // Setting an existing name changes its bounds in place; a name that differs only in case adds
    // a second variable, taking the count from 1 to 2.
    ASSERT_TRUE(SetVariableRange(answer, "x", "-5", "5"));
    ASSERT_TRUE(SetVariableRange(answer, "X", "0", "1")); // names are case-sensitive
    EXPECT_EQ(GetVariableCount(answer), 2);
    // Reading the range of an existing variable adds nothing, so the count stays 2.
    ASSERT_TRUE(GetVariableRange(answer, "x", min, max));
    EXPECT_EQ(min + ".." + max, "-5..5");
    EXPECT_EQ(GetVariableCount(answer), 2);
}

TEST(CalculatedDatasets, ValueAccessIsBoundedByTheVariablesOwnList)
{
    // Only min(2, 1) = 1 row is complete here, yet each variable can still be read up to its own
    // list length.
    auto answer = Answer({Variable("x", "1", "10", {"1.0", "2.0"}), Variable("y", "1", "10", {"5.0"})});
    std::string value;
    EXPECT_TRUE(GetDatasetValue(answer, "x", value, 1)); // beyond the complete rows, within x's list
    EXPECT_EQ(value, "2.0");
    // Index 2 equals x's list size and -1 lies below it; both fail, as does the unknown name z.
    EXPECT_FALSE(GetDatasetValue(answer, "x", value, 2));
    EXPECT_FALSE(GetDatasetValue(answer, "x", value, -1));
    EXPECT_FALSE(GetDatasetValue(answer, "z", value, 0));

    // SetDatasetValue overwrites an existing slot; writing past y's single value at index 1 fails
    // instead of appending.
    EXPECT_TRUE(SetDatasetValue(answer, "y", "6.5", 0));
    EXPECT_TRUE(GetDatasetValue(answer, "y", value, 0));
    EXPECT_EQ(value, "6.5");
    EXPECT_FALSE(SetDatasetValue(answer, "y", "7", 1));
    EXPECT_FALSE(SetDatasetValue(answer, "z", "7", 0));

    // ClearDatasets empties every value list but keeps the variables and their bounds.
    ClearDatasets(answer);
    EXPECT_EQ(ValueCount(answer, "x"), 0);
    EXPECT_EQ(GetVariableCount(answer), 2);
}

// One row of the DeleteLastDatasets table: how many values x and y start with, how many rows to
// delete, and how many values each must keep.
struct DeleteCase
{
    const char* name;
    int xValues;
    int yValues;
    int deleteCount;
    int xLeft;
    int yLeft;
};

class DeleteLastDatasetsTable : public testing::TestWithParam<DeleteCase>
{
};

TEST_P(DeleteLastDatasetsTable, LeavesAtLeastOneCompleteRow)
{
    const auto& c = GetParam();
    SCalculatedAnswerItem answer;
    // On an empty answer SetVariableRange adds x first and y second, so Variables[0] is x and
    // Variables[1] is y; their values are the strings "0", "1", ... in order.
    SetVariableRange(answer, "x", "1", "10");
    SetVariableRange(answer, "y", "1", "10");
    for (int i = 0; i < c.xValues; ++i)
        answer.Variables[0].Values.Add(std::to_string(i));
    for (int i = 0; i < c.yValues; ++i)
        answer.Variables[1].Values.Add(std::to_string(i));
    ASSERT_TRUE(DeleteLastDatasets(answer, c.deleteCount));
    EXPECT_EQ(ValueCount(answer, "x"), c.xLeft);
    EXPECT_EQ(ValueCount(answer, "y"), c.yLeft);
    // The front value shows that deletion takes values from the end of each list.
    if (c.yLeft > 0)
    {
        EXPECT_EQ(Values(answer, "y").front(), "0"); // the first values stay
    }
}

// Worked cases: 4 and 4 minus 2 leaves 2 each; asking for 4 or 10 still leaves 1 complete row; 4
// and 6 minus 2 leaves 2 and 4, since each list drops its own last two; with y empty there is no
// complete row and nothing goes; 0 or a negative count removes nothing.
INSTANTIATE_TEST_SUITE_P(Items, DeleteLastDatasetsTable,
                         testing::Values(DeleteCase{"TwoOfFour", 4, 4, 2, 2, 2},
                                         DeleteCase{"TooManyLeavesOneRow", 4, 4, 10, 1, 1},
                                         DeleteCase{"ExactlyAllLeavesOneRow", 4, 4, 4, 1, 1},
                                         DeleteCase{"EachListLosesItsOwnLast", 4, 6, 2, 2, 4},
                                         DeleteCase{"NoCompleteRowRemovesNothing", 3, 0, 2, 3, 0},
                                         DeleteCase{"ZeroRemovesNothing", 4, 4, 0, 4, 4},
                                         DeleteCase{"NegativeRemovesNothing", 4, 4, -2, 4, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CalculatedDatasets, RegenerateReplacesOnlyValuesOutsideTheRangeInCompleteRows)
{
    lf::sys::SeedRandom(11);
    // x has 4 values and y has 3, so there are 3 complete rows.
    auto answer = Answer({Variable("x", "1", "10", {"1.5", "2.5", "9.9", "4.0"}),
                          Variable("y", "1", "10", {"3.0", "12.0", "5.0"})});
    // Moving x's bounds to 20..30 puts all its values out of range; y keeps 1..10, where only 12.0
    // falls outside.
    SetVariableRange(answer, "x", "20", "30");
    ASSERT_TRUE(RegenerateOutOfRangeValues(answer));

    // Rows 0 to 2 of x are redrawn into 20..30; x[3] stays "4.0" though out of range, because only
    // complete rows are checked.
    const auto x = Values(answer, "x");
    ASSERT_EQ(x.size(), 4U);
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(IsValueInRange("20", "30", x[k])) << x[k];
    EXPECT_EQ(x[3], "4.0"); // beyond the complete rows
    // In y only the out-of-range 12.0 at row 1 is replaced; 3.0 and 5.0 stay untouched.
    const auto y = Values(answer, "y");
    EXPECT_EQ(y[0], "3.0");
    EXPECT_TRUE(IsValueInRange("1", "10", y[1])) << y[1];
    EXPECT_EQ(y[2], "5.0");
}

struct RangeCase
{
    const char* name;
    const char* min;
    const char* max;
    const char* value;
    bool inRange;
};

class ValueInRange : public testing::TestWithParam<RangeCase>
{
};

TEST_P(ValueInRange, IncludesBothEnds)
{
    const auto& c = GetParam();
    EXPECT_EQ(IsValueInRange(c.min, c.max, c.value), c.inRange);
}

// Both ends count as inside, "10.0" matching the bound "10"; text that is no number, as value or
// bound, is read as 0, so "abc" lies in -1..1, the empty value lies outside 1..10, and 0 lies
// between the bound "x" and 10.
INSTANTIATE_TEST_SUITE_P(Items, ValueInRange,
                         testing::Values(RangeCase{"Inside", "1", "10", "5.5", true},
                                         RangeCase{"LowerEnd", "1", "10", "1", true},
                                         RangeCase{"UpperEnd", "1", "10", "10.0", true},
                                         RangeCase{"Below", "1", "10", "0.9", false},
                                         RangeCase{"Above", "1", "10", "10.1", false},
                                         RangeCase{"NotANumberCountsAsZero", "-1", "1", "abc", true},
                                         RangeCase{"NotANumberOutsidePositiveRange", "1", "10", "", false},
                                         RangeCase{"BoundNotANumberCountsAsZero", "x", "10", "0", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Random values ---

TEST(MakeRandomValue, StepsByOneTenthFromTheMinimumNeverReachingTheMaximum)
{
    lf::sys::SeedRandom(2024);
    std::set<std::string> seen;
    // With the seed fixed, 3000 draws are enough for each of the 90 grid values to show up.
    for (int i = 0; i < 3000; ++i)
        seen.insert(MakeRandomValue("1", "10", 1));
    std::set<std::string> grid;
    // k runs 10..99, so k / 10 and k % 10 spell "1.0" through "9.9"; for k = 37 that is "3" + "."
    // + "7".
    for (int k = 10; k < 100; ++k)
        grid.insert(std::to_string(k / 10) + "." + std::to_string(k % 10));
    EXPECT_EQ(seen, grid); // every value 1.0 .. 9.9 and nothing else; 10.0 never
}

TEST(MakeRandomValue, IsReproducibleFromTheSeed)
{
    lf::sys::SeedRandom(99);
    std::vector<std::string> first;
    for (int i = 0; i < 20; ++i)
        first.push_back(MakeRandomValue("0", "100", 1));
    // Reseeding with the same number restarts the sequence, so the second 20 draws repeat the
    // first.
    lf::sys::SeedRandom(99);
    std::vector<std::string> second;
    for (int i = 0; i < 20; ++i)
        second.push_back(MakeRandomValue("0", "100", 1));
    EXPECT_EQ(first, second);
}

// One MakeRandomValue case: bounds as text, the number of decimals, and the interval every drawn
// value must stay in.
struct RandomRangeCase
{
    const char* name;
    const char* min;
    const char* max;
    int decimals;
    double low;  // every value lies in [low, high)
    double high; // or equals low when low == high
};

class MakeRandomValueRange : public testing::TestWithParam<RandomRangeCase>
{
};

TEST_P(MakeRandomValueRange, StaysOnTheGridWithinTheRange)
{
    const auto& c = GetParam();
    // Each case reseeds, so its 200 draws do not depend on which cases ran before.
    lf::sys::SeedRandom(5);
    std::set<std::string> seen;
    double smallest = INFINITY;
    double largest = -INFINITY;
    for (int i = 0; i < 200; ++i)
    {
        const std::string text = MakeRandomValue(c.min, c.max, c.decimals);
        seen.insert(text);
        // With 0 decimals the text must carry no point at all, so DecimalsOf gives -1 rather than
        // 0.
        EXPECT_EQ(DecimalsOf(text), c.decimals == 0 ? -1 : c.decimals) << text;
        const double v = ToNumber(text);
        // Even for bounds near the double limit, every drawn text must parse to a finite number.
        ASSERT_TRUE(std::isfinite(v)) << text;
        smallest = std::min(smallest, v);
        largest = std::max(largest, v);
        if (c.low == c.high)
        {
            EXPECT_EQ(v, c.low) << text;
        }
        else
        {
            EXPECT_GE(v, c.low) << text;
            EXPECT_LT(v, c.high) << text;
        }
    }
    // Besides more than 50 distinct values among the 200, the smallest must fall below the
    // midpoint and the largest above it.
    if (c.low != c.high)
    {
        // A real spread over the whole range, not one value or a corner of it.
        EXPECT_GT(seen.size(), 50U);
        // Halving each bound before adding keeps the midpoint finite when both bounds lie near the
        // double limit; for 10..20 it is 5 + 10 = 15.
        const double middle = c.low / 2 + c.high / 2;
        EXPECT_LT(smallest, middle);
        EXPECT_GT(largest, middle);
    }
}

// Bounds 10 and 0 yield values in [10, 20), upward from the minimum; bounds that are no numbers
// act as 1 and 10; "5" to "5" gives "5.0"; in the last row max - min is about 3.4e308, beyond the
// largest double, yet draws must stay finite and spread.
INSTANTIATE_TEST_SUITE_P(
    Items, MakeRandomValueRange,
    testing::Values(RandomRangeCase{"EqualBoundsGiveTheMinimum", "5", "5", 1, 5.0, 5.0},
                    RandomRangeCase{"MinimumAboveMaximumGoesUpFromTheMinimum", "10", "0", 1, 10.0, 20.0},
                    RandomRangeCase{"BoundsNotNumbersAreOneAndTen", "low", "high", 1, 1.0, 10.0},
                    RandomRangeCase{"NegativeRange", "-50", "-10", 1, -50.0, -10.0},
                    RandomRangeCase{"TwoDecimals", "0", "1", 2, 0.0, 1.0},
                    RandomRangeCase{"NoDecimals", "0", "1000", 0, 0.0, 1000.0},
                    // Step counts beyond the int range are drawn in floating point, not overflowed.
                    RandomRangeCase{"WidthBeyondIntRange", "0", "1e12", 1, 0.0, 1e12},
                    RandomRangeCase{"HugeSymmetricRange", "-1e300", "1e300", 1, -1e300, 1e300},
                    RandomRangeCase{"WidthOverflowingDouble", "-1.7e308", "1.7e308", 1, -1.7e308, 1.7e308}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MakeRandomValue, WideRangeKeepsTheOneTenthGrid)
{
    lf::sys::SeedRandom(3);
    for (int i = 0; i < 100; ++i)
    {
        // The width 5e9 - 0.5 holds about 5e10 tenths, more than an int can count.
        const std::string text = MakeRandomValue("0.5", "5e9", 1);
        const double v = ToNumber(text);
        EXPECT_GE(v, 0.5) << text;
        EXPECT_LT(v, 5e9) << text;
        // On the grid from the minimum: (v - 0.5) is a whole number of tenths.
        const double tenths = (v - 0.5) * 10.0;
        // Example: "123.5" gives (123.5 - 0.5) * 10 = 1230, a whole number; 1e-3 absorbs rounding
        // in the doubles.
        EXPECT_NEAR(tenths, std::round(tenths), 1e-3) << text;
    }
}

// --- Grading ---

// A question asking for x + y with two rows: (1, 3) and (2, 4), a nominal tolerance of 0.01.
class CalculatedGrading : public testing::Test
{
protected:
    // Rows (1, 3) and (2, 4) make the sum 4 at row 0 and 6 at row 1; the tolerance type 1 is used
    // as given.
    void SetUp() override
    {
        SCalculatedAnswerItem sum;
        sum.ID = 1;
        sum.AnswerFormula = "{x}+{y}";
        sum.FormulaParams.Tolerance = "0.01";
        sum.FormulaParams.ToleranceType = 1;
        sum.Correct = "1";
        // The rows are added afterwards through the pointer GetCalculatedAnswer returns, so they
        // land on the answer the item holds.
        item.AddCalculatedAnswer(sum);
        FillRows(0);
    }

    // Gives answer i the two rows of x and y.
    void FillRows(std::int32_t i)
    {
        // A failed ASSERT here returns only from this helper; the calling test goes on running.
        SCalculatedAnswerItem* answer = nullptr;
        ASSERT_TRUE(item.GetCalculatedAnswer(i, answer));
        // On an answer without variables these calls add x then y, so indexes 0 and 1 below are x
        // and y.
        SetVariableRange(*answer, "x", "1", "10");
        SetVariableRange(*answer, "y", "1", "10");
        answer->Variables[0].Values.Add("1.0");
        answer->Variables[0].Values.Add("2.0");
        answer->Variables[1].Values.Add("3.0");
        answer->Variables[1].Values.Add("4.0");
    }

    void AddAnswer(const char* formula, const char* correct)
    {
        SCalculatedAnswerItem a;
        // IDs are position plus one, so the second answer gets ID 2, which the skipping test below
        // checks.
        a.ID = item.GetAnswerCount() + 1;
        a.AnswerFormula = formula;
        a.FormulaParams.Tolerance = "0.01";
        a.FormulaParams.ToleranceType = 1;
        a.Correct = correct;
        item.AddCalculatedAnswer(a);
        FillRows(item.GetAnswerCount() - 1);
    }

    // The row goes in as text beside the typed number, and grading reads it from there.
    void Answer(const std::string& typed, const std::string& row)
    {
        SCommonUserAnswerInfo info;
        info.UserAnswer = typed;
        info.UserAnswerAdditionalInfo = row;
        item.SetCommonUserAnswerInfo(info);
    }

    CCalculatedItem item;
};

struct GradeCase
{
    const char* name;
    const char* typed;
    const char* row;
    int result;
};

class CalculatedGradeTable : public CalculatedGrading, public testing::WithParamInterface<GradeCase>
{
};

TEST_P(CalculatedGradeTable, GradesAgainstTheStoredRow)
{
    // A second, partly credited answer: x * y.
    AddAnswer("{x}*{y}", "0.5");
    const auto& c = GetParam();
    Answer(c.typed, c.row);
    // The current dataset is set to the other row than the one stored, so a grade that followed it
    // would turn these results around.
    item.SetCurrentDataset(c.row == std::string("0") ? 1 : 0); // never consulted by grading
    // Answered means only that some text was typed, whether or not it is a number.
    EXPECT_EQ(item.IsAnswered(), std::string(c.typed) != "");
    EXPECT_EQ(item.GetResult(), c.result);
}

// Results are 1 for a match with the fully credited sum, 2 for a match with the half-credited
// product, and 0 otherwise. 4.005 lies 0.005 from 4 and passes, while 4.02 lies 0.02 away and
// fails; 6 is right only at row 1; a row that is empty, 2 (past both rows), -1 or no number gives
// 0.
INSTANTIATE_TEST_SUITE_P(
    Items, CalculatedGradeTable,
    testing::Values(GradeCase{"RightAtRowZero", "4", "0", 1}, GradeCase{"RightAtRowOne", "6", "1", 1},
                    GradeCase{"WithinTolerance", "4.005", "0", 1},
                    GradeCase{"JustOutsideTolerance", "4.02", "0", 0},
                    GradeCase{"RightForAnotherRowIsWrong", "6", "0", 0},
                    GradeCase{"PartlyCreditedFormula", "3", "0", 2},
                    GradeCase{"PartlyCreditedAtRowOne", "8", "1", 2}, GradeCase{"Wrong", "5", "0", 0},
                    GradeCase{"NotANumber", "four", "0", 0}, GradeCase{"Unanswered", "", "0", 0},
                    GradeCase{"RowEmpty", "4", "", 0}, GradeCase{"RowBeyondDatasets", "4", "2", 0},
                    GradeCase{"RowNegative", "4", "-1", 0}, GradeCase{"RowNotANumber", "4", "first", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CalculatedGrading, AnswerGradedZeroIsNeverAMatch)
{
    // x * y at row 0 gives 3, the typed number, but its grade of "0" keeps the match from
    // counting.
    AddAnswer("{x}*{y}", "0");
    Answer("3", "0");
    EXPECT_EQ(item.GetResult(), 0);
    SCalculatedAnswerItem* match = nullptr;
    EXPECT_EQ(item.FindMatchingCalculatedAnswer(match, false), 0); // the first credited one
    // Only the sum answer counts as correct; the zero-graded product does not.
    EXPECT_EQ(item.GetCorrectAnswerCount(), 1);
}

TEST_F(CalculatedGrading, UnusableFormulaIsSkippedForTheNextCandidate)
{
    SCalculatedAnswerItem* first = nullptr;
    ASSERT_TRUE(item.GetCalculatedAnswer(0, first));
    first->AnswerFormula = "{x}+"; // does not validate
    // x - y at row 0 gives 1 - 3 = -2, the number typed.
    AddAnswer("{x}-{y}", "1");
    Answer("-2", "0");
    SCalculatedAnswerItem* match = nullptr;
    // The invalid first formula is passed over, so the match is at index 1 with ID 2 and earns
    // full credit.
    EXPECT_EQ(item.FindMatchingCalculatedAnswer(match, true), 1);
    ASSERT_NE(match, nullptr);
    EXPECT_EQ(match->ID, 2);
    EXPECT_EQ(item.GetResult(), 1);
}

TEST_F(CalculatedGrading, FormulaVariableWithoutValuesDoesNotMatch)
{
    SCalculatedAnswerItem* first = nullptr;
    ASSERT_TRUE(item.GetCalculatedAnswer(0, first));
    first->AnswerFormula = "{x}+{z}";
    Answer("4", "0");
    EXPECT_EQ(item.GetResult(), 0);
    CFormulaManager manager;
    // Preparing fails for the formula whose z has no values and for a null answer alike.
    EXPECT_FALSE(item.PrepareFormulaManager(first, manager, false));
    EXPECT_FALSE(item.PrepareFormulaManager(nullptr, manager, false));
}

TEST_F(CalculatedGrading, PreparedManagerUsesTheRequestedRow)
{
    SCalculatedAnswerItem* sum = nullptr;
    ASSERT_TRUE(item.GetCalculatedAnswer(0, sum));
    // Nothing is typed, but the stored row is "0" while the current dataset is 1, so the two
    // sources give different sums.
    Answer("", "0");
    item.SetCurrentDataset(1);
    CFormulaManager manager;
    std::string result;

    // With true the manager takes the current dataset, row 1: 2 + 4 = 6.
    ASSERT_TRUE(item.PrepareFormulaManager(sum, manager, true));
    ASSERT_TRUE(manager.Calculate(&result));
    EXPECT_EQ(ToNumber(result), 6.0);

    // With false it takes the row stored with the user answer, row 0: 1 + 3 = 4; the same manager
    // is prepared again.
    ASSERT_TRUE(item.PrepareFormulaManager(sum, manager, false));
    ASSERT_TRUE(manager.Calculate(&result));
    EXPECT_EQ(ToNumber(result), 4.0);

    // A current dataset of -1 names no row, so preparing from it fails.
    item.SetCurrentDataset(-1);
    EXPECT_FALSE(item.PrepareFormulaManager(sum, manager, true));
}

TEST_F(CalculatedGrading, UnansweredFindsNothingWithCheck)
{
    SCalculatedAnswerItem* match = nullptr;
    // With nothing typed, a search that checks the user answer finds nothing, while one that does
    // not returns the first credited answer, index 0.
    EXPECT_EQ(item.FindMatchingCalculatedAnswer(match, true), -1);
    EXPECT_EQ(item.FindMatchingCalculatedAnswer(match, false), 0);
}

// --- The item's answers, units and copies ---

TEST(CalculatedItem, AnswerAndUnitAccessIsBounded)
{
    CCalculatedItem item;
    SCalculatedAnswerItem* answer = nullptr;
    EXPECT_FALSE(item.GetCalculatedAnswer(0, answer));
    EXPECT_FALSE(item.GetCalculatedAnswer(-1, answer));
    // The generic answer slots are not the way to calculated answers.
    SAnswerItem plain;
    // A plain answer is refused, so the count stays 0.
    EXPECT_FALSE(item.AddAnswer(plain));
    EXPECT_EQ(item.GetAnswerCount(), 0);

    // Only the second field is read back, as Description.
    SUnitItem unit{"1000", "m"};
    ASSERT_TRUE(item.AddUnit(unit));
    EXPECT_EQ(item.GetUnitCount(), 1);
    SUnitItem* inPlace = nullptr;
    // GetUnit hands out a pointer into the stored units, so the change made by SetUnit shows
    // through it.
    ASSERT_TRUE(item.GetUnit(0, inPlace));
    EXPECT_EQ(inPlace->Description, "m");
    EXPECT_TRUE(item.SetUnit(0, SUnitItem{"1", "km"}));
    EXPECT_EQ(inPlace->Description, "km");
    EXPECT_FALSE(item.GetUnit(1, inPlace));
    EXPECT_FALSE(item.SetUnit(-1, unit));
    EXPECT_FALSE(item.DeleteUnit(1));
    EXPECT_TRUE(item.DeleteUnit(0));
    EXPECT_EQ(item.GetUnitCount(), 0);
    // HasUnits stays true after the last unit is deleted, so it does not follow the unit count.
    EXPECT_TRUE(item.HasUnits());
    EXPECT_TRUE(item.IsTypedAnswer());
    EXPECT_TRUE(item.HasAnswerList());
}

// One blank-test case: the formula, grade and feedback of a second answer, and whether the whole
// answer list must count as blank.
struct BlankCase
{
    const char* name;
    const char* formula;
    const char* correct;
    const char* feedback;
    bool blank;
};

class CalculatedBlanks : public testing::TestWithParam<BlankCase>
{
};

TEST_P(CalculatedBlanks, OnlyEmptyAnswersAreBlank)
{
    const auto& c = GetParam();
    CCalculatedItem item;
    SCalculatedAnswerItem empty;
    // The first answer keeps all defaults, so only the second decides the outcome.
    item.AddCalculatedAnswer(empty);
    SCalculatedAnswerItem a;
    a.AnswerFormula = c.formula;
    a.Correct = c.correct;
    a.Feedback = c.feedback;
    item.AddCalculatedAnswer(a);
    EXPECT_EQ(item.IsAllAnswerBlanksIsEmpty(), c.blank);
}

// A formula and feedback of whitespace only still count as blank, as does the grade "0"; a real
// formula, a grade such as "0.5" or any feedback makes the list not blank.
INSTANTIATE_TEST_SUITE_P(Items, CalculatedBlanks,
                         testing::Values(BlankCase{"AllEmpty", "", "", "", true},
                                         BlankCase{"BlanksAndZeroGrade", "  \t", "0", " \r\n", true},
                                         BlankCase{"Formula", "{a}", "", "", false},
                                         BlankCase{"Grade", "", "0.5", "", false},
                                         BlankCase{"Feedback", "", "", "Good", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CalculatedItem, CopyCarriesOnlyTheCompleteRows)
{
    CCalculatedItem source;
    source.SetName("Area");
    SCalculatedAnswerItem a;
    a.ID = 5;
    a.AnswerFormula = "{w}*{h}";
    a.FormulaParams.Tolerance = "0.05";
    a.FormulaParams.ToleranceType = 2;
    a.FormulaParams.CorrectAnswerLength = 3;
    a.FormulaParams.CorrectAnswerFormat = 1;
    a.Correct = "1";
    a.Feedback = "w times h";
    // w has 3 values and h has 2, so only 2 rows are complete.
    a.Variables.Add(Variable("w", "1", "5", {"1.0", "2.0", "3.0"}));
    a.Variables.Add(Variable("h", "2", "6", {"4.0", "5.0"}));
    source.AddCalculatedAnswer(a);
    source.AddUnit(SUnitItem{"1", "m2"});
    source.SetCurrentDataset(1);

    CCalculatedItem target;
    // The target's own answer is replaced by the copy, while its own unit is kept.
    target.AddCalculatedAnswer(SCalculatedAnswerItem{});
    target.AddUnit(SUnitItem{"1", "own"});
    ASSERT_TRUE(target.CopyFrom(&source));

    EXPECT_EQ(target.GetName(), "Area");
    ASSERT_EQ(target.GetAnswerCount(), 1);
    SCalculatedAnswerItem* copy = nullptr;
    ASSERT_TRUE(target.GetCalculatedAnswer(0, copy));
    EXPECT_EQ(copy->ID, 5);
    EXPECT_EQ(copy->AnswerFormula, "{w}*{h}");
    EXPECT_EQ(copy->FormulaParams.Tolerance, "0.05");
    EXPECT_EQ(copy->FormulaParams.ToleranceType, 2);
    EXPECT_EQ(copy->FormulaParams.CorrectAnswerLength, 3);
    EXPECT_EQ(copy->FormulaParams.CorrectAnswerFormat, 1);
    EXPECT_EQ(copy->Correct, "1");
    EXPECT_EQ(copy->Feedback, "w times h");
    // The copy keeps w's first two values and drops "3.0", which lies beyond the complete rows.
    EXPECT_EQ(Values(*copy, "w"), (std::vector<std::string>{"1.0", "2.0"}));
    EXPECT_EQ(Values(*copy, "h"), (std::vector<std::string>{"4.0", "5.0"}));
    EXPECT_EQ(copy->Variables[0].MinValue + ".." + copy->Variables[0].MaxValue, "1..5");
    EXPECT_EQ(target.GetUnitCount(), 2); // appended to the own ones
    // The source's current dataset of 1 is not carried over; the copy reports -1.
    EXPECT_EQ(target.GetCurrentDataset(), -1);

    // Copying onto itself loses nothing.
    ASSERT_TRUE(source.CopyFrom(&source));
    EXPECT_EQ(source.GetAnswerCount(), 1);
    // A null source is refused with false.
    EXPECT_FALSE(target.CopyFrom(nullptr));
}

TEST(CalculatedItem, EqualityComparesFormulaGradeAndFeedbackButNotDatasets)
{
    // One clock for the questions compared, so their times cannot differ by a second that passed.
    lf::test::FakeSystem clock;
    // Each question has one answer graded "1" and a variable x with a single value, so the
    // questions differ only in formula or data.
    auto make = [](const char* formula, const char* value)
    {
        auto item = std::make_unique<CCalculatedItem>();
        SCalculatedAnswerItem a;
        a.ID = 1;
        a.AnswerFormula = formula;
        a.Correct = "1";
        a.Variables.Add(Variable("x", "1", "10", {value}));
        item->AddCalculatedAnswer(a);
        return item;
    };
    auto a = make("{x}*2", "1.0");
    auto sameButData = make("{x}*2", "7.0");
    auto otherFormula = make("{x}*3", "1.0");
    // Values 1.0 and 7.0 differ, yet the questions compare equal with every flag set.
    EXPECT_TRUE(a->IsEqual(sameButData.get(), true, true, true, true, true, true));
    // A different formula makes them unequal while the fourth flag is set, and equal once it is
    // cleared.
    EXPECT_FALSE(a->IsEqual(otherFormula.get(), true, true, true, true, true, true));
    EXPECT_TRUE(a->IsEqual(otherFormula.get(), true, true, true, false, true, true));
    otherFormula->AddCalculatedAnswer(SCalculatedAnswerItem{});
    // A different number of answers makes them unequal even with the fourth flag cleared.
    EXPECT_FALSE(a->IsEqual(otherFormula.get(), true, true, true, false, true, true));
    auto numerical = lf::test::Numerical().build();
    EXPECT_FALSE(a->IsEqual(numerical.get(), true, true, true, true, true, true));
}

TEST(CalculatedItem, ClearRemovesAnswersUnitsAndTheUserAnswer)
{
    CCalculatedItem item;
    item.SetName("Keep");
    item.SetQuestionText("What is {x}+1?");
    item.AddCalculatedAnswer(SCalculatedAnswerItem{});
    item.AddUnit(SUnitItem{"1", "m"});
    SCommonUserAnswerInfo info;
    info.UserAnswer = "3";
    info.UserAnswerAdditionalInfo = "0";
    item.SetCommonUserAnswerInfo(info);

    // Clear removes answers, units, the user answer with its stored row and the question text, but
    // keeps the name.
    ASSERT_TRUE(item.Clear());
    EXPECT_EQ(item.GetAnswerCount(), 0);
    EXPECT_EQ(item.GetUnitCount(), 0);
    EXPECT_FALSE(item.IsAnswered());
    EXPECT_EQ(item.GetCommonUserAnswerInfo().UserAnswerAdditionalInfo, "");
    EXPECT_EQ(item.GetQuestionText(), "");
    EXPECT_EQ(item.GetName(), "Keep");
}

} // namespace
