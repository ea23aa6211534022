// Every ordered pair of neighbouring shapes of a pasted exam, with and without an empty paragraph between
// them, under every kind of answer label: the many-questions parser makes exactly the questions the paste
// rules give (tests/fuzz/GeneratedExam.h writes them down apart from the parser). The fuzz target's
// generator mode tries longer runs of the same shapes.
#include "tests/fuzz/GeneratedExam.h"
#include "tests/model/BookBuilder.h"

#include <gtest/gtest.h>

namespace
{

std::string Described(const lf::fuzz::SGeneratedExam& exam)
{
    std::string text;
    for (const std::string& line : exam.lines)
        text += "  [" + line + "]\n";
    return text;
}

TEST(QuestionsParserShapes, EveryPairOfNeighbouringShapesComesBackAsWritten)
{
    lf::test::BookEnvironment env; // the parser's log goes to a scratch folder of its own
    const std::vector<lf::fuzz::SExamShape> shapes = lf::fuzz::AllExamShapes();
    int tried = 0;
    int failed = 0;
    // "1.", "a.", "1)", "a)" and "(1)" labels
    for (const unsigned char labels : {0x00, 0x01, 0x02, 0x03, 0x04})
    {
        const SParserOptions options = lf::fuzz::PastedLinesOptions(labels);
        for (const lf::fuzz::SExamShape& first : shapes)
            for (const lf::fuzz::SExamShape& second : shapes)
                for (const int empties : {0, 1})
                {
                    const lf::fuzz::SGeneratedExam exam = lf::fuzz::PairExam(options, first, second, empties);
                    const std::string difference = lf::fuzz::ParseDifference(exam);
                    ++tried;
                    if (!difference.empty() && ++failed <= 10)
                        ADD_FAILURE() << difference << "\n" << Described(exam);
                }
    }
    EXPECT_EQ(failed, 0) << "of " << tried << " exams";
    EXPECT_EQ(tried, 5 * 32 * 32 * 2);
}

} // namespace
