// The keys each edit frame takes, the grade lists and the toggles of the grade keys.
#include "windows/FrameKeys.h"

#include "model/items/Grades.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{

using lf::test::PrintTo;
using C = EFrameCommand;

// Builds a key with only the first modifier flag set, which the test names treat as Alt; the third
// flag stays zero and the key code is narrowed to 16 bits.
SShortcutKey Alt(int key)
{
    return {1, 0, 0, static_cast<std::uint16_t>(key)};
}
// Same shape as Alt, but only the second flag is set, which the tests treat as Ctrl.
SShortcutKey Ctrl(int key)
{
    return {0, 1, 0, static_cast<std::uint16_t>(key)};
}
// Sets both flags, so one key can exercise a frame's Alt and Ctrl handling at once.
SShortcutKey AltCtrl(int key)
{
    return {1, 1, 0, static_cast<std::uint16_t>(key)};
}

// One row of the table test: a frame, a key, and the action the frame is expected to return.
struct KeyCase
{
    const char* name;
    EEditFrame frame;
    SShortcutKey key;
    // Rows give focus, command and slot in that order; an empty brace list stands for a key the
    // frame does not take.
    SFrameKeyAction expected;
};

class FrameKeyTable : public ::testing::TestWithParam<KeyCase>
{
};

// Runs once per row, comparing every field of the returned action rather than the whole struct.
TEST_P(FrameKeyTable, GivesTheFramesAction)
{
    const KeyCase& row = GetParam();
    const SFrameKeyAction action = FrameKeyAction(row.frame, row.key);
    EXPECT_EQ(action.focus, row.expected.focus);
    EXPECT_EQ(action.command, row.expected.command);
    EXPECT_EQ(action.slot, row.expected.slot);
    // Checking Taken() as well means the empty rows prove the key is refused, not just that the
    // fields are zero.
    EXPECT_EQ(action.Taken(), row.expected.Taken());
}

// 0x31 is the character code of '1'; the rows write the other digit keys as raw codes from 0x30 to
// 0x39.
constexpr int k1 = 0x31;
constexpr int kNumpad1 = 0x61;

// The last argument names each generated test after its row, so a failure reports the case by name
// instead of by index.
INSTANTIATE_TEST_SUITE_P(
    EveryFrame, FrameKeyTable,
    ::testing::Values(
        KeyCase{"TrueFalseAlt1FocusesTheCombo", EEditFrame::TrueFalseAnswer, Alt(k1), {1, C::None, 0}},
        KeyCase{"TrueFalseCtrl1Switches", EEditFrame::TrueFalseAnswer, Ctrl(k1), {0, C::SwitchTrueFalse, 1}},
        KeyCase{"TrueFalseStopsAfterItsAltAction", EEditFrame::TrueFalseAnswer, AltCtrl(k1), {1, C::None, 0}},
        KeyCase{"TrueFalseAlt2IsNotTaken", EEditFrame::TrueFalseAnswer, Alt(0x32), {}},
        KeyCase{"EssayFeedbackStartsAtAlt2", EEditFrame::EssayFeedback, Alt(0x32), {2, C::None, 0}},
        KeyCase{"EssayFeedbackLeavesAlt1ToTheEditor", EEditFrame::EssayFeedback, Alt(k1), {}},
        KeyCase{"EssayFeedbackHasNoCtrlKeys", EEditFrame::EssayFeedback, Ctrl(0x32), {}},
        KeyCase{"ShortAnswerAlt5", EEditFrame::ShortAnswer, Alt(0x35), {5, C::None, 0}},
        KeyCase{"ShortAnswerAlt6IsNotTaken", EEditFrame::ShortAnswer, Alt(0x36), {}},
        KeyCase{"ShortAnswerCtrl3TogglesSlot3", EEditFrame::ShortAnswer, Ctrl(0x33), {0, C::GradeToggle, 3}},
        KeyCase{
            "MatchingCtrl2FocusesAnswerText", EEditFrame::Matching, Ctrl(0x32), {0, C::FocusAnswerText, 2}},
        KeyCase{"MultiChoiceRunsBothColumns", EEditFrame::MultiChoice, AltCtrl(0x33), {3, C::GradeToggle, 3}},
        KeyCase{"MultiChoiceCtrl6IsNotTaken", EEditFrame::MultiChoice, Ctrl(0x36), {}},
        KeyCase{"NumericalAlt6IsTheUnit", EEditFrame::Numerical, Alt(0x36), {6, C::None, 0}},
        KeyCase{"NumericalAlt7IsTheMultiplier", EEditFrame::Numerical, Alt(0x37), {7, C::None, 0}},
        KeyCase{"NumericalAlt8IsNotTaken", EEditFrame::Numerical, Alt(0x38), {}},
        KeyCase{"NumericalCtrl6IsNotTaken", EEditFrame::Numerical, Ctrl(0x36), {}},
        KeyCase{"RandomMatchingAlt1", EEditFrame::RandomShortAnswerMatching, Alt(k1), {1, C::None, 0}},
        KeyCase{"CalculatedAlt9", EEditFrame::Calculated, Alt(0x39), {9, C::None, 0}},
        KeyCase{"CalculatedCtrl1GradeNone", EEditFrame::Calculated, Ctrl(k1), {0, C::GradeNone, 1}},
        KeyCase{"CalculatedCtrl2Grade100", EEditFrame::Calculated, Ctrl(0x32), {0, C::Grade100, 2}},
        KeyCase{"CalculatedCtrl3IsNotTaken", EEditFrame::Calculated, Ctrl(0x33), {}},
        KeyCase{"HeaderCtrl1Picture", EEditFrame::Header, Ctrl(k1), {0, C::PictureChoice, 1}},
        KeyCase{"HeaderCtrl2Recording", EEditFrame::Header, Ctrl(0x32), {0, C::VoiceRecording, 2}},
        KeyCase{"HeaderCtrl3MediaFile", EEditFrame::Header, Ctrl(0x33), {0, C::MediaFileChoice, 3}},
        KeyCase{"HeaderAlt6IsNotTaken", EEditFrame::Header, Alt(0x36), {}},
        KeyCase{"MultiChoiceFeedbackAlt4", EEditFrame::MultiChoiceFeedback, Alt(0x34), {4, C::None, 0}},
        KeyCase{"MultiChoiceFeedbackAlt5IsNotTaken", EEditFrame::MultiChoiceFeedback, Alt(0x35), {}},
        KeyCase{"TrueFalseFeedbackAlt3", EEditFrame::TrueFalseFeedback, Alt(0x33), {3, C::None, 0}},
        KeyCase{"TrueFalseFeedbackAlt1IsNotTaken", EEditFrame::TrueFalseFeedback, Alt(k1), {}},
        KeyCase{"PlainChoiceCtrl4Flips", EEditFrame::MultiChoiceV3, Ctrl(0x34), {0, C::FlipCorrect, 4}},
        KeyCase{"PlayerTakesNothing", EEditFrame::Player, AltCtrl(k1), {}},
        KeyCase{"DigitWithoutAltOrCtrlIsNotTaken", EEditFrame::MultiChoice, {0, 0, 0, k1}, {}},
        KeyCase{"LetterIsNotTaken", EEditFrame::Header, Ctrl('N'), {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Alt+0 and the numeric keypad's digits belong to no frame.
TEST(FrameKeys, ZeroAndKeypadDigitsAreNeverTaken)
{
    // Every frame the table covers is looped, so a key taken by any one frame fails this test.
    for (EEditFrame frame : {EEditFrame::TrueFalseAnswer, EEditFrame::EssayFeedback, EEditFrame::ShortAnswer,
                             EEditFrame::Matching, EEditFrame::MultiChoice, EEditFrame::Numerical,
                             EEditFrame::RandomShortAnswerMatching, EEditFrame::Calculated,
                             EEditFrame::Header, EEditFrame::MultiChoiceFeedback,
                             EEditFrame::TrueFalseFeedback, EEditFrame::MultiChoiceV3, EEditFrame::Player})
    {
        // 0x30 is the '0' key; the others are kNumpad1, the key after it, and the 0x60 and 0x69
        // keypad codes, all pressed with both modifiers.
        for (int key : {0x30, kNumpad1, kNumpad1 + 1, 0x60, 0x69})
        {
            EXPECT_FALSE(FrameKeyAction(frame, AltCtrl(key)).Taken())
                << static_cast<int>(frame) << " key " << key;
        }
    }
    // FrameKeyDigit maps '0'..'9' to 0..9, and a keypad key also yields 0, so 0 covers both Alt+0
    // and a key with no digit.
    EXPECT_EQ(FrameKeyDigit(Alt(0x30)), 0);
    EXPECT_EQ(FrameKeyDigit(Alt(0x39)), 9);
    EXPECT_EQ(FrameKeyDigit(Alt(kNumpad1)), 0);
}

TEST(FrameKeys, GradeListsFollowTheGradeTable)
{
    // The false list holds the 21 non-negative grades; the true list holds all kGradeCount grades,
    // penalties included.
    const auto& credits = GradeComboTexts(false);
    const auto& all = GradeComboTexts(true);
    ASSERT_EQ(credits.size(), 21u);
    ASSERT_EQ(all.size(), static_cast<std::size_t>(kGradeCount));
    EXPECT_EQ(credits[0], "100 %");
    // The comparison is exact, so the trailing space in this entry is part of the expected text.
    EXPECT_EQ(credits[2], "83.333 % ");
    EXPECT_EQ(credits[20], "0%");
    EXPECT_EQ(all[21], "-5 %");
    EXPECT_EQ(all[40], "-100 %");
    // Entry i shows grade i of the table: the number before " %" is its percent text.
    for (int i = 0; i < kGradeCount; ++i)
    {
        std::string text = all[static_cast<std::size_t>(i)];
        // Cuts at the first space or percent sign, so "83.333 % " gives "83.333" and "0%" gives
        // "0".
        text = text.substr(0, text.find_first_of(" %"));
        EXPECT_EQ(text, GradeIndexToPercent(i)) << i;
        // Entries 0 to 20 must match the shorter list, which therefore has to be a prefix of the
        // full one.
        if (i <= 20)
        {
            EXPECT_EQ(all[static_cast<std::size_t>(i)], credits[static_cast<std::size_t>(i)]);
        }
    }
}

TEST(FrameKeys, GradeKeyTogglesBetweenNoneAndFullAndClearsPenalties)
{
    // Toggling swaps None and 100.
    EXPECT_EQ(ToggledGradeIndex(kGradeIndexNone), kGradeIndex100);
    EXPECT_EQ(ToggledGradeIndex(kGradeIndex100), kGradeIndexNone);
    // Any other grade, such as index 8 or the penalty at index 32, is cleared to None rather than
    // set to 100.
    EXPECT_EQ(ToggledGradeIndex(8), kGradeIndexNone);  // "50 %"
    EXPECT_EQ(ToggledGradeIndex(32), kGradeIndexNone); // "-50 %"
    EXPECT_EQ(SwitchedTrueFalseIndex(0), 1);
    EXPECT_EQ(SwitchedTrueFalseIndex(1), 0);
    // An index of -1 switches to 0, like index 1 does.
    EXPECT_EQ(SwitchedTrueFalseIndex(-1), 0);
}

} // namespace
