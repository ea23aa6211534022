// The item collection: factory and IDs, stable record indexes, chapter table, replacement, conversion.
#include "model/collection/Itemsarray.h"

#include "model/items/Datatypes.h"
#include "model/items/Datatypes_Kinds.h"
#include "tests/model/BookBuilder.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <typeinfo>

using lf::test::BookBuilder;
using lf::test::BookOrderNames;
using lf::test::FindByName;

namespace
{

using lf::test::PrintTo;

// Fixture for every test below. The members the tests use without declaring them, items and env,
// come through BookSession, so each test starts from its own fixture object with a clock and a log
// it can read and set.
class ItemsArrayTest : public ::testing::Test, public lf::test::BookSession
{
};

// --- Factory ----------------------------------------------------------------------------------------------

struct KindCase
{
    EQuestionType kind;
    // Held by pointer because std::type_info can be neither copied nor assigned, while the
    // parameter struct must be copyable. It is compared by dereferencing it against typeid of the
    // made item.
    const std::type_info* type;
};

// Runs the factory test once for each KindCase listed in AllKinds.
class FactoryTest : public ItemsArrayTest, public ::testing::WithParamInterface<KindCase>
{
};

// CreateItem with true stamps the session's user "Tester" as owner and modifier. It gives layer
// "1", which is what GetMaxLayer returns for an empty book, and draws a fresh ID that becomes
// GetLastItemID. With false the ID stays -1.
TEST_P(FactoryTest, MakesTheKindWithAuthorLayerAndNewID)
{
    const KindCase c = GetParam();
    std::unique_ptr<CBaseItem> item = items.CreateItem(c.kind, true);
    ASSERT_NE(item, nullptr);
    // Binding to a reference first makes typeid report the dynamic type of the made object, so
    // each case checks the exact derived class rather than CBaseItem.
    const CBaseItem& made = *item;
    EXPECT_EQ(typeid(made), *c.type);
    EXPECT_EQ(item->GetQuestionType(), c.kind);
    EXPECT_EQ(item->GetOwnerStr(), "Tester");
    EXPECT_EQ(item->GetModifierStr(), "Tester");
    EXPECT_EQ(item->GetLayersStr(), "1");
    // Cast because the ID counter is unsigned while the item's ID is signed.
    EXPECT_EQ(static_cast<std::uint32_t>(item->GetID()), items.GetLastItemID());
    EXPECT_GT(item->GetID(), 0);
    // The item made with false is a temporary: its unique_ptr frees it at the end of the
    // statement, and it is never inserted.
    EXPECT_EQ(items.CreateItem(c.kind, false)->GetID(), -1);
}

// Ten cases, one per kind. The name generator turns each kind's numeric code into "Kind<code>", so
// every instance gets a distinct, valid test name.
INSTANTIATE_TEST_SUITE_P(AllKinds, FactoryTest,
                         ::testing::Values(KindCase{EQuestionType::qtMultipleChoice,
                                                    &typeid(CMultipleChoiceItem)},
                                           KindCase{EQuestionType::qtTrueFalse, &typeid(CTrueFalseItem)},
                                           KindCase{EQuestionType::qtDescription, &typeid(CDescriptionItem)},
                                           KindCase{EQuestionType::qtEssay, &typeid(CEssayItem)},
                                           KindCase{EQuestionType::qtShortAnswer, &typeid(CShortAnswerItem)},
                                           KindCase{EQuestionType::qtMatching, &typeid(CMatchingItem)},
                                           KindCase{EQuestionType::qtCalculated, &typeid(CCalculatedItem)},
                                           KindCase{EQuestionType::qtNumerical, &typeid(CNumericalItem)},
                                           KindCase{EQuestionType::qtRandomShortAnswerMatching,
                                                    &typeid(CRandomShortAnswerMatchingItem)},
                                           KindCase{EQuestionType::qtEmbedded, &typeid(CEmbeddedItem)}),
                         [](const auto& info)
                         { return "Kind" + std::to_string(QuestionTypeCode(info.param.kind)); });

// The codes checked are -1, 0, one past the last kind's code, and 255. Nothing is created for any
// of them, so the collection stays empty and the counter stays 0.
TEST_F(ItemsArrayTest, RefusesCodesOutsideTheKindTable)
{
    // A stored code outside the kinds never reaches the factory: it is no kind.
    for (int code : {-1, 0, QuestionTypeCode(kLastQuestionType) + 1, 255})
        EXPECT_FALSE(QuestionTypeFromCode(code)) << code;
    EXPECT_EQ(items.GetCount(), 0);
    EXPECT_EQ(items.GetLastItemID(), 0u) << "a refused kind takes no ID";
}

TEST_F(ItemsArrayTest, IdsStrictlyIncreaseWithinASecondAndWhenTheClockGoesBack)
{
    // Worked run: with the clock at T, the first ID is T minus kItemIdEpochSeconds. A second call
    // in the same second gives that value plus 1, so two items made within one second never share
    // an ID.
    const std::uint32_t first = items.NewItemID();
    EXPECT_EQ(first, static_cast<std::uint32_t>(env.system.utcSeconds - kItemIdEpochSeconds));
    EXPECT_EQ(items.NewItemID(), first + 1);
    // Moving the clock back an hour would give a smaller value, but the counter only goes up, so
    // the ID is first + 2.
    env.system.utcSeconds -= 3600;
    EXPECT_EQ(items.NewItemID(), first + 2);
    // The clock now stands an hour past T, above the counter's first + 2, so the ID jumps back to
    // the clock value.
    env.system.utcSeconds += 7200;
    EXPECT_EQ(items.NewItemID(), static_cast<std::uint32_t>(env.system.utcSeconds - kItemIdEpochSeconds));
}

TEST_F(ItemsArrayTest, IdsReadFromABookDoNotRaiseTheCounter)
{
    // Made with false, so no ID is drawn. The large ID is then set by hand, as a value read from a
    // file would be.
    std::unique_ptr<CBaseItem> read = items.CreateItem(EQuestionType::qtMultipleChoice, false);
    read->SetID(2'000'000'000);
    items.InsertItem(std::move(read), false, -1);
    // The next ID still follows the clock instead of becoming 2,000,000,001: inserting this read
    // item does not lift the counter to its ID.
    EXPECT_EQ(items.NewItemID(), static_cast<std::uint32_t>(env.system.utcSeconds - kItemIdEpochSeconds));
}

// --- Insertion and record indexes ------------------------------------------------------------------------

TEST_F(ItemsArrayTest, InsertionPositionsAndRecordOrder)
{
    // Book order A, B, which are records 0 and 1.
    BookBuilder(items).item(EQuestionType::qtEssay, "A").item(EQuestionType::qtEssay, "B");
    std::unique_ptr<CBaseItem> c = items.CreateItem(EQuestionType::qtEssay, true);
    c->SetName("C");
    CBaseItem* cRaw = c.get();
    // InsertItem returns the book position it used. Book order and record order are separate
    // lists, so C goes first in the book but gets record index 2, after A and B.
    EXPECT_EQ(items.InsertItem(std::move(c), true, 0), 0);
    EXPECT_TRUE(items.IsModified());
    EXPECT_EQ(BookOrderNames(items), "C,A,B");
    EXPECT_EQ(items.GetRecordIndex(cRaw), 2) << "first in book order, last in the record list";

    // Position 3 equals the count, and -1 and 99 lie outside the list. Each of them appends and
    // returns the count before the insert: 3, then 4, then 5.
    for (std::int32_t position : {3, -1, 99})
    {
        std::unique_ptr<CBaseItem> d = items.CreateItem(EQuestionType::qtEssay, true);
        d->SetName("D");
        const std::int32_t count = items.GetCount();
        EXPECT_EQ(items.InsertItem(std::move(d), false, position), count) << position;
    }
    EXPECT_EQ(BookOrderNames(items), "C,A,B,D,D,D");
    // A null item is refused with -1 and nothing is added.
    EXPECT_EQ(items.InsertItem(nullptr, true, 0), -1);
}

TEST_F(ItemsArrayTest, InsertingBeforeTheCurrentItemKeepsItCurrent)
{
    BookBuilder(items).item(EQuestionType::qtEssay, "A").item(EQuestionType::qtEssay, "B");
    items.SetCurrentMode(eamEditMode, true);
    ASSERT_TRUE(items.Last());
    // B is current at position 1. Inserting at 0 shifts B to position 2, and the current item
    // follows the object instead of staying at position 1.
    items.InsertItem(items.CreateItem(EQuestionType::qtEssay, true), false, 0);
    EXPECT_EQ(lf::test::CurrentName(items), "B");
}

TEST_F(ItemsArrayTest, RecordIndexesStayAcrossInsertionsSortsAndDeletions)
{
    // Records follow creation order: 0 is z1, 1 is a1, 2 is a2. Chapter Z gets its row before
    // chapter A.
    BookBuilder(items)
        .chapter("Z")
        .item(EQuestionType::qtEssay, "z1")
        .chapter("A")
        .item(EQuestionType::qtEssay, "a1")
        .item(EQuestionType::qtEssay, "a2");
    std::vector<CBaseItem*> records;
    for (std::int32_t r = 0; r < 3; ++r)
        records.push_back(items.GetRecord(r));

    // The inserted item takes record 3 and moves every book position up by one.
    items.InsertItem(items.CreateItem(EQuestionType::qtEssay, true), false, 0);
    items.SetCurrentMode(eamTestMode, true); // a study rebuild sorts the whole book order
    // Trashing a1 and deleting z1 keeps both records, which the loop below checks.
    FindByName(items, "a1")->SetStatus(qsInTrash, true);
    FindByName(items, "z1")->SetStatus(qsDeleted, true);
    items.SetFilterQuestion(false);

    // For each record, four lookups must agree: record to object, object to record, record to book
    // position and back, and book position to record.
    for (std::int32_t r = 0; r < 3; ++r)
    {
        EXPECT_EQ(items.GetRecord(r), records[r]) << r;
        EXPECT_EQ(items.GetRecordIndex(records[r]), r);
        EXPECT_EQ(items.GetItem(items.GetItemIndexOfRecord(r)), records[r]);
        EXPECT_EQ(items.GetRecordIndexAt(items.IndexOfItem(records[r])), r);
    }
    // Four records exist, 0 to 3, so 4 and -1 are out of range and give null or -1.
    EXPECT_EQ(items.GetRecord(4), nullptr);
    EXPECT_EQ(items.GetRecord(-1), nullptr);
    EXPECT_EQ(items.GetItemIndexOfRecord(4), -1);
    EXPECT_EQ(items.IndexOfItem(nullptr), -1);
}

TEST_F(ItemsArrayTest, AddNewItemCopiesTheSourceAndMovesToTheNewItem)
{
    // The source is in chapter Bio, has layer "2.1" and two answers.
    BookBuilder(items).chapter("Bio").multipleChoice("Q1", {"a", "b"}, 0).layer("2.1");
    items.SetCurrentMode(eamEditMode, false);
    const CBaseItem* source = items.GetItem(0);
    // The arguments are kind, source, book position 0 and category 0. The new item copies the
    // source's text and answers, takes position 0, becomes current and draws its own ID.
    CBaseItem* added = items.AddNewItem(EQuestionType::qtMultipleChoice, source, 0, 0);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(items.GetItem(0), added);
    EXPECT_EQ(items.GetCurrentItem(), added);
    EXPECT_EQ(added->GetQuestionText(), "Q1");
    EXPECT_EQ(added->GetAnswerCount(), 2);
    EXPECT_EQ(added->GetCategoryID(), 0) << "a category of 0 or more replaces the copied one";
    EXPECT_NE(added->GetID(), source->GetID());
    EXPECT_TRUE(items.IsModified());

    // With no source and -1 for both position and category, the item is appended. Being last, its
    // number in the sequence equals the sequence count.
    CBaseItem* appended = items.AddNewItem(EQuestionType::qtEssay, nullptr, -1, -1);
    EXPECT_EQ(items.GetCurrentItem(), appended);
    EXPECT_EQ(items.GetCurrentNumber(), items.GetSequenceCount());
}

// name gives the test name, each string in layers becomes one item's layer, expected is
// GetMaxLayer's result, and logged says whether the bad-layer log line must appear.
struct LayerCase
{
    const char* name;
    std::vector<std::string> layers;
    const char* expected;
    bool logged;
};

class MaxLayerTest : public ItemsArrayTest, public ::testing::WithParamInterface<LayerCase>
{
};

// GetMaxLayer takes the number before the first dot of each layer, picks the greatest and adds
// one. For "2", "10.1" and "3.5" the first numbers are 2, 10 and 3, so the result is "11". The
// values compare as numbers: compared as text, "3.5" would beat "10.1".
TEST_P(MaxLayerTest, NewItemsGetTheFirstNumberOfTheGreatestLayerPlusOne)
{
    const LayerCase& c = GetParam();
    // Each layer adds one essay to the same collection; an empty list leaves the book empty.
    for (const std::string& layer : c.layers)
        BookBuilder(items).item(EQuestionType::qtEssay, "q").layer(layer);
    EXPECT_EQ(items.GetMaxLayer(), c.expected);
    // The log line must be present exactly when the case says so. Only "b2.1", which does not
    // start with a digit, is expected to log, and that case falls back to "1".
    EXPECT_EQ(env.LogText().find("CItemsArray::GetMaxLayer() - worng layer value. Layer = ") !=
                  std::string::npos,
              c.logged);
}

// Blanks around the dot are accepted ("7 . 2" counts as 7), empty layers count as none, and only
// the first part of a deeper layer such as "3.2.7" matters.
INSTANTIATE_TEST_SUITE_P(Layers, MaxLayerTest,
                         ::testing::Values(LayerCase{"EmptyBook", {}, "1", false},
                                           LayerCase{"OnlyEmptyLayers", {"", ""}, "1", false},
                                           LayerCase{"DottedNumbers", {"2", "10.1", "3.5"}, "11", false},
                                           LayerCase{"BlanksAroundTheDot", {"7 . 2", "3"}, "8", false},
                                           LayerCase{"StartsWithALetter", {"b2.1"}, "1", true},
                                           LayerCase{"DeepestChapter", {"3.2.7"}, "4", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The greatest chapter number is kept up as questions come and change, and found again after a change that
// lowers it: the number a new question gets follows every road that changes the book.
TEST_F(ItemsArrayTest, NewItemsLayerFollowsEveryChangeOfTheBook)
{
    BookBuilder(items)
        .item(EQuestionType::qtEssay, "a")
        .layer("3")
        .item(EQuestionType::qtEssay, "b")
        .layer("7.2");
    // Worked trace: layers 3 and 7.2 give 8, and the added item takes "8". Raising it to 12 gives
    // 13. Lowering it to 5 leaves 7 as the greatest, so 8. Emptying b's 7.2 leaves 5, so 6.
    EXPECT_EQ(items.GetMaxLayer(), "8");
    CBaseItem* added = items.AddNewItem(EQuestionType::qtEssay, nullptr, -1, -1);
    EXPECT_EQ(added->GetLayersStr(), "8");
    added->SetLayersStr("12");
    EXPECT_EQ(items.GetMaxLayer(), "13") << "a greater number given";
    added->SetLayersStr("5");
    EXPECT_EQ(items.GetMaxLayer(), "8") << "the greatest lowered";
    items.GetItem(1)->SetLayersStr("");
    EXPECT_EQ(items.GetMaxLayer(), "6") << "the greatest emptied";
    // Item 2 is the added one, at layer 5. Replacing it with an undo copy at layer 2 leaves 3 as
    // the greatest, so 4. Changing item 0 to 3.9 keeps its first number 3, so still 4.
    std::unique_ptr<CBaseItem> copy = items.CopyItemForUndo(items.GetItem(2));
    copy->SetLayersStr("2");
    items.ReplaceItemAt(2, std::move(copy), true);
    EXPECT_EQ(items.GetMaxLayer(), "4") << "the question holding it replaced";
    items.GetItem(0)->SetLayersStr("3.9");
    EXPECT_EQ(items.GetMaxLayer(), "4") << "a lower part changed";
    items.Clear();
    EXPECT_EQ(items.GetMaxLayer(), "1") << "the book emptied";
}

// Questions added one by one in a batch, each after the one added before as a paste adds them, end as the
// same added one by one without it: the same book order, the last one current, the sequence rebuilt.
TEST_F(ItemsArrayTest, ABatchOfAddedQuestionsEndsAsQuestionsAddedOneByOne)
{
    // Inserts each new question right after the current one, or appends with -1 when there is no
    // current item or the current one is last. AddNewItem makes each new question current, so the
    // next one lands after it.
    const auto addAfterTheCurrent = [](CItemsArray2& book, int count)
    {
        for (int n = 0; n < count; ++n)
        {
            const std::int32_t current = book.GetCurrentItem() ? book.GetCurrentIndex() : -1;
            // Trace from the middle: current 0 of 2 gives position 1, then current 1 of 3 gives 2,
            // then current 2 of 4 gives 3. The order ends as first, new 0, new 1, new 2, last.
            // From the end, the current item is always last, so every add appends.
            const std::int32_t position = current < 0 || current >= book.GetCount() - 1 ? -1 : current + 1;
            book.AddNewItem(EQuestionType::qtMultipleChoice, nullptr, position, -1)
                ->SetName("new " + std::to_string(n));
        }
    };
    for (const bool fromTheMiddle : {false, true})
    {
        SCOPED_TRACE(fromTheMiddle ? "after a question in the middle" : "at the end");
        // Two collections built the same way: one gets plain adds, the other the same adds inside
        // a batch.
        CItemsArray2 alone;
        CItemsArray2 batched;
        for (CItemsArray2* book : {&alone, &batched})
        {
            BookBuilder(*book).item(EQuestionType::qtEssay, "first").item(EQuestionType::qtEssay, "last");
            book->SetCurrentMode(eamEditMode, false);
            book->SetCurrentItem(book->GetItem(fromTheMiddle ? 0 : 1));
        }
        addAfterTheCurrent(alone, 3);
        {
            // Two nested CAddBatch objects on one collection. The comparisons after the block run
            // only once both have left scope.
            const CItemsArray2::CAddBatch batch(batched);
            const CItemsArray2::CAddBatch inner(batched);
            addAfterTheCurrent(batched, 3);
            // Inside the batch the current item already follows each add.
            EXPECT_EQ(batched.GetCurrentItem()->GetName(), "new 2");
        }
        EXPECT_EQ(BookOrderNames(batched), BookOrderNames(alone));
        EXPECT_EQ(batched.GetCurrentItem()->GetName(), alone.GetCurrentItem()->GetName());
        EXPECT_EQ(batched.GetCurrentNumber(), alone.GetCurrentNumber());
        EXPECT_EQ(batched.GetSequenceCount(), alone.GetSequenceCount());
        EXPECT_EQ(batched.GetGridCount(), alone.GetGridCount());
        // The essays "first" and "last" add nothing to the sequence count.
        EXPECT_EQ(batched.GetSequenceCount(), 3) << "the new multiple-choice questions";
    }
}

// --- Whole collection and chapters ------------------------------------------------------------------------

TEST_F(ItemsArrayTest, ClearLeavesExactlyTheUnfiledChapter)
{
    BookBuilder(items).chapter("Bio").item(EQuestionType::qtEssay, "q");
    // Marked modified first, so the check below shows that Clear resets the flag.
    items.SetModified(true);
    EXPECT_TRUE(items.Clear());
    // A second Clear on the already empty collection also succeeds.
    EXPECT_TRUE(items.Clear());
    ASSERT_EQ(items.GetCategoryCount(), 1);
    SCategoryInfo row;
    // Row 0 is the only chapter left after Clear, and its fields are checked one by one.
    ASSERT_TRUE(items.GetCategoryAt(0, row));
    EXPECT_EQ(row.ID, 0);
    EXPECT_EQ(row.Parent, -1);
    EXPECT_EQ(row.Name, "Unfiled");
    EXPECT_EQ(row.Description, "Default category");
    EXPECT_EQ(items.GetCount(), 0);
    EXPECT_FALSE(items.IsModified());
    EXPECT_EQ(items.GetActiveCategory(), kAllCategoriesID);
}

TEST_F(ItemsArrayTest, ClearForgetsRememberedItems)
{
    BookBuilder(items).item(EQuestionType::qtEssay, "q");
    items.SetCurrentMode(eamEditMode, true);
    items.First();
    // The filter state is saved before Clear so that restoring it afterwards can be tested.
    items.SaveFilter();
    items.SetFilterQuestion(false); // the current item becomes the kept one
    ASSERT_NE(items.GetKeptItem(), nullptr);
    items.Clear();
    EXPECT_EQ(items.GetKeptItem(), nullptr);
    // With the kept item forgotten, RestoreCurrentItem has nothing to go back to and returns
    // false.
    EXPECT_FALSE(items.RestoreCurrentItem());
    BookBuilder(items).item(EQuestionType::qtEssay, "new");
    // The saved filter survives Clear: restoring it succeeds and lands on the only item present.
    EXPECT_TRUE(items.RestoreFilter(true));
    EXPECT_EQ(lf::test::CurrentName(items), "new");
}

TEST_F(ItemsArrayTest, ChapterTableRefusals)
{
    // A name of blanks and a tab is refused, and so is a second row for ID 0. Neither refusal
    // marks the collection modified.
    EXPECT_FALSE(items.AddCategory(SCategoryInfo{5, -1, "  \t", ""}, true, true));
    EXPECT_FALSE(items.AddCategory(SCategoryInfo{0, -1, "Other", ""}, false, true)) << "ID 0 has a row";
    EXPECT_FALSE(items.IsModified());
    std::int32_t row = -1;
    // The accepted chapter takes row 1, after Unfiled, and the next free ID becomes one past its
    // ID: 7 gives 8.
    EXPECT_TRUE(items.AddCategory(SCategoryInfo{7, -1, " Bio ", "d"}, false, false, &row));
    EXPECT_EQ(row, 1);
    EXPECT_EQ(items.GetCategoryName(7), " Bio ") << "stored untrimmed";
    EXPECT_EQ(items.GetNextCategoryID(), 8);

    // Every change aimed at the Unfiled entry 0 is refused, as are those aimed at 3 or 2, which
    // have no entry. The trash ID cannot be deleted either. Afterwards the table still holds two
    // rows and nothing is modified.
    EXPECT_FALSE(items.RenameCategory(0, "x", "y"));
    EXPECT_FALSE(items.RenameCategory(3, "x", "y"));
    EXPECT_FALSE(items.SetCategoryAt(0, SCategoryInfo{9, -1, "x", ""}));
    EXPECT_FALSE(items.SetCategoryAt(2, SCategoryInfo{9, -1, "x", ""}));
    EXPECT_FALSE(items.DeleteCategory(0));
    EXPECT_FALSE(items.DeleteCategory(3));
    EXPECT_FALSE(items.DeleteCategory(kTrashCategoryID));
    EXPECT_EQ(items.GetCategoryCount(), 2);
    EXPECT_EQ(items.GetCategoryName(0), "Unfiled");
    EXPECT_FALSE(items.IsModified());
}

TEST_F(ItemsArrayTest, ChapterLookups)
{
    items.AddCategory(SCategoryInfo{4, -1, "Bio", ""}, false, false);
    SCategoryInfo info;
    // The trash has info (name and description "Trash", parent 0) but no row in the table, so
    // CategoryExists is false for it.
    ASSERT_TRUE(items.GetCategoryInfo(kTrashCategoryID, info));
    EXPECT_EQ(info.Name, "Trash");
    EXPECT_EQ(info.Description, "Trash");
    EXPECT_EQ(info.Parent, 0);
    // kAllCategoriesID has no info at all, and an unknown ID such as 12 gets an empty name.
    EXPECT_FALSE(items.GetCategoryInfo(kAllCategoriesID, info));
    EXPECT_EQ(items.GetCategoryName(kTrashCategoryID), "Trash");
    EXPECT_EQ(items.GetCategoryName(12), "");
    std::int32_t row = -1;
    // The optional out-parameter receives the row: ID 4 sits in row 1.
    EXPECT_TRUE(items.CategoryExists(4, &row));
    EXPECT_EQ(row, 1);
    EXPECT_FALSE(items.CategoryExists(kTrashCategoryID));
    EXPECT_EQ(items.FindCategoryIndexByName("bio"), -1) << "names compare case-sensitively";
    EXPECT_EQ(items.GetCategoryIDAt(1), 4);
    EXPECT_EQ(items.GetCategoryIDAt(2), -1);

    // An existing name returns its row without marking the collection. A new name appends a row
    // with the next free ID, 4 + 1 = 5, and marks the collection. An empty name is refused with
    // -1.
    EXPECT_EQ(items.GetOrAddCategoryByName("Bio"), 1);
    EXPECT_FALSE(items.IsModified());
    EXPECT_EQ(items.GetOrAddCategoryByName("Chem"), 2);
    EXPECT_EQ(items.GetCategoryIDAt(2), 5);
    EXPECT_TRUE(items.IsModified());
    EXPECT_EQ(items.GetOrAddCategoryByName(""), -1);
}

TEST_F(ItemsArrayTest, DeletingAChapterMovesItsItemsButNotThoseInTheTrash)
{
    BookBuilder b(items);
    // kept and binned start in Bio and binned is then trashed; other is in Chem.
    b.chapter("Bio")
        .item(EQuestionType::qtEssay, "kept")
        .item(EQuestionType::qtEssay, "binned")
        .trashed()
        .chapter("Chem")
        .item(EQuestionType::qtEssay, "other");
    const std::int32_t bio = items.GetCategoryIDAt(1);
    items.SetModified(false);
    // Deleting Bio removes its row and moves kept to Unfiled (0). It leaves binned in the trash
    // and Chem's item untouched, and Chem's row moves up to 1.
    EXPECT_TRUE(items.DeleteCategory(bio));
    EXPECT_TRUE(items.IsModified());
    EXPECT_EQ(items.FindCategoryIndex(bio), -1);
    EXPECT_EQ(FindByName(items, "kept")->GetCategoryID(), 0);
    EXPECT_EQ(FindByName(items, "binned")->GetCategoryID(), kTrashCategoryID);
    EXPECT_EQ(FindByName(items, "other")->GetCategoryID(), items.GetCategoryIDAt(1));
}

TEST_F(ItemsArrayTest, MovingItemsToAChapterWithoutARowChangesNothing)
{
    BookBuilder(items).item(EQuestionType::qtEssay, "q");
    items.SetModified(false);
    // Chapter 42 has no row yet. The call still returns true, but nothing moves and the modified
    // flag stays false.
    EXPECT_TRUE(items.MoveItemsToCategory(0, 42));
    EXPECT_EQ(items.GetItem(0)->GetCategoryID(), 0);
    EXPECT_FALSE(items.IsModified());
    items.AddCategory(SCategoryInfo{42, -1, "X", ""}, false, false);
    // Once 42 has a row, the same call moves the item and marks the collection.
    EXPECT_TRUE(items.MoveItemsToCategory(0, 42));
    EXPECT_EQ(items.GetItem(0)->GetCategoryID(), 42);
    EXPECT_TRUE(items.IsModified());
}

TEST_F(ItemsArrayTest, NumberInChapterCountsEveryItemOfTheChapterUpToTheCurrentOne)
{
    BookBuilder b(items);
    // Book order is a1, b1, a2, a3, a4. Every item is in chapter A except b1, and a3 is trashed
    // next, which puts it in the trash chapter.
    b.chapter("A")
        .item(EQuestionType::qtEssay, "a1")
        .chapter("B")
        .item(EQuestionType::qtEssay, "b1")
        .chapter("A")
        .item(EQuestionType::qtEssay, "a2");
    b.item(EQuestionType::qtEssay, "a3").trashed();
    b.chapter("A").item(EQuestionType::qtEssay, "a4");
    // With no current item the number is 0.
    EXPECT_EQ(items.GetNumberInCategory(), 0);
    items.SetCurrentMode(eamEditMode, true);
    ASSERT_TRUE(items.SetCurrentItem(FindByName(items, "a4")));
    // Counting the items of chapter A up to and including a4 gives a1, a2 and a4, so 3. b1 is in
    // another chapter and a3 now belongs to the trash.
    EXPECT_EQ(items.GetNumberInCategory(), 3);
}

// --- Replacement ------------------------------------------------------------------------------------------

TEST_F(ItemsArrayTest, ReplaceRecordAfterASortReplacesTheObjectWhereverItStands)
{
    // Chapter A gets its row before Z. z is added first, so it is record 0 even though its chapter
    // sorts later.
    BookBuilder(items)
        .chapter("A")
        .chapter("Z")
        .item(EQuestionType::qtEssay, "z")
        .chapter("A")
        .item(EQuestionType::qtEssay, "a");
    items.SetCurrentMode(eamTestMode, true); // sorts by chapter row: a before z
    ASSERT_EQ(BookOrderNames(items), "a,z");
    CBaseItem* oldZ = items.GetRecord(0);

    std::unique_ptr<CBaseItem> newZ = items.CreateItem(EQuestionType::qtEssay, true);
    newZ->SetName("z2");
    CBaseItem* newRaw = newZ.get();
    // With the flag false, ReplaceRecord hands back the replaced object. The new one takes the old
    // one's place in the book list (position 1 after the sort), the grid list and the record list,
    // and the old one is found in none of them.
    std::unique_ptr<CBaseItem> returned = items.ReplaceRecord(0, std::move(newZ), false);
    EXPECT_EQ(returned.get(), oldZ);
    EXPECT_EQ(BookOrderNames(items), "a,z2");
    EXPECT_EQ(items.GetRecord(0), newRaw);
    EXPECT_EQ(items.GetGridListItem(1), newRaw);
    EXPECT_EQ(items.IndexOfItem(oldZ), -1);
    EXPECT_EQ(items.GetRecordIndex(oldZ), -1);
}

TEST_F(ItemsArrayTest, ReplacementThatCannotHappenLeavesTheNewItemWithTheCaller)
{
    BookBuilder(items).item(EQuestionType::qtEssay, "q");
    // Each failed call below returns null and leaves spare owning its item, so the same item can
    // be offered again. Index 5 is past the only item, record -1 does not exist, and
    // ReplacePointer needs a current item.
    std::unique_ptr<CBaseItem> spare = items.CreateItem(EQuestionType::qtEssay, true);
    EXPECT_EQ(items.ReplaceItemAt(5, std::move(spare), true), nullptr);
    EXPECT_NE(spare, nullptr);
    EXPECT_EQ(items.ReplaceRecord(-1, std::move(spare), true), nullptr);
    EXPECT_NE(spare, nullptr);
    EXPECT_EQ(items.ReplacePointer(std::move(spare), true), nullptr) << "no current item";
    EXPECT_NE(spare, nullptr);
    std::unique_ptr<CBaseItem> none;
    // An empty replacement is refused and the original "q" stays in place.
    EXPECT_EQ(items.ReplaceItemAt(0, std::move(none), true), nullptr);
    EXPECT_EQ(items.GetItem(0)->GetName(), "q");
}

TEST_F(ItemsArrayTest, ReplacingTheKeptItemLeavesNoDanglingPointer)
{
    BookBuilder(items).item(EQuestionType::qtEssay, "a").item(EQuestionType::qtEssay, "b");
    items.SetCurrentMode(eamEditMode, true);
    ASSERT_TRUE(items.Last());
    items.SaveFilter();
    items.SetFilterQuestion(false);
    // b becomes the kept item by being current when the filter is saved and filtering is turned
    // off.
    ASSERT_EQ(items.GetKeptItem(), items.GetItem(1));

    std::unique_ptr<CBaseItem> replacement = items.CreateItem(EQuestionType::qtEssay, true);
    replacement->SetName("b2");
    replacement->SetInSequence(true);
    CBaseItem* raw = replacement.get();
    // With the flag true the replaced item is not handed back, so null means success here. The
    // kept pointer moves to the replacement instead of still pointing at b.
    EXPECT_EQ(items.ReplaceItemAt(1, std::move(replacement), true), nullptr);
    EXPECT_EQ(items.GetKeptItem(), raw);
    // Restoring the current item, and later restoring the filter after moving to the first item,
    // both land on the replacement.
    EXPECT_TRUE(items.RestoreCurrentItem());
    EXPECT_EQ(items.GetCurrentItem(), raw);
    items.First();
    EXPECT_TRUE(items.RestoreFilter(true));
    EXPECT_EQ(items.GetCurrentItem(), raw);
}

TEST_F(ItemsArrayTest, CopyForUndoKeepsTheQuestionsIdentity)
{
    BookBuilder b(items);
    // Answer 1 is chosen, so the result is 1 and the item counts as answered.
    b.multipleChoice("Q", {"a", "b"}, 1).answered(true).name("N");
    CBaseItem* item = b.last();
    item->SetID_Str("ext-1");
    item->SetModifierStr("Editor");
    item->SetWhenCreated(1000);
    item->SetLastModified(2000);
    // The undo copy keeps every identity field, including the ID, whereas AddNewItem and
    // conversion draw a new one.
    std::unique_ptr<CBaseItem> copy = items.CopyItemForUndo(item);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetID(), item->GetID());
    EXPECT_EQ(copy->GetID_Str(), "ext-1");
    EXPECT_EQ(copy->GetModifierStr(), "Editor");
    EXPECT_EQ(copy->GetWhenCreated(), 1000);
    EXPECT_EQ(copy->GetLastModified(), 2000);
    EXPECT_EQ(copy->GetName(), "N");
    EXPECT_TRUE(copy->IsAnswered());
    EXPECT_EQ(copy->GetResult(), 1);
    EXPECT_EQ(items.CopyItemForUndo(nullptr), nullptr);
}

TEST_F(ItemsArrayTest, QuickEditCancelPutsBackAnExactSnapshotWithoutUsingAnId)
{
    BookBuilder b(items);
    b.multipleChoice("Before", {"a", "b"}, 1).answered(true).name("N").layer("2.1").marked();
    b.multipleChoice("Other", {"x"}, 0);
    CBaseItem* item = items.GetItem(0);
    item->SetID_Str("ext-1");
    item->SetModifierStr("Editor");
    item->SetWhenCreated(1000);
    item->SetLastModified(2000);
    items.SetCurrentMode(EPhase::Edit, true);
    ASSERT_TRUE(items.SetCurrentItem(item));
    const std::int32_t id = item->GetID();
    const std::int32_t record = items.GetRecordIndex(item);
    // The ID, record index and counter are read before the snapshot, so both the snapshot and the
    // restore can be checked against them.
    const std::uint32_t lastId = items.GetLastItemID();

    std::unique_ptr<CBaseItem> snapshot = items.SnapshotItem(item);
    ASSERT_NE(snapshot, nullptr);
    EXPECT_EQ(items.GetLastItemID(), lastId) << "a snapshot uses up no ID";

    // The user edits in the Quick Edit form, then cancels.
    item->SetQuestionText("After");
    SAnswerItem* answer = nullptr;
    ASSERT_TRUE(item->GetAnswer(0, answer));
    // The edit goes through the pointer GetAnswer returns, so it changes the item itself.
    answer->AnswerText = "changed";
    // The cast holds because the item was built as multiple choice. Toggling choice 0 moves the
    // user's answer away from 1.
    static_cast<CMultipleChoiceItem*>(item)->ToggleUserChoice(0, answer, false);
    item->SetModifier("Someone else", true);
    item->SetID_Str("ext-2");

    CBaseItem* restored = snapshot.get();
    // With the flag true, ReplacePointer swaps the current item for the snapshot and hands nothing
    // back. The snapshot then holds the same book position, record slot and current place, with
    // every field as it was before the edits.
    EXPECT_EQ(items.ReplacePointer(std::move(snapshot), true), nullptr);
    EXPECT_EQ(items.GetCurrentItem(), restored);
    EXPECT_EQ(items.GetItem(0), restored);
    EXPECT_EQ(items.GetRecordItem(record), restored);
    EXPECT_EQ(restored->GetID(), id);
    EXPECT_EQ(restored->GetID_Str(), "ext-1");
    EXPECT_EQ(restored->GetModifierStr(), "Editor");
    EXPECT_EQ(restored->GetWhenCreated(), 1000);
    EXPECT_EQ(restored->GetLastModified(), 2000);
    EXPECT_EQ(restored->GetQuestionText(), "Before");
    EXPECT_EQ(restored->GetName(), "N");
    EXPECT_EQ(restored->GetLayersStr(), "2.1");
    EXPECT_TRUE(restored->IsMarked());
    EXPECT_TRUE(restored->IsInSequence());
    ASSERT_TRUE(restored->GetAnswer(0, answer));
    EXPECT_EQ(answer->AnswerText, "a");
    EXPECT_EQ(restored->GetResult(), 1) << "the user's answer comes back";
    EXPECT_EQ(items.GetLastItemID(), lastId);
}

// --- Conversion -------------------------------------------------------------------------------------------

TEST_F(ItemsArrayTest, InPlaceConversionKeepsPositionsGivesANewIdAndMarksModified)
{
    // Capital stands at book position 1, between two essays.
    BookBuilder(items)
        .item(EQuestionType::qtEssay, "first")
        .multipleChoice("Capital", {"Paris", "Rome"}, 0)
        .item(EQuestionType::qtEssay, "last");
    items.SetCurrentMode(eamEditMode, true);
    ASSERT_TRUE(items.SetCurrentItem(FindByName(items, "Capital")));
    const CBaseItem* before = items.GetCurrentItem();
    const std::int32_t oldID = before->GetID();
    // Cleared first, so the final check shows that the conversion itself marks the book.
    items.SetModified(false);

    EXPECT_TRUE(items.ConvertCurrentItemTo(EQuestionType::qtEmbedded, true));
    // After converting in place, the new-kind object holds position 1 in the book, the record list
    // and the grid, and is current. It has a new ID and the name "Capital _copy", "Capital" shows
    // up as general feedback, and the count stays 3.
    const CBaseItem* after = items.GetItem(1);
    EXPECT_EQ(after->GetQuestionType(), EQuestionType::qtEmbedded);
    EXPECT_EQ(items.GetRecord(1), after);
    EXPECT_EQ(items.GetCurrentItem(), after);
    EXPECT_EQ(items.GetGridListItem(1), after);
    EXPECT_NE(after->GetID(), oldID);
    EXPECT_EQ(after->GetName(), "Capital _copy");
    EXPECT_EQ(after->GetGeneralFeedback(), "Capital");
    EXPECT_EQ(items.GetCount(), 3);
    EXPECT_TRUE(items.IsModified()) << "else the next save skips the book and the conversion is lost";
}

TEST_F(ItemsArrayTest, ConversionsThatChangeNothing)
{
    BookBuilder(items).multipleChoice("Q", {"a"}, 0);
    items.SetCurrentMode(eamEditMode, true);
    // Before First there is no current item, so the call reports true and does nothing.
    EXPECT_TRUE(items.ConvertCurrentItemTo(EQuestionType::qtMultipleChoice, true)) << "no current item";
    items.First();
    const CBaseItem* item = items.GetCurrentItem();
    // Converting to the item's own kind keeps the same object, adds nothing and leaves the
    // modified flag false.
    EXPECT_TRUE(items.ConvertCurrentItemTo(EQuestionType::qtMultipleChoice, true));
    EXPECT_EQ(items.GetItem(0), item);
    EXPECT_EQ(items.GetCount(), 1);
    EXPECT_FALSE(items.IsModified());
}

TEST_F(ItemsArrayTest, DuplicateAsAnotherKindAppendsACopy)
{
    BookBuilder(items).multipleChoice("Q", {"a", "b"}, 0).layer("3");
    items.SetCurrentMode(eamEditMode, true);
    items.First();
    // With false the current item stays as it is, and a copy of the new kind is appended. The copy
    // carries the text and layer and becomes current.
    EXPECT_TRUE(items.ConvertCurrentItemTo(EQuestionType::qtTrueFalse, false));
    ASSERT_EQ(items.GetCount(), 2);
    EXPECT_EQ(items.GetItem(0)->GetQuestionType(), EQuestionType::qtMultipleChoice);
    const CBaseItem* copy = items.GetItem(1);
    EXPECT_EQ(copy->GetQuestionType(), EQuestionType::qtTrueFalse);
    EXPECT_EQ(copy->GetQuestionText(), "Q");
    EXPECT_EQ(copy->GetLayersStr(), "3");
    EXPECT_EQ(items.GetCurrentItem(), copy);
    EXPECT_TRUE(items.IsModified());
}

struct MatchingCase
{
    // pairs holds the left and right sides of each matching pair. wrongPerQuestion is the number
    // of wrong answers expected in each multiple-choice question made from them.
    std::vector<std::pair<std::string, std::string>> pairs;
    int wrongPerQuestion;
};

class MatchingConversionTest : public ItemsArrayTest, public ::testing::WithParamInterface<MatchingCase>
{
};

TEST_P(MatchingConversionTest, MakesOneMultipleChoiceQuestionPerPair)
{
    const MatchingCase& c = GetParam();
    // The fixed seed makes the picked wrong answers the same on every run.
    lf::sys::SeedRandom(7);
    BookBuilder(items).matching("Match", c.pairs);
    items.SetCurrentMode(eamEditMode, true);
    items.First();
    CBaseItem* matching = items.GetCurrentItem();
    // With false the matching item stays at position 0 with one answer per pair, and one
    // multiple-choice question per pair is appended after it.
    EXPECT_TRUE(items.ConvertCurrentItemTo(EQuestionType::qtMultipleChoice, false));
    ASSERT_EQ(items.GetCount(), 1 + static_cast<std::int32_t>(c.pairs.size()));
    EXPECT_EQ(items.GetItem(0), matching);
    EXPECT_EQ(matching->GetAnswerCount(), static_cast<std::int32_t>(c.pairs.size()));

    std::set<std::string> matches;
    for (const auto& pair : c.pairs)
        matches.insert(pair.second);
    for (std::size_t i = 0; i < c.pairs.size(); ++i)
    {
        CBaseItem* mc = items.GetItem(static_cast<std::int32_t>(i) + 1);
        ASSERT_EQ(mc->GetQuestionType(), EQuestionType::qtMultipleChoice);
        // Question i+1 is named after the matching item with a 1-based number, asks the pair's
        // left side and offers only right sides as answers.
        EXPECT_EQ(mc->GetName(), "Match " + std::to_string(i + 1));
        EXPECT_EQ(mc->GetQuestionText(), c.pairs[i].first);
        ASSERT_EQ(mc->GetAnswerCount(), 1 + c.wrongPerQuestion);
        std::set<std::string> texts;
        int right = 0;
        for (std::int32_t k = 0; k < mc->GetAnswerCount(); ++k)
        {
            SAnswerItem* a = nullptr;
            ASSERT_TRUE(mc->GetAnswer(k, a));
            texts.insert(a->AnswerText);
            EXPECT_TRUE(matches.count(a->AnswerText)) << a->AnswerText;
            // Correct is text. "1" must appear on the pair's own right side and nowhere else;
            // every other answer has "0".
            if (a->Correct == "1")
            {
                ++right;
                EXPECT_EQ(a->AnswerText, c.pairs[i].second);
            }
            else
            {
                EXPECT_EQ(a->Correct, "0");
            }
        }
        EXPECT_EQ(right, 1);
        // The set of texts catches repeats: its size must equal the answer count.
        EXPECT_EQ(texts.size(), static_cast<std::size_t>(1 + c.wrongPerQuestion))
            << "wrong answers are distinct";
    }
}

// Wrong answers per question are 0 with one pair, 1 with two and 2 with three. With four pairs it
// is still 2, so not every other right side is offered.
INSTANTIATE_TEST_SUITE_P(
    Pairs, MatchingConversionTest,
    ::testing::Values(MatchingCase{{{"France", "Paris"}}, 0},
                      MatchingCase{{{"France", "Paris"}, {"Italy", "Rome"}}, 1},
                      MatchingCase{{{"France", "Paris"}, {"Italy", "Rome"}, {"Spain", "Madrid"}}, 2},
                      MatchingCase{{{"F", "Paris"}, {"I", "Rome"}, {"S", "Madrid"}, {"P", "Lisbon"}}, 2}));

} // namespace
