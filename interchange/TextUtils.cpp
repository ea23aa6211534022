/*
 * Text helpers for the interchange formats. Whole-string replacement is the base the other
 * routines build on. They clean up line breaks, tabs, XML entities and placeholder bytes, and turn
 * Symbol-font and typographic Windows-1252 characters into ASCII tokens, using code tables
 * converted to UTF-8 on first use. The rich-text routines load a stored text into the caller's
 * view, then either export it as an HTML body or rewrite every text style's size and store it
 * back. The Moodle helpers map a format name to a code and append text elements to a pugixml tree.
 */
#include "interchange/TextUtils.h"

#include "model/storage/Windows1252.h"
#include "model/storage/XmlUtils.h"
#include "model/support/Log.h"
#include "platform/richtext/HtmlExport.h"
#include "platform/richtext/RichTextOps.h"
#include "platform/sys/TextCase.h"
#include "platform/sys/TextTrim.h"
#include "platform/sys/Utf8Text.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>
#include <vector>

namespace
{

// The UTF-8 form of the character a Windows-1252 byte stands for.
std::string Cp1252Char(unsigned char byte)
{
    return Windows1252ToUtf8(std::string(1, static_cast<char>(byte)));
}

// A Windows-1252 code and the ASCII token that replaces it; an empty token deletes the character,
// as for 0xD8 in the Symbol table.
struct SCodeToken
{
    unsigned char code;
    const char* token;
};

// Symbol-font signs in the order they are replaced.
constexpr std::array<SCodeToken, 23> kSymbolSigns{{
    {0xB1, "[+-]"},  {0xA3, "<="},    {0xB3, ">="},   {0xD6, "[sqrt]"}, {0xB9, "[/=]"}, {0xB8, "/"},
    {0xD7, "*"},     {0xBD, "|"},     {0xE7, "|"},    {0xEA, "|"},      {0xEF, "|"},    {0xF4, "|"},
    {0xF7, "|"},     {0xFA, "|"},     {0xE0, "[<>]"}, {0xD8, ""},       {0xA2, "'"},    {0xC4, "[x]"},
    {0xAB, "[<->]"}, {0xB0, "[deg]"}, {0xBB, "[~=]"}, {0xC6, "[diam]"}, {0xD9, "[^]"},
}};

// Typographic Windows-1252 characters in the order they are replaced.
constexpr std::array<SCodeToken, 17> kAnsiPunctuation{{
    {0x92, "'"},
    {0xAD, "-"},
    {0x97, "-"},
    {0x96, "-"},
    {0x93, "\""},
    {0x94, "\""},
    {0xA0, " "},
    {0xD8, " "},
    {0xF0, "[pi]"},
    {0xD0, "[PI]"},
    {0xB0, "[deg]"},
    {0x98, "[~]"},
    {0xB1, "[+-]"},
    {0xB7, "*"},
    {0xA2, "c"},
    {0xB4, "[?]"},
    {0x91, "'"},
}};

// Greek letter names at the Latin letter positions of the Symbol font; "???" where the font has none.
constexpr std::array<const char*, 26> kGreekSmall{
    "alpha", "beta",  "chi",     "delta", "epsilon", "phi",     "gamma", "eta",   "iota",
    "???",   "kappa", "lambda",  "mu",    "nu",      "omicron", "pi",    "theta", "rho",
    "sigma", "tau",   "upsilon", "???",   "omega",   "xi",      "psi",   "zeta"};
constexpr std::array<const char*, 26> kGreekCapital{
    "ALPHA", "BETA",  "CHI",     "DELTA", "EPSILON", "PHI",     "GAMMA", "ETA",   "IOTA",
    "???",   "KAPPA", "LAMBDA",  "MU",    "NU",      "OMICRON", "PI",    "THETA", "RHO",
    "SIGMA", "TAU",   "UPSILON", "???",   "OMEGA",   "XI",      "PSI",   "ZETA"};

// A code table as pairs of the character's UTF-8 form and its token, built once.
template <std::size_t N>
std::vector<std::pair<std::string, std::string>> BuildTable(const std::array<SCodeToken, N>& codes)
{
    // Each code becomes the UTF-8 form of its character, so the table matches text already
    // converted from Windows-1252, not raw bytes; callers keep the result in a function-local
    // static, so this runs on their first call only.
    std::vector<std::pair<std::string, std::string>> table;
    table.reserve(N);
    for (const SCodeToken& entry : codes)
        table.emplace_back(Cp1252Char(entry.code), entry.token);
    return table;
}

// One whole-text pass per entry in table order, each producing a new string, so a later entry sees
// the output of the earlier ones.
void ApplyTable(std::string& text, const std::vector<std::pair<std::string, std::string>>& table)
{
    for (const auto& [character, token] : table)
        text = ReplaceAllText(text, character, token);
}

// Replaces every occurrence of placeholder by replacement except one that is the last character, which
// is logged with the error number and kept. True when one was replaced.
bool RestorePlaceholder(std::string& text, char placeholder, char replacement, const char* errorNumber)
{
    bool replaced = false;
    // Example: "a\x01b\x01" with '\x01' to '\t' becomes "a\tb\x01", logs once and returns true.
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != placeholder)
            continue;
        if (i + 1 == text.size())
        {
            WriteLog(std::string("Tm_ListFrm::ReplaceSymbolsForParsing - ERROR ") + errorNumber);
            break;
        }
        text[i] = replacement;
        replaced = true;
    }
    return replaced;
}

} // namespace

std::string UnescapeXMLText(const std::string& text)
{
    // "\r\n" becomes one space before tabs are replaced, while a lone "\r" or "\n" is kept;
    // "&amp;" is decoded last, so "&amp;lt;" yields "&lt;" and not "<".
    std::string result = ReplaceAllText(text, "\r\n", " ");
    std::replace(result.begin(), result.end(), '\t', ' ');
    result = ReplaceAllText(result, "&lt;", "<");
    result = ReplaceAllText(result, "&gt;", ">");
    result = ReplaceAllText(result, "&apos;", "'");
    return ReplaceAllText(result, "&amp;", "&");
}

void RemoveLineBreaksAndTabs(std::string& text, bool trim)
{
    std::erase_if(text, [](char ch) { return ch == '\r' || ch == '\n' || ch == '\t'; });
    if (trim)
        text = lf::sys::Trim(text);
}

void ReplaceCharacter(std::string& text, char from, char to)
{
    if (from != to)
        std::replace(text.begin(), text.end(), from, to);
}

std::string ReplaceAllText(const std::string& text, const std::string& oldText, const std::string& newText)
{
    // An empty search text would be found at the same position forever without start moving, so
    // the text is returned unchanged.
    if (oldText.empty())
        return text;
    std::string result;
    std::size_t start = 0;
    // Searches run in the original text, so matches never overlap and inserted text is not
    // searched again: replacing "aa" by "b" in "aaa" gives "ba".
    for (std::size_t found = text.find(oldText); found != std::string::npos;
         found = text.find(oldText, start))
    {
        result.append(text, start, found - start);
        result += newText;
        start = found + oldText.size();
    }
    result.append(text, start, std::string::npos);
    return result;
}

void ReplaceSymbolsForParsing(std::string& text)
{
    // Each call stands before the || so it runs even after an earlier one replaced something; with
    // the operands swapped, short-circuiting would skip it.
    bool replaced = RestorePlaceholder(text, '\x01', '\t', "2");
    replaced = RestorePlaceholder(text, '\x02', '\n', "2") || replaced;
    replaced = RestorePlaceholder(text, '\x03', '\r', "3") || replaced;
    // Surrounding double quotes are dropped only when a placeholder was restored: a quoted a,
    // 0x02, b loses its quotes and becomes a, newline, b, while a quoted "ab" keeps them.
    if (replaced && text.size() >= 2 && text.front() == '"' && text.back() == '"')
        text = text.substr(1, text.size() - 2);
}

void RichTextToMoodleHTML(std::string& out, const std::string& storedText, lf::RichDocument* view,
                          const std::string& pictureFolder, const std::string& picturePrefix)
{
    if (!view)
    {
        out = "Error!!! pRichViewVoid == NULL";
        return;
    }
    SetXMLToRE(storedText, *view, true, true, false);
    if (IsRichViewEmpty(*view))
    {
        out.clear();
        return;
    }
    // A failed picture write is only logged: out keeps whatever the export wrote into it.
    lf::SHtmlExportOptions options;
    options.pictureFolder = pictureFolder;
    options.picturePrefix = picturePrefix;
    // The body of the exported page, without the line break that follows its tag: the page around it is
    // never made.
    if (!lf::ExportHtmlBody(*view, options, out))
        WriteLog("RichTextToMoodleHTML - a picture file could not be written");
}

bool NormalizeImportedText(std::string& text, const lf::RichPictureRequest& requestPicture)
{
    if (lf::sys::TrimView(text).empty())
    {
        text.clear();
        return true;
    }
    return NormalizeTextToXML(text, requestPicture);
}

bool SetFontSizeInXMLText(std::string& text, lf::RichDocument* view, int size)
{
    // Empty text succeeds untouched even without a view; otherwise the text is loaded into the
    // view, every text style there gets the new size (and keeps it after the call), and the text
    // is written back.
    if (text.empty())
        return true;
    if (!view)
        return false;
    SetXMLToRE(text, *view, true, false, false);
    for (lf::SRichTextStyle& style : view->styles.textStyles)
        style.size = size;
    return GetXMLFormRE(text, *view);
}

void SymbolFontTextToTokens(std::string& out, const std::string& text)
{
    static const auto signs = BuildTable(kSymbolSigns);
    out.clear();
    out.reserve(text.size() * 2);
    // Latin letters become bracketed Greek names, so "pr2" gives "[pi][rho]2"; j, v, J and V have
    // no name and are kept as they are; the sign table runs over the result afterwards.
    for (char ch : text)
    {
        const char* name = nullptr;
        if (ch >= 'a' && ch <= 'z')
            name = kGreekSmall[static_cast<std::size_t>(ch - 'a')];
        else if (ch >= 'A' && ch <= 'Z')
            name = kGreekCapital[static_cast<std::size_t>(ch - 'A')];
        if (name && std::string_view(name) != "???")
            (out += '[').append(name) += ']';
        else
            out += ch;
    }
    ApplyTable(out, signs);
}

void ReplaceAnsiPunctuation(std::string& text)
{
    static const auto punctuation = BuildTable(kAnsiPunctuation);
    ApplyTable(text, punctuation);
}

std::uint8_t MoodleFormatNameToCode(const std::string& formatName)
{
    if (formatName == "plain_text")
        return 2;
    if (formatName == "html")
        return 3;
    if (formatName == "moodle_auto_format")
        return 5;
    if (formatName == "markdown")
        return 4;
    // Any other name, the empty one included, gets the same code as "moodle_auto_format".
    return 5;
}

void AppendMoodleTextElement(pugi::xml_node parent, const std::string& elementName, const std::string& text,
                             const std::string& format, bool cdata)
{
    // The format attribute is added only when one is given; the text sits in a "text" child as
    // CDATA or plain character data.
    pugi::xml_node element = parent.append_child(elementName.c_str());
    if (!format.empty())
        element.append_attribute("format").set_value(format.c_str());
    // A text that is UTF-8 already (nearly every one) goes in without the mending copy; the result is the
    // same, as mending leaves valid sequences alone.
    if (!lf::sys::IsValidUtf8(text))
    {
        AppendTextElement("text", text, element, cdata);
        return;
    }
    element.append_child("text")
        .append_child(cdata ? pugi::node_cdata : pugi::node_pcdata)
        .set_value(text.c_str());
}

void AppendTextCellElement(const std::string& text, const std::string& pictureName, pugi::xml_node parent)
{
    // Nothing is appended when both are empty; otherwise the "tc" cell holds a "t" child before an
    // "img" child, each only when its value is non-empty.
    if (text.empty() && pictureName.empty())
        return;
    pugi::xml_node cell = parent.append_child("tc");
    if (!text.empty())
        AppendTextElement("t", text, cell, false);
    if (!pictureName.empty())
        AppendTextElement("img", pictureName, cell, false);
}
