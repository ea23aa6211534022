// The answer pages without widgets: the frame a pane docks, paging, captions, and the load and store of
// each kind's slots, units, calculated answers and the variables grid.
#include "mainwindow/rules/AnswerSlots.h"

#include "model/formulas/Formulamanager.h"
#include "model/items/Datatypes.h"
#include "model/items/Datatypes_Kinds.h"
#include "model/items/Grades.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <new>
#include <tuple>

using namespace lf::pages;

namespace
{

// Builds an item of the given kind with one answer per pair, in order: the first string becomes
// the answer text and the second the stored grade string in Correct, so {"a", "1"} is a credited
// answer "a".
std::unique_ptr<CBaseItem> ItemWithAnswers(EQuestionType kind,
                                           const std::vector<std::pair<std::string, std::string>>& answers)
{
    auto item = MakeItemOfKind(kind);
    for (const auto& [text, grade] : answers)
    {
        SAnswerItem answer;
        answer.AnswerText = text;
        answer.Correct = grade;
        item->AddAnswer(answer);
    }
    return item;
}

std::string GradeOf(CBaseItem& item, int index)
{
    SAnswerItem* answer = nullptr;
    return item.GetAnswer(index, answer) ? answer->Correct : "<none>";
}

// Loads the page's five slots as the frames show them, then stores them back unedited.
bool StorePageUnedited(EPagedKind kind, CBaseItem& item, int page, bool& changed)
{
    // Slots are numbered from 1, and the answer index is page * kSlotsPerPage + slot - 1. With
    // five slots per page, page 1 slot 1 reads answer 5.
    for (int slot = 1; slot <= kSlotsPerPage; ++slot)
    {
        SSlotView view;
        SAnswerItem* answer = nullptr;
        // A slot past the item's answers keeps a default view. Storing it checks that an untouched
        // empty slot adds nothing.
        if (item.GetAnswer(page * kSlotsPerPage + slot - 1, answer))
            LoadSlot(kind, *answer, view);
        // Stops at the first failed store and reports false, so later slots are not stored.
        if (!StoreSlot(kind, &item, slot, page, view, changed))
            return false;
    }
    return true;
}

} // namespace

// One row of ChooseEditFrame's inputs and the frame it should return; nullopt means the
// combination gets no edit frame.
struct FrameCase
{
    EView view;
    EPhase phase;
    EQuestionStyle style;
    EQuestionType kind;
    std::optional<EEditFrame> frame;
};

// The rows show the test phase in the question view giving the player frame. Only a
// multiple-choice item in the MultipleChoice style gets the MultiChoiceV3 answers frame. The
// flashcard styles, and the description, essay and embedded kinds, get no answers frame.
TEST(EditFrameChoice, FollowsViewPhaseStyleAndKind)
{
    const FrameCase cases[] = {
        {EView::Question, EPhase::Test, EQuestionStyle::Moodle, EQuestionType::qtMultipleChoice,
         EEditFrame::Player},
        {EView::Question, EPhase::Edit, EQuestionStyle::Moodle, EQuestionType::qtShortAnswer,
         EEditFrame::Header},
        {EView::Question, EPhase::Edit, EQuestionStyle::MultipleChoice, EQuestionType::qtMultipleChoice,
         std::nullopt},
        {EView::Answers, EPhase::Edit, EQuestionStyle::MultipleChoice, EQuestionType::qtMultipleChoice,
         EEditFrame::MultiChoiceV3},
        {EView::Answers, EPhase::Edit, EQuestionStyle::MultipleChoice, EQuestionType::qtShortAnswer,
         std::nullopt},
        {EView::Answers, EPhase::Edit, EQuestionStyle::Moodle, EQuestionType::qtMultipleChoice,
         EEditFrame::MultiChoice},
        {EView::Answers, EPhase::Edit, EQuestionStyle::Moodle, EQuestionType::qtTrueFalse,
         EEditFrame::TrueFalseAnswer},
        {EView::Answers, EPhase::Edit, EQuestionStyle::Flashcard, EQuestionType::qtTrueFalse, std::nullopt},
        {EView::Answers, EPhase::Edit, EQuestionStyle::FlashcardPlus, EQuestionType::qtMultipleChoice,
         std::nullopt},
        {EView::Answers, EPhase::Edit, EQuestionStyle::Moodle, EQuestionType::qtShortAnswer,
         EEditFrame::ShortAnswer},
        {EView::Answers, EPhase::Edit, EQuestionStyle::Moodle, EQuestionType::qtMatching,
         EEditFrame::Matching},
        {EView::Answers, EPhase::Edit, EQuestionStyle::Moodle, EQuestionType::qtCalculated,
         EEditFrame::Calculated},
        {EView::Answers, EPhase::Edit, EQuestionStyle::Moodle, EQuestionType::qtNumerical,
         EEditFrame::Numerical},
        {EView::Answers, EPhase::Edit, EQuestionStyle::Moodle, EQuestionType::qtRandomShortAnswerMatching,
         EEditFrame::RandomShortAnswerMatching},
        {EView::Answers, EPhase::Edit, EQuestionStyle::Moodle, EQuestionType::qtDescription, std::nullopt},
        {EView::Answers, EPhase::Edit, EQuestionStyle::Moodle, EQuestionType::qtEssay, std::nullopt},
        {EView::Answers, EPhase::Edit, EQuestionStyle::Moodle, EQuestionType::qtEmbedded, std::nullopt},
        {EView::Explanation, EPhase::Edit, EQuestionStyle::Moodle, EQuestionType::qtMultipleChoice,
         EEditFrame::MultiChoiceFeedback},
        {EView::Explanation, EPhase::Edit, EQuestionStyle::Moodle, EQuestionType::qtTrueFalse,
         EEditFrame::TrueFalseFeedback},
        {EView::Explanation, EPhase::Edit, EQuestionStyle::Moodle, EQuestionType::qtEssay,
         EEditFrame::EssayFeedback},
        {EView::Explanation, EPhase::Edit, EQuestionStyle::Moodle, EQuestionType::qtShortAnswer,
         std::nullopt},
        {EView::Explanation, EPhase::Edit, EQuestionStyle::MultipleChoice, EQuestionType::qtMultipleChoice,
         std::nullopt},
        {EView::Intro, EPhase::Edit, EQuestionStyle::Moodle, EQuestionType::qtMultipleChoice, std::nullopt},
    };
    // The failure message names the row's view, style and kind code, so the failing row can be
    // found in the table.
    for (const FrameCase& c : cases)
        EXPECT_EQ(ChooseEditFrame(c.view, c.phase, c.style, c.kind), c.frame)
            << "view " << int(c.view) << " style " << int(c.style) << " kind " << QuestionTypeCode(c.kind);
}

// With five slots a page, eleven answers fill pages 0 and 1 and put one answer on page 2, so the
// last page index is 2. A caption number is page * 5 + slot, so page 2 slot 5 is "Answer 15 " even
// though only eleven answers exist. Each kind has its own word, and every caption ends with a
// space.
TEST(AnswerPaging, ElevenShortAnswersMakeThreePagesCaptionedFromEleven)
{
    std::vector<std::pair<std::string, std::string>> answers;
    for (int i = 1; i <= 11; ++i)
        answers.emplace_back("a" + std::to_string(i), "1");
    auto item = ItemWithAnswers(EQuestionType::qtShortAnswer, answers);
    SPagingState state;
    ResetAnswerPaging(state, item.get(), EQuestionStyle::Moodle);
    EXPECT_EQ(state.m_LastAnswerPage, 2);
    // Moves to the last page so the next reset can show whether the page survives.
    state.m_AnswerPage = 2;
    EXPECT_EQ(SlotCaption(EPagedKind::ShortAnswer, 2, 1), "Answer 11 ");
    EXPECT_EQ(SlotCaption(EPagedKind::ShortAnswer, 2, 5), "Answer 15 ");
    EXPECT_EQ(SlotCaption(EPagedKind::MultiChoice, 1, 1), "Choice 6 ");
    EXPECT_EQ(SlotCaption(EPagedKind::Matching, 0, 2), "Question 2 ");

    // The same item keeps its page; another starts again.
    ResetAnswerPaging(state, item.get(), EQuestionStyle::Moodle);
    // Resetting for the same item keeps page 2. The item at 474 has one answer, which fits on page
    // 0, so both the page and the last page fall back to 0.
    EXPECT_EQ(state.m_AnswerPage, 2);
    auto other = ItemWithAnswers(EQuestionType::qtShortAnswer, {{"x", "1"}});
    ResetAnswerPaging(state, other.get(), EQuestionStyle::Moodle);
    EXPECT_EQ(state.m_AnswerPage, 0);
    EXPECT_EQ(state.m_LastAnswerPage, 0);
}

// A question made where a freed one lay (the same address) is another question: its pages start again.
TEST(AnswerPaging, AQuestionAtTheAddressOfAFreedOneStartsAtItsFirstPage)
{
    // The item is built in a local buffer with placement new, so the second item can be built at
    // exactly the same address. The state then sees an equal pointer that belongs to another
    // question.
    alignas(CShortAnswerItem) std::byte storage[sizeof(CShortAnswerItem)];
    auto* first = new (storage) CShortAnswerItem();
    for (int i = 0; i < 11; ++i)
        first->AddAnswer(SAnswerItem{});
    SPagingState state;
    ResetAnswerPaging(state, first, EQuestionStyle::Moodle);
    state.m_AnswerPage = 2;
    // Destroyed explicitly because the buffer is not freed with delete. The storage stays in scope
    // for the second object.
    first->~CShortAnswerItem();

    auto* second = new (storage) CShortAnswerItem();
    // Checks that the addresses really match; otherwise the checks that follow would not test the
    // reused address at all.
    ASSERT_EQ(static_cast<void*>(second), static_cast<void*>(first));
    ResetAnswerPaging(state, second, EQuestionStyle::Moodle);
    EXPECT_EQ(state.m_AnswerPage, 0);
    EXPECT_EQ(state.m_LastAnswerPage, 0);
    // The second object is destroyed too, before its buffer goes out of scope.
    second->~CShortAnswerItem();
}

TEST(AnswerPaging, CountsCalculatedAnswersAndFlashcardCreditedAnswers)
{
    // Two calculated answers give pages 0 and 1, plus the empty page 2 that the comment below
    // counts.
    auto calculated = MakeItemOfKind(EQuestionType::qtCalculated);
    calculated->GetCalculated()->AddCalculatedAnswer({});
    calculated->GetCalculated()->AddCalculatedAnswer({});
    SPagingState state;
    ResetAnswerPaging(state, calculated.get(), EQuestionStyle::Moodle);
    EXPECT_EQ(state.m_LastAnswerPage, 2); // one page per answer and an empty one

    // Seven answers with only the first credited ("1"). Under Flashcard, only the credited answer
    // is counted (test name), so everything fits on page 0. Under Moodle, all seven are counted:
    // five on page 0 and two on page 1, so the last page is 1.
    std::vector<std::pair<std::string, std::string>> answers(7, {"a", "0"});
    answers[0].second = "1";
    auto choice = ItemWithAnswers(EQuestionType::qtMultipleChoice, answers);
    ResetAnswerPaging(state, choice.get(), EQuestionStyle::Flashcard);
    EXPECT_EQ(state.m_LastAnswerPage, 0);
    // Clears the paged item so that the following reset starts from a state with no item recorded.
    state.m_PagedItem = 0;
    ResetAnswerPaging(state, choice.get(), EQuestionStyle::Moodle);
    EXPECT_EQ(state.m_LastAnswerPage, 1);
}

// Page 0 of last page 1 gives no previous button and a next button. Unit page 0 with a count of 1
// still offers the next unit page, but never removal of the base unit. On page 1, next switches
// off, previous switches on, and the second unit can be removed.
TEST(AnswerPaging, ButtonsFollowPagesAndUnits)
{
    SPagingState state;
    state.m_AnswerPage = 0;
    state.m_LastAnswerPage = 1;
    state.m_UnitPage = 0;
    state.m_UnitCount = 1;
    SPageButtons b = PageButtons(state);
    EXPECT_FALSE(b.previous);
    EXPECT_TRUE(b.next);
    EXPECT_TRUE(b.remove);
    EXPECT_FALSE(b.unitPrevious);
    EXPECT_TRUE(b.unitNext);
    EXPECT_FALSE(b.unitRemove); // the base unit cannot be deleted
    state.m_AnswerPage = 1;
    state.m_UnitPage = 1;
    b = PageButtons(state);
    EXPECT_TRUE(b.previous);
    EXPECT_FALSE(b.next);
    EXPECT_TRUE(b.unitPrevious);
    EXPECT_FALSE(b.unitNext);
    EXPECT_TRUE(b.unitRemove);
}

// Pairs a page kind with the question kind its test items are made as. MultiChoice and
// MultiChoiceV3 are two pages over the same multiple-choice item.
struct PagedKindCase
{
    EPagedKind paged;
    EQuestionType kind;
};
// The five paged kinds that the slot tests below loop over.
constexpr PagedKindCase kPagedKinds[] = {
    {EPagedKind::MultiChoice, EQuestionType::qtMultipleChoice},
    {EPagedKind::MultiChoiceV3, EQuestionType::qtMultipleChoice},
    {EPagedKind::ShortAnswer, EQuestionType::qtShortAnswer},
    {EPagedKind::Numerical, EQuestionType::qtNumerical},
    {EPagedKind::Matching, EQuestionType::qtMatching},
};

TEST(AnswerSlots, APageOnlyLookedAtAddsNoAnswer)
{
    // Three answers fill slots 1–3 of page 0. Storing them back unedited must leave changed false,
    // the count at 3 and the first grade at "1".
    for (const PagedKindCase& c : kPagedKinds)
    {
        auto item = ItemWithAnswers(c.kind, {{"a", "1"}, {"b", "0"}, {"c", "0"}});
        bool changed = false;
        ASSERT_TRUE(StorePageUnedited(c.paged, *item, 0, changed));
        EXPECT_FALSE(changed) << static_cast<int>(c.paged);
        EXPECT_EQ(item->GetAnswerCount(), 3) << static_cast<int>(c.paged);
        EXPECT_EQ(GradeOf(*item, 0), "1");

        // A page added beyond the answers and left empty adds none either.
        ASSERT_TRUE(StorePageUnedited(c.paged, *item, 1, changed));
        EXPECT_FALSE(changed);
        EXPECT_EQ(item->GetAnswerCount(), 3);
    }
}

TEST(AnswerSlots, AnAnswerTypedIntoALaterSlotFollowsTheAnswersWithNoBlankOnesBetween)
{
    // An answer of blanks alone is no answer: the slots left empty before it make none.
    for (const PagedKindCase& c : kPagedKinds)
    {
        // With two answers, text typed into slot 5 of page 0 becomes answer index 2, not 4. Slots
        // 3 and 4, left empty, make no blank answers between them.
        auto item = ItemWithAnswers(c.kind, {{"a", "1"}, {"b", "0"}});
        bool changed = false;
        ASSERT_TRUE(StorePageUnedited(c.paged, *item, 0, changed));
        SSlotView fifth;
        fifth.text = "e";
        ASSERT_TRUE(StoreSlot(c.paged, item.get(), 5, 0, fifth, changed));
        EXPECT_TRUE(changed);
        ASSERT_EQ(item->GetAnswerCount(), 3) << static_cast<int>(c.paged);
        SAnswerItem* answer = nullptr;
        ASSERT_TRUE(item->GetAnswer(2, answer));
        EXPECT_EQ(answer->AnswerText, "e");
    }
    // A feedback typed into the third slot of a question without answers is its one answer.
    auto bare = ItemWithAnswers(EQuestionType::qtMultipleChoice, {});
    SSlotView third;
    third.feedback = "word";
    third.gradeIndex = kNeutralGradeIndex;
    bool changed = false;
    ASSERT_TRUE(StoreSlot(EPagedKind::MultiChoice, bare.get(), 3, 0, third, changed));
    EXPECT_TRUE(changed);
    ASSERT_EQ(bare->GetAnswerCount(), 1);
    SAnswerItem* answer = nullptr;
    ASSERT_TRUE(bare->GetAnswer(0, answer));
    EXPECT_EQ(answer->Feedback, "word");
}

// A slot past the answers with something typed into it becomes an answer; one with only a grade or a tick
// chosen makes none, since an answer of blanks is no answer.
TEST(AnswerSlots, ASlotPastTheAnswersBecomesAnAnswerOnlyWithSomethingTyped)
{
    // Each view sets one field. The grade view also sets gradeChanged, as a user choice does.
    SSlotView graded;
    graded.gradeIndex = GradeFractionToIndex("0.5");
    graded.gradeChanged = true;
    SSlotView ticked;
    ticked.checked = true;
    SSlotView explained;
    explained.feedback = "<LFDRoot/>";
    SSlotView matched;
    matched.match = "cat";
    SSlotView tolerated;
    tolerated.tolerance = "0.1";
    const std::tuple<EPagedKind, SSlotView, bool> cases[] = {
        {EPagedKind::MultiChoice, graded, false},   {EPagedKind::ShortAnswer, graded, false},
        {EPagedKind::MultiChoiceV3, ticked, false}, {EPagedKind::MultiChoice, explained, true},
        {EPagedKind::Matching, matched, true},      {EPagedKind::Numerical, tolerated, true},
    };
    // Slot 2 of page 0 on an item with no answers. A created answer lands at index 0, so the count
    // is 1 or 0.
    for (const auto& [paged, view, answer] : cases)
    {
        // SlotIsEmpty calls every one of these views non-empty. Yet only typed text (feedback,
        // match, tolerance) makes an answer, so SlotIsEmpty alone does not decide whether an
        // answer is created.
        EXPECT_FALSE(SlotIsEmpty(paged, view)) << static_cast<int>(paged);
        // Always a multiple-choice item, even for the Matching and Numerical page kinds.
        auto item = ItemWithAnswers(EQuestionType::qtMultipleChoice, {});
        bool changed = false;
        ASSERT_TRUE(StoreSlot(paged, item.get(), 2, 0, view, changed));
        EXPECT_EQ(changed, answer) << static_cast<int>(paged);
        EXPECT_EQ(item->GetAnswerCount(), answer ? 1 : 0) << static_cast<int>(paged);
    }
    EXPECT_TRUE(SlotIsEmpty(EPagedKind::MultiChoice, SSlotView{}));
    EXPECT_TRUE(SlotIsEmpty(EPagedKind::MultiChoiceV3, SSlotView{}));
}

TEST(AnswerSlots, GradeBoxesNeverRewriteAGradeTheUserDidNotTouch)
{
    // An off-table grade and a penalty survive opening and leaving the page in every graded kind.
    for (const EQuestionType kind :
         {EQuestionType::qtMultipleChoice, EQuestionType::qtShortAnswer, EQuestionType::qtNumerical})
    {
        // Maps each graded question kind to the page kind that edits it.
        const EPagedKind paged = kind == EQuestionType::qtMultipleChoice ? EPagedKind::MultiChoice
                                 : kind == EQuestionType::qtShortAnswer  ? EPagedKind::ShortAnswer
                                                                         : EPagedKind::Numerical;
        // The grades are off the table (0.45), a penalty (-0.5), credited (1), empty, and zero. An
        // unedited store must keep each one exactly as stored.
        auto item = ItemWithAnswers(kind, {{"a", "0.45"}, {"b", "-0.5"}, {"c", "1"}, {"d", ""}, {"e", "0"}});
        bool changed = false;
        ASSERT_TRUE(StorePageUnedited(paged, *item, 0, changed));
        EXPECT_FALSE(changed) << QuestionTypeCode(kind);
        EXPECT_EQ(GradeOf(*item, 0), "0.45");
        EXPECT_EQ(GradeOf(*item, 1), "-0.5");
        EXPECT_EQ(GradeOf(*item, 3), "");

        // A grade the user chose is written.
        SSlotView view;
        SAnswerItem* answer = nullptr;
        ASSERT_TRUE(item->GetAnswer(0, answer));
        // Loads answer 0 into the view and then sets the grade with gradeChanged. Storing that
        // view into slot 1 of page 0 (answer 0) writes "0.5" in place of "0.45".
        LoadSlot(paged, *answer, view);
        view.gradeIndex = GradeFractionToIndex("0.5");
        view.gradeChanged = true;
        ASSERT_TRUE(StoreSlot(paged, item.get(), 1, 0, view, changed));
        EXPECT_TRUE(changed);
        EXPECT_EQ(GradeOf(*item, 0), "0.5");
    }
}

TEST(AnswerSlots, ShortAnswerBoxHasNoEntryForAPenalty)
{
    SSlotView view;
    SAnswerItem answer;
    answer.Correct = "-0.5";
    // The short answer grade box has no negative entries, so a stored -0.5 loads as gradeIndex -1.
    // The multiple-choice box finds -0.5 in the grade table.
    LoadSlot(EPagedKind::ShortAnswer, answer, view);
    EXPECT_EQ(view.gradeIndex, -1);
    LoadSlot(EPagedKind::MultiChoice, answer, view);
    EXPECT_EQ(view.gradeIndex, GradeFractionToIndex("-0.5"));
}

struct TickCase
{
    // The grade string stored before the page is loaded.
    const char* stored;
    bool shown;   // ticked on load
    bool checked; // the box when stored
    // The grade string expected after storing.
    const char* expected;
};

TEST(AnswerSlots, StyleTwoBoxTicksCreditedGradesAndKeepsPartialOnes)
{
    // Stored 1, 0.5 and "" load ticked; 0 and -0.5 load unticked. A box left ticked keeps a
    // partial 0.5 and an empty grade. Unticking writes "0". Ticking an unticked answer writes "1",
    // and a -0.5 left unticked stays -0.5.
    const TickCase cases[] = {
        {"1", true, true, "1"},   {"0.5", true, true, "0.5"},     {"0.5", true, false, "0"},
        {"", true, true, ""},     {"", true, false, "0"},         {"0", false, true, "1"},
        {"0", false, false, "0"}, {"-0.5", false, false, "-0.5"}, {"-0.5", false, true, "1"},
    };
    for (const TickCase& c : cases)
    {
        auto item = ItemWithAnswers(EQuestionType::qtMultipleChoice, {{"a", c.stored}});
        SSlotView view;
        SAnswerItem* answer = nullptr;
        ASSERT_TRUE(item->GetAnswer(0, answer));
        LoadSlot(EPagedKind::MultiChoiceV3, *answer, view);
        EXPECT_EQ(view.checked, c.shown) << c.stored;
        view.checked = c.checked;
        bool changed = false;
        // Slot 1 of page 0 is the item's only answer.
        ASSERT_TRUE(StoreSlot(EPagedKind::MultiChoiceV3, item.get(), 1, 0, view, changed));
        EXPECT_EQ(GradeOf(*item, 0), c.expected) << c.stored << " checked " << c.checked;
    }
}

TEST(AnswerSlots, NumericalShowsEveryToleranceAndMatchingStoresTheMatch)
{
    SAnswerItem answer;
    answer.AnswerText = "3.1";
    answer.Tolerance = "";
    SSlotView view;
    // A leftover value in the view; loading must overwrite it, even with an empty tolerance.
    view.tolerance = "stale";
    LoadSlot(EPagedKind::Numerical, answer, view);
    EXPECT_EQ(view.tolerance, "");

    // For matching items, the Correct field holds the match, so the grade string "cat" passed here
    // is the pair's match.
    auto matching = ItemWithAnswers(EQuestionType::qtMatching, {{"<q/>", "cat"}});
    SAnswerItem* pair = nullptr;
    ASSERT_TRUE(matching->GetAnswer(0, pair));
    SSlotView slot;
    LoadSlot(EPagedKind::Matching, *pair, slot);
    EXPECT_EQ(slot.match, "cat");
    slot.match = "dog";
    bool changed = false;
    // The store writes the edited match into Correct and reports a change.
    ASSERT_TRUE(StoreSlot(EPagedKind::Matching, matching.get(), 1, 0, slot, changed));
    EXPECT_TRUE(changed);
    EXPECT_EQ(pair->Correct, "dog");
}

TEST(AnswerSlots, AnUnreadableEditorFailsTheStore)
{
    auto item = ItemWithAnswers(EQuestionType::qtMultipleChoice, {{"a", "1"}});
    SSlotView view;
    // Marks the slot's editor text as unreadable. The store must fail rather than write anything.
    view.textRead = false;
    bool changed = false;
    EXPECT_FALSE(StoreSlot(EPagedKind::MultiChoice, item.get(), 1, 0, view, changed));
    // A null item fails the store as well.
    EXPECT_FALSE(StoreSlot(EPagedKind::MultiChoice, nullptr, 1, 0, SSlotView{}, changed));
}

TEST(AnswerUnits, BaseUnitIsReadOnlyOneAndAnEmptyNextUnitIsAppendedWhenFilled)
{
    // A fresh numerical item has no units stored, yet LoadUnit(0) shows a base unit with value "1"
    // that cannot be edited.
    auto item = MakeItemOfKind(EQuestionType::qtNumerical);
    CUnitList* units = item->GetUnitList();
    SUnitView base = LoadUnit(units, 0);
    EXPECT_EQ(base.value, "1");
    EXPECT_TRUE(base.valueReadOnly);
    bool changed = false;
    // An empty base unit stored unchanged adds nothing, so the list size stays 0.
    ASSERT_TRUE(StoreUnit(units, 0, base, changed));
    EXPECT_FALSE(changed); // an empty base unit left alone adds nothing
    EXPECT_EQ(units->GetUnitListSize(), 0);

    // Naming the base unit is enough to store it. Slot 1 then loads as an empty, editable unit,
    // and filling it brings the list to two units.
    base.name = "m";
    ASSERT_TRUE(StoreUnit(units, 0, base, changed));
    EXPECT_TRUE(changed);
    SUnitView next = LoadUnit(units, 1);
    EXPECT_EQ(next.value, "");
    EXPECT_FALSE(next.valueReadOnly);
    next.value = "1000";
    next.name = "km";
    ASSERT_TRUE(StoreUnit(units, 1, next, changed));
    ASSERT_EQ(units->GetUnitListSize(), 2);
    SUnitItem* unit = nullptr;
    ASSERT_TRUE(units->GetUnit(0, unit));
    EXPECT_EQ(unit->Value, "1");
    EXPECT_EQ(unit->Description, "m");
    EXPECT_EQ(LoadUnit(units, 1).value, "1000");
    EXPECT_EQ(LoadUnit(units, 1).name, "km");
}

TEST(CalculatedPage, ShowsEntryOfTheStoredLengthOrTwo)
{
    SCalculatedAnswerItem answer;
    SCalculatedView view;
    // A stored length of 7 shows as "7". A length of 12 has no entry in the list, so the view
    // shows "2".
    answer.FormulaParams.CorrectAnswerLength = 7;
    LoadCalculatedAnswer(answer, view);
    EXPECT_EQ(view.shows, "7");
    answer.FormulaParams.CorrectAnswerLength = 12;
    LoadCalculatedAnswer(answer, view);
    EXPECT_EQ(view.shows, "2");

    // Leaving the page unedited keeps 12; choosing an entry writes it.
    auto item = MakeItemOfKind(EQuestionType::qtCalculated);
    CCalculatedItem* calculated = item->GetCalculated();
    calculated->AddCalculatedAnswer(answer);
    bool changed = false;
    // Without showsChanged, the shown "2" is not written back, so the stored length stays 12 and
    // nothing changes.
    ASSERT_TRUE(StoreCalculatedAnswer(calculated, 0, view, changed));
    EXPECT_FALSE(changed);
    view.shows = "4";
    view.showsChanged = true;
    ASSERT_TRUE(StoreCalculatedAnswer(calculated, 0, view, changed));
    SCalculatedAnswerItem* stored = nullptr;
    ASSERT_TRUE(calculated->GetCalculatedAnswer(0, stored));
    EXPECT_EQ(stored->FormulaParams.CorrectAnswerLength, 4);
}

// The answer starts with variables a and b and three data sets.
TEST(CalculatedPage, ChangedFormulaDropsValuesAndTheGridMakesOneDataSet)
{
    auto item = MakeItemOfKind(EQuestionType::qtCalculated);
    CCalculatedItem* calculated = item->GetCalculated();
    SCalculatedAnswerItem answer;
    answer.AnswerFormula = "{a}+{b}";
    SetVariableRange(answer, "a", "1", "10");
    SetVariableRange(answer, "b", "1", "10");
    GenerateDatasets(answer, 3);
    calculated->AddCalculatedAnswer(answer);

    SCalculatedView view;
    SCalculatedAnswerItem* stored = nullptr;
    ASSERT_TRUE(calculated->GetCalculatedAnswer(0, stored));
    LoadCalculatedAnswer(*stored, view);
    // Changing the formula drops every data set, but the variables and their ranges stay.
    view.formula = "{a}*{c}";
    bool changed = false;
    ASSERT_TRUE(StoreCalculatedAnswer(calculated, 0, view, changed));
    EXPECT_TRUE(changed);
    EXPECT_EQ(GetDatasetSize(*stored), 0);
    EXPECT_EQ(GetVariableCount(*stored), 2); // variables and ranges stay

    CFormulaManager manager;
    // The grid is built from the formula the manager was given, so it is set to the stored formula
    // first.
    ASSERT_TRUE(manager.SetFormula(stored->AnswerFormula, stored->FormulaParams));
    // The grid has one row each for names, Min, Max and one value, and one column per formula
    // variable after the label column, giving 4 x 3 for a and c. Variable c is new, so it gets
    // range 1..10, and loading the grid creates one data set.
    const CGrid grid = LoadCalculatedVariablesGrid(manager, *stored);
    EXPECT_EQ(GetDatasetSize(*stored), 1);
    ASSERT_EQ(grid.size(), 4u);
    ASSERT_EQ(grid[0].size(), 3u);
    EXPECT_EQ(grid[0][0], "Variables");
    EXPECT_EQ(grid[1][0], "Min");
    EXPECT_EQ(grid[2][0], "Max");
    EXPECT_EQ(grid[3][0], "Value 1");
    EXPECT_EQ(grid[0][1], "a");
    EXPECT_EQ(grid[0][2], "c");
    EXPECT_EQ(grid[1][2], "1"); // the variable the answer lacked
    EXPECT_EQ(grid[2][2], "10");
    EXPECT_FALSE(grid[3][2].empty());

    // Storing the grid unedited changes nothing; an edited cell and range are written.
    changed = false;
    ASSERT_TRUE(StoreCalculatedVariablesGrid(calculated, 0, grid, changed));
    EXPECT_FALSE(changed);
    // Row 2 column 1 is a's Max, and row 3 column 1 is a's value in data set 0.
    CGrid edited = grid;
    edited[2][1] = "20";
    edited[3][1] = "5.5";
    ASSERT_TRUE(StoreCalculatedVariablesGrid(calculated, 0, edited, changed));
    EXPECT_TRUE(changed);
    std::string minValue, maxValue, value;
    GetVariableRange(*stored, "a", minValue, maxValue);
    EXPECT_EQ(maxValue, "20");
    ASSERT_TRUE(GetDatasetValue(*stored, "a", value, 0));
    EXPECT_EQ(value, "5.5");
}

TEST(CalculatedPage, PreviewListsTwoDataSetsAfterTheFormula)
{
    SCalculatedAnswerItem answer;
    answer.AnswerFormula = "{a}+1";
    answer.FormulaParams.Tolerance = "0.01";
    answer.FormulaParams.CorrectAnswerLength = 2;
    SetVariableRange(answer, "a", "1", "10");
    // Two data sets, with a = 2 and a = 3.
    GenerateDatasets(answer, 2);
    SetDatasetValue(answer, "a", "2", 0);
    SetDatasetValue(answer, "a", "3", 1);
    ASSERT_EQ(GetDatasetSize(answer), 2);
    CFormulaManager manager;
    ASSERT_TRUE(manager.SetFormula(answer.AnswerFormula, answer.FormulaParams));
    const std::vector<std::string> lines = CalculatePreview(manager, answer);
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0], "Formula{a}+1");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "Results: ");
    EXPECT_EQ(lines[3].substr(0, 3), "2+1");
    EXPECT_NE(lines[3].find(" = 3"), std::string::npos);
    EXPECT_EQ(lines[4].substr(0, 6), "Min = ");
    EXPECT_NE(lines[4].find(";  Max = "), std::string::npos);
    EXPECT_NE(lines[4].find(";  Round = "), std::string::npos);
    EXPECT_EQ(lines[5], "");
    EXPECT_NE(lines[6].find(" = 4"), std::string::npos);
}

TEST(AnswerPageDelete, ContentDecidesTheQuestionAndTheFollowingPageMovesUp)
{
    std::vector<std::pair<std::string, std::string>> answers;
    for (int i = 1; i <= 7; ++i)
        answers.emplace_back("a" + std::to_string(i), "0");
    // Seven answers: page 0 holds a1–a5. Deleting it removes those five, and a6 and a7 move up to
    // the first page.
    auto item = ItemWithAnswers(EQuestionType::qtMultipleChoice, answers);
    EXPECT_TRUE(PageHasContent(*item, 0));
    DeleteAnswerPage(*item, 0);
    ASSERT_EQ(item->GetAnswerCount(), 2);
    SAnswerItem* first = nullptr;
    ASSERT_TRUE(item->GetAnswer(0, first));
    EXPECT_EQ(first->AnswerText, "a6");

    // Empty texts with grades "0" and "" count as no content. An empty text with a grade of 0.5
    // counts as content.
    auto empty = ItemWithAnswers(EQuestionType::qtMultipleChoice, {{"", "0"}, {"", "0"}, {"", ""}});
    EXPECT_FALSE(PageHasContent(*empty, 0));
    auto graded = ItemWithAnswers(EQuestionType::qtMultipleChoice, {{"", "0"}, {"", "0.5"}});
    EXPECT_TRUE(PageHasContent(*graded, 0));
}

// One key with its Ctrl state, the expected answer from each numeric filter, and the expected
// layer result.
struct KeyCase
{
    char32_t key;
    bool leftCtrl;
    bool rightCtrl;
    bool integerPasses;
    bool floatPasses;
    ELayerKey layer;
};

TEST(NumericKeyFilters, LetDigitsAndEditingKeysThrough)
{
    // Digits pass both filters; '.' passes only the float filter, and '-' and letters pass
    // neither. Key codes 8 and 27 and Enter pass both filters, and 27 and Enter end the entry.
    // With left Ctrl held, Enter is dropped. With right Ctrl held, 'a' passes and ends the entry.
    const KeyCase cases[] = {
        {U'5', false, false, true, true, ELayerKey::Pass},
        {U'.', false, false, false, true, ELayerKey::Pass},
        {U'-', false, false, false, false, ELayerKey::Drop},
        {U'a', false, false, false, false, ELayerKey::Drop},
        {8, false, false, true, true, ELayerKey::Pass},
        {27, false, false, true, true, ELayerKey::EndEntry},
        {U'\r', false, false, true, true, ELayerKey::EndEntry},
        {U'\r', true, false, false, false, ELayerKey::Drop},
        {U'a', false, true, true, true, ELayerKey::EndEntry},
    };
    for (const KeyCase& c : cases)
    {
        // The last argument picks the filter: false checks the integer filter, true the float
        // filter. LayerKey has no such argument.
        EXPECT_EQ(NumericKeyPasses(c.key, c.leftCtrl, c.rightCtrl, false), c.integerPasses) << int(c.key);
        EXPECT_EQ(NumericKeyPasses(c.key, c.leftCtrl, c.rightCtrl, true), c.floatPasses) << int(c.key);
        EXPECT_EQ(LayerKey(c.key, c.leftCtrl, c.rightCtrl), c.layer) << int(c.key);
    }
}
