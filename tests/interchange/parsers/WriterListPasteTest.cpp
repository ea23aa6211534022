// Exams written in a word processor with its automatic numbering (tests/data/writer/README.md), put on the
// clipboard as the word processor's HTML, RTF or plain text and parsed as a whole exam: every question
// comes back with its own text and answers, a note's text with its mark.
#include "tests/interchange/parsers/PasteTestSupport.h"

#include "interchange/parsers/ScratchPaste.h"
#include "platform/sys/Clipboard.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace lf::test;

namespace
{

struct SWriterQuestion
{
    std::string number;
    std::string text;
    std::vector<std::string> answers;

    bool operator==(const SWriterQuestion&) const = default;
    friend void PrintTo(const SWriterQuestion& q, std::ostream* out)
    {
        *out << "{" << q.number << " \"" << q.text << "\":";
        for (const std::string& answer : q.answers)
            *out << " \"" << answer << "\"";
        *out << "}";
    }
};

struct SWriterExamPaste
{
    const char* name;
    const char* format;
    const char* file;
    SParserOptions options;
    std::vector<SWriterQuestion> questions;
};

class WriterListPaste : public testing::TestWithParam<SWriterExamPaste>
{
};

std::vector<SWriterQuestion> PastedQuestions(ParserBook& book)
{
    std::vector<SWriterQuestion> parsed;
    for (int i = 0; i < book.items.GetCount(); ++i)
    {
        CBaseItem* item = book.Item(i);
        SWriterQuestion q{item->GetLayersStr(), Plain(item->GetQuestionText()), {}};
        for (int a = 0; a < item->GetAnswerCount(); ++a)
            q.answers.push_back(Plain(AnswerOf(item, a)->AnswerText));
        parsed.push_back(std::move(q));
    }
    return parsed;
}

SParserOptions AnswerLabels(int format)
{
    SParserOptions options = Letters();
    options.numberingFormat = format;
    return options;
}

} // namespace

TEST_P(WriterListPaste, EveryQuestionKeepsItsOwnTextAndAnswers)
{
    lf::sys::MemoryClipboard clipboard;
    lf::sys::SetClipboard(&clipboard);
    std::string data = ReadFile(DataFile(std::string("writer/") + GetParam().file));
    if (data.starts_with("\xEF\xBB\xBF")) // the text file's byte-order mark, which no clipboard text has
        data.erase(0, 3);
    clipboard.SetData(GetParam().format, data);
    ParserBook book;
    lf::RichDocument paste;
    const bool pasted = PasteClipboardIntoScratch(paste, {}, false);
    lf::sys::SetClipboard(nullptr);
    ASSERT_TRUE(pasted);
    ASSERT_TRUE(
        ParseAndInsertQuestionsFromClipboard(paste, nullptr, false, book.Context(GetParam().options)).ok);
    EXPECT_EQ(PastedQuestions(book), GetParam().questions);
}

const std::vector<std::string> kPlanets = {"Mercury", "Venus"};
const std::vector<std::string> kJourney = {"2 hours", "2.5 hours", "3 hours"};
const std::string kTrain =
    "Use the following information to answer question 13.|A train leaves at 9:00 and arrives "
    "at 11:30.||***************||How long is the journey?";

// The exam numbered "11)" with answers "(a)": HTML shows them as "11." and "a.", as a browser does. The
// word processor's plain text leaves its notes out.
INSTANTIATE_TEST_SUITE_P(
    Bracketed, WriterListPaste,
    testing::Values(
        SWriterExamPaste{
            "Html",
            lf::sys::kClipboardHtml,
            "bracketed-exam.html",
            AnswerLabels(0),
            {{"11",
              "Which gas do plants take in?",
              {"Oxygen", "Carbon dioxidei|iPlants also give off some of it at night."}},
             {"12", "Which planet is closest to the Sun?1|1Dwarf planets are not counted.", kPlanets},
             {"13", kTrain, kJourney}}},
        SWriterExamPaste{
            "Rtf",
            lf::sys::kClipboardRtf,
            "bracketed-exam.rtf",
            AnswerLabels(2),
            {{"11",
              "Which gas do plants take in?",
              {"Oxygen", "Carbon dioxidei|iPlants also give off some of it at night."}},
             {"12", "Which planet is closest to the Sun?1|1Dwarf planets are not counted.", kPlanets},
             {"13", kTrain, kJourney}}},
        SWriterExamPaste{"PlainText",
                         lf::sys::kClipboardText,
                         "bracketed-exam.txt",
                         AnswerLabels(2),
                         {{"11", "Which gas do plants take in?", {"Oxygen", "Carbon dioxidei"}},
                          {"12", "Which planet is closest to the Sun?1", kPlanets},
                          {"13", kTrain, kJourney}}}),
    [](const testing::TestParamInfo<SWriterExamPaste>& info) { return std::string(info.param.name); });

// The shared text in front of a question and the question's own text, as Plain() reads the stored text.
std::string WithShared(const std::string& shared, const std::string& own)
{
    return shared + "||***************||" + own;
}

const std::string kTenApples = "Ten apples were shared equally between two children.";
const std::vector<std::string> kNumberedExam[] = {
    {"Four", "Five", "Six"}, {"Yes", "No"}, {}, {"0.5", "0.25"}, {"Run", "Table", "Quickly"}};

std::vector<SWriterQuestion> NumberedExam()
{
    return {{"1.1", WithShared(kTenApples, "How many apples did each child get?"), kNumberedExam[0]},
            {"1.2", WithShared(kTenApples, "Is the number of apples even?1|1Zero counts as an even number."),
             kNumberedExam[1]},
            {"1.3", "Explain why zero is an even number.", kNumberedExam[2]},
            {"1.4", "Which number is larger?", kNumberedExam[3]},
            {"2.5", "Which word is a noun?", kNumberedExam[4]}};
}

// In plain text nothing is bold or italic: the header, the instruction and the passage are text in front
// of every question, the second header is a line after the last answer of question 4 and is left out with
// the "Answer:" line; the word processor's plain text leaves the footnote's text out.
std::vector<SWriterQuestion> NumberedExamAsText()
{
    const std::string shared =
        "Chapter 1: Numbers|Use the following information to answer questions 1 through 2.|" + kTenApples;
    return {{"1", WithShared(shared, "How many apples did each child get?"), kNumberedExam[0]},
            {"2", WithShared(shared, "Is the number of apples even?1"), kNumberedExam[1]},
            {"3", WithShared(shared, "Explain why zero is an even number."), kNumberedExam[2]},
            {"4", WithShared(shared, "Which number is larger?"), kNumberedExam[3]},
            {"5", WithShared(shared, "Which word is a noun?"), kNumberedExam[4]}};
}

// The exam numbered "1." with answers "a.", an open question (3) right before a question with answers.
INSTANTIATE_TEST_SUITE_P(
    Numbered, WriterListPaste,
    testing::Values(SWriterExamPaste{"Html", lf::sys::kClipboardHtml, "numbered-exam.html", AnswerLabels(0),
                                     NumberedExam()},
                    SWriterExamPaste{"Rtf", lf::sys::kClipboardRtf, "numbered-exam.rtf", AnswerLabels(0),
                                     NumberedExam()},
                    SWriterExamPaste{"PlainText", lf::sys::kClipboardText, "numbered-exam.txt",
                                     AnswerLabels(0), NumberedExamAsText()}),
    [](const testing::TestParamInfo<SWriterExamPaste>& info) { return std::string(info.param.name); });
