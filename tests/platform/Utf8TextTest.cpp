// Making outside text valid UTF-8: stray bytes as Windows-1252, impossible characters as U+FFFD.
#include "platform/sys/Utf8Text.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <string>

namespace
{

struct SMendCase
{
    const char* name;
    std::string input;
    std::string expected;
};

class MakeValidUtf8Cases : public ::testing::TestWithParam<SMendCase>
{
};

TEST_P(MakeValidUtf8Cases, GivesValidTextAndKeepsValidSequences)
{
    const SMendCase& c = GetParam();
    std::string text = c.input;
    EXPECT_EQ(lf::sys::MakeValidUtf8(text), c.input != c.expected);
    EXPECT_EQ(text, c.expected);
    EXPECT_TRUE(lf::sys::IsValidUtf8(text));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, MakeValidUtf8Cases,
    ::testing::Values(
        SMendCase{"AlreadyValid", "na\xC3\xAFve \xF0\x9F\x99\x82", "na\xC3\xAFve \xF0\x9F\x99\x82"},
        SMendCase{"StrayLatin1Byte", "caf\xE9", "caf\xC3\xA9"},
        SMendCase{"StrayWindows1252Quotes", "\x93hi\x94", "\xE2\x80\x9Chi\xE2\x80\x9D"},
        SMendCase{"UndefinedWindows1252Byte", "a\x81", "a\xC2\x81"}, SMendCase{"ByteFF", "\xFF", "\xC3\xBF"},
        // What "&#xD800;" and "&#x110000;" decode to: one replacement character each.
        SMendCase{"EncodedSurrogate", "Q2 \xED\xA0\x80", "Q2 \xEF\xBF\xBD"},
        SMendCase{"EncodedPastLastCharacter", "\xF4\x90\x80\x80!", "\xEF\xBF\xBD!"},
        SMendCase{"OverlongThreeBytes", "\xE0\x80\xAF", "\xEF\xBF\xBD"},
        // C0 and C1 lead no valid sequence: they are Windows-1252 characters, as is what follows.
        SMendCase{"OverlongTwoBytes", "\xC0\xAF", "\xC3\x80\xC2\xAF"},
        SMendCase{"CutSequenceAtEnd", "ab\xE2\x82", "ab\xC3\xA2\xE2\x80\x9A"},
        SMendCase{"LeadWithoutContinuation", "\xC3(", "\xC3\x83("}),
    [](const auto& info) { return info.param.name; });

// ASCII is passed over in wide steps: a bad or good sequence is found wherever it falls, at the edge of a
// step, just before the end or cut by it.
TEST(IsValidUtf8, FindsEverySequenceWhereverItFallsInALongAsciiText)
{
    for (std::size_t at = 0; at <= 72; ++at)
    {
        const std::string before(at, 'a');
        const std::string after(72 - at, 'b');
        EXPECT_TRUE(lf::sys::IsValidUtf8(before + "\xC3\xA9" + after)) << at;
        EXPECT_FALSE(lf::sys::IsValidUtf8(before + "\xE9" + after)) << at;
        EXPECT_FALSE(lf::sys::IsValidUtf8(before + "\xED\xA0\x80" + after)) << at;
        EXPECT_FALSE(lf::sys::IsValidUtf8(before + "\xE2\x82")) << at;
    }
}

// The innermost element of a chain of elements under a root in doc, deeper than any recursion could go on
// a thread's stack.
pugi::xml_node DeepChain(pugi::xml_document& doc)
{
    pugi::xml_node node = doc.append_child("root");
    for (int i = 0; i < 200000; ++i)
        node = node.append_child("k");
    return node;
}

TEST(MakeXmlTextsValidUtf8, MendsEveryNameAndValueOfADeepTree)
{
    pugi::xml_document doc;
    pugi::xml_node node = DeepChain(doc);
    node.append_attribute("v").set_value("\xE9");
    node.append_child(pugi::node_cdata).set_value("\xED\xA0\x80");
    doc.first_child().append_attribute("n\xE9").set_value("ok");

    EXPECT_TRUE(lf::sys::MakeXmlTextsValidUtf8(doc));
    EXPECT_STREQ(node.attribute("v").value(), "\xC3\xA9");
    EXPECT_STREQ(node.first_child().value(), "\xEF\xBF\xBD");
    EXPECT_STREQ(doc.first_child().first_attribute().name(), "n\xC3\xA9");
    EXPECT_FALSE(lf::sys::MakeXmlTextsValidUtf8(doc));
}

// XML 1.0 holds tab, line feed, carriage return and every other character from U+0020 on except U+FFFE
// and U+FFFF (and the surrogates, which valid UTF-8 never holds); it discourages the other control
// characters (U+007F to U+009F) and noncharacters, which the files written here do not hold either.
TEST(ReplaceCharactersXmlCannotHold, ReplacesControlCharactersAndNoncharacters)
{
    struct SCase
    {
        std::string text;
        std::string held;
    };
    const SCase cases[] = {
        {"a\tb\nc\rd e", "a\tb\nc\rd e"},
        {std::string("\0x", 2), "\xEF\xBF\xBDx"},
        {"\x01\x08\x0B\x0C\x1F", std::string(5, '?')},
        {"\x7F\xC2\x80\xC2\x85\xC2\x9F", "????"},
        // The last character before them and the first after, a replacement character and an emoji stay.
        {"~\xC2\xA0\xEF\xBF\xBD\xF0\x9F\x98\x80", "~\xC2\xA0\xEF\xBF\xBD\xF0\x9F\x98\x80"},
        {"\xEF\xB7\x90\xEF\xB7\xAF\xEF\xB7\x8F\xEF\xB7\xB0", "??\xEF\xB7\x8F\xEF\xB7\xB0"},
        {"\xF0\x9F\xBF\xBE\xF4\x8F\xBF\xBF\xF0\x9F\xBF\xBD", "??\xF0\x9F\xBF\xBD"},
        {"a\xEF\xBF\xBE"
         "b\xEF\xBF\xBF",
         "a?b?"},
        {"\xEF\xBF", "\xEF\xBF"}, // cut short: not a character here
    };
    for (const SCase& c : cases)
    {
        std::string held = c.held;
        for (std::size_t at = held.find('?'); at != std::string::npos; at = held.find('?', at))
            held.replace(at, 1, "\xEF\xBF\xBD");
        std::string text = c.text;
        EXPECT_EQ(lf::sys::ReplaceCharactersXmlCannotHold(text), held != c.text) << c.held;
        EXPECT_EQ(text, held);
    }

    pugi::xml_document doc;
    pugi::xml_node node = DeepChain(doc);
    node.append_attribute("v").set_value("a\x02");
    node.append_child(pugi::node_cdata).set_value("\x1B[0m");
    node.append_child(pugi::node_pcdata).set_value("fine");
    EXPECT_TRUE(lf::sys::ReplaceCharactersXmlCannotHoldInTree(doc));
    EXPECT_STREQ(node.attribute("v").value(), "a\xEF\xBF\xBD");
    EXPECT_STREQ(node.first_child().value(), "\xEF\xBF\xBD[0m");
    EXPECT_STREQ(node.last_child().value(), "fine");
    EXPECT_FALSE(lf::sys::ReplaceCharactersXmlCannotHoldInTree(doc));
}

} // namespace

namespace
{

struct SReferenceCase
{
    const char* name;
    std::string xml;
    std::string expected; // empty: nothing to rewrite
};

class XmlReferencesToNoCharacter : public ::testing::TestWithParam<SReferenceCase>
{
};

// Only the references the XML library decodes are rewritten, and only where it decodes them.
TEST_P(XmlReferencesToNoCharacter, BecomeReferencesToTheReplacementCharacter)
{
    EXPECT_EQ(lf::sys::ReplaceXmlReferencesToNoCharacter(GetParam().xml), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, XmlReferencesToNoCharacter,
    ::testing::Values(SReferenceCase{"ZeroInAnAttribute", "<a n=\"a &#0;b\"/>", "<a n=\"a &#xFFFD;b\"/>"},
                      SReferenceCase{"ZeroAndHugeInText", "<a>&#x00;-&#xaaaaaaaaaa;-&#4294967361;</a>",
                                     "<a>&#xFFFD;-&#xFFFD;-&#xFFFD;</a>"},
                      SReferenceCase{"CharactersKept", "<a n=\"&#65;&#x10FFFF;&#xD800;\">&#9;</a>", ""},
                      SReferenceCase{"FormsTheLibraryKeepsAsText", "<a>&#X0; &#0 &#; &#x; &#0a;</a>", ""},
                      SReferenceCase{"CdataCommentAndInstructionKept",
                                     "<?pi &#0;?><!-- &#0; --><a><![CDATA[&#0;]]>&#0;</a><![CDATA[&#0;",
                                     "<?pi &#0;?><!-- &#0; --><a><![CDATA[&#0;]]>&#xFFFD;</a><![CDATA[&#0;"},
                      SReferenceCase{"AtTheVeryEnd", "&#0;", "&#xFFFD;"}),
    [](const auto& info) { return info.param.name; });

// Inside a stored text every reference to a character the file may not hold goes as well, where the
// library would decode it.
TEST(XmlReferencesXmlCannotHold, BecomeReferencesToTheReplacementCharacter)
{
    EXPECT_EQ(lf::sys::ReplaceXmlReferencesXmlCannotHold(
                  "<t a=\"&#01;\">&#1;&#x7f;&#133;&#xFFFE;&#x1FFFF;&#xFDD0;&#0;&#xD800;</t>"),
              "<t a=\"&#xFFFD;\">&#xFFFD;&#xFFFD;&#xFFFD;&#xFFFD;&#xFFFD;&#xFFFD;&#xFFFD;&#xFFFD;</t>");
    EXPECT_EQ(lf::sys::ReplaceXmlReferencesXmlCannotHold(
                  "<t>&#9;&#10;&#13;&#32;&#xA0;&#xFFFD;&#x10000;<![CDATA[&#1;]]></t>"),
              "");
}

} // namespace
