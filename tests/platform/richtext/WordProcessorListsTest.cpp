// Exams written in a word processor with its automatic numbering and notes, saved by it as HTML and RTF
// (tests/data/writer/README.md), read by the importers.
#include "platform/richtext/HtmlImport.h"
#include "platform/richtext/PlainText.h"
#include "platform/richtext/RtfImport.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace lf;

namespace
{

std::vector<std::string> Paragraphs(const RichContent& content)
{
    std::vector<std::string> lines;
    const std::string text = RichPlainText(content);
    for (std::size_t at = 0;;)
    {
        const std::size_t end = text.find("\r\n", at);
        lines.push_back(text.substr(at, end - at));
        if (end == std::string::npos)
            return lines;
        at = end + 2;
    }
}

RichDocument ImportWriterFile(const std::string& file)
{
    RichDocument doc;
    const std::string data = lf::test::ReadFile(lf::test::DataFile("writer/" + file));
    if (file.ends_with(".rtf"))
        ImportRtf(data, doc);
    else
        ImportHtml(data, doc, {});
    return doc;
}

struct SWriterFile
{
    const char* name;
    const char* file;
    std::vector<std::string> paragraphs;
};

class WriterNumberedExam : public testing::TestWithParam<SWriterFile>
{
};

} // namespace

// Every question and answer starts with the number or letter the word processor showed before it, and a
// blank: numbering continued after a paragraph outside the list and a list's start value included. HTML
// shows a list's numbers as a browser does ("1." and "a."); RTF keeps the word processor's own ("11)",
// "(a)"). A note's text ends the paragraph holding its mark, on lines of its own, its own mark in front.
TEST_P(WriterNumberedExam, EveryParagraphStartsWithTheNumberShown)
{
    EXPECT_EQ(Paragraphs(ImportWriterFile(GetParam().file).content), GetParam().paragraphs);
}

const std::vector<std::string> kNumberedExam = {
    "Chapter 1: Numbers",
    "Use the following information to answer questions 1 through 2.",
    "Ten apples were shared equally between two children.",
    "1. How many apples did each child get?",
    "a. Four",
    "b. Five",
    "c. Six",
    "2. Is the number of apples even?1",
    "1Zero counts as an even number.",
    "a. Yes",
    "b. No",
    "Answer: b",
    "3. Explain why zero is an even number.",
    "4. Which number is larger?",
    "a. 0.5",
    "b. 0.25",
    "Answer: a",
    "Chapter 2: Words",
    "5. Which word is a noun?",
    "a. Run",
    "b. Table",
    "c. Quickly",
    "Answer: b",
};

std::vector<std::string> BracketedExam(const std::string& open, const std::string& close)
{
    return {"11" + close + " Which gas do plants take in?",
            open + "a" + close + " Oxygen",
            open + "b" + close + " Carbon dioxidei",
            "iPlants also give off some of it at night.",
            "12" + close + " Which planet is closest to the Sun?1",
            "1Dwarf planets are not counted.",
            open + "a" + close + " Mercury",
            open + "b" + close + " Venus",
            "",
            "Use the following information to answer question 13.",
            "A train leaves at 9:00 and arrives at 11:30.",
            "13" + close + " How long is the journey?",
            open + "a" + close + " 2 hours",
            open + "b" + close + " 2.5 hours",
            open + "c" + close + " 3 hours"};
}

INSTANTIATE_TEST_SUITE_P(
    Files, WriterNumberedExam,
    testing::Values(SWriterFile{"NumberedHtml", "numbered-exam.html", kNumberedExam},
                    SWriterFile{"NumberedRtf", "numbered-exam.rtf", kNumberedExam},
                    SWriterFile{"BracketedHtml", "bracketed-exam.html", BracketedExam("", ".")},
                    SWriterFile{"BracketedRtf", "bracketed-exam.rtf", BracketedExam("(", ")")}),
    [](const testing::TestParamInfo<SWriterFile>& info) { return info.param.name; });

// The word processor's RTF without the numbers it writes out for readers without lists: each list
// paragraph shows the number its list table gives, counted on over the paragraphs between the lists.
TEST(WriterNumberedExamRtf, WithoutItsWrittenOutNumbersCountsThemInTheListTable)
{
    std::string rtf = lf::test::ReadFile(lf::test::DataFile("writer/numbered-exam.rtf"));
    for (std::size_t at = rtf.find("{\\listtext"); at != std::string::npos; at = rtf.find("{\\listtext", at))
        rtf.erase(at, rtf.find('}', at) + 1 - at);
    ASSERT_EQ(rtf.find("listtext"), std::string::npos);
    ASSERT_NE(rtf.find("\\listtable"), std::string::npos);
    RichDocument doc;
    ImportRtf(rtf, doc);
    EXPECT_EQ(Paragraphs(doc.content), kNumberedExam);
}
