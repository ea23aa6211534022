// The answer-key parser: numbered explanations stored into the book's questions one after the other.
#include "tests/interchange/parsers/PasteTestSupport.h"

#include <gtest/gtest.h>

using namespace lf::test;

namespace
{

// A book of multiple-choice questions with the given numbers, three answers each, none right.
struct KeyBook : ParserBook
{
    // Each layer becomes a question "Q<layer>" with answers a, b and c, none right (-1); the layer
    // is the number a key line must match, and the modified flag is cleared last so a test can see
    // whether the parse sets it.
    explicit KeyBook(std::initializer_list<std::string> layers)
    {
        BookBuilder builder(items);
        for (const std::string& layer : layers)
            builder.multipleChoice("Q" + layer, {"a", "b", "c"}, -1).layer(layer);
        items.SetCurrentMode(eamEditMode, true);
        items.SetModified(false);
    }
    SParseResult Parse(PasteBuilder& paste, SParserOptions options = Letters())
    {
        // No caller's item and single mode off, so the descriptions go into the book's own
        // questions.
        return ParseAndInsertDescriptionsFromClipboard(paste.doc, nullptr, false, Context(options));
    }
    std::string Explanation(int i) { return Plain(Item(i)->GetGeneralFeedback()); }
    // The indexes of the answers marked right.
    std::vector<int> Right(int i)
    {
        // Only an answer whose Correct is exactly "1" counts as right.
        std::vector<int> right;
        for (int a = 0; a < Item(i)->GetAnswerCount(); ++a)
            if (AnswerOf(Item(i), a)->Correct == "1")
                right.push_back(a);
        return right;
    }
};

TEST(AnswerKeyParser, LettersMarkTheRightAnswers)
{
    KeyBook book{"1", "2"};
    PasteBuilder paste;
    // Each line is number, letter, explanation: the number picks the question by its layer, the
    // letter picks its right answer (b is index 1), and the text after the number, letter
    // included, becomes the explanation.
    paste.lines({"1. b. Because the rule applies.", "2. a. Since it does not."});
    const SParseResult r = book.Parse(paste);
    ASSERT_TRUE(r.ok);
    // changed counts the questions that were given a description.
    EXPECT_EQ(r.changed, 2);
    EXPECT_EQ(book.Explanation(0), "b. Because the rule applies.");
    EXPECT_EQ(book.Explanation(1), "a. Since it does not.");
    EXPECT_EQ(book.Right(0), std::vector<int>{1});
    EXPECT_EQ(book.Right(1), std::vector<int>{0});
    EXPECT_TRUE(book.messages.empty());
}

// A key that leaves a question with exactly one right answer makes it a one-answer question, as a single
// Parse does; one that leaves it with more than one makes it take several.
TEST(AnswerKeyParser, OneRightAnswerMakesAOneAnswerQuestion)
{
    KeyBook book{"1", "2"};
    // Question 2 starts as a one-answer question with a already right; the key adds c without
    // clearing a.
    AnswerOf(book.Item(1), 0)->Correct = "1";
    static_cast<CMultipleChoiceItem*>(book.Item(1))->SetLetMultipleAnswers(0);
    PasteBuilder paste;
    paste.lines({"1. b. Because.", "2. c. Since."});
    ASSERT_TRUE(book.Parse(paste).ok);
    EXPECT_EQ(book.Right(0), std::vector<int>{1});
    EXPECT_EQ(static_cast<CMultipleChoiceItem*>(book.Item(0))->GetLetMultipleAnswers(), 0);
    // Two right answers now, so it takes several, while question 1 with only b stays a one-answer
    // question.
    EXPECT_EQ(book.Right(1), (std::vector<int>{0, 2}));
    EXPECT_EQ(static_cast<CMultipleChoiceItem*>(book.Item(1))->GetLetMultipleAnswers(), 1);
}

// Questions pasted with Parse With Preview 2 have no right answer until their key is pasted.
TEST(AnswerKeyParser, KeyAfterPastedQuestionsMakesOneAnswerQuestions)
{
    ParserBook book;
    PasteBuilder questions;
    // These questions come from the question parser with no answer marked right.
    questions.lines({"1. Q?", "a. x", "b. y", "", "2. R?", "a. p", "b. q"});
    ASSERT_TRUE(
        ParseAndInsertQuestionsFromClipboard(questions.doc, nullptr, false, book.Context(Letters())).ok);
    book.items.SetCurrentMode(eamEditMode, true);
    // The key is stored by stepping from question to question, as the Next message in
    // MoreDescriptionsThanQuestions shows, so the walk starts at the first.
    book.items.First();
    PasteBuilder key;
    key.lines({"1. a. Because.", "2. b. Since."});
    ASSERT_TRUE(ParseAndInsertDescriptionsFromClipboard(key.doc, nullptr, false, book.Context(Letters())).ok);
    for (int i = 0; i < 2; ++i)
    {
        // One letter each gives one right answer and so a one-answer question.
        EXPECT_EQ(book.Item(i)->GetCorrectAnswerCount(), 1) << i;
        EXPECT_EQ(static_cast<CMultipleChoiceItem*>(book.Item(i))->GetLetMultipleAnswers(), 0) << i;
    }
}

TEST(AnswerKeyParser, StoredKeyMarksTheBookModifiedAndCanBeUndone)
{
    KeyBook book{"1", "2"};
    PasteBuilder paste;
    paste.lines({"1. b. Because.", "2. c. Since."});
    ASSERT_TRUE(book.Parse(paste).ok);
    EXPECT_TRUE(book.items.IsModified());
    // One whole-question entry per changed question; undoing them brings the old questions back.
    ASSERT_EQ(book.items.GetBackupItem().GetCount(), 2);
    for (int i = 0; i < 2; ++i)
    {
        std::int32_t record = -1;
        bool all = false;
        // Each Undo restores one whole question; record and all are outputs this test does not
        // check.
        ASSERT_TRUE(book.items.Undo(record, all));
    }
    // Undo replaced the questions rather than adding any.
    EXPECT_EQ(book.items.GetCount(), 2);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(book.Item(i)->GetGeneralFeedback(), "") << i;
        EXPECT_TRUE(book.Right(i).empty()) << i;
    }
}

TEST(AnswerKeyParser, DecimalNumberingMarksNothing)
{
    KeyBook book{"1", "2"};
    PasteBuilder paste;
    paste.lines({"1. b. Because.", "2. Since."});
    SParserOptions options;
    // Decimal numbering reads no letter: "b." stays in the explanation and marks nothing, and a
    // line with no letter is accepted.
    options.numberingType = 0;
    ASSERT_TRUE(book.Parse(paste, options).ok);
    EXPECT_EQ(book.Explanation(0), "b. Because.");
    EXPECT_EQ(book.Explanation(1), "Since.");
    EXPECT_TRUE(book.Right(0).empty());
    EXPECT_TRUE(book.Right(1).empty());
}

TEST(AnswerKeyParser, NumberWithoutLetterContinuesTheDescription)
{
    KeyBook book{"1", "2"};
    PasteBuilder paste;
    // "3." matches no expected question and carries no letter, so the line joins the explanation
    // before it after a "|"; the blank line adds nothing.
    paste.lines({"1. a. First.", "3. The reason is given in part 3.", "", "2. c. Second."});
    ASSERT_TRUE(book.Parse(paste).ok);
    EXPECT_EQ(book.Explanation(0), "a. First.|3. The reason is given in part 3.");
    EXPECT_EQ(book.Explanation(1), "c. Second.");
    EXPECT_EQ(book.Right(1), std::vector<int>{2});
}

TEST(AnswerKeyParser, MismatchedNumberStopsWithTheMessage)
{
    // The second line's 4 does not match the next layer, 5, and since it carries a letter it ends
    // the parse with the message instead of joining the explanation.
    KeyBook book{"1", "5", "6"};
    PasteBuilder paste;
    paste.lines({"1. a. First.", "4. b. Wrong one.", "6. c. Never reached."});
    EXPECT_FALSE(book.Parse(paste).ok);
    EXPECT_EQ(book.messages,
              std::vector<std::string>{"Wrong Later (temp message) - Item Layer is = 5  Feedback Layer = 4"});
    // The description before the mismatch stays.
    EXPECT_EQ(book.Explanation(0), "a. First.");
    // The questions after the mismatch keep their empty feedback.
    EXPECT_EQ(book.Item(1)->GetGeneralFeedback(), "");
    EXPECT_EQ(book.Item(2)->GetGeneralFeedback(), "");
}

TEST(AnswerKeyParser, ChapterHeadersPrefixTheNumbers)
{
    KeyBook book{"1.4", "1.5", "2.1"};
    PasteBuilder paste;
    // A bold "Chapter N" makes the following numbers match layer "N.<number>", so "4." under
    // Chapter 1 fills layer 1.4 and "1." under Chapter 2 fills 2.1.
    paste.bold("Chapter 1")
        .lines({"4. a. x", "5. b. y"})
        .bold("Section 2")
        .bold("Chapter 2")
        .lines({"1. c. z"});
    ASSERT_TRUE(book.Parse(paste).ok);
    EXPECT_EQ(book.Explanation(0), "a. x");
    EXPECT_EQ(book.Explanation(1), "b. y");
    EXPECT_EQ(book.Explanation(2), "c. z");
    EXPECT_TRUE(book.messages.empty());
}

TEST(AnswerKeyParser, LastParagraphIsStoredForItsOwnQuestion)
{
    KeyBook book{"7"};
    PasteBuilder paste;
    // The only line is also the last, and is still stored when the text ends.
    paste.lines({"7. b. Only one."});
    ASSERT_TRUE(book.Parse(paste).ok);
    EXPECT_EQ(book.Explanation(0), "b. Only one.");
    EXPECT_EQ(book.Right(0), std::vector<int>{1});
    EXPECT_TRUE(book.messages.empty());
}

TEST(AnswerKeyParser, DescriptionRunsToTheEndOfTheText)
{
    KeyBook book{"1", "2"};
    PasteBuilder paste;
    paste.lines({"1. a. x", "2. b. y", "more about two", ""});
    ASSERT_TRUE(book.Parse(paste).ok);
    // Lines after the last numbered one, up to the end of the text, join its explanation after a
    // "|"; the trailing empty line adds nothing.
    EXPECT_EQ(book.Explanation(1), "b. y|more about two");
}

TEST(AnswerKeyParser, MoreDescriptionsThanQuestions)
{
    KeyBook book{"1"};
    PasteBuilder paste;
    paste.lines({"1. a. x", "2. b. y"});
    // The second line finds no next question, so both messages are logged in this order and the
    // parse fails.
    EXPECT_FALSE(book.Parse(paste).ok);
    EXPECT_EQ(book.messages, (std::vector<std::string>{
                                 "GetItemsPtr2->Next() == false (temp message)",
                                 "Wrong Later (temp message) - Item Layer is = 1  Feedback Layer = 2"}));
    // The description stored before the failure stays.
    EXPECT_EQ(book.Explanation(0), "a. x");
}

TEST(AnswerKeyParser, QuestionOfAnotherKindIsSkipped)
{
    ParserBook book;
    BookBuilder(book.items)
        .multipleChoice("Q1", {"a", "b"}, -1)
        .layer("1")
        .trueFalse("T", true)
        .layer("2")
        .multipleChoice("Q3", {"a", "b"}, -1)
        .layer("3");
    book.items.SetCurrentMode(eamEditMode, true);
    PasteBuilder paste;
    paste.lines({"1. a. x", "2. b. y", "3. b. z"});
    const SParseResult r =
        ParseAndInsertDescriptionsFromClipboard(paste.doc, nullptr, false, book.Context(Letters()));
    ASSERT_TRUE(r.ok);
    // Only the two multiple-choice questions change; the true/false question's line is passed over
    // and its feedback left empty.
    EXPECT_EQ(r.changed, 2);
    EXPECT_EQ(book.Item(1)->GetGeneralFeedback(), "");
    EXPECT_EQ(Plain(book.Item(2)->GetGeneralFeedback()), "b. z");
}

TEST(AnswerKeyParser, EmptyDescriptionStops)
{
    KeyBook book{"1", "2"};
    PasteBuilder paste;
    // Under decimal numbering "1." has nothing after its number, which stops the parse with the
    // logged message below.
    paste.lines({"1.", "2. Since."});
    SParserOptions options;
    options.numberingType = 0;
    EXPECT_FALSE(book.Parse(paste, options).ok);
    EXPECT_NE(book.session.env.LogText().find(
                  "Tm_MainFrm::ParseAndInsertQuestionsFromClipboard() - 1 (Wrong selection range)"),
              std::string::npos);
    EXPECT_EQ(book.Item(1)->GetGeneralFeedback(), "");
    // The book is not marked modified, so nothing was stored.
    EXPECT_FALSE(book.items.IsModified());
}

TEST(AnswerKeyParser, LetterBeyondTheAnswersMarksNothing)
{
    KeyBook book{"1"};
    PasteBuilder paste;
    // z lies past the three answers, so the line is still accepted but no answer is marked.
    paste.lines({"1. z. No such answer."});
    ASSERT_TRUE(book.Parse(paste).ok);
    EXPECT_TRUE(book.Right(0).empty());
}

TEST(AnswerKeyParser, SingleModeFillsTheCallersItem)
{
    KeyBook book{"9"};
    // A question made by the book but not placed in it, with layer 1.
    std::unique_ptr<CBaseItem> scratch = book.items.CreateItem(EQuestionType::qtMultipleChoice, false);
    scratch->SetLayersStr("1");
    PasteBuilder paste;
    paste.lines({"1. a. x", "2. b. y"});
    // Single mode fills the caller's question with the description whose number matches its layer.
    const SParseResult r =
        ParseAndInsertDescriptionsFromClipboard(paste.doc, scratch.get(), true, book.Context(Letters()));
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(Plain(scratch->GetGeneralFeedback()), "a. x");
    // The book's own question and its undo list are left untouched.
    EXPECT_EQ(book.Item(0)->GetGeneralFeedback(), "");
    EXPECT_EQ(book.items.GetBackupItem().GetCount(), 0);
}

} // namespace
