// The rows the collection's passes walk instead of the item objects: after any change to the book (adding,
// deleting, moving, editing, undo and redo, status changes, replacing, sorting, shuffling), the text search,
// the marked-only search, the duplicate query and the sorted rebuild answer what a plain walk over the items
// themselves answers.
#include "model/collection/Itemsarray.h"

#include "model/items/Datatypes.h"
#include "platform/richtext/RichDocument.h"
#include "platform/sys/SystemServices.h"
#include "tests/model/BookBuilder.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

using lf::test::BookBuilder;
using lf::test::BookOrderNames;
using lf::test::FindByName;
using lf::test::SequenceNames;

namespace
{

// Also drives the layer numbers, which run from 12 for q0 down to 1 for q11.
constexpr int kBookSize = 12;

// Every item must pass through here before the queries, because the plain walks skip items whose
// search text is not filled. Callers pass force as true when an item that was prepared before has
// changed.
void Prepare(CBaseItem* item, lf::RichDocument& view, bool force)
{
    PrepareItemSearchInfo(item, &view, force, true, true, true, true);
}

std::int32_t IndexOf(const CItemsArray2& items, const std::string& name)
{
    // FindByName returns the first item with that name. A caller that may miss the name checks for
    // a negative index.
    return items.IndexOfItem(FindByName(items, name));
}

// A question that duplicates the two named "twin" of the book.
std::unique_ptr<CBaseItem> MakeTwin(CItemsArray2& items, lf::RichDocument& view)
{
    // Created for the book but not yet inside it; callers insert it themselves.
    std::unique_ptr<CBaseItem> item = items.CreateItem(EQuestionType::qtMultipleChoice, true);
    item->SetName("twin");
    item->SetQuestionText("Same question");
    // The answers are IDs 1 and 2, "yes" graded "1" and "no" graded "0". These match the book's
    // twins, built with {"yes", "no"} and right answer 0, so the duplicate query counts this item
    // as one more copy.
    for (int i = 0; i < 2; ++i)
    {
        SAnswerItem answer;
        answer.ID = i + 1;
        answer.AnswerText = i == 0 ? "yes" : "no";
        answer.Correct = i == 0 ? "1" : "0";
        item->AddAnswer(answer);
    }
    Prepare(item.get(), view, false);
    return item;
}

void Edit(CItemsArray2& items, lf::RichDocument& view, const std::string& name, const std::string& keywords)
{
    CBaseItem* item = FindByName(items, name);
    item->SetKeywords(keywords);
    // Forced, because the item already has search text that must now follow the new keywords.
    Prepare(item, view, true);
}

// In the test phase with random 0, the rebuild leaves the book itself in CompareItemsForSort
// order, as the queries check.
void Rebuild(CItemsArray2& items, EPhase phase, std::uint8_t random)
{
    items.SetRandomMode(random);
    items.SetCurrentMode(phase, false);
    items.SetFilterQuestion(false);
    // Random mode goes back to 0, so later phase changes, such as StartEdit, are not shuffled.
    items.SetRandomMode(0);
}

bool IsShown(const CBaseItem* item)
{
    // Shared by all plain walks, so they compare only items the book still shows.
    return !item->TestStatus(qsDeleted | qsInTrash);
}

// --- The plain walks over the items

std::string ExpectedSearch(const CItemsArray2& items, const std::string& word, bool markedOnly)
{
    // Names are joined in book order, as SequenceNames and GridNames give them. An empty word
    // matches every shown item whose text is filled, which the whole-book fallback relies on.
    std::string names;
    for (std::int32_t i = 0; i < items.GetCount(); ++i)
    {
        const CBaseItem* item = items.GetItem(i);
        if (IsShown(item) && (!markedOnly || item->IsMarked()) && item->IsSearchTextFilled() &&
            item->GetSearchText().find(word) != std::string_view::npos)
            names += (names.empty() ? "" : ",") + item->GetName();
    }
    return names;
}

std::vector<std::string> ExpectedDuplicates(const CItemsArray2& items)
{
    // std::less<> lets find take the search text directly, without first building a string.
    std::map<std::string, int, std::less<>> copies;
    for (std::int32_t i = 0; i < items.GetCount(); ++i)
        if (IsShown(items.GetItem(i)))
            ++copies[std::string(items.GetItem(i)->GetSearchText())];
    // The second pass always finds its text, because the first pass counted every shown item. For
    // the built book the result is {"twin", "twin"}.
    std::vector<std::string> names;
    for (std::int32_t i = 0; i < items.GetCount(); ++i)
        if (IsShown(items.GetItem(i)) && copies.find(items.GetItem(i)->GetSearchText())->second >= 2)
            names.push_back(items.GetItem(i)->GetName());
    // Sorted because the grid's order of duplicates is not compared.
    std::sort(names.begin(), names.end());
    return names;
}

std::string ExpectedSortedOrder(const CItemsArray2& items)
{
    std::vector<const CBaseItem*> order;
    for (std::int32_t i = 0; i < items.GetCount(); ++i)
        order.push_back(items.GetItem(i));
    // stable_sort keeps book order among items the comparison ranks equal, so the expected string
    // has one fixed value. It covers all items, shown or not, as the book order does.
    std::stable_sort(order.begin(), order.end(),
                     [&items](const CBaseItem* a, const CBaseItem* b)
                     { return CompareItemsForSort(items, a, b) < 0; });
    std::string names;
    for (const CBaseItem* item : order)
        names += (names.empty() ? "" : ",") + item->GetName();
    return names;
}

std::string GridNames(const CItemsArray2& items)
{
    std::string names;
    for (std::int32_t row = 0; row < items.GetGridCount(); ++row)
        names += (row ? "," : "") + items.GetGridListItem(row)->GetName();
    return names;
}

// items comes from BookSession; view is this fixture's own.
class ItemRowsTest : public ::testing::Test, public lf::test::BookSession
{
protected:
    // Set once, before any test step, so every search runs against the same view that Prepare
    // fills with.
    ItemRowsTest() { items.SetSearchView(&view); }

    // Twelve questions in two chapters with chapter numbers against the book order; "zebra" in the
    // keywords of q1, q5 and q9, every third one marked, and two copies named "twin".
    void BuildBook()
    {
        BookBuilder book(items);
        book.chapter("A");
        for (int i = 0; i < kBookSize; ++i)
        {
            // Chapter B starts at i = 6, so q0 to q5 are in A and q6 to q11 in B.
            if (i == kBookSize / 2)
                book.chapter("B");
            const bool twin = i == 3 || i == 7;
            book.multipleChoice(twin ? "Same question" : "Question " + std::to_string(i), {"yes", "no"}, 0);
            book.name(twin ? "twin" : "q" + std::to_string(i));
            book.layer(std::to_string(kBookSize - i));
            // Zebra goes to q1, q5 and q9. Marks go to q0, the twin at i = 3, q6 and q9, so a
            // marked-only zebra search finds q9 alone.
            if (i % 4 == 1)
                book.last()->SetKeywords("zebra");
            if (i % 3 == 0)
                book.marked();
        }
        // Prepared only after all items exist; StartEdit then gives the queries their starting
        // state.
        for (std::int32_t i = 0; i < items.GetCount(); ++i)
            Prepare(items.GetItem(i), view, false);
        StartEdit();
    }

    // Edit phase over the whole book, without search or problem query.
    void StartEdit()
    {
        items.ResetFilterOptions();
        SFilterOptions options = items.GetFilterOptions();
        // Zeroed after the reset, so no problem query narrows the edit phase.
        options.problemKind = 0;
        options.problemNumber = 0;
        items.SetFilterOptions(options);
        items.SetCurrentMode(EPhase::Edit, false);
        items.SetFilterQuestion(true);
        // Moves to the first row of the rebuilt edit phase.
        items.First();
    }

    // Each query against its plain walk; the search settings are cleared in between.
    void ExpectQueriesMatchTheItems()
    {
        for (const bool markedOnly : {false, true})
        {
            // "giraffe" appears nowhere in the built book, so it covers a search that finds
            // nothing.
            for (const std::string word : {"zebra", "question", "giraffe"})
            {
                SCOPED_TRACE(word + (markedOnly ? " (marked only)" : ""));
                // Reset before each word, so one search's result does not narrow the next.
                StartEdit();
                const std::string expected = ExpectedSearch(items, word, markedOnly);
                const bool found = items.Search(word, markedOnly, true, true, true, true, true);
                // The search finds something exactly when the plain walk names at least one item.
                EXPECT_EQ(found, !expected.empty());
                if (found)
                {
                    EXPECT_EQ(SequenceNames(items), expected);
                    EXPECT_EQ(GridNames(items), expected);
                }
                else
                {
                    // The empty search gave the whole book back.
                    EXPECT_EQ(items.GetSequenceCount(), items.GetGridCount());
                    EXPECT_EQ(SequenceNames(items), ExpectedSearch(items, "", false));
                }
            }
        }

        StartEdit();
        const std::vector<std::string> twins = ExpectedDuplicates(items);
        // Asserted, since the group checks below assume the query succeeded exactly when the plain
        // walk found copies.
        ASSERT_EQ(items.Search("?#=#", false, true, true, true, true, true), !twins.empty());
        if (!twins.empty())
        {
            std::vector<std::string> names;
            std::map<std::string, std::int32_t, std::less<>> groupOfText;
            for (std::int32_t row = 0; row < items.GetGridCount(); ++row)
            {
                const CBaseItem* item = items.GetGridListItem(row);
                names.push_back(item->GetName());
                // Copies share one group and no other text has it.
                const auto [known, added] =
                    groupOfText.try_emplace(std::string(item->GetSearchText()), item->GetDuplicateGroup());
                EXPECT_EQ(known->second, item->GetDuplicateGroup()) << item->GetName();
                static_cast<void>(added);
            }
            std::sort(names.begin(), names.end());
            EXPECT_EQ(names, twins);
            std::vector<std::int32_t> groups;
            for (const auto& [text, group] : groupOfText)
                groups.push_back(group);
            std::sort(groups.begin(), groups.end());
            // After sorting, two equal neighbours would mean two different texts share one group.
            EXPECT_EQ(std::adjacent_find(groups.begin(), groups.end()), groups.end());
        }

        StartEdit();
        // The expected order is taken in the edit state, before the rebuild moves anything.
        const std::string sorted = ExpectedSortedOrder(items);
        Rebuild(items, EPhase::Test, 0);
        EXPECT_EQ(BookOrderNames(items), sorted);
        std::string shown;
        for (std::int32_t i = 0; i < items.GetCount(); ++i)
            if (IsShown(items.GetItem(i)))
                shown += (shown.empty() ? "" : ",") + items.GetItem(i)->GetName();
        // The rebuilt sequence and grid hold every shown item in the new book order.
        EXPECT_EQ(SequenceNames(items), shown);
        EXPECT_EQ(GridNames(items), shown);
        // Back in the edit phase, so the next change, or the second pass, starts from the same
        // state.
        StartEdit();
    }

    // The one rich document used by both the collection's search and Prepare.
    lf::RichDocument view;
};

struct RowsCase
{
    const char* name;
    // A plain function pointer; the captureless lambdas below convert to it.
    void (*change)(CItemsArray2& items, lf::RichDocument& view);
};

class ItemRowsChangeTest : public ItemRowsTest, public ::testing::WithParamInterface<RowsCase>
{
};

TEST_P(ItemRowsChangeTest, QueriesAnswerAsTheItemsAfterTheChange)
{
    BuildBook();
    // Each change runs twice on the same book; see the comment below.
    GetParam().change(items, view);
    ExpectQueriesMatchTheItems();
    // The queries themselves reorder the book (duplicates, sort): once more over that order.
    GetParam().change(items, view);
    ExpectQueriesMatchTheItems();
}

// Instances are named after each case, so the names must be unique.
INSTANTIATE_TEST_SUITE_P(
    Changes, ItemRowsChangeTest,
    ::testing::Values(
        RowsCase{"Nothing", [](CItemsArray2&, lf::RichDocument&) {}},
        RowsCase{"InsertFirstAndInTheMiddle",
                 [](CItemsArray2& items, lf::RichDocument& view)
                 {
                     std::unique_ptr<CBaseItem> first = items.CreateItem(EQuestionType::qtTrueFalse, true);
                     first->SetName("new");
                     first->SetKeywords("zebra");
                     first->SetStatus(qsMarked, true);
                     Prepare(first.get(), view, false);
                     // The new item is marked and carries zebra, so it joins q9 in the marked-only
                     // zebra search.
                     items.InsertItem(std::move(first), true, 0);
                     // Two more copies of the twin question, so the duplicate query now groups
                     // four items.
                     items.InsertItem(MakeTwin(items, view), true, items.GetCount() / 2);
                     items.InsertItem(MakeTwin(items, view), true, -1);
                 }},
        RowsCase{"EditLongerAndShorter",
                 [](CItemsArray2& items, lf::RichDocument& view)
                 {
                     // The text grows well past its old length.
                     Edit(items, view, "q2", "zebra stripes, a keyword text much longer than the one before");
                     // q1 loses zebra entirely.
                     Edit(items, view, "q1", "");
                     // "zeb" does not contain "zebra", so q10 still fails that search.
                     Edit(items, view, "q10", "zeb");
                 }},
        RowsCase{"ManyEditsRewriteTheTextBuffer",
                 [](CItemsArray2& items, lf::RichDocument& view)
                 {
                     // Forty rounds over four items, the x run growing by 10 each round, up to 390
                     // in round 39. Round 39 is odd, so q0, q2, q4 and q6 all end with " zebra".
                     for (int round = 0; round < 40; ++round)
                         for (const char* name : {"q0", "q2", "q4", "q6"})
                             Edit(items, view, name,
                                  std::string(static_cast<std::size_t>(round) * 10, 'x') +
                                      (round % 2 ? " zebra" : " horse"));
                 }},
        RowsCase{"TrashDeleteAndMoveToAnotherChapter",
                 [](CItemsArray2& items, lf::RichDocument&)
                 {
                     // Covers deletion, moving into the trash chapter and moving between live
                     // chapters.
                     items.DeleteItem(IndexOf(items, "q5"), true);
                     if (const std::int32_t index = IndexOf(items, "q8"); index >= 0)
                     {
                         // The same index is deleted twice.
                         items.DeleteItem(index, true);
                         items.DeleteItem(index, true);
                     }
                     items.ChangeItemCategory(FindByName(items, "q9"), items.GetCategoryIDAt(1));
                     items.ChangeItemCategory(FindByName(items, "q1"), kTrashCategoryID);
                 }},
        RowsCase{"UndoAndRedo",
                 [](CItemsArray2& items, lf::RichDocument&)
                 {
                     // Undo and Redo write into record and refreshAll; the test does not check
                     // them.
                     std::int32_t record = -1;
                     bool refreshAll = false;
                     items.DeleteItem(IndexOf(items, "q9"), true);
                     items.DeleteItem(IndexOf(items, "q4"), true);
                     items.ChangeItemCategory(FindByName(items, "q0"), kTrashCategoryID);
                     // Two of the three changes are undone and one is redone.
                     items.Undo(record, refreshAll);
                     items.Undo(record, refreshAll);
                     items.Redo(record, refreshAll);
                 }},
        RowsCase{"MarkAndUnmark",
                 [](CItemsArray2& items, lf::RichDocument&)
                 {
                     // Status is set through both SetStatus and the raw bitmask of
                     // SetQuestionStatus; both routes must reach the marked-only search.
                     FindByName(items, "q1")->SetStatus(qsMarked, true);
                     FindByName(items, "q0")->SetStatus(qsMarked, false);
                     FindByName(items, "q5")
                         ->SetQuestionStatus(FindByName(items, "q5")->GetQuestionStatus() | qsMarked);
                 }},
        RowsCase{"ReplaceWithEditedCopies",
                 [](CItemsArray2& items, lf::RichDocument& view)
                 {
                     for (const char* name : {"q1", "q2"})
                     {
                         const std::int32_t index = IndexOf(items, name);
                         std::unique_ptr<CBaseItem> copy = items.SnapshotItem(items.GetItem(index));
                         // name is a const char*, so it is compared through std::string to compare
                         // text rather than pointers.
                         copy->SetKeywords(name == std::string("q1") ? "" : "zebra");
                         copy->SetStatus(qsMarked, true);
                         // Forced, so the copy's search text follows its new keywords before it
                         // replaces the original.
                         Prepare(copy.get(), view, true);
                         // q1's copy loses zebra, q2's gains it, and both become marked.
                         items.ReplaceItemAt(index, std::move(copy), true);
                     }
                 }},
        RowsCase{"SortedAndShuffledRebuilds",
                 [](CItemsArray2& items, lf::RichDocument&)
                 {
                     Rebuild(items, EPhase::Test, 0);
                     // A fixed seed makes the shuffled rebuilds repeat identically from run to
                     // run.
                     lf::sys::SeedRandom(5);
                     Rebuild(items, EPhase::Review, 1);
                     Rebuild(items, EPhase::Test, 1);
                     items.SetCurrentMode(EPhase::Edit, true);
                 }},
        RowsCase{"ClearedAndBuiltAgain",
                 [](CItemsArray2& items, lf::RichDocument& view)
                 {
                     // The whole book is replaced with one chapter, one zebra item and two twins,
                     // one inserted at the front.
                     items.Clear();
                     BookBuilder book(items);
                     book.chapter("C");
                     book.multipleChoice("Another", {"a", "b"}, 1).name("other");
                     book.last()->SetKeywords("zebra");
                     items.InsertItem(MakeTwin(items, view), true, -1);
                     items.InsertItem(MakeTwin(items, view), true, 0);
                     // Prepared after all insertions, as BuildBook does.
                     for (std::int32_t i = 0; i < items.GetCount(); ++i)
                         Prepare(items.GetItem(i), view, false);
                 }}),
    [](const ::testing::TestParamInfo<RowsCase>& info) { return std::string(info.param.name); });

// An item handed back by a replacement keeps its status, chapter and search text as they were in the
// book, and later changes to it no longer reach the book's queries.
TEST_F(ItemRowsTest, AnItemTakenOutKeepsItsValuesAndLeavesTheBookAlone)
{
    BuildBook();
    const std::int32_t index = IndexOf(items, "q9");
    CBaseItem* inBook = items.GetItem(index);
    inBook->SetStatus(qsMarked, true);
    const std::uint32_t status = inBook->GetQuestionStatus();
    const std::int32_t chapter = inBook->GetCategoryID();
    const std::string text(inBook->GetSearchText());

    std::unique_ptr<CBaseItem> copy = items.SnapshotItem(inBook);
    copy->SetName("copy");
    // The book hands back the object it held, and ownership passes to the test.
    std::unique_ptr<CBaseItem> old = items.ReplaceItemAt(index, std::move(copy), false);
    // The very object that was in the book, not a copy of it.
    ASSERT_EQ(old.get(), inBook);
    EXPECT_EQ(old->GetQuestionStatus(), status);
    EXPECT_EQ(old->GetCategoryID(), chapter);
    EXPECT_EQ(old->GetSearchText(), text);
    EXPECT_TRUE(old->IsSearchTextFilled());

    // These changes reach only the object now out of the book.
    old->SetStatus(qsMarked | qsInTrash, false);
    old->SetCategoryID(items.GetCategoryIDAt(2));
    old->SetSearchText("giraffe");
    // The replacement still shows the marked status it copied from q9.
    EXPECT_TRUE(items.GetItem(index)->IsMarked());
    ExpectQueriesMatchTheItems();
    // The giraffe text lives only in the removed item, so the book cannot find it.
    EXPECT_FALSE(items.Search("giraffe", false, true, true, true, true, true));

    // Back into the book it brings its own values.
    items.InsertItem(std::move(old), true, 0);
    ASSERT_TRUE(items.Search("giraffe", false, true, true, true, true, true));
    // Only q9 matches, because the replacement is named "copy".
    EXPECT_EQ(SequenceNames(items), "q9");
}

} // namespace
