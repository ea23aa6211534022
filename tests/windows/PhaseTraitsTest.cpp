// The phase table: each phase's row read whole, the study cycle it describes, and the list window's
// option taken from the preference it names.
#include "windows/PhaseTraits.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace
{

// One expected row of the phase table, in the same field order as SPhaseTraits.
struct TraitsRow
{
    const char* name;
    EPhase phase;
    bool inSession, editsBook, keepsBackups, runsClock, takesAnswers, showsVerdict, hintPath,
        storesTypedEdits, playsSounds, listMovesToQuestion;
    // A pointer to the CPrefs member that says whether the list window shows in this phase, or
    // nullptr where no preference applies.
    bool CPrefs::*listOption;
    EPhase nextInCycle;
    const char* continueCaption;
    const char* allCaption;
    const char* incorrectCaption;
};

// Google Test uses this to name a failing parameter, so a failure prints the phase's name instead
// of raw bytes.
void PrintTo(const TraitsRow& row, std::ostream* os)
{
    *os << row.name;
}

class PhaseTraitsTable : public testing::TestWithParam<TraitsRow>
{
};

TEST_P(PhaseTraitsTable, RowSaysWhatThePhaseMeans)
{
    const TraitsRow& row = GetParam();
    const SPhaseTraits& t = PhaseTraitsOf(row.phase);
    EXPECT_EQ(t.inSession, row.inSession);
    EXPECT_EQ(t.editsBook, row.editsBook);
    EXPECT_EQ(t.keepsBackups, row.keepsBackups);
    EXPECT_EQ(t.runsClock, row.runsClock);
    EXPECT_EQ(t.takesAnswers, row.takesAnswers);
    EXPECT_EQ(t.showsVerdict, row.showsVerdict);
    EXPECT_EQ(t.hintPath, row.hintPath);
    EXPECT_EQ(t.storesTypedEdits, row.storesTypedEdits);
    EXPECT_EQ(t.playsSounds, row.playsSounds);
    EXPECT_EQ(t.listMovesToQuestion, row.listMovesToQuestion);
    // Compares pointers to members, so the row must name the very same preference field, not one
    // with the same value.
    EXPECT_EQ(t.listOption, row.listOption);
    EXPECT_EQ(t.nextInCycle, row.nextInCycle);
    EXPECT_EQ(t.continueCaption, row.continueCaption);
    EXPECT_EQ(t.allCaption, row.allCaption);
    EXPECT_EQ(t.incorrectCaption, row.incorrectCaption);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Phases, PhaseTraitsTable,
    testing::Values(
        //        name      phase          sess   edits  backup clock  answer verdict hint   stores sounds listMv
        TraitsRow{"Test",   EPhase::Test,   true,  false, false, true,  true,  false, false, false, true,  false,
                  nullptr, EPhase::Review, "Continue Test", "Review All", "Review Incorrect"},
        TraitsRow{"Review", EPhase::Review, true,  false, false, false, false, true,  false, true,  true,  true,
                  &CPrefs::m_ShowListForReviewMode, EPhase::Flash, "Continue Review", "Flash All",
                  "Flash Incorrect"},
        TraitsRow{"Flash",  EPhase::Flash,  true,  false, false, false, false, false, true,  false, true,  true,
                  &CPrefs::m_ShowListForLearnMode, EPhase::Test, "Continue Flash", "Test All", ""},
        TraitsRow{"Edit",   EPhase::Edit,   true,  true,  true,  false, false, false, false, true,  false, true,
                  &CPrefs::m_ShowListForEditMode, EPhase::Test, "", "", ""},
        TraitsRow{"None",   EPhase::None,   false, false, false, false, false, false, false, false, false, false,
                  nullptr, EPhase::Test, "", "", ""}),
    [](const testing::TestParamInfo<TraitsRow>& info) { return std::string(info.param.name); });
// clang-format on

TEST(PhaseTraits, StudyPhasesCycleThroughEachOther)
{
    // Walks three steps from Test, recording each phase's number. Test, Review and Flash are 0, 1
    // and 2, and the third step leads back to Test.
    EPhase phase = EPhase::Test;
    std::string visited;
    for (int step = 0; step < 3; ++step)
    {
        visited += std::to_string(PhaseNumber(phase));
        phase = PhaseTraitsOf(phase).nextInCycle;
    }
    EXPECT_EQ(visited, "012");
    EXPECT_EQ(phase, EPhase::Test);
}

TEST(PhaseTraits, AStoredNumberOutsideThePhasesReadsAsNoSession)
{
    // A stored number that is no phase is mapped to a phase whose traits are those of no session,
    // with no list preference.
    const SPhaseTraits& t = PhaseTraitsOf(PhaseFromNumber(7));
    EXPECT_FALSE(t.inSession);
    EXPECT_FALSE(t.editsBook);
    EXPECT_EQ(t.listOption, nullptr);
}

TEST(PhaseTraits, ListOptionReadsThePhasesOwnPreference)
{
    CPrefs prefs;
    prefs.m_ShowListForReviewMode = true;
    prefs.m_ShowListForLearnMode = false;
    prefs.m_ShowListForEditMode = false;
    // Dereferencing the member pointer on this prefs object reads that phase's own option, so
    // changing the learn-mode option below flips only Flash.
    EXPECT_TRUE(prefs.*PhaseTraitsOf(EPhase::Review).listOption);
    EXPECT_FALSE(prefs.*PhaseTraitsOf(EPhase::Flash).listOption);
    EXPECT_FALSE(prefs.*PhaseTraitsOf(EPhase::Edit).listOption);
    prefs.m_ShowListForLearnMode = true;
    EXPECT_TRUE(prefs.*PhaseTraitsOf(EPhase::Flash).listOption);
}

} // namespace
