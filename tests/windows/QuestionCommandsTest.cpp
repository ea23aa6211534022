// The question commands over a book: where new blank questions go (before the selected runs of the list,
// or appended), their chapter, duplicates, and the undo entries each command leaves.
#include "windows/QuestionCommands.h"
#include "model/collection/Bacup.h"
#include "model/items/KindTraits.h"
#include "tests/model/BookBuilder.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{

using lf::commands::SListRow;
using lf::test::BookBuilder;
using lf::test::BookSession;

// --- Placement and chapter rules ---

struct SPlacementCase
{
    const char* name;
    // One expected insertion index per new question, in the order the questions are made; {-1}
    // means no selected row to insert before.
    std::vector<bool> selected; // per list row; row i holds the question at book index 100 + i
    std::vector<std::int32_t> positions;
};

class NewQuestionPlacement : public testing::TestWithParam<SPlacementCase>
{
};

// Builds the list rows with book indices 100, 101 and so on, so an expected position shows which
// row a question goes before.
TEST_P(NewQuestionPlacement, ServesSelectedRunsFromTheBottomUp)
{
    std::vector<SListRow> rows;
    for (std::size_t i = 0; i < GetParam().selected.size(); ++i)
        rows.push_back({GetParam().selected[i], static_cast<std::int32_t>(100 + i)});
    EXPECT_EQ(lf::commands::NewQuestionPositions(rows), GetParam().positions);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, NewQuestionPlacement,
    testing::Values(SPlacementCase{"NoRows", {}, {-1}},
                    SPlacementCase{"NothingSelected", {false, false, false}, {-1}},
                    // Rows 2, 3 and 7 of 10: one before row 7, then two before row 2.
                    SPlacementCase{"TwoRuns",
                                   {false, true, true, false, false, false, true, false, false, false},
                                   {106, 101, 101}},
                    SPlacementCase{"FirstAndLastRow", {true, false, true}, {102, 100}},
                    SPlacementCase{"EveryRow", {true, true, true}, {100, 100, 100}}),
    [](const testing::TestParamInfo<SPlacementCase>& info) { return std::string(info.param.name); });

TEST(NewQuestionChapter, OnlyAChapterAboveZeroIsGiven)
{
    struct SCase
    {
        std::int32_t filter;
        std::int32_t chapter;
    };
    // Only a filter above zero is a chapter. Zero, the all-chapters ID and negative filters all
    // give -1.
    for (const SCase c :
         {SCase{5, 5}, SCase{1, 1}, SCase{0, -1}, SCase{kAllCategoriesID, -1}, SCase{-10, -1}})
        EXPECT_EQ(lf::commands::NewQuestionChapter(c.filter), c.chapter) << c.filter;
}

TEST(KindMenus, EveryKindOnceWithOnlyRandomMatchingHidden)
{
    std::set<EQuestionType> kinds;
    for (const auto& row : lf::commands::KindMenuRows())
    {
        kinds.insert(row.kind);
        // The caption is printed with a failure so the wrong menu row can be found.
        EXPECT_EQ(row.hidden, row.kind == EQuestionType::qtRandomShortAnswerMatching) << row.caption;
    }
    // The set's size and its first and last elements show that every kind from the first to the
    // last appears in the menus.
    EXPECT_EQ(kinds.size(), static_cast<std::size_t>(kQuestionKindCount));
    EXPECT_EQ(*kinds.begin(), kFirstQuestionType);
    EXPECT_EQ(*kinds.rbegin(), kLastQuestionType);
}

// --- New questions and duplicates in a book ---

// A book of ten unfiled questions "Q1".."Q10" in the Edit phase, every one a member of the sequence.
struct TenQuestions : BookSession
{
    TenQuestions()
    {
        // Each question has two answers, the first one correct, and none is put in a chapter.
        BookBuilder book(items);
        for (int i = 1; i <= 10; ++i)
            book.multipleChoice("Q" + std::to_string(i), {"a", "b"}, 0);
        items.SetCurrentMode(EPhase::Edit, true);
        // Makes Q1 the current question, so a command that appends has something to move away
        // from.
        items.First();
    }
    std::vector<std::string> Order() const
    {
        std::vector<std::string> texts;
        for (std::int32_t i = 0; i < items.GetCount(); ++i)
            texts.push_back(
                items.GetItem(i)->GetQuestionText().empty() ? "new" : items.GetItem(i)->GetQuestionText());
        return texts;
    }
    std::int32_t UndoEntries() { return items.GetBackupItem().GetCount(); }
};

TEST(AddNewQuestions, WithTheListHiddenAppendsOneCurrentQuestionWithOneUndoEntry)
{
    TenQuestions book;
    // A selection in the list counts only while the list shows.
    book.items.GetItem(2)->SetStatus(qsSelected, true);
    // Read before the command, to check that the undo entry remembers the question shown before.
    const std::int32_t shownBefore = book.items.GetRecordIndex(book.items.GetCurrentItem());
    CBaseItem* made =
        lf::commands::AddNewQuestions(book.items, EQuestionType::qtTrueFalse, /*listShown=*/false);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(book.items.GetCount(), 11);
    EXPECT_EQ(book.items.GetItem(10), made);
    EXPECT_EQ(made->GetQuestionType(), EQuestionType::qtTrueFalse);
    // No chapter filter is set, so the new question is unfiled.
    EXPECT_EQ(made->GetCategoryID(), 0);
    EXPECT_EQ(book.items.GetCurrentItem(), made);
    ASSERT_EQ(book.UndoEntries(), 1);
    SItemInfo entry;
    ASSERT_TRUE(book.items.GetBackupItem().GetEntry(0, entry));
    EXPECT_EQ(entry.RecordIndex, book.items.GetRecordIndex(made));
    EXPECT_EQ(entry.Action, ebatRecordAdded);
    // The question on show before, which taking the new one back shows again.
    EXPECT_EQ(entry.OldValue, shownBefore);
}

TEST(AddNewQuestions, SelectedListRowsTwoThreeAndSevenGetQuestionsBeforeThemAndOneUndoEntry)
{
    TenQuestions book;
    // Marks Q2, Q3 and Q7, the list rows 2, 3 and 7 in the test's name.
    for (std::int32_t row : {1, 2, 6})
        book.items.GetItem(row)->SetStatus(qsSelected, true);
    // Refilter runs after the status change and before the command reads the rows.
    book.items.Refilter(false);
    CBaseItem* made =
        lf::commands::AddNewQuestions(book.items, EQuestionType::qtMultipleChoice, /*listShown=*/true);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(book.Order(), (std::vector<std::string>{"Q1", "new", "new", "Q2", "Q3", "Q4", "Q5", "Q6", "new",
                                                      "Q7", "Q8", "Q9", "Q10"}));
    // The last one made stands at row 2's old place, and only it has an entry.
    EXPECT_EQ(book.items.IndexOfItem(made), 1);
    EXPECT_EQ(book.items.GetCurrentItem(), made);
    ASSERT_EQ(book.UndoEntries(), 1);
    SItemInfo entry;
    ASSERT_TRUE(book.items.GetBackupItem().GetEntry(0, entry));
    EXPECT_EQ(entry.RecordIndex, book.items.GetRecordIndex(made));
}

TEST(AddNewQuestions, TakeTheFilteredChapterOnlyWhenItIsAboveZero)
{
    BookSession session;
    BookBuilder book(session.items);
    book.chapter("A").multipleChoice("In A?", {"a"}, 0).chapter("B").multipleChoice("In B?", {"a"}, 0);
    const std::int32_t chapterB = session.items.GetItem(1)->GetCategoryID();
    ASSERT_GT(chapterB, 0);
    session.items.SetCurrentMode(EPhase::Edit, true);

    struct SCase
    {
        std::int32_t filter;
        std::int32_t chapter;
    };
    // Where NewQuestionChapter gives -1 (all chapters, 0, negative), the made question's chapter
    // reads 0, not -1.
    for (const SCase c : {SCase{chapterB, chapterB}, SCase{kAllCategoriesID, 0}, SCase{0, 0}, SCase{-10, 0}})
    {
        ASSERT_TRUE(session.items.SetActiveCategory(c.filter, true)) << c.filter;
        CBaseItem* made = lf::commands::AddNewQuestions(session.items, EQuestionType::qtEssay, false);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetCategoryID(), c.chapter) << c.filter;
        // With listShown false, each new question is appended at the end whatever the filter.
        EXPECT_EQ(session.items.IndexOfItem(made), session.items.GetCount() - 1);
    }
}

TEST(DuplicateCurrentQuestion, AppendsACurrentCopyInTheSameChapterWithANewIDAndOneEntry)
{
    BookSession session;
    BookBuilder book(session.items);
    // Chapters A, B and C are made first, so both questions fall in chapter C.
    book.chapter("A")
        .chapter("B")
        .chapter("C")
        .multipleChoice("Original?", {"x", "y"}, 1)
        .multipleChoice("Other?", {"a"}, 0);
    session.items.SetCurrentMode(EPhase::Edit, true);
    ASSERT_TRUE(session.items.First());
    CBaseItem* original = session.items.GetCurrentItem();

    CBaseItem* copy = lf::commands::DuplicateCurrentQuestion(session.items);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(session.items.GetCount(), 3);
    // The copy is appended after "Other?", not placed next to the original.
    EXPECT_EQ(session.items.IndexOfItem(copy), 2);
    EXPECT_EQ(copy->GetQuestionText(), "Original?");
    EXPECT_EQ(copy->GetCategoryID(), original->GetCategoryID());
    // The copy gets a new ID; a shared ID would make the two questions indistinguishable by ID.
    EXPECT_NE(copy->GetID(), original->GetID());
    EXPECT_EQ(session.items.GetCurrentItem(), copy);
    EXPECT_EQ(session.items.GetBackupItem().GetCount(), 1);
}

TEST(DuplicateCurrentQuestion, DoesNothingWithoutACurrentQuestion)
{
    BookSession session;
    session.items.SetCurrentMode(EPhase::Edit, true);
    EXPECT_EQ(lf::commands::DuplicateCurrentQuestion(session.items), nullptr);
    // With no current question, CurrentKind falls back to multiple choice.
    EXPECT_EQ(lf::commands::CurrentKind(session.items), EQuestionType::qtMultipleChoice);
    // A command that makes nothing leaves no undo entry.
    EXPECT_EQ(session.items.GetBackupItem().GetCount(), 0);
}

} // namespace
