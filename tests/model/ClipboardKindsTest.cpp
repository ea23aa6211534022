/*
 * Tests the clipboard classifiers against an in-memory clipboard that each test fills with formats
 * before calling the function under test. They cover which kind the content is and the number that
 * comes with it, the row and column counts read from a DIF table, how format text is cut, how
 * plain text is split into lines, and which rich format is preferred. Most checks look at both the
 * return value and the out-parameter.
 */
#include "model/storage/ClipboardKinds.h"
#include "platform/sys/Clipboard.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using lf::test::PrintTo;

using namespace lf::sys;

// A spreadsheet's DIF description of a table of 7 rows.
const std::string kDif =
    "TABLE\r\n0,1\r\n\"EXCEL\"\r\nVECTORS\r\n0,3\r\n\"\"\r\nTUPLES\r\n0,7\r\n\"\"\r\nDATA\r\n";

class ClipboardKindsTest : public ::testing::Test
{
protected:
    // Each test gets a fresh clipboard installed here, and the destructor uninstalls it so no
    // later code reaches a destroyed member.
    ClipboardKindsTest() { SetClipboard(&m_clipboard); }
    ~ClipboardKindsTest() override { SetClipboard(nullptr); }

    MemoryClipboard m_clipboard;
};

// One table row: name becomes the test's suffix, text and withDif choose the formats placed,
// separator goes to GetClipboardKind, and kind and number are the expected results.
struct KindCase
{
    const char* name;
    const char* text; // plain text, nullptr for none
    bool withDif;
    const char* separator;
    int kind;
    int number;
};

class ClipboardKindTable : public ClipboardKindsTest, public ::testing::WithParamInterface<KindCase>
{
};

TEST_P(ClipboardKindTable, FirstMatchWins)
{
    const KindCase& c = GetParam();
    if (c.text)
        m_clipboard.SetData(kClipboardText, c.text);
    if (c.withDif)
        m_clipboard.SetData(kClipboardDif, kDif);
    // Every case expects a number other than -99, so each case proves the function wrote it,
    // including the Empty case's 0.
    int number = -99;
    EXPECT_EQ(GetClipboardKind(number, c.separator), c.kind);
    EXPECT_EQ(number, c.number);
}

// Own XML needs the Lernfold root with a numeric, nonzero Version. "a::b:::c" with "::" counts 3
// because a matched separator is skipped whole, leaving a, b and ":c". With an empty separator,
// non-own text stays plain text. Text with no separator counts as one column.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClipboardKindTable,
    ::testing::Values(
        KindCase{"Empty", nullptr, false, "\t", CLIPBOARD_KIND_NONE, 0},
        KindCase{"DifWinsOverAnyText", "<Lernfold Version=\"2\"/>", true, "\t", CLIPBOARD_KIND_SPREADSHEET,
                 7},
        KindCase{"OwnXml", "<?xml version=\"1.0\"?>\n<Lernfold Version=\"2\"><x/></Lernfold>", false, "\t",
                 CLIPBOARD_KIND_OWN_XML, 0},
        KindCase{"VersionZeroIsNotOwn", "<Lernfold Version=\"0\"/>", false, "", CLIPBOARD_KIND_TEXT, 0},
        KindCase{"VersionMissingIsNotOwn", "<Lernfold/>", false, ",", CLIPBOARD_KIND_DELIMITED, 1},
        KindCase{"VersionNotANumberIsNotOwn", "<Lernfold Version=\"2a\"/>", false, "", CLIPBOARD_KIND_TEXT,
                 0},
        KindCase{"OtherRootIsNotOwn", "<Book Version=\"2\"/>", false, "", CLIPBOARD_KIND_TEXT, 0},
        KindCase{"DelimitedFirstLineOnly", "a\tb\tc\r\nd\te", false, "\t", CLIPBOARD_KIND_DELIMITED, 3},
        KindCase{"NoSeparatorInLineIsOneColumn", "abc\n", false, ";", CLIPBOARD_KIND_DELIMITED, 1},
        KindCase{"LongSeparatorSkippedWhole", "a::b:::c", false, "::", CLIPBOARD_KIND_DELIMITED, 3},
        KindCase{"EmptyTextIsPlainTextWithoutLines", "", false, "\t", CLIPBOARD_KIND_TEXT, 0},
        KindCase{"PlainText", "just words", false, "", CLIPBOARD_KIND_TEXT, 0}),
    [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

TEST_F(ClipboardKindsTest, DifWithoutSpreadsheetMarkersIsNoTable)
{
    // Without the "EXCEL" marker the row count fails and leaves rows at -1. With the marker but
    // "many" as the count, it succeeds and gives 0.
    m_clipboard.SetData(kClipboardDif, "TABLE\r\n0,1\r\n\"calc\"\r\nTUPLES\r\n0,7\r\n");
    int rows = -1;
    EXPECT_FALSE(GetExcelClipboardRowCount(rows));
    EXPECT_EQ(rows, -1);
    m_clipboard.SetData(kClipboardDif, "\"EXCEL\"\r\nTUPLES\r\n0,many\r\n");
    EXPECT_TRUE(GetExcelClipboardRowCount(rows));
    EXPECT_EQ(rows, 0);
}

// Tables as LibreOffice Calc describes them (LF line ends, the sheet's name as title): columns are the
// VECTORS, rows the TUPLES.
TEST_F(ClipboardKindsTest, CalcTablesGiveTheirRowsAndColumns)
{
    // Each file is paired with its expected {columns, rows}.
    const std::pair<const char*, std::pair<int, int>> tables[] = {{"rows3.dif", {3, 3}},
                                                                  {"rows15.dif", {15, 2}}};
    for (const auto& [file, size] : tables)
    {
        m_clipboard.SetData(kClipboardDif,
                            lf::test::ReadFile(std::string(LF_TEST_DATA_DIR) + "/clipboard/calc/" + file));
        int rows = -1;
        int columns = -1;
        ASSERT_TRUE(GetExcelClipboardRowCount(rows)) << file;
        ASSERT_TRUE(GetExcelClipboardColumnCount(columns)) << file;
        EXPECT_EQ(columns, size.first) << file;
        EXPECT_EQ(rows, size.second) << file;
        int number = -1;
        // A table whose counts are read is also classed as a spreadsheet, even with an empty
        // separator.
        EXPECT_EQ(GetClipboardKind(number, ""), CLIPBOARD_KIND_SPREADSHEET) << file;
    }
    // The Windows description gives its columns the same way.
    m_clipboard.SetData(kClipboardDif, kDif);
    int columns = -1;
    ASSERT_TRUE(GetExcelClipboardColumnCount(columns));
    EXPECT_EQ(columns, 3);
    m_clipboard.Clear();
    // An emptied clipboard makes the column count fail.
    EXPECT_FALSE(GetExcelClipboardColumnCount(columns));
}

TEST_F(ClipboardKindsTest, FormatTextEndsAtTheFirstZeroByte)
{
    // The explicit length 13 keeps the zero byte and "junk" in the data. RTF was never set, so its
    // text is empty.
    m_clipboard.SetData(kClipboardHtml, std::string("<b>x</b>\0junk", 13));
    EXPECT_EQ(GetClipboardFormatText(kClipboardHtml), "<b>x</b>");
    EXPECT_EQ(GetClipboardFormatText(kClipboardRtf), "");
}

TEST_F(ClipboardKindsTest, TextBecomesLines)
{
    CStringArray lines;
    // The call fails with nothing on the clipboard, and with a null list even once text is there.
    EXPECT_FALSE(ClipboardTextToStringList(&lines));
    // CRLF, LF and a lone CR each end a line. The blank line between the two LFs is kept, and the
    // final CR adds no fifth line.
    m_clipboard.SetData(kClipboardText, "one\r\ntwo\n\nfour\r");
    EXPECT_FALSE(ClipboardTextToStringList(nullptr));
    ASSERT_TRUE(ClipboardTextToStringList(&lines));
    ASSERT_EQ(lines.GetSize(), 4);
    EXPECT_EQ(lines[0], "one");
    EXPECT_EQ(lines[1], "two");
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "four");
}

TEST_F(ClipboardKindsTest, RichKindPrefersTheRichestFormat)
{
    // Each added format outranks the ones before it, and Clear returns the result to NONE.
    EXPECT_EQ(GetRichClipboardKind(), RICH_CLIPBOARD_NONE);
    m_clipboard.SetData(kClipboardText, "x");
    EXPECT_EQ(GetRichClipboardKind(), RICH_CLIPBOARD_TEXT);
    m_clipboard.SetData(kClipboardRtf, "{\\rtf1 x}");
    EXPECT_EQ(GetRichClipboardKind(), RICH_CLIPBOARD_RTF);
    m_clipboard.SetData(kClipboardHtml, "<p>x</p>");
    EXPECT_EQ(GetRichClipboardKind(), RICH_CLIPBOARD_HTML);
    m_clipboard.SetData(kClipboardRichView, "x");
    EXPECT_EQ(GetRichClipboardKind(), RICH_CLIPBOARD_RICHVIEW);
    m_clipboard.Clear();
    EXPECT_EQ(GetRichClipboardKind(), RICH_CLIPBOARD_NONE);
}

} // namespace
