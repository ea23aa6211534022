#include "platform/richtext/HtmlImport.h"
#include "platform/richtext/HtmlExport.h"
#include "platform/richtext/PlainText.h"
#include "platform/sys/TextCase.h"

#include "tests/support/StyledDocuments.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace lf;

namespace
{

using lf::test::PrintTo;

RichDocument Import(const std::string& html, const SHtmlImportOptions& options = {})
{
    RichDocument doc;
    ImportHtml(html, doc, options);
    return doc;
}

const SRichTextStyle& StyleOf(const RichDocument& doc, int item)
{
    return doc.styles.textStyles.at(
        static_cast<std::size_t>(doc.content.items.at(static_cast<std::size_t>(item)).styleNo));
}

} // namespace

struct SPlainCase
{
    const char* name;
    const char* html;
    const char* plain;
};

class HtmlPlainText : public testing::TestWithParam<SPlainCase>
{
};

TEST_P(HtmlPlainText, ReadsAsABrowserShowsIt)
{
    EXPECT_EQ(RichPlainText(Import(GetParam().html).content), GetParam().plain);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, HtmlPlainText,
    testing::Values(
        SPlainCase{"PlainWords", "just words", "just words"},
        SPlainCase{"WhitespaceCollapses", "  a \r\n\t b   <b> c </b> d  ", "a b c d"},
        SPlainCase{"Paragraphs", "<p>one</p><p>two</p>", "one\r\ntwo"},
        SPlainCase{"DivsAndHeadings", "<div>a</div><h1>b</h1>c", "a\r\nb\r\nc"},
        SPlainCase{"LineBreaks", "a<br>b<br/><br>c<br>", "a\r\nb\r\n\r\nc"},
        // No-break spaces between characters stay no-break spaces; one that follows a blank keeps a run of
        // blanks from folding and is a blank.
        SPlainCase{"Entities", "&lt;x&gt; &amp; &eacute;&nbsp;&nbsp;y", "<x> & \xC3\xA9\xC2\xA0\xC2\xA0y"},
        SPlainCase{"NoBreakSpacesInARunOfBlanks", "&nbsp;a &nbsp;b", " a  b"},
        SPlainCase{"HeadScriptStyleIgnored",
                   "<html><head><title>T</title><style>p{}</style></head><body><script>var a;</script>body"
                   "</body></html>",
                   "body"},
        // A numbered list's items start with their numbers as a browser shows them, followed by a blank;
        // a bullet is no number and is left out.
        SPlainCase{"ListsFlattened", "<ul><li>one</li><li>two <i>2</i></li></ul><ol><li>three</li></ol>",
                   "one\r\ntwo 2\r\n1. three"},
        SPlainCase{"LetteredAnswersUnderNumberedQuestions",
                   "<ol><li><p>Q?</p><ol type=\"a\"><li><p>x</p><li><p>y</p></ol><li><p>R?</p></ol>",
                   "1. Q?\r\na. x\r\nb. y\r\n2. R?"},
        SPlainCase{"StartAndItemValues", "<ol start=\"3\"><li>c<li value=\"7\">g<li>h</ol>",
                   "3. c\r\n7. g\r\n8. h"},
        SPlainCase{"ListTypes",
                   "<ol type=\"A\"><li>x</ol><ol type=\"i\"><li>x<li>y<li>z<li>w</ol><ol type=\"I\" "
                   "start=\"9\"><li>n</ol><ol type=\"a\" start=\"26\"><li>z<li>aa</ol>",
                   "A. x\r\ni. x\r\nii. y\r\niii. z\r\niv. w\r\nIX. n\r\nz. z\r\naa. aa"},
        SPlainCase{"CssListStyleType",
                   "<ol style=\"list-style-type: lower-alpha\"><li>x</ol><ul style=\"list-style: upper-roman "
                   "inside\"><li>y</ul><ol style=\"list-style-type:none\"><li>z</ol><ol><li "
                   "style=\"list-style-type:upper-alpha\">w</ol>",
                   "a. x\r\nI. y\r\nz\r\nA. w"},
        // Every list type a browser shows in numbers or letters, in its numbers or letters, and in digits a
        // number the type cannot show; a name of no counting the browser knows counts in digits, a string
        // marker shows no number.
        SPlainCase{"CssListTypesAsABrowserShowsThem",
                   "<ol style=\"list-style-type: lower-greek\"><li>a<li>b</ol>"
                   "<ol style=\"list-style-type:upper-greek\" start=24><li>x<li>y</ol>"
                   "<ol style=\"list-style-type: decimal-leading-zero\" start=9><li>i<li>j</ol>"
                   "<ol style=\"list-style-type: Upper-Latin\"><li>u</ol>"
                   "<ol style=\"list-style-type: lower-roman\" start=1990><li>r</ol>"
                   "<ol style=\"list-style-type: lower-armenian\" start=11><li>h</ol>"
                   "<ol style=\"list-style-type: hiragana\"><li>k</ol>"
                   "<ol style=\"list-style-type: cjk-decimal\" start=10><li>c</ol>"
                   "<ol style=\"list-style-type: arabic-indic\" start=12><li>d</ol>"
                   "<ul style=\"list-style-type: no-such-counting\"><li>n</ul>"
                   "<ol style=\"list-style-type: '-'\"><li>s</ol>"
                   "<ol style=\"list-style-type: lower-greek\" start=0><li>z</ol>"
                   "<ol style=\"list-style-type: decimal-leading-zero\" start=-1><li>m</ol>",
                   "α. a\r\nβ. b\r\nΩ. x\r\nΑΑ. y\r\n09. i\r\n10. j\r\nA. u\r\nmcmxc. r\r\nժա. h\r\n"
                   "あ、 k\r\n一〇、 c\r\n١٢. d\r\n1. n\r\ns\r\n0. z\r\n-1. m"},
        // The last declaration counts, one marked important before the others; the shorthand without a
        // type sets a bullet, and a declaration CSS drops changes nothing.
        SPlainCase{"ListStyleDeclarationsInOrder",
                   "<ol style=\"list-style-type: lower-alpha; list-style: upper-roman\"><li>x</ol>"
                   "<ol style=\"list-style: upper-roman; list-style-type: lower-greek\"><li>x</ol>"
                   "<ol style=\"list-style-type: lower-alpha !important; list-style: decimal\"><li>x</ol>"
                   "<ol style=\"list-style: inside\"><li>x</ol>"
                   "<ol type=a style=\"list-style: url(a b.png) none\"><li>x</ol>"
                   "<ol style=\"list-style-type: upper-alpha; list-style: decimal lower-roman\"><li>x</ol>",
                   "I. x\r\nα. x\r\na. x\r\nx\r\nx\r\nA. x"},
        SPlainCase{"ReversedCountsDown", "<ol reversed><li>x<li>y</ol>", "2. x\r\n1. y"},
        // A reversed list counts down from the number of items it owns: one inside a div counts, those of a
        // list inside it do not.
        SPlainCase{"ReversedCountsTheItemsItOwns",
                   "<ol reversed><li>a</li><div><li>b</li></div><li>c<ol><li>x<li>y</ol></li></ol>",
                   "3. a\r\n2. b\r\n1. c\r\n1. x\r\n2. y"},
        SPlainCase{"EmptyItemCountsButShowsNothing", "<ol><li></li><li>b</ol>", "2. b"},
        SPlainCase{"ItemOpeningWithAListOrTable",
                   "<ol><li><ol type=\"a\"><li>x</ol><li><table><tr><td>t</td></tr></table></ol>",
                   "1.\r\na. x\r\n2.\r\nt"},
        // A footnote's or endnote's text ends the paragraph holding its mark, its paragraphs lines of it,
        // once; a note no mark links to, or one marked only inside another note, stays where
        // the page had it.
        SPlainCase{"NoteFollowsTheParagraphOfItsMark",
                   "<p>Q?<a class=\"sdfootnoteanc\" name=\"sdfootnote1anc\" "
                   "href=\"#sdfootnote1sym\"><sup>1</sup></a></p><p>a. x</p><div id=\"sdfootnote1\"><p "
                   "class=\"sdfootnote\"><a class=\"sdfootnotesym\" name=\"sdfootnote1sym\" "
                   "href=\"#sdfootnote1anc\">1</a>Note one.</p><p>More.</p></div>",
                   "Q?1\r\n1Note one.\r\nMore.\r\na. x"},
        SPlainCase{"EndnoteInTheOtherWordProcessorsForm",
                   "<p>Q?<a href=\"#_edn1\" name=\"_ednref1\">[i]</a> more</p><p>next</p><div id=edn1><p><a "
                   "href=\"#_ednref1\" name=\"_edn1\">[i]</a> An endnote.</p></div>",
                   "Q?[i] more\r\n[i] An endnote.\r\nnext"},
        SPlainCase{"NoteMarkedInAListItemComesBeforeTheNestedList",
                   "<ol><li><p>Q?<a href=\"#sdendnote1sym\">i</a></p><ol type=\"a\"><li>x</ol></ol><div "
                   "id=\"sdendnote1\"><p>N.</p></div>",
                   "1. Q?i\r\nN.\r\na. x"},
        SPlainCase{
            "NotesMarkedTwiceOrNotAtAll",
            "<p>a<a href=\"#sdfootnote1sym\">1</a></p><div id=\"sdfootnote3\">Alone.</div><p>b<a "
            "href=\"#sdfootnote1sym\">1</a>c<a href=\"#sdfootnote9sym\">9</a></p><div "
            "id=\"sdfootnote1\">N<a href=\"#sdfootnote2sym\">2</a></div><div id=\"sdfootnote2\">M.</div>",
            "a1\r\nN2\r\nAlone.\r\nb1c9\r\nM."},
        SPlainCase{"NoteMarkedInATableCellStaysInTheCell",
                   "<table><tr><td>a<a href=\"#sdfootnote1sym\">1</a></td><td>b</td></tr></table><div "
                   "id=\"sdfootnote1\">N.</div>",
                   "a1\r\nN.\tb"},
        SPlainCase{"PreKeepsBlanksAndLines", "<pre>a  b\n  c</pre>", "a  b\r\n  c"},
        SPlainCase{"PreformattedSpanKeepsTabsAndBlanks",
                   "a <span style=\"white-space:pre\">\t\t  </span>b\t <span "
                   "style=\"white-space:pre-wrap\">c\nd</span>",
                   "a \t\t  b c\r\nd"},
        SPlainCase{"NormalWhiteSpaceInsidePreformatted",
                   "<div style=\"white-space:pre\">a\t<span style=\"white-space:normal\">b\t\tc</span></div>",
                   "a\tb c"},
        SPlainCase{"Table", "<table><tr><td>a</td><td><b>b</b></td></tr><tr><th>c</th></tr></table>after",
                   "a\tb\r\nc\t\r\nafter"},
        SPlainCase{"UnknownTagsKeepText", "<LFDRoot><document><text>a</text></document></LFDRoot>", "a"},
        SPlainCase{"Comment", "a<!-- hidden -->b", "ab"}, SPlainCase{"LessThanAsText", "a < b", "a < b"}),
    [](const testing::TestParamInfo<SPlainCase>& info) { return info.param.name; });

// A note moved to its mark is lines of the mark's paragraph, no paragraph of its own; its marks link
// nowhere: the text's mark stays raised as the page had it, and the note's own mark, which linked back to
// it, is raised.
TEST(HtmlImport, MovedNotesAreLinesOfTheirMarksParagraphAndTheirMarksLinkNowhere)
{
    const RichDocument doc = Import(lf::test::ReadFile(lf::test::DataFile("writer/numbered-exam.html")));
    std::vector<std::size_t> marks;
    for (std::size_t i = 0; i < doc.content.items.size(); ++i)
    {
        const SRichItem& item = doc.content.items[i];
        EXPECT_TRUE(item.tag.empty()) << item.text;
        if (item.text == "1")
        {
            EXPECT_EQ(StyleOf(doc, static_cast<int>(i)).subSuper, RichSubSuper::Super);
            marks.push_back(i);
        }
    }
    ASSERT_EQ(marks.size(), 2u);
    const SRichItem& noteMark = doc.content.items[marks[1]];
    EXPECT_FALSE(noteMark.newParagraph);
    EXPECT_TRUE(noteMark.lineBreak);
    EXPECT_EQ(doc.content.items[marks[1] + 1].text, "Zero counts as an even number.");
    EXPECT_EQ(StyleOf(doc, static_cast<int>(marks[1] + 1)).subSuper, RichSubSuper::Normal);
}

// Blanks at a line's end stay where HTML keeps them: in pre and white-space:pre text, and a no-break
// space; the blank that white space folds into at a line's end goes, also before a picture-free end.
TEST(HtmlImport, BlanksAtALineEndStayWhereHtmlKeepsThem)
{
    const RichDocument found = Import(lf::test::ReadFile(lf::test::DataFile("fuzz/html-trailblank-1.html")));
    EXPECT_EQ(RichPlainText(found.content), "a \r\nb \r\nc\xC2\xA0\r\nd  ");
    EXPECT_EQ(RichPlainText(Import("<p>a <b> </b></p><p style=\"white-space:pre-wrap\">b \n</p>"
                                   "<p style=\"white-space:break-spaces\">c\t </p><p>d <br>e&nbsp;<br></p>")
                                .content),
              "a\r\nb \r\nc\t \r\nd\r\ne\xC2\xA0");
}

TEST(HtmlImport, FormattingFindsOrAddsStylesInTheDocumentsSheet)
{
    const RichDocument doc =
        Import("plain <b>BOLD</b> <i><u>UI</u></i> <s>STRIKE</s> x<sup>SUP</sup>y<sub>SUB</sub> "
               "<font face=\"Courier New, mono\" size=\"5\" color=\"#FF0000\">FONT</font> "
               "<span style=\"font-weight:700; font-size:16px; color:rgb(0,0,255); "
               "background-color:yellow\">CSS</span>");
    const auto find = [&](const std::string& text)
    {
        for (int i = 0; i < doc.ItemCount(); ++i)
            if (doc.content.items[static_cast<std::size_t>(i)].text == text)
                return i;
        ADD_FAILURE() << "no run " << text;
        return 0;
    };
    EXPECT_EQ(doc.content.items[0].text, "plain ");
    EXPECT_EQ(doc.content.items[0].styleNo, 0);
    EXPECT_TRUE(StyleOf(doc, find("BOLD")).bold);
    EXPECT_TRUE(StyleOf(doc, find("UI")).italic);
    EXPECT_TRUE(StyleOf(doc, find("UI")).underline);
    EXPECT_FALSE(StyleOf(doc, find("UI")).bold);
    EXPECT_TRUE(StyleOf(doc, find("STRIKE")).strikeOut);
    EXPECT_EQ(StyleOf(doc, find("SUP")).subSuper, RichSubSuper::Super);
    EXPECT_EQ(StyleOf(doc, find("SUB")).subSuper, RichSubSuper::Sub);
    const SRichTextStyle& font = StyleOf(doc, find("FONT"));
    EXPECT_EQ(font.fontName, "Courier New");
    EXPECT_EQ(font.size, 18);
    EXPECT_EQ(font.color, 0x0000FFu);
    const SRichTextStyle& css = StyleOf(doc, find("CSS"));
    EXPECT_TRUE(css.bold);
    EXPECT_EQ(css.size, 12);
    EXPECT_EQ(css.color, 0xFF0000u);
    EXPECT_EQ(css.backColor, 0x00FFFFu);
    for (const auto& style : doc.styles.textStyles)
        EXPECT_EQ(style.fontName == "Arial" || style.fontName == "Courier New", true) << style.fontName;
}

// The first family of a font-family list names the font, without its quotes; a quote never closed
// takes nothing off the name's end (the last byte of a letter, fuzzing found, breaking its UTF-8).
TEST(HtmlImport, FontFamilyIsTheFirstNameWithoutItsQuotes)
{
    const std::pair<const char*, const char*> cases[] = {
        {"'Times New Roman', serif", "Times New Roman"},
        {"&quot;Courier New&quot;", "Courier New"},
        {" Verdana , sans-serif", "Verdana"},
        {"'Ar\xC2\xA7", "Ar\xC2\xA7"},
        {"'Arial' bold", "Arial"},
        {"&quot;\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
    };
    for (const auto& [family, name] : cases)
    {
        const RichDocument doc = Import(std::string("<span style=\"font-family:") + family + "\">x</span>");
        ASSERT_EQ(doc.content.Count(), 1) << family;
        EXPECT_EQ(StyleOf(doc, 0).fontName, name) << family;
    }
}

// A style attribute builds on the format around it: the same declarations under other parents, met in
// turn and more of them than a page holds, give each their own outcome.
TEST(HtmlImport, AStyleAttributeBuildsOnTheFormatAroundIt)
{
    struct SCase
    {
        const char* html;
        bool bold;
        int size;
        RichAlign align;
    };
    const SCase cases[] = {
        {"<span style=\"font-size:200%\">x</span>", false, 20, RichAlign::Left},
        {"<b><span style=\"font-size:200%\">x</span></b>", true, 20, RichAlign::Left},
        {"<span style=\"font-size:8pt\"><span style=\"font-size:200%\">x</span></span>", false, 16,
         RichAlign::Left},
        {"<p style=\"font-size:200%\">x</p>", false, 20, RichAlign::Left},
        {"<div style=\"text-align:center\"><p style=\"font-size:200%\">x</p></div>", false, 20,
         RichAlign::Center},
        {"<div style=\"text-align:right\"><p style=\"font-size:200%\">x</p></div>", false, 20,
         RichAlign::Right},
        {"<b><span style=\"font-weight:normal;font-size:150%\">x</span></b>", false, 15, RichAlign::Left},
        {"<span style=\"font-size:150%\">x</span>", false, 15, RichAlign::Left},
        {"<span style=\"font-size:6pt\"><span style=\"font-size:150%\">x</span></span>", false, 9,
         RichAlign::Left},
        {"<b><p style=\"text-align:right;font-size:150%\">x</p></b>", true, 15, RichAlign::Right},
    };
    for (int round = 0; round < 2; ++round)
        for (const SCase& c : cases)
        {
            const RichDocument doc = Import(c.html);
            ASSERT_EQ(doc.content.Count(), 1) << c.html;
            EXPECT_EQ(StyleOf(doc, 0).bold, c.bold) << c.html;
            EXPECT_EQ(StyleOf(doc, 0).size, c.size) << c.html;
            EXPECT_EQ(doc.styles.paraStyles.at(static_cast<std::size_t>(doc.content.items[0].paraNo)).align,
                      c.align)
                << c.html;
        }
}

TEST(HtmlImport, CssFontSizesOutsideTheRangeAreClampedNotOverflowed)
{
    const RichDocument doc = Import("PLAIN<span style=\"font-size:1e300pt\">HUGE</span>"
                                    "<span style=\"font-size:+0.1pt\">TINY</span>"
                                    "<span style=\"font-size:inf\">INF</span>");
    const auto sizeOf = [&](const std::string& text)
    {
        for (int i = 0; i < doc.ItemCount(); ++i)
            if (doc.content.items[static_cast<std::size_t>(i)].text == text)
                return StyleOf(doc, i).size;
        ADD_FAILURE() << "no run " << text;
        return 0;
    };
    EXPECT_EQ(sizeOf("HUGE"), 1638);
    EXPECT_EQ(sizeOf("TINY"), 1);
    EXPECT_EQ(sizeOf("INF"), sizeOf("PLAIN")); // not a size: the run keeps the size around it
}

TEST(HtmlImport, HeadingsLinksAndAlignmentUseTheSheetsNamedStyles)
{
    const RichDocument doc = Import(
        "<h1>Title</h1><h3>Sub</h3><p align=\"center\">mid</p><p>go <a href=\"http://x.org/\">there</a></p>");
    ASSERT_EQ(doc.ItemCount(), 5);
    EXPECT_EQ(doc.content.items[0].styleNo, 1);
    EXPECT_EQ(doc.content.items[1].styleNo, 2);
    EXPECT_EQ(doc.content.items[2].paraNo, 1);  // "Centered"
    EXPECT_EQ(doc.content.items[4].styleNo, 4); // "Jump 1"
    EXPECT_EQ(doc.content.items[4].tag, "http://x.org/");
    EXPECT_FALSE(doc.content.items[4].newParagraph);
}

TEST(HtmlImport, PicturesComeFromTheCallerWithTheFetchFlagAndSize)
{
    std::vector<std::string> asked;
    SHtmlImportOptions options;
    options.fetchPictures = true;
    options.requestPicture = [&](const std::string& source, int width, int height, bool fetch)
    {
        asked.push_back(source + " " + std::to_string(width) + "x" + std::to_string(height) +
                        (fetch ? " fetch" : ""));
        return source == "missing.png" ? SRichPicture{} : SRichPicture{"bytes", "png"};
    };
    const RichDocument doc = Import("<img src=\"a.png\" width=\"40\" height=\"30px\"><a href=\"t\"><img "
                                    "src=\"b.png\" width=\"50%\"></a><img src=\"missing.png\">",
                                    options);
    EXPECT_EQ(asked,
              (std::vector<std::string>{"a.png 40x30 fetch", "b.png 0x0 fetch", "missing.png 0x0 fetch"}));
    ASSERT_EQ(doc.ItemCount(), 2);
    EXPECT_EQ(doc.content.items[0].styleNo, kRichStylePicture);
    EXPECT_EQ(doc.content.items[0].width, 40);
    EXPECT_EQ(doc.content.items[0].source, "a.png");
    EXPECT_EQ(doc.content.items[1].styleNo, kRichStyleHotPicture);
    EXPECT_EQ(doc.content.items[1].tag, "t");
}

TEST(HtmlImport, WithoutALoaderPicturesArePlaceholdersOfTheAskedSize)
{
    const RichDocument doc = Import("<img src=\"http://nowhere/x.png\">");
    ASSERT_EQ(doc.ItemCount(), 1);
    EXPECT_EQ(doc.content.items[0].picture.format, "svg");
    EXPECT_NE(doc.content.items[0].picture.data.find("width=\"23\" height=\"22\""), std::string::npos);
}

TEST(RichPictureCache, RemembersRealFetchesOnlyAndComparesNamesWithoutCase)
{
    RichPictureCache cache;
    int fetches = 0;
    const auto fetch = [&](const std::string&)
    {
        ++fetches;
        return SRichPicture{"real", "png"};
    };
    // Fetching off: a placeholder, nothing remembered, nothing fetched.
    EXPECT_EQ(cache.Get("A.png", 0, 0, false, fetch).format, "svg");
    EXPECT_EQ(cache.Count(), 0);
    // Fetching on: the real picture, fetched once for both spellings.
    EXPECT_EQ(cache.Get("a.PNG", 0, 0, true, fetch).data, "real");
    EXPECT_EQ(cache.Get("A.png", 0, 0, true, fetch).data, "real");
    EXPECT_EQ(fetches, 1);
    // A failed fetch is remembered as its placeholder so one import does not ask twice.
    const auto failing = [&](const std::string&)
    {
        ++fetches;
        return SRichPicture{};
    };
    EXPECT_EQ(cache.Get("gone.png", 5, 6, true, failing).format, "svg");
    EXPECT_EQ(cache.Get("gone.png", 5, 6, true, failing).format, "svg");
    EXPECT_EQ(fetches, 2);
}

TEST(HtmlImport, NestedTableKeepsCellsAsDocuments)
{
    const RichDocument doc =
        Import("<table width=\"100%\" border=\"0\"><tr><td bgcolor=\"#FFC800\" valign=\"middle\">"
               "<p>one</p><p>two</p></td><td><table><tr><td>in</td></tr></table></td></tr></table>");
    ASSERT_EQ(doc.ItemCount(), 1);
    ASSERT_TRUE(doc.content.items[0].IsTable());
    const RichTable& table = *doc.content.items[0].table;
    EXPECT_EQ(table.bestWidth, -100);
    EXPECT_EQ(table.borderWidth, 0);
    EXPECT_EQ(table.Cell(0, 0).color, 0x00C8FFu);
    EXPECT_EQ(table.Cell(0, 0).vAlign, RichCellVAlign::Center);
    EXPECT_EQ(table.Cell(0, 0).content.Count(), 2);
    EXPECT_TRUE(table.Cell(0, 1).content.items.at(0).IsTable());
}

TEST(HtmlExport, WritesStyledTextLinksTablesAndPictureFiles)
{
    lf::test::TempDir dir;
    lf::test::WriteFile(dir.file("Week1_1.png"), "taken"); // an existing name is skipped
    RichDocument doc;
    doc.content.AddText("a < b & \"c\"", 1, 1);
    doc.content.AddText("link", 4, 0, false).tag = "http://x.org/?a=1&b=2";
    doc.content.AddPicture({"PNGBYTES", "png"}, 40, 0, 0, true);
    RichTable table(1, 2);
    table.Cell(0, 0).content.AddText("cell", 0, 0);
    table.Cell(0, 0).color = 0x0000FF;
    doc.content.AddTable(table, "1", 0);

    SHtmlExportOptions options;
    options.title = "Moodle HTML";
    options.pictureFolder = dir.folder();
    options.picturePrefix = "Week1_";
    std::string html;
    std::vector<std::string> written;
    ASSERT_TRUE(ExportHtml(doc, options, html, &written));

    EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
    EXPECT_NE(html.find("<title>Moodle HTML</title>"), std::string::npos);
    EXPECT_NE(html.find("text-align:center"), std::string::npos);
    EXPECT_NE(html.find("font-weight:bold"), std::string::npos);
    EXPECT_NE(html.find("a &lt; b &amp; &quot;c&quot;"), std::string::npos);
    EXPECT_NE(html.find("<a href=\"http://x.org/?a=1&amp;b=2\">"), std::string::npos);
    EXPECT_NE(html.find("<img src=\"Week1_2.png\" width=\"40\""), std::string::npos);
    EXPECT_NE(html.find("bgcolor=\"#FF0000\""), std::string::npos);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(lf::test::ReadFile(dir.file("Week1_2.png")), "PNGBYTES");

    // What the export writes, the importer reads back to the same words.
    EXPECT_EQ(RichPlainText(Import(html).content), RichPlainText(doc.content));
}

TEST(HtmlExport, UnwritableFolderFailsButStillGivesThePage)
{
    RichDocument doc;
    doc.content.AddPicture({"PNG", "png"}, 0, 0, 0, true);
    SHtmlExportOptions options;
    options.pictureFolder = "/nonexistent-folder-for-lernfold/";
    std::string html;
    EXPECT_FALSE(ExportHtml(doc, options, html));
    EXPECT_NE(html.find("<img src=\"1.png\""), std::string::npos);
}

namespace
{

// A document line as runs: "|" starts a run in the other style, "\n" a run on a new line of the same
// paragraph, "\r" a new paragraph (so "\r\r" makes an empty one, and a last "\r" an empty last one).
struct SBlankCase
{
    const char* name;
    const char* runs;
};

class HtmlBlankRuns : public testing::TestWithParam<SBlankCase>
{
};

// Blanks a user typed reach the page as a browser keeps them (every second blank of a run, and one at
// the start of a line, a no-break space), and the importer reads them back as plain blanks. Tabs and
// empty lines, which HTML would fold away or give no height, come back as they were too.
TEST_P(HtmlBlankRuns, SurviveExportAndImport)
{
    RichDocument doc;
    doc.styles.textStyles.resize(2);
    doc.styles.textStyles[1].bold = true;
    doc.styles.paraStyles.resize(1);
    int style = 0;
    bool newParagraph = true;
    bool lineBreak = false;
    std::string run;
    const auto flush = [&]
    {
        doc.content.AddText(run, style, 0, newParagraph).lineBreak = lineBreak && !newParagraph;
        run.clear();
        newParagraph = lineBreak = false;
    };
    for (const char* p = GetParam().runs;; ++p)
    {
        if (*p == '\0' || *p == '|' || *p == '\n' || *p == '\r')
        {
            flush();
            if (*p == '\0')
                break;
            style = *p == '|' ? 1 - style : style;
            lineBreak = *p == '\n';
            newParagraph = *p == '\r';
            continue;
        }
        run += *p;
    }
    std::string html;
    ASSERT_TRUE(ExportHtml(doc, {}, html));
    const std::string plain = RichPlainText(Import(html).content);
    EXPECT_EQ(plain, RichPlainText(doc.content)) << html;
    EXPECT_EQ(plain.find("\xC2\xA0"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Documents, HtmlBlankRuns,
                         testing::Values(SBlankCase{"Run", "a   b"}, SBlankCase{"Runs", "a  b    c d"},
                                         SBlankCase{"LineStart", "  a"}, SBlankCase{"AcrossRuns", "a | |  b"},
                                         SBlankCase{"RunEndsAndNextStartsWithABlank", "a | b"},
                                         SBlankCase{"AfterALineBreak", "x\n  y"},
                                         SBlankCase{"NewParagraph", "x  y\r  z"},
                                         SBlankCase{"Tabs", "\ta\t\tb |\t c\t"},
                                         SBlankCase{"TabBetweenBlanks", "a \t b\r \t"},
                                         SBlankCase{"EmptyParagraphs", "\ra\r\r|b\r"},
                                         SBlankCase{"EmptyLineAfterALineBreak", "a\n\nb\n|"}),
                         [](const auto& info) { return info.param.name; });

// Every run is written in the look of its own document's style, also when documents of other sheets
// with the same style numbers are exported in between, more of them than the exporter keeps at hand.
TEST(HtmlExport, RunsShowTheStylesOfTheirOwnDocument)
{
    std::vector<RichDocument> docs = lf::test::StyledDocuments(10, 10, "styled");
    for (RichDocument& doc : docs)
        doc.content.AddText("plain", 0, 0, false);
    const std::string plainCss = "font-size:" + std::to_string(docs[0].styles.textStyles[0].size) + "pt";
    for (int round = 0; round < 2; ++round)
        for (std::size_t n = 0; n < docs.size(); ++n)
        {
            std::string body;
            ASSERT_TRUE(ExportHtmlBody(docs[n], {}, body));
            const std::size_t styled = body.find("styled");
            const std::size_t plain = body.find("plain");
            ASSERT_NE(plain, std::string::npos);
            const std::string styledSpan = body.substr(0, styled);
            const std::string plainSpan = body.substr(styled, plain - styled);
            EXPECT_NE(styledSpan.find("font-size:" + std::to_string(10 + n) + "pt"), std::string::npos) << n;
            EXPECT_EQ(styledSpan.find("font-weight:bold") != std::string::npos, n % 2 == 0) << n;
            EXPECT_NE(plainSpan.find(plainCss), std::string::npos) << n;
            EXPECT_EQ(plainSpan.find("font-weight:bold"), std::string::npos) << n;
        }
}

// A system colour (the default colour of text is window text's) names no colour the page knows: it is
// left to the page, and read back as the colour of the base style; a colour of its own is written.
TEST(HtmlExport, SystemColoursAreLeftToThePage)
{
    RichDocument doc;
    doc.styles.textStyles[0].color = 0x80000008;
    SRichTextStyle red = doc.styles.textStyles[0];
    red.color = 0x0000FF;
    red.backColor = 0x8000000F;
    doc.styles.paraStyles[0].border = RichBorderStyle::Single;
    doc.styles.paraStyles[0].borderColor = 0x80000008;
    doc.content.AddText("default", 0, 0);
    doc.content.AddText("red", doc.styles.FindOrAddTextStyle(red), 0, false);
    std::string body;
    ASSERT_TRUE(ExportHtmlBody(doc, {}, body));
    EXPECT_EQ(body.find("#080000"), std::string::npos) << body;
    EXPECT_NE(body.find("px solid\">"), std::string::npos) << body;
    EXPECT_EQ(body.find("background"), std::string::npos) << body;
    EXPECT_NE(body.find("color:#FF0000\">red"), std::string::npos) << body;

    RichDocument back;
    back.styles.textStyles[0].color = 0x80000008;
    ImportHtml(body, back, {});
    ASSERT_EQ(back.content.Count(), 2);
    EXPECT_EQ(StyleOf(back, 0).color, 0x80000008u);
    EXPECT_EQ(StyleOf(back, 1).color, 0x0000FFu);
}

TEST(HtmlExport, SingleBlanksAreWrittenAsBlanks)
{
    RichDocument doc;
    doc.content.AddText("a b c", 0, 0);
    std::string html;
    ASSERT_TRUE(ExportHtml(doc, {}, html));
    EXPECT_EQ(html.find("&nbsp;"), std::string::npos);
    EXPECT_NE(html.find("a b c"), std::string::npos);
}

// The body alone is what a reader cuts out of the whole page: from the line after the first body tag up to
// the first body end tag, found in any letter case, whatever the texts, names and links hold.
TEST(HtmlExport, BodyIsTheBodyOfThePage)
{
    RichDocument doc;
    SRichTextStyle odd = doc.styles.textStyles[0];
    odd.fontName = "</BODY><body x>";
    odd.jump = true;
    const int oddNo = doc.styles.FindOrAddTextStyle(odd);
    doc.content.AddText("before </body> and <BODY>", 0, 0);
    doc.content.AddText("  linked  ", oddNo, 0, false).tag = "</body>\"&";
    doc.content.AddText("", 0, 1);
    RichTable table(1, 2);
    table.Cell(0, 1).content.AddText("</Body>", 0, 0);
    doc.content.AddTable(table, "", 0);
    doc.content.AddText("after", 0, 0).lineBreak = true;
    for (const RichDocument& d : {RichDocument(), doc})
    {
        SHtmlExportOptions options;
        options.title = "Title <body> </body>";
        std::string page;
        std::string body;
        ASSERT_TRUE(ExportHtml(d, options, page));
        ASSERT_TRUE(ExportHtmlBody(d, options, body));
        const std::string lower = lf::sys::AsciiLower(page);
        const std::size_t tag = lower.find('>', lower.find("<body>"));
        const std::size_t end = lower.find("</body>", tag);
        ASSERT_NE(end, std::string::npos);
        EXPECT_EQ(body, page.substr(tag + 2, end - tag - 2));
    }
}

} // namespace

// Lists found by fuzzing: each is numbered as a browser shows it.
TEST(HtmlImport, FuzzedListsReadAsABrowserShowsThem)
{
    struct SCase
    {
        const char* file;
        const char* plain;
    };
    const SCase cases[] = {
        {"fuzz/html-list-greek-1.html", "α. alpha\r\nβ. beta"},
        {"fuzz/html-list-shorthand-1.html", "I. one\r\nII. two"},
        {"fuzz/html-list-reversed-wrapped-1.html", "3. a\r\n2. b\r\n1. c"},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(RichPlainText(Import(lf::test::ReadFile(lf::test::DataFile(c.file))).content), c.plain)
            << c.file;
}
