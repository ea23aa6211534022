// The Trash and deletion for good with their undo entries, the position after a deletion, chapter moves,
// marking and renumbering of selected rows, clearing answers and marks, generated wrong answers and the
// removal of duplicates.
#include "model/collection/Itemsarray.h"

#include "model/items/Datatypes.h"
#include "tests/model/BookBuilder.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using lf::test::BookBuilder;
using lf::test::CurrentName;
using lf::test::FindByName;
using lf::test::SequenceNames;

namespace
{

using lf::test::PrintTo;

// Fixture for the Trash tests. It brings in `items` and `env` from BookSession, and its helpers
// build a small two-chapter book and reset the view. Each test starts from a known first row with
// no undo entries.
class TrashTest : public ::testing::Test, public lf::test::BookSession
{
protected:
    // Chapter Bio: q1..q3; chapter Chem: q4, q5.
    void BuildBook()
    {
        // Two chapters let moves cross chapters. They also let neighbours cross a chapter
        // boundary, since q3 is the last of Bio and q4 the first of Chem.
        BookBuilder(items)
            .chapter("Bio")
            .multipleChoice("q1", {"a", "b"}, 0)
            .multipleChoice("q2", {"a", "b"}, 0)
            .multipleChoice("q3", {"a", "b"}, 0)
            .chapter("Chem")
            .multipleChoice("q4", {"a", "b"}, 0)
            .multipleChoice("q5", {"a", "b"}, 0);
        // Clearing the modified flag after building means each later IsModified check sees only
        // the step under test.
        items.SetModified(false);
        // With the default chapter the sequence is the whole book, q1 to q5, and the first row is
        // current.
        Rebuild();
    }

    // Edit mode, then the chapter filter, then question filtering, then the first row, in this
    // order. Tests call it again with kTrashCategoryID or a chapter ID to see what that view
    // lists.
    void Rebuild(std::int32_t chapter = kAllCategoriesID)
    {
        items.SetCurrentMode(eamEditMode, false);
        items.SetActiveCategory(chapter, false);
        items.SetFilterQuestion(true);
        items.First();
    }

    // Gives the question's row index in the whole array, which is the index DeleteItem takes;
    // GetCount() is one past the last row.
    std::int32_t IndexOf(const std::string& name) const { return items.IndexOfItem(FindByName(items, name)); }
    // Chapter IDs are not chapter indexes, so the name is first turned into an index and that
    // index into the ID that GetCategoryID reports.
    std::int32_t ChapterID(const std::string& name) const
    {
        return items.GetCategoryIDAt(items.FindCategoryIndexByName(name));
    }

    // Reads entry i of the undo list. An index past the end only records a failure and returns an
    // unfilled entry, so callers ASSERT the count first.
    SItemInfo Entry(std::int32_t i)
    {
        SItemInfo entry;
        EXPECT_TRUE(items.GetBackupItem().GetEntry(i, entry));
        return entry;
    }

    // Sets the selected flag on each named item directly. The undo counts checked later show that
    // this step adds no entry of its own.
    void Select(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            FindByName(items, name)->SetStatus(qsSelected, true);
    }
};

// --- Deletion and the Trash
// ------------------------------------------------------------------------------------

TEST_F(TrashTest, DeletionGoesToTheTrashThenForGoodThenFails)
{
    BuildBook();
    CBaseItem* q2 = FindByName(items, "q2");
    // The chapter is read before the deletion because the first undo entry must hold it as
    // OldValue for Undo to put q2 back.
    const std::int32_t bio = q2->GetCategoryID();

    // The first deletion only moves q2 to the Trash: its chapter becomes the Trash ID, InTrash is
    // set, Deleted is not, and one entry is pushed.
    ASSERT_TRUE(items.DeleteItem(IndexOf("q2"), true));
    EXPECT_EQ(q2->GetCategoryID(), kTrashCategoryID);
    EXPECT_TRUE(q2->TestStatus(qsInTrash));
    EXPECT_FALSE(q2->TestStatus(qsDeleted));
    EXPECT_TRUE(items.IsModified());
    ASSERT_EQ(items.GetBackupItem().GetCount(), 1);
    EXPECT_EQ(Entry(0).Action, ebatMoveToTrushRecord);
    EXPECT_EQ(Entry(0).OldValue, bio);
    EXPECT_EQ(Entry(0).RecordIndex, items.GetRecordIndex(q2));

    // The same call on a question in the Trash deletes it for good. Deleted replaces InTrash, the
    // chapter stays the Trash ID, and the new entry's OldValue is -1.
    ASSERT_TRUE(items.DeleteItem(IndexOf("q2"), true));
    EXPECT_TRUE(q2->TestStatus(qsDeleted));
    EXPECT_FALSE(q2->TestStatus(qsInTrash));
    EXPECT_EQ(q2->GetCategoryID(), kTrashCategoryID);
    ASSERT_EQ(items.GetBackupItem().GetCount(), 2);
    EXPECT_EQ(Entry(1).Action, ebatDeleteRecord);
    EXPECT_EQ(Entry(1).OldValue, -1);

    // A question deleted for good cannot be deleted again, and nothing is pushed. The index
    // GetCount() is out of range and fails as well.
    EXPECT_FALSE(items.DeleteItem(IndexOf("q2"), true));
    EXPECT_EQ(items.GetBackupItem().GetCount(), 2);
    EXPECT_FALSE(items.DeleteItem(items.GetCount(), true));
}

TEST_F(TrashTest, TrashRoundTripIsTakenBackAndDoneAgain)
{
    BuildBook();
    CBaseItem* q4 = FindByName(items, "q4");
    const std::int32_t chem = ChapterID("Chem");
    ASSERT_TRUE(items.DeleteItem(IndexOf("q4"), true));
    ASSERT_TRUE(items.DeleteItem(IndexOf("q4"), true));
    // GetTrashCount counts only InTrash rows, so a question deleted for good no longer adds to it.
    EXPECT_EQ(items.GetTrashCount(), 0);

    std::int32_t record = -1;
    bool refreshAll = false;
    // Undo reports the record it changed through `record` and takes the steps back newest first.
    // The first Undo turns "for good" back into "in the Trash", and the second returns q4 to Chem.
    ASSERT_TRUE(items.Undo(record, refreshAll));
    EXPECT_EQ(record, items.GetRecordIndex(q4));
    EXPECT_TRUE(q4->TestStatus(qsInTrash));
    EXPECT_FALSE(q4->TestStatus(qsDeleted));
    EXPECT_EQ(items.GetTrashCount(), 1);

    ASSERT_TRUE(items.Undo(record, refreshAll));
    EXPECT_FALSE(q4->TestStatus(qsInTrash));
    EXPECT_EQ(q4->GetCategoryID(), chem);
    // With question filtering off the sequence lists q4 again in book order, between q3 and q5.
    items.SetFilterQuestion(false);
    EXPECT_EQ(SequenceNames(items), "q1,q2,q3,q4,q5");

    // Redo replays the oldest undone step, the move to the Trash, and not the deletion for good.
    ASSERT_TRUE(items.Redo(record, refreshAll));
    EXPECT_TRUE(q4->TestStatus(qsInTrash));
    EXPECT_EQ(q4->GetCategoryID(), kTrashCategoryID);
    // Redo leaves the current view as it was, so the Trash chapter is rebuilt to see q4 listed
    // there.
    Rebuild(kTrashCategoryID);
    EXPECT_EQ(SequenceNames(items), "q4") << "the Trash shows it in Edit phase";
}

// One case per row: a label for the test name, the question made current and deleted, and the
// question expected to be current afterwards.
struct NeighbourCase
{
    const char* name;
    const char* deleted;
    const char* after;
};

class DeleteCurrentTest : public TrashTest, public ::testing::WithParamInterface<NeighbourCase>
{
};

// DeleteCurrentItem sends the current question to the Trash and picks a neighbour. The sequence
// shrinks from five rows to four.
TEST_P(DeleteCurrentTest, MovesToANeighbour)
{
    BuildBook();
    ASSERT_TRUE(items.SetCurrentItem(FindByName(items, GetParam().deleted)));
    ASSERT_TRUE(items.DeleteCurrentItem());
    EXPECT_EQ(CurrentName(items), GetParam().after);
    EXPECT_TRUE(FindByName(items, GetParam().deleted)->TestStatus(qsInTrash));
    EXPECT_EQ(items.GetSequenceCount(), 4);
}

// For q3 the next row is q4 in Chem, so the neighbour comes from the sequence rather than the
// chapter. For q5 there is no next row, so the current one falls back to q4 before it.
INSTANTIATE_TEST_SUITE_P(Positions, DeleteCurrentTest,
                         ::testing::Values(NeighbourCase{"First", "q1", "q2"},
                                           NeighbourCase{"Middle", "q3", "q4"},
                                           NeighbourCase{"Last", "q5", "q4"}),
                         [](const ::testing::TestParamInfo<NeighbourCase>& info)
                         { return std::string(info.param.name); });

TEST_F(TrashTest, DeletingTheOnlyQuestionLeavesNoCurrentQuestion)
{
    // A single question with no chapter. Deleting it leaves no current item, so a second
    // DeleteCurrentItem has nothing to act on.
    BookBuilder(items).multipleChoice("only", {"a"}, 0);
    Rebuild();
    ASSERT_TRUE(items.DeleteCurrentItem());
    EXPECT_EQ(items.GetCurrentItem(), nullptr);
    EXPECT_EQ(items.GetSequenceCount(), 0);
    EXPECT_FALSE(items.DeleteCurrentItem()) << "no current item";
}

TEST_F(TrashTest, DeleteItemsMovesTheSelectedRowsAndKeepsTheCurrentOne)
{
    BuildBook();
    ASSERT_TRUE(items.SetCurrentItem(FindByName(items, "q3")));
    Select({"q2", "q4"});
    // With false as the first argument the selected rows go to the Trash rather than being deleted
    // for good. q3 was not selected, so it stays current, and each moved row adds one entry: 2 in
    // all.
    ASSERT_TRUE(items.DeleteItems(false, true));
    EXPECT_EQ(SequenceNames(items), "q1,q3,q5");
    EXPECT_EQ(CurrentName(items), "q3");
    EXPECT_EQ(items.GetTrashCount(), 2);
    EXPECT_EQ(items.GetBackupItem().GetCount(), 2);
}

TEST_F(TrashTest, DeleteItemsMovesOnWhenTheCurrentOneWasDeleted)
{
    BuildBook();
    ASSERT_TRUE(items.SetCurrentItem(FindByName(items, "q2")));
    Select({"q2", "q3"});
    ASSERT_TRUE(items.DeleteItems(false, true));
    // When the current question is among the deleted rows, the current one moves to the first row
    // left after them: q2 and q3 go, so q4.
    EXPECT_EQ(CurrentName(items), "q4");
}

TEST_F(TrashTest, DeleteItemsForGoodTakesOnlyTrashItems)
{
    BuildBook();
    ASSERT_TRUE(items.SetCurrentItem(FindByName(items, "q3")));
    // Deletion for good takes only rows in the Trash. With none it returns false, keeps q3 current
    // and pushes nothing.
    EXPECT_FALSE(items.DeleteItems(true, false)) << "nothing in the Trash";
    EXPECT_EQ(CurrentName(items), "q3") << "no rebuild";
    EXPECT_EQ(items.GetBackupItem().GetCount(), 0);

    ASSERT_TRUE(items.DeleteItem(IndexOf("q1"), true));
    // Only q1 is in the Trash, so only q1 is deleted for good; q2 gets neither flag.
    ASSERT_TRUE(items.DeleteItems(true, false));
    EXPECT_TRUE(FindByName(items, "q1")->TestStatus(qsDeleted));
    EXPECT_FALSE(FindByName(items, "q2")->TestStatus(qsInTrash | qsDeleted));
}

TEST_F(TrashTest, EmptyTrashDeletesEveryTrashItemWithItsOwnEntry)
{
    BuildBook();
    // An empty Trash makes EmptyTrash return false.
    EXPECT_FALSE(items.EmptyTrash());
    ASSERT_TRUE(items.DeleteItem(IndexOf("q1"), true));
    ASSERT_TRUE(items.DeleteItem(IndexOf("q5"), true));
    ASSERT_EQ(items.GetTrashCount(), 2);
    // Each question in the Trash gets its own ebatDeleteRecord entry after the two move entries: 2
    // + 2 = 4.
    ASSERT_TRUE(items.EmptyTrash());
    EXPECT_EQ(items.GetTrashCount(), 0);
    EXPECT_TRUE(FindByName(items, "q1")->TestStatus(qsDeleted));
    EXPECT_TRUE(FindByName(items, "q5")->TestStatus(qsDeleted));
    ASSERT_EQ(items.GetBackupItem().GetCount(), 4);
    EXPECT_EQ(Entry(2).Action, ebatDeleteRecord);
    EXPECT_EQ(Entry(3).Action, ebatDeleteRecord);
}

// --- Chapter moves -----------------------------------------------------------------------------------------

TEST_F(TrashTest, ChangeItemCategoryMovesIntoAndOutOfTheTrash)
{
    BuildBook();
    CBaseItem* q1 = FindByName(items, "q1");
    const std::int32_t bio = ChapterID("Bio");
    const std::int32_t chem = ChapterID("Chem");
    // A null item is refused before any chapter is looked at.
    EXPECT_FALSE(items.ChangeItemCategory(nullptr, chem));

    // Moving to the Trash ID takes the same path as DeleteItem: the entry is the Trash move and
    // its OldValue is the old chapter, Bio.
    ASSERT_TRUE(items.ChangeItemCategory(q1, kTrashCategoryID));
    EXPECT_TRUE(q1->TestStatus(qsInTrash));
    EXPECT_EQ(Entry(0).Action, ebatMoveToTrushRecord);
    EXPECT_EQ(Entry(0).OldValue, bio);

    // Moving out of the Trash is recorded as an ordinary category field change whose OldValue is
    // the Trash ID. InTrash is cleared at the same time.
    ASSERT_TRUE(items.ChangeItemCategory(q1, chem));
    EXPECT_FALSE(q1->TestStatus(qsInTrash));
    EXPECT_EQ(q1->GetCategoryID(), chem);
    EXPECT_EQ(Entry(1).Action, ebatFieldChange);
    EXPECT_EQ(Entry(1).ChangeDataType, ecdtCategory);
    EXPECT_EQ(Entry(1).OldValue, kTrashCategoryID);
    EXPECT_TRUE(items.IsModified());
}

TEST_F(TrashTest, BulkMoveRefusesANegativeChapterOtherThanTheTrash)
{
    BuildBook();
    Select({"q1"});
    // Chapter -1 is refused: the call returns false, logs the message checked below and pushes no
    // entry.
    EXPECT_FALSE(items.MultiChangeCategoryAndFlagsRecords(false, false, true, true, -1));
    EXPECT_NE(env.LogText().find("CItemsArray::MultiChangeCategoryAndFlagsRecords - Wrong category ID!"),
              std::string::npos);
    EXPECT_EQ(items.GetBackupItem().GetCount(), 0);
}

TEST_F(TrashTest, BulkMoveOfSelectedRowsToTheTrashReturnsToTheCurrentQuestion)
{
    BuildBook();
    ASSERT_TRUE(items.SetCurrentItem(FindByName(items, "q3")));
    Select({"q1", "q2"});
    // This flag pattern moves the selected rows, q1 and q2, one entry each. q3 was not moved and
    // stays current, and the sequence loses the two moved rows.
    ASSERT_TRUE(items.MultiChangeCategoryAndFlagsRecords(false, false, true, true, kTrashCategoryID));
    EXPECT_EQ(SequenceNames(items), "q3,q4,q5");
    EXPECT_EQ(CurrentName(items), "q3");
    EXPECT_EQ(items.GetTrashCount(), 2);
    ASSERT_EQ(items.GetBackupItem().GetCount(), 2);
    EXPECT_EQ(Entry(0).Action, ebatMoveToTrushRecord);

    // In the Trash view the rows are there already: nothing changes.
    Rebuild(kTrashCategoryID);
    ASSERT_EQ(SequenceNames(items), "q1,q2");
    // In the Trash view the selected rows are already in the target chapter. The call returns
    // false and pushes no entry.
    EXPECT_FALSE(items.MultiChangeCategoryAndFlagsRecords(false, false, true, true, kTrashCategoryID));
    EXPECT_EQ(items.GetBackupItem().GetCount(), 2);

    // Out of the Trash into a chapter.
    ASSERT_TRUE(items.MultiChangeCategoryAndFlagsRecords(false, false, true, true, ChapterID("Chem")));
    EXPECT_EQ(items.GetTrashCount(), 0);
    EXPECT_EQ(Entry(2).ChangeDataType, ecdtCategory);
}

TEST_F(TrashTest, BulkMoveOfMarkedQuestionsOfTheBook)
{
    BuildBook();
    FindByName(items, "q1")->SetStatus(qsMarked, true);
    FindByName(items, "q5")->SetStatus(qsMarked, true);
    const std::int32_t chem = ChapterID("Chem");
    // This flag pattern acts on the marked questions of the whole book. q1 moves from Bio to Chem
    // with one entry; q5 is already in Chem, gets none, and the call still succeeds.
    ASSERT_TRUE(items.MultiChangeCategoryAndFlagsRecords(true, true, false, false, chem));
    EXPECT_EQ(FindByName(items, "q1")->GetCategoryID(), chem);
    EXPECT_EQ(items.GetBackupItem().GetCount(), 1) << "q5 is in Chem already";
    EXPECT_TRUE(items.IsModified());
}

TEST_F(TrashTest, BulkMoveOfTheSequenceLeavesQuestionsDeletedForGoodAlone)
{
    BuildBook();
    // Two deletions of q2: the first puts it in the Trash and the second deletes it for good,
    // before the Bio view is built.
    ASSERT_TRUE(items.DeleteItem(IndexOf("q2"), true));
    ASSERT_TRUE(items.DeleteItem(IndexOf("q2"), true));
    ASSERT_TRUE(FindByName(items, "q2")->TestStatus(qsDeleted));
    Rebuild(ChapterID("Bio"));
    ASSERT_EQ(SequenceNames(items), "q1,q3");
    // Entries pushed so far are counted so that the new entries can be addressed as entries + k.
    const std::int32_t entries = items.GetBackupItem().GetCount();

    // Without allItems only the members move: q4 and q5 of Chem stay where they are.
    ASSERT_TRUE(items.MultiChangeCategoryAndFlagsRecords(false, false, false, false, kTrashCategoryID));
    EXPECT_EQ(items.GetTrashCount(), 2);
    EXPECT_EQ(FindByName(items, "q4")->GetCategoryID(), ChapterID("Chem"));
    ASSERT_EQ(items.GetBackupItem().GetCount(), entries + 2);
    EXPECT_EQ(Entry(entries).Action, ebatMoveToTrushRecord);
    EXPECT_EQ(Entry(entries).OldValue, ChapterID("Bio"));

    // Out of the Trash into Chem: bit 4 goes; the question deleted for good keeps its state.
    const std::int32_t chem = ChapterID("Chem");
    // With the first flag set, rows outside the Bio view are considered too. Only q1 and q3 change
    // chapter, so two category entries follow; q2, deleted for good, keeps the Trash chapter.
    ASSERT_TRUE(items.MultiChangeCategoryAndFlagsRecords(true, false, false, false, chem));
    EXPECT_EQ(items.GetTrashCount(), 0);
    EXPECT_EQ(FindByName(items, "q1")->GetCategoryID(), chem);
    EXPECT_EQ(FindByName(items, "q3")->GetCategoryID(), chem);
    const CBaseItem* q2 = FindByName(items, "q2");
    EXPECT_TRUE(q2->TestStatus(qsDeleted));
    EXPECT_EQ(q2->GetCategoryID(), kTrashCategoryID);
    ASSERT_EQ(items.GetBackupItem().GetCount(), entries + 4) << "q1 and q3 only: q4 and q5 are in Chem";
    EXPECT_EQ(Entry(entries + 2).ChangeDataType, ecdtCategory);
    EXPECT_EQ(Entry(entries + 2).OldValue, kTrashCategoryID);
}

// --- Selected rows
// ---------------------------------------------------------------------------------------------

TEST_F(TrashTest, MarkingSelectedRowsPushesTheOldStatusOfEach)
{
    BuildBook();
    FindByName(items, "q2")->SetStatus(qsMarked, true);
    Select({"q2", "q3"});
    // q3's whole status word is taken before marking because the undo entry stores that word,
    // selected flag included, as OldValue.
    const std::uint32_t q3Status = FindByName(items, "q3")->GetQuestionStatus();
    ASSERT_TRUE(items.SetSelectionForGreedList(true));
    EXPECT_TRUE(FindByName(items, "q3")->IsMarked());
    EXPECT_FALSE(FindByName(items, "q1")->IsMarked());
    // Every selected row gets an entry, q2 included although its mark does not change. q3's entry
    // is the second of the two.
    ASSERT_EQ(items.GetBackupItem().GetCount(), 2) << "also for the row whose mark stays";
    EXPECT_EQ(Entry(1).ChangeDataType, ecdtStatus);
    EXPECT_EQ(static_cast<std::uint32_t>(Entry(1).OldValue), q3Status);
    EXPECT_TRUE(items.IsModified());

    std::int32_t record = -1;
    bool refreshAll = false;
    // Undo puts back q3's stored status word, which takes its mark away.
    ASSERT_TRUE(items.Undo(record, refreshAll));
    EXPECT_FALSE(FindByName(items, "q3")->IsMarked());
}

TEST_F(TrashTest, MarkingRowsThatAreMarkedAlreadyLeavesTheBookUnchanged)
{
    BuildBook();
    FindByName(items, "q2")->SetStatus(qsMarked, true);
    Select({"q2"});
    // Only q2 is selected and it is marked already, so the call succeeds but the book is not set
    // modified.
    ASSERT_TRUE(items.SetSelectionForGreedList(true));
    EXPECT_FALSE(items.IsModified());
}

// Start number, step and prefix for the call, and the expected layers of q2, q3 and q5 joined by
// commas.
struct RenumberCase
{
    const char* name;
    std::int32_t start;
    std::int32_t step;
    const char* prefix;
    const char* layers;
};

class RenumberTest : public TrashTest, public ::testing::WithParamInterface<RenumberCase>
{
};

TEST_P(RenumberTest, GivesTheSelectedRowsTheirNumbers)
{
    const RenumberCase& c = GetParam();
    BuildBook();
    // A known old layer on q2 lets the first entry's OldText be checked.
    FindByName(items, "q2")->SetLayersStr("old");
    Select({"q2", "q3", "q5"});
    // Selected rows are numbered in book order, q2 then q3 then q5. Each row pushes one ecdtLayer
    // entry holding its old text.
    ASSERT_TRUE(items.RenumberSelectedItems(c.start, c.step, c.prefix));
    const std::string layers = FindByName(items, "q2")->GetLayersStr() + "," +
                               FindByName(items, "q3")->GetLayersStr() + "," +
                               FindByName(items, "q5")->GetLayersStr();
    EXPECT_EQ(layers, c.layers);
    ASSERT_EQ(items.GetBackupItem().GetCount(), 3);
    EXPECT_EQ(Entry(0).ChangeDataType, ecdtLayer);
    EXPECT_EQ(Entry(0).OldText, "old");
    EXPECT_TRUE(items.IsModified());
}

// Worked cases: " 4 " is trimmed to "4" and gets a dot, and 10 with step 5 gives 10, 15, 20. "1."
// already ends in a dot, so no second one is added. With start 3 and step -5, 3 - 5 = -2 is below
// 1 and restarts at 1, and 1 - 5 = -4 restarts at 1 again.
INSTANTIATE_TEST_SUITE_P(
    Numbers, RenumberTest,
    ::testing::Values(RenumberCase{"PrefixGetsADot", 1, 1, "2", "2.1,2.2,2.3"},
                      RenumberCase{"NoPrefix", 1, 1, "", "1,2,3"},
                      RenumberCase{"PrefixWithDotKeepsOneDot", 1, 1, "1.", "1.1,1.2,1.3"},
                      RenumberCase{"BlanksAroundThePrefix", 10, 5, " 4 ", "4.10,4.15,4.20"},
                      // A step of 0 keeps the number: it is still above 0, so it never restarts at 1.
                      RenumberCase{"StepZeroKeepsTheNumber", 5, 0, " 2 ", "2.5,2.5,2.5"},
                      RenumberCase{"StepBelowOneFallsBackToOne", 3, -5, "", "3,1,1"}),
    [](const ::testing::TestParamInfo<RenumberCase>& info) { return std::string(info.param.name); });

// --- Answers and marks
// -------------------------------------------------------------------------------------------

TEST_F(TrashTest, ResetAnswersAndClearMarksOfMembersOrOfTheWholeBook)
{
    // Each question sits in its own chapter and, as the checks show, both start answered, marked
    // and with a cycle count.
    BookBuilder(items)
        .chapter("Bio")
        .multipleChoice("bio", {"a", "b"}, 0)
        .answered(true)
        .marked()
        .cycles(3)
        .chapter("Chem")
        .multipleChoice("chem", {"a", "b"}, 0)
        .answered(false)
        .marked()
        .cycles(2);
    items.SetModified(false);
    Rebuild(ChapterID("Bio"));

    // With false only the members of the current sequence are reset, here the Bio view, so chem
    // keeps its answer and mark.
    items.ResetAnswers(false);
    items.ClearMarks(false);
    EXPECT_FALSE(FindByName(items, "bio")->IsAnswered());
    EXPECT_EQ(FindByName(items, "bio")->GetCycleCounter(), 0);
    EXPECT_FALSE(FindByName(items, "bio")->IsMarked());
    EXPECT_TRUE(FindByName(items, "chem")->IsAnswered());
    EXPECT_TRUE(FindByName(items, "chem")->IsMarked());
    EXPECT_TRUE(items.IsModified());

    // With true the whole book is reset. Neither call pushes an undo entry, though the book is set
    // modified.
    items.ResetAnswers(true);
    items.ClearMarks(true);
    EXPECT_FALSE(FindByName(items, "chem")->IsAnswered());
    EXPECT_EQ(FindByName(items, "chem")->GetCycleCounter(), 0);
    EXPECT_FALSE(FindByName(items, "chem")->IsMarked());
    EXPECT_EQ(items.GetBackupItem().GetCount(), 0);
}

// --- Wrong answers
// ---------------------------------------------------------------------------------------------

TEST_F(TrashTest, SingleQuestionGetsNoWrongAnswerButTheExplanationOfItsRightOne)
{
    BookBuilder(items).multipleChoice("Capital of France?", {"Paris"}, 0);
    // A lone question has no other question to borrow wrong answers from, so the call returns
    // false. It still writes the line naming its question and right answer, followed by two
    // breaks.
    EXPECT_FALSE(items.GenerateDistractors(EQuestionType::qtMultipleChoice));
    CBaseItem* item = items.GetItem(0);
    EXPECT_EQ(item->GetAnswerCount(), 1);
    EXPECT_EQ(item->GetGeneralFeedback(), "The correct answer is: Capital of France? - Paris<br><br>");
}

TEST_F(TrashTest, QuestionWhoseFirstAnswerIsWrongKeepsItsExplanation)
{
    // Here the right answer is the second one. The check shows that the author's explanation is
    // kept and nothing is generated.
    BookBuilder(items).multipleChoice("Pick one", {"wrong", "right"}, 1);
    items.GetItem(0)->SetGeneralFeedback("Written by the author");
    EXPECT_FALSE(items.GenerateDistractors(EQuestionType::qtMultipleChoice));
    EXPECT_EQ(items.GetItem(0)->GetGeneralFeedback(), "Written by the author");
}

TEST_F(TrashTest, OtherKindCodeDoesNothing)
{
    BookBuilder(items).multipleChoice("a", {"x"}, 0).multipleChoice("b", {"y"}, 0);
    // Only questions of the kind asked for are handled; the book has none of that kind, so nothing
    // changes.
    EXPECT_FALSE(items.GenerateDistractors(EQuestionType::qtTrueFalse));
    EXPECT_EQ(items.GetItem(0)->GetAnswerCount(), 1);
    EXPECT_EQ(items.GetItem(0)->GetGeneralFeedback(), "");
}

TEST_F(TrashTest, SixQuestionsEachGetFourWrongAnswersFromFourOthers)
{
    // A fixed seed makes the shuffles repeatable, so the shuffle check below gives the same result
    // on every run.
    lf::sys::SeedRandom(11);
    BookBuilder book(items);
    const std::vector<std::string> answers = {"A0", "A1", "A2", "A3", "A4", "A5"};
    for (std::size_t i = 0; i < answers.size(); ++i)
        book.multipleChoice("Q" + std::to_string(i), {answers[i]}, 0);
    // The essay and the true/false question are not multiple choice, and the essay's blank answer
    // record must never be used as a choice.
    book.essay("no answers here").trueFalse("statement", true);
    // Each of the six questions keeps its right answer and gets four wrong ones, taken from the
    // right answers of four different other questions: five answers each.
    ASSERT_TRUE(items.GenerateDistractors(EQuestionType::qtMultipleChoice));

    int rightAnswerFirst = 0;
    for (std::size_t i = 0; i < answers.size(); ++i)
    {
        CBaseItem* item = FindByName(items, "Q" + std::to_string(i));
        ASSERT_EQ(item->GetAnswerCount(), 5) << i;
        std::set<std::string> wrong;
        std::set<std::int32_t> ids;
        for (std::int32_t k = 0; k < item->GetAnswerCount(); ++k)
        {
            SAnswerItem* a = nullptr;
            ASSERT_TRUE(item->GetAnswer(k, a));
            ids.insert(a->ID);
            if (a->Correct == "1")
            {
                EXPECT_EQ(a->AnswerText, answers[i]);
                rightAnswerFirst += k == 0 ? 1 : 0;
                continue;
            }
            EXPECT_EQ(a->Correct, "0");
            ASSERT_FALSE(a->AnswerText.empty()) << "the essay's blank answer record is no choice";
            EXPECT_NE(a->AnswerText, answers[i]);
            wrong.insert(a->AnswerText);
            // Wrong answer "A3" is question Q3's right answer, so substr(1) rebuilds "Q3" and the
            // explanation must list that question and answer.
            EXPECT_NE(item->GetGeneralFeedback().find("Q" + a->AnswerText.substr(1) + " - " + a->AnswerText +
                                                      "<br>"),
                      std::string::npos);
        }
        EXPECT_EQ(wrong.size(), 4u) << "four different other questions";
        EXPECT_EQ(ids.size(), 5u) << "every answer keeps an ID of its own";
        // rfind with position 0 tests for a prefix: the explanation must start with the line for
        // the question's own right answer.
        EXPECT_EQ(item->GetGeneralFeedback().rfind(
                      "The correct answer is: Q" + std::to_string(i) + " - " + answers[i] + "<br><br>", 0),
                  0u);
    }
    // If the right answer were first in all six questions, the answers would not have been
    // shuffled.
    EXPECT_LT(rightAnswerFirst, 6) << "the answers were shuffled";
}

// --- Duplicates
// ----------------------------------------------------------------------------------------------

TEST_F(TrashTest, RemoveDuplicatesMovesTheLaterCopyToTheTrash)
{
    BookBuilder(items)
        .multipleChoice("Same?", {"yes", "no"}, 0)
        .name("first")
        .multipleChoice("Other?", {"yes", "no"}, 0)
        .name("other")
        .multipleChoice("Same?", {"yes", "no"}, 0)
        .name("copy");
    Rebuild();
    // Returns how many rows it moved. Only the later copy goes to the Trash, with the usual Trash
    // entry, and "Other?" differs in its question text.
    EXPECT_EQ(items.RemoveDuplicates(), 1);
    EXPECT_TRUE(FindByName(items, "copy")->TestStatus(qsInTrash));
    EXPECT_FALSE(FindByName(items, "first")->TestStatus(qsInTrash));
    EXPECT_FALSE(FindByName(items, "other")->TestStatus(qsInTrash)) << "same answers, another question";
    ASSERT_EQ(items.GetBackupItem().GetCount(), 1);
    EXPECT_EQ(Entry(0).Action, ebatMoveToTrushRecord);
}

TEST_F(TrashTest, RemoveDuplicatesLeavesDistinctDescriptionsAlone)
{
    BookBuilder(items).description("Read this").description("Then this").description("Read this");
    Rebuild();
    // Descriptions are compared too: the third repeats the first and is moved, which the Trash
    // count and its InTrash flag confirm.
    EXPECT_EQ(items.RemoveDuplicates(), 1);
    EXPECT_EQ(items.GetTrashCount(), 1);
    EXPECT_TRUE(items.GetItem(2)->TestStatus(qsInTrash));
}

TEST_F(TrashTest, RemoveDuplicatesComparesTheAnswersAndTheExplanation)
{
    BookBuilder(items)
        .multipleChoice("Same?", {"yes", "no"}, 0)
        .multipleChoice("Same?", {"yes", "maybe"}, 0)
        .multipleChoice("Same?", {"yes", "no"}, 0);
    // The explanation is set after building, so the third copy differs from the first in it, just
    // as the second differs in an answer: nothing is removed.
    items.GetItem(2)->SetGeneralFeedback("explained");
    Rebuild();
    EXPECT_EQ(items.RemoveDuplicates(), 0);
}

} // namespace
