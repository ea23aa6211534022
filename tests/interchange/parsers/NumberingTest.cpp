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
    // Per paragraph: Q a question, A an answer, T numbered or labelled plain text, S a statement, I an
    // instruction, K the answer key, . neither (empty, plain).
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
        roles += ".QATSIK"[static_cast<int>(role)];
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
                       ".II.QAQA"},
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
                       "QSSAA.QA"},
        SNumberingCase{
            "AnswerKeyAtTheEnd", {"1. Q?", "a. x", "b. y", "2. R?", "a. z", "", "1. b", "2. a"}, "QAAQA.KK"},
        SNumberingCase{"CountIsNoQuestion", {"1. Q?", "a. x", "3 apples", "2. R?", "a. y"}, "QATQA"},
        SNumberingCase{"ChapterStartsItsOwnNumbers",
                       {"*Chapter 2", "15. Q?", "a. x", "", "*Chapter 3", "5. R?", "a. y"},
                       ".QA..QA"},
        // A key line after the last question with answers: the key from there on.
        SNumberingCase{"KeyLineAfterTheLastAnswers",
                       {"1. Q.", "2 R?", "a. x", "", "b. y", "", "Answers", "1. c", "2. a"},
                       "QQA.A.KKK"},
        // Numbers that start again, statements, instructions, keys: a question with its answers under it
        // stays one whatever its number.
        SNumberingCase{"NumbersStartAgain",
                       {"1. First question?", "A. x1", "B. y1", "2. Second question?", "Select one:", "A. x2",
                        "B. y2", "1. Third question?", "Select one:", "A. x3", "B. y3", "2. Fourth question?",
                        "A. x4", "B. y4"},
                       "QAAQ.AAQ.AAQAA"},
        SNumberingCase{"NumbersGoDownAfterStatements",
                       {"1. Q1?", "a. x", "", "5. Which are true?", "1. The sky is blue.",
                        "2. Grass is green.", "a. all", "b. none", "", "4. R?", "a. y"},
                       "QA.QSSAA.QA"},
        SNumberingCase{"InstructionsBeforeSelectOneLines",
                       {"Instructions:", "1. Answer all questions.", "2. Use a pencil.", "", "1. Q?",
                        "Select one:", "a. x", "b. y", "", "2. R?", "Select one:", "a. z"},
                       ".II.Q.AA.Q.A"},
        SNumberingCase{"InstructionsWithoutAnEmptyParagraph",
                       {"Instructions:", "1. Answer all questions.", "2. Use a pencil.", "1. Q?",
                        "Select one:", "a. x", "2. R?", "Select one:", "a. z"},
                       ".IIQ.AQ.A"},
        SNumberingCase{"KeyInTheAnswersForm",
                       {"3. Q3?", "1. u", "2. v", "", "Answer Key", "1. 2", "2. 1", "3. 1"},
                       "QAA.KKKK",
                       0x00},
        SNumberingCase{"OpenQuestionWithStatementsAfterAnEmptyParagraph",
                       {"1. Q?", "Select one:", "a. x", "", "2. Which are true?", "", "1. The sky is blue.",
                        "2. Grass is green.", "", "3. Explain."},
                       "Q.A.Q.SS.Q"},
        SNumberingCase{"StatementsAfterAnEmptyParagraph",
                       {"1. Which are true?", "", "1. The sky is blue.", "2. Grass is green.", "a. 1 only",
                        "b. both", "", "2. R?", "a. x"},
                       "Q.SSAA.QA"},
        SNumberingCase{"NumberedLineBetweenTwoLabels", {"1. Q?", "a. one", "2. words", "b. two"}, "QATA"},
        SNumberingCase{
            "KeyAfterAnOpenQuestion", {"1. Q?", "a. x", "", "2. Explain.", "", "1. b", "2. c"}, "QA.Q.KK"},
        SNumberingCase{"KeyWithoutAHeading", {"2. Q?", "1. x", "2. y", "", "1. b", "2. c"}, "QAA.KK", 0x00},
        SNumberingCase{
            "AnswersInTheBracketFormAmongQuestionsNumberedWithAPoint",
            {"1. Which are true?", "i. A is true.", "ii. B is true.", "1) a1", "2) a2", "", "2. R?", "1)\tx"},
            "QSSAA.QA",
            0x02}),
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
