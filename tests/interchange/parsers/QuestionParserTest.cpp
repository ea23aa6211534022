// The single-question parser over documents built in code.
#include "tests/interchange/parsers/PasteTestSupport.h"

#include <gtest/gtest.h>

using namespace lf::test;

namespace
{

// Collects each answer's plain text in answer order, so a test can compare a whole answer list in
// one check; an item without answers gives an empty vector.
std::vector<std::string> AnswerTexts(CBaseItem* item)
{
    std::vector<std::string> texts;
    for (int i = 0; i < item->GetAnswerCount(); ++i)
        texts.push_back(Plain(AnswerOf(item, i)->AnswerText));
    return texts;
}

// Letters(true, 1) asks for letter labels and an explanation after separator 1. The empty
// paragraph after "b. Paris" ends the last answer, and the paragraph after it becomes the general
// feedback. "12." goes to the layers string, not the question text.
TEST(QuestionParser, CapitalExampleMakesOneQuestionWithExplanation)
{
    ParserBook book;
    PasteBuilder paste;
    paste.line("12. What is the capital of France?")
        .line("a. Lyon")
        .bold("b. Paris")
        .empty()
        .line("Paris has been the capital since ...");
    // A null item makes the parser create the question in the book itself; the scratch-item test
    // further down passes an item instead.
    const SParseResult r =
        ParseAndInsertQuestionFromClipboard(paste.doc, nullptr, book.Context(Letters(true, 1)));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.made, 1);
    ASSERT_EQ(book.items.GetCount(), 1);
    CBaseItem* q = book.Item(0);
    EXPECT_EQ(q->GetLayersStr(), "12");
    EXPECT_EQ(Plain(q->GetQuestionText()), "What is the capital of France?");
    ASSERT_EQ(q->GetAnswerCount(), 2);
    EXPECT_EQ(Plain(AnswerOf(q, 0)->AnswerText), "Lyon");
    EXPECT_EQ(AnswerOf(q, 0)->Correct, "0");
    EXPECT_EQ(AnswerOf(q, 0)->ID, 1);
    EXPECT_EQ(Plain(AnswerOf(q, 1)->AnswerText), "Paris");
    EXPECT_EQ(AnswerOf(q, 1)->Correct, "1");
    EXPECT_EQ(AnswerOf(q, 1)->ID, 2);
    // The bold run only marks the right answer; the stored answer text keeps no bold.
    EXPECT_FALSE(AnyBold(AnswerOf(q, 1)->AnswerText));
    EXPECT_EQ(Plain(q->GetGeneralFeedback()), "Paris has been the capital since ...");
    // One insertion leaves exactly one undo entry, of kind ebatRecordAdded, pointing at the new
    // question's record index.
    EXPECT_EQ(book.items.GetBackupItem().GetCount(), 1);
    SItemInfo entry;
    ASSERT_TRUE(book.items.GetBackupItem().GetEntry(0, entry));
    EXPECT_EQ(entry.Action, ebatRecordAdded);
    EXPECT_EQ(entry.RecordIndex, book.items.GetRecordIndex(q));
}

TEST(QuestionParser, NumberOnItsOwnParagraphAndNoNumber)
{
    ParserBook book;
    PasteBuilder a;
    a.line("12.").line("What is it?").line("a. x").line("b. y");
    ASSERT_TRUE(ParseAndInsertQuestionFromClipboard(a.doc, nullptr, book.Context(Letters())).ok);
    EXPECT_EQ(book.Item(0)->GetLayersStr(), "12");
    EXPECT_EQ(Plain(book.Item(0)->GetQuestionText()), "What is it?");

    // The number's delimiter is not part of the text, whichever form it takes.
    for (const char* numbered : {"12) What is it?", "12 What is it?", "12 ) What is it?"})
    {
        PasteBuilder c;
        c.line(numbered).line("a. x").line("b. y");
        ASSERT_TRUE(ParseAndInsertQuestionFromClipboard(c.doc, nullptr, book.Context(Letters())).ok);
        // Every pass adds one more question to the same book, so the check reads the current item
        // rather than Item(0). The parser makes each new question current.
        EXPECT_EQ(book.items.GetCurrentItem()->GetLayersStr(), "12") << numbered;
        EXPECT_EQ(Plain(book.items.GetCurrentItem()->GetQuestionText()), "What is it?") << numbered;
    }

    PasteBuilder b;
    // The paragraph starts with "What", not a number, so "1.2.3" stays in the text and the layers
    // string stays empty.
    b.line("What is 1.2.3?").line("a. x").line("b. y");
    ASSERT_TRUE(ParseAndInsertQuestionFromClipboard(b.doc, nullptr, book.Context(Letters())).ok);
    // 1 from the first paste, 3 from the loop and 1 here make 5 questions.
    EXPECT_EQ(book.items.GetCount(), 5);
    CBaseItem* second = book.items.GetCurrentItem();
    EXPECT_EQ(second->GetLayersStr(), "");
    EXPECT_EQ(Plain(second->GetQuestionText()), "What is 1.2.3?");
}

// One row of the label table. The question and answers are expected as Plain() gives them, with
// paragraphs joined by "|".
struct SLabelCase
{
    const char* name;
    SParserOptions options;
    std::vector<std::string> lines;
    std::string question;
    std::vector<std::string> answers;
};

class QuestionParserLabels : public testing::TestWithParam<SLabelCase>
{
};

TEST_P(QuestionParserLabels, ReadsAnswers)
{
    ParserBook book;
    PasteBuilder paste;
    // Each entry becomes a plain, unstyled paragraph.
    for (const std::string& line : GetParam().lines)
        paste.line(line);
    ASSERT_TRUE(ParseAndInsertQuestionFromClipboard(paste.doc, nullptr, book.Context(GetParam().options)).ok);
    CBaseItem* q = book.Item(0);
    EXPECT_EQ(Plain(q->GetQuestionText()), GetParam().question);
    EXPECT_EQ(AnswerTexts(q), GetParam().answers);
    // Answer IDs run from 1 in answer order, whatever label form the answers used.
    for (int i = 0; i < q->GetAnswerCount(); ++i)
        EXPECT_EQ(AnswerOf(q, i)->ID, i + 1);
}

// Numeric labels. In the rows below, format 1 reads "1)" and format 2 reads "(1)".
SParserOptions Digits(int format)
{
    SParserOptions o;
    o.numberingType = 0;
    o.numberingFormat = format;
    return o;
}

// The question "1. Many?", then labels a., b., ... whose text is the answer's index plus one. For
// example, count 3 gives "a. 1", "b. 2", "c. 3", and count 25 ends with "y. 25".
std::vector<std::string> Lettered(int count)
{
    std::vector<std::string> lines{"1. Many?"};
    for (int i = 0; i < count; ++i)
        lines.push_back(std::string(1, static_cast<char>('a' + i)) + ". " + std::to_string(i + 1));
    return lines;
}

// The answer texts Lettered(count) should produce: "1" up to count.
std::vector<std::string> Numbers(int count)
{
    std::vector<std::string> answers;
    for (int i = 0; i < count; ++i)
        answers.push_back(std::to_string(i + 1));
    return answers;
}

using lf::test::PrintTo;
// "LabelsOutOfOrder...": "b. no" comes before any "a." and so is not the first label; it stays in
// the question text, giving "Q?|b. no".
INSTANTIATE_TEST_SUITE_P(
    Cases, QuestionParserLabels,
    testing::Values(
        SLabelCase{"FirstParagraphWithLabelIsTheQuestion",
                   Letters(),
                   {"a. Which?", "a. one", "b. two"},
                   "a. Which?",
                   {"one", "two"}},
        SLabelCase{"LabelsOutOfOrderStayInTheQuestion",
                   Letters(),
                   {"1. Q?", "b. no", "a. one", "b. two"},
                   "Q?|b. no",
                   {"one", "two"}},
        SLabelCase{
            "CaseAndLeadingBlanks", Letters(), {"1. Q?", "   A. Paris", "B. Rome"}, "Q?", {"Paris", "Rome"}},
        SLabelCase{"LabelSpacing", Letters(), {"1. Q?", "a.Paris", "b.   Rome"}, "Q?", {"Paris", "Rome"}},
        SLabelCase{"DigitsInBrackets", Digits(2), {"7. Q?", "(1) one", "(2) two"}, "Q?", {"one", "two"}},
        SLabelCase{"DigitsWithBracket", Digits(1), {"7. Q?", "1) one", "2) two"}, "Q?", {"one", "two"}},
        SLabelCase{"TwentyFifthAnswerStaysInTheTwentyFourth", Letters(), Lettered(25), "Many?",
                   []
                   {
                       // Only 24 answers are expected: "y. 25" is not read as a label and stays as
                       // the second paragraph of answer 24, so the last entry becomes "24|y. 25".
                       auto a = Numbers(24);
                       a.back() = "24|y. 25";
                       return a;
                   }()}));

// Correct is "1" only for the bold label paragraph and "0" for the plain one, and the bold is not
// kept in the stored answer.
TEST(QuestionParser, OnlyBoldLabelParagraphsAreRight)
{
    ParserBook book;
    PasteBuilder paste;
    paste.line("1. Q?").bold("a. one").line("b. two");
    ASSERT_TRUE(ParseAndInsertQuestionFromClipboard(paste.doc, nullptr, book.Context(Letters())).ok);
    CBaseItem* q = book.Item(0);
    EXPECT_EQ(AnswerOf(q, 0)->Correct, "1");
    EXPECT_EQ(AnswerOf(q, 1)->Correct, "0");
    EXPECT_FALSE(AnyBold(AnswerOf(q, 0)->AnswerText));
}

TEST(QuestionParser, ExplanationSeparators)
{
    {
        // Separator 2 with one empty paragraph: no explanation, the last answer runs to the end.
        ParserBook book;
        PasteBuilder paste;
        paste.line("1. Q?").line("a. one").line("b. two").empty().line("more");
        ASSERT_TRUE(
            ParseAndInsertQuestionFromClipboard(paste.doc, nullptr, book.Context(Letters(true, 2))).ok);
        // Plain() joins paragraphs with "|", so the empty paragraph between "two" and "more" shows
        // as "||".
        EXPECT_EQ(Plain(AnswerOf(book.Item(0), 1)->AnswerText), "two||more");
        // Compared without Plain(): the stored feedback must be an empty string, not a stored text
        // that is empty.
        EXPECT_EQ(book.Item(0)->GetGeneralFeedback(), "");
    }
    {
        // Separator 0: the paragraph right after the last label starts the explanation.
        ParserBook book;
        PasteBuilder paste;
        paste.line("1. Q?").line("a. one").line("b. two").line("Because.");
        ASSERT_TRUE(
            ParseAndInsertQuestionFromClipboard(paste.doc, nullptr, book.Context(Letters(true, 0))).ok);
        EXPECT_EQ(Plain(AnswerOf(book.Item(0), 1)->AnswerText), "two");
        EXPECT_EQ(Plain(book.Item(0)->GetGeneralFeedback()), "Because.");
    }
    {
        // Separator 2: the first empty paragraph stays in the answer.
        ParserBook book;
        PasteBuilder paste;
        paste.line("1. Q?").line("a. one").line("b. two").empty().line("still two").empty().line("Because.");
        ASSERT_TRUE(
            ParseAndInsertQuestionFromClipboard(paste.doc, nullptr, book.Context(Letters(true, 2))).ok);
        // Only the second empty paragraph acts as the separator, so the first one shows as "||"
        // inside the answer.
        EXPECT_EQ(Plain(AnswerOf(book.Item(0), 1)->AnswerText), "two||still two");
        EXPECT_EQ(Plain(book.Item(0)->GetGeneralFeedback()), "Because.");
    }
}

struct SFailureCase
{
    const char* name;
    SParserOptions options;
    // Lines go through the builder one paragraph each.
    std::vector<std::string> lines; // "" is an empty paragraph
    std::string logLine;            // empty: nothing logged
    // The number of questions the parse reports and the book holds after the failure.
    int made;
};

class QuestionParserFailures : public testing::TestWithParam<SFailureCase>
{
};

TEST_P(QuestionParserFailures, FailWithTheirLogLine)
{
    ParserBook book;
    PasteBuilder paste;
    for (const std::string& line : GetParam().lines)
        line.empty() ? paste.empty() : paste.line(line);
    const SParseResult r =
        ParseAndInsertQuestionFromClipboard(paste.doc, nullptr, book.Context(GetParam().options));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.made, GetParam().made);
    EXPECT_EQ(book.items.GetCount(), GetParam().made);
    // With no expected log line, the check is only that no line naming the parser was logged.
    const std::string log = book.session.env.LogText();
    if (GetParam().logLine.empty())
        EXPECT_EQ(log.find("ParseAndInsertQuestionFromClipboard"), std::string::npos) << log;
    else
        EXPECT_NE(log.find(GetParam().logLine), std::string::npos) << log;
}

// "EmptyAnswerBeforeALabel" and "EmptyLastAnswer" expect made 1: the question is already in the
// book when the empty answer is found. "EmptyQuestion" expects made 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, QuestionParserFailures,
    testing::Values(
        SFailureCase{"NoLabel", Letters(), {"1. Q?", "nothing"}, "", 0},
        SFailureCase{"EmptyDocument", Letters(), {}, "", 0},
        SFailureCase{"EmptyQuestion",
                     Letters(),
                     {"12.", "a. one"},
                     "Tm_MainFrm::ParseAndInsertQuestionFromClipboard() - 1 (clear space or layer)",
                     0},
        SFailureCase{"EmptyAnswerBeforeALabel",
                     Letters(),
                     {"1. Q?", "a.", "b. two"},
                     "Tm_MainFrm::ParseAndInsertQuestionFromClipboard() - 1 (clear space or layer)",
                     1},
        SFailureCase{"EmptyLastAnswer",
                     Letters(),
                     {"1. Q?", "a. one", "b."},
                     "Tm_MainFrm::ParseAndInsertQuestionFromClipboard() - 5 (last answer)",
                     1},
        SFailureCase{"EmptyExplanation",
                     Letters(true, 1),
                     {"1. Q?", "a. one", "b. two", "", ""},
                     "Tm_MainFrm::ParseAndInsertQuestionFromClipboard() - 4 (feedback)",
                     1}));

// Even though ok is false, the result reports the book as touched. The question stays with the one
// answer read before "b." and with its single undo entry.
TEST(QuestionParser, PartialQuestionStaysWithItsUndoEntry)
{
    ParserBook book;
    PasteBuilder paste;
    paste.line("1. Q?").line("a. one").line("b.");
    const SParseResult r = ParseAndInsertQuestionFromClipboard(paste.doc, nullptr, book.Context(Letters()));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.Touched());
    ASSERT_EQ(book.items.GetCount(), 1);
    EXPECT_EQ(AnswerTexts(book.Item(0)), std::vector<std::string>{"one"});
    EXPECT_EQ(book.items.GetBackupItem().GetCount(), 1);
}

// The scratch item comes from CreateItem and is owned by the unique_ptr here. The parser fills it,
// reports made 0, and the book's count and undo list stay at 0.
TEST(QuestionParser, CallersItemIsFilledAndNothingEntersTheBook)
{
    ParserBook book;
    std::unique_ptr<CBaseItem> scratch = book.items.CreateItem(EQuestionType::qtMultipleChoice, false);
    PasteBuilder paste;
    paste.line("3. Q?").line("a. one").line("b. two");
    const SParseResult r =
        ParseAndInsertQuestionFromClipboard(paste.doc, scratch.get(), book.Context(Letters()));
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.made, 0);
    EXPECT_EQ(book.items.GetCount(), 0);
    EXPECT_EQ(book.items.GetBackupItem().GetCount(), 0);
    EXPECT_EQ(scratch->GetLayersStr(), "3");
    EXPECT_EQ(AnswerTexts(scratch.get()), (std::vector<std::string>{"one", "two"}));
}

TEST(QuestionParser, NewQuestionGoesAfterTheCurrentOneInItsChapter)
{
    ParserBook book;
    // Two questions in chapter "Bio". First() makes "first" current before the paste.
    BookBuilder(book.items).chapter("Bio").multipleChoice("first", {"a"}, 0).multipleChoice("last", {"a"}, 0);
    book.items.SetCurrentMode(eamEditMode, true);
    book.items.First();
    PasteBuilder paste;
    paste.line("1. Q?").line("a. one");
    ASSERT_TRUE(ParseAndInsertQuestionFromClipboard(paste.doc, nullptr, book.Context(Letters())).ok);
    // The new question goes at index 1, between "first" and "last", and becomes current.
    ASSERT_EQ(book.items.GetCount(), 3);
    EXPECT_EQ(Plain(book.Item(1)->GetQuestionText()), "Q?");
    EXPECT_EQ(book.items.GetCurrentItem(), book.Item(1));
    // All chapters shown: the new question joins the chapter of the one on show.
    EXPECT_EQ(book.items.GetCategoryName(book.Item(1)->GetCategoryID()), "Bio");
}

// The chapter of a parsed question: the chapter shown when one is chosen; with all chapters shown, that
// of the question on show.
TEST(QuestionParser, NewQuestionIsFiledInTheChapterOnShow)
{
    struct SChapterCase
    {
        const char* shownChapter; // the chapter of the question on show
        const char* filter;       // the chapter chosen; "" all chapters
        const char* filed;        // the new question's chapter name
    };
    // Each row is the chapter of the question on show, the chosen chapter ("" for all) and the
    // chapter the new question should be filed in. For example, showing "Chem" with "Chem" chosen
    // files it in "Chem".
    const SChapterCase cases[] = {
        {"Bio", "", "Bio"}, {"Bio", "Bio", "Bio"}, {"Chem", "Chem", "Chem"}, {"Unfiled", "", "Unfiled"}};
    for (const SChapterCase& c : cases)
    {
        ParserBook book;
        BookBuilder builder(book.items);
        builder.chapter("Bio").multipleChoice("in Bio", {"a"}, 0);
        builder.chapter("Chem").multipleChoice("in Chem", {"a"}, 0);
        builder.unfiled().multipleChoice("in Unfiled", {"a"}, 0);
        book.items.SetCurrentMode(eamEditMode, false);
        const std::string filter = c.filter;
        // An empty filter selects kAllCategoriesID; otherwise the chapter's ID is looked up
        // through its index by name.
        book.items.SetActiveCategory(
            filter.empty() ? kAllCategoriesID
                           : book.items.GetCategoryIDAt(book.items.FindCategoryIndexByName(filter)),
            true);
        const std::string shown = c.shownChapter;
        // The built questions are named "in " plus their chapter, so this makes the question of
        // the row's chapter current.
        ASSERT_TRUE(book.items.SetCurrentItem(FindByName(book.items, "in " + shown))) << shown;
        PasteBuilder paste;
        paste.line("1. Q?").line("a. one");
        ASSERT_TRUE(ParseAndInsertQuestionFromClipboard(paste.doc, nullptr, book.Context(Letters())).ok);
        // Every built question has a non-empty name, so the lookup by an empty name is expected to
        // find the parsed one.
        const CBaseItem* made = FindByName(book.items, "");
        ASSERT_NE(made, nullptr) << shown;
        EXPECT_EQ(book.items.GetCategoryName(made->GetCategoryID()), c.filed) << shown << " / " << filter;
    }
}

// A question with one right answer takes one choice; with several right answers, or none, several.
TEST(QuestionParser, OneRightAnswerMakesAOneAnswerQuestion)
{
    struct SRightCase
    {
        // One flag per answer: whether its label paragraph is pasted bold, that is, marked right.
        std::vector<bool> bold;
        std::int32_t letMultiple;
    };
    // One bold answer of three expects 0 (one choice). Two bold, or none bold, expect 1 (several
    // choices).
    const SRightCase cases[] = {{{false, true, false}, 0}, {{true, false, true}, 1}, {{false, false}, 1}};
    for (const SRightCase& c : cases)
    {
        ParserBook book;
        PasteBuilder paste;
        paste.line("1. Q?");
        for (std::size_t a = 0; a < c.bold.size(); ++a)
        {
            // Labels come from the index: 0 gives "a. answer", 1 gives "b. answer".
            const std::string text = std::string(1, static_cast<char>('a' + a)) + ". answer";
            if (c.bold[a])
                paste.bold(text);
            else
                paste.line(text);
        }
        ASSERT_TRUE(ParseAndInsertQuestionFromClipboard(paste.doc, nullptr, book.Context(Letters())).ok);
        // The cast relies on the parser having made a multiple-choice item for this paste.
        EXPECT_EQ(static_cast<CMultipleChoiceItem*>(book.Item(0))->GetLetMultipleAnswers(), c.letMultiple)
            << c.bold.size() << " answers, first bold " << c.bold[0];
    }
}

} // namespace
