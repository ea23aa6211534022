// The undo history: the cursor and the redo tail, and taking back and doing again every kind of entry on
// the record it names.
#include "model/collection/Bacup.h"

#include "model/collection/Itemsarray.h"
#include "model/items/Datatypes.h"
#include "tests/model/BookBuilder.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

using lf::test::BookBuilder;
using lf::test::FindByName;
using lf::test::SequenceNames;

namespace
{

using lf::test::PrintTo;

// Fixture holding a three-question multiple-choice book. The members items and env used throughout
// are not declared here, so they come from BookSession, and every test starts on a fresh book.
class BackupTest : public ::testing::Test, public lf::test::BookSession
{
protected:
    // Builds the book, then puts it in edit mode and clears the modified flag, so tests that later
    // check IsModified see only what their own undo or redo set.
    BackupTest()
    {
        // In the chain, q1 and q2 follow the Bio chapter and q3 follows Chem; later tests rely on
        // q1 and q2 sharing a chapter and q3 having a different one.
        BookBuilder(items)
            .chapter("Bio")
            .multipleChoice("q1", {"a", "b"}, 0)
            .layer("1")
            .multipleChoice("q2", {"a", "b"}, 0)
            .layer("2")
            .chapter("Chem")
            .multipleChoice("q3", {"a", "b"}, 0)
            .layer("3");
        items.SetCurrentMode(eamEditMode, true);
        // Cleared last because building and switching mode come before it; a test reading
        // IsModified must start from false.
        items.SetModified(false);
    }

    // The result is used without a null check, so tests must only name questions the book holds.
    CBaseItem* Item(const char* name) { return FindByName(items, name); }
    // Entries name questions by this record index, not by position in book order. The sort test
    // shows the two can differ while the record index stays fixed.
    std::int32_t Record(const char* name) { return items.GetRecordIndex(Item(name)); }
    // Pushes a mark change of q1 whose old status word is value, as a stand-in for any entry.
    void PushMark(std::int32_t value) { history().Add(Record("q1"), ebatFieldChange, ecdtStatus, "", value); }
    // The history belongs to the collection, so entries pushed here are the ones items.Undo and
    // items.Redo walk.
    CBackupItem& history() { return items.GetBackupItem(); }
};

// Pushes A, B and C, takes back C and B, then pushes D. The undone tail must be discarded along
// with the copy of q1 held by B.
TEST_F(BackupTest, NewEntryDropsTheRedoTailWithItsCopies)
{
    history().Add(Record("q1"), ebatFieldChange, ecdtLayer, "A", -1);
    history().Add(Record("q1"), ebatFieldChange, ecdtAllData, "B", -1, items.CopyItemForUndo(Item("q1")));
    history().Add(Record("q1"), ebatFieldChange, ecdtAllData, "C", -1, items.CopyItemForUndo(Item("q1")));
    SItemInfo entry;
    ASSERT_TRUE(history().GetEntry(1, entry));
    // Only a weak_ptr is kept, so this test does not hold the copy alive. The entry is reset next
    // so its shared owner is released too.
    std::weak_ptr<CBaseItem> copyOfB = entry.SavedItem;
    entry = SItemInfo{};

    std::int32_t record = -1;
    bool refreshAll = false;
    // After two undos the cursor is on A, so B and C form the redo tail.
    ASSERT_TRUE(items.Undo(record, refreshAll));
    ASSERT_TRUE(items.Undo(record, refreshAll));
    EXPECT_TRUE(history().CanRedo());
    history().Add(Record("q2"), ebatFieldChange, ecdtLayer, "D", -1);

    // A survives and D takes the place B held; the cursor at 1 makes D the next entry to undo.
    ASSERT_EQ(history().GetCount(), 2);
    EXPECT_EQ(history().GetCursor(), 1);
    ASSERT_TRUE(history().GetEntry(0, entry));
    EXPECT_EQ(entry.OldText, "A");
    ASSERT_TRUE(history().GetEntry(1, entry));
    EXPECT_EQ(entry.OldText, "D");
    EXPECT_TRUE(copyOfB.expired()) << "a dropped entry frees its copy";
    EXPECT_FALSE(history().CanRedo());
}

// Undoes both entries, then pushes again. The new entry must start a history of one, not sit after
// two dead entries.
TEST_F(BackupTest, PushAfterUndoingEverythingStartsAfresh)
{
    PushMark(0);
    PushMark(16);
    std::int32_t record = -1;
    bool refreshAll = false;
    ASSERT_TRUE(items.Undo(record, refreshAll));
    ASSERT_TRUE(items.Undo(record, refreshAll));
    EXPECT_FALSE(history().CanUndo());
    // A failed undo writes -1 into the record output.
    EXPECT_FALSE(items.Undo(record, refreshAll));
    EXPECT_EQ(record, -1);
    PushMark(0);
    EXPECT_EQ(history().GetCount(), 1);
    // Count 1 with cursor 0: the new entry is the only one and is next to undo.
    EXPECT_EQ(history().GetCursor(), 0);
}

// Clear must empty both directions. Undo and Redo on an empty history then fail and overwrite
// their outputs.
TEST_F(BackupTest, CanUndoAndCanRedo)
{
    EXPECT_FALSE(history().CanUndo());
    EXPECT_FALSE(history().CanRedo());
    PushMark(0);
    EXPECT_TRUE(history().CanUndo());
    EXPECT_FALSE(history().CanRedo());
    history().Clear();
    EXPECT_FALSE(history().CanUndo());
    EXPECT_FALSE(history().CanRedo());
    // Start values differ from what a failure writes (-1 and false), so the checks prove the
    // outputs are reset.
    std::int32_t record = 7;
    bool refreshAll = true;
    EXPECT_FALSE(items.Undo(record, refreshAll));
    EXPECT_EQ(record, -1);
    EXPECT_FALSE(refreshAll);
    EXPECT_FALSE(items.Redo(record, refreshAll));
}

// What offers Undo and Redo learns of every change from the history itself: after each change the
// watcher has seen what CanUndo and CanRedo say now.
TEST_F(BackupTest, TheWatcherSeesWhatUndoAndRedoCanDoAfterEveryChange)
{
    // seen keeps the last pair the watcher read; told counts how many times it was called.
    std::pair<bool, bool> seen{false, false};
    int told = 0;
    history().SetWatcher(
        [&]
        {
            seen = {history().CanUndo(), history().CanRedo()};
            ++told;
        });
    std::int32_t record = -1;
    bool refreshAll = false;
    // Traced: two pushes, two undos (cursor before the first entry), one redo, dropping the tail
    // (one entry left), one undo. The next drop then removes everything, and each step still
    // changes the state.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"push", [&] { PushMark(0); }},
        {"push", [&] { PushMark(1); }},
        {"undo", [&] { items.Undo(record, refreshAll); }},
        {"undo", [&] { items.Undo(record, refreshAll); }},
        {"redo", [&] { items.Redo(record, refreshAll); }},
        {"drop the redo tail", [&] { history().DropRedoTail(); }},
        {"undo", [&] { items.Undo(record, refreshAll); }},
        {"drop the redo tail with nothing left to undo", [&] { history().DropRedoTail(); }},
        {"push", [&] { PushMark(2); }},
        {"clear", [&] { history().Clear(); }},
    };
    for (const auto& [name, change] : changes)
    {
        const int before = told;
        change();
        // At least one call per change is required, not exactly one.
        EXPECT_GT(told, before) << name;
        // The pair read inside the watcher must equal the state after the change. This holds only
        // if the watcher runs once the change is complete.
        EXPECT_EQ(seen, std::make_pair(history().CanUndo(), history().CanRedo())) << name;
    }
    // Nothing done is nothing told.
    const int before = told;
    // The history is empty here after the last clear, so these calls and the clear below change
    // nothing and must not call the watcher.
    EXPECT_FALSE(items.Undo(record, refreshAll));
    EXPECT_FALSE(items.Redo(record, refreshAll));
    history().Clear();
    EXPECT_EQ(told, before);
    // Removed before the test ends because the watcher captures this test's locals by reference.
    history().SetWatcher(nullptr);
}

TEST_F(BackupTest, EmptyingTheCollectionEmptiesTheHistory)
{
    // Entries name records by index; left behind, they would act on whatever question of the next book
    // happens to get the same index.
    history().Add(Record("q1"), ebatRecordAdded, kBackupStateDone, "", -1);
    // This entry owns a copy of q2, so emptying the history must also drop that copy.
    history().Add(Record("q2"), ebatFieldChange, ecdtAllData, "", -1, items.CopyItemForUndo(Item("q2")));
    std::int32_t record = -1;
    bool refreshAll = false;
    // One undo leaves one entry to undo and one to redo; Clear on the collection must drop both
    // sides.
    ASSERT_TRUE(items.Undo(record, refreshAll));

    items.Clear();
    EXPECT_EQ(history().GetCount(), 0);
    EXPECT_EQ(history().GetCursor(), -1);
    EXPECT_FALSE(history().CanUndo());
    EXPECT_FALSE(history().CanRedo());

    // The new questions take record indices 0 and 1, the same indices the old entries named.
    BookBuilder(items).multipleChoice("other1", {"a"}, 0).multipleChoice("other2", {"a"}, 0);
    CBaseItem* first = Item("other1");
    CBaseItem* second = Item("other2");
    EXPECT_FALSE(items.Undo(record, refreshAll));
    EXPECT_FALSE(items.Redo(record, refreshAll));
    EXPECT_EQ(record, -1);
    EXPECT_FALSE(first->TestStatus(qsDeleted));
    // The same objects are still at records 0 and 1, so no whole-record swap from an old entry
    // replaced them.
    EXPECT_EQ(items.GetRecord(0), first);
    EXPECT_EQ(items.GetRecord(1), second);
    EXPECT_EQ(second->GetName(), "other2");
}

TEST_F(BackupTest, RecordTheBookDoesNotHaveIsRefused)
{
    // The book has three records, so index 99 names none. Undo must fail, keep the cursor and
    // leave the book unmodified.
    history().Add(99, ebatRecordAdded, kBackupStateDone, "", -1);
    std::int32_t record = 0;
    bool refreshAll = false;
    EXPECT_FALSE(items.Undo(record, refreshAll));
    EXPECT_EQ(history().GetCursor(), 0) << "a failure leaves the cursor";
    EXPECT_FALSE(items.IsModified());
}

TEST_F(BackupTest, RecordEntryWithAnUnknownStateIsLoggedAndRefused)
{
    // Both pushed entries carry a state that undo refuses. Each refusal must write a log line
    // naming the method and the entry kind.
    history().Add(Record("q1"), ebatMoveToTrushRecord, 3, "", 0);
    std::int32_t record = -1;
    bool refreshAll = false;
    EXPECT_FALSE(items.Undo(record, refreshAll));
    EXPECT_NE(env.LogText().find("CBackupItem::Undo - ebatMoveToTrushRecord"), std::string::npos);
    history().Add(Record("q1"), ebatDeleteRecord, 9, "", 0);
    // The result is not checked: only the log line and q1's unchanged Trash and deleted bits
    // matter.
    items.Undo(record, refreshAll);
    EXPECT_NE(env.LogText().find("CBackupItem::Undo - ebatDeleteRecord"), std::string::npos);
    EXPECT_EQ(Item("q1")->GetQuestionStatus() & (qsDeleted | qsInTrash), 0u);
}

TEST_F(BackupTest, WholeRecordEntryWithoutCopyIsRefused)
{
    // An ecdtAllData entry is undone by swapping in its saved copy; with no copy, undo fails and
    // the entry stays undoable.
    history().Add(Record("q1"), ebatFieldChange, ecdtAllData, "", -1);
    std::int32_t record = -1;
    bool refreshAll = false;
    EXPECT_FALSE(items.Undo(record, refreshAll));
    EXPECT_TRUE(history().CanUndo());
}

TEST_F(BackupTest, TrashThenDeleteForGoodTakenBackAndDoneAgain)
{
    CBaseItem* q2 = Item("q2");
    // The old chapter is the trash entry's value, which its undo uses to put q2 back in Bio.
    const std::int32_t bio = q2->GetCategoryID();
    // Move to the Trash, then delete for good, as the deletion commands do.
    history().Add(Record("q2"), ebatMoveToTrushRecord, kBackupStateDone, "", bio);
    q2->SetStatus(qsInTrash, true);
    q2->SetCategoryID(kTrashCategoryID);
    history().Add(Record("q2"), ebatDeleteRecord, kBackupStateDone, "", -1);
    q2->SetStatus(qsDeleted, true);
    q2->SetStatus(qsInTrash, false);

    std::int32_t record = -1;
    bool refreshAll = false;
    // The top entry is the delete for good; undoing it returns q2 to the Trash, still in the Trash
    // chapter. A deletion change asks for a full refresh.
    ASSERT_TRUE(items.Undo(record, refreshAll));
    EXPECT_EQ(record, Record("q2"));
    EXPECT_TRUE(refreshAll);
    EXPECT_EQ(q2->GetCategoryID(), kTrashCategoryID);
    EXPECT_TRUE(q2->TestStatus(qsInTrash));
    EXPECT_FALSE(q2->TestStatus(qsDeleted));
    // The second undo takes back the Trash move, restoring Bio and clearing both flags.
    ASSERT_TRUE(items.Undo(record, refreshAll));
    EXPECT_EQ(q2->GetCategoryID(), bio);
    EXPECT_FALSE(q2->TestStatus(qsInTrash | qsDeleted));
    // With the question filter off, q2 must appear again between q1 and q3.
    items.SetFilterQuestion(false);
    EXPECT_EQ(SequenceNames(items), "q1,q2,q3");

    // Two redos apply the Trash move and then the deletion again; a third has nothing left to
    // redo.
    ASSERT_TRUE(items.Redo(record, refreshAll));
    ASSERT_TRUE(items.Redo(record, refreshAll));
    EXPECT_TRUE(q2->TestStatus(qsDeleted));
    EXPECT_FALSE(q2->TestStatus(qsInTrash));
    EXPECT_EQ(q2->GetCategoryID(), kTrashCategoryID);
    EXPECT_FALSE(items.Redo(record, refreshAll));
}

TEST_F(BackupTest, UndoOfAnAddedQuestionTakesItOutOfEverySequence)
{
    // The new question gets a fresh record index, which the added entry names.
    CBaseItem* added = items.AddNewItem(EQuestionType::qtMultipleChoice, nullptr, -1, -1);
    added->SetName("new");
    history().Add(items.GetRecordIndex(added), ebatRecordAdded, kBackupStateDone, "", -1);
    std::int32_t record = -1;
    bool refreshAll = false;
    ASSERT_TRUE(items.Undo(record, refreshAll));
    EXPECT_TRUE(added->TestStatus(qsDeleted));
    // Each phase switch rebuilds the sequences; the question marked deleted by the undo must be
    // absent from both.
    for (EActionMode phase : {eamTestMode, eamEditMode})
    {
        items.SetCurrentMode(static_cast<std::uint8_t>(phase), true);
        EXPECT_EQ(SequenceNames(items), "q1,q2,q3") << phase;
    }
    ASSERT_TRUE(items.Redo(record, refreshAll));
    EXPECT_FALSE(added->TestStatus(qsDeleted));
}

TEST_F(BackupTest, ChapterMoveRefreshesAllMarkChangeOneRow)
{
    CBaseItem* q1 = Item("q1");
    const std::int32_t chem = Item("q3")->GetCategoryID();
    // Two entries on q1: a chapter move (old chapter as value), then a mark (old status word as
    // value).
    history().Add(Record("q1"), ebatFieldChange, ecdtCategory, "", q1->GetCategoryID());
    q1->SetCategoryID(chem);
    history().Add(Record("q1"), ebatFieldChange, ecdtStatus, "",
                  static_cast<std::int32_t>(q1->GetQuestionStatus()));
    q1->SetStatus(qsMarked, true);

    std::int32_t record = -1;
    // refreshAll starts true, so the check below proves undoing a mark sets it false and refreshes
    // one row only.
    bool refreshAll = true;
    ASSERT_TRUE(items.Undo(record, refreshAll));
    EXPECT_EQ(record, Record("q1"));
    EXPECT_FALSE(refreshAll);
    EXPECT_FALSE(q1->IsMarked());
    // Undoing the chapter move sets refreshAll, since the question changes place in the list.
    ASSERT_TRUE(items.Undo(record, refreshAll));
    EXPECT_TRUE(refreshAll);
    EXPECT_NE(q1->GetCategoryID(), chem);
}

TEST_F(BackupTest, AWholeQuestionSwapChangesTheContentAloneNotChapterMarkTrashOrStudy)
{
    CBaseItem* q1 = Item("q1");
    const std::int32_t record = Record("q1");
    // The copy is taken before the text changes, so undo restores the text "q1" and redo restores
    // "rewritten".
    history().Add(record, ebatFieldChange, ecdtAllData, "", -1, items.CopyItemForUndo(q1));
    q1->SetQuestionText("rewritten");
    // Changed since without an entry of the swap's: the chapter, the mark, the Trash, and what a study
    // phase recorded (the cycle counter, the typed answer, the choice made).
    q1->SetCategoryID(kTrashCategoryID);
    q1->SetStatus(qsInTrash, true);
    q1->SetStatus(qsMarked, true);
    q1->SetCycleCounter(3);
    SCommonUserAnswerInfo typed;
    typed.UserAnswer = "typed";
    typed.TimeAnswer = 12;
    q1->SetCommonUserAnswerInfo(typed);
    // choice points into q1's own answer, so writing UserAnswer changes the question itself.
    SAnswerItem* choice = nullptr;
    ASSERT_TRUE(q1->GetAnswer(0, choice));
    choice->UserAnswer = "1";

    std::int32_t changed = -1;
    bool refreshAll = false;
    // The same checks run after undo and after redo: only the text flips, while chapter, Trash,
    // mark and study data keep their latest values.
    for (const bool redo : {false, true})
    {
        ASSERT_TRUE(redo ? items.Redo(changed, refreshAll) : items.Undo(changed, refreshAll));
        CBaseItem* now = items.GetRecord(record);
        EXPECT_EQ(now->GetQuestionText(), redo ? "rewritten" : "q1");
        EXPECT_EQ(now->GetCategoryID(), kTrashCategoryID);
        EXPECT_TRUE(now->TestStatus(qsInTrash));
        EXPECT_TRUE(now->IsMarked());
        EXPECT_EQ(now->GetCycleCounter(), 3) << redo;
        EXPECT_EQ(now->GetCommonUserAnswerInfo().UserAnswer, "typed") << redo;
        EXPECT_EQ(now->GetCommonUserAnswerInfo().TimeAnswer, 12) << redo;
        SAnswerItem* chosen = nullptr;
        ASSERT_TRUE(now->GetAnswer(0, chosen));
        EXPECT_EQ(chosen->UserAnswer, "1") << redo;
    }
}

// A change of a question as a whole is one step that keeps the question as it was and names where the
// change was made; a question the book does not hold records nothing.
TEST_F(BackupTest, AWholeChangeKeepsTheQuestionBeforeAndWhereItWasMade)
{
    // Snapshots q2 before the edit; the push then records that snapshot as one ecdtAllData step
    // along with the caret place.
    CItemsArray2::SWholeChange step = items.BeginWholeChange(Item("q2"));
    Item("q2")->SetQuestionText("rewritten");
    // The place carries a field name followed by view, page, row and column, read back below as 1,
    // 2, 3, 4.
    ASSERT_TRUE(items.PushWholeChange(std::move(step), SCaretPlace{"m_pGrid", 1, 2, 3, 4, ""}));
    const SItemInfo* entry = history().EntryToUndo();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->RecordIndex, Record("q2"));
    EXPECT_EQ(entry->ChangeDataType, ecdtAllData);
    EXPECT_EQ(entry->Place.field, "m_pGrid");
    EXPECT_EQ(std::vector<std::int32_t>(
                  {entry->Place.view, entry->Place.page, entry->Place.row, entry->Place.column}),
              std::vector<std::int32_t>({1, 2, 3, 4}));
    std::int32_t changed = -1;
    bool refreshAll = false;
    ASSERT_TRUE(items.Undo(changed, refreshAll));
    EXPECT_EQ(items.GetRecord(changed)->GetQuestionText(), "q2");

    // Created by the collection but never added, so the book has no record for it; pushing it, or
    // a null question, records nothing.
    const std::unique_ptr<CBaseItem> loose = items.CreateItem(EQuestionType::qtMultipleChoice, true);
    EXPECT_FALSE(items.PushWholeChange(items.BeginWholeChange(loose.get())));
    EXPECT_FALSE(items.PushWholeChange(items.BeginWholeChange(nullptr)));
    // Only q2's entry is present, so both refused pushes left the history untouched.
    EXPECT_EQ(history().GetCount(), 1);
}

TEST_F(BackupTest, WholeRecordUndoAfterASortKeepsPlaceAndIdentity)
{
    CBaseItem* q3 = Item("q3");
    const std::int32_t id = q3->GetID();
    const std::int64_t created = q3->GetWhenCreated();
    const std::int32_t record = Record("q3");
    // The copy is taken first; then the text and the chapter change, and chapter 0 leaves q3
    // unfiled.
    history().Add(record, ebatFieldChange, ecdtAllData, "", -1, items.CopyItemForUndo(q3));
    q3->SetQuestionText("edited");
    q3->SetCategoryID(0);

    // A study rebuild sorts the book: q3, now unfiled, comes first, far from its record index.
    items.SetCurrentMode(eamTestMode, true);
    items.SetCurrentMode(eamEditMode, true);
    // q3 is now first in book order, while its record index is still the one the entry named.
    ASSERT_EQ(items.GetItem(0), q3);

    std::int32_t changed = -1;
    bool refreshAll = true;
    // refreshAll starts true, so the check proves a whole-record swap asks for a one-row refresh
    // only.
    ASSERT_TRUE(items.Undo(changed, refreshAll));
    EXPECT_EQ(changed, record);
    EXPECT_FALSE(refreshAll);
    CBaseItem* restored = items.GetRecord(record);
    EXPECT_EQ(restored->GetQuestionText(), "q3");
    EXPECT_EQ(restored->GetID(), id) << "undo never changes a question's identity";
    EXPECT_EQ(restored->GetWhenCreated(), created);
    EXPECT_EQ(items.IndexOfItem(restored), 0) << "the copy takes the record's own place in book order";
    EXPECT_EQ(items.GetGridListItem(0), restored);
    // The old object is no longer in book order; the restored copy holds its place, ID and
    // creation time.
    EXPECT_EQ(items.IndexOfItem(q3), -1);

    // Redo swaps the edited content back under the same record and ID.
    ASSERT_TRUE(items.Redo(changed, refreshAll));
    EXPECT_EQ(items.GetRecord(record)->GetQuestionText(), "edited");
    EXPECT_EQ(items.GetRecord(record)->GetID(), id);
}

// Every kind of entry, taken back and done again, restores the state before and after the change and
// leaves the book modified, so the next save writes it.
struct ChangeCase
{
    // Also used as the suffix of each generated test name.
    const char* name;
    // Pushes the entry for q1 and makes the change, as the commands do.
    std::function<void(CItemsArray2&, CBaseItem*&)> change;
};

// Runs one test per kind of entry. Each case pushes its entry on q1, or on a new question for Add,
// and makes the change.
class UndoRedoTest : public BackupTest, public ::testing::WithParamInterface<ChangeCase>
{
protected:
    // What the change can touch, as one comparable text.
    static std::string State(const CBaseItem* item)
    {
        // Joins status, chapter, layers, text and ID with bars, so two states are equal only when
        // all five match.
        return std::to_string(item->GetQuestionStatus()) + "|" + std::to_string(item->GetCategoryID()) + "|" +
               item->GetLayersStr() + "|" + item->GetQuestionText() + "|" + std::to_string(item->GetID());
    }
};

// Change, note the state, then undo: the state must differ and the book be modified. Redo must
// give the noted state back, and a second undo must match the first.
TEST_P(UndoRedoTest, TakesBackDoesAgainAndMarksModified)
{
    CBaseItem* target = Item("q1");
    // target is passed by reference so the Add case can replace q1 with the question it creates.
    GetParam().change(items, target);
    const std::int32_t record = items.GetRecordIndex(target);
    ASSERT_GE(record, 0);
    const std::string after = State(items.GetRecord(record));
    // Cleared after the change, so IsModified below reflects only the undo and the redo.
    items.SetModified(false);

    std::int32_t changed = -1;
    bool refreshAll = false;
    ASSERT_TRUE(items.Undo(changed, refreshAll));
    EXPECT_EQ(changed, record);
    EXPECT_TRUE(items.IsModified());
    const std::string undone = State(items.GetRecord(record));
    EXPECT_NE(undone, after);

    items.SetModified(false);
    ASSERT_TRUE(items.Redo(changed, refreshAll));
    EXPECT_TRUE(items.IsModified());
    EXPECT_EQ(State(items.GetRecord(record)), after);

    ASSERT_TRUE(items.Undo(changed, refreshAll));
    EXPECT_EQ(State(items.GetRecord(record)), undone) << "undo after redo gives the same state again";
}

INSTANTIATE_TEST_SUITE_P(
    Entries, UndoRedoTest,
    ::testing::Values(ChangeCase{"Add",
                                 [](CItemsArray2& items, CBaseItem*& target)
                                 {
                                     // An essay question is appended and its record index pushed
                                     // as an added record; undo marks it deleted.
                                     target = items.AddNewItem(EQuestionType::qtEssay, nullptr, -1, -1);
                                     items.GetBackupItem().Add(items.GetRecordIndex(target), ebatRecordAdded,
                                                               kBackupStateDone, "", -1);
                                 }},
                      ChangeCase{"Trash",
                                 [](CItemsArray2& items, CBaseItem*& target)
                                 {
                                     items.GetBackupItem().Add(items.GetRecordIndex(target),
                                                               ebatMoveToTrushRecord, kBackupStateDone, "",
                                                               target->GetCategoryID());
                                     target->SetStatus(qsInTrash, true);
                                     target->SetCategoryID(kTrashCategoryID);
                                 }},
                      ChangeCase{"DeleteForGood",
                                 [](CItemsArray2& items, CBaseItem*& target)
                                 {
                                     // The question is moved to the Trash without an entry first,
                                     // so undoing the deletion returns it to the Trash, not to its
                                     // chapter.
                                     target->SetStatus(qsInTrash, true);
                                     target->SetCategoryID(kTrashCategoryID);
                                     items.GetBackupItem().Add(items.GetRecordIndex(target), ebatDeleteRecord,
                                                               kBackupStateDone, "", -1);
                                     target->SetStatus(qsInTrash, false);
                                     target->SetStatus(qsDeleted, true);
                                 }},
                      ChangeCase{"Layer",
                                 [](CItemsArray2& items, CBaseItem*& target)
                                 {
                                     items.GetBackupItem().Add(items.GetRecordIndex(target), ebatFieldChange,
                                                               ecdtLayer, target->GetLayersStr(), -1);
                                     // The old layer string is the entry's text, and undo writes
                                     // it back over "2.7".
                                     target->SetLayersStr("2.7");
                                 }},
                      ChangeCase{"Chapter",
                                 [](CItemsArray2& items, CBaseItem*& target)
                                 {
                                     items.GetBackupItem().Add(items.GetRecordIndex(target), ebatFieldChange,
                                                               ecdtCategory, "", target->GetCategoryID());
                                     // Chapter 0 leaves q1 unfiled, so its chapter differs from
                                     // the one stored as the entry's value.
                                     target->SetCategoryID(0);
                                 }},
                      ChangeCase{"Mark",
                                 [](CItemsArray2& items, CBaseItem*& target)
                                 {
                                     items.GetBackupItem().Add(
                                         items.GetRecordIndex(target), ebatFieldChange, ecdtStatus, "",
                                         static_cast<std::int32_t>(target->GetQuestionStatus()));
                                     // The status word from before the mark is the entry's value.
                                     target->SetStatus(qsMarked, true);
                                 }},
                      ChangeCase{"WholeQuestion",
                                 [](CItemsArray2& items, CBaseItem*& target)
                                 {
                                     // The copy taken before the text changes is the swap's saved
                                     // question.
                                     items.GetBackupItem().Add(items.GetRecordIndex(target), ebatFieldChange,
                                                               ecdtAllData, "", -1,
                                                               items.CopyItemForUndo(target));
                                     target->SetQuestionText("rewritten");
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
