// Reading RTF into a rich-text document: what a word processor writes, and input that is broken.
#include "platform/richtext/RtfImport.h"
#include "platform/richtext/PlainText.h"
#include "platform/richtext/RtfExport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace lf;
using lf::test::DataFile;
using lf::test::ReadFile;

namespace
{

// One line of the document per paragraph or line: the text, and the look of each run in brackets.
struct SRun
{
    std::string text;
    SRichTextStyle style;
    bool newParagraph;
    bool lineBreak;
};

std::vector<SRun> Runs(const RichDocument& doc)
{
    std::vector<SRun> runs;
    for (const SRichItem& item : doc.content.items)
        if (item.IsText())
            runs.push_back({item.text, doc.styles.textStyles.at(static_cast<std::size_t>(item.styleNo)),
                            item.newParagraph, item.lineBreak});
    return runs;
}

const SRun* FindRun(const std::vector<SRun>& runs, const std::string& text)
{
    for (const SRun& run : runs)
        if (run.text == text)
            return &run;
    return nullptr;
}

RichDocument Read(const std::string& rtf)
{
    RichDocument doc(RichStyleSheet::Default());
    ImportRtf(rtf, doc);
    return doc;
}

// The document's paragraphs and lines, each picture written as "[format width x height]".
std::string Layout(const RichContent& content)
{
    std::string out;
    for (const SRichItem& item : content.items)
    {
        if (&item != &content.items.front() && item.StartsLine())
            out += "\n";
        if (item.IsPicture())
            out += "[" + item.picture.format + " " + std::to_string(item.width) + "x" +
                   std::to_string(item.height) + "]";
        else
            out += item.text;
    }
    return out;
}

} // namespace

// The word processor's own document: every kind of formatting the reader keeps, in one table.
TEST(RtfImport, ReadsWhatTheWordProcessorWrote)
{
    const RichDocument doc = Read(ReadFile(DataFile("writer/formatting.rtf")));
    const std::vector<SRun> runs = Runs(doc);
    const SRichTextStyle base = RichStyleSheet::Default().textStyles[0];

    struct SCase
    {
        const char* text;
        bool bold, italic, underline;
        int size;
        RichColor color;
    };
    const SCase cases[] = {
        {"Plain ", false, false, false, base.size, base.color},
        {"bold", true, false, false, base.size, base.color},
        {"italic", false, true, false, base.size, base.color},
        {"underline", false, false, true, base.size, base.color},
        {"Large", false, false, false, 18, base.color},
        {"small", false, false, false, 8, base.color},
        {"Red", false, false, false, base.size, 0x0000FF},
        {"Grüße – €", false, false, false, base.size, base.color},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        const SRun* run = FindRun(runs, c.text);
        ASSERT_NE(run, nullptr);
        EXPECT_EQ(run->style.bold, c.bold);
        EXPECT_EQ(run->style.italic, c.italic);
        EXPECT_EQ(run->style.underline, c.underline);
        EXPECT_EQ(run->style.size, c.size);
        EXPECT_EQ(run->style.color, c.color);
        EXPECT_EQ(run->style.fontName, base.fontName);
    }
    // Paragraphs, the list's items without their bullets, the tab and the line break.
    EXPECT_EQ(RichPlainText(doc.content),
              "Plain bold italic underline end.\r\nLarge and small.\r\nRed text.\r\n"
              "First item\r\nSecond item\r\nBefore\tafter tab.\r\nLine one\r\n"
              "Line two\r\nGrüße – €");
    const SRun* two = FindRun(runs, "Line two");
    ASSERT_NE(two, nullptr);
    EXPECT_TRUE(two->lineBreak);
    EXPECT_FALSE(two->newParagraph);
}

TEST(RtfImport, WhatTheExporterWritesComesBack)
{
    RichDocument source(RichStyleSheet::Default());
    SRichTextStyle look = source.styles.textStyles[0];
    look.bold = look.italic = true;
    look.size = 16;
    const int styleNo = source.styles.FindOrAddTextStyle(look);
    source.content.AddText("one ", 0, 0);
    source.content.AddText("two 😀", styleNo, 0, false);
    source.content.AddText("", 0, 0);
    source.content.AddText("three", 0, 0);
    const RichDocument doc = Read(WriteRtf(source));
    EXPECT_EQ(RichPlainText(doc.content), "one two 😀\r\n\r\nthree");
    const auto runs = Runs(doc);
    const SRun* two = FindRun(runs, "two 😀");
    ASSERT_NE(two, nullptr);
    EXPECT_TRUE(two->style.bold);
    EXPECT_TRUE(two->style.italic);
    EXPECT_EQ(two->style.size, 16);
}

TEST(RtfImport, SkipsDestinationsAndSurvivesBrokenInput)
{
    struct SCase
    {
        const char* rtf;
        const char* text;
    };
    const SCase cases[] = {
        {R"({\rtf1{\fonttbl{\f0 Arial;}}{\*\unknown hidden}{\info{\title T}}Body})", "Body"},
        {R"({\rtf1 a {\field{\*\fldinst HYPERLINK "x"}{\fldrslt link}} b})", "a link b"},
        {R"({\rtf1\uc2 x\u8364\'80\'80y})", "x€y"},
        {R"({\rtf1 \u-10179\u-8704?})", "😀"},
        {R"({\rtf1 \u-8704?})", ""},
        {R"({\rtf1{\pict\bin4 {}}}}after})", "after"},
        {R"({\rtf1 unclosed {\b bold)", "unclosed bold"},
        // Broken escapes are read as the text they are.
        {R"(}}}\'zz\'4\u{\rtf1 x}})", "zz4x"},
        {R"({\rtf1 a\~b\_c\{\}\\})", "a\xC2\xA0"
                                     "b-c{}\\"},
        {"not rtf at all", "not rtf at all"},
        {"", ""},
        {"\\", ""},
        {R"({\rtf1 \fs99999999999999999 big\cf-5 x})", "bigx"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.rtf);
        const RichDocument doc = Read(c.rtf);
        EXPECT_EQ(RichPlainText(doc.content), c.text);
    }
    // Nesting far deeper than the reader follows keeps its text.
    std::string deep = "{\\rtf1 ";
    for (int i = 0; i < 100000; ++i)
        deep += "{\\b ";
    deep += "deep";
    EXPECT_EQ(RichPlainText(Read(deep).content), "deep");
}

// A list paragraph's number, written out for readers without lists ("\listtext", or "\pntext" of the older
// form), is the start of its text followed by a blank; a bullet is no number; a paragraph with nothing in
// it stays empty; the formatting inside the number changes nothing after it. A note's text ends the
// paragraph holding its mark, each of its paragraphs a line of it, its mark ("\chftn", numbered as the
// document numbers its footnotes or endnotes, or one written as text) in front of it without the tab or
// blanks between them.
TEST(RtfImport, ListNumbersStartTheirParagraphsAndNotesEndTheParagraphsOfTheirMarks)
{
    struct SCase
    {
        const char* rtf;
        const char* text;
    };
    const SCase cases[] = {
        {R"({\rtf1{\listtext\pard\plain  1.\tab}Q?\par{\listtext\pard\plain (a)\tab}x\par})",
         "1. Q?\r\n(a) x"},
        {R"({\rtf1{\pntext\f0 iv)\tab}\pard{\*\pn\pnlvlbody\pnlcrm{\pntxta )}}Q?\par})", "iv) Q?"},
        {R"({\rtf1{\listtext\u8226\'95\tab}one\par{\listtext\'b7\tab}two\par})", "one\r\ntwo"},
        {R"({\rtf1{\listtext 3.\tab}\par x})", "\r\nx"},
        {R"({\rtf1\qc{\listtext\pard\ql 1.\tab}Q?})", "1. Q?"},
        // Without its number written out, a list paragraph shows the number its list table gives.
        {R"({\rtf1{\*\listtable{\list\listtemplateid1{\listlevel\levelnfc0\levelstartat3{\leveltext\'02\'00.;})"
         R"({\levelnumbers\'01;}}{\listlevel\levelnfc4\levelstartat1{\leveltext\'03(\'01);}}\listid7})"
         R"({\list{\listlevel\levelnfc23{\leveltext\'01\u8226 ?;}}\listid8}}{\*\listoverridetable{\listoverride)"
         R"(\listid7\listoverridecount0\ls1}{\listoverride\listid8\ls2}}\pard\ls1\ilvl0 Q?\par\pard\ls1\ilvl1 x\par)"
         R"(\ls1\ilvl1 y\par\pard\ls1 R?\par\pard\ls1\ilvl1\par\pard\ls1\ilvl1 z\par\pard\ls2 dot\par\pard Text})",
         "3. Q?\r\n(a) x\r\n(b) y\r\n4. R?\r\n\r\n(b) z\r\ndot\r\nText"},
        {R"({\rtf1 Q?{\super\chftn}{\footnote\pard\plain{\super\chftn} Note text.\par More.}\par a\par})",
         "Q?1\r\n1Note text.\r\nMore.\r\na"},
        {R"({\rtf1\ftnstart5\aftnnalc x{\super\chftn{\*\footnote\ftnalt\chftn\tab E.}}y{\super\chftn{\*\footnote )"
         R"(\chftn\tab F.}}\par z})",
         "xay5\r\naE.\r\n5F.\r\nz"},
        {R"({\rtf1 x{\super *{\*\footnote *\tab Star note.}}\par})", "x*\r\n*Star note."},
        {R"({\rtf1 x{\footnote No mark here.}})", "x\r\nNo mark here."},
        {R"({\rtf1 x{\footnote N)", "x\r\nN"},
        {R"({\rtf1{\header{\footnote H}}x{\footnote A{\footnote B}}\par})", "x\r\nA"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.rtf);
        EXPECT_EQ(RichPlainText(Read(c.rtf).content), c.text);
    }
    // The mark in the text and before the note's text is raised, as the word processor shows it.
    const std::vector<SRun> runs =
        Runs(Read(R"({\rtf1 Q?{\super\chftn{\*\footnote\chftn\pard\plain\tab N.}}\par})"));
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[1].text, "1");
    EXPECT_EQ(runs[1].style.subSuper, RichSubSuper::Super);
    EXPECT_EQ(runs[2].text, "1");
    EXPECT_EQ(runs[2].style.subSuper, RichSubSuper::Super);
    EXPECT_FALSE(runs[2].newParagraph);
    EXPECT_TRUE(runs[2].lineBreak);
    EXPECT_EQ(runs[3].style.subSuper, RichSubSuper::Normal);
}

TEST(RtfImport, EmptyParagraphsStayAndAlignmentMakesAParagraphStyle)
{
    const RichDocument doc = Read(R"({\rtf1 \pard\qc Title\par\pard\par Body\par})");
    ASSERT_EQ(doc.content.Count(), 3);
    EXPECT_EQ(doc.content.items[1].text, "");
    EXPECT_TRUE(doc.content.items[1].newParagraph);
    EXPECT_EQ(doc.styles.paraStyles.at(static_cast<std::size_t>(doc.content.items[0].paraNo)).align,
              RichAlign::Center);
    EXPECT_EQ(doc.content.items[2].paraNo, 0);
}

// Our writer names the size of every run and writes no style sheet: every size comes back as written,
// 12 points (RTF's own default) too, and 11.5 points read as 12 stays 12 through another round.
TEST(RtfImport, EverySizeOurWriterWroteComesBack)
{
    RichDocument source(RichStyleSheet::Default());
    const int sizes[] = {6, 8, 10, 11, 12, 13, 16, 24};
    for (const int size : sizes)
    {
        SRichTextStyle look = source.styles.textStyles[0];
        look.size = size;
        source.content.AddText("size " + std::to_string(size), source.styles.FindOrAddTextStyle(look), 0);
    }
    const std::vector<SRun> runs = Runs(Read(WriteRtf(source)));
    ASSERT_EQ(runs.size(), std::size(sizes));
    for (std::size_t i = 0; i < runs.size(); ++i)
        EXPECT_EQ(runs[i].style.size, sizes[i]) << runs[i].text;

    const RichDocument half = Read(ReadFile(DataFile("fuzz/rtf_import-size12.rtf")));
    for (const RichDocument& doc : {half, Read(WriteRtf(half))})
    {
        const std::vector<SRun> read = Runs(doc);
        ASSERT_EQ(read.size(), 2u);
        EXPECT_EQ(read[0].style.size, RichStyleSheet::Default().textStyles[0].size) << "no size named";
        EXPECT_EQ(read[1].style.size, 12) << "\\fs23";
    }
}

// A word processor's normal text keeps the field's size: the size of style 0 of its style sheet (or,
// when that style names none, of its default character formatting, else RTF's 12 points) is the base.
TEST(RtfImport, TheNormalStylesSizeKeepsTheBaseSize)
{
    const int base = RichStyleSheet::Default().textStyles[0].size;
    struct SCase
    {
        const char* name;
        const char* rtf;
        int normal;
        int other;
    };
    const SCase cases[] = {
        {"no style sheet", R"({\rtf1 \fs24 normal\fs22 other})", 12, 11},
        {"style 0 named",
         R"({\rtf1{\stylesheet{\s0\fs22 Normal;}{\s1\fs40 Heading;}}\fs22 normal\fs24 other})", base, 12},
        {"style 0 by default",
         R"({\rtf1{\stylesheet{\ql\fs20 Normal;}{\*\cs10\fs30 Font;}}\s0\fs20 normal\fs30 other})", base, 15},
        {"size from the default characters",
         R"({\rtf1{\*\defchp \fs22}{\stylesheet{\ql Normal;}}\fs22 normal\fs24 other})", base, 12},
        {"RTF's default", R"({\rtf1{\stylesheet{\ql Normal;}}\fs24 normal\fs22 other})", base, 11},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<SRun> runs = Runs(Read(c.rtf));
        ASSERT_EQ(runs.size(), 2u);
        EXPECT_EQ(runs[0].text, "normal");
        EXPECT_EQ(runs[0].style.size, c.normal);
        EXPECT_EQ(runs[1].style.size, c.other);
    }
}

// An empty paragraph or line keeps its size through our writer and reader, so empty lines keep their
// height; the formatting an empty line sets does not reach the text after it.
TEST(RtfImport, EmptyLinesKeepTheirSize)
{
    RichDocument source(RichStyleSheet::Default());
    SRichTextStyle small = source.styles.textStyles[0];
    small.size = 6;
    small.bold = true;
    SRichTextStyle large = source.styles.textStyles[0];
    large.size = 20;
    const int smallNo = source.styles.FindOrAddTextStyle(small);
    const int largeNo = source.styles.FindOrAddTextStyle(large);
    source.content.AddText("text", 0, 0);
    source.content.AddText("", smallNo, 0);
    source.content.AddText("", largeNo, 0, false).lineBreak = true;
    source.content.AddText("after", 0, 0, false).lineBreak = true;
    const std::vector<SRun> runs = Runs(Read(WriteRtf(source)));
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[1].text, "");
    EXPECT_TRUE(runs[1].newParagraph);
    EXPECT_EQ(runs[1].style.size, 6);
    EXPECT_TRUE(runs[1].style.bold);
    EXPECT_TRUE(runs[2].lineBreak);
    EXPECT_EQ(runs[2].style.size, 20);
    EXPECT_FALSE(runs[2].style.bold);
    EXPECT_EQ(runs[3].text, "after");
    EXPECT_EQ(runs[3].style.size, source.styles.textStyles[0].size);

    const RichDocument found = Read(ReadFile(DataFile("fuzz/rtf_import-empty-paragraph-size.rtf")));
    const std::vector<SRun> again = Runs(Read(WriteRtf(found)));
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].style.size, 6);
}

// Formatting words that leave the style as it was (black named as a colour, the normal size named again)
// do not cut the run, so what our writer writes as one group comes back as one run.
TEST(RtfImport, FormattingThatKeepsTheStyleKeepsTheRun)
{
    struct SCase
    {
        const char* rtf;
        const char* run;
    };
    const SCase cases[] = {
        {R"({\rtf1{\colortbl ;\red0\green0\blue0;}a\cf1 b\cf0 c})", "abc"},
        {R"({\rtf1{\stylesheet{\s0\fs24 Normal;}}a\fs24 b\plain c\b0 d})", "abcd"},
        // The style sheet comes last: the size read before it turns out to be the normal one.
        {R"({\rtf1 a\fs24 b{\stylesheet{\s0 Normal;}}})", "ab"},
    };
    for (const SCase& c : cases)
    {
        const std::vector<SRun> runs = Runs(Read(c.rtf));
        ASSERT_EQ(runs.size(), 1u) << c.rtf;
        EXPECT_EQ(runs[0].text, c.run);
    }
}

// What the reader makes of a document, written by our writer, read and written again gives the same bytes:
// sizes, empty lines, runs and formatting all survive our own round trip.
TEST(RtfImport, WriteReadWriteGivesTheSameBytes)
{
    const char* const files[] = {"fuzz/rtf_import-size12.rtf",    "fuzz/rtf_import-empty-paragraph-size.rtf",
                                 "fuzz/rtf_import-run-split.rtf", "fuzz/rtf_import-late-style-sheet.rtf",
                                 "writer/formatting.rtf",         "writer/quiz.rtf"};
    for (const char* file : files)
    {
        SCOPED_TRACE(file);
        const std::string once = WriteRtf(Read(ReadFile(DataFile(file))));
        EXPECT_EQ(WriteRtf(Read(once)), once);
    }
}

// The word processor's exam with a picture under each question: the one it wrote as a shape and the one it
// wrote for readers of shapes both come in, in their own paragraphs, with their bytes and sizes, and the
// metafile it added for other readers does not come in as a third.
TEST(RtfImport, PicturesTheWordProcessorWroteComeIn)
{
    RichDocument doc(RichStyleSheet::Default());
    const SRtfImportReport report = ImportRtf(ReadFile(DataFile("writer/exam-pictures.rtf")), doc);
    EXPECT_TRUE(report.picturesLeftOut.empty());
    EXPECT_EQ(Layout(doc.content),
              "1. Which shape is drawn here?\n[png 48x32]\na. A circle\nb. A square\n\n"
              "2. Which colour is the square in the middle?\n[jpeg 40x40]\na. Yellow\nb. Green");
    std::vector<std::string> pictures;
    for (const SRichItem& item : doc.content.items)
        if (item.IsPicture())
            pictures.push_back(item.picture.data);
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0], ReadFile(DataFile("writer/exam-pictures_html_d26030c9f928780f.png")));
    EXPECT_EQ(pictures[1], ReadFile(DataFile("writer/exam-pictures_html_3016d607ef4c8147.jpg")));
}

// Every form a picture takes in RTF is read as a bare picture is; a picture that cannot be read stands as
// the placeholder and is named in the report; the text of a shape's properties is no text; a picture in a
// destination read past is neither read nor named.
TEST(RtfImport, PicturesInShapesFieldsAndGroupsReadAsBarePictures)
{
    const std::string png = "89504e470d0a1a0a0000000d49484452";
    const std::string jpeg = "ffd8ffe000104a464946";
    const auto pict = [](const std::string& kind, const std::string& hex)
    { return "{\\pict\\picscalex100\\picwgoal720\\pichgoal480\\" + kind + " " + hex + "}"; };
    const auto shape = [](const std::string& properties)
    { return "{\\shp{\\*\\shpinst\\shpleft0" + properties + "}}"; };
    const auto property = [](const std::string& name, const std::string& value)
    { return "{\\sp{\\sn " + name + "}{\\sv " + value + "}}"; };
    struct SCase
    {
        const char* name;
        std::string rtf;
        std::string layout;
        std::vector<std::string> leftOut;
    };
    const SCase cases[] = {
        {"bare", "Q\\par " + pict("pngblip", png) + "\\par A", "Q\n[png 48x32]\nA", {}},
        {"scaled",
         "{\\pict\\picscalex50\\picscaley200\\picwgoal720\\pichgoal480\\pngblip " + png + "}",
         "[png 24x64]",
         {}},
        {"for readers of shapes, with a metafile for others",
         "Q\\par{\\*\\shppict" + pict("jpegblip", jpeg) + "}{\\nonshppict" + pict("wmetafile8", "0100") + "}",
         "Q\n[jpeg 48x32]",
         {}},
        {"shape in a field's result, its fill and other stand-ins left alone",
         "Q\\par{\\field{\\*\\fldinst SHAPE \\\\* MERGEFORMAT}{\\fldrslt" +
             shape(property("shapeType", "75") + property("wzName", "Picture 1") +
                   property("fillBlip", pict("jpegblip", jpeg)) + property("pib", pict("pngblip", png)) +
                   "{\\shptxt text box}") +
             "{\\shprslt{\\*\\do\\dobxcolumn}" + pict("wmetafile8", "0100") + "}}}\\par A",
         "Q\n[png 48x32]\nA",
         {}},
        {"group of shapes",
         "{\\shpgrp{\\*\\shpinst" + property("groupLeft", "0") +
             shape(property("pib", pict("pngblip", png))) + shape(property("pib", pict("jpegblip", jpeg))) +
             "}}",
         "[png 48x32][jpeg 48x32]",
         {}},
        {"embedded object's result",
         "{\\object\\objemb{\\*\\objclass Equation.3}{\\objdata 0105}{\\result{\\*\\shppict" +
             pict("pngblip", png) + "}}}",
         "[png 48x32]",
         {}},
        {"binary data", "a{\\pict\\pngblip\\bin8 \x89PNG\r\n\x1A\n}b", "a[png 0x0]b", {}},
        {"metafiles kept as they are",
         pict("wmetafile8", "0100090000") + pict("emfblip", "0100000000"),
         "[metafile 48x32][enhmetafile 48x32]",
         {}},
        {"kinds that cannot be read, and data that is no picture",
         pict("macpict", "0011") + "x" + pict("pngblip", "0102") + "{\\pict\\picwgoal720\\pichgoal480 }",
         "[svg 48x32]x[svg 48x32][svg 48x32]",
         {"picture 1 (Macintosh PICT)", "picture 2 (PNG)", "picture 3 (of no kind named)"}},
        {"read past",
         "{\\header " + pict("pngblip", png) + "}{\\*\\shppict{\\*\\unknown " + pict("pngblip", png) +
             "}}{\\listtext " + pict("pngblip", png) + "1.}Q",
         "1. Q",
         {}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        RichDocument doc(RichStyleSheet::Default());
        const SRtfImportReport report = ImportRtf("{\\rtf1 " + c.rtf + "}", doc);
        EXPECT_EQ(Layout(doc.content), c.layout);
        EXPECT_EQ(report.picturesLeftOut, c.leftOut);
    }
}

// A device-independent bitmap becomes a BMP file: the file header says where the pixels start, after the
// bitmap's header, its colour masks and its colour table.
TEST(RtfImport, DeviceIndependentBitmapBecomesABmpFile)
{
    struct SCase
    {
        const char* name;
        std::string header; // of the bitmap, in hexadecimal
        std::size_t pixelsAt;
    };
    const auto infoHeader = [](const char* bitCount, const char* compression, const char* colorsUsed)
    {
        return std::string("28000000") + "01000000" + "01000000" + "0100" + bitCount + compression +
               "00000000" + "00000000" + "00000000" + colorsUsed + "00000000";
    };
    const SCase cases[] = {
        {"24 bits, no colour table", infoHeader("1800", "00000000", "00000000"), 14 + 40},
        {"8 bits, a full colour table", infoHeader("0800", "00000000", "00000000"), 14 + 40 + 256 * 4},
        {"8 bits, 2 colours used", infoHeader("0800", "00000000", "02000000"), 14 + 40 + 2 * 4},
        {"16 bits with colour masks", infoHeader("1000", "03000000", "00000000"), 14 + 40 + 12},
        {"the oldest header, 1 bit",
         "0c000000"
         "01000100"
         "0100"
         "0100",
         14 + 12 + 2 * 3},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string hex = c.header + std::string(2 * 1100, '0');
        RichDocument doc(RichStyleSheet::Default());
        const SRtfImportReport report = ImportRtf("{\\rtf1{\\pict\\dibitmap0 " + hex + "}}", doc);
        ASSERT_EQ(doc.content.Count(), 1);
        const SRichPicture& bmp = doc.content.items[0].picture;
        EXPECT_TRUE(report.picturesLeftOut.empty());
        EXPECT_EQ(bmp.format, "bmp");
        const std::size_t dibSize = hex.size() / 2;
        ASSERT_EQ(bmp.data.size(), 14 + dibSize);
        const auto number = [&bmp](std::size_t at)
        {
            return static_cast<std::size_t>(static_cast<unsigned char>(bmp.data[at])) |
                   static_cast<std::size_t>(static_cast<unsigned char>(bmp.data[at + 1])) << 8 |
                   static_cast<std::size_t>(static_cast<unsigned char>(bmp.data[at + 2])) << 16;
        };
        EXPECT_EQ(bmp.data.substr(0, 2), "BM");
        EXPECT_EQ(number(2), 14 + dibSize);
        EXPECT_EQ(number(10), c.pixelsAt);
    }
    // A header too short or too long for the data is no bitmap.
    RichDocument doc(RichStyleSheet::Default());
    EXPECT_EQ(ImportRtf("{\\rtf1{\\pict\\dibitmap0 ff000000}}", doc).picturesLeftOut,
              std::vector<std::string>{"picture 1 (device-independent bitmap)"});
}

// What our writer writes of a picture comes back as the same picture at the same size.
TEST(RtfImport, PictureOurWriterWroteComesBack)
{
    RichDocument source(RichStyleSheet::Default());
    const std::string png = ReadFile(DataFile("writer/exam-pictures_html_d26030c9f928780f.png"));
    source.content.AddText("Q", 0, 0);
    source.content.AddPicture({png, "png"}, 96, 64, 0, true);
    const RichDocument doc = Read(WriteRtf(source));
    EXPECT_EQ(Layout(doc.content), "Q\n[png 96x64]");
    ASSERT_EQ(doc.content.Count(), 2);
    EXPECT_EQ(doc.content.items[1].picture.data, png);
}

// A list level's text holding control characters, written as "\'0b", as a raw byte, as "\u" or as a place
// of no level, shows only what a word processor shows in its label.
TEST(RtfImport, ControlCharactersOfAListLevelsTextShowNothing)
{
    struct SCase
    {
        const char* name;
        std::string levelText;
        const char* text;
    };
    const SCase cases[] = {
        {"escaped", "\\'03\\'00.\\'0b", "1. Which?"},
        {"raw", "\\'03\\'00.\x14", "1. Which?"},
        {"unicode", "\\'03\\'00\\u31 ?)", "1) Which?"},
        {"places above the ninth level", "\\'05(\\'00\\'0c\\'1f)", "(1) Which?"},
        {"kept: letters and signs", "\\'04\\'00-\\'e9\\'b7", "1-\xC3\xA9\xC2\xB7 Which?"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string rtf =
            "{\\rtf1\\ansi{\\*\\listtable{\\list{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext" +
            c.levelText +
            ";}}\\listid1}}{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}\\pard\\ls1\\ilvl0 "
            "Which?\\par}";
        EXPECT_EQ(RichPlainText(Read(rtf).content), c.text);
    }
    EXPECT_EQ(RichPlainText(Read(ReadFile(DataFile("fuzz/rtf-listcontrol-1.rtf"))).content), "1. Which?");
}
