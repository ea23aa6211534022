// The user's choices recorded by the collection: each kind that takes a choice, choosing again and
// un-choosing, the card styles, the rows to draw again and the book's modified flag; and which pick on a
// flash card is right.
#include "model/collection/Itemsarray.h"

#include "model/items/Datatypes.h"
#include "model/items/Datatypes_Kinds.h"
#include "tests/model/ItemBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace
{

using lf::test::UserAnswers;

// Three choices, the first right; the user's marks as given; with one or several choices allowed.
std::unique_ptr<CBaseItem> Choices(int letMultiple, const std::string& a = {}, const std::string& b = {},
                                   const std::string& c = {})
{
    // Rows 0, 1 and 2 hold Mars, Venus and Pluto, and only Mars is graded "1". An empty mark
    // leaves that answer without a recorded choice, which UserAnswers shows as an empty field:
    // Choices(0, "1") reads "1,,".
    auto item = lf::test::MultipleChoice()
                    .answer("Mars", "1", a)
                    .answer("Venus", "0", b)
                    .answer("Pluto", "0", c)
                    .with([&](CMultipleChoiceItem& mc) { mc.SetLetMultipleAnswers(letMultiple); })
                    .build();
    return item;
}

// Spain's partner is empty, so only Paris and Rome can be offered as partners.
std::unique_ptr<CBaseItem> Capitals()
{
    return lf::test::Matching().answer("France", "Paris").answer("Italy", "Rome").answer("Spain", "").build();
}

// Sets the user's partner for one pair before the item enters a collection, so a case can start
// from an earlier pick.
std::unique_ptr<CBaseItem> WithPartner(std::unique_ptr<CBaseItem> matching, std::int32_t pair,
                                       const std::string& partner)
{
    SAnswerItem* answer = nullptr;
    // The answer pointer is filled here and used unchecked, so pair must name an existing pair (0
    // to 2 for Capitals).
    matching->GetAnswer(pair, answer);
    answer->UserAnswer = partner;
    return matching;
}

// rowHints holds one hint per table row, naming the answer index that row shows. With kAbc, row i
// shows answer i.
SChoiceClick Click(std::int32_t row, std::vector<std::string> hints)
{
    // Every other field keeps its default, so this is a plain table click with no card and no
    // partner.
    SChoiceClick click;
    click.row = row;
    click.rowHints = std::move(hints);
    return click;
}

// A flash-card click. With showsAnswer false, the click is Ignored and nothing is ticked.
SChoiceClick Card(std::int32_t row, std::vector<std::string> hints, bool showsAnswer)
{
    SChoiceClick click = Click(row, std::move(hints));
    click.card = true;
    click.cardShowsAnswer = showsAnswer;
    return click;
}

// A matching click that already carries the partner. An empty partner unsets the pair, and a plain
// Click on a matching row asks for a partner instead.
SChoiceClick Partner(std::int32_t row, std::vector<std::string> hints, std::string partner)
{
    SChoiceClick click = Click(row, std::move(hints));
    click.partner = std::move(partner);
    return click;
}

// Identity hints for a three-row table.
const std::vector<std::string> kAbc = {"0", "1", "2"};
// The hint is the choice itself: row 0 stands for true ("1") and row 1 for false ("0"). Clicking
// row 0 therefore records "1".
const std::vector<std::string> kTrueFalse = {"1", "0"};

// One click on one freshly inserted item, and everything the outcome and the collection must show
// afterwards.
struct ChoiceCase
{
    const char* name;
    std::function<std::unique_ptr<CBaseItem>()> make;
    SChoiceClick click;
    EChoiceResult result;
    std::string userAnswers; // afterwards, over all answers
    // Expected both in the outcome and in the collection's IsModified.
    bool modified;
    EChoiceLook look; // checked when rows are expected
    // Each row is {row, chosen, correct}, in the order PrintTo shows. The vector is compared as a
    // whole, so order and count both matter.
    std::vector<SChoiceRow> rows;
};

// Lets gtest name a failing case by its name instead of dumping its bytes.
void PrintTo(const ChoiceCase& c, std::ostream* os)
{
    *os << c.name;
}

} // namespace

// Kept outside the unnamed namespace, so that argument-dependent lookup for SChoiceRow can find it
// when gtest prints a mismatching row.
void PrintTo(const SChoiceRow& row, std::ostream* os)
{
    *os << "{row " << row.row << (row.chosen ? " chosen" : "") << (row.correct ? " correct" : "") << "}";
}

namespace
{

class RecordChoiceTest : public testing::TestWithParam<ChoiceCase>
{
};

// The item lives in a collection because the modified flag and the outcome come from CItemsArray2,
// not from the item.
TEST_P(RecordChoiceTest, RecordsByKindAndNamesTheRowsToDrawAgain)
{
    const ChoiceCase& c = GetParam();
    CItemsArray2 items;
    items.InsertItem(c.make(), false, -1);
    CBaseItem& item = *items.GetItem(0);
    // The book must start unmodified, so the later IsModified check measures the click alone.
    ASSERT_FALSE(items.IsModified());

    // item refers to the object the collection owns, so UserAnswers below reads what RecordChoice
    // wrote into the book.
    const SChoiceOutcome outcome = items.RecordChoice(item, c.click);

    EXPECT_EQ(outcome.result, c.result);
    EXPECT_EQ(UserAnswers(item), c.userAnswers);
    EXPECT_EQ(outcome.modified, c.modified);
    EXPECT_EQ(items.IsModified(), c.modified);
    EXPECT_EQ(outcome.rows, c.rows);
    // A case that expects no rows still names a look, but that look is not checked.
    if (!c.rows.empty())
    {
        EXPECT_EQ(outcome.look, c.look);
    }
    // Partners are offered only when the result is PickPartner, which none of these cases expect.
    EXPECT_EQ(outcome.partners.GetSize(), 0);
}

// Instance names come from each case's name, so names must be unique. In the shuffled-table case
// the hints {"2","0","x"} make row 1 show answer 0 (Mars, graded "1"). Clicking it records
// "1,0,0". Row 0, showing Pluto, is redrawn unchosen, and row 2's hint names no answer, so it is
// absent from the rows.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RecordChoiceTest,
    testing::Values(
        // Multiple choice, one choice allowed: every row is drawn again, since the old mark went.
        ChoiceCase{"OneChoiceMovesTheMark",
                   [] { return Choices(0, "1"); },
                   Click(2, kAbc),
                   EChoiceResult::Recorded,
                   "0,0,1",
                   true,
                   EChoiceLook::Circles,
                   {{0, false, true}, {1, false, false}, {2, true, false}}},
        ChoiceCase{"OneChoiceChosenAgainIsUnchosen",
                   [] { return Choices(0, "0", "0", "1"); },
                   Click(2, kAbc),
                   EChoiceResult::Recorded,
                   "0,0,0",
                   true,
                   EChoiceLook::Circles,
                   {{0, false, true}, {1, false, false}, {2, false, false}}},
        // The rows show the answers in the table's order, which the hints tell; a row whose hint names no
        // answer is left alone.
        ChoiceCase{"OneChoiceFollowsTheHintsOfAShuffledTable",
                   [] { return Choices(0); },
                   Click(1, {"2", "0", "x"}),
                   EChoiceResult::Recorded,
                   "1,0,0",
                   true,
                   EChoiceLook::Circles,
                   {{0, false, false}, {1, true, true}}},
        // Several choices allowed: only the clicked row changes.
        ChoiceCase{"SeveralChoicesAddAMark",
                   [] { return Choices(1, "1"); },
                   Click(1, kAbc),
                   EChoiceResult::Recorded,
                   "1,1,",
                   true,
                   EChoiceLook::Squares,
                   {{1, true, false}}},
        ChoiceCase{"SeveralChoicesTakeAMarkBack",
                   [] { return Choices(1, "1", "1"); },
                   Click(0, kAbc),
                   EChoiceResult::Recorded,
                   "0,1,",
                   true,
                   EChoiceLook::Squares,
                   {{0, false, true}}},
        // An empty grade is no "0", so the choice counts as correct here.
        ChoiceCase{"SeveralChoicesCreditAnEmptyGrade",
                   [] { return lf::test::MultipleChoice().answer("Any", "").build(); },
                   Click(0, {"0"}),
                   EChoiceResult::Recorded,
                   "1",
                   true,
                   EChoiceLook::Squares,
                   {{0, true, true}}},
        ChoiceCase{"ChoiceOutsideTheAnswersChangesNothing",
                   [] { return Choices(0, "1"); },
                   Click(0, {"7", "1", "2"}),
                   EChoiceResult::Ignored,
                   "1,,",
                   false,
                   EChoiceLook::Circles,
                   {}},
        ChoiceCase{"RowWithoutAReadableHintNamesNoAnswer",
                   [] { return Choices(0); },
                   Click(0, {"a", "1", "2"}),
                   EChoiceResult::NoAnswer,
                   ",,",
                   false,
                   EChoiceLook::Circles,
                   {}},
        ChoiceCase{"RowOutsideTheTableNamesNoAnswer",
                   [] { return Choices(0); },
                   Click(3, kAbc),
                   EChoiceResult::NoAnswer,
                   ",,",
                   false,
                   EChoiceLook::Circles,
                   {}},
        // The card styles: the one answer on the card is ticked and unticked, the others unmarked with it;
        // the book does not count as changed. Its correct flag is a grade of exactly "1".
        ChoiceCase{"CardTicksItsAnswer",
                   [] { return Choices(1, "", "1"); },
                   Card(0, {"0"}, true),
                   EChoiceResult::Recorded,
                   "1,0,0",
                   false,
                   EChoiceLook::Card,
                   {{0, true, true}}},
        ChoiceCase{"CardTickedAgainIsUnticked",
                   [] { return Choices(1, "1"); },
                   Card(0, {"0"}, true),
                   EChoiceResult::Recorded,
                   "0,0,0",
                   false,
                   EChoiceLook::Card,
                   {{0, false, true}}},
        ChoiceCase{"CardWithoutAnAnswerTakesNoTick",
                   [] { return Choices(1); },
                   Card(0, {"0"}, false),
                   EChoiceResult::Ignored,
                   ",,",
                   false,
                   EChoiceLook::Card,
                   {}},
        ChoiceCase{"CardIgnoresAnIndexOutsideTheAnswers",
                   [] { return Choices(1, "1"); },
                   Card(0, {"5"}, true),
                   EChoiceResult::Ignored,
                   "1,,",
                   false,
                   EChoiceLook::Card,
                   {}},
        // True/false: the row's hint is the choice; both rows are drawn again.
        ChoiceCase{"TrueRowOnAFalseStatement",
                   [] { return lf::test::TrueFalse("0"); },
                   Click(0, kTrueFalse),
                   EChoiceResult::Recorded,
                   "1",
                   true,
                   EChoiceLook::Circles,
                   {{0, true, false}, {1, false, true}}},
        ChoiceCase{"FalseRowChosenAgainStillCounts",
                   [] { return lf::test::TrueFalse("1", "0"); },
                   Click(1, kTrueFalse),
                   EChoiceResult::Recorded,
                   "0",
                   true,
                   EChoiceLook::Circles,
                   {{0, false, true}, {1, true, false}}},
        ChoiceCase{"ChoiceChangesFromFalseToTrue",
                   [] { return lf::test::TrueFalse("1", "0"); },
                   Click(0, kTrueFalse),
                   EChoiceResult::Recorded,
                   "1",
                   true,
                   EChoiceLook::Circles,
                   {{0, true, true}, {1, false, false}}},
        // A table of one row still sets the choice, but draws nothing and leaves the book unchanged.
        ChoiceCase{"TrueFalseTableOfOneRowSetsTheChoiceOnly",
                   [] { return lf::test::TrueFalse("1"); },
                   Click(0, {"1"}),
                   EChoiceResult::Recorded,
                   "1",
                   false,
                   EChoiceLook::Circles,
                   {}},
        // Matching, with the partner picked.
        ChoiceCase{"MatchingRightPartner",
                   Capitals,
                   Partner(1, {"1", "0", "2"}, "Paris"),
                   EChoiceResult::Recorded,
                   "Paris,,",
                   true,
                   EChoiceLook::Partner,
                   {{1, true, true}}},
        ChoiceCase{"MatchingPartnerReplacesTheOldOne",
                   [] { return WithPartner(Capitals(), 0, "Rome"); },
                   Partner(0, kAbc, "Paris"),
                   EChoiceResult::Recorded,
                   "Paris,,",
                   true,
                   EChoiceLook::Partner,
                   {{0, true, true}}},
        ChoiceCase{"MatchingWrongPartner",
                   Capitals,
                   Partner(1, kAbc, "Paris"),
                   EChoiceResult::Recorded,
                   ",Paris,",
                   true,
                   EChoiceLook::Partner,
                   {{1, true, false}}},
        ChoiceCase{"MatchingEmptyPartnerUnsetsThePair",
                   [] { return WithPartner(Capitals(), 0, "Paris"); },
                   Partner(0, kAbc, ""),
                   EChoiceResult::Recorded,
                   ",,",
                   true,
                   EChoiceLook::Partner,
                   {{0, false, false}}},
        ChoiceCase{"MatchingRowWithoutAPair",
                   Capitals,
                   Partner(0, {"5"}, "Paris"),
                   EChoiceResult::NoAnswer,
                   ",,",
                   false,
                   EChoiceLook::Partner,
                   {}},
        // Kinds that take no choice in a table.
        ChoiceCase{"ShortAnswerTakesNone",
                   [] { return lf::test::ShortAnswer().answer("Mars", "1").typed("Mars").build(); },
                   Click(0, {"0"}),
                   EChoiceResult::Ignored,
                   "",
                   false,
                   EChoiceLook::Circles,
                   {}},
        ChoiceCase{"DescriptionTakesNone",
                   [] { return std::make_unique<CDescriptionItem>(); },
                   Click(0, {"0"}),
                   EChoiceResult::Ignored,
                   "",
                   false,
                   EChoiceLook::Circles,
                   {}}),
    [](const testing::TestParamInfo<ChoiceCase>& info) { return info.param.name; });

// Two steps on the same row: first the collection asks for a partner, then the second click
// carries one.
TEST(RecordChoice, MatchingWithoutAPartnerOffersTheFilledPartnersFirst)
{
    CItemsArray2 items;
    items.InsertItem(Capitals(), false, -1);
    CBaseItem& item = *items.GetItem(0);

    // Without a partner, nothing is recorded: the result asks for a pick, and the offer leaves out
    // Spain's empty partner.
    SChoiceOutcome outcome = items.RecordChoice(item, Click(0, kAbc));
    EXPECT_EQ(outcome.result, EChoiceResult::PickPartner);
    std::vector<std::string> offered(outcome.partners.begin(), outcome.partners.end());
    // Sorted because only which partners are offered is checked, not their order.
    std::sort(offered.begin(), offered.end());
    EXPECT_EQ(offered, (std::vector<std::string>{"Paris", "Rome"}));
    EXPECT_TRUE(outcome.rows.empty());
    EXPECT_EQ(UserAnswers(item), ",,");
    EXPECT_FALSE(items.IsModified());

    SChoiceClick picked = Click(0, kAbc);
    picked.partner = "Rome";
    // France paired with Rome is recorded but marked not correct, since France's own partner is
    // Paris.
    outcome = items.RecordChoice(item, picked);
    EXPECT_EQ(outcome.result, EChoiceResult::Recorded);
    EXPECT_EQ(outcome.rows, (std::vector<SChoiceRow>{{0, true, false}}));
    EXPECT_EQ(UserAnswers(item), "Rome,,");
    EXPECT_TRUE(items.IsModified());
}

// When every pair's partner is empty there is nothing to offer, so the result is NoPartner rather
// than PickPartner, and the book stays unchanged.
TEST(RecordChoice, MatchingWhosePartnersAreAllEmptyHasNoneToOffer)
{
    CItemsArray2 items;
    items.InsertItem(lf::test::Matching().answer("France", "").answer("Italy", "").build(), false, -1);
    // Row 1 with hints {"0","1"} shows pair 1, Italy.
    const SChoiceOutcome outcome = items.RecordChoice(*items.GetItem(0), Click(1, {"0", "1"}));
    EXPECT_EQ(outcome.result, EChoiceResult::NoPartner);
    EXPECT_EQ(outcome.partners.GetSize(), 0);
    EXPECT_FALSE(items.IsModified());
}

TEST(RecordChoice, ACardKeepsAnEarlierChangeOfTheBook)
{
    CItemsArray2 items;
    items.InsertItem(Choices(1), false, -1);
    // Set by hand, standing for a change made before the card is shown.
    items.SetModified(true);
    // A card is no change of the book, but does not take back one made before.
    items.RecordChoice(*items.GetItem(0), Card(0, {"0"}, true));
    EXPECT_TRUE(items.IsModified());
}

// ---------------------------------------------------------------------------------------------------------
// Which pick on a flash card is right

struct RightCase
{
    // index is the answer picked on the card.
    const char* name;
    std::function<std::unique_ptr<CBaseItem>()> make;
    std::int32_t index;
    // The expected result of IsRightChoice for that pick.
    bool right;
};

void PrintTo(const RightCase& c, std::ostream* os)
{
    *os << c.name;
}

class RightChoiceTest : public testing::TestWithParam<RightCase>
{
};

TEST_P(RightChoiceTest, AsTheCardSaysIt)
{
    const RightCase& c = GetParam();
    // A fresh item with no collection: IsRightChoice depends on the item alone.
    EXPECT_EQ(c.make()->IsRightChoice(c.index), c.right);
}

// Indices 0 to 4 carry the grades "1", "0", empty, "0.5" and "-0.5"; index 5 is past the last
// answer.
std::unique_ptr<CBaseItem> Graded()
{
    return lf::test::MultipleChoice()
        .answer("a", "1")
        .answer("b", "0")
        .answer("c", "")
        .answer("d", "0.5")
        .answer("e", "-0.5")
        .build();
}

// On true/false, index 1 is true and index 0 false. An unset statement treats a false pick as
// right, and index 2 is past both. For matching, pair 2 counts as right although Spain's partner
// is empty. The short answer pick at index 0 is not right.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RightChoiceTest,
    testing::Values(RightCase{"ChoiceGradedOne", Graded, 0, true},
                    RightCase{"ChoiceGradedZero", Graded, 1, false},
                    // A pick is right exactly when its answer is credited.
                    RightCase{"ChoiceWithoutAGrade", Graded, 2, true},
                    RightCase{"ChoiceGradedAFraction", Graded, 3, true},
                    RightCase{"ChoiceWithAPenalty", Graded, 4, false},
                    RightCase{"ChoiceOutsideTheAnswers", Graded, 5, false},
                    RightCase{"TrueOnATrueStatement", [] { return lf::test::TrueFalse("1"); }, 1, true},
                    RightCase{"FalseOnATrueStatement", [] { return lf::test::TrueFalse("1"); }, 0, false},
                    RightCase{"FalseOnAFalseStatement", [] { return lf::test::TrueFalse("0"); }, 0, true},
                    RightCase{"FalseOnAnUnsetStatement", [] { return lf::test::TrueFalse(""); }, 0, true},
                    RightCase{"TrueOnAFalseStatement", [] { return lf::test::TrueFalse("0"); }, 1, false},
                    RightCase{"TrueFalseIndexBeyondBoth", [] { return lf::test::TrueFalse("1"); }, 2, false},
                    RightCase{"AnyMatchingPair", Capitals, 2, true},
                    RightCase{"ShortAnswer",
                              [] { return lf::test::ShortAnswer().answer("Mars", "1").build(); }, 0, false}),
    [](const testing::TestParamInfo<RightCase>& info) { return info.param.name; });

} // namespace
