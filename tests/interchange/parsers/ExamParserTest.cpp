// The numbered-exam parser: "Question #" blocks with answers judged by "Correct."/"Incorrect." lines.
#include "tests/interchange/parsers/PasteTestSupport.h"

#include <gtest/gtest.h>

using namespace lf::test;

namespace
{

SParseResult ParseExam(ParserBook& book, PasteBuilder& paste, SParserOptions options = Letters())
{
    // Passing nullptr as the caller's item makes every parsed block a new item inserted into the
    // book; the options default to Letters() unless a test passes others.
    return ParseAndInsertQuestionsMBEFromClipboard(paste.doc, nullptr, book.Context(options));
}

std::string ChapterOf(ParserBook& book, int i)
{
    // Resolves an item's category ID through the book's item list, so tests compare the chapter
    // name taken from the header rather than an ID.
    return book.items.GetCategoryName(book.Item(i)->GetCategoryID());
}

// Collects each answer's Correct string in answer order, so a whole block's grading compares as
// one vector: in these tests "1" follows a Correct marker and "0" follows an Incorrect one or no
// marker.
std::vector<std::string> Grades(CBaseItem* item)
{
    std::vector<std::string> grades;
    for (int a = 0; a < item->GetAnswerCount(); ++a)
        grades.push_back(AnswerOf(item, a)->Correct);
    return grades;
}

TEST(ExamParser, TwoBlocksWithChaptersAnswersAndExplanations)
{
    ParserBook book;
    PasteBuilder paste;
    paste.lines({"Question #12 Torts", "A man left a ladder on a public path. Which claim succeeds?",
                 "A. Negligence", "Incorrect. The man owed no duty ...", "B. Trespass",
                 "Correct. Entering the land ...", "Question #13 - Contracts", "Which contract binds?",
                 "A. Oral", "Correct. It does.", "B. None", "Incorrect. One does."});
    const SParseResult r = ParseExam(book, paste);
    ASSERT_TRUE(r.ok);
    // With no caller item, r.made equals the number of items inserted into the book, here one per
    // "Question #" block.
    EXPECT_EQ(r.made, 2);
    ASSERT_EQ(book.items.GetCount(), 2);

    CBaseItem* q = book.Item(0);
    // The digits after "Question #" become the layers string, and the rest of the header becomes
    // the chapter: "Question #12 Torts" gives "12" and "Torts".
    EXPECT_EQ(q->GetLayersStr(), "12");
    EXPECT_EQ(ChapterOf(book, 0), "Torts");
    EXPECT_EQ(Plain(q->GetQuestionText()), "A man left a ladder on a public path. Which claim succeeds?");
    ASSERT_EQ(q->GetAnswerCount(), 2);
    EXPECT_EQ(Plain(AnswerOf(q, 0)->AnswerText), "Negligence");
    EXPECT_EQ(Plain(AnswerOf(q, 1)->AnswerText), "Trespass");
    EXPECT_EQ(AnswerOf(q, 0)->ID, 0);
    EXPECT_EQ(AnswerOf(q, 1)->ID, 1);
    // Each answer takes its grade from the marker paragraph after it: A is followed by
    // "Incorrect." and gives "0", B by "Correct." and gives "1".
    EXPECT_EQ(Grades(q), (std::vector<std::string>{"0", "1"}));
    // The block's answers and their markers, up to the next header line.
    EXPECT_EQ(Plain(q->GetGeneralFeedback()),
              "A. Negligence|Incorrect. The man owed no duty ...|B. Trespass|Correct. Entering the land ...");

    CBaseItem* second = book.Item(1);
    EXPECT_EQ(second->GetLayersStr(), "13");
    // The " - " between number and chapter is dropped, so "Question #13 - Contracts" still gives
    // the chapter "Contracts".
    EXPECT_EQ(ChapterOf(book, 1), "Contracts");
    EXPECT_EQ(Grades(second), (std::vector<std::string>{"1", "0"}));
    // The last block's explanation runs to the end of the text.
    EXPECT_EQ(Plain(second->GetGeneralFeedback()), "A. Oral|Correct. It does.|B. None|Incorrect. One does.");
    // Both parsed items also appear in the backup item list, not only in the live one.
    EXPECT_EQ(book.items.GetBackupItem().GetCount(), 2);
}

// name becomes the test name suffix through the generator lambda; number and chapter are the
// expected layers string and chapter name for header.
struct SHeaderCase
{
    const char* name;
    std::string header;
    std::string number;
    std::string chapter;
};

class ExamParserHeaders : public testing::TestWithParam<SHeaderCase>
{
};

TEST_P(ExamParserHeaders, NumberAndChapter)
{
    ParserBook book;
    PasteBuilder paste;
    // Builds the smallest block that parses: header, question text, one answer and a Correct
    // marker, so only the header varies between cases.
    paste.lines({GetParam().header, "Q?", "A. x", "Correct."});
    ASSERT_TRUE(ParseExam(book, paste).ok);
    EXPECT_EQ(book.Item(0)->GetLayersStr(), GetParam().number);
    EXPECT_EQ(ChapterOf(book, 0), GetParam().chapter);
}

// No chapter falls back to "Unfiled"; hyphens of any length are dropped; a point after the number
// stays in it ("7."); blanks after "#" are skipped; a chapter of only hyphens counts as none; a
// header without digits gives an empty number.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExamParserHeaders,
    testing::Values(SHeaderCase{"NoChapter", "Question #7", "7", "Unfiled"},
                    SHeaderCase{"DoubleHyphen", "Question #7 -- Evidence", "7", "Evidence"},
                    SHeaderCase{"FinalPointStays", "Question #7. Evidence", "7.", "Evidence"},
                    SHeaderCase{"BlanksAfterTheMark", "Question #  21 Civil Procedure", "21",
                                "Civil Procedure"},
                    SHeaderCase{"OnlyHyphens", "Question #8 - -", "8", "Unfiled"},
                    SHeaderCase{"NoNumber", "Question # Torts", "", "Torts"}),
    [](const testing::TestParamInfo<SHeaderCase>& info) { return std::string(info.param.name); });

// A block with exactly one answer marked correct makes a one-answer question; with more, one that takes
// several.
TEST(ExamParser, OneCorrectAnswerMakesAOneAnswerQuestion)
{
    ParserBook book;
    PasteBuilder paste;
    paste.lines({"Question #1", "Q?", "A. x", "Incorrect.", "B. y", "Correct.", "C. z", "Incorrect.",
                 "Question #2", "R?", "A. x", "Correct.", "B. y", "Correct."});
    ASSERT_TRUE(ParseExam(book, paste).ok);
    ASSERT_EQ(book.items.GetCount(), 2);
    EXPECT_EQ(Grades(book.Item(0)), (std::vector<std::string>{"0", "1", "0"}));
    // Block 1 has one Correct among three answers, so its multiple-answer flag is 0; block 2 has
    // two, so its flag is 1.
    EXPECT_EQ(static_cast<CMultipleChoiceItem*>(book.Item(0))->GetLetMultipleAnswers(), 0);
    EXPECT_EQ(Grades(book.Item(1)), (std::vector<std::string>{"1", "1"}));
    EXPECT_EQ(static_cast<CMultipleChoiceItem*>(book.Item(1))->GetLetMultipleAnswers(), 1);
}

TEST(ExamParser, SameChapterNameIsOneChapter)
{
    ParserBook book;
    PasteBuilder paste;
    paste.lines(
        {"Question #1 Torts", "Q1?", "A. x", "Correct.", "Question #2 Torts", "Q2?", "A. y", "Correct."});
    ASSERT_TRUE(ParseExam(book, paste).ok);
    // Both headers name "Torts", so the second block reuses the first block's category instead of
    // adding another.
    EXPECT_EQ(book.Item(0)->GetCategoryID(), book.Item(1)->GetCategoryID());
    EXPECT_EQ(ChapterNames(book.items).size(), 2u); // "Unfiled" and "Torts"
}

TEST(ExamParser, LowerCaseHeaderIsNoHeader)
{
    ParserBook book;
    PasteBuilder paste;
    paste.lines({"question #7 Torts", "Q?", "A. x", "Correct."});
    // Header matching is case-sensitive: "question #" opens no block, so the parse fails and no
    // item is created.
    EXPECT_FALSE(ParseExam(book, paste).ok);
    EXPECT_EQ(book.items.GetCount(), 0);
}

// The paragraphs after an answer and the grade the answer ends with.
struct SMarkerCase
{
    const char* name;
    std::vector<std::string> after;
    // The grade expected for answer A after the paragraphs in after have been read.
    std::string grade;
};

class ExamParserMarkers : public testing::TestWithParam<SMarkerCase>
{
};

TEST_P(ExamParserMarkers, JudgeTheAnswerBefore)
{
    ParserBook book;
    PasteBuilder paste;
    // The case's paragraphs sit between answer A and answer B, and B is always followed by
    // "Incorrect.", so B grades "0" and only A's grade depends on the case.
    paste.lines({"Question #1", "Q?", "A. x"}).lines(GetParam().after).lines({"B. y", "Incorrect."});
    ASSERT_TRUE(ParseExam(book, paste).ok);
    ASSERT_EQ(book.Item(0)->GetAnswerCount(), 2);
    EXPECT_EQ(AnswerOf(book.Item(0), 0)->Correct, GetParam().grade);
    EXPECT_EQ(AnswerOf(book.Item(0), 1)->Correct, "0");
}

// The marker word is matched at the start of a paragraph, ignoring case and leading blanks; empty
// paragraphs are skipped, and the first marker wins; with no marker before the next label, A stays
// "0".
INSTANTIATE_TEST_SUITE_P(
    Cases, ExamParserMarkers,
    testing::Values(SMarkerCase{"Correct", {"Correct. Because ..."}, "1"},
                    SMarkerCase{"Incorrect", {"Incorrect. Because ..."}, "0"},
                    SMarkerCase{"CorrectCaseAndBlanks", {"   CORRECT!"}, "1"},
                    SMarkerCase{"CorrectTooLateIsAWrongMarker", {"The answer is correct."}, "0"},
                    // Both words too late: no marker; the answer waits for the next paragraph.
                    SMarkerCase{"IncorrectTooLateIsNoMarker", {"The answer is incorrect.", "Correct."}, "1"},
                    SMarkerCase{"FirstMarkerDecides", {"Correct.", "Incorrect."}, "1"},
                    SMarkerCase{"EmptyParagraphsAreNoMarker", {"", "", "Correct."}, "1"},
                    SMarkerCase{"NextLabelWithoutMarker", {}, "0"}),
    [](const testing::TestParamInfo<SMarkerCase>& info) { return std::string(info.param.name); });

TEST(ExamParser, AnswerIdsCountFromZero)
{
    ParserBook book;
    PasteBuilder paste;
    // Answer IDs follow label order (0, 1, 2) whichever answer is graded correct.
    paste.lines({"Question #3", "Q?", "A. x", "Incorrect.", "B. y", "Incorrect.", "C. z", "Correct."});
    ASSERT_TRUE(ParseExam(book, paste).ok);
    CBaseItem* q = book.Item(0);
    ASSERT_EQ(q->GetAnswerCount(), 3);
    for (int a = 0; a < 3; ++a)
        EXPECT_EQ(AnswerOf(q, a)->ID, a);
    EXPECT_EQ(Grades(q), (std::vector<std::string>{"0", "0", "1"}));
}

TEST(ExamParser, AnswerThatEndsTheTextIsKept)
{
    ParserBook book;
    PasteBuilder paste;
    // The last answer has no marker and ends the text; it is still kept with its label stripped,
    // and it closes the explanation.
    paste.lines({"Question #4", "Q?", "A. x", "Correct.", "B. last"});
    ASSERT_TRUE(ParseExam(book, paste).ok);
    CBaseItem* q = book.Item(0);
    ASSERT_EQ(q->GetAnswerCount(), 2);
    EXPECT_EQ(Plain(AnswerOf(q, 1)->AnswerText), "last");
    EXPECT_EQ(Plain(q->GetGeneralFeedback()), "A. x|Correct.|B. last");
}

TEST(ExamParser, QuestionTextMaySpanParagraphsAndLabelsBeforeTheFirstHeaderAreIgnored)
{
    ParserBook book;
    PasteBuilder paste;
    // The "A. stray" label before any header is dropped, the empty paragraph after the header is
    // skipped, and the question text joins both following paragraphs.
    paste.lines({"A. stray", "Question #5", "", "Facts.", "Which?", "A. x", "Correct."});
    ASSERT_TRUE(ParseExam(book, paste).ok);
    ASSERT_EQ(book.items.GetCount(), 1);
    EXPECT_EQ(Plain(book.Item(0)->GetQuestionText()), "Facts.|Which?");
    EXPECT_EQ(book.Item(0)->GetAnswerCount(), 1);
}

TEST(ExamParser, EmptyQuestionTextStops)
{
    ParserBook book;
    PasteBuilder paste;
    // Block 2's header is followed directly by an answer label, so its question text is empty; the
    // parse fails and writes the wrong-selection-range message to the log.
    paste.lines({"Question #1", "Q?", "A. x", "Correct.", "Question #2", "A. y", "Correct."});
    EXPECT_FALSE(ParseExam(book, paste).ok);
    EXPECT_NE(book.session.env.LogText().find(
                  "Tm_MainFrm::ParseAndInsertQuestionsFromClipboard() - 1 (Wrong selection range)"),
              std::string::npos);
    // The first block stays, closed with its explanation.
    ASSERT_EQ(book.items.GetCount(), 1);
    EXPECT_EQ(Plain(book.Item(0)->GetGeneralFeedback()), "A. x|Correct.");
}

TEST(ExamParser, EmptyAnswerStops)
{
    ParserBook book;
    PasteBuilder paste;
    // "A." has nothing after its label, so the answer is empty; the parse fails, yet the item
    // already created for the block stays, with no answers.
    paste.lines({"Question #1", "Q?", "A.", "Correct."});
    EXPECT_FALSE(ParseExam(book, paste).ok);
    EXPECT_EQ(book.items.GetCount(), 1);
    EXPECT_EQ(book.Item(0)->GetAnswerCount(), 0);
}

TEST(ExamParser, CallersItemTakesTheFirstBlock)
{
    ParserBook book;
    // The scratch item is created through the book's item list but is not counted among its items
    // afterwards; it is passed as the caller's item.
    std::unique_ptr<CBaseItem> scratch = book.items.CreateItem(EQuestionType::qtMultipleChoice, false);
    PasteBuilder paste;
    paste.lines({"Question #1 Torts", "Q1?", "A. x", "Correct.", "Question #2", "Q2?", "A. y", "Correct."});
    const SParseResult r =
        ParseAndInsertQuestionsMBEFromClipboard(paste.doc, scratch.get(), book.Context(Letters()));
    EXPECT_TRUE(r.ok);
    // The caller's item takes the first block, so only the second block is inserted and r.made
    // counts just that one.
    EXPECT_EQ(r.made, 1);
    EXPECT_EQ(Plain(scratch->GetQuestionText()), "Q1?");
    ASSERT_EQ(book.items.GetCount(), 1);
    EXPECT_EQ(Plain(book.Item(0)->GetQuestionText()), "Q2?");
}

} // namespace
