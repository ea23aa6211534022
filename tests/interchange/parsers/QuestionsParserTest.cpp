// The many-questions parser: numbered questions, bold headers, shared header text and passages.
#include "tests/interchange/parsers/PasteTestSupport.h"

#include "interchange/parsers/PasteDocument.h"
#include "interchange/parsers/ScratchPaste.h"
#include "platform/richtext/HtmlImport.h"
#include "platform/sys/Clipboard.h"
#include "tests/fuzz/PastedLines.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace lf::test;

namespace
{

constexpr const char* kStars = "***************";

// The stored text of the shared texts and a question as Plain() reads it.
std::string Joined(std::initializer_list<std::string> parts)
{
    std::string out;
    for (const std::string& part : parts)
        out += (out.empty() ? "" : std::string("||") + kStars + "||") + part;
    return out;
}

std::vector<std::string> Layers(CItemsArray2& items)
{
    std::vector<std::string> layers;
    for (int i = 0; i < items.GetCount(); ++i)
        layers.push_back(items.GetItem(i)->GetLayersStr());
    return layers;
}

std::vector<std::string> Questions(CItemsArray2& items)
{
    std::vector<std::string> texts;
    for (int i = 0; i < items.GetCount(); ++i)
        texts.push_back(Plain(items.GetItem(i)->GetQuestionText()));
    return texts;
}

SParseResult ParseMany(ParserBook& book, PasteBuilder& paste, SParserOptions options = Letters())
{
    return ParseAndInsertQuestionsFromClipboard(paste.doc, nullptr, false, book.Context(options));
}

TEST(QuestionsParser, ChapterHeaderCommonTextAndPassageExample)
{
    ParserBook book;
    PasteBuilder paste;
    paste.bold("Chapter 1")
        .lines({"Read the text carefully.", "1. First question?", "a. yes", "b. no", ""})
        .italic("Use the following information to answer questions 2 through 3.")
        .lines({"A farmer owns a field.", "2. Second question?", "a. x", "b. y", "", "3. Third question?",
                "a. p", "b. q"});
    const SParseResult r = ParseMany(book, paste);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.made, 3);
    EXPECT_EQ(Layers(book.items), (std::vector<std::string>{"1.1", "1.2", "1.3"}));
    EXPECT_EQ(Questions(book.items),
              (std::vector<std::string>{
                  Joined({"Read the text carefully.", "First question?"}),
                  Joined({"Read the text carefully.", "A farmer owns a field.", "Second question?"}),
                  Joined({"Read the text carefully.", "A farmer owns a field.", "Third question?"})}));
    const std::vector<std::vector<std::string>> answers{{"yes", "no"}, {"x", "y"}, {"p", "q"}};
    for (int i = 0; i < 3; ++i)
    {
        CBaseItem* q = book.Item(i);
        ASSERT_EQ(q->GetAnswerCount(), 2) << i;
        for (int a = 0; a < 2; ++a)
        {
            EXPECT_EQ(Plain(AnswerOf(q, a)->AnswerText), answers[i][a]);
            EXPECT_EQ(AnswerOf(q, a)->Correct, "0");
            EXPECT_EQ(AnswerOf(q, a)->ID, a + 1);
        }
    }
    // One record-added entry per question, and the last one made is current.
    EXPECT_EQ(book.items.GetBackupItem().GetCount(), 3);
    EXPECT_EQ(book.items.GetCurrentItem(), book.Item(2));
}

TEST(QuestionsParser, QuestionsGoInOrderAfterTheCurrentOne)
{
    ParserBook book;
    BookBuilder(book.items).multipleChoice("before", {"a"}, 0).multipleChoice("after", {"a"}, 0);
    book.items.SetCurrentMode(eamEditMode, true);
    book.items.First();
    PasteBuilder paste;
    paste.lines({"1. One?", "a. x", "", "2. Two?", "a. y"});
    ASSERT_TRUE(ParseMany(book, paste).ok);
    EXPECT_EQ(Questions(book.items), (std::vector<std::string>{"before", "One?", "Two?", "after"}));
}

struct SRangeCase
{
    const char* name;
    std::string text;
    bool read;
    std::vector<std::int32_t> numbers; // afterwards; the list starts as {99}
};

class PassageRange : public testing::TestWithParam<SRangeCase>
{
};

TEST_P(PassageRange, ReadsTheNamedQuestions)
{
    std::vector<std::int32_t> numbers{99};
    EXPECT_EQ(GetPassageQuestionRange(GetParam().text, numbers), GetParam().read);
    EXPECT_EQ(numbers, GetParam().numbers);
}

const std::string kUse = "use the following information to answer ";

INSTANTIATE_TEST_SUITE_P(
    Cases, PassageRange,
    testing::Values(
        SRangeCase{"Through", kUse + "questions 5 through 7.", true, {5, 6, 7}},
        SRangeCase{"And", kUse + "questions 12 and 13.", true, {12, 13}},
        SRangeCase{"AndNamesOnlyTheTwo", kUse + "questions 3 and 9", true, {3, 9}},
        SRangeCase{"Hyphen", kUse + "questions 5-7", true, {5, 6, 7}},
        SRangeCase{"TextAfterTheSecondNumber", kUse + "questions 5 to 6 below", true, {5, 6}},
        SRangeCase{"OneQuestion", kUse + "question 5.", false, {}},
        SRangeCase{"Falling", kUse + "questions 7 and 5", false, {}},
        SRangeCase{"Equal", kUse + "questions 5 through 5", false, {}},
        SRangeCase{"Zero", kUse + "questions 0 through 3", false, {}},
        SRangeCase{"NoNumbers", kUse + "the questions below", false, {}},
        SRangeCase{"OtherPhraseLeavesTheNumbers", "read the passage for questions 1 to 3", false, {99}},
        SRangeCase{"UpperCaseIsNotThePhrase", "Use the following information: 1 to 3", false, {99}},
        SRangeCase{"TooManyDigits", kUse + "questions 1 through 99999999999999", false, {}},
        SRangeCase{"RangeTooWide", kUse + "questions 1 through 2000000000", false, {}}),
    [](const testing::TestParamInfo<SRangeCase>& info) { return std::string(info.param.name); });

TEST(QuestionsParser, HeaderWords)
{
    struct SCase
    {
        const char* text;
        bool any;
        bool chapters;
    };
    const SCase cases[] = {
        {"chapter 2", true, true},     {"passage 1", true, true},          {"section 3", true, false},
        {"all sections", true, false}, {"sections 1-4", true, false},      {"the chapter", false, false},
        {"Chapter 2", false, false},   {"all the sections", false, false}, {"", false, false},
    };
    for (const SCase& c : cases)
    {
        EXPECT_EQ(IsCommonHeader(c.text, false), c.any) << c.text;
        EXPECT_EQ(IsCommonHeader(c.text, true), c.chapters) << c.text;
    }
}

// How header lines, shared text and passage instructions reach the questions that follow.
struct SHeaderCase
{
    const char* name;
    std::function<void(PasteBuilder&)> paste;
    std::vector<std::string> layers;
    std::vector<std::string> questions;
};

class QuestionsParserHeaders : public testing::TestWithParam<SHeaderCase>
{
};

TEST_P(QuestionsParserHeaders, SharedTexts)
{
    ParserBook book;
    PasteBuilder paste;
    GetParam().paste(paste);
    ASSERT_TRUE(ParseMany(book, paste).ok);
    EXPECT_EQ(Layers(book.items), GetParam().layers);
    EXPECT_EQ(Questions(book.items), GetParam().questions);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QuestionsParserHeaders,
    testing::Values(
        SHeaderCase{"SectionEmptiesSharedTextsButCountsNoChapter",
                    [](PasteBuilder& p) {
                        p.lines({"Intro.", "1. Q1?", "a. x", ""}).bold("Section 3").lines({"2. Q2?", "a. y"});
                    },
                    {"1", "2"},
                    {Joined({"Intro.", "Q1?"}), "Q2?"}},
        SHeaderCase{"ChapterAndPassageCountChapters",
                    [](PasteBuilder& p)
                    {
                        p.bold("Chapter 2").lines({"15. Q1?", "a. x", ""}).bold("Passage 1");
                        p.lines({"5. Q2?", "a. y", ""}).bold("Chapter 9").lines({"7. Q3?", "a. z"});
                    },
                    {"1.15", "2.5", "3.7"},
                    {"Q1?", "Q2?", "Q3?"}},
        SHeaderCase{"NumberWithoutChapter",
                    [](PasteBuilder& p) {
                        p.lines({"15. Q?", "a. x"});
                    },
                    {"15"},
                    {"Q?"}},
        SHeaderCase{"PlainChapterLineIsHeaderText",
                    [](PasteBuilder& p) {
                        p.lines({"chapter one", "1. Q?", "a. x"});
                    },
                    {"1"},
                    {Joined({"chapter one", "Q?"})}},
        SHeaderCase{"InstructionNotItalicIsCommonText",
                    [](PasteBuilder& p) {
                        p.lines({"Use the following information to answer questions 1 through 2.", "Text.",
                                 "1. Q?", "a. x"});
                    },
                    {"1"},
                    {Joined({"Use the following information to answer questions 1 through 2.|Text.", "Q?"})}},
        SHeaderCase{"InstructionWithoutRangeIsHeaderText",
                    [](PasteBuilder& p)
                    {
                        p.italic("Use the following information to answer questions 7 and 5.");
                        p.lines({"Text.", "5. Q?", "a. x"});
                    },
                    {"5"},
                    {Joined({"Use the following information to answer questions 7 and 5.|Text.", "Q?"})}},
        SHeaderCase{"QuestionsOutsideThePassageGetTheCommonTextOnly",
                    [](PasteBuilder& p)
                    {
                        p.lines({"Common.", "1. Q1?", "a. x", ""});
                        p.italic("Use the following information to answer questions 2 and 3.");
                        p.lines({"Passage.", "2. Q2?", "a. x", "", "4. Q4?", "a. x", "", "3. Q3?", "a. x"});
                    },
                    {"1", "2", "4", "3"},
                    {Joined({"Common.", "Q1?"}), Joined({"Common.", "Passage.", "Q2?"}),
                     Joined({"Common.", "Q4?"}), Joined({"Common.", "Passage.", "Q3?"})}},
        SHeaderCase{"PassageWithoutCommonText",
                    [](PasteBuilder& p)
                    {
                        p.italic("Use the following information to answer questions 1 through 2.");
                        p.lines({"Passage.", "1. Q1?", "a. x", "", "3. Q3?", "a. x"});
                    },
                    {"1", "3"},
                    {Joined({"Passage.", "Q1?"}), "Q3?"}},
        SHeaderCase{
            "LaterHeaderTextReplacesThePassage",
            [](PasteBuilder& p)
            {
                p.italic("Use the following information to answer questions 1 through 3.");
                p.lines({"First passage.", "1. Q1?", "a. x", "", "Second passage.", "2. Q2?", "a. x"});
            },
            {"1", "2"},
            {Joined({"First passage.", "Q1?"}), Joined({"Second passage.", "Q2?"})}},
        // Two questions with no empty paragraph between them are both made, and a header right after
        // an answer is a header.
        SHeaderCase{"QuestionRightAfterAnAnswerIsNotLost",
                    [](PasteBuilder& p) {
                        p.lines({"1. Q1?", "a. x", "b. y", "2. Q2?", "a. p", "b. q"});
                    },
                    {"1", "2"},
                    {"Q1?", "Q2?"}},
        SHeaderCase{"HeaderRightAfterAnAnswerIsAHeader",
                    [](PasteBuilder& p) {
                        p.lines({"1. Q1?", "a. x"}).bold("Chapter 1").lines({"2. Q2?", "a. y"});
                    },
                    {"1", "1.2"},
                    {"Q1?", "Q2?"}},
        SHeaderCase{"PassageInstructionRightAfterAnAnswerNamesItsQuestions",
                    [](PasteBuilder& p)
                    {
                        p.lines({"1. Q1?", "a. x"})
                            .italic("Use the following information to answer questions 2 through 3.")
                            .lines(
                                {"Passage.", "2. Q2?", "a. x", "", "3. Q3?", "a. y", "", "4. Q4?", "a. z"});
                    },
                    {"1", "2", "3", "4"},
                    {"Q1?", Joined({"Passage.", "Q2?"}), Joined({"Passage.", "Q3?"}), "Q4?"}}),
    [](const testing::TestParamInfo<SHeaderCase>& info) { return std::string(info.param.name); });

// Exams pasted as a word processor puts them on the clipboard. A paragraph right after a question's last
// answer that neither opens a question nor is a bold header line ("Answer: b", a second paragraph of the
// answer) ends the question and belongs to no text; the questions after it stay as they were written.
struct SPastedExam
{
    const char* name;
    const char* file; // under tests/data/interchange/paste
    std::vector<std::string> layers;
};

class QuestionsParserPastedExams : public testing::TestWithParam<SPastedExam>
{
};

TEST_P(QuestionsParserPastedExams, LinesAfterTheLastAnswerGoInFrontOfNoQuestion)
{
    ParserBook book;
    PasteBuilder paste;
    lf::ImportHtml(ReadFile(DataFile(std::string("interchange/paste/") + GetParam().file)), paste.doc, {});
    ASSERT_TRUE(ParseMany(book, paste).ok);
    EXPECT_EQ(Layers(book.items), GetParam().layers);
    EXPECT_EQ(Questions(book.items), (std::vector<std::string>{"First?", "Second?", "Third?"}));
    std::vector<std::vector<std::string>> answers;
    for (int i = 0; i < book.items.GetCount(); ++i)
    {
        answers.emplace_back();
        for (int a = 0; a < book.Item(i)->GetAnswerCount(); ++a)
            answers.back().push_back(Plain(AnswerOf(book.Item(i), a)->AnswerText));
    }
    EXPECT_EQ(answers, (std::vector<std::vector<std::string>>{{"x", "y"}, {"p", "q"}, {"m", "n"}}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QuestionsParserPastedExams,
    testing::Values(SPastedExam{"AnswerLinesAndASecondParagraph", "exam-answer-lines.html", {"1", "2", "3"}},
                    SPastedExam{"BoldChapterRightAfterAnAnswerOrAnAnswerLine",
                                "exam-chapter-after-answer.html",
                                {"1.1", "2.2", "3.3"}}),
    [](const testing::TestParamInfo<SPastedExam>& info) { return std::string(info.param.name); });

// The questions of a parse, each with its number, its text and its answers' texts, as Plain() reads them.
struct SParsedQuestion
{
    std::string number;
    std::string text;
    std::vector<std::string> answers;

    bool operator==(const SParsedQuestion&) const = default;
};

std::ostream& operator<<(std::ostream& out, const SParsedQuestion& q)
{
    out << q.number << " [" << q.text << "]";
    for (const std::string& answer : q.answers)
        out << " {" << answer << "}";
    return out;
}

std::vector<SParsedQuestion> Parsed(ParserBook& book)
{
    std::vector<SParsedQuestion> parsed;
    for (int i = 0; i < book.items.GetCount(); ++i)
    {
        CBaseItem* item = book.Item(i);
        SParsedQuestion q{item->GetLayersStr(), Plain(item->GetQuestionText()), {}};
        for (int a = 0; a < item->GetAnswerCount(); ++a)
            q.answers.push_back(Plain(AnswerOf(item, a)->AnswerText));
        parsed.push_back(q);
    }
    return parsed;
}

// A clipboard of the test's own while it runs.
struct ScopedClipboard
{
    ScopedClipboard() { lf::sys::SetClipboard(&clipboard); }
    ~ScopedClipboard() { lf::sys::SetClipboard(nullptr); }
    ScopedClipboard(const ScopedClipboard&) = delete;
    ScopedClipboard& operator=(const ScopedClipboard&) = delete;
    lf::sys::MemoryClipboard clipboard;
};

// Shapes a real exam has. A paragraph between two answer labels (an answer's second paragraph, a picture
// on a line of its own, an empty paragraph) belongs to the answer before it, and the next label goes on
// with the same question: no answer ever goes in front of another question. A line after the last answer
// is read again as a question only when it begins with a question number ("2."), not with a count
// ("3 apples", "2 marks").
struct SAnswerShape
{
    const char* name;
    void (*build)(PasteBuilder&);
    std::vector<SParsedQuestion> questions;
    SParserOptions options = Letters();
};

class QuestionsParserAnswerShapes : public testing::TestWithParam<SAnswerShape>
{
};

TEST_P(QuestionsParserAnswerShapes, EveryAnswerStaysInItsQuestion)
{
    ParserBook book;
    PasteBuilder paste;
    GetParam().build(paste);
    ASSERT_TRUE(ParseMany(book, paste, GetParam().options).ok);
    EXPECT_EQ(Parsed(book), GetParam().questions);
}

SParserOptions Numbers()
{
    SParserOptions o = Letters();
    o.numberingType = 0;
    return o;
}

SParserOptions Brackets()
{
    SParserOptions o = Numbers();
    o.numberingFormat = 1;
    return o;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QuestionsParserAnswerShapes,
    testing::Values(
        SAnswerShape{"AnswerOverTwoParagraphs",
                     [](PasteBuilder& p) {
                         p.lines({"1. Q?", "a. one", "b. two", "more of b", "c. three", "", "2. R?", "a. x"});
                     },
                     {{"1", "Q?", {"one", "two|more of b", "three"}}, {"2", "R?", {"x"}}}},
        SAnswerShape{"PictureBetweenAnswers",
                     [](PasteBuilder& p)
                     {
                         p.lines({"1. Q?", "a. one"}).picture();
                         p.lines({"b. two", "", "2. R?", "a. x"});
                     },
                     {{"1", "Q?", {"one|", "two"}}, {"2", "R?", {"x"}}}},
        SAnswerShape{"EmptyParagraphBetweenAnswers",
                     [](PasteBuilder& p) {
                         p.lines({"1. Q?", "a. one", "", "b. two", "", "2. R?", "a. x"});
                     },
                     {{"1", "Q?", {"one", "two"}}, {"2", "R?", {"x"}}}},
        SAnswerShape{"CountAfterTheLastAnswer",
                     [](PasteBuilder& p) {
                         p.lines({"1. Q?", "a. one", "b. two", "3 apples", "2. R?", "a. x"});
                     },
                     {{"1", "Q?", {"one", "two"}}, {"2", "R?", {"x"}}}},
        SAnswerShape{"MarksLineBeforeAnEmptyParagraph",
                     [](PasteBuilder& p) {
                         p.lines({"1. Q?", "a. one", "b. two", "2 marks", "", "2. R?", "a. x", "1.5 kg"});
                     },
                     {{"1", "Q?", {"one", "two"}}, {"2", "R?", {"x"}}}},
        SAnswerShape{"QuestionNumberThatIsAlsoTheNextLabelAfterAnEmptyParagraph",
                     [](PasteBuilder& p) {
                         p.lines({"1. Q?", "1. one"}).picture().lines({"2. two", "", "3. R?", "1. x"});
                     },
                     {{"1", "Q?", {"one|", "two"}}, {"3", "R?", {"x"}}},
                     Numbers()},
        // Questions numbered "1)" or "1" and a blank, or both forms mixed with "1.", with and without an
        // empty paragraph between them: the number and its delimiter open the question when its first
        // answer follows, and neither is part of its text.
        SAnswerShape{"NumbersWithABracket",
                     [](PasteBuilder& p) {
                         p.lines({"1) Q?", "a. one", "b. two", "2) R?", "a. x", "b. y", "3) S?", "a. p",
                                  "b. q", "c. r"});
                     },
                     {{"1", "Q?", {"one", "two"}}, {"2", "R?", {"x", "y"}}, {"3", "S?", {"p", "q", "r"}}}},
        SAnswerShape{"NumbersWithABracketAndEmptyParagraphs",
                     [](PasteBuilder& p) {
                         p.lines({"1) Q?", "a. one", "b. two", "", "2) R?", "a. x", "b. y", "", "3) S?",
                                  "a. p", "b. q", "c. r"});
                     },
                     {{"1", "Q?", {"one", "two"}}, {"2", "R?", {"x", "y"}}, {"3", "S?", {"p", "q", "r"}}}},
        SAnswerShape{"NumbersWithBlanksBeforeTheirBracket",
                     [](PasteBuilder& p) {
                         p.lines({"1 ) Q?", "a. one", "b. two", "2 ) R?", "a. x"});
                     },
                     {{"1", "Q?", {"one", "two"}}, {"2", "R?", {"x"}}}},
        SAnswerShape{"NumbersWithABlank",
                     [](PasteBuilder& p) {
                         p.lines({"1 Q?", "a. one", "b. two", "2 R?", "a. x", "b. y", "c. z"});
                     },
                     {{"1", "Q?", {"one", "two"}}, {"2", "R?", {"x", "y", "z"}}}},
        SAnswerShape{"NumbersWithABlankAndAnEmptyParagraph",
                     [](PasteBuilder& p) {
                         p.lines({"1 Q?", "a. one", "b. two", "", "", "2 R?", "", "a. x", "b. y", "c. z"});
                     },
                     {{"1", "Q?", {"one", "two"}}, {"2", "R?", {"x", "y", "z"}}}},
        SAnswerShape{"MixedNumbers",
                     [](PasteBuilder& p) {
                         p.lines({"1. Q?", "a. one", "b. two", "2) R?", "a. x", "b. y", "3. S?", "a. p"});
                     },
                     {{"1", "Q?", {"one", "two"}}, {"2", "R?", {"x", "y"}}, {"3", "S?", {"p"}}}},
        SAnswerShape{"MixedNumbersWithAnEmptyParagraph",
                     [](PasteBuilder& p) {
                         p.lines({"1. Q?", "a. one", "b. two", "2) R?", "a. x", "b. y", "", "3. S?", "a. p"});
                     },
                     {{"1", "Q?", {"one", "two"}}, {"2", "R?", {"x", "y"}}, {"3", "S?", {"p"}}}},
        // Counts that no answer label follows open no question: after a question they belong to no text,
        // before the first one they are text in front of it.
        SAnswerShape{"CountsWithABlankBeforeAQuestionNumberedWithABracket",
                     [](PasteBuilder& p) {
                         p.lines({"1) Q?", "a. one", "b. two", "2 marks", "1.5 kg", "2) R?", "a. x"});
                     },
                     {{"1", "Q?", {"one", "two"}}, {"2", "R?", {"x"}}}},
        SAnswerShape{"CountBeforeTheFirstQuestionIsTextInFrontOfIt",
                     [](PasteBuilder& p) {
                         p.lines({"3 apples", "1) Q?", "a. one"});
                     },
                     {{"1", Joined({"3 apples", "Q?"}), {"one"}}}},
        // A numbered question without answers between choice questions, or last, is a question of its
        // own with no answers; numbered statements right under a question stay in its text.
        SAnswerShape{"OpenQuestionBetweenChoiceQuestions",
                     [](PasteBuilder& p) {
                         p.lines({"1. Q?", "a. one", "b. two", "", "2. R?", "", "3. S?", "a. x", "b. y"});
                     },
                     {{"1", "Q?", {"one", "two"}}, {"2", "R?", {}}, {"3", "S?", {"x", "y"}}}},
        SAnswerShape{"OpenQuestionsInARowNumberedWithABracket",
                     [](PasteBuilder& p) {
                         p.lines({"1) Q?", "", "2) R?", "more of R", "", "3) S?", "a. x", "", "4) T?"});
                     },
                     {{"1", "Q?", {}}, {"2", "R?|more of R", {}}, {"3", "S?", {"x"}}, {"4", "T?", {}}}},
        SAnswerShape{"NumberedStatementsUnderAQuestionStayInItsText",
                     [](PasteBuilder& p)
                     {
                         p.lines({"1. Which are true?", "1. The sky is blue.", "2. Grass is green.",
                                  "a. 1 only", "b. both", "", "2. R?", "a. x"});
                     },
                     {{"1", "Which are true?|1. The sky is blue.|2. Grass is green.", {"1 only", "both"}},
                      {"2", "R?", {"x"}}}},
        // A paragraph that the next expected label follows stays in the answer before it, whatever it
        // begins with; only a paragraph that begins with the next expected label is the next answer.
        SAnswerShape{"NumberedLineBetweenTwoAnswers",
                     [](PasteBuilder& p) {
                         p.lines({"1. Q?", "a. one", "2. words", "b. two", "c. three", "", "3. R?", "a. x"});
                     },
                     {{"1", "Q?", {"one|2. words", "two", "three"}}, {"3", "R?", {"x"}}}},
        SAnswerShape{"AnswersNumberedInTheQuestionsOwnForm",
                     [](PasteBuilder& p) {
                         p.lines({"1) Q?", "1) one", "2) two", "2) R?", "1) x", "2) y"});
                     },
                     {{"1", "Q?", {"one", "two"}}, {"2", "R?", {"x", "y"}}},
                     Brackets()},
        // After an empty paragraph in a question's text, statements numbered from 1 again stay in it; the
        // next question number opens the next question.
        SAnswerShape{"StatementsAfterAnEmptyParagraphStayInTheText",
                     [](PasteBuilder& p) {
                         p.lines({"1. Which are true?", "", "1. The sky is blue.", "2. Grass is green.",
                                  "a. 1 only", "b. both"});
                     },
                     {{"1", "Which are true?||1. The sky is blue.|2. Grass is green.", {"1 only", "both"}}}},
        SAnswerShape{"OpenQuestionsNumberedOnAfterEmptyParagraphs",
                     [](PasteBuilder& p) {
                         p.lines({"1. A?", "", "2. B?", "", "3. C?", "a. x"});
                     },
                     {{"1", "A?", {}}, {"2", "B?", {}}, {"3", "C?", {"x"}}}},
        // Answers numbered like the questions: a paragraph that the first label follows opens a question,
        // also when it is the next expected label.
        SAnswerShape{"AnswersInTheQuestionsOwnFormOverThreeQuestions",
                     [](PasteBuilder& p) {
                         p.lines({"1) Q?", "1) a", "2) b", "2) R?", "1) c", "2) d", "3) S?", "1) e", "2) f"});
                     },
                     {{"1", "Q?", {"a", "b"}}, {"2", "R?", {"c", "d"}}, {"3", "S?", {"e", "f"}}},
                     Brackets()},
        // A header line or passage instruction after an empty paragraph ends a question without answers.
        SAnswerShape{"ChapterHeaderAfterAnOpenQuestion",
                     [](PasteBuilder& p)
                     {
                         p.bold("Chapter 1")
                             .lines({"1. Which colour is the sky?", "a. blue", "b. green", "",
                                     "2. Explain why the sky is blue.", ""});
                         p.bold("Chapter 2").lines({"3. Which is a planet?", "a. Mars", "b. Moon"});
                     },
                     {{"1.1", "Which colour is the sky?", {"blue", "green"}},
                      {"1.2", "Explain why the sky is blue.", {}},
                      {"2.3", "Which is a planet?", {"Mars", "Moon"}}}},
        SAnswerShape{"PassageInstructionAfterAnOpenQuestion",
                     [](PasteBuilder& p)
                     {
                         p.lines({"1. Q?", "a. x", "", "2. Explain.", ""})
                             .italic("Use the following information to answer questions 3 through 4.")
                             .lines({"Passage.", "3. S?", "a. y"});
                     },
                     {{"1", "Q?", {"x"}}, {"2", "Explain.", {}}, {"3", Joined({"Passage.", "S?"}), {"y"}}}},
        // A paragraph that begins with a count is text like any other after an empty paragraph.
        SAnswerShape{"CountAfterAnEmptyParagraphGoesInFront",
                     [](PasteBuilder& p)
                     {
                         p.lines({"1. Q?", "a. one", "", "1.5 kg of flour is in the bag.", "2. R?", "a. x",
                                  "", "kg of flour", "3. S?", "a. y"});
                     },
                     {{"1", "Q?", {"one"}},
                      {"2", Joined({"1.5 kg of flour is in the bag.", "R?"}), {"x"}},
                      {"3", Joined({"kg of flour", "S?"}), {"y"}}}}),
    [](const testing::TestParamInfo<SAnswerShape>& info) { return std::string(info.param.name); });

// The rule that decides how a paragraph is read where the parser stands, row by row of its table
// (PasteDocument.h).
TEST(QuestionsParser, OneRuleDecidesHowAParagraphIsRead)
{
    using lf::parsers::detail::EPasteRead;
    using lf::parsers::detail::EPasteRole;
    using lf::parsers::detail::EPasteWhere;
    constexpr EPasteWhere kBefore = EPasteWhere::BeforeQuestion;
    constexpr EPasteWhere kText = EPasteWhere::QuestionText;
    constexpr EPasteWhere kAnswer = EPasteWhere::Answer;
    constexpr EPasteWhere kAfter = EPasteWhere::AfterAnswer;
    constexpr EPasteRead kOpens = EPasteRead::Opens;
    constexpr EPasteRead kAlone = EPasteRead::OpensAlone;
    constexpr EPasteRead kAnswerNext = EPasteRead::NextAnswer;
    constexpr EPasteRead kStays = EPasteRead::Stays;
    constexpr EPasteRead kHeader = EPasteRead::Header;
    constexpr EPasteRead kEnds = EPasteRead::Ends;
    constexpr EPasteRead kLeftOut = EPasteRead::LeftOut;
    struct SRow
    {
        EPasteWhere where;
        const char* paragraph;
        bool header;
        bool afterEmpty;
        const char* following;
        bool labelAhead;
        const char* openNumber;
        const char* firstLabel;
        const char* nextLabel;
        EPasteRead read;
        const char* afterFollowing = ""; // the paragraph after the following one
        EPasteRole role = EPasteRole::None;
        bool followingOpens = false;
    };
    const EPasteRole kQ = EPasteRole::Question;
    const EPasteRole kA = EPasteRole::Answer;
    const EPasteRole kT = EPasteRole::Text;
    const SRow rows[] = {
        // a paragraph the numbering gave a role is read by it, wherever the parser stands
        {kText, "3. S?", false, false, "a. x", false, "2", "a.", "a.", kOpens, "", kQ},
        {kAnswer, "2. R?", false, false, "b. y", false, "", "a.", "b.", kOpens, "", kQ},
        {kAnswer, "b. y", false, false, "", false, "", "a.", "b.", kAnswerNext, "", kA},
        {kBefore, "a. x", false, false, "", false, "", "a.", "a.", kStays, "", kA},
        {kText, "1. The sky is blue.", false, false, "a. x", false, "2", "a.", "a.", kStays, "", kT},
        {kAnswer, "7. words", false, false, "b. y", true, "", "a.", "b.", kStays, "", kT},
        {kAnswer, "1. b", false, true, "2. c", false, "", "a.", "c.", kEnds, "", kT},
        {kAfter, "2. c", false, false, "", false, "", "a.", "a.", kLeftOut, "", kT},
        // in an answer, a next label that the numbering made a question keeps nothing in the answer
        {kAnswer, "3 marks", false, false, "3. R?", false, "", "1.", "3.", kEnds, "#", EPasteRole::None,
         true},
        // before a question: a header line or passage instruction
        {kBefore, "Chapter 2", true, false, "1. Q?", false, "", "a.", "a.", kHeader},
        // before a question: a number in any form that the first label follows
        {kBefore, "2. R?", false, false, "a. x", false, "", "a.", "a.", kOpens},
        {kBefore, "2) R?", false, false, "a. x", false, "", "a.", "a.", kOpens},
        {kBefore, "2 R?", false, false, "a. x", false, "", "a.", "a.", kOpens},
        {kBefore, "3 marks", false, true, "1. x", false, "", "1.", "1.", kOpens},
        // a label is followed by a blank or the paragraph's end: "1.5" is a number
        {kBefore, "3 marks", false, true, "1.5 kg of flour.", false, "", "1.", "1.", kStays},
        {kBefore, "2. R?", false, false, "a.", false, "", "a.", "a.", kOpens},
        // before a question: the point or bracket form whatever follows (a question without answers)
        {kBefore, "2. R?", false, true, "3. S?", false, "", "a.", "a.", kAlone},
        {kBefore, "2 ) R?", false, false, "", false, "", "a.", "a.", kAlone},
        // before a question: anything else is text in front
        {kBefore, "Read the text.", false, true, "a. x", false, "", "a.", "a.", kStays},
        {kBefore, "2x R?", false, false, "a. x", false, "", "a.", "a.", kStays},
        {kBefore, "3 apples", false, false, "1) Q?", false, "", "a.", "a.", kStays},
        {kBefore, "1.5 kg of flour is in the bag.", false, true, "2. R?", false, "", "a.", "a.", kStays},
        // question text: the first label is its first answer, "1.5" is not
        {kText, "1. x", false, true, "2. y", false, "1", "1.", "1.", kAnswerNext},
        {kText, "1.5 kg were bought.", false, false, "1. 1 kg", false, "1", "1.", "1.", kStays},
        // question text: a header after an empty paragraph ends it, whatever follows
        {kText, "Chapter 2", true, true, "a. x", false, "2", "a.", "a.", kEnds},
        {kText, "Use the following information to answer questions 3 through 4.", true, true, "Text.", false,
         "2", "a.", "a.", kEnds},
        // question text: a header right under it ends it unless its first label follows
        {kText, "Section 2", true, false, "3. S?", false, "2", "a.", "a.", kEnds},
        {kText, "Section 2 of the act", true, false, "a. x", false, "2", "a.", "a.", kStays},
        // question text: after an empty paragraph, a number in any form that the first label follows
        {kText, "3. S?", false, true, "a. x", false, "2", "a.", "a.", kOpens},
        {kText, "7 S?", false, true, "a. x", false, "2", "a.", "a.", kOpens},
        // question text: after an empty paragraph, the next question number in the point or bracket form
        {kText, "3) S?", false, true, "4) T?", false, "2", "a.", "a.", kAlone},
        {kText, "2. B?", false, true, "", false, "1", "a.", "a.", kAlone},
        // question text: anything else is its text (statements from 1 again, a number not the next one)
        {kText, "1. The sky is blue.", false, true, "2. Grass is green.", false, "1", "a.", "a.", kStays},
        {kText, "5. S?", false, true, "", false, "2", "a.", "a.", kStays},
        {kText, "2. Grass is green.", false, false, "a. 1 only", false, "1", "a.", "a.", kStays},
        {kText, "3 apples", false, true, "more", false, "2", "a.", "a.", kStays},
        // in an answer: a number in any form that the first label follows, the next label too
        {kAnswer, "2) R?", false, false, "1) x", false, "", "1)", "3)", kOpens},
        {kAnswer, "2 R?", false, false, "a. x", false, "", "a.", "c.", kOpens},
        {kAnswer, "3) S?", false, false, "1) e", false, "", "1)", "3)", kOpens},
        {kAnswer, "2) R?", false, false, "1) x", false, "", "1)", "2)", kOpens},
        // in an answer: the next label is the next answer
        {kAnswer, "3. R?", false, false, "4. S?", false, "", "1.", "3.", kAnswerNext},
        {kAnswer, "3) three", false, true, "4) four", false, "", "1)", "3)", kAnswerNext},
        {kAnswer, "1.5 kg", false, false, "", false, "", "1.", "1.", kEnds},
        // in an answer: what the next label follows stays in the answer
        {kAnswer, "2. words", false, false, "b. two", false, "", "a.", "b.", kStays},
        {kAnswer, "2. words", false, true, "b. two", false, "", "a.", "b.", kStays},
        {kAnswer, "Section B", true, false, "b. two", false, "", "a.", "b.", kStays},
        // in an answer: the next label that the first label follows opens a question, so it keeps nothing
        {kAnswer, "2. Explain.", false, true, "3. S?", false, "", "1.", "3.", kAlone, "1. x"},
        {kAnswer, "2. words", false, true, "3. three", false, "", "1.", "3.", kStays, "4. four"},
        // in an answer: the point or bracket form after an empty paragraph
        {kAnswer, "2. R?", false, true, "3. S?", false, "", "a.", "c.", kAlone},
        {kAnswer, "2. R?", false, true, "more", true, "", "a.", "c.", kAlone},
        // in an answer: anything, a header too, when the next label comes before anything that opens
        {kAnswer, "more words", false, false, "Section B", true, "", "a.", "b.", kStays},
        {kAnswer, "Section B", true, true, "more", true, "", "a.", "b.", kStays},
        {kAnswer, "2. words", false, false, "3. R?", true, "", "a.", "c.", kStays},
        // in an answer: anything else ends the question
        {kAnswer, "2. words", false, false, "3. R?", false, "", "a.", "c.", kEnds},
        {kAnswer, "2 marks", false, true, "2. R?", false, "", "a.", "c.", kEnds},
        {kAnswer, "Answer: b", false, false, "a. x", false, "", "a.", "c.", kEnds},
        {kAnswer, "Chapter 2", true, false, "3. S?", false, "", "a.", "c.", kEnds},
        // right after the paragraph that ended a question: a header, a question or left out
        {kAfter, "Chapter 2", true, false, "3. S?", false, "", "a.", "a.", kHeader},
        {kAfter, "2) R?", false, false, "a. x", false, "", "a.", "a.", kOpens},
        {kAfter, "2 R?", false, false, "a. x", false, "", "a.", "a.", kOpens},
        {kAfter, "2. R?", false, false, "", false, "", "a.", "a.", kAlone},
        {kAfter, "2. Which are true?", false, false, "1. The sky is blue.", false, "", "a.", "a.", kAlone},
        {kAfter, "1.5 kg", false, false, "2) R?", false, "", "a.", "a.", kLeftOut},
        {kAfter, "Explanation: because.", false, false, "", false, "", "a.", "a.", kLeftOut},
    };
    for (const SRow& row : rows)
    {
        lf::parsers::detail::SPasteLook look;
        look.trimmed = row.paragraph;
        look.header = row.header;
        look.afterEmpty = row.afterEmpty;
        look.following = row.following;
        look.labelAhead = row.labelAhead;
        look.openNumber = row.openNumber;
        look.afterFollowing = row.afterFollowing;
        look.role = row.role;
        look.followingOpens = row.followingOpens;
        EXPECT_EQ(lf::parsers::detail::ReadParagraphAt(row.where, look, row.firstLabel, row.nextLabel),
                  row.read)
            << static_cast<int>(row.where) << " [" << row.paragraph << "] empty before " << row.afterEmpty
            << " then [" << row.following << "]";
    }
}

// The fuzz inputs that showed answers put in front of the next question, a line after the last answer
// read as a question, questions numbered "1)" or "1" lost into an answer or another question's text or
// keeping their ")", and the paste fuzz target's own seed with a picture between answers.
TEST(QuestionsParser, FuzzInputsKeepEveryAnswerInItsQuestion)
{
    struct SCase
    {
        std::string file;
        std::vector<SParsedQuestion> questions;
    };
    const SCase cases[] = {
        {DataFile("fuzz/pasteq-answerpara-1.txt"),
         {{"1", "Q?", {"one", "two|second paragraph of b", "three"}}, {"2", "R?", {"x"}}}},
        {DataFile("fuzz/pasteq-picpara-1.txt"), {{"1", "Q?", {"one|", "two"}}, {"2", "R?", {"x"}}}},
        {DataFile("fuzz/pasteq-numbered-1.txt"), {{"1", "Q?", {"one", "two"}}, {"2", "R?", {"x"}}}},
        {DataFile("fuzz/pasteq-bracket-1.txt"),
         {{"1", "Q?", {"alpha", "beta"}},
          {"2", "R?", {"gamma", "delta"}},
          {"3", "S?", {"eps", "zeta", "eta"}}}},
        {DataFile("fuzz/pasteq-blank-1.txt"),
         {{"1", "Q?", {"alpha", "beta"}}, {"2", "R?", {"gamma", "delta", "eps"}}}},
        {DataFile("fuzz/pasteq-mixed-1.txt"),
         {{"1", "Q?", {"alpha", "beta"}}, {"2", "R?", {"gamma", "delta"}}, {"3", "S?", {"eps"}}}},
        {DataFile("fuzz/pasteq-parenq-1.txt"), {{"1", "Q?", {"one", "two"}}, {"2", "R?", {"x"}}}},
        {DataFile("fuzz/pasteq-openq-1.txt"),
         {{"1", "Q?", {"one", "two"}}, {"2", "R?", {}}, {"3", "S?", {"x", "y"}}}},
        {DataFile("fuzz/pasteq-numberedline-1.txt"),
         {{"1", "Q?", {"one|2. words", "two", "three"}}, {"3", "R?", {"x"}}}},
        {DataFile("fuzz/pasteq-numberedline-2.txt"),
         {{"1", "Q?", {"one", "two|2. R?", "three"}}, {"3", "S?", {"x"}}}},
        // A question right after the last answer of the one before, with or without answers of its own,
        // numbered statements under it, or numbered in the answers' own form.
        {DataFile("fuzz/pasteq-openafter-1.txt"),
         {{"1", "Q?", {"one"}}, {"2", "R?", {}}, {"3", "S?", {"x"}}}},
        {DataFile("fuzz/pasteq-openafter-last.txt"),
         {{"1", "Q?", {"one", "two"}}, {"2", "Explain why.", {}}}},
        {DataFile("fuzz/pasteq-stmt-1.txt"),
         {{"1", "Which is red?", {"sky", "blood"}},
          {"2", "Which are true?|1. The sky is blue.|2. Grass is green.", {"1 only", "both"}}}},
        {DataFile("fuzz/pasteq-openafter-own.txt"), {{"1", "Q?", {"one"}}, {"2", "R?", {"x", "y"}}}},
        // A header among the paragraphs up to the next label stays in the answer.
        {DataFile("fuzz/pasteq-header-1.txt"),
         {{"1", "Q?", {"one|more words|Section B", "two"}}, {"2", "R?", {"x"}}}},
        {DataFile("fuzz/pasteq-header-2.txt"),
         {{"1", "Q?", {"one|2. words|Section B", "two"}}, {"2", "R?", {"x"}}}},
        {DataFile("fuzz/pasteq-header-3.txt"), {{"1", "Q?", {"one||Section B", "two"}}, {"2", "R?", {"x"}}}},
        // "1.5" is a number, not the label "1.".
        {DataFile("fuzz/pasteq-decimal-2.txt"),
         {{"1", "How much flour is left?|1.5 kg were bought and 0.5 kg used.", {"1 kg", "2 kg"}},
          {"2", "R?", {"x", "y"}}}},
        {DataFile("fuzz/pasteq-decimal-1.txt"),
         {{"1", "Q?", {"one", "two"}}, {"2", Joined({"3 marks|1.5 kg of flour.", "R?"}), {"x"}}}},
        // The lines after the last answer up to an empty paragraph are left out.
        {DataFile("fuzz/pasteq-explanation-1.txt"),
         {{"1", "Q?", {"one", "two"}}, {"2", "R?", {"x"}}, {"3", "S?", {"y"}}}},
        // A question without answers is kept whatever stands between the other questions' numbers and
        // their first labels; numbered instructions, a passage's list and a block numbered otherwise open
        // no question; a no-break space after a label or number is a blank.
        {DataFile("fuzz/pasteq-openlost-1.txt"), {{"1", "Q?|more", {"x"}}, {"2", "R?", {}}}},
        {DataFile("fuzz/pasteq-openlost-picture.txt"),
         {{"1", "Q?|", {"x"}}, {"2", "R?", {}}, {"3", "S?|", {"z"}}}},
        {DataFile("fuzz/pasteq-openlost-selectone.txt"),
         {{"1", "Q?|Select one:", {"x", "y"}},
          {"2", "Explain why.", {}},
          {"3", "S?|Select one:", {"z", "w"}}}},
        {DataFile("fuzz/pasteq-listopens-1.txt"),
         {{"1", Joined({"Instructions:|1. Answer all questions.|2. Use a pencil.", "Q?"}), {"x", "y"}},
          {"2", Joined({"Instructions:|1. Answer all questions.|2. Use a pencil.", "R?"}), {"z", "w"}}}},
        {DataFile("fuzz/pasteq-listopens-bracket.txt"),
         {{"1", Joined({"Read the text below.|1) first point|2) second point", "Q?"}), {"x", "y"}}}},
        {DataFile("fuzz/pasteq-listopens-answers.txt"),
         {{"1", "Q?", {"x", "y"}}, {"3", Joined({"Question 2: R?|1) z|2) w", "S?"}), {"u", "v"}}}},
        {DataFile("fuzz/pasteq-nbsplabel-1.txt"), {{"1", "Q?", {"x", "y"}}, {"2", "R?", {"z"}}}},
        {DataFile("fuzz/pasteq-nbspnumber-1.txt"), {{"1", "Q?", {"x", "y"}}, {"2", "R?", {"z"}}}},
        // Numbers that start again or go down, a second exam after a plain or bold line, statements,
        // numbered instructions, answers in the "1)" form among questions numbered "1.", and answer keys.
        {DataFile("fuzz/pasteq-restart-selectone.txt"),
         {{"1", "First question?", {"x1", "y1"}},
          {"2", "Second question?|Select one:", {"x2", "y2"}},
          {"1", "Third question?|Select one:", {"x3", "y3"}},
          {"2", "Fourth question?", {"x4", "y4"}}}},
        {DataFile("fuzz/pasteq-restart-bold.txt"),
         {{"1", "Q1?", {"x", "y"}},
          {"2", "Q2?", {"z", "w"}},
          {"1",
           Joined({"Part B", "Which are true?|1. The sky is blue.|2. Grass is green."}),
           {"1 only", "both"}},
          {"2", Joined({"Part B", "Explain why."}), {}},
          {"3", Joined({"Part B", "R?"}), {"u", "v"}}}},
        {DataFile("fuzz/pasteq-restart-plain.txt"),
         {{"1", "Q1?", {"x", "y"}},
          {"2", "Q2?", {"z", "w"}},
          {"1",
           Joined({"Exam 2", "Which are true?|1. The sky is blue.|2. Grass is green."}),
           {"1 only", "both"}},
          {"2", Joined({"Exam 2", "Explain why."}), {}},
          {"3", Joined({"Exam 2", "R?"}), {"u", "v"}}}},
        {DataFile("fuzz/pasteq-backward-1.txt"),
         {{"1", "Q1?", {"x"}},
          {"5", "Which are true?|1. The sky is blue.|2. Grass is green.|3. Snow is white.", {"all", "none"}},
          {"4", "R?", {"y", "z"}}}},
        {DataFile("fuzz/pasteq-instr-selectone-1.txt"),
         {{"1",
           Joined({"Instructions:|1. Answer all questions.|2. Use a pencil.", "Q?|Select one:"}),
           {"x", "y"}},
          {"2",
           Joined({"Instructions:|1. Answer all questions.|2. Use a pencil.", "R?|Select one:"}),
           {"z", "w"}}}},
        {DataFile("fuzz/pasteq-instructions-header.txt"),
         {{"1",
           Joined(
               {"Biology exam|Instructions:|1. Write your name on every page.|2. Answer every question.|Part "
                "A: Cells",
                "Which organelle makes ATP?"}),
           {"Nucleus", "Mitochondrion"}},
          {"2",
           Joined(
               {"Biology exam|Instructions:|1. Write your name on every page.|2. Answer every question.|Part "
                "A: Cells",
                "Which structure is in plant cells only?"}),
           {"Cell wall", "Cell membrane"}}}},
        {DataFile("fuzz/pasteq-ownmix-1.txt"),
         {{"1",
           Joined({"Q1. Intro?|1) u||Question 2: W?|1) v1|2) v2|3) v3|4) v4",
                   "Which are true?|i. A is true.|ii. B is true."}),
           {"a1", "a2", "a3", "a4"}}}},
        {DataFile("fuzz/pasteq-keyown-1.txt"),
         {{"1", "Q1?", {"x", "y"}}, {"2", "Q2?", {"z", "w"}}, {"3", "Q3?", {"u", "v"}}}},
        {DataFile("fuzz/pasteq-keyafteropen-1.txt"), {{"1", "Q?", {"x", "y"}}, {"2", "Explain why.", {}}}},
        // An open question's text ends at the empty paragraph after it: the passage after that goes in front
        // of the questions that follow.
        {DataFile("fuzz/pasteq-passage-after-open.txt"),
         {{"3", "Which fuel powered most early factories?", {"Oil", "Coal"}},
          {"4", "Explain why canals were built.", {}},
          {"5",
           Joined(
               {"Use the following information to answer questions 5 through 6|In 1830 a mill worker worked "
                "fourteen hours a day.",
                "According to the passage, how long was a working day?"}),
           {"8 hours", "14 hours"}},
          {"6",
           Joined(
               {"Use the following information to answer questions 5 through 6|In 1830 a mill worker worked "
                "fourteen hours a day.",
                "According to the passage, who worked in the mills?"}),
           {"Only men", "Men, women and children"}}}},
        {DataFile("../fuzz/corpus/paste_questions/brackets-runs-picture"),
         {{"1", "Q?", {"one more|", "two"}}, {"2", "R?", {"three"}}}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.file);
        const std::string input = ReadFile(c.file);
        ASSERT_FALSE(input.empty());
        ParserBook book;
        PasteBuilder paste;
        lf::fuzz::AddPastedLines(paste.doc, std::string_view(input).substr(1));
        ASSERT_TRUE(
            ParseMany(book, paste, lf::fuzz::PastedLinesOptions(static_cast<unsigned char>(input[0]))).ok);
        EXPECT_EQ(Parsed(book), c.questions);
    }
}

// An exam written in a word processor and saved as HTML by it (tests/data/writer/README.md), put on the
// clipboard as HTML and pasted as a whole exam: every question has its own answers, the second paragraph
// of an answer and the picture between two answers included, and neither "2 marks" nor a line that begins
// with a count opens a question; the same with its questions numbered "1)" or "1" and a blank.
class QuestionsParserWriterExam : public testing::TestWithParam<const char*>
{
};

TEST_P(QuestionsParserWriterExam, PastedAsHtmlKeepsEveryAnswerInItsQuestion)
{
    ScopedClipboard scoped;
    lf::sys::MemoryClipboard& clipboard = scoped.clipboard;
    clipboard.SetData(lf::sys::kClipboardHtml, ReadFile(DataFile(std::string("writer/") + GetParam())));

    std::vector<std::string> asked;
    const auto picture = [&asked](const std::string& source, int, int, bool) -> lf::SRichPicture
    {
        asked.push_back(source);
        return {ReadFile(DataFile("writer/" + source)), "png"};
    };
    ParserBook book;
    PasteBuilder paste;
    ASSERT_TRUE(PasteClipboardIntoScratch(paste.doc, picture, true));
    ASSERT_TRUE(ParseMany(book, paste).ok);
    EXPECT_EQ(asked, (std::vector<std::string>{"exam_html_13492dcb9c794c15.png"}));
    EXPECT_EQ(Parsed(book),
              (std::vector<SParsedQuestion>{
                  {"1",
                   "Which planet is closest to the Sun?",
                   {"Mercury", "Venus, the second planet,|which is also the hottest one.", "Earth"}},
                  {"2", "Which shape is drawn on the card?", {"A circle|", "A square", "A triangle"}},
                  {"3", "What is 3 + 4?", {"7", "8"}},
              }));
    // The picture is the second paragraph of the first answer of question 2.
    lf::RichDocument answer;
    SetXMLToRE(AnswerOf(book.Item(1), 0)->AnswerText, answer, true, false, false);
    EXPECT_TRUE(std::any_of(answer.content.items.begin(), answer.content.items.end(),
                            [](const lf::SRichItem& item) { return item.styleNo == lf::kRichStylePicture; }));
}

INSTANTIATE_TEST_SUITE_P(Numberings, QuestionsParserWriterExam,
                         testing::Values("exam.html", "exam-bracket.html", "exam-blank.html"),
                         [](const testing::TestParamInfo<const char*>& info)
                         {
                             const std::string file = info.param;
                             return file == "exam.html"           ? std::string("Point")
                                    : file == "exam-bracket.html" ? std::string("Bracket")
                                                                  : std::string("Blank");
                         });

// An exam that mixes choice questions with open ones, written in a word processor and saved as HTML by it
// (tests/data/writer/README.md): the open questions are questions of their own without answers, the
// numbered statements stay in their question's text, the marks line after an answer is left out and the
// count line after an empty paragraph goes in front of the questions that follow it.
TEST(QuestionsParser, WriterExamMixingChoiceAndOpenQuestions)
{
    ScopedClipboard scoped;
    lf::sys::MemoryClipboard& clipboard = scoped.clipboard;
    clipboard.SetData(lf::sys::kClipboardHtml, ReadFile(DataFile("writer/exam-mixed.html")));
    ParserBook book;
    PasteBuilder paste;
    ASSERT_TRUE(PasteClipboardIntoScratch(paste.doc, {}, true));
    ASSERT_TRUE(ParseMany(book, paste).ok);
    const std::string flour = "1.5 kg of flour is in the bag.";
    EXPECT_EQ(Parsed(book),
              (std::vector<SParsedQuestion>{
                  {"1", "Which planet is closest to the Sun?", {"Mercury", "Venus", "Earth"}},
                  {"2", "Name the largest ocean on Earth.", {}},
                  {"3",
                   "Which of these statements are true?|1. Water boils at 100 \u00b0C at sea level.|2. Ice "
                   "sinks in "
                   "water.",
                   {"1 only", "2 only", "Both"}},
                  {"4", Joined({flour, "How many grams of flour are in the bag?"}), {"150", "1500"}},
                  {"5", Joined({flour, "Explain why the sky is blue."}), {}},
              }));
}

// An exam written in a word processor (tests/data/writer/README.md) with open questions right after
// answers and before a bold chapter header, a bold header after an answer's second paragraph, decimals in
// questions with answers numbered "1.", and "Answer:" and "Explanation:" lines after the last answers, put
// on the clipboard as the word processor's HTML or as its plain text and parsed as a whole exam. In plain
// text nothing is bold: the chapter lines are text, in front of the questions after them (the second one
// in the text of the open question before it, as any text after an empty paragraph there).
struct SWriterPaste
{
    const char* name;
    const char* format;
    const char* file;
    std::vector<SParsedQuestion> questions;
};

class QuestionsParserWriterTails : public testing::TestWithParam<SWriterPaste>
{
};

TEST_P(QuestionsParserWriterTails, EveryQuestionKeepsItsOwnTextAndAnswers)
{
    ScopedClipboard scoped;
    lf::sys::MemoryClipboard& clipboard = scoped.clipboard;
    std::string data = ReadFile(DataFile(std::string("writer/") + GetParam().file));
    if (data.starts_with("\xEF\xBB\xBF")) // the text file's byte-order mark, which no clipboard text has
        data.erase(0, 3);
    clipboard.SetData(GetParam().format, data);
    ParserBook book;
    PasteBuilder paste;
    ASSERT_TRUE(PasteClipboardIntoScratch(paste.doc, {}, true));
    ASSERT_TRUE(ParseMany(book, paste, Numbers()).ok);
    EXPECT_EQ(Parsed(book), GetParam().questions);
}

const std::string kApples = "A shop bought 2.5 kg of apples and sold 1.5 kg. How much is left?";
const std::string kJug =
    "How much water is in the jug?|1.25 litres were poured in and 0.5 litres poured out.";
const std::vector<std::string> kPlants = {"Carbon dioxide|Plants use it to make sugar.|Section A", "Oxygen",
                                          "Nitrogen"};

INSTANTIATE_TEST_SUITE_P(
    Formats, QuestionsParserWriterTails,
    testing::Values(
        SWriterPaste{"Html",
                     lf::sys::kClipboardHtml,
                     "exam-tails.html",
                     {{"1.1", kApples, {"1 kg", "1.5 kg", "4 kg"}},
                      {"1.2", "Which planet is the largest?", {"Jupiter", "Mars", "Venus", "Saturn"}},
                      {"1.3", "Explain why the sky is blue.", {}},
                      {"1.4", kJug, {"0.75 litres", "1.75 litres"}},
                      {"1.5", "Describe the water cycle.", {}},
                      {"2.6", "Which gas do plants take in?", kPlants},
                      {"2.7", "Name the capital of France.", {}}}},
        SWriterPaste{"PlainText",
                     lf::sys::kClipboardText,
                     "exam-tails.txt",
                     {{"1", Joined({"Chapter 1", kApples}), {"1 kg", "1.5 kg", "4 kg"}},
                      {"2",
                       Joined({"Chapter 1", "Which planet is the largest?"}),
                       {"Jupiter", "Mars", "Venus", "Saturn"}},
                      {"3", Joined({"Chapter 1", "Explain why the sky is blue."}), {}},
                      {"4", Joined({"Chapter 1", kJug}), {"0.75 litres", "1.75 litres"}},
                      // An open question's text ends at the empty paragraph after it: the plain "Chapter 2"
                      // goes in front of the questions after it.
                      {"5", Joined({"Chapter 1", "Describe the water cycle."}), {}},
                      {"6", Joined({"Chapter 2", "Which gas do plants take in?"}), kPlants},
                      {"7", Joined({"Chapter 2", "Name the capital of France."}), {}}}}),
    [](const testing::TestParamInfo<SWriterPaste>& info) { return std::string(info.param.name); });

TEST(QuestionsParser, QuestionRightAfterAnAnswerKeepsBothAnswerLists)
{
    ParserBook book;
    PasteBuilder paste;
    paste.lines({"1. Q1?", "a. x", "b. y", "2. Q2?", "a. p", "b. q", "c. r"});
    ASSERT_TRUE(ParseMany(book, paste).ok);
    ASSERT_EQ(book.items.GetCount(), 2);
    EXPECT_EQ(book.Item(0)->GetAnswerCount(), 2);
    ASSERT_EQ(book.Item(1)->GetAnswerCount(), 3);
    EXPECT_EQ(Plain(AnswerOf(book.Item(1), 2)->AnswerText), "r");
    EXPECT_EQ(AnswerOf(book.Item(1), 2)->ID, 3);
}

TEST(QuestionsParser, InstructionRightBeforeAQuestionHasNoPassage)
{
    ParserBook book;
    PasteBuilder paste;
    paste.italic("Use the following information to answer questions 2 through 3.")
        .lines({"2. Q2?", "a. x", "", "3. Q3?", "a. y"});
    ASSERT_TRUE(ParseMany(book, paste).ok);
    EXPECT_EQ(Questions(book.items), (std::vector<std::string>{"Q2?", "Q3?"}));
    EXPECT_NE(book.session.env.LogText().find(
                  "Tm_MainFrm::ParseAndInsertQuestionsFromClipboard() - 0.2 (AdditionalXMLStr)"),
              std::string::npos);
}

TEST(QuestionsParser, AnswersAreWrongAndWithoutBold)
{
    ParserBook book;
    PasteBuilder paste;
    paste.line("1. Q?").bold("a. bold").line("b. plain");
    ASSERT_TRUE(ParseMany(book, paste).ok);
    CBaseItem* q = book.Item(0);
    ASSERT_EQ(q->GetAnswerCount(), 2);
    EXPECT_EQ(AnswerOf(q, 0)->Correct, "0");
    EXPECT_FALSE(AnyBold(AnswerOf(q, 0)->AnswerText));
    EXPECT_EQ(Plain(AnswerOf(q, 0)->AnswerText), "bold");
}

TEST(QuestionsParser, BoldQuestionTextKeepsItsBold)
{
    ParserBook book;
    PasteBuilder paste;
    paste.line("1. ").more("Which?", true).line("a. x");
    ASSERT_TRUE(ParseMany(book, paste).ok);
    EXPECT_TRUE(AnyBold(book.Item(0)->GetQuestionText()));
}

struct SManyFailure
{
    const char* name;
    std::vector<std::string> lines;
    std::string logLine; // empty: no parser line in the log
    int made;
    bool ok;
};

class QuestionsParserFailures : public testing::TestWithParam<SManyFailure>
{
};

TEST_P(QuestionsParserFailures, StopWithTheirLogLine)
{
    ParserBook book;
    PasteBuilder paste;
    paste.lines(GetParam().lines);
    const SParseResult r = ParseMany(book, paste);
    EXPECT_EQ(r.ok, GetParam().ok);
    EXPECT_EQ(r.made, GetParam().made);
    EXPECT_EQ(book.items.GetCount(), GetParam().made);
    EXPECT_EQ(book.items.GetBackupItem().GetCount(), GetParam().made);
    const std::string log = book.session.env.LogText();
    if (GetParam().logLine.empty())
        EXPECT_EQ(log.find("FromClipboard"), std::string::npos) << log;
    else
        EXPECT_NE(log.find(GetParam().logLine), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QuestionsParserFailures,
    testing::Values(
        SManyFailure{"NoNumberedQuestion", {"Some text.", "a. x"}, "", 0, false},
        SManyFailure{"NoLabel", {"1. Q?", "more text"}, "", 0, false},
        SManyFailure{"NumberedQuestionsWithoutAnswers", {"1. Q?", "", "2. R?", "", "3 R?"}, "", 0, false},
        SManyFailure{"EmptyDocument", {}, "", 0, false},
        SManyFailure{"EmptyQuestion",
                     {"1.", "a. x"},
                     "Tm_MainFrm::ParseAndInsertQuestionsFromClipboard() - 1 (Wrong selection range)",
                     0,
                     false},
        SManyFailure{"EmptyAnswerBeforeALabel",
                     {"1. Q?", "a.", "b. y"},
                     "Tm_MainFrm::ParseAndInsertQuestionsFromClipboard() - 1 (Wrong selection range)",
                     1,
                     false},
        SManyFailure{"EmptyAnswerEndingAQuestion",
                     {"1. Q?", "a. x", "b.", "", "2. Q2?", "a. y"},
                     "Tm_MainFrm::ParseAndInsertQuestionsFromClipboard() - 5 (Wrong selection range)",
                     1,
                     false},
        SManyFailure{"EmptyLastAnswer",
                     {"1. Q?", "a. x", "", "2. Q2?", "a. y", "b."},
                     "Tm_MainFrm::ParseAndInsertQuestionFromClipboard() - 5 (last answer)",
                     2,
                     false}),
    [](const testing::TestParamInfo<SManyFailure>& info) { return std::string(info.param.name); });

TEST(QuestionsParser, QuestionsBeforeAFailureStay)
{
    ParserBook book;
    PasteBuilder paste;
    paste.lines({"1. Q?", "a. x", "", "2. Q2?", "a. y", "b."});
    EXPECT_FALSE(ParseMany(book, paste).ok);
    ASSERT_EQ(book.items.GetCount(), 2);
    EXPECT_EQ(book.Item(0)->GetAnswerCount(), 1);
    // The second question keeps its question text and the answers read before the failure.
    EXPECT_EQ(Plain(book.Item(1)->GetQuestionText()), "Q2?");
    EXPECT_EQ(book.Item(1)->GetAnswerCount(), 1);
}

TEST(QuestionsParser, SingleModeFillsTheCallersItemAndStopsAfterTheFirstQuestion)
{
    ParserBook book;
    std::unique_ptr<CBaseItem> scratch = book.items.CreateItem(EQuestionType::qtMultipleChoice, false);
    PasteBuilder paste;
    paste.lines({"Intro.", "4. Q4?", "a. x", "b. y", "", "5. Q5?", "a. z"});
    const SParseResult r =
        ParseAndInsertQuestionsFromClipboard(paste.doc, scratch.get(), true, book.Context(Letters()));
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.made, 0);
    EXPECT_EQ(book.items.GetCount(), 0);
    EXPECT_EQ(scratch->GetLayersStr(), "4");
    EXPECT_EQ(Plain(scratch->GetQuestionText()), Joined({"Intro.", "Q4?"}));
    EXPECT_EQ(scratch->GetAnswerCount(), 2);
}

TEST(QuestionsParser, DecimalLabelsInBrackets)
{
    ParserBook book;
    PasteBuilder paste;
    paste.lines({"1. Q?", "(1) one", "(2) two", "", "2. R?", "(1) three"});
    SParserOptions options;
    options.numberingType = 0;
    options.numberingFormat = 2;
    ASSERT_TRUE(ParseMany(book, paste, options).ok);
    ASSERT_EQ(book.items.GetCount(), 2);
    EXPECT_EQ(Plain(AnswerOf(book.Item(0), 1)->AnswerText), "two");
    EXPECT_EQ(Plain(AnswerOf(book.Item(1), 0)->AnswerText), "three");
}

// The numbering of the whole paste decides which paragraph opens a question, which is an answer and which
// is text, before the rest is read: the shapes a word processor's exam has. Lines as the fuzz inputs write
// them ("*" bold, "#" a picture); the labels as a fuzz input's first byte (0x01 "a.", 0x00 "1.", 0x02 "1)").
struct SNumberedExam
{
    const char* name;
    std::vector<std::string> lines;
    std::vector<SParsedQuestion> questions;
    unsigned char labels = 0x01;
};

class QuestionsParserNumbering : public testing::TestWithParam<SNumberedExam>
{
};

TEST_P(QuestionsParserNumbering, ReadsTheExamAsItIsNumbered)
{
    ParserBook book;
    PasteBuilder paste;
    for (const std::string& line : GetParam().lines)
        lf::fuzz::AddPastedLine(paste.doc, line);
    const SParseResult result = ParseMany(book, paste, lf::fuzz::PastedLinesOptions(GetParam().labels));
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(Parsed(book), GetParam().questions);
}

const std::string kNbsp = "\xC2\xA0";

INSTANTIATE_TEST_SUITE_P(
    Cases, QuestionsParserNumbering,
    testing::Values(
        // A word processor's plain text indents its numbers and labels with blanks, tabs or no-break
        // spaces, and puts a tab or a no-break space after them.
        SNumberedExam{"IndentedNumbersAndLabels",
                      {"   1.\tWhich is one?", "\ta.\tOne", kNbsp + kNbsp + "b." + kNbsp + "Two", "",
                       kNbsp + "2. Which is two?", "      a. Three", "      b. Four"},
                      {{"1", "Which is one?", {"One", "Two"}}, {"2", "Which is two?", {"Three", "Four"}}}},
        SNumberedExam{
            "NoBreakSpaceAfterANumberOrALabel",
            {"1." + kNbsp + "Q?", "a." + kNbsp + "x", "b." + kNbsp + "y", "", "2." + kNbsp + "R?", "a. z"},
            {{"1", "Q?", {"x", "y"}}, {"2", "R?", {"z"}}}},
        SNumberedExam{"OpenQuestionRightBeforeTheNext",
                      {"1. Which is one?", "a. One", "b. Two", "2. Explain zero.", "3. Which is three?",
                       "a. Three", "b. Four"},
                      {{"1", "Which is one?", {"One", "Two"}},
                       {"2", "Explain zero.", {}},
                       {"3", "Which is three?", {"Three", "Four"}}}},
        SNumberedExam{"OpenQuestionAfterASecondLineIsKept",
                      {"1. Q?", "more", "a. x", "", "2. R?"},
                      {{"1", "Q?|more", {"x"}}, {"2", "R?", {}}}},
        SNumberedExam{
            "OpenQuestionsUnderSelectOneLines",
            {"1. Q?", "Select one:", "a. x", "b. y", "2. Explain why.", "3. S?", "Select one:", "a. z"},
            {{"1", "Q?|Select one:", {"x", "y"}}, {"2", "Explain why.", {}}, {"3", "S?|Select one:", {"z"}}}},
        SNumberedExam{
            "NumberedInstructionsBeforeTheQuestions",
            {"Instructions:", "1. Answer all questions.", "2. Use a pencil.", "", "1. Q?", "a. x", "",
             "2. R?", "a. y"},
            {{"1", Joined({"Instructions:|1. Answer all questions.|2. Use a pencil.", "Q?"}), {"x"}},
             {"2", Joined({"Instructions:|1. Answer all questions.|2. Use a pencil.", "R?"}), {"y"}}}},
        SNumberedExam{
            "PassageListInTheAnswersForm",
            {"Read the text below.", "1) first point", "2) second point", "", "1. Q?", "1) x", "2) y"},
            {{"1", Joined({"Read the text below.|1) first point|2) second point", "Q?"}), {"x", "y"}}},
            0x02},
        // A header ends an open question's text when what follows is the key, even in the answers' form.
        SNumberedExam{"HeaderBeforeAKeyInTheAnswersForm",
                      {"1. Q?", "1. x", "2. y", "", "2. Explain.", "*Chapter 4", "", "1. False", "2. True"},
                      {{"1", "Q?", {"x", "y"}}, {"2", "Explain.", {}}},
                      0x00},
        // A bold line right after a question's last answer heads the questions after it.
        SNumberedExam{
            "BoldLineRightAfterTheLastAnswer",
            {"1. Q?", "a. x", "b. y", "Answer: b", "*Part B: Genetics", "Read on.", "1. R?", "a. z"},
            {{"1", "Q?", {"x", "y"}}, {"1", Joined({"Part B: Genetics|Read on.", "R?"}), {"z"}}}},
        // A word processor's plain text indents the lines under a number too: no blanks begin a text.
        SNumberedExam{"IndentedLinesInsideAQuestion",
                      {"    1. Q?", "       Select one:", "        a. x", "        b. y", "", "    2. R?",
                       "\t   more words", "        a. z", "\t  second line", "        b. w"},
                      {{"1", "Q?|Select one:", {"x", "y"}}, {"2", "R?|more words", {"z|second line", "w"}}}},
        // One numbered line is no run of instructions: an open question, the line before it left out.
        SNumberedExam{"NumberedLineRightUnderTheLastAnswer",
                      {"1. Q?", "a. x", "b. y", "Note:", "1. Show your work.", "2. R?", "a. z"},
                      {{"1", "Q?", {"x", "y"}}, {"1", "Show your work.", {}}, {"2", "R?", {"z"}}}},
        // Answers numbered like the questions: a number is a question where it is above the question
        // before and no answer label runs on to it.
        SNumberedExam{"AnswersNumberedLikeTheQuestions",
                      {"1. Q?", "1. a", "2. b", "2. Explain why.", "3. R?", "some line", "1. x", "2. y"},
                      {{"1", "Q?", {"a", "b"}}, {"2", "Explain why.", {}}, {"3", "R?|some line", {"x", "y"}}},
                      0x00},
        // An answer key after the last question goes into no question.
        SNumberedExam{"AnswerKeyAtTheEnd",
                      {"1. Q?", "a. x", "b. y", "", "2. R?", "a. z", "b. w", "", "Answers", "1. b", "2. a"},
                      {{"1", "Q?", {"x", "y"}}, {"2", "R?", {"z", "w"}}}},
        SNumberedExam{"AnswerKeyRightUnderTheLastAnswer",
                      {"1. Q?", "1) x", "2) y", "2. R?", "1) z", "2) w", "1. b", "2. a"},
                      {{"1", "Q?", {"x", "y"}}, {"2", "R?", {"z", "w"}}},
                      0x02}),
    [](const testing::TestParamInfo<SNumberedExam>& info) { return std::string(info.param.name); });

// Web pages and word processors write "a.&nbsp;x": the HTML import keeps the no-break space, and the label
// is read.
TEST(QuestionsParser, HtmlLabelsFollowedByANoBreakSpace)
{
    ParserBook book;
    PasteBuilder paste;
    lf::ImportHtml(ReadFile(DataFile("fuzz/html-nbsplabel-1.html")), paste.doc, {});
    ASSERT_TRUE(ParseMany(book, paste).ok);
    EXPECT_EQ(Parsed(book), (std::vector<SParsedQuestion>{{"1", "Q?", {"x", "y"}}}));
}

// A table that holds a question's answers (a label in one cell, the answer in the next) stays in the
// question's text, and the numbers after it open their own questions.
TEST(QuestionsParser, TableOfAnswersHidesNoQuestionAfterIt)
{
    ParserBook book;
    PasteBuilder paste;
    paste.lines({"1. Which is one?"});
    lf::RichTable table(2, 2);
    table.Cell(0, 0).content.AddText("a.", 0, 0, true);
    table.Cell(0, 1).content.AddText("One", 0, 0, true);
    table.Cell(1, 0).content.AddText("b.", 0, 0, true);
    table.Cell(1, 1).content.AddText("Two", 0, 0, true);
    paste.doc.content.AddTable(std::move(table), "", 0);
    paste.lines({"2. Which is three?", "a. Three", "b. Four", "3. Which is five?", "a. Five"});
    ASSERT_TRUE(ParseMany(book, paste).ok);
    ASSERT_EQ(book.items.GetCount(), 3);
    EXPECT_EQ(Layers(book.items), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(book.Item(0)->GetAnswerCount(), 0);
    EXPECT_NE(Plain(book.Item(0)->GetQuestionText()).find("Which is one?"), std::string::npos);
    EXPECT_NE(book.Item(0)->GetQuestionText().find("One"), std::string::npos);
    EXPECT_EQ(Parsed(book)[1], (SParsedQuestion{"2", "Which is three?", {"Three", "Four"}}));
    EXPECT_EQ(Parsed(book)[2], (SParsedQuestion{"3", "Which is five?", {"Five"}}));
}

} // namespace

// Every paragraph of a paste that is not empty goes into a question or is counted as left out, with what
// it was.
TEST(QuestionsParser, CountsWhatItLeavesOut)
{
    struct SCase
    {
        std::vector<std::string> lines;
        int leftOut;
        std::vector<std::string> what;
    };
    const SCase cases[] = {
        {{"1. Q?", "a. x", "b. y", "Answer: b", "It is y.", "", "2. R?", "a. z", "", "Answer Key", "1. b",
          "2. a"},
         5,
         {"the text after the last answer of question 1", "an answer key"}},
        {{"Read this.", "*Chapter 2", "1. Q?", "a. x", "", "Notes at the end."},
         2,
         {"the text before a header", "the text after the last question"}},
        {{"Instructions:", "1. Answer all.", "2. Use a pencil.", "", "1. Q?", "a. x", "", "2. Explain.", "",
          "1. b"},
         1,
         {"an answer key"}},
        {{"1. Q?", "a. x", "", "2. R?", "a. y"}, 0, {}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.lines.front());
        ParserBook book;
        PasteBuilder paste;
        for (const std::string& line : c.lines)
            lf::fuzz::AddPastedLine(paste.doc, line);
        const SParseResult result = ParseMany(book, paste, Letters());
        EXPECT_TRUE(result.ok);
        EXPECT_EQ(result.leftOut, c.leftOut);
        EXPECT_EQ(result.leftOutWhat, c.what);
    }
    SParseResult result;
    result.made = 18;
    result.leftOut = 14;
    result.leftOutWhat = {"an answer key", "the text after the last answer of question 7"};
    EXPECT_EQ(
        DescribeParse(result),
        "18 questions were added. 14 paragraphs were left out: an answer key, the text after the last answer "
        "of question 7.");
}
