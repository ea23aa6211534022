// Every ordered pair of neighbouring shapes of a pasted exam, with and without an empty paragraph between
// them, under every kind of answer label: the many-questions parser makes exactly the questions the paste
// rules give (tests/fuzz/GeneratedExam.h writes them down apart from the parser). The fuzz target's
// generator mode tries longer runs of the same shapes.
#include "tests/fuzz/GeneratedExam.h"
#include "tests/model/BookBuilder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>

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
    // "1.", "a.", "1)", "a)" and "(1)" labels; "1." and "1)" also with the questions numbered like them
    for (const unsigned char labels : {0x00, 0x01, 0x02, 0x03, 0x04, 0x10, 0x12})
    {
        const SParserOptions options = lf::fuzz::PastedLinesOptions(labels & 0x0F);
        const bool ownForm = (labels & 0x10) != 0;
        for (const lf::fuzz::SExamShape& first : shapes)
            for (const lf::fuzz::SExamShape& second : shapes)
                for (const int empties : {0, 1})
                {
                    const lf::fuzz::SGeneratedExam exam =
                        lf::fuzz::PairExam(options, first, second, empties, ownForm);
                    const std::string difference = lf::fuzz::ParseDifference(exam);
                    ++tried;
                    if (!difference.empty() && ++failed <= 10)
                        ADD_FAILURE() << difference << "\n" << Described(exam);
                }
    }
    EXPECT_EQ(failed, 0) << "of " << tried << " exams";
    EXPECT_EQ(tried, 7 * 32 * 32 * 2);
}

// Runs of three to six shapes, the runs' own shapes among them (numbered instructions, blocks numbered
// otherwise, "Select one:" lines and pictures under questions), written in a word processor's styles
// (indented numbers, a tab or a no-break space after a label, capital labels, questions numbered like the
// answers, an answer key at the end). A fixed number of runs in every build; LF_GENERATED_EXAM_SECONDS runs
// them for that long instead, by hand.
TEST(QuestionsParserShapes, RunsOfShapesComeBackAsWritten)
{
    lf::test::BookEnvironment env;
    const char* seconds = std::getenv("LF_GENERATED_EXAM_SECONDS");
    const double budget = seconds ? std::atof(seconds) : 0;
    constexpr int kRuns = 3000;
    std::mt19937 random(97);
    std::vector<std::uint8_t> bytes(48);
    const auto start = std::chrono::steady_clock::now();
    int tried = 0;
    int failed = 0;
    while (budget > 0
               ? std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < budget
               : tried < kRuns)
    {
        for (std::uint8_t& byte : bytes)
            byte = static_cast<std::uint8_t>(random());
        const lf::fuzz::SGeneratedExam exam = lf::fuzz::RunExam(bytes.data(), bytes.size());
        const std::string difference = lf::fuzz::ParseDifference(exam);
        ++tried;
        if (!difference.empty() && ++failed <= 10)
            ADD_FAILURE() << difference << "\n" << Described(exam);
    }
    EXPECT_EQ(failed, 0) << "of " << tried << " exams";
    if (budget > 0)
        std::printf("%d exams in %.0f seconds, %d differ\n", tried, budget, failed);
}

} // namespace
