// Where a typing run ends: the caret standing somewhere else than the last change left it, told by
// position alone, for every way a user moves the caret in a rich editor and in a one-line field.
#include "mainwindow/rules/TypingRun.h"

#include <gtest/gtest.h>

#include <ostream>

namespace
{

using namespace lf::history;

constexpr FieldId kField = 1;
constexpr FieldId kOtherField = 2;

// Each field holds "Which planet" (12 characters); the editor also a second line "is red" after it (13 to
// 18). " abc" was typed at the end of the first line: four changes, the last leaving the caret at 16 in
// the editor, at 16 in the one-line field.
struct SMove
{
    const char* name;
    FieldId field;
    int caret;
    int anchor;
    bool ends;
};

void PrintTo(const SMove& move, std::ostream* out)
{
    *out << move.name;
}

const SMove kMoves[] = {
    {"ClickAtTheStart", kField, 0, 0, true},
    {"ClickInTheMiddle", kField, 6, 6, true},
    {"ClickWhereTheCaretIs", kField, 16, 16, false},
    {"ClickIntoAnotherField", kOtherField, 3, 3, true},
    {"Left", kField, 15, 15, true},
    {"Right", kField, 17, 17, true},
    {"Up", kField, 0, 0, true},
    {"Down", kField, 23, 23, true},
    {"Home", kField, 0, 0, true},
    {"EndWhereTheCaretIs", kField, 16, 16, false},
    {"CtrlHome", kField, 0, 0, true},
    {"CtrlEnd", kField, 23, 23, true},
    {"ShiftLeft", kField, 15, 16, true},
    {"ShiftHome", kField, 0, 16, true},
    {"CtrlShiftLeftSelectsTheWord", kField, 13, 16, true},
    {"SelectAllWithTheCaretAtTheEnd", kField, 16, 0, true},
    {"DoubleClickOnTheWordTyped", kField, 16, 13, true},
};

class CaretMove : public testing::TestWithParam<SMove>
{
};

TEST_P(CaretMove, EndsTheRunOnlyWhereTheCaretLeftTheLastChange)
{
    const SMove& move = GetParam();
    CTypingRun run;
    for (int typed = 13; typed <= 16; ++typed)
    {
        run.Changed(kField, CaretAfterChange(typed - 1, 0, 1, typed));
        // The caret signal of each typed character stands where its change left it, whether it came first
        // or after.
        EXPECT_FALSE(run.EndsAt(kField, typed, typed)) << typed;
    }
    EXPECT_EQ(run.EndsAt(move.field, move.caret, move.anchor), move.ends);
}

INSTANTIATE_TEST_SUITE_P(Moves, CaretMove, testing::ValuesIn(kMoves),
                         [](const testing::TestParamInfo<SMove>& info) { return info.param.name; });

TEST(TypingRun, OpensWithAChangeAndEndsByAnyRoad)
{
    CTypingRun run;
    EXPECT_FALSE(run.EndsAt(kField, 0, 0)) << "a caret moved with no run open ends nothing";
    run.Changed(kField, 4);
    EXPECT_TRUE(run.IsOpen());
    EXPECT_EQ(run.Field(), kField);
    run.End();
    EXPECT_FALSE(run.IsOpen());
    EXPECT_FALSE(run.EndsAt(kField, 0, 0));
    // A typing after a move starts where the caret was put: its own caret is no move.
    run.Changed(kField, 1);
    EXPECT_FALSE(run.EndsAt(kField, 1, 1));
    // Backspace and Delete leave the caret where the removal began.
    run.Changed(kField, CaretAfterChange(0, 1, 0, 0));
    EXPECT_FALSE(run.EndsAt(kField, 0, 0));
    EXPECT_TRUE(run.EndsAt(kField, 1, 1));
}

TEST(TypingRun, ACaretOutsideWhatTheChangePutInCountsAsItsEnd)
{
    // A paste of several paragraphs: the caret read at the change stands at the end of what it put in.
    EXPECT_EQ(CaretAfterChange(10, 0, 25, 35), 35);
    EXPECT_EQ(CaretAfterChange(10, 0, 25, 20), 20);
    // An insertion told before the caret followed it.
    EXPECT_EQ(CaretAfterChange(10, 0, 1, 10), 11);
    EXPECT_EQ(CaretAfterChange(10, 0, 1, 3), 11);
    EXPECT_EQ(CaretAfterChange(10, 0, 1, 40), 11);
    // A text set anew leaves the caret at its start.
    EXPECT_EQ(CaretAfterChange(0, 30, 12, 0), 0);
}

TEST(TypingRun, AStoreIsAStepOnlyWhenTheContentChanged)
{
    EXPECT_EQ(StepOfStore(true, false), EStoreStep::Push);
    EXPECT_EQ(StepOfStore(true, true), EStoreStep::Push);
    EXPECT_EQ(StepOfStore(false, true), EStoreStep::DropRedo);
    EXPECT_EQ(StepOfStore(false, false), EStoreStep::Nothing);
}

} // namespace
