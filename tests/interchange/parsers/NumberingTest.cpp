// The reading of a pasted exam's numbering as a whole: which numbered or labelled paragraph is a question,
// an answer or text, before the paragraph table reads the rest.
#include "tests/interchange/parsers/PasteTestSupport.h"

#include "interchange/parsers/PasteDocument.h"

#include <gtest/gtest.h>

using namespace lf::test;

namespace
{

struct SNumberingCase
{
    const char* name;
    std::vector<std::string> lines; // "" an empty paragraph, "*..." bold
    // Per paragraph: Q a question, A an answer, T numbered or labelled text, . neither (empty, plain).
    std::string roles;
    unsigned char labels = 0x01; // as a fuzz input's first byte: 0x01 "a.", 0x00 "1.", 0x02 "1)"
};

std::string RolesOf(const std::vector<std::string>& lines, unsigned char labels)
{
    PasteBuilder paste;
    for (const std::string& line : lines)
        lf::fuzz::AddPastedLine(paste.doc, line);
    const lf::parsers::detail::CPasteDocument doc(paste.doc);
    std::string roles;
    for (const lf::parsers::detail::EPasteRole role :
         lf::parsers::detail::ReadNumbering(doc, lf::fuzz::PastedLinesOptions(labels)))
        roles += ".QAT"[static_cast<int>(role)];
    return roles;
}

class PasteNumbering : public testing::TestWithParam<SNumberingCase>
{
};

TEST_P(PasteNumbering, ReadsEveryNumberedParagraphAsAQuestionAnAnswerOrText)
{
    EXPECT_EQ(RolesOf(GetParam().lines, GetParam().labels), GetParam().roles);
}

INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, PasteNumbering,
    testing::Values(
        SNumberingCase{"InstructionsBeforeTheQuestions",
                       {"Instructions:", "1. Answer all questions.", "2. Use a pencil.", "", "1. Q?", "a. x",
                        "2. R?", "a. y"},
                       ".TT.QAQA"},
        SNumberingCase{"OpenQuestionRightBeforeTheNext",
                       {"1. Which is one?", "a. One", "b. Two", "2. Explain zero.", "3. Which is three?",
                        "a. Three", "b. Four"},
                       "QAAQQAA"},
        SNumberingCase{"AnswersNumberedLikeTheQuestions",
                       {"1. Q?", "1. a", "2. b", "2. Explain why.", "3. R?", "some line", "1. x", "2. y"},
                       "QAAQQ.AA",
                       0x00},
        SNumberingCase{
            "AnswersInTheQuestionsBracketForm", {"1) Q?", "1) one", "2) R?", "1) x", "2) y"}, "QAQAA", 0x02},
        SNumberingCase{"StatementsUnderAQuestion",
                       {"1. Which are true?", "1. The sky is blue.", "2. Grass is green.", "a. 1 only",
                        "b. both", "", "2. R?", "a. x"},
                       "QTTAA.QA"},
        SNumberingCase{
            "AnswerKeyAtTheEnd", {"1. Q?", "a. x", "b. y", "2. R?", "a. z", "", "1. b", "2. a"}, "QAAQA.TT"},
        SNumberingCase{"CountIsNoQuestion", {"1. Q?", "a. x", "3 apples", "2. R?", "a. y"}, "QA.QA"},
        SNumberingCase{"ChapterStartsItsOwnNumbers",
                       {"*Chapter 2", "15. Q?", "a. x", "", "*Chapter 3", "5. R?", "a. y"},
                       ".QA..QA"},
        // As many paragraphs left as text either way: the questions that start earlier win, not a key line.
        SNumberingCase{"QuestionsThatStartEarlierWin",
                       {"1. Q.", "2 R?", "a. x", "", "b. y", "", "Answers", "1. c", "2. a"},
                       "QQA.A..TT"}),
    [](const testing::TestParamInfo<SNumberingCase>& info) { return std::string(info.param.name); });

// The reading is linear in the paste: a paste of 100,000 paragraphs, questions with numbered lines between
// their answers and open questions among them, is read in one pass and every question is found.
TEST(PasteNumberingSize, HundredThousandParagraphsAreReadInOnePass)
{
    std::vector<std::string> lines;
    std::string roles;
    for (int q = 1; lines.size() < 100000; ++q)
    {
        const std::string number = std::to_string(q);
        if (q % 7 == 0)
        {
            lines.insert(lines.end(), {number + ". Explain " + number + ".", ""});
            roles += "Q.";
            continue;
        }
        lines.insert(lines.end(), {number + ". Q" + number + "?", "a. x", "3. note", "b. y", ""});
        roles += "QATA.";
    }
    EXPECT_EQ(RolesOf(lines, 0x01), roles);
}

} // namespace
