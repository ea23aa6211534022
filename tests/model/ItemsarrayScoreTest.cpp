// Score rows of a session (per chapter, the view filter's row, the all-questions row) and the clock of a
// timed Test driven by the scripted tick count.
#include "model/collection/Itemsarray.h"

#include "model/items/Datatypes.h"
#include "tests/model/BookBuilder.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

using lf::test::BookBuilder;
using lf::test::FindByName;

namespace
{

using lf::test::PrintTo;

// A row as "name:correct/partly/incorrect/unanswered" with its flags: T total, F filter, C current.
std::string RowText(const SScoreInfo& row)
{
    // The counts appear in the order correct/partly/incorrect/unanswered, so the Bio chapter with
    // one question of each kind reads "Bio:1/1/1/1". The flags are appended in the order T, F, C,
    // and the expected strings must list them that way.
    std::string text = row.Name + ":" + std::to_string(row.Correct) + "/" +
                       std::to_string(row.PartiallyCorrect) + "/" + std::to_string(row.Incorrect) + "/" +
                       std::to_string(row.Unanswered);
    if (row.isTotalRow)
        text += " T";
    if (row.isFilterRow)
        text += " F";
    if (row.isCurrent)
        text += " C";
    return text;
}

// The items collection and the env log and tick used by every test below are not declared here, so
// they come from BookSession.
class ScoreTest : public ::testing::Test, public lf::test::BookSession
{
protected:
    // Chapter Bio: right, partly right, wrong (marked), unanswered. Chapter Chem: right, an essay answered
    // but not graded, a description (not counted), unanswered; and a question in the Trash.
    void BuildSession()
    {
        // Each answered, marked or trashed call follows the question it applies to. The expected
        // Chem row is 1/0/0/1: chem_right is correct and chem_open is unanswered. The ungraded
        // essay, the description and the trashed question appear in no column.
        BookBuilder(items)
            .chapter("Bio")
            .multipleChoice("bio_right", {"a", "b"}, 0)
            .answered(true)
            .item(EQuestionType::qtMultipleChoice, "bio_partly")
            .multipleChoice("bio_wrong", {"a", "b"}, 0)
            .answered(false)
            .marked()
            .multipleChoice("bio_open", {"a", "b"}, 0)
            .chapter("Chem")
            .trueFalse("chem_right", true)
            .answered(true)
            .essay("chem_essay")
            .essayAnswer("my essay", "")
            .description("chem_desc")
            .multipleChoice("chem_open", {"a", "b"}, 0)
            .multipleChoice("binned", {"a"}, 0)
            .answered(true)
            .trashed();
        // Two right choices of which the user took one: partly right.
        CBaseItem* partly = FindByName(items, "bio_partly");
        // The grades are "1", "1" and "0", so there are two right choices and one wrong. Each ID
        // is the current answer count plus one, which gives 1, 2, 3 when the item starts with no
        // answers.
        for (const char* grade : {"1", "1", "0"})
        {
            SAnswerItem a;
            a.ID = partly->GetAnswerCount() + 1;
            a.AnswerText = "choice";
            a.Correct = grade;
            partly->AddAnswer(a);
        }
        SAnswerItem* first = nullptr;
        // Taking only choice 0, one of the two right choices, must give result 2, which lands in
        // the partly column. A failing ASSERT in this void helper returns only from BuildSession,
        // not from the calling test.
        static_cast<CMultipleChoiceItem*>(partly)->ToggleUserChoice(0, first, true);
        ASSERT_EQ(partly->GetResult(), 2);
    }

    // The view number is read against the mode, as the cases below show. View 3 is the Unanswered
    // row in Test mode but the Incorrect row in Review and Learn modes. View 2 is Answered in Test
    // mode and Correct in Review mode.
    void Session(EActionMode phase, int view, std::int32_t chapter)
    {
        items.SetCurrentMode(static_cast<std::uint8_t>(phase), false);
        items.SetCurrentView(static_cast<std::uint8_t>(view), false);
        items.SetActiveCategory(chapter, false);
        items.SetFilterQuestion(true);
    }

    // The chapter is looked up by name, then its index is turned into the ID. The name must exist
    // in the book.
    std::int32_t ChapterID(const std::string& name) const
    {
        return items.GetCategoryIDAt(items.FindCategoryIndexByName(name));
    }

    // Every index from 0 to GetScoreCount()-1 is expected to return a row, and the rows are joined
    // with " | ".
    std::string Rows() const
    {
        std::string all;
        for (std::int32_t i = 0; i < items.GetScoreCount(); ++i)
        {
            SScoreInfo row;
            EXPECT_TRUE(items.GetScoreItem(i, row));
            all += (i ? " | " : "") + RowText(row);
        }
        return all;
    }
};

struct ScoreCase
{
    const char* name;
    EActionMode phase;
    int view;
    const char* chapter; // nullptr: all chapters
    // This is passed to RefreshScoreData. With one chapter active, true still lists every chapter
    // and the total, while C stays on the active chapter.
    bool allChapters;
    const char* rows;
};

class ScoreRowsTest : public ScoreTest, public ::testing::WithParamInterface<ScoreCase>
{
};

TEST_P(ScoreRowsTest, RowsOfTheSession)
{
    const ScoreCase& c = GetParam();
    BuildSession();
    // A null chapter name means the session covers all chapters.
    Session(c.phase, c.view, c.chapter ? ChapterID(c.chapter) : kAllCategoriesID);
    EXPECT_TRUE(items.RefreshScoreData(c.allChapters));
    EXPECT_EQ(Rows(), c.rows);
}

// A Total row appears only when all chapters are shown, and C marks it only when all chapters are
// active. The filter row sits just before Total. For example, the Unanswered filter gives 0/0/0/2
// (bio_open and chem_open), and the Correct filter gives 2/1/0/0, so it counts the partly right
// one.
INSTANTIATE_TEST_SUITE_P(
    Sessions, ScoreRowsTest,
    ::testing::Values(ScoreCase{"TestAllChaptersNoView", eamTestMode, 0, nullptr, false,
                                "Bio:1/1/1/1 | Chem:1/0/0/1 | Total:2/1/1/2 T C"},
                      ScoreCase{"TestUnansweredFilterCountsOnlyMembers", eamTestMode, 3, nullptr, false,
                                "Bio:1/1/1/1 | Chem:1/0/0/1 | Unanswered:0/0/0/2 F | Total:2/1/1/2 T C"},
                      ScoreCase{"TestAnsweredFilter", eamTestMode, 2, nullptr, false,
                                "Bio:1/1/1/1 | Chem:1/0/0/1 | Answered:2/1/1/0 F | Total:2/1/1/2 T C"},
                      ScoreCase{"OneChapterWithoutTotal", eamTestMode, 0, "Chem", false, "Chem:1/0/0/1 C"},
                      ScoreCase{"OneChapterAskingForAll", eamTestMode, 0, "Chem", true,
                                "Bio:1/1/1/1 | Chem:1/0/0/1 C | Total:2/1/1/2 T"},
                      ScoreCase{"ReviewIncorrectFilter", eamReviewMode, 3, nullptr, false,
                                "Bio:1/1/1/1 | Chem:1/0/0/1 | Incorrect:0/0/1/0 F | Total:2/1/1/2 T C"},
                      ScoreCase{"FlashIncorrectFilterOfOneChapter", eamLearnMode, 3, "Bio", false,
                                "Bio:1/1/1/1 C | Incorrect:0/0/1/0 F"},
                      ScoreCase{"ReviewCorrectFilterCountsPartlyRight", eamReviewMode, 2, nullptr, false,
                                "Bio:1/1/1/1 | Chem:1/0/0/1 | Correct:2/1/0/0 F | Total:2/1/1/2 T C"},
                      ScoreCase{"TestMarkedFilter", eamTestMode, 1, nullptr, false,
                                "Bio:1/1/1/1 | Chem:1/0/0/1 | Marked:0/0/1/0 F | Total:2/1/1/2 T C"}),
    [](const ::testing::TestParamInfo<ScoreCase>& info) { return std::string(info.param.name); });

// A Test in Cycle mode ends with an empty sequence, because only questions nobody can answer right are
// left or because none is left; the filter row still counts the questions the session took, as the
// chapter and total rows do. Marked, answered and unanswered views alike.
TEST_F(ScoreTest, FilterRowOfACycleTestCountsTheSessionsQuestionsWhenTheCycleEnds)
{
    // Each case holds a view, whether a marked description joins the session, and the expected
    // rows.
    struct SCase
    {
        const char* name;
        int view;
        bool unanswerable; // a question nobody can answer right is in the session
        const char* rows;
    };
    // In the Marked view the last answer counts, so "one" ends correct: 2/0/0/0. In the Unanswered
    // view "one" keeps its first wrong answer: 1/0/1/0. The marked description adds to no column.
    const SCase cases[] = {
        {"MarkedEndsWithOnlyTheUnanswerableLeft", 1, true,
         "Bio:2/0/0/0 | Marked:2/0/0/0 F | Total:2/0/0/0 T C"},
        {"MarkedEndsWithNoneLeft", 1, false, "Bio:2/0/0/0 | Marked:2/0/0/0 F | Total:2/0/0/0 T C"},
        // The questions answered in the first round leave the unanswered view: that round is the last.
        {"UnansweredEndsWithOnlyTheUnanswerableLeft", 3, true,
         "Bio:1/0/1/0 | Unanswered:1/0/1/0 F | Total:1/0/1/0 T C"},
        {"UnansweredEndsWithNoneLeft", 3, false, "Bio:1/0/1/0 | Unanswered:1/0/1/0 F | Total:1/0/1/0 T C"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case clears the shared collection and builds its own book.
        items.Clear();
        BookBuilder book(items);
        book.chapter("Bio")
            .multipleChoice("one", {"a", "b"}, 0)
            .marked()
            .multipleChoice("two", {"a", "b"}, 0)
            .marked();
        if (c.unanswerable)
            book.description("nobody").marked();
        // Cycle mode is set before Session, so the sequence built there already runs as a cycle.
        items.SetCycleMode(1);
        Session(eamTestMode, c.view, kAllCategoriesID);
        // The marked description sits in the sequence, so three members instead of two.
        ASSERT_EQ(items.GetSequenceCount(), c.unanswerable ? 3 : 2);
        // The first round: "one" answered wrong, "two" right; the second: "one" right.
        auto* one = static_cast<CMultipleChoiceItem*>(FindByName(items, "one"));
        auto* two = static_cast<CMultipleChoiceItem*>(FindByName(items, "two"));
        SAnswerItem* a = nullptr;
        // Choice 0 is the right one, so picking choice 1 answers "one" wrong.
        ASSERT_TRUE(one->ToggleUserChoice(1, a, true));
        ASSERT_TRUE(two->ToggleUserChoice(0, a, true));
        ASSERT_TRUE(items.First());
        // Next does the walking, so the loop body stays empty. The loop stops at the end of the
        // round or when "one" comes back for another round.
        while (items.Next() && items.GetCurrentItem() != one)
        {
        }
        // This is taken only when "one" came back; otherwise the first round was already the last.
        if (items.GetCurrentItem() == one)
        {
            // Another round for the wrong answer, now answered right.
            ASSERT_TRUE(one->ToggleUserChoice(1, a, true));
            // Toggling choice 1 again clears the wrong pick before the right choice 0 is taken.
            ASSERT_TRUE(one->ToggleUserChoice(0, a, true));
            while (items.Next())
            {
            }
        }
        ASSERT_EQ(items.GetSequenceCount(), 0) << "the cycle is over";
        EXPECT_TRUE(items.RefreshScoreData(false));
        EXPECT_EQ(Rows(), c.rows);
    }
}

TEST_F(ScoreTest, AnsweredAndFilterViewsOutsideAStudyPhaseMakeNoFilterRow)
{
    BuildSession();
    // Edit mode with view 2 gives no filter row, and a message is logged.
    Session(eamEditMode, 2, kAllCategoriesID);
    EXPECT_TRUE(items.RefreshScoreData(false));
    EXPECT_EQ(Rows(), "Bio:1/1/1/1 | Chem:1/0/0/1 | Total:2/1/1/2 T C");
    EXPECT_NE(env.LogText().find("Score work for Test/Review/Learn modes only."), std::string::npos);
}

TEST_F(ScoreTest, UnknownViewMakesNoFilterRow)
{
    BuildSession();
    Session(eamTestMode, 0, kAllCategoriesID);
    // The view is set to 7 after Session, so RefreshScoreData meets an unknown view. It logs and
    // still returns the chapter and total rows.
    items.SetCurrentView(7, false);
    EXPECT_TRUE(items.RefreshScoreData(false));
    EXPECT_EQ(Rows(), "Bio:1/1/1/1 | Chem:1/0/0/1 | Total:2/1/1/2 T C");
    EXPECT_NE(env.LogText().find(
                  "CItemsArray::RefreshScoreData() - ERROR: wrong 'm_Preferences.currentView' value"),
              std::string::npos);
}

TEST_F(ScoreTest, UngradedEssayStillGivesItsChapterARow)
{
    // The ungraded essay counts in no column, yet its chapter and the total still get rows of
    // zeros.
    BookBuilder(items).chapter("Essays").essay("e").essayAnswer("text", "");
    Session(eamTestMode, 0, kAllCategoriesID);
    EXPECT_TRUE(items.RefreshScoreData(false));
    EXPECT_EQ(Rows(), "Essays:0/0/0/0 | Total:0/0/0/0 T C");
}

TEST_F(ScoreTest, TypedAnswersCountAsTheyGradeWhateverBlanksSurroundThem)
{
    // The expected row is 3/0/1/1. Moon, twelve and the matching pair count as right because their
    // leading and trailing blanks are ignored. "New  York" with two spaces is wrong, and the
    // all-blank typed answer counts as unanswered.
    BookBuilder(items)
        .chapter("Space")
        .shortAnswer("moon", {{"Moon", "1"}})
        .typed("Moon\t")
        .numerical("twelve", {{"12", "1", ""}})
        .typed("\r\n12 ")
        .matching("pairs", {{"Mars'", "Phobos"}})
        .shortAnswer("city", {{"New York", "1"}})
        .typed("New  York")
        .shortAnswer("blank", {{"Sun", "1"}})
        .typed(" \t\n");
    // The matching question takes its user answer directly on its first answer record.
    SAnswerItem* pair = nullptr;
    ASSERT_TRUE(FindByName(items, "pairs")->GetAnswer(0, pair));
    pair->UserAnswer = " Phobos";
    Session(eamTestMode, 0, ChapterID("Space"));
    EXPECT_TRUE(items.RefreshScoreData(false));
    EXPECT_EQ(Rows(), "Space:3/0/1/1 C");
}

TEST_F(ScoreTest, BookOfDescriptionsGivesNoRows)
{
    BuildSession();
    // The first refresh fills the rows. A later refresh over a chapter of descriptions only
    // returns false and empties them.
    ASSERT_TRUE(items.RefreshScoreData(true));
    BookBuilder(items).chapter("Intro").description("d1");
    Session(eamTestMode, 0, ChapterID("Intro"));
    EXPECT_FALSE(items.RefreshScoreData(false));
    EXPECT_EQ(items.GetScoreCount(), 0) << "the rows of the previous computation are gone";
}

TEST_F(ScoreTest, ChapterWithoutRecordLosesItsRowButCountsInTheTotal)
{
    BookBuilder(items)
        .chapter("Bio")
        .multipleChoice("known", {"a"}, 0)
        .answered(true)
        .multipleChoice("lost", {"a"}, 0);
    // Category 77 has no chapter record. Its unanswered question still lands in the total
    // (1/0/0/1) but gets no row, and a message is logged.
    FindByName(items, "lost")->SetCategoryID(77);
    Session(eamTestMode, 0, kAllCategoriesID);
    EXPECT_TRUE(items.RefreshScoreData(false));
    EXPECT_EQ(Rows(), "Bio:1/0/0/0 | Total:1/0/0/1 T C");
    EXPECT_NE(env.LogText().find("AddScoreToArray (CItemsArray) - worng categoty number - 77"),
              std::string::npos);
}

TEST_F(ScoreTest, RowOutsideTheListLeavesTheCallersRow)
{
    BuildSession();
    Session(eamTestMode, 0, kAllCategoriesID);
    ASSERT_TRUE(items.RefreshScoreData(false));
    SScoreInfo row;
    row.Name = "untouched";
    // -1 and the row count both lie outside the list, so the call returns false and leaves row as
    // it was.
    EXPECT_FALSE(items.GetScoreItem(-1, row));
    EXPECT_FALSE(items.GetScoreItem(items.GetScoreCount(), row));
    EXPECT_EQ(row.Name, "untouched");
}

TEST_F(ScoreTest, RowsSurviveClearingTheBook)
{
    BuildSession();
    Session(eamTestMode, 0, kAllCategoriesID);
    ASSERT_TRUE(items.RefreshScoreData(false));
    // The three rows (Bio, Chem, Total) outlive Clear.
    items.Clear();
    EXPECT_EQ(items.GetScoreCount(), 3);
}

// --- The Test clock
// -------------------------------------------------------------------------------------------

class ClockTest : public ScoreTest
{
protected:
    // Tests start in Test mode because the clock text is empty in any other mode.
    ClockTest() { items.SetCurrentMode(eamTestMode, false); }

    // This advances the scripted tick the collection reads, in milliseconds.
    void Elapse(std::uint32_t milliseconds) { env.system.tick += milliseconds; }
};

TEST_F(ClockTest, CountsDownAndRunsOutAtTheLimit)
{
    // The limit is in seconds: 600 shows as "0:10:00".
    items.SetTimer(true, false, env.system.tick, 600);
    EXPECT_EQ(items.GetTimerLimitText(), "0:10:00");
    // Elapsed time is cut to whole seconds: 1999 ms counts as 1 s, leaving 599 s, shown as
    // "0:09:59".
    Elapse(1999);
    EXPECT_EQ(items.GetTimerText(false), "0:09:59");
    Elapse(598'000);
    // After 599999 ms in total, 599 whole seconds are used, so 1 s is left.
    EXPECT_EQ(items.GetTimerText(false), "0:00:01");
    EXPECT_FALSE(items.IsTimeUp());
    // The total is now 601000 ms, past the limit, but the time-up state waits for the next clock
    // text.
    Elapse(1'001);
    EXPECT_FALSE(items.IsTimeUp()) << "the time left changes only when a clock text is asked for";
    EXPECT_EQ(items.GetTimerText(false), "0:00:00");
    EXPECT_TRUE(items.IsTimeUp());
    Elapse(60'000);
    EXPECT_EQ(items.GetTimerText(false), "0:00:00");
}

TEST_F(ClockTest, ShowsTheTimeUsedCappedAtTheLimit)
{
    items.SetTimer(true, true, env.system.tick, 600);
    // 65000 ms is 65 s used. The true argument gives the other form: 600 - 65 = 535 s, shown as
    // "0:08:55".
    Elapse(65'000);
    EXPECT_EQ(items.GetTimerText(false), "0:01:05");
    EXPECT_EQ(items.GetTimerText(true), "0:08:55");
    // The total is 601 s, so the time used is capped at the limit and the time is up.
    Elapse(536'000);
    EXPECT_EQ(items.GetTimerText(false), "0:10:00");
    EXPECT_TRUE(items.IsTimeUp());
}

TEST_F(ClockTest, TimeUsedStaysRightAcrossAWrapOfTheTickCounter)
{
    // The start is 4294962296. Adding 10000 wraps the tick to 5000, and unsigned subtraction still
    // gives 10000 ms.
    env.system.tick = 0xFFFFFFFFu - 4'999u; // five seconds before the wrap
    items.SetTimer(true, true, env.system.tick, 3'600);
    Elapse(10'000);
    EXPECT_EQ(items.GetTimerText(false), "0:00:10");
}

TEST_F(ClockTest, PauseShiftsTheStart)
{
    items.SetTimer(true, false, env.system.tick, 60);
    Elapse(30'000);
    // Moving the start forward by 20000 ms leaves 10 s used out of 60, so 50 s remain.
    items.ShiftTimerStart(20'000);
    EXPECT_EQ(items.GetTimerText(false), "0:00:50");
}

TEST_F(ClockTest, NoTextOutsideTestOrWithTheClockOff)
{
    items.SetTimer(true, false, env.system.tick, 600);
    // Review mode shows no text but keeps the clock: back in Test mode it shows the full limit
    // again.
    items.SetCurrentMode(eamReviewMode, false);
    EXPECT_EQ(items.GetTimerText(false), "");
    items.SetCurrentMode(eamTestMode, false);
    EXPECT_EQ(items.GetTimerText(false), "0:10:00");
    // After StopTimer the clock is off and the text is empty even in Test mode.
    items.StopTimer();
    EXPECT_FALSE(items.IsTimerOn());
    EXPECT_EQ(items.GetTimerText(false), "");
}

TEST_F(ClockTest, RestoreBringsBackTheSavedClock)
{
    items.SetTimer(true, false, env.system.tick, 600);
    items.SaveTimerState();
    // Different settings are put in place so that the restore visibly replaces them.
    items.SetTimer(false, true, 0, 30);
    items.RestoreTimerState();
    EXPECT_TRUE(items.IsTimerOn());
    EXPECT_FALSE(items.IsTimerShowingElapsed());
    EXPECT_EQ(items.GetTimerLimitText(), "0:10:00");
    EXPECT_EQ(items.GetTimerText(false), "0:10:00");
}

} // namespace
