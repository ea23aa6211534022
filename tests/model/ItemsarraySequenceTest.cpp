// The visible sequence: membership by phase, view, chapter, style and search; the book order; the moves in
// the modes Normal, Random, Cycle and Depth; the filter snapshot.
#include "model/collection/Itemsarray.h"

#include "model/items/Datatypes.h"
#include "tests/model/BookBuilder.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

using lf::test::BookBuilder;
using lf::test::BookOrderNames;
using lf::test::CurrentName;
using lf::test::FindByName;
using lf::test::SequenceNames;

namespace
{

using lf::test::PrintTo;

// Fixture for every test below. The inherited session supplies the `items` array under test and
// the `env` whose log text some tests search. `Build` is the one place that picks a phase, view
// and chapter and rebuilds the sequence.
class SequenceTest : public ::testing::Test, public lf::test::BookSession
{
protected:
    // Rebuilds for a phase and view over all chapters.
    std::string Build(EActionMode phase, int view, std::int32_t chapter = kAllCategoriesID)
    {
        // The mode, view and chapter are all set before the single rebuild at the end. Each setter
        // gets false here, unlike the temporary filter near the end of the file, whose view setter
        // gets true and reshuffles.
        items.SetCurrentMode(static_cast<std::uint8_t>(phase), false);
        items.SetCurrentView(static_cast<std::uint8_t>(view), false);
        items.SetActiveCategory(chapter, false);
        // The rebuild returns false when it is refused. For example, it is refused when the phase
        // is eamNone, as the no-phase test shows. Every study build here is expected to succeed.
        EXPECT_TRUE(items.SetFilterQuestion(true));
        // The result is the members joined by commas in sequence order, for example
        // "mc_right,mc_wrong". The empty string means no member.
        return SequenceNames(items);
    }

    // The duplicate query over the sequence built last.
    void QueryDuplicates()
    {
        // Reads the current options first, so the phase, view and chapter of the last build are
        // kept. Only the problem kind changes.
        SFilterOptions options;
        items.GetFilterOptions(options);
        // Kind 9 is the duplicate query: it keeps only questions whose search text another
        // question also has. The duplicate tests below show this.
        options.problemKind = 9;
        items.SetFilterOptions(options);
        // A changed option takes effect only on this rebuild. Reading the names before it would
        // still show the old sequence.
        items.SetFilterQuestion(false);
    }

    // A book of every answered state, kinds 9 and 10, a second chapter and two questions in the Trash.
    void BuildMixedBook()
    {
        // Bio holds seven questions with layers 1 to 7. Of these, mc_right is answered right,
        // mc_wrong is answered wrong and marked, and tf_open is unanswered. The essay has an
        // answer but no grade, and it is followed by a description and one question each of kinds
        // 9 and 10. Chem restarts at layer 1 with chem_mc, then holds the two trashed questions.
        // One of the trashed questions is also of kind 9.
        BookBuilder(items)
            .chapter("Bio")
            .multipleChoice("mc_right", {"a", "b"}, 0)
            .layer("1")
            .answered(true)
            .multipleChoice("mc_wrong", {"a", "b"}, 0)
            .layer("2")
            .answered(false)
            .marked()
            .trueFalse("tf_open", true)
            .layer("3")
            .essay("essay_ungraded")
            .layer("4")
            .essayAnswer("my essay", "")
            .description("desc")
            .layer("5")
            .item(EQuestionType::qtRandomShortAnswerMatching, "random9")
            .layer("6")
            .item(EQuestionType::qtEmbedded, "cloze10")
            .layer("7")
            .chapter("Chem")
            .multipleChoice("chem_mc", {"a"}, 0)
            .layer("1")
            .multipleChoice("binned", {"a"}, 0)
            .trashed()
            .item(EQuestionType::qtRandomShortAnswerMatching, "binned9")
            .trashed();
    }
};

// --- Membership -------------------------------------------------------------------------------------------

struct PhaseCase
{
    // Used as the suffix of the generated test name.
    const char* name;
    // The phase passed to `Build`.
    EActionMode phase;
    // The view number: 0 all, 1 marked, 2 answered or correct, 3 unanswered or incorrect, -1 none.
    int view;
    // The expected members, joined by commas, in sequence order.
    const char* expected;
};

// Runs the mixed-book check once for each row of the table below.
class PhaseTest : public SequenceTest, public ::testing::WithParamInterface<PhaseCase>
{
};

// Besides the names, the test checks that the grid rows are exactly the sequence. The counts must
// match, and every row must carry the in-sequence status.
TEST_P(PhaseTest, MembersOfTheMixedBook)
{
    BuildMixedBook();
    const PhaseCase& c = GetParam();
    EXPECT_EQ(Build(c.phase, c.view), c.expected);
    EXPECT_EQ(items.GetSequenceCount(), items.GetGridCount());
    for (std::int32_t row = 0; row < items.GetGridCount(); ++row)
        EXPECT_TRUE(items.GetGridListItem(row)->IsInSequence());
}

// The table shows how the views split the mixed book. The ungraded essay counts as answered in
// Test and as correct in Review and Flash. tf_open and desc are unanswered in Test but fall in
// neither Review view. The trashed questions never appear. View -1 gives nothing. Edit ignores the
// view and alone adds kinds 9 and 10.
INSTANTIATE_TEST_SUITE_P(
    Phases, PhaseTest,
    ::testing::Values(
        PhaseCase{"TestAll", eamTestMode, 0, "mc_right,mc_wrong,tf_open,essay_ungraded,desc,chem_mc"},
        PhaseCase{"TestMarked", eamTestMode, 1, "mc_wrong"},
        PhaseCase{"TestAnswered", eamTestMode, 2, "mc_right,mc_wrong,essay_ungraded"},
        PhaseCase{"TestUnanswered", eamTestMode, 3, "tf_open,desc,chem_mc"},
        PhaseCase{"ReviewAll", eamReviewMode, 0, "mc_right,mc_wrong,tf_open,essay_ungraded,desc,chem_mc"},
        PhaseCase{"ReviewCorrect", eamReviewMode, 2, "mc_right,essay_ungraded"},
        PhaseCase{"ReviewIncorrect", eamReviewMode, 3, "mc_wrong"},
        PhaseCase{"FlashCorrect", eamLearnMode, 2, "mc_right,essay_ungraded"},
        PhaseCase{"FlashIncorrect", eamLearnMode, 3, "mc_wrong"},
        PhaseCase{"TestNoView", eamTestMode, -1, ""},
        PhaseCase{"EditIgnoresTheView", eamEditMode, 1,
                  "mc_right,mc_wrong,tf_open,essay_ungraded,desc,random9,cloze10,chem_mc"}),
    [](const auto& info) { return std::string(info.param.name); });

// Covers all twelve study combinations of three phases and views 0 to 3. Neither kind 9 nor kind
// 10 may show up in any of them.
TEST_F(SequenceTest, KindsNineAndTenOnlyEverInEdit)
{
    BuildMixedBook();
    for (EActionMode phase : {eamTestMode, eamReviewMode, eamLearnMode})
    {
        for (int view = 0; view <= 3; ++view)
        {
            const std::string names = Build(phase, view);
            // The phase and view are streamed into the failure message, so a failing combination
            // can be named.
            EXPECT_EQ(names.find("random9"), std::string::npos) << phase << "/" << view;
            EXPECT_EQ(names.find("cloze10"), std::string::npos) << phase << "/" << view;
        }
    }
}

// Unlike the view, the style narrows Edit too. Only the three multiple-choice questions remain in
// each of the four phases.
TEST_F(SequenceTest, FlashcardStyleTakesOnlyMultipleChoiceInEveryPhase)
{
    BuildMixedBook();
    items.SetQuestionStyle(0); // the Flashcard style of the options
    for (EActionMode phase : {eamTestMode, eamReviewMode, eamLearnMode, eamEditMode})
        EXPECT_EQ(Build(phase, 0), "mc_right,mc_wrong,chem_mc") << phase;
}

TEST_F(SequenceTest, ChapterFilterAndTheTrash)
{
    BuildMixedBook();
    // The chapter ID is looked up through the chapter's index by name rather than assumed.
    const std::int32_t chem = items.GetCategoryIDAt(items.FindCategoryIndexByName("Chem"));
    EXPECT_EQ(Build(eamTestMode, 0, chem), "chem_mc");
    // The Trash chapter in Edit lists both trashed questions, the kind-9 one included.
    EXPECT_EQ(Build(eamEditMode, 0, kTrashCategoryID), "binned,binned9") << "whatever kind or phase";
    items.SetQuestionStyle(0); // the Flashcard style of the options
    EXPECT_EQ(Build(eamEditMode, 0, kTrashCategoryID), "binned,binned9") << "whatever style";
    // In a study phase the Trash chapter yields no member.
    EXPECT_EQ(Build(eamTestMode, 0, kTrashCategoryID), "");
}

// An unknown ID is refused with false and logged. The active chapter stays the last accepted one,
// here ID 0.
TEST_F(SequenceTest, UnknownChapterIsRefused)
{
    BuildMixedBook();
    EXPECT_TRUE(items.SetActiveCategory(0, false));
    EXPECT_FALSE(items.SetActiveCategory(77, true));
    EXPECT_EQ(items.GetActiveCategory(), 0);
    EXPECT_NE(env.LogText().find("CItemsArray::SetActiveCategory - Unknown category"), std::string::npos);
}

TEST_F(SequenceTest, NoPhaseRefusesTheRebuildAndKeepsTheRows)
{
    BuildMixedBook();
    Build(eamTestMode, 1);
    // Mode byte 255 reads back as eamNone.
    items.SetCurrentMode(255, false);
    EXPECT_EQ(items.GetCurrentMode(), eamNone);
    // With no phase the rebuild is refused. The grid keeps the single row of the Test/marked
    // build, which is mc_wrong.
    EXPECT_FALSE(items.SetFilterQuestion(false));
    EXPECT_EQ(items.GetGridCount(), 1);
    EXPECT_NE(env.LogText().find("CItemsArray::SetFilterQuestion() - m_Preferences.currentMode == eamNone"),
              std::string::npos);
}

// Byte 255 reads back as view -1. In the phase table, view -1 gives an empty sequence.
TEST_F(SequenceTest, ViewByteTwoFiftyFiveIsNoView)
{
    BuildMixedBook();
    items.SetCurrentView(255, false);
    EXPECT_EQ(items.GetCurrentView(), -1);
}

// Each option change is followed by a rebuild before the names are read. The flag and query are
// reset between steps, so each query is seen alone.
TEST_F(SequenceTest, MarkedOnlyAndCountQueries)
{
    BuildMixedBook();
    Build(eamEditMode, 0);
    SFilterOptions options;
    items.GetFilterOptions(options);
    options.markedOnly = 1;
    items.SetFilterOptions(options);
    items.SetFilterQuestion(false);
    EXPECT_EQ(SequenceNames(items), "mc_wrong");

    options.markedOnly = 0;
    options.problemKind = 5; // number of answer choices = 2
    options.problemNumber = 2;
    items.SetFilterOptions(options);
    items.SetFilterQuestion(false);
    // mc_right and mc_wrong have two choices each, so they match 2. chem_mc has one choice, so it
    // drops out.
    EXPECT_EQ(SequenceNames(items), "mc_right,mc_wrong");

    options.problemKind = 7; // more than 0 answer choices
    options.problemNumber = 0;
    items.SetFilterOptions(options);
    items.SetFilterQuestion(false);
    // desc drops out while the essay and the true/false question stay.
    EXPECT_EQ(SequenceNames(items), "mc_right,mc_wrong,tf_open,essay_ungraded,chem_mc");
}

// A marked question must still pass the text search. marked_miss is marked but lacks "paris", and
// unmarked_hit has the text but no mark, so only marked_hit is left.
TEST_F(SequenceTest, MarkedOnlySearchStillNeedsItsText)
{
    BookBuilder(items)
        .multipleChoice("marked_hit", {"a"}, 0)
        .searchText("capitalparis")
        .marked()
        .multipleChoice("marked_miss", {"a"}, 0)
        .searchText("capitalrome")
        .marked()
        .multipleChoice("unmarked_hit", {"a"}, 0)
        .searchText("capitalparis");
    Build(eamEditMode, 0);
    SFilterOptions options;
    items.GetFilterOptions(options);
    options.markedOnly = 1;
    options.searchInKeywords = 1;
    options.searchText = "paris";
    items.SetFilterOptions(options);
    items.SetFilterQuestion(false);
    EXPECT_EQ(SequenceNames(items), "marked_hit");
}

TEST_F(SequenceTest, TextSearchUsesTheBuiltSearchTexts)
{
    BookBuilder(items)
        .multipleChoice("paris", {"a"}, 0)
        .searchText("capitalparis")
        .multipleChoice("rome", {"a"}, 0)
        .searchText("capitalrome")
        .multipleChoice("unbuilt", {"a"}, 0);
    Build(eamEditMode, 0);
    SFilterOptions options;
    items.GetFilterOptions(options);
    // The query " Paris " still matches "capitalparis" once a scope is on. So a substring with
    // different case and surrounding spaces is found.
    options.searchText = " Paris ";
    items.SetFilterOptions(options);
    items.SetFilterQuestion(false);
    EXPECT_EQ(SequenceNames(items), "paris,rome,unbuilt") << "without a scope the text search is off";
    options.searchInKeywords = 1;
    items.SetFilterOptions(options);
    items.SetFilterQuestion(false);
    // "unbuilt" was given no search text, so it cannot match.
    EXPECT_EQ(SequenceNames(items), "paris");
}

// The three "same" questions form the sequence. In the book they are moved behind x and y, keeping
// their order s1, s2, s3, and all three share one duplicate group.
TEST_F(SequenceTest, DuplicateQueryGroupsThreeCopiesTogether)
{
    BookBuilder(items)
        .multipleChoice("s1", {"a"}, 0)
        .searchText("same")
        .multipleChoice("x", {"a"}, 0)
        .searchText("x")
        .multipleChoice("s2", {"a"}, 0)
        .searchText("same")
        .multipleChoice("y", {"a"}, 0)
        .searchText("y")
        .multipleChoice("s3", {"a"}, 0)
        .searchText("same");
    Build(eamEditMode, 0);
    QueryDuplicates();
    EXPECT_EQ(SequenceNames(items), "s1,s2,s3");
    EXPECT_EQ(BookOrderNames(items), "x,y,s1,s2,s3");
    EXPECT_EQ(FindByName(items, "s3")->GetDuplicateGroup(), FindByName(items, "s1")->GetDuplicateGroup());
}

// Many texts, some held once and some by two to four questions, far more than one probe of the grouping
// meets: the questions left are exactly those whose text another one has, and two share a group exactly
// when they share a text.
TEST_F(SequenceTest, DuplicateQueryGroupsEveryCopyOfManyTexts)
{
    // Of the 900 questions, every third has a unique text of the form "once q<i>". The other 600
    // share at most 257 texts of the form "text n". For example, i = 1 gives 7919 % 257 = 209, so
    // the text is "text 209". Similarly, i = 2 gives 15838 % 257 = 161.
    BookBuilder book(items);
    std::map<std::string, std::string> textOf;
    for (int i = 0; i < 900; ++i)
    {
        const std::string name = "q" + std::to_string(i);
        const std::string text = i % 3 == 0 ? "once " + name : "text " + std::to_string(i * 7919 % 257);
        book.multipleChoice(name, {"a"}, 0).searchText(text);
        textOf[name] = text;
    }
    // Counts the questions behind each text, so the expected survivors come from the data rather
    // than from the formula.
    std::map<std::string, int> copies;
    for (const auto& [name, text] : textOf)
        ++copies[text];
    Build(eamEditMode, 0);
    QueryDuplicates();

    std::map<std::string, std::int32_t> groupOfText;
    std::set<std::string> left;
    for (std::int32_t row = 0; row < items.GetGridCount(); ++row)
    {
        const CBaseItem* item = items.GetGridListItem(row);
        const std::string& text = textOf.at(item->GetName());
        left.insert(item->GetName());
        // The first member seen with a text fixes that text's group. Every later member with the
        // same text must carry the same group.
        const auto [group, added] = groupOfText.try_emplace(text, item->GetDuplicateGroup());
        EXPECT_EQ(group->second, item->GetDuplicateGroup()) << item->GetName();
    }
    // No two texts may share a group. Inserting a group that is already present fails the check.
    std::set<std::int32_t> groups;
    for (const auto& [text, group] : groupOfText)
        EXPECT_TRUE(groups.insert(group).second) << "two texts share group " << group;
    // A question is left exactly when two or more questions hold its text.
    for (const auto& [name, text] : textOf)
        EXPECT_EQ(left.count(name), copies[text] >= 2 ? 1u : 0u) << name;
}

// With a single pair, the book order p1,x,p2 is unchanged. This differs from the three-copy case
// above, where the copies moved behind x and y.
TEST_F(SequenceTest, DuplicateQueryLeavesASinglePairWhereItStands)
{
    BookBuilder(items)
        .multipleChoice("p1", {"a"}, 0)
        .searchText("pair")
        .multipleChoice("x", {"a"}, 0)
        .searchText("x")
        .multipleChoice("p2", {"a"}, 0)
        .searchText("pair");
    Build(eamEditMode, 0);
    QueryDuplicates();
    EXPECT_EQ(SequenceNames(items), "p1,p2");
    EXPECT_EQ(BookOrderNames(items), "p1,x,p2");
}

// Every option is set away from its default before the reset.
TEST_F(SequenceTest, ResetKeepsPhaseViewAndQuery)
{
    SFilterOptions options;
    items.GetFilterOptions(options);
    options.currentMode = eamReviewMode;
    options.currentView = 3;
    options.problemKind = 4;
    options.markedOnly = 1;
    options.randomMode = options.cycleMode = options.depthMode = 1;
    options.searchInAnswers = 1;
    options.searchText = "t";
    options.currentCategory = 0;
    items.SetFilterOptions(options);
    items.ResetFilterOptions();
    items.GetFilterOptions(options);
    EXPECT_EQ(options.currentMode, eamReviewMode);
    EXPECT_EQ(options.currentView, 3);
    EXPECT_EQ(options.problemKind, 4);
    // The sum of zero checks the five flags together: all must be cleared.
    EXPECT_EQ(options.markedOnly + options.randomMode + options.cycleMode + options.depthMode +
                  options.searchInAnswers,
              0);
    EXPECT_EQ(options.searchText, "");
    // The reset keeps the phase, view and problem kind. It clears the flags and search text and
    // returns the chapter to all chapters.
    EXPECT_EQ(options.currentCategory, kAllCategoriesID);
}

TEST_F(SequenceTest, GridRowsAndSelection)
{
    BuildMixedBook();
    // Test with view 3 gives three rows: tf_open, desc and chem_mc.
    Build(eamTestMode, 3);
    ASSERT_EQ(items.GetGridCount(), 3);
    EXPECT_EQ(items.GetItem(items.GetItemIndexOfGridRow(2))->GetName(), "chem_mc");
    // A row past the end maps to index -1. Row -1 maps to no item.
    EXPECT_EQ(items.GetItemIndexOfGridRow(3), -1);
    EXPECT_EQ(items.GetGridListItem(-1), nullptr);
    EXPECT_FALSE(items.HasSelectedGridItems());
    // A selected question that is not a grid row does not count. Selecting row 1, which is desc,
    // does.
    FindByName(items, "mc_right")->SetStatus(qsSelected, true); // not a row
    EXPECT_FALSE(items.HasSelectedGridItems());
    items.GetGridListItem(1)->SetStatus(qsSelected, true);
    EXPECT_TRUE(items.HasSelectedGridItems());
}

// --- Book order -------------------------------------------------------------------------------------------

TEST_F(SequenceTest, StudyRebuildSortsTheBookEditRebuildDoesNot)
{
    // The builder adds questions in this order: c1 from Chem, the Bio questions b10, b_empty, b2
    // and b2_old, then u and the trashed question.
    BookBuilder(items)
        .chapter("Chem")
        .multipleChoice("c1", {"a"}, 0)
        .layer("1")
        .chapter("Bio")
        .multipleChoice("b10", {"a"}, 0)
        .layer("10")
        .multipleChoice("b_empty", {"a"}, 0)
        .layer("")
        .multipleChoice("b2", {"a"}, 0)
        .layer("2")
        .created(5000)
        .multipleChoice("b2_old", {"a"}, 0)
        .layer("2")
        .created(4000)
        .unfiled()
        .multipleChoice("u", {"a"}, 0)
        .layer("9")
        .multipleChoice("binned", {"a"}, 0)
        .trashed();
    // This order is captured before any rebuild, so the Edit rebuild can be compared against it.
    const std::string inserted = BookOrderNames(items);
    Build(eamEditMode, 0);
    EXPECT_EQ(BookOrderNames(items), inserted);
    Build(eamReviewMode, 1); // no member, the whole book is sorted all the same
    // The sorted order shows how the book is sorted. The trashed question comes first and u
    // second. Then c1 comes before the Bio questions. Among Bio, layer "2" sorts before "10", so
    // layers compare as numbers. The two layer-2 questions order by creation value, 4000 before
    // 5000, and the empty layer sorts last.
    EXPECT_EQ(BookOrderNames(items), "binned,u,c1,b2_old,b2,b10,b_empty");
}

// q3 is current at number 1 before the sort. After the sort it sits last and reads as number 3.
TEST_F(SequenceTest, SortingKeepsThePositionOnItsQuestionAndRenumbersIt)
{
    BookBuilder(items)
        .multipleChoice("q3", {"a"}, 0)
        .layer("3")
        .multipleChoice("q1", {"a"}, 0)
        .layer("1")
        .multipleChoice("q2", {"a"}, 0)
        .layer("2");
    Build(eamEditMode, 0);
    ASSERT_TRUE(items.First());
    ASSERT_EQ(CurrentName(items), "q3");
    items.SortItems();
    EXPECT_EQ(BookOrderNames(items), "q1,q2,q3");
    EXPECT_EQ(CurrentName(items), "q3");
    EXPECT_EQ(items.GetCurrentNumber(), 3);
    // Next fails because q3 is now the last member.
    EXPECT_FALSE(items.Next()) << "the last member has no next";
    ASSERT_TRUE(items.Prev());
    EXPECT_EQ(CurrentName(items), "q2");
    EXPECT_EQ(items.GetCurrentNumber(), 2);
}

// SortItems runs before each seeding, so every shuffle starts from the same sorted order. That
// makes the same seed give the same order. Three seeds must give at least two different orders.
TEST_F(SequenceTest, RandomModeShufflesTheWholeBookReproduciblyWithTheSeed)
{
    BookBuilder b(items);
    for (const char* name : {"q1", "q2", "q3", "q4", "q5", "q6", "q7", "q8"})
        b.multipleChoice(name, {"a"}, 0).layer(std::string(name + 1));
    const std::string sorted = BookOrderNames(items);
    items.SetRandomMode(1);

    std::set<std::string> orders;
    for (std::uint32_t seed : {1u, 2u, 3u})
    {
        items.SortItems();
        lf::sys::SeedRandom(seed);
        Build(eamTestMode, 0);
        const std::string first = BookOrderNames(items);
        items.SortItems();
        lf::sys::SeedRandom(seed);
        Build(eamTestMode, 0);
        EXPECT_EQ(BookOrderNames(items), first) << "seed " << seed;
        EXPECT_EQ(items.GetSequenceCount(), 8);
        std::multiset<std::string> names;
        for (std::int32_t i = 0; i < items.GetCount(); ++i)
            names.insert(items.GetItem(i)->GetName());
        EXPECT_EQ(names, (std::multiset<std::string>{"q1", "q2", "q3", "q4", "q5", "q6", "q7", "q8"}))
            << "a permutation of the book";
        orders.insert(first);
    }
    EXPECT_GT(orders.size(), 1u) << "different seeds, different orders";
}

TEST_F(SequenceTest, RandomModeDrawsTheOrderTheShuffleDrawsForTheBookIndexes)
{
    // More questions than one node of the draw's tree counts, so each draw walks two levels.
    constexpr int kCount = 1500;
    BookBuilder b(items);
    for (int i = 0; i < kCount; ++i)
        b.multipleChoice("q" + std::to_string(i), {"a"}, 0).layer(std::to_string(i + 1));
    items.SortItems();
    std::vector<std::string> sorted;
    for (std::int32_t i = 0; i < items.GetCount(); ++i)
        sorted.push_back(items.GetItem(i)->GetName());

    // The expected permutation comes from the shuffle helper applied to indexes 0 to 1499 under
    // the same seed. The shuffled indexes map into `sorted`.
    lf::sys::SeedRandom(29);
    CIntArray drawn;
    for (int i = 0; i < kCount; ++i)
        drawn.Add(i);
    ShuffleIntArray(drawn);
    // This is the next draw after the shuffle. After the rebuild, the next draw must be the same,
    // so the rebuild consumes exactly as many draws as the shuffle.
    const int expectedNext = lf::sys::Random(1000);

    items.SetRandomMode(1);
    lf::sys::SeedRandom(29);
    Build(eamTestMode, 0);
    ASSERT_EQ(items.GetCount(), kCount);
    for (int i = 0; i < kCount; ++i)
        ASSERT_EQ(items.GetItem(i)->GetName(), sorted[static_cast<std::size_t>(drawn[i])]) << "at " << i;
    EXPECT_EQ(lf::sys::Random(1000), expectedNext) << "one draw per question";
}

// --- Normal walk ------------------------------------------------------------------------------------------

TEST_F(SequenceTest, NormalWalkFirstNextPrevLast)
{
    // "skip" is answered, so view 3 leaves q1, q2 and q3.
    BookBuilder(items)
        .multipleChoice("q1", {"a"}, 0)
        .layer("1")
        .multipleChoice("skip", {"a"}, 0)
        .layer("2")
        .answered(true)
        .multipleChoice("q2", {"a"}, 0)
        .layer("3")
        .multipleChoice("q3", {"a"}, 0)
        .layer("4");
    ASSERT_EQ(Build(eamTestMode, 3), "q1,q2,q3");
    // Before First, no position is held and the number reads 0.
    EXPECT_EQ(items.GetCurrentNumber(), 0);
    ASSERT_TRUE(items.First());
    EXPECT_EQ(CurrentName(items), "q1");
    EXPECT_EQ(items.GetCurrentNumber(), 1);
    EXPECT_FALSE(items.Prev());
    EXPECT_EQ(CurrentName(items), "q1");

    std::int32_t index = -5;
    // With the first argument true, Next only peeks. It reports the next member's book index
    // through the pointer and leaves the position and number alone.
    EXPECT_TRUE(items.Next(true, &index));
    EXPECT_EQ(items.GetItem(index)->GetName(), "q2");
    EXPECT_EQ(CurrentName(items), "q1") << "a peek does not move";
    EXPECT_EQ(items.GetCurrentNumber(), 1);

    EXPECT_TRUE(items.Next());
    EXPECT_EQ(CurrentName(items), "q2");
    EXPECT_TRUE(items.Next());
    EXPECT_EQ(CurrentName(items), "q3");
    EXPECT_EQ(items.GetCurrentNumber(), 3);
    // At the last member, a peek returns false and sets the index to -1.
    EXPECT_FALSE(items.Next(true, &index));
    EXPECT_EQ(index, -1);
    EXPECT_FALSE(items.Next());
    EXPECT_EQ(CurrentName(items), "q3");
    EXPECT_EQ(items.GetCurrentNumber(), 3);

    EXPECT_TRUE(items.Prev());
    EXPECT_EQ(CurrentName(items), "q2");
    EXPECT_EQ(items.GetCurrentNumber(), 2);
    ASSERT_TRUE(items.Last());
    EXPECT_EQ(CurrentName(items), "q3");
    EXPECT_EQ(items.GetCurrentNumber(), 3);

    // SetCurrentItem accepts only members of the sequence. It refuses the answered "skip" and
    // null, and the current item stays q2.
    EXPECT_TRUE(items.SetCurrentItem(FindByName(items, "q2")));
    EXPECT_EQ(items.GetCurrentNumber(), 2);
    EXPECT_FALSE(items.SetCurrentItem(FindByName(items, "skip")));
    EXPECT_FALSE(items.SetCurrentItem(nullptr));
    EXPECT_EQ(CurrentName(items), "q2");
}

// View 1 has no marked question, so the sequence is empty.
TEST_F(SequenceTest, EmptySequenceHasNoPosition)
{
    BookBuilder(items).multipleChoice("q", {"a"}, 0);
    ASSERT_EQ(Build(eamTestMode, 1), "");
    EXPECT_FALSE(items.First());
    // After a failed First the number reads 1, not the 0 seen before any First in the walk above.
    // The index stays -1.
    EXPECT_EQ(items.GetCurrentNumber(), 1);
    EXPECT_EQ(items.GetCurrentIndex(), -1);
    EXPECT_FALSE(items.Last());
    EXPECT_EQ(items.GetCurrentItem(), nullptr);
    EXPECT_FALSE(items.Next());
    EXPECT_FALSE(items.Prev());
}

// Cycle mode is on, so this checks that starting from no position does not count as the end of a
// pass.
TEST_F(SequenceTest, NextWithoutACurrentItemStartsAtTheFirstAndCountsFromOne)
{
    BookBuilder(items)
        .multipleChoice("q1", {"a"}, 0)
        .layer("1")
        .multipleChoice("q2", {"a"}, 0)
        .layer("2")
        .multipleChoice("q3", {"a"}, 0)
        .layer("3");
    items.SetCycleMode(1);
    ASSERT_EQ(Build(eamTestMode, 0), "q1,q2,q3");
    ASSERT_TRUE(items.Last());
    // ClearPosition drops the current item that Last set.
    items.ClearPosition();

    std::int32_t index = -5;
    ASSERT_TRUE(items.Next(true, &index));
    EXPECT_EQ(items.GetItem(index)->GetName(), "q1");
    EXPECT_EQ(items.GetCurrentItem(), nullptr) << "a peek does not move";
    ASSERT_TRUE(items.Next());
    EXPECT_EQ(CurrentName(items), "q1");
    EXPECT_EQ(items.GetCurrentNumber(), 1);
    EXPECT_EQ(items.GetSequenceCount(), 3);
    // The cycle counters stay 0 and all three questions remain, so no new pass was started.
    for (const char* name : {"q1", "q2", "q3"})
        EXPECT_EQ(FindByName(items, name)->GetCycleCounter(), 0) << name << ": no new pass was started";
}

// Last makes q2 current. The rebuild clears the current item, but RestoreCurrentItem returns to it
// with number 2.
TEST_F(SequenceTest, RebuildKeepsTheCurrentItemToReturnTo)
{
    BookBuilder(items).multipleChoice("q1", {"a"}, 0).layer("1").multipleChoice("q2", {"a"}, 0).layer("2");
    Build(eamTestMode, 0);
    items.Last();
    items.SetFilterQuestion(false);
    EXPECT_EQ(items.GetCurrentItem(), nullptr);
    ASSERT_TRUE(items.RestoreCurrentItem());
    EXPECT_EQ(CurrentName(items), "q2");
    EXPECT_EQ(items.GetCurrentNumber(), 2);
}

// --- Cycle mode -------------------------------------------------------------------------------------------

TEST_F(SequenceTest, TestCycleRepeatsTheQuestionsNotYetRight)
{
    BookBuilder(items)
        .multipleChoice("q1", {"r", "w"}, 0)
        .layer("1")
        .multipleChoice("q2", {"r", "w"}, 0)
        .layer("2")
        .multipleChoice("q3", {"r", "w"}, 0)
        .layer("3");
    items.SetCycleMode(1);
    Build(eamTestMode, 0);
    ASSERT_TRUE(items.First());
    // Choice 0 is the credited one, so `right` picks 0 and a wrong answer picks 1.
    auto answerItem = [&](const char* name, bool right)
    {
        auto* mc = dynamic_cast<CMultipleChoiceItem*>(FindByName(items, name));
        SAnswerItem* a = nullptr;
        mc->ToggleUserChoice(right ? 0 : 1, a, true);
    };
    answerItem("q1", true);
    answerItem("q2", false);
    ASSERT_TRUE(items.Next());
    ASSERT_TRUE(items.Next());
    ASSERT_EQ(CurrentName(items), "q3");

    // Next at the last member ends the pass. The new pass keeps q2, answered wrong, and q3, still
    // unanswered, and bumps their counters to 1. q1 was right, so it stays at 0.
    ASSERT_TRUE(items.Next()) << "the end starts the next pass";
    EXPECT_EQ(SequenceNames(items), "q2,q3");
    EXPECT_EQ(CurrentName(items), "q2");
    EXPECT_EQ(items.GetCurrentNumber(), 1);
    EXPECT_EQ(FindByName(items, "q1")->GetCycleCounter(), 0);
    EXPECT_EQ(FindByName(items, "q2")->GetCycleCounter(), 1);
    EXPECT_EQ(FindByName(items, "q3")->GetCycleCounter(), 1);

    answerItem("q2", true); // the right choice replaces the wrong one
    ASSERT_EQ(FindByName(items, "q2")->GetResult(), 1);
    answerItem("q3", true);
    // With q2 and q3 now right, the second pass runs q2 then q3. Next from q3 finds nothing left
    // to repeat.
    ASSERT_TRUE(items.Next());
    EXPECT_FALSE(items.Next()) << "every question right: the Test is over";
    EXPECT_EQ(items.GetSequenceCount(), 0);
}

// A description, an essay not graded and questions without a credited answer can never be answered right:
// once nothing else is left the rounds end, as they do when nothing at all is left.
TEST_F(SequenceTest, TestCycleEndsWhenOnlyQuestionsNobodyCanAnswerRightAreLeft)
{
    // no_credit takes "Moon", which carries credit 0. all_wrong is built with credited index -1.
    // Neither can be answered right.
    BookBuilder(items)
        .multipleChoice("q1", {"r", "w"}, 0)
        .layer("1")
        .description("desc")
        .layer("2")
        .essay("essay")
        .layer("3")
        .essayAnswer("my essay", "")
        .shortAnswer("no_credit", {{"Moon", "0"}, {"*", "-0.5"}})
        .layer("4")
        .typed("Moon")
        .multipleChoice("all_wrong", {"w1", "w2"}, -1)
        .layer("5");
    items.SetCycleMode(1);
    Build(eamTestMode, 0);
    auto* q1 = dynamic_cast<CMultipleChoiceItem*>(FindByName(items, "q1"));
    SAnswerItem* a = nullptr;
    // Collects the names of one pass until Next fails or comes back to q1. The cap of 20 names
    // stops a walk that never ends.
    auto pass = [&]
    {
        std::vector<std::string> visited{CurrentName(items)};
        while (items.Next() && CurrentName(items) != "q1" && visited.size() < 20)
            visited.push_back(CurrentName(items));
        return visited;
    };
    const std::vector<std::string> all{"q1", "desc", "essay", "no_credit", "all_wrong"};

    ASSERT_TRUE(items.First());
    ASSERT_TRUE(q1->ToggleUserChoice(1, a, true)); // wrong
    EXPECT_EQ(pass(), all);
    // q1 was wrong, so the pass wraps around to it and its counter goes to 1.
    ASSERT_EQ(CurrentName(items), "q1") << "q1 answered wrong takes another round";
    EXPECT_EQ(q1->GetCycleCounter(), 1);

    ASSERT_TRUE(q1->ToggleUserChoice(0, a, true)); // right
    EXPECT_EQ(pass(), all);
    // With q1 right, only questions nobody can answer right are left. Next at all_wrong ends the
    // rounds instead of starting another.
    EXPECT_EQ(items.GetCurrentItem(), nullptr) << "the rounds end: nobody can answer the rest right";
    EXPECT_EQ(items.GetSequenceCount(), 0) << "as when none is left";
    EXPECT_FALSE(items.Next()) << "and they stay over";
    EXPECT_EQ(items.GetSequenceCount(), 0);
    EXPECT_EQ(FindByName(items, "desc")->GetCycleCounter(), 1) << "no new round was started";
}

// Book order by layer is a0, b2, c2, d1, with cycle counts 0, 2, 2 and 1.
TEST_F(SequenceTest, ReviewCycleWidensPassByPass)
{
    BookBuilder(items)
        .multipleChoice("a0", {"r"}, 0)
        .layer("1")
        .cycles(0)
        .multipleChoice("b2", {"r"}, 0)
        .layer("2")
        .cycles(2)
        .multipleChoice("c2", {"r"}, 0)
        .layer("3")
        .cycles(2)
        .multipleChoice("d1", {"r"}, 0)
        .layer("4")
        .cycles(1);
    items.SetCycleMode(1);
    // Only the questions at the highest count, 2, start the sequence.
    ASSERT_EQ(Build(eamReviewMode, 0), "b2,c2");
    EXPECT_EQ(items.GetMaxCycle(), 2);
    std::vector<std::string> visited;
    ASSERT_TRUE(items.First());
    do
        visited.push_back(CurrentName(items));
    while (items.Next());
    // Each pass lowers the threshold by one. The count of 2 gives b2 and c2. Then at least 1 adds
    // d1. Then at least 0 adds a0, in book order.
    EXPECT_EQ(visited, (std::vector<std::string>{"b2", "c2", "b2", "c2", "d1", "a0", "b2", "c2", "d1"}));
    // After the widest pass, the maximum cycle reads -1.
    EXPECT_EQ(items.GetMaxCycle(), -1);
}

// --- Depth mode -------------------------------------------------------------------------------------------

class DepthTest : public SequenceTest
{
protected:
    // Each question is named after its layer and carries the choices right (0) and wrong (1). The
    // layers fix the depth: "1.1" sits below "1".
    void BuildLayers(std::initializer_list<const char*> layers)
    {
        BookBuilder b(items);
        for (const char* layer : layers)
            b.multipleChoice(layer, {"r", "w"}, 0).layer(layer);
        items.SetDepthMode(1);
        Build(eamTestMode, 0);
        ASSERT_TRUE(items.First());
    }
    void Answer(const char* name, bool right)
    {
        auto* mc = dynamic_cast<CMultipleChoiceItem*>(FindByName(items, name));
        SAnswerItem* a = nullptr;
        mc->ToggleUserChoice(right ? 0 : 1, a, true);
    }
};

TEST_F(DepthTest, WrongAnswerSkipsTheQuestionsBelow)
{
    // A wrong answer on "1" skips "1.1" and "1.2".
    BuildLayers({"1", "1.1", "1.2", "2"});
    Answer("1", false);
    std::int32_t index = -5;
    ASSERT_TRUE(items.Next(true, &index));
    EXPECT_EQ(items.GetItem(index)->GetName(), "2");
    EXPECT_EQ(CurrentName(items), "1");
    EXPECT_EQ(items.GetCurrentNumber(), 1);
    ASSERT_TRUE(items.Next());
    EXPECT_EQ(CurrentName(items), "2");
    // The number is the position in the sequence, 4, not the count of questions visited.
    EXPECT_EQ(items.GetCurrentNumber(), 4);
    ASSERT_TRUE(items.Prev());
    EXPECT_EQ(CurrentName(items), "1");
    EXPECT_EQ(items.GetCurrentNumber(), 1);
}

TEST_F(DepthTest, RightAnswerOpensTheQuestionsBelowAndPrevRetracesThePath)
{
    BuildLayers({"1", "1.1", "1.2", "2"});
    Answer("1", true);
    ASSERT_TRUE(items.Next());
    EXPECT_EQ(CurrentName(items), "1.1");
    EXPECT_EQ(items.GetCurrentNumber(), 2);
    Answer("1.1", false);
    // Answering 1.1 wrong skips only questions deeper than 1.1, and 1.2 is not.
    ASSERT_TRUE(items.Next()) << "1.2 is not deeper than 1.1";
    EXPECT_EQ(CurrentName(items), "1.2");
    ASSERT_TRUE(items.Prev());
    EXPECT_EQ(CurrentName(items), "1.1") << "the question left behind is the way back";
    EXPECT_EQ(items.GetCurrentNumber(), 2);
}

TEST_F(DepthTest, NextThatCannotMoveLeavesTheCounter)
{
    // Every question after "1" is below it, so once it is wrong Next has nowhere to go.
    BuildLayers({"1", "1.1", "1.2"});
    Answer("1", false);
    EXPECT_FALSE(items.Next());
    EXPECT_EQ(CurrentName(items), "1");
    EXPECT_EQ(items.GetCurrentNumber(), 1);
}

TEST_F(DepthTest, PrevWithoutAWayBackLeavesTheCounter)
{
    BuildLayers({"1.1", "1.2"});
    Answer("1.1", true);
    ASSERT_TRUE(items.Next());
    // Clearing the depth-walk status on 1.1 removes the way back, so Prev must refuse.
    items.GetItem(0)->SetStatus(qsDepthWalk, false);
    EXPECT_FALSE(items.Prev());
    EXPECT_EQ(CurrentName(items), "1.2");
    EXPECT_EQ(items.GetCurrentNumber(), 2);
}

TEST_F(DepthTest, NextWithoutACurrentItemStartsAtTheFirst)
{
    // From no position, Next in depth mode starts at the first member, as in the other modes.
    BuildLayers({"1", "2"});
    items.ClearPosition();
    ASSERT_TRUE(items.Next());
    EXPECT_EQ(CurrentName(items), "1");
    EXPECT_EQ(items.GetCurrentNumber(), 1);
}

// --- Snapshot ---------------------------------------------------------------------------------------------

TEST_F(SequenceTest, RestoreFilterWithoutSnapshotFails)
{
    // Without a snapshot, restoring fails.
    EXPECT_FALSE(items.RestoreFilter(true));
    items.SaveFilter();
    EXPECT_TRUE(items.RestoreFilter(false));
    EXPECT_FALSE(items.RestoreFilter(false)) << "a snapshot is restored once";
}

// The shuffle runs over six questions with seed 2. The saved question is the third member, at
// index 2.
TEST_F(SequenceTest, RestoreFilterAfterAReshuffleReturnsToTheSavedQuestion)
{
    BookBuilder b(items);
    for (const char* name : {"q1", "q2", "q3", "q4", "q5", "q6"})
        b.multipleChoice(name, {"a"}, 0);
    items.SetRandomMode(1);
    lf::sys::SeedRandom(2);
    Build(eamTestMode, 0);
    items.First();
    items.Next();
    items.Next();
    const CBaseItem* saved = items.GetCurrentItem();
    const std::int32_t savedIndex = items.GetCurrentIndex();
    items.SaveFilter();

    items.SetCurrentView(1, true);          // a temporary filter, reshuffled
    ASSERT_TRUE(items.RestoreFilter(true)); // reshuffled again, same size
    // This guard makes sure the reshuffle really moved the saved question, so the check below
    // tests the lookup by item rather than by index.
    ASSERT_NE(items.GetItem(savedIndex), saved) << "the seed must move the saved question";
    EXPECT_EQ(items.GetCurrentItem(), saved);
    EXPECT_EQ(items.GetCurrentIndex(), items.IndexOfItem(saved));
    // The position follows the saved question to its new index, and its number is that index plus
    // one. The temporary view 1 is undone.
    EXPECT_EQ(items.GetCurrentNumber(), items.GetCurrentIndex() + 1);
    EXPECT_EQ(items.GetCurrentView(), 0);
}

TEST_F(SequenceTest, RestoreFilterGoesToTheFirstMemberWhenTheSavedOneLeft)
{
    BookBuilder(items)
        .item(EQuestionType::qtEssay, "e1")
        .item(EQuestionType::qtEssay, "e2")
        .item(EQuestionType::qtEssay, "e3");
    Build(eamEditMode, 0);
    items.Last();
    items.SaveFilter();
    CBaseItem* saved = items.GetCurrentItem();
    // Trashing the saved question removes it from the Edit sequence, so the restore cannot find
    // it.
    saved->SetStatus(qsInTrash, true);
    ASSERT_TRUE(items.RestoreFilter(true));
    // The restore falls back to the first member, e1, and logs.
    EXPECT_EQ(CurrentName(items), "e1");
    EXPECT_EQ(items.GetCurrentNumber(), 1);
    EXPECT_NE(env.LogText().find("CItemsArray::RestoreFilter() - It must not happen!"), std::string::npos);
}

TEST_F(SequenceTest, RestoreFilterIntoAnEmptySequenceFails)
{
    BookBuilder(items).item(EQuestionType::qtEssay, "e1");
    Build(eamEditMode, 0);
    items.First();
    items.SaveFilter();
    // Deleting the only question leaves the restored sequence empty. The restore fails and no item
    // is current.
    items.GetItem(0)->SetStatus(qsDeleted, true);
    EXPECT_FALSE(items.RestoreFilter(true));
    EXPECT_EQ(items.GetCurrentItem(), nullptr);
}

} // namespace

namespace
{

// The view filter of the Review phase follows the grading of typed answers: a penalty answer is
// incorrect, partial credit is not.
TEST_F(SequenceTest, TypedAnswersMeetTheViewFilterByTheirGrade)
{
    // penalty is answered "Lyon", which carries -0.5. partly is answered "Parisse", which matches
    // "Par*" at 0.5. right is a numerical question answered "100.2".
    BookBuilder(items)
        .chapter("Geo")
        .shortAnswer("Capital of France?", {{"Paris", "1"}, {"Par*", "0.5"}, {"Lyon", "-0.5"}})
        .name("penalty")
        .typed("Lyon")
        .shortAnswer("Capital of France?", {{"Paris", "1"}, {"Par*", "0.5"}, {"Lyon", "-0.5"}})
        .name("partly")
        .typed("Parisse")
        .numerical("Water boils at?", {{"100", "1", "0.5"}}, {SUnitItem{"1", "C"}})
        .name("right")
        .typed("100.2");
    // ToNumber turns the view enum into the view number that `Build` passes on. A negative credit
    // counts as incorrect.
    EXPECT_EQ(Build(eamReviewMode, ToNumber(EViewFilter::UnansweredOrIncorrect)), "penalty");
    // Partial credit counts as correct, and so does the numerical answer "100.2".
    EXPECT_EQ(Build(eamReviewMode, ToNumber(EViewFilter::AnsweredOrCorrect)), "partly,right");
}

} // namespace
