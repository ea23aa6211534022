// Delimited text: the line splitters, the question rows (fields and spreadsheet columns), the field
// writers and the answer a line carries, the importers (a file as a spreadsheet program writes it, Quizlet,
// FlashCardExchange), the exporters with their names and failures, and the clipboard copies.
#include "interchange/DelimitedText.h"

#include "interchange/ExchangeFormats.h"
#include "interchange/MoodleXml.h"
#include "interchange/TextUtils.h"
#include "model/collection/Bacup.h"
#include "model/storage/Datastorage.h"
#include "model/storage/XmlUtils.h"
#include "model/support/Utils.h"
#include "platform/richtext/PlainText.h"
#include "platform/richtext/RichDocument.h"
#include "platform/richtext/RichTextOps.h"
#include "platform/richtext/RichXml.h"
#include "platform/sys/Clipboard.h"
#include "platform/sys/TextTrim.h"
#include "tests/model/DatastorageTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

using namespace lf::test;
namespace fs = std::filesystem;

namespace
{

std::vector<std::string> Fields(const CStringArray& fields)
{
    std::vector<std::string> out;
    for (std::int32_t i = 0; i < fields.GetSize(); ++i)
        out.push_back(fields[i]);
    return out;
}

CStringArray Array(const std::vector<std::string>& texts)
{
    CStringArray out;
    for (const std::string& text : texts)
        out.Add(text);
    return out;
}

using Strings = std::vector<std::string>;

// A line, its separator, and how it splits.
struct SplitCase
{
    std::string line;
    std::string separator;
    bool ok;
    Strings fields;
};

TEST(DelimitedSplit, ParceCSVLineTable)
{
    const SplitCase cases[] = {
        {"\"a\",second", ",", true, {"a", "second"}},
        {"\"\",b", ",", true, {"", "b"}},
        {"a,,b", ",", true, {"a", "", "b"}},
        {"a,b,", ",", true, {"a", "b"}},
        {",a", ",", true, {"", "a"}},
        {"\"x\"\"y\",z", ",", true, {"x\"y", "z"}},
        {"\"a,b\",c", ",", true, {"a,b", "c"}},
        {"a\"b,c", ",", true, {"a\"b", "c"}},
        {"\"\"", ",", true, {""}},
        {"\"a\" ,b", ",", true, {"a", "b"}}, // what stands before the separator is dropped
        {"\"a\"x", ",", true, {"a"}},        // one character after the quote: the line ends
        {"\"a\"xx", ",", false, {"a"}},      // text after the quote without a separator
        {"\"open,b", ",", true, {"open,b"}}, // never closed: runs to the end of the line
        {"", ",", true, {}},
        {"q\ta\tx", "\t", true, {"q", "a", "x"}},
        {"a::b:c", "::", true, {"a", "b:c"}},
        {"a,b", "", false, {}},
    };
    for (const SplitCase& c : cases)
    {
        CStringArray fields;
        EXPECT_EQ(ParceCSVLine(c.line, c.separator, &fields), c.ok) << c.line;
        EXPECT_EQ(Fields(fields), c.fields) << c.line;
    }
    EXPECT_FALSE(ParceCSVLine("a", ",", nullptr));
    // A long line splits without recursion.
    std::string many;
    for (int i = 0; i < 50'000; ++i)
        many += "\"x\",";
    CStringArray fields;
    EXPECT_TRUE(ParceCSVLine(many, ",", &fields));
    EXPECT_EQ(fields.GetSize(), 50'000);
}

TEST(DelimitedSplit, ParceCSVLine2GoesOnOverLines)
{
    const CStringArray lines = Array({"1,\"x", "y", "z\",w", "next,row"});
    std::int32_t index = 0;
    CStringArray fields;
    ASSERT_TRUE(ParceCSVLine2(lines[0], lines, index, ",", &fields));
    EXPECT_EQ(Fields(fields), (Strings{"1", "x\r\ny\r\nz", "w"}));
    EXPECT_EQ(index, 2);
    fields.RemoveAll();
    ++index;
    ASSERT_TRUE(ParceCSVLine2(lines[index], lines, index, ",", &fields));
    EXPECT_EQ(Fields(fields), (Strings{"next", "row"}));

    // Never closed: the rest of the file. A field that starts with its line break keeps it, and a
    // doubled quote on a later line is one quote.
    const CStringArray open = Array({"\"a", "b\"\"c", "d"});
    index = 0;
    fields.RemoveAll();
    ASSERT_TRUE(ParceCSVLine2(open[0], open, index, ",", &fields));
    EXPECT_EQ(Fields(fields), (Strings{"a\r\nb\"c\r\nd"}));
    EXPECT_EQ(index, 2);
    const CStringArray leading = Array({"\"", "abc\",d"});
    index = 0;
    fields.RemoveAll();
    ASSERT_TRUE(ParceCSVLine2(leading[0], leading, index, ",", &fields));
    EXPECT_EQ(Fields(fields), (Strings{"\r\nabc", "d"}));
}

// A row of a file or a pasted table: a separator at its end stands for an empty last field (a spreadsheet
// writes a row whose last cell is empty so); everything else is split as ParceCSVLine splits it.
TEST(DelimitedSplit, RowsKeepAnEmptyLastField)
{
    const SplitCase cases[] = {
        {"q,", ",", true, {"q", ""}},         {"q,a,", ",", true, {"q", "a", ""}},
        {"\"q\",", ",", true, {"q", ""}},     {"\"q\" ,", ",", true, {"q", ""}},
        {"q,\"\"", ",", true, {"q", ""}},     {",", ",", true, {"", ""}},
        {"q\t", "\t", true, {"q", ""}},       {"q - ", " - ", true, {"q", ""}},
        {"\"q\" - ", " - ", true, {"q", ""}}, {"q", ",", true, {"q"}},
        {"\"q\"x", ",", true, {"q"}},         {"", ",", true, {}},
        {"a,b", ",", true, {"a", "b"}},
    };
    for (const SplitCase& c : cases)
    {
        CStringArray fields;
        EXPECT_EQ(SplitDelimitedRow(c.line, nullptr, nullptr, c.separator, &fields), c.ok) << c.line;
        EXPECT_EQ(Fields(fields), c.fields) << c.line;
    }
    // Over lines, as ParceCSVLine2.
    const CStringArray lines = Array({"1,\"x", "y\",", "next"});
    std::int32_t index = 0;
    CStringArray fields;
    ASSERT_TRUE(SplitDelimitedRow(lines[0], &lines, &index, ",", &fields));
    EXPECT_EQ(Fields(fields), (Strings{"1", "x\r\ny", ""}));
    EXPECT_EQ(index, 1);
}

TEST(DelimitedSplit, SeparatorSplitAndTextLines)
{
    CStringArray pieces;
    ASSERT_TRUE(SplitTextBySeparator("a,b", &pieces, ","));
    EXPECT_EQ(Fields(pieces), (Strings{"a", "b"}));
    ASSERT_TRUE(SplitTextBySeparator("a::b", &pieces, "::"));
    EXPECT_EQ(Fields(pieces), (Strings{"a", "b"}));
    ASSERT_TRUE(SplitTextBySeparator("a,b,", &pieces, ","));
    EXPECT_EQ(Fields(pieces), (Strings{"a", "b", ""}));
    ASSERT_TRUE(SplitTextBySeparator("", &pieces, ","));
    EXPECT_EQ(Fields(pieces), (Strings{""}));

    EXPECT_EQ(Fields(SplitTextLines("a\r\nb\rc\nd\n")), (Strings{"a", "b", "c", "d"}));
    EXPECT_EQ(Fields(SplitTextLines("a\n\nb")), (Strings{"a", "", "b"}));
    EXPECT_EQ(Fields(SplitTextLines("a\r\n\r\n")), (Strings{"a", ""}));
    EXPECT_TRUE(Fields(SplitTextLines("")).empty());
}

class DelimitedRows : public ::testing::Test
{
protected:
    DelimitedRows()
    {
        book.Clear();
        book.SetQuestionStyle(env.prefs.GetViewMode());
        book.SetAuthorName(env.prefs.m_AuthorId);
    }

    static CStringArray Row15(const std::string& question, const std::string& chapter)
    {
        return Array({"2.1", question, "A1", "0", "A2", " 1 ", "A3", "yes", "A4", "1", "", "0", "column 12",
                      "the explanation", chapter});
    }

    BookEnvironment env;
    CItemsArray2 book;
};

TEST_F(DelimitedRows, FieldsMakeAMultipleChoiceQuestion)
{
    BookBuilder(book).multipleChoice("first", {"x"}, 0);
    EXPECT_EQ(AddQuestionFromFields(Array({"only one"}), &book, EQuestionType::qtMultipleChoice, -1, false),
              nullptr);
    book.SetModified(false);

    CBaseItem* item = AddQuestionFromFields(Array({"Q?", "A!", "because", "x", "y"}), &book,
                                            EQuestionType::qtMultipleChoice, 0, true);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(book.GetItem(0), item);
    EXPECT_TRUE(book.IsModified());
    auto* choice = static_cast<CMultipleChoiceItem*>(item);
    EXPECT_EQ(choice->GetQuestionText(), "Q?");
    EXPECT_EQ(choice->GetGeneralFeedback(), "because");
    EXPECT_EQ(choice->GetFormatQAXData(), 2);
    EXPECT_EQ(choice->GetLetMultipleAnswers(), 0);
    EXPECT_EQ(choice->GetNumberAnswerType(), 0);
    EXPECT_EQ(choice->GetShuffle(), 1);
    EXPECT_EQ(choice->GetName(), "");
    EXPECT_EQ(choice->GetCategoryID(), 0);
    ASSERT_EQ(choice->GetAnswerCount(), 1);
    EXPECT_EQ(AnswerOf(choice, 0)->AnswerText, "A!");
    EXPECT_EQ(AnswerOf(choice, 0)->Correct, "1");
    EXPECT_EQ(AnswerOf(choice, 0)->ID, 0);
    // The undo entry takes the new question back.
    std::int32_t record = -1;
    bool refreshAll = false;
    ASSERT_TRUE(book.Undo(record, refreshAll));
    EXPECT_EQ(record, book.GetRecordIndex(item));

    CBaseItem* plain =
        AddQuestionFromFields(Array({"Q2", "A2"}), &book, EQuestionType::qtMultipleChoice, -1, false);
    EXPECT_EQ(book.GetItem(book.GetCount() - 1), plain);
    EXPECT_EQ(plain->GetGeneralFeedback(), "");
}

TEST_F(DelimitedRows, SpreadsheetRowsWithChaptersFoundOrAddedOnce)
{
    CBaseItem* first = AddQuestionFromExcelRow(Row15("Negligence?", " Torts "), &book,
                                               EQuestionType::qtMultipleChoice, -1, true);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetLayersStr(), "2.1");
    EXPECT_EQ(first->GetQuestionText(), "Negligence?");
    EXPECT_EQ(first->GetGeneralFeedback(), "the explanation");
    ASSERT_EQ(first->GetAnswerCount(), 5);
    const char* grades[] = {"0", "1", "0", "1", "0"};
    const char* texts[] = {"A1", "A2", "A3", "A4", ""};
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(AnswerOf(first, i)->ID, i);
        EXPECT_EQ(AnswerOf(first, i)->AnswerText, texts[i]);
        EXPECT_EQ(AnswerOf(first, i)->Correct, grades[i]);
    }
    CBaseItem* second =
        AddQuestionFromExcelRow(Row15("Duty?", "Torts"), &book, EQuestionType::qtMultipleChoice, -1, false);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(ChapterNames(book), (Strings{"Unfiled", "Torts"}));
    EXPECT_NE(first->GetCategoryID(), 0);
    EXPECT_EQ(second->GetCategoryID(), first->GetCategoryID());

    for (const char* unfiled : {" UNFILED ", "Unfiled", ""})
        EXPECT_EQ(
            AddQuestionFromExcelRow(Row15("q", unfiled), &book, EQuestionType::qtMultipleChoice, -1, false)
                ->GetCategoryID(),
            0);
    CStringArray fourteen = Row15("fourteen", "ignored");
    fourteen.RemoveAt(14);
    EXPECT_EQ(
        AddQuestionFromExcelRow(fourteen, &book, EQuestionType::qtMultipleChoice, -1, false)->GetCategoryID(),
        0);
    CStringArray thirteen = fourteen;
    thirteen.RemoveAt(13);
    const std::int32_t count = book.GetCount();
    EXPECT_EQ(AddQuestionFromExcelRow(thirteen, &book, EQuestionType::qtMultipleChoice, -1, false), nullptr);
    EXPECT_EQ(book.GetCount(), count);
}

TEST(DelimitedFields, WritersQuoteAndFlattenAsTheirTargetsNeed)
{
    BookEnvironment env;
    lf::RichDocument view;
    struct Case
    {
        void (*write)(const std::string&, std::string&, const std::string&, bool, lf::RichDocument&);
        std::string separator;
        std::string text;
        std::string field;
    };
    const Case cases[] = {
        {AppendCSVField, ",", "plain", "plain"},
        {AppendCSVField, ",", "a, b", "\"a, b\""},
        {AppendCSVField, ",", "say \"hi\"", "\"say \"\"hi\"\"\""},
        {AppendCSVField, ",", "one\r\ntwo", "\"one\r\ntwo\""},
        {AppendCSVField, "\t", "a\tb", "a    b"},
        {AppendPlainField, ",", "one\r\ntwo, \"3\"", "one  two, \"3\""},
        {AppendPlainField, "\t", "a\tb", "a    b"},
        {AppendExcelField, "\t", "one\r\ntwo", "\"one\ntwo\""},
        {AppendExcelField, "\t", "a,b", "a,b"},
        {AppendExcelField, "\t", "a \"b\"", "\"a \"\"b\"\"\""},
        // An empty field of a file is written so that it reads back (a bare empty last field is dropped);
        // the clipboard copies keep it bare: what reads them keeps an empty last piece.
        {AppendCSVField, ",", "", "\"\""},
        {AppendPlainFileField, "\t", "", "\"\""},
        {AppendPlainField, "\t", "", ""},
        {AppendExcelField, "\t", "", ""},
        {AppendPlainFileField, "\t", "\"Hamlet\" act one", "\"\"\"Hamlet\"\" act one\""},
        {AppendPlainFileField, "\t", "the \"Hamlet\"\r\nact", "the \"Hamlet\"  act"},
        {AppendPlainField, "\t", "\"Hamlet\" act one", "\"Hamlet\" act one"},
        {AppendCSVField, " - ", "a -", "\"a -\""},
        {AppendExcelField, " - ", "a -", "\"a -\""},
        {AppendCSVField, " - ", "a-", "a-"},
    };
    for (const Case& c : cases)
    {
        std::string line = "Q";
        c.write(c.text, line, c.separator, false, view);
        EXPECT_EQ(line, "Q" + c.separator + c.field) << c.text;
        line.clear();
        c.write(c.text, line, c.separator, true, view);
        EXPECT_EQ(line, c.field) << c.text;
    }
}

// Every field a file's writer writes reads back through the row splitter as the text it holds, as first,
// middle or last field, whatever the separator: one character or several whose parts repeat (" - ", "::",
// "aba"), where a field ending in the start of the separator would run into the one after it.
TEST(DelimitedFields, FileFieldsReadBackAsTheTextTheyHold)
{
    BookEnvironment env;
    lf::RichDocument view;
    using Writer = void (*)(const std::string&, std::string&, const std::string&, bool, lf::RichDocument&);
    struct SWriter
    {
        const char* name;
        Writer write;
        bool keepsLineBreaks;
    };
    const SWriter writers[] = {{"csv", AppendCSVField, true}, {"plain", AppendPlainFileField, false}};
    const char* const separators[] = {",", "\t", ";", " - ", "::", "aba"};
    const char* const texts[] = {
        "plain",
        "",
        "a -",
        "a - b",
        "- a",
        "a ",
        " a",
        "a:",
        ":a",
        "ab",
        "ba",
        "a,b",
        "ends,",
        "\"q\" first",
        "mid \"q\"",
        "ends \"",
        "\"",
        "\"\"",
        "a\tb",
        "one\r\ntwo",
        ("\xEF\xBB\xBF" // a byte-order mark, then text
         "mark first"),
    };
    for (const SWriter& w : writers)
        for (const char* separator : separators)
            for (const char* text : texts)
            {
                const std::string sep = separator;
                std::string expected = text;
                if (sep == "\t")
                    expected = ReplaceAllText(expected, "\t", "    ");
                if (!w.keepsLineBreaks)
                    std::replace_if(
                        expected.begin(), expected.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
                const std::vector<Strings> rows = {{text, "x"}, {"x", text, "y"}, {"x", text}};
                for (const Strings& row : rows)
                {
                    std::string line;
                    for (std::size_t f = 0; f < row.size(); ++f)
                        w.write(row[f], line, sep, f == 0, view);
                    const CStringArray lines = SplitTextLines(line);
                    std::int32_t index = 0;
                    CStringArray fields;
                    ASSERT_TRUE(SplitDelimitedRow(lines[0], &lines, &index, sep, &fields)) << line;
                    Strings wanted = row;
                    for (std::string& field : wanted)
                        if (field == text)
                            field = expected;
                    EXPECT_EQ(Fields(fields), wanted) << w.name << " [" << sep << "] " << line;
                    EXPECT_EQ(index + 1, lines.GetSize()) << line;
                }
            }
}

TEST(DelimitedFields, TheAnswerALineCarries)
{
    BookEnvironment env;
    struct Case
    {
        std::vector<std::pair<std::string, std::string>> answers; // text, grade
        std::string expected;
    };
    const Case cases[] = {
        {{{"wrong", "0"}, {"right", "1"}, {"also", "0.5"}}, "right"},
        {{{"wrong", "0"}, {"", "1"}, {"skip", "0"}, {"later", "0.5"}}, "later"},
        {{{"", "1"}, {"none", "0"}}, ""},
        {{{"blank grade", ""}}, "blank grade"},
        {{{"a", "0"}, {"b", "0"}}, ""},
    };
    for (const Case& c : cases)
    {
        CItemsArray2 book;
        book.Clear();
        BookBuilder(book).multipleChoice("q", {}, 0);
        CBaseItem* item = book.GetItem(0);
        for (const auto& [text, grade] : c.answers)
        {
            SAnswerItem answer;
            answer.AnswerText = text;
            answer.Correct = grade;
            item->AddAnswer(answer);
        }
        EXPECT_EQ(DelimitedAnswerText(item), c.expected);
    }
}

class DelimitedFiles : public ::testing::Test
{
protected:
    DelimitedFiles()
    {
        book.Clear();
        book.SetQuestionStyle(env.prefs.GetViewMode());
        book.SetAuthorName(env.prefs.m_AuthorId);
    }

    std::string Question(std::int32_t i) { return book.GetItem(i)->GetQuestionText(); }
    std::string Answer(std::int32_t i) { return AnswerOf(book.GetItem(i), 0)->AnswerText; }
    std::string Explanation(std::int32_t i) { return book.GetItem(i)->GetGeneralFeedback(); }

    BookEnvironment env;
    TempDir dir;
    lf::RichDocument view;
    SExchangeContext context{nullptr, nullptr, &view};
    CItemsArray2 book;
};

TEST_F(DelimitedFiles, ImportsACsvFileAsASpreadsheetProgramWritesIt)
{
    // Byte-order mark, CR LF, quoted commas, doubled quotes, line breaks inside quotes, a blank last line.
    ASSERT_TRUE(LoadDelimitedText(EDelimitedFormat::Csv, DataFile("interchange/spreadsheet.csv"), &book, ",",
                                  false, context));
    ASSERT_EQ(book.GetCount(), 4);
    EXPECT_EQ(Question(0), "Question"); // a header row is a row like any other
    EXPECT_EQ(Question(1), "Capital of France, the country?");
    EXPECT_EQ(Answer(1), "Paris");
    EXPECT_EQ(Explanation(1), "It has been since 987, \"roughly\"");
    EXPECT_EQ(Question(2), "Name the two\r\nnoble gases");
    EXPECT_EQ(Answer(2), "Helium\r\nNeon");
    EXPECT_EQ(Explanation(2), "");
    EXPECT_EQ(Question(3), "Plain question");
    EXPECT_EQ(Answer(3), "plain answer");
    EXPECT_TRUE(book.IsModified());
    // What the book's factory gives: chapter numbers counting on, IDs rising, the author.
    for (std::int32_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(book.GetItem(i)->GetLayersStr(), std::to_string(i + 1));
        EXPECT_EQ(book.GetItem(i)->GetOwnerStr(), "Tester");
        if (i > 0)
        {
            EXPECT_GT(book.GetItem(i)->GetID(), book.GetItem(i - 1)->GetID());
        }
    }
}

TEST_F(DelimitedFiles, QuizletAndFlashCardExchangeFiles)
{
    WriteFile(dir.file("cards.txt"), "term\tdefinition\nonly\n\"q\"x\tsecond\ncaf\xe9\tthe\x93quoted\x94\n");
    ASSERT_TRUE(
        LoadDelimitedText(EDelimitedFormat::QuizletText, dir.file("cards.txt"), &book, "\t", false, context));
    ASSERT_EQ(book.GetCount(), 3); // "only" has one field; the third line's quoted field ends early
    EXPECT_EQ(Answer(0), "definition");
    EXPECT_EQ(Question(1), "q");
    EXPECT_EQ(Answer(1), "second");
    EXPECT_EQ(Question(2), "caf\xC3\xA9"); // not UTF-8: read as Windows-1252
    EXPECT_EQ(Answer(2), "the\xE2\x80\x9Cquoted\xE2\x80\x9D");

    book.Clear();
    WriteFile(dir.file("cards.tsv"), "Q1\tA1 line1\r\nline2\nQ2\tA2\tX2\n");
    ASSERT_TRUE(LoadDelimitedText(EDelimitedFormat::FlashCardExchange, dir.file("cards.tsv"), &book, "\t",
                                  false, context));
    ASSERT_EQ(book.GetCount(), 2);
    EXPECT_EQ(Answer(0), "A1 line1\\r\\nline2");
    EXPECT_EQ(Explanation(1), "X2");
}

TEST_F(DelimitedFiles, ImportSuccessMeansSomeRowMadeAQuestion)
{
    WriteFile(dir.file("last-blank.csv"), "q,a\n\n");
    EXPECT_TRUE(
        LoadDelimitedText(EDelimitedFormat::Csv, dir.file("last-blank.csv"), &book, ",", false, context));
    WriteFile(dir.file("nothing.csv"), "one field\n\n");
    EXPECT_FALSE(
        LoadDelimitedText(EDelimitedFormat::Csv, dir.file("nothing.csv"), &book, ",", false, context));
    EXPECT_FALSE(
        LoadDelimitedText(EDelimitedFormat::Csv, dir.file("missing.csv"), &book, ",", false, context));
    EXPECT_EQ(book.GetCount(), 1);
    ASSERT_TRUE(
        LoadDelimitedText(EDelimitedFormat::Csv, dir.file("last-blank.csv"), &book, ",", true, context));
    EXPECT_EQ(book.GetCount(), 1); // emptied first
}

TEST_F(DelimitedFiles, ExportLinesNamesAndFailures)
{
    BookBuilder(book)
        .multipleChoice("Capital, of France?", {"Paris", "Rome"}, 0)
        .multipleChoice("Say \"hi\"", {"hi"}, 0)
        .trueFalse("not exported", true)
        .multipleChoice("trashed", {"x"}, 0)
        .trashed();
    book.GetItem(0)->SetGeneralFeedback("line one\r\nline two");

    ASSERT_TRUE(SaveDelimitedText(true, dir.file("out"), &book, ",", true, false, context));
    EXPECT_EQ(ReadFile(dir.file("out.csv")), "\"Capital, of France?\",Paris,\"line one\r\nline two\"\r\n"
                                             "\"Say \"\"hi\"\"\",hi,\"\"\r\n");
    ASSERT_TRUE(SaveDelimitedText(false, dir.file("out.TXT"), &book, "\t", false, false, context));
    EXPECT_EQ(ReadFile(dir.file("out.TXT")), "Capital, of France?\tParis\r\nSay \"hi\"\thi\r\n");
    ASSERT_TRUE(SaveDelimitedText(true, dir.file("out.dat"), &book, ",", false, false, context));
    EXPECT_TRUE(fs::exists(dir.file("out.dat.csv")));
    ASSERT_TRUE(SaveDelimitedText(true, dir.file("kept.dat"), &book, ",", false, true, context));
    EXPECT_TRUE(fs::exists(dir.file("kept.dat")));

    // Nothing to export, or a write that fails: false, and an old file stays whole.
    WriteFile(dir.file("old.csv"), "old");
    CItemsArray2 noChoice;
    noChoice.Clear();
    BookBuilder(noChoice).trueFalse("tf", true);
    EXPECT_FALSE(SaveDelimitedText(true, dir.file("old.csv"), &noChoice, ",", false, false, context));
    EXPECT_EQ(ReadFile(dir.file("old.csv")), "old");
    fs::create_directories(dir.path() / "busy.csv" / "inside");
    EXPECT_FALSE(SaveDelimitedText(true, dir.file("busy.csv"), &book, ",", false, false, context));
    EXPECT_FALSE(SaveDelimitedText(true, dir.file("no/folder/x.csv"), &book, ",", false, false, context));
    EXPECT_FALSE(SaveDelimitedText(true, "", &book, ",", false, false, context));
}

// A CSV file's questions, each with the text it is shown as: on show, in the stored form it is normalised
// to, and through the CSV and quiz exports (the CSV export then writes csvOut).
struct SShownCase
{
    const char* stored;
    const char* shown;
    const char* shownFromQuiz = nullptr; // where the quiz file cannot hold a character: shown otherwise
};

class ShownTexts : public DelimitedFiles
{
protected:
    static std::string Shown(const std::string& stored)
    {
        lf::RichDocument pane;
        SetXMLToRE(stored, pane, true, true, false, {});
        return lf::RichPlainText(pane.content);
    }

    void ExpectShownAndExported(const char* file, const std::vector<SShownCase>& cases,
                                const std::string& csvOut)
    {
        ASSERT_TRUE(LoadDelimitedText(EDelimitedFormat::Csv, DataFile(file), &book, ",", false, context));
        ASSERT_EQ(book.GetCount(), static_cast<std::int32_t>(cases.size()));
        for (std::int32_t i = 0; i < book.GetCount(); ++i)
        {
            const SShownCase& c = cases[i];
            SCOPED_TRACE(c.stored);
            EXPECT_EQ(Question(i), c.stored);
            EXPECT_EQ(Shown(Question(i)), c.shown);
            std::string normalised = Question(i);
            ASSERT_TRUE(NormalizeTextToXML(normalised, {}));
            EXPECT_TRUE(XMLTextHasRoot(normalised, "LFDRoot"));
            EXPECT_EQ(Shown(normalised), c.shown);
        }

        ASSERT_TRUE(SaveDelimitedText(true, dir.file("out.csv"), &book, ",", false, false, context));
        EXPECT_EQ(ReadFile(dir.file("out.csv")), csvOut);

        ASSERT_TRUE(SaveMooldeXML(dir.file("quiz.xml"), &book, true, context));
        quiz.Clear();
        ASSERT_TRUE(LoadMoodleXML(dir.file("quiz.xml"), &quiz, false, context));
        ASSERT_EQ(quiz.GetCount(), book.GetCount());
        for (std::int32_t i = 0; i < quiz.GetCount(); ++i)
            EXPECT_EQ(Shown(quiz.GetItem(i)->GetQuestionText()),
                      cases[i].shownFromQuiz ? cases[i].shownFromQuiz : cases[i].shown)
                << cases[i].stored;
    }

    CItemsArray2 quiz;
};

// Texts with a "<" or "&" that starts no markup, as a spreadsheet or a flash-card site writes them, stay
// whole: on show, in the stored form they are normalised to, and through the CSV and quiz exports; texts
// with a real element or a character reference are still read as HTML.
TEST_F(ShownTexts, TextsWhoseLessThanOrAmpersandStartsNoMarkupStayWhole)
{
    ExpectShownAndExported("interchange/less-than.csv",
                           {
                               {"Is x<y?", "Is x<y?"},
                               {"a<b and c>d", "a<b and c>d"},
                               {"if p<q then", "if p<q then"},
                               {"p<q>r", "p<q>r"},
                               {"2 < 3", "2 < 3"},
                               {"AT&T", "AT&T"},
                               {"x<5", "x<5"},
                               {"<b>x</b>", "x"},
                               {"<p>x</p>", "x"},
                               {"a &amp; b", "a & b"},
                               {"x<br>y", "x\r\ny"},
                           },
                           "Is x<y?,yes\r\na<b and c>d,no\r\nif p<q then,r\r\np<q>r,pr\r\n"
                           "2 < 3,true\r\nAT&T,phone\r\nx<5,x<5\r\nx,bold\r\nx,para\r\n"
                           "a & b,ref\r\n\"x\r\ny\",two lines\r\n");
    EXPECT_EQ(Shown(Answer(6)), "x<5");
    EXPECT_EQ(Shown(AnswerOf(quiz.GetItem(6), 0)->AnswerText), "x<5");
}

// A tag that the HTML reader drops inside a page's body (html, head, body, col, tbody and the like) is no
// markup, and neither is a C1 control or a noncharacter, which the HTML library reads as U+FFFD: such
// texts stay whole, a "<b" after them included. A real element beside them still makes the text HTML.
TEST_F(ShownTexts, TextsThatMentionADroppedTagOrHoldAControlCharacterStayWhole)
{
    ExpectShownAndExported("interchange/dropped-tags.csv",
                           {
                               {"What does <body> hold?", "What does <body> hold?"},
                               {"Use <tbody> in a table", "Use <tbody> in a table"},
                               {"Is <col> empty?", "Is <col> empty?"},
                               {"<html>", "<html>"},
                               {"Close it with </td> or </x>", "Close it with </td> or </x>"},
                               // The quiz file holds no control character, and its HTML no
                               // noncharacter: that character alone is lost there.
                               {"a\xC2\x85 <b", "a\xC2\x85 <b", "a\xEF\xBF\xBD <b"},
                               {"a\xEF\xB7\x90 <b", "a\xEF\xB7\x90 <b", "a\xEF\xBF\xBD <b"},
                               {"<i>x</i> in <body>", "x in"},
                               // A "<" that starts no tag right after a dropped tag.
                               {"Is x<body><3 true?", "Is x<body><3 true?"},
                               {"<head><", "<head><"},
                               {"<html><", "<html><"},
                               {"Is y<body><= 2?", "Is y<body><= 2?"},
                           },
                           "What does <body> hold?,answer\r\nUse <tbody> in a table,table\r\n"
                           "Is <col> empty?,col\r\n<html>,html\r\nClose it with </td> or </x>,end tags\r\n"
                           "a\xC2\x85 <b,c1\r\na\xEF\xB7\x90 <b,nonchar\r\nx in,italic\r\n"
                           "Is x<body><3 true?,lt\r\n<head><,head\r\n<html><,html\r\nIs y<body><= 2?,le\r\n");
}

// The inputs that showed it: a CSV row, and the texts as a cell or a quiz text holds them.
TEST_F(ShownTexts, FuzzInputsWithADroppedTagOrAControlCharacterStayWhole)
{
    ASSERT_TRUE(LoadDelimitedText(EDelimitedFormat::Csv, DataFile("fuzz/plaintext-ignoredtag-1.csv"), &book,
                                  ",", false, context));
    ASSERT_EQ(book.GetCount(), 1);
    EXPECT_EQ(Shown(Question(0)), "What does <body> hold?");
    ASSERT_TRUE(SaveDelimitedText(true, dir.file("out.csv"), &book, ",", false, false, context));
    EXPECT_EQ(ReadFile(dir.file("out.csv")), "What does <body> hold?,answer\r\n");
    // A NUL, which the HTML library drops, before a "<" that starts no tag right after a dropped one.
    book.Clear();
    ASSERT_TRUE(LoadDelimitedText(EDelimitedFormat::Csv, DataFile("fuzz/plaintext-tagthenlt-impexp.csv"),
                                  &book, ",", false, context));
    ASSERT_EQ(book.GetCount(), 1);
    EXPECT_EQ(Shown(Question(0)), Question(0));
    EXPECT_NE(Question(0).find("Is x<body><3 true?"), std::string::npos) << Question(0);
    for (const char* file : {"fuzz/plaintext-ignoredtag-1.txt", "fuzz/plaintext-ignoredtag-tbody.txt",
                             "fuzz/plaintext-c1-1.txt", "fuzz/plaintext-nonchar-1.txt",
                             "fuzz/plaintext-tagthenlt-1.txt", "fuzz/plaintext-tagthenlt-min.txt"})
    {
        const std::string text = ReadFile(DataFile(file));
        EXPECT_EQ(Shown(text), text) << file;
    }
}

// Export, import and export again give the same file on every layout the import and export dialog offers
// (and with a separator of several characters): no question is lost, and every text comes back. The
// questions hold what once went wrong: no credited answer (an empty last field), a byte-order mark at
// the start of the first question (the start of the file), quotes, separators, line breaks and blanks.
struct SLayoutCase
{
    const char* name;
    bool csv;
    const char* separator;
    bool withExplanation;
    const char* file;
    EDelimitedFormat format;
};

void PrintTo(const SLayoutCase& c, std::ostream* out)
{
    *out << c.name;
}

class DelimitedLayouts : public DelimitedFiles, public ::testing::WithParamInterface<SLayoutCase>
{
};

TEST_P(DelimitedLayouts, ExportImportExportGivesTheSameFile)
{
    const SLayoutCase& c = GetParam();
    BookBuilder(book)
        .multipleChoice("\xEF\xBB\xBFMarked at the start", {"a"}, 0)
        .multipleChoice("No credited answer", {"x", "y"}, -1)
        .explanation("why")
        .multipleChoice("Capital, of \"France\"?", {"Paris", "Rome"}, 0)
        .explanation("line one\r\nline two")
        .multipleChoice("\"Quoted\" first", {"ends with a dash -"}, 0)
        .explanation("- starts with one")
        .multipleChoice("tab\there  and  blanks ", {" a "}, 0)
        .multipleChoice("Empty credited answer", {""}, 0)
        .trueFalse("not exported", true);
    const std::string first = dir.file(std::string("first") + c.file);
    const std::string second = dir.file(std::string("second") + c.file);
    ASSERT_TRUE(SaveDelimitedText(c.csv, first, &book, c.separator, c.withExplanation, false, context));

    CItemsArray2 again;
    again.Clear();
    ASSERT_TRUE(LoadDelimitedText(c.format, first, &again, c.separator, false, context));
    ASSERT_EQ(again.GetCount(), 6) << ReadFile(first);
    EXPECT_EQ(again.GetItem(0)->GetQuestionText(), "\xEF\xBB\xBFMarked at the start");
    EXPECT_EQ(AnswerOf(again.GetItem(1), 0)->AnswerText, "");
    EXPECT_EQ(AnswerOf(again.GetItem(3), 0)->AnswerText, "ends with a dash -");
    ASSERT_TRUE(SaveDelimitedText(c.csv, second, &again, c.separator, c.withExplanation, false, context));
    EXPECT_EQ(ReadFile(second), ReadFile(first));
}

// As the import and export dialog pairs its writers and readers, and two separators of several characters.
INSTANTIATE_TEST_SUITE_P(
    Layouts, DelimitedLayouts,
    ::testing::Values(SLayoutCase{"CsvQA", true, ",", false, ".csv", EDelimitedFormat::Csv},
                      SLayoutCase{"FlashCardExchange", true, ",", true, ".csv", EDelimitedFormat::Csv},
                      SLayoutCase{"Quizlet", false, "\t", false, ".txt", EDelimitedFormat::QuizletText},
                      SLayoutCase{"CsvWithDash", true, " - ", true, ".csv", EDelimitedFormat::Csv},
                      SLayoutCase{"PlainWithDash", false, " - ", true, ".txt", EDelimitedFormat::QuizletText},
                      SLayoutCase{"PlainWithColons", false, "::", true, ".txt",
                                  EDelimitedFormat::QuizletText}),
    [](const ::testing::TestParamInfo<SLayoutCase>& info) { return std::string(info.param.name); });

// The inputs that once lost a question or a character, read, written and read again.
TEST_F(DelimitedFiles, FoundInputsKeepTheirQuestionsOverImportAndExport)
{
    struct SCase
    {
        const char* file;
        const char* question;
        const char* answer;
        const char* written;
    };
    const SCase cases[] = {
        {"fuzz/delimited_text-lost-empty-answer.csv", "a", "", "a,\"\"\r\n"},
        // The first mark is the file's, the second the question's: written inside quotes, where it cannot
        // be taken for the file's mark.
        {"fuzz/delimited_text-lost-bom.csv",
         "\xEF\xBB\xBF"
         "a",
         "b",
         "\"\xEF\xBB\xBF"
         "a\",b\r\n"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.file);
        std::string path = DataFile(c.file);
        for (int round = 0; round < 2; ++round)
        {
            book.Clear();
            ASSERT_TRUE(LoadDelimitedText(EDelimitedFormat::Csv, path, &book, ",", false, context));
            ASSERT_EQ(book.GetCount(), 1);
            EXPECT_EQ(Question(0), c.question);
            EXPECT_EQ(Answer(0), c.answer);
            path = dir.file("round.csv");
            ASSERT_TRUE(SaveDelimitedText(true, path, &book, ",", false, false, context));
            EXPECT_EQ(ReadFile(path), c.written);
        }
    }
}

// The copies for flash-card sites go back into the question list through its paste with a chosen
// separator, which takes each piece as it stands: bare fields, an empty last one included, come back.
TEST_F(DelimitedFiles, PlainCopiesReadBackThroughTheListsPaste)
{
    lf::sys::MemoryClipboard clipboard;
    lf::sys::SetClipboard(&clipboard);
    const auto selectAll = [](CItemsArray2& items)
    {
        for (std::int32_t i = 0; i < items.GetCount(); ++i)
            items.GetItem(i)->SetStatus(qsSelected, true);
        items.SetCurrentMode(eamEditMode, false);
        items.SetActiveCategory(kAllCategoriesID, false);
        items.SetFilterQuestion(true);
    };
    BookBuilder(book).multipleChoice("\"Hamlet\" act one", {"x"}, -1).multipleChoice("Sun?", {"star"}, 0);
    book.GetItem(1)->SetGeneralFeedback("hot");
    selectAll(book);
    for (bool withExplanation : {false, true})
    {
        SCOPED_TRACE(withExplanation);
        ASSERT_TRUE(CopySelectionToClipboard(false, &book, "\t", withExplanation, context));
        const std::string copy = clipboard.Data(lf::sys::kClipboardText);
        CItemsArray2 pasted;
        pasted.Clear();
        const CStringArray lines = SplitTextLines(copy);
        for (std::int32_t i = 0; i < lines.GetSize(); ++i)
        {
            CStringArray fields;
            ASSERT_TRUE(SplitTextBySeparator(lines[i], &fields, "\t"));
            ASSERT_NE(AddQuestionFromFields(fields, &pasted, EQuestionType::qtMultipleChoice, -1, false),
                      nullptr)
                << lines[i];
        }
        ASSERT_EQ(pasted.GetCount(), 2);
        EXPECT_EQ(pasted.GetItem(0)->GetQuestionText(), "\"Hamlet\" act one");
        EXPECT_EQ(AnswerOf(pasted.GetItem(0), 0)->AnswerText, "");
        selectAll(pasted);
        ASSERT_TRUE(CopySelectionToClipboard(false, &pasted, "\t", withExplanation, context));
        EXPECT_EQ(clipboard.Data(lf::sys::kClipboardText), copy);
    }
    lf::sys::SetClipboard(nullptr);
}

TEST_F(DelimitedFiles, ClipboardCopiesOfTheSelectedQuestions)
{
    lf::sys::MemoryClipboard clipboard;
    lf::sys::SetClipboard(&clipboard);
    BookBuilder(book)
        .multipleChoice("Sun?", {"star"}, 0)
        .multipleChoice("not selected", {"x"}, 0)
        .multipleChoice("Two\r\nlines", {"a \"b\""}, 0)
        .trueFalse("tf selected", true);
    book.GetItem(2)->SetGeneralFeedback("why");
    for (std::int32_t i : {0, 2, 3})
        book.GetItem(i)->SetStatus(qsSelected, true);
    book.SetCurrentMode(eamEditMode, false);
    book.SetActiveCategory(kAllCategoriesID, false);
    book.SetFilterQuestion(true);
    ASSERT_EQ(book.GetGridCount(), 4);

    ASSERT_TRUE(CopySelectionToClipboard(false, &book, "\t", false, context)); // Quizlet
    EXPECT_EQ(clipboard.Data(lf::sys::kClipboardText), "Sun?\tstar\r\nTwo  lines\ta \"b\"\r\n");
    ASSERT_TRUE(CopySelectionToClipboard(true, &book, "\t", true, context)); // spreadsheet with explanation
    EXPECT_EQ(clipboard.Data(lf::sys::kClipboardText),
              "Sun?\tstar\t\r\n\"Two\nlines\"\t\"a \"\"b\"\"\"\twhy\r\n");
    lf::sys::SetClipboard(nullptr);
}

// The book with every kind, read by the book reader, written in each layout: the bytes are pinned, one
// file per layout, so a change to any written byte shows.
class DelimitedPinned : public ::testing::Test, public StorageFixture
{
protected:
    void SetUp() override { ASSERT_TRUE(storage.OpenBook(DataFile("books/every-kind.lnf"))); }

    CItemsArray2& items() { return *storage.GetItemsPtr2(); }
    std::string Written(const std::string& name) { return ReadFile(dir.file(name)); }

    lf::RichDocument view;
    SExchangeContext context{nullptr, nullptr, &view};
};

TEST_F(DelimitedPinned, CsvFileWithExplanations)
{
    ASSERT_TRUE(SaveDelimitedText(true, dir.file("every-kind.csv"), &items(), ",", true, true, context));
    ExpectSameAsPinnedFile(Written("every-kind.csv"), "interchange/every-kind_ref.csv");
}

TEST_F(DelimitedPinned, PlainTextFileWithExplanations)
{
    ASSERT_TRUE(SaveDelimitedText(false, dir.file("every-kind.txt"), &items(), "\t", true, true, context));
    ExpectSameAsPinnedFile(Written("every-kind.txt"), "interchange/every-kind_ref.txt");
}

TEST_F(DelimitedPinned, SpreadsheetCopyOfEveryQuestion)
{
    lf::sys::MemoryClipboard clipboard;
    lf::sys::SetClipboard(&clipboard);
    for (std::int32_t i = 0; i < items().GetCount(); ++i)
        items().GetItem(i)->SetStatus(qsSelected, true);
    items().SetCurrentMode(eamEditMode, false);
    items().SetActiveCategory(kAllCategoriesID, false);
    items().SetFilterQuestion(true);
    const bool copied = CopySelectionToClipboard(true, &items(), "\t", true, context);
    lf::sys::SetClipboard(nullptr);
    ASSERT_TRUE(copied);
    ExpectSameAsPinnedFile(clipboard.Data(lf::sys::kClipboardText),
                           "interchange/every-kind-spreadsheet_ref.txt");
}

// The entries of the exchange table by the name the dialog lists.
const lf::SExchangeFormat& TableRow(const std::string& name)
{
    for (const lf::SExchangeFormat& format : lf::ExchangeFormatTable())
        if (lf::sys::Trim(format.name) == name)
            return format;
    ADD_FAILURE() << name << " is not in the exchange table";
    return lf::ExchangeFormatTable().front();
}

// A new book with the two questions of a small spreadsheet file, read through the table's row.
void ReadTwoQuestions(StorageFixture& f, lf::RichDocument& view)
{
    f.storage.SetRichViews(&view, nullptr);
    ASSERT_TRUE(f.storage.NewBook());
    WriteFile(f.dir.file("in.csv"), "q1,a1\nq2,a2,x2\n");
    ASSERT_TRUE(TableRow("CSV Q,A").read(f.storage, f.dir.file("in.csv")));
}

TEST(DelimitedStorage, TableRowsAndTheStoragesRowEntryRunOverTheOpenBook)
{
    StorageFixture f;
    lf::RichDocument view;
    ASSERT_NO_FATAL_FAILURE(ReadTwoQuestions(f, view));
    EXPECT_EQ(f.storage.GetItemsPtr2()->GetCount(), 3);
    EXPECT_EQ(f.sinks.statusTexts.back(), "Book loaded.");
    // A file that is missing or makes no question is not loaded, and the status bar does not say it was.
    WriteFile(f.dir.file("empty.csv"), "\n\n");
    for (const char* name : {"empty.csv", "missing.csv"})
    {
        EXPECT_FALSE(TableRow("CSV Q,A").read(f.storage, f.dir.file(name))) << name;
        EXPECT_EQ(f.sinks.statusTexts.back(), "") << name;
    }
    ASSERT_TRUE(TableRow("Quizlet (with TAB delimiter)").write(f.storage, f.dir.file("out.txt")));
    const std::string written = ReadFile(f.dir.file("out.txt"));
    EXPECT_NE(written.find("q2\ta2\r\n"), std::string::npos) << written;

    const CStringArray row = Array({"1", "q", "a", "1", "", "", "", "", "", "", "", "", "", "x"});
    EXPECT_EQ(f.storage.AddQuestionFromExcelRow(row, f.storage.GetItemsPtr2(),
                                                EQuestionType::qtMultipleChoice, -1, true),
              nullptr);
    const std::unique_ptr<IExchangeFormats> formats = lf::MakeExchangeFormats();
    f.storage.SetExchangeFormats(formats.get());
    EXPECT_NE(f.storage.AddQuestionFromExcelRow(row, f.storage.GetItemsPtr2(),
                                                EQuestionType::qtMultipleChoice, -1, true),
              nullptr);
}

// The dialog asks about the file WrittenFileName names and hands that name to the writer: each writer of
// the table writes exactly the file it is handed, whatever its extension.
TEST(DelimitedStorage, EveryWriterOfTheTableWritesExactlyTheFileItIsHanded)
{
    StorageFixture f;
    lf::RichDocument view;
    ASSERT_NO_FATAL_FAILURE(ReadTwoQuestions(f, view));
    int written = 0;
    for (const lf::SExchangeFormat& format : lf::ExchangeFormatTable())
    {
        if (format.write == nullptr)
            continue;
        for (const char* extension : {".dat", ".tsv", ""})
        {
            const std::string handed = f.dir.file("out" + std::to_string(written++) + extension);
            ASSERT_TRUE(format.write(f.storage, handed)) << format.name << handed;
            EXPECT_TRUE(std::filesystem::is_regular_file(handed))
                << format.name << " did not write " << handed;
            for (const auto& entry : std::filesystem::directory_iterator(f.dir.folder()))
                EXPECT_FALSE(entry.path().string().starts_with(handed + "."))
                    << format.name << " wrote " << entry.path() << " for " << handed;
        }
    }
}

// FlashCardExchange files are written comma-separated: a ".tsv" name, which the reader takes for a
// tab-separated file, is written as ".csv" (not "x.tsv.csv"), and the file reads back.
TEST(DelimitedStorage, FlashCardExchangeExportOfATsvNameGetsTheCsvExtensionOfTheCommaFileItIs)
{
    const lf::SExchangeFormat& row = TableRow("FlashCardExchange");
    EXPECT_EQ(lf::WrittenFileName(row, "/b/x.tsv"), "/b/x.tsv.csv");
    EXPECT_EQ(lf::WrittenFileName(row, "/b/x.TSV"), "/b/x.TSV.csv");
    EXPECT_EQ(lf::WrittenFileName(row, "/b/x.CSV"), "/b/x.CSV");
    EXPECT_EQ(lf::WrittenFileName(row, "/b/x"), "/b/x.csv");
    EXPECT_EQ(lf::WrittenFileName(TableRow("Quizlet (with TAB delimiter)"), "/b/x.txt"), "/b/x.txt");

    StorageFixture f;
    lf::RichDocument view;
    f.storage.SetRichViews(&view, nullptr);
    ASSERT_TRUE(f.storage.NewBook());
    WriteFile(f.dir.file("in.csv"), "q1,a1,x1\n");
    ASSERT_TRUE(row.read(f.storage, f.dir.file("in.csv")));
    const std::string target = lf::WrittenFileName(row, f.dir.file("x.tsv"));
    ASSERT_TRUE(row.write(f.storage, target));
    const std::string text = ReadFile(target);
    EXPECT_NE(text.find("q1,a1,x1\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.find('\t'), std::string::npos) << text;
    const std::int32_t before = f.storage.GetItemsPtr2()->GetCount();
    ASSERT_TRUE(row.read(f.storage, target));
    const std::int32_t after = f.storage.GetItemsPtr2()->GetCount();
    ASSERT_GT(after, before);
    EXPECT_EQ(f.storage.GetItemsPtr2()->GetItem(after - 1)->GetQuestionText(), "q1");
    EXPECT_EQ(f.storage.GetItemsPtr2()->GetItem(after - 1)->GetGeneralFeedback(), "x1");
}

} // namespace
