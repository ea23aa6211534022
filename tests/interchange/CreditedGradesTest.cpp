// Every writer credits an answer's grade by its number, whatever way the number is written: a grade typed
// in the list or read from another program's book ("1.0", " 1 ", "+1", "1e0") is the right answer of the
// quiz file, the delimited files, the reader book and the handheld database alike, and the quiz file
// writes it as the grade table's percentage of that number.
#include "interchange/ExchangeFormats.h"
#include "model/storage/Datastorage.h"
#include "model/storage/ExportLosses.h"
#include "platform/richtext/RichDocument.h"
#include "tests/model/DatastorageTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <memory>
#include <string>

namespace
{

using lf::test::StorageFixture;

struct SGradeCase
{
    const char* grade;
    const char* percent; // the quiz file's fraction
    bool credited;       // the right answer of the other writers
};

constexpr SGradeCase kGrades[] = {
    {"1", "100", true},
    {"1.0", "100", true},
    {" 1 ", "100", true},
    {"0.50", "50", true},
    {"1e0", "100", true},
    {"+1", "100", true},
    {"0.333333", "33.333", true},
    {"0.42", "0", true}, // credited, but no grade of the table: the warning
                         // names it
    {"-1", "-100", false},
    {"abc", "0", false},
    {"0.0", "0", false},
};

const lf::SExchangeFormat& Format(const std::string& name)
{
    for (const lf::SExchangeFormat& row : lf::ExchangeFormatTable())
        if (row.name == name)
            return row;
    throw std::runtime_error("no format " + name);
}

// The quiz file's fraction of the answer whose text holds the word.
std::string QuizFraction(const std::string& file, const std::string& word)
{
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_file(file.c_str()));
    for (pugi::xml_node answer : doc.child("quiz").child("question").children("answer"))
        if (std::string(answer.child("text").child_value()).find(word) != std::string::npos)
            return answer.attribute("fraction").value();
    return "(none)";
}

// The reader book's tick of the answer whose cells hold the word.
std::string ReaderBookTick(const std::string& file, const std::string& word)
{
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_file(file.c_str()));
    for (pugi::xml_node answer : doc.child("book").child("questions").child("question").children("a"))
        for (pugi::xml_node cell : answer.children("tc"))
            if (std::string(cell.child_value("t")).find(word) != std::string::npos)
                return answer.attribute("checked").value();
    return "(none)";
}

TEST(CreditedGrades, EveryWriterCreditsAGradeByItsNumber)
{
    const std::unique_ptr<IExchangeFormats> formats = lf::MakeExchangeFormats();
    for (const SGradeCase& c : kGrades)
    {
        SCOPED_TRACE(std::string("grade \"") + c.grade + "\"");
        StorageFixture out;
        lf::RichDocument views[2];
        out.storage.SetRichViews(&views[0], &views[1]);
        out.storage.SetExchangeFormats(formats.get());
        ASSERT_TRUE(out.storage.OpenBook(out.dir.file("book.lnf")));
        CItemsArray2& items = *out.storage.GetItemsPtr2();
        items.Clear();
        lf::test::BookBuilder(items).multipleChoice("Which?", {"wrong", "right"}, 0);
        SAnswerItem* right = nullptr;
        ASSERT_TRUE(items.GetItem(0)->GetAnswer(1, right));
        right->Correct = c.grade;
        SAnswerItem* wrong = nullptr;
        ASSERT_TRUE(items.GetItem(0)->GetAnswer(0, wrong));
        wrong->Correct = "0";

        const std::string quiz = out.dir.file("q.xml");
        ASSERT_TRUE(Format("Moodle XML").write(out.storage, quiz));
        EXPECT_EQ(QuizFraction(quiz, "right"), c.percent);
        EXPECT_EQ(QuizFraction(quiz, "wrong"), "0");
        const bool outsideTable = c.credited && std::string(c.percent) == "0";
        EXPECT_EQ(CountExportLosses(items, EExportFormat::QuizXml).questionsLosingGradeSizes,
                  outsideTable ? 1 : 0);

        const std::string csv = out.dir.file("q.csv");
        ASSERT_TRUE(Format("CSV Q,A ").write(out.storage, csv));
        EXPECT_EQ(lf::test::ReadFile(csv), c.credited ? "Which?,right\r\n" : "Which?,\"\"\r\n");
        const std::string quizlet = out.dir.file("q.txt");
        ASSERT_TRUE(Format("Quizlet (with TAB delimiter)").write(out.storage, quizlet));
        EXPECT_EQ(lf::test::ReadFile(quizlet), c.credited ? "Which?\tright\r\n" : "Which?\t\"\"\r\n");

        const std::string reader = out.dir.file("q.lnf2");
        ASSERT_TRUE(out.storage.SaveBookAs(reader, false));
        EXPECT_EQ(ReaderBookTick(reader, "right"), c.credited ? "1" : "0");
        EXPECT_EQ(ReaderBookTick(reader, "wrong"), "0");

        const std::string palm = out.dir.file("q.pdb");
        ASSERT_TRUE(out.storage.SaveBookAs(palm, false));
        StorageFixture in;
        ASSERT_TRUE(in.storage.OpenBook(in.dir.file("back.lnf")));
        in.storage.GetItemsPtr2()->Clear();
        ASSERT_TRUE(in.storage.AppendBook(palm));
        ASSERT_EQ(in.storage.GetItemsPtr2()->GetCount(), 1);
        CBaseItem* back = in.storage.GetItemsPtr2()->GetItem(0);
        std::string ticks;
        for (std::int32_t i = 0; i < back->GetAnswerCount(); ++i)
            if (SAnswerItem* answer = nullptr; back->GetAnswer(i, answer))
                ticks += answer->AnswerText + "=" + answer->Correct + " ";
        EXPECT_EQ(ticks, std::string("wrong=0 right=") + (c.credited ? "1 " : "0 "));
    }
}

} // namespace
