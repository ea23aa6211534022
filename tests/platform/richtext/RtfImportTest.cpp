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
