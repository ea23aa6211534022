#include "editing/rules/EditorFields.h"
#include "model/items/Datatypes.h"
#include "tests/model/BookBuilder.h"

#include <gtest/gtest.h>

using namespace lf::editing;
using lf::test::BookBuilder;

namespace
{

struct SSelectorCase
{
    const char* name;
    std::function<void(BookBuilder&)> question;
    EQuestionStyle style;
    std::vector<SEditorField> fields;
};

class EditorSelectorTest : public testing::TestWithParam<SSelectorCase>
{
};

const auto kShortAnswer3 = [](BookBuilder& b) { b.shortAnswer("Q", {{"a", "1"}, {"b", "0.5"}, {"c", "0"}}); };
const auto kMatching2 = [](BookBuilder& b) { b.matching("Q", {{"one", "1"}, {"two", "2"}}); };
const auto kChoice2 = [](BookBuilder& b) { b.multipleChoice("Q", {"a", "b"}, 0); };
const auto kTrueFalse = [](BookBuilder& b) { b.trueFalse("Q", true); };
const auto kEssay = [](BookBuilder& b) { b.essay("Q"); };

const SEditorField kQ{0, "Question"};
const SEditorField kX{3000, "Explanation"};

const SSelectorCase kSelectorCases[] = {
    {"ShortAnswerInMoodle",
     kShortAnswer3,
     EQuestionStyle::Moodle,
     {kQ,
      {1001, "Answer 1"},
      {2001, "Feedback 1"},
      {1002, "Answer 2"},
      {2002, "Feedback 2"},
      {1003, "Answer 3"},
      {2003, "Feedback 3"},
      kX}},
    {"MatchingInMultipleChoice",
     kMatching2,
     EQuestionStyle::MultipleChoice,
     {kQ, {1, "Question 1"}, {1001, "Answer 1"}, {2, "Question 2"}, {1002, "Answer 2"}, kX}},
    {"ChoiceInMoodle",
     kChoice2,
     EQuestionStyle::Moodle,
     {kQ,
      {1001, "Answer 1"},
      {2001, "Feedback 1"},
      {1002, "Answer 2"},
      {2002, "Feedback 2"},
      kX,
      {3001, "Feedback for any correct response"},
      {3002, "Feedback for any partially correct response"},
      {3003, "Feedback for any incorrect response"}}},
    {"ChoiceInMultipleChoice",
     kChoice2,
     EQuestionStyle::MultipleChoice,
     {kQ, {1001, "Answer 1"}, {1002, "Answer 2"}, kX}},
    {"ChoiceInFlashcard", kChoice2, EQuestionStyle::Flashcard, {kQ, {1001, "Answer"}}},
    {"ChoiceInFlashcardPlus", kChoice2, EQuestionStyle::FlashcardPlus, {kQ, {1001, "Answer"}, kX}},
    {"TrueFalseInMoodle",
     kTrueFalse,
     EQuestionStyle::Moodle,
     {kQ, kX, {3001, "Feedback for the response 'True'"}, {3002, "Feedback for the response 'False'"}}},
    {"EssayInMoodle", kEssay, EQuestionStyle::Moodle, {kQ, kX, {3001, "Feedback"}}},
    // A kind without an answer this form edits in the Flashcard styles lists no "Answer".
    {"ShortAnswerInFlashcard", kShortAnswer3, EQuestionStyle::Flashcard, {kQ}},
    {"TrueFalseInFlashcardPlus", kTrueFalse, EQuestionStyle::FlashcardPlus, {kQ, kX}},
};

TEST_P(EditorSelectorTest, ListsTheFieldsOfTheKindInTheStyle)
{
    const SSelectorCase& c = GetParam();
    CItemsArray2 items;
    BookBuilder book(items);
    c.question(book);
    EXPECT_EQ(EditorFieldsOf(items.GetItem(0), c.style), c.fields);
}

INSTANTIATE_TEST_SUITE_P(Cases, EditorSelectorTest, testing::ValuesIn(kSelectorCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EditorFields, WithoutAQuestionTheSelectorIsEmpty)
{
    EXPECT_TRUE(EditorFieldsOf(nullptr, EQuestionStyle::Moodle).empty());
}

std::string TextAt(CBaseItem& item, int id, EQuestionStyle style = EQuestionStyle::Moodle)
{
    const SFieldRef field = LocateEditorField(item, id, style);
    return field.place == EFieldPlace::Text ? field.text
                                            : "<" + std::to_string(static_cast<int>(field.place)) + ">";
}

TEST(EditorFields, AMatchingPairsQuestionAndAnswerAreItsTextAndItsMatch)
{
    CItemsArray2 items;
    BookBuilder(items).matching("Q", {{"one", "1"}, {"two", "2"}});
    CBaseItem& item = *items.GetItem(0);
    EXPECT_EQ(TextAt(item, 1), "one");
    EXPECT_EQ(TextAt(item, 1001), "1");
    EXPECT_EQ(TextAt(item, 2), "two");

    EXPECT_TRUE(WriteEditorField(LocateEditorField(item, 1001, EQuestionStyle::MultipleChoice), "3"));
    SAnswerItem* pair = nullptr;
    ASSERT_TRUE(item.GetAnswer(0, pair));
    EXPECT_EQ(pair->Correct, "3");
    EXPECT_EQ(pair->AnswerText, "one") << "the pair's question stays";
    EXPECT_FALSE(WriteEditorField(LocateEditorField(item, 1001, EQuestionStyle::MultipleChoice), "3"))
        << "the same text is not written again";
}

TEST(EditorFields, RefusalsAndGapsByKind)
{
    CItemsArray2 items;
    BookBuilder(items)
        .multipleChoice("Q", {"a", "b"}, -1)
        .trueFalse("T", true)
        .essay("E")
        .shortAnswer("S", {{"a", "1"}});
    CBaseItem& choice = *items.GetItem(0);
    CBaseItem& trueFalse = *items.GetItem(1);
    CBaseItem& essay = *items.GetItem(2);
    CBaseItem& shortAnswer = *items.GetItem(3);
    EXPECT_EQ(LocateEditorField(choice, 1, EQuestionStyle::Moodle).place, EFieldPlace::NotMatching);
    EXPECT_EQ(LocateEditorField(choice, 1005, EQuestionStyle::Moodle).place, EFieldPlace::Ignored)
        << "an answer beyond the list";
    EXPECT_EQ(LocateEditorField(choice, 1001, EQuestionStyle::Flashcard).place, EFieldPlace::NoCorrectAnswer);
    EXPECT_EQ(LocateEditorField(shortAnswer, 1001, EQuestionStyle::Flashcard).place, EFieldPlace::NotChoice);
    EXPECT_EQ(LocateEditorField(trueFalse, 3003, EQuestionStyle::Moodle).place, EFieldPlace::Emptied);
    EXPECT_EQ(LocateEditorField(essay, 3001, EQuestionStyle::Moodle).place, EFieldPlace::Text);
    EXPECT_EQ(LocateEditorField(essay, 3002, EQuestionStyle::Moodle).place, EFieldPlace::Emptied);
    EXPECT_EQ(LocateEditorField(shortAnswer, 3001, EQuestionStyle::Moodle).place, EFieldPlace::Ignored);
}

TEST(EditorFields, TheShownAnswerIsTheFirstCreditedOneWithAText)
{
    CItemsArray2 items;
    // A multiple-choice question: wrong, credited but empty, credited with a text.
    BookBuilder(items).multipleChoice("Q", {"wrong", "", "right"}, -1);
    CBaseItem* item = items.GetItem(0);
    SAnswerItem* answer = nullptr;
    ASSERT_TRUE(item->GetAnswer(1, answer));
    answer->Correct = "1";
    ASSERT_TRUE(item->GetAnswer(2, answer));
    answer->Correct = "0.5";
    EXPECT_EQ(TextAt(*item, 1001, EQuestionStyle::Flashcard), "right");
    ASSERT_TRUE(item->GetAnswer(2, answer));
    answer->Correct = "-0.5";
    EXPECT_EQ(TextAt(*item, 1001, EQuestionStyle::Flashcard), "") << "the credited one without a text";
    EXPECT_EQ(TextAt(*item, 1001, EQuestionStyle::Moodle), "wrong") << "answer 1 in the other styles";
}

} // namespace
