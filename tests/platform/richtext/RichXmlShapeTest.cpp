// The stored-text reader's own path for texts laid out as the writer lays them out, held to the XML
// library's path: every text it takes loads the document the library's tree loads, and every text it
// refuses goes to the library unchanged.
#include "platform/richtext/RichXml.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace lf;

namespace
{

using lf::test::PrintTo;

// A document as a view holds one before a load: another sheet, other content, a selection.
RichDocument Before()
{
    RichDocument doc;
    doc.content.AddText("old", 0, 0);
    doc.selection = SRichSelection{{0, 1}, {0, 2}};
    doc.view.leftMargin = 17;
    return doc;
}

// What the two paths make of one text: the result, the document, and how often the preparation ran.
struct SLoad
{
    RichXmlResult result = RichXmlResult::NotXml;
    RichDocument doc = Before();
    int prepared = 0;
};

// The preparation a view's load runs: the view cleared, with a mark in its sheet that only a sheet of
// the text can remove.
std::function<void(RichDocument&)> Prepare(int& count)
{
    return [&count](RichDocument& doc)
    {
        ++count;
        doc.content.Clear();
        doc.selection.reset();
        doc.styles.textStyles.front().name = "prepared";
    };
}

SLoad LoadWithLibrary(const std::string& text)
{
    SLoad load;
    load.result = ReadRichXmlWithLibrary(text, load.doc, Prepare(load.prepared));
    return load;
}

// The text through the writer's-shape reader alone (taken or not), and through ReadRichXml, each held to
// the library's load. True when the writer's-shape reader took it.
bool ExpectSameLoad(const std::string& text)
{
    const SLoad library = LoadWithLibrary(text);
    SLoad shape;
    const bool taken = ReadRichXmlOfWritersShape(text, shape.doc, Prepare(shape.prepared));
    if (taken)
    {
        EXPECT_EQ(library.result, RichXmlResult::Loaded) << text;
        EXPECT_EQ(shape.prepared, 1) << text;
        EXPECT_EQ(shape.doc, library.doc) << text;
    }
    else
    {
        EXPECT_EQ(shape.prepared, 0) << text;
        EXPECT_EQ(shape.doc, Before()) << text;
    }
    SLoad both;
    both.result = ReadRichXml(text, both.doc, Prepare(both.prepared));
    EXPECT_EQ(both.result, library.result) << text;
    EXPECT_EQ(both.prepared, library.prepared) << text;
    EXPECT_EQ(both.doc, library.doc) << text;
    return taken;
}

// The pieces of texts: the first ones any text of the writer may hold, the last ones what the reader of
// the writer's shape leaves to the library (carriage returns and other control characters, bytes that are
// not UTF-8; numeric references are written as they stand, with their "&" escaped).
const std::vector<std::string> kWords = {
    "Question", " ",     "  ",       "\t",           "\n",
    "&",        "<",     ">",        "\"",           "'",
    "]]>",      "&amp;", "\xC3\xA4", "\xE2\x82\xAC", "\xF0\x9F\x98\x80",
    "\x7F",     "&#65;", "x",        "Arial",        "",
    "\r",       "\r\n",  "\x01",     "\xC3(",
};
constexpr std::size_t kCleanWords = 20;

bool clean = true; // the texts made hold only the first pieces

std::string RandomText(std::mt19937& random, int maxPieces)
{
    std::string text;
    const int count = static_cast<int>(random() % static_cast<unsigned>(maxPieces + 1));
    for (int i = 0; i < count; ++i)
        text += kWords[random() % (clean ? kCleanWords : kWords.size())];
    return text;
}

// Mostly printable texts, now and then one with the characters the writer escapes or the shape refuses.
std::string RandomName(std::mt19937& random)
{
    static const std::vector<std::string> plain = {
        "Normal text", "Heading", "Arial", "Times New Roman", "", "Paragraph Style", "Centered"};
    return random() % 4 == 0 ? RandomText(random, 3) : plain[random() % plain.size()];
}

RichColor RandomColor(std::mt19937& random)
{
    static const RichColor colors[] = {0, 0xFF0000, 0x0000FF, kNoColor, 0x80000008, 0xFFFFFFFF, 12345};
    return colors[random() % std::size(colors)];
}

RichDocument RandomDocument(std::mt19937& random)
{
    // Half of the documents keep to what the reader of the writer's shape takes.
    clean = random() % 2 == 0;
    RichDocument doc(RichStyleSheet{});
    doc.styles.textStyles.clear();
    doc.styles.paraStyles.clear();
    const int fonts = static_cast<int>(random() % 5) + (clean ? 1 : 0);
    for (int i = 0; i < fonts; ++i)
    {
        SRichTextStyle& s = doc.styles.textStyles.emplace_back();
        s.name = RandomName(random);
        s.fontName = RandomName(random);
        static const int sizes[] = {10, 12, 1, 0, -3, 1638, 5000};
        s.size = sizes[random() % std::size(sizes)];
        s.charSet = static_cast<int>(random() % 300);
        s.bold = random() % 2;
        s.italic = random() % 2;
        s.underline = random() % 2;
        s.strikeOut = random() % 2;
        s.color = RandomColor(random);
        s.backColor = RandomColor(random);
        s.jump = random() % 2;
        s.subSuper = static_cast<RichSubSuper>(random() % 3);
        s.standard = random() % 2;
    }
    const int paras = static_cast<int>(random() % 4) + (clean ? 1 : 0);
    for (int i = 0; i < paras; ++i)
    {
        SRichParaStyle& p = doc.styles.paraStyles.emplace_back();
        p.name = RandomName(random);
        p.align = static_cast<RichAlign>(random() % 4);
        p.border = static_cast<RichBorderStyle>(random() % 3);
        static const int widths[] = {1, 0, 5, 2000, -1};
        p.borderWidth = widths[random() % std::size(widths)];
        p.borderColor = RandomColor(random);
        p.backColor = RandomColor(random);
        p.standard = random() % 2;
    }
    static const int margins[] = {5, 0, 20, 20000, -4};
    doc.view.leftMargin = margins[random() % std::size(margins)];
    doc.view.rightMargin = margins[random() % std::size(margins)];
    doc.view.topMargin = margins[random() % std::size(margins)];
    doc.view.bottomMargin = margins[random() % std::size(margins)];
    doc.view.color = RandomColor(random);
    doc.view.background = static_cast<RichBackground>(random() % 2);
    const int items = static_cast<int>(random() % 7);
    for (int i = 0; i < items; ++i)
    {
        if (!clean && random() % 10 == 0)
        {
            doc.content.AddPicture({"GIF89a", "gif"}, 10, 10, 0, random() % 2);
            continue;
        }
        SRichItem& run = doc.content.AddText(RandomText(random, 5), static_cast<int>(random() % 7),
                                             static_cast<int>(random() % 5), random() % 3 == 0);
        run.lineBreak = !run.newParagraph && random() % 3 == 0;
        if (random() % 5 == 0)
            run.tag = RandomText(random, 2);
    }
    return doc;
}

} // namespace

TEST(RichXmlShape, TheWritersTextsOfTextRunsAreTakenAndLoadAsTheLibraryLoadsThem)
{
    RichDocument doc;
    doc.content.AddText("Question 1 about cells: which statement is ", 0, 0);
    doc.content.AddText("correct", 1, 0, false);
    doc.content.AddText("?", 0, 0, false);
    doc.content.AddText("Think about NADH & FADH2 <before> you \"answer\".", 0, 1);
    doc.content.AddText("", 0, 0);
    doc.content.AddText(" \t", 0, 0).tag = "http://example.com/?a=1&b=\"2\"";
    doc.content.AddText("last", 0, 0, false).lineBreak = true;
    EXPECT_TRUE(ExpectSameLoad(WriteRichXml(doc)));
    // The same sheet again (read from what the reader kept of the text before), then another one.
    doc.content.AddText("more", 0, 0);
    EXPECT_TRUE(ExpectSameLoad(WriteRichXml(doc)));
    doc.styles.textStyles[0].name = "Other & <name>";
    EXPECT_TRUE(ExpectSameLoad(WriteRichXml(doc)));
    // No content.
    doc.content.Clear();
    EXPECT_TRUE(ExpectSameLoad(WriteRichXml(doc)));
}

TEST(RichXmlShape, OtherTextsAreRefusedAndReadByTheLibrary)
{
    RichDocument doc;
    doc.content.AddText("a", 0, 0);
    const std::string plain = WriteRichXml(doc);
    ASSERT_TRUE(ExpectSameLoad(plain));
    auto replaced = [&plain](const std::string& from, const std::string& to)
    {
        std::string text = plain;
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    const std::vector<std::string> others = {
        "",
        "plain words",
        "<LFDRoot/>",
        "<other/>",
        plain.substr(0, plain.size() - 1),                                     // cut short
        plain + " ",                                                           // something after the root
        "\xEF\xBB\xBF" + plain,                                                // a byte order mark
        replaced("<?xml version=\"1.0\"?>\n", ""),                             // no declaration
        replaced("\t<document", "  <document"),                                // another layout
        replaced(">a</text>", ">a&#65;</text>"),                               // a numeric reference
        replaced(">a</text>", ">a&copy;</text>"),                              // an entity of HTML
        replaced(">a</text>", ">a\r\nb</text>"),                               // a carriage return
        replaced(">a</text>", ">a\x01</text>"),                                // a control character
        replaced(">a</text>", ">a\xC3(</text>"),                               // bytes that are not UTF-8
        replaced(">a</text>", "><![CDATA[a]]></text>"),                        // a CDATA section
        replaced(">a</text>", ">a<!-- c --></text>"),                          // a comment
        replaced(" br=\"0\"", " br=\"0\" name=\"n\""),                         // an attribute more
        replaced(" br=\"0\"", ""),                                             // one missing
        replaced("newpara=\"1\" br", "br=\"0\" newpara=\"1\" br"),             // another order
        replaced("charset=\"0\"", "charset='0'"),                              // other quotes
        replaced("fontname=\"Arial\"", "fontname=\"Ari\tal\""),                // a tab in a value
        replaced("\t\t<para", "\t\t<font name=\"x\" />\n\t\t<para"),           // a font cut short
        replaced("</text>\n", "</text>\n\t\t<hotspot parastyleno=\"0\" />\n"), // another item
        replaced("</LFDRoot>", "</LFDRoot><x/>"),                              // not well-formed
    };
    for (const std::string& text : others)
        EXPECT_FALSE(ExpectSameLoad(text)) << text;
}

// Documents put together at random, written by the writer: the reader takes most of them and loads each one
// it takes as the library does; the ones it refuses (pictures, texts it leaves to the library) load through
// the library all the same.
TEST(RichXmlShape, RandomWrittenTextsLoadAsTheLibraryLoadsThem)
{
    std::mt19937 random(20261211);
    int taken = 0;
    constexpr int kTexts = 4000;
    for (int n = 0; n < kTexts; ++n)
    {
        const std::string text = WriteRichXml(RandomDocument(random));
        if (ExpectSameLoad(text))
            ++taken;
        if (testing::Test::HasFailure())
            break;
    }
    EXPECT_GT(taken, kTexts / 3);
}

// Written texts with one byte changed, put in or taken out: whatever the reader takes of them loads as the
// library loads it.
TEST(RichXmlShape, RandomlyChangedTextsLoadAsTheLibraryLoadsThem)
{
    std::mt19937 random(1211);
    const std::string bytes = "<>&\"'/= \t\n\r\x01\xC3"
                              "a0#;";
    int taken = 0;
    constexpr int kTexts = 6000;
    for (int n = 0; n < kTexts; ++n)
    {
        std::string text = WriteRichXml(RandomDocument(random));
        const std::size_t at = random() % (text.size() + 1);
        switch (random() % 3)
        {
        case 0:
            text.insert(at, 1, bytes[random() % bytes.size()]);
            break;
        case 1:
            if (at < text.size())
                text.erase(at, 1);
            break;
        default:
            if (at < text.size())
                text[at] = bytes[random() % bytes.size()];
            break;
        }
        if (ExpectSameLoad(text))
            ++taken;
        if (testing::Test::HasFailure())
            break;
    }
    EXPECT_GT(taken, 0);
}
