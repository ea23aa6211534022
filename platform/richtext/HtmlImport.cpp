#include "platform/richtext/HtmlImport.h"

#include "platform/richtext/ListLabels.h"
#include "platform/richtext/SimpleHtml.h"

#include "platform/sys/NumberText.h"
#include "platform/sys/ProblemLog.h"
#include "platform/sys/TextCase.h"
#include "platform/sys/TextLines.h"
#include "platform/sys/TextTrim.h"
#include "platform/sys/Utf8Text.h"

#include <gumbo.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace lf
{

namespace
{

constexpr int kMaxDepth = 200; // deeper markup is read as flat text, never by deeper recursion
constexpr int kMaxTableNesting = 16;
// Element nesting handed to the HTML library; real pages stay far below, and it keeps the importer's
// own depth (which also counts the table parts the library adds) well inside kMaxDepth.
constexpr int kMaxHtmlNesting = 64;

bool IsAsciiLetter(char ch)
{
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}

bool IsHtmlSpace(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\f';
}

int ParseIntPrefix(std::string_view s, int fallback)
{
    int value = fallback;
    lf::sys::ReadNumberLenient(s, value);
    return value;
}

// A length attribute in pixels ("120", "120px"); percentages and junk give 0.
int ParsePixels(std::string_view s)
{
    int value = 0;
    std::string_view rest;
    if (!lf::sys::ReadNumberLenient(s, value, &rest) || value < 0)
        return 0;
    rest = lf::sys::TrimView(rest);
    if (!rest.empty() && rest != "px")
        return 0;
    return std::min(value, 100000);
}

struct NamedHtmlColor
{
    const char* name;
    unsigned rgb;
};

constexpr NamedHtmlColor kHtmlColors[] = {
    {"black", 0x000000},     {"silver", 0xC0C0C0},    {"gray", 0x808080},      {"grey", 0x808080},
    {"white", 0xFFFFFF},     {"maroon", 0x800000},    {"red", 0xFF0000},       {"purple", 0x800080},
    {"fuchsia", 0xFF00FF},   {"magenta", 0xFF00FF},   {"green", 0x008000},     {"lime", 0x00FF00},
    {"olive", 0x808000},     {"yellow", 0xFFFF00},    {"navy", 0x000080},      {"blue", 0x0000FF},
    {"teal", 0x008080},      {"aqua", 0x00FFFF},      {"cyan", 0x00FFFF},      {"orange", 0xFFA500},
    {"brown", 0xA52A2A},     {"pink", 0xFFC0CB},      {"darkred", 0x8B0000},   {"darkblue", 0x00008B},
    {"darkgreen", 0x006400}, {"lightgray", 0xD3D3D3}, {"lightgrey", 0xD3D3D3}, {"gold", 0xFFD700},
};

RichColor FromRgb(unsigned rgb)
{
    return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

// An HTML/CSS colour as a Windows colour value; false when it is not one.
bool ParseHtmlColor(std::string_view text, RichColor& color)
{
    const std::string s = lf::sys::AsciiLower(lf::sys::TrimView(text));
    if (s.empty())
        return false;
    if (s[0] == '#')
    {
        std::string hex = s.substr(1);
        if (hex.size() == 3)
            hex = {hex[0], hex[0], hex[1], hex[1], hex[2], hex[2]};
        unsigned value = 0;
        const auto res = std::from_chars(hex.data(), hex.data() + hex.size(), value, 16);
        if (hex.size() != 6 || res.ec != std::errc{} || res.ptr != hex.data() + hex.size())
            return false;
        color = FromRgb(value);
        return true;
    }
    if (s.rfind("rgb(", 0) == 0)
    {
        unsigned parts[3] = {0, 0, 0};
        std::string_view rest(s);
        rest.remove_prefix(4);
        for (unsigned& part : parts)
        {
            rest = lf::sys::TrimView(rest);
            const int v = ParseIntPrefix(rest, -1);
            if (v < 0)
                return false;
            part = static_cast<unsigned>(std::min(v, 255));
            const std::size_t comma = rest.find_first_of(",)");
            if (comma == std::string_view::npos)
                return false;
            rest.remove_prefix(comma + 1);
        }
        color = parts[0] | (parts[1] << 8) | (parts[2] << 16);
        return true;
    }
    for (const auto& named : kHtmlColors)
        if (s == named.name)
        {
            color = FromRgb(named.rgb);
            return true;
        }
    return false;
}

// A CSS font size in points; 0 when it cannot be read.
int ParseCssFontSize(std::string_view text, int current)
{
    const std::string s = lf::sys::AsciiLower(lf::sys::TrimView(text));
    static constexpr std::pair<const char*, int> kKeywords[] = {
        {"xx-small", 7}, {"x-small", 8},  {"small", 10},    {"medium", 12},
        {"large", 14},   {"x-large", 18}, {"xx-large", 24},
    };
    for (const auto& [name, size] : kKeywords)
        if (s == name)
            return size;
    if (s == "smaller")
        return std::max(1, current - 2);
    if (s == "larger")
        return current + 2;
    double value = 0;
    std::string_view unit;
    if (!lf::sys::ReadNumberLenient(s, value, &unit) || !(value > 0))
        return 0;
    unit = lf::sys::TrimView(unit);
    double points = value;
    if (unit == "px")
        points = value * 3 / 4;
    else if (unit == "em" || unit == "rem")
        points = value * current;
    else if (unit == "%")
        points = value * current / 100;
    else if (unit != "pt" && !unit.empty())
        return 0;
    // Clamped before the conversion: a huge size ("1e300pt") has no int value.
    return static_cast<int>(std::clamp(points + 0.5, 1.0, 1638.0));
}

// The size of <font size="..">: 1..7, or relative to 3 with a sign.
int FontTagSize(std::string_view text)
{
    static constexpr int kSizes[] = {8, 10, 12, 14, 18, 24, 36};
    text = lf::sys::TrimView(text);
    if (text.empty())
        return 0;
    int n = 0;
    if (text.front() == '+' || text.front() == '-')
    {
        const int delta = ParseIntPrefix(text.substr(1), 0);
        n = 3 + (text.front() == '+' ? delta : -delta);
    }
    else
        n = ParseIntPrefix(text, 0);
    if (n == 0 && text.front() != '+' && text.front() != '-')
        return 0;
    return kSizes[std::clamp(n, 1, 7) - 1];
}

// Formatting in force at a point of the page.
struct SFormat
{
    SRichTextStyle style;
    std::string link;
    bool pre = false;
    RichAlign align = RichAlign::Left;
};

std::string FirstFontFamily(std::string_view value)
{
    const std::size_t comma = value.find(',');
    std::string_view first = lf::sys::TrimView(value.substr(0, comma));
    if (!first.empty() && (first.front() == '\'' || first.front() == '"'))
    {
        // A quoted name ends at its closing quote; one never closed runs to the end.
        const char quote = first.front();
        first.remove_prefix(1);
        first = first.substr(0, first.find(quote));
    }
    return std::string(lf::sys::TrimView(first));
}

bool ParseAlign(std::string_view value, RichAlign& align)
{
    const std::string v = lf::sys::AsciiLower(lf::sys::TrimView(value));
    if (v == "left")
        align = RichAlign::Left;
    else if (v == "right")
        align = RichAlign::Right;
    else if (v == "center" || v == "middle")
        align = RichAlign::Center;
    else if (v == "justify")
        align = RichAlign::Justify;
    else
        return false;
    return true;
}

// One declaration of a style attribute: the property's name and its value, both without the blanks
// around them, the value without the "!important" (or anything else after a "!") that may follow it.
struct SCssDeclaration
{
    std::string_view name;
    std::string_view value;
    bool important = false;
};

// Calls each with every declaration of a style attribute, in the order written.
template <typename Each> void ForEachCssDeclaration(std::string_view css, Each&& each)
{
    while (!css.empty())
    {
        const std::size_t semi = css.find(';');
        const std::string_view decl = css.substr(0, semi);
        css = semi == std::string_view::npos ? std::string_view{} : css.substr(semi + 1);
        const std::size_t colon = decl.find(':');
        if (colon == std::string_view::npos)
            continue;
        SCssDeclaration declaration{lf::sys::TrimView(decl.substr(0, colon)),
                                    lf::sys::TrimView(decl.substr(colon + 1))};
        if (const std::size_t bang = declaration.value.find('!'); bang != std::string_view::npos)
        {
            declaration.important = lf::sys::SameTextAsciiNoCase(
                lf::sys::TrimView(declaration.value.substr(bang + 1)), "important");
            declaration.value = lf::sys::TrimView(declaration.value.substr(0, bang));
        }
        each(declaration);
    }
}

void ApplyCss(std::string_view css, SFormat& f, RichColor* cellColor = nullptr)
{
    ForEachCssDeclaration(css,
                          [&f, cellColor](const SCssDeclaration& declaration)
                          {
                              const auto prop = [&declaration](std::string_view known)
                              { return lf::sys::SameTextAsciiNoCase(declaration.name, known); };
                              const std::string_view value = declaration.value;
                              const std::string v = lf::sys::AsciiLower(value);
                              if (prop("font-weight"))
                              {
                                  const int weight = ParseIntPrefix(v, 0);
                                  f.style.bold = v == "bold" || v == "bolder" || weight >= 600;
                              }
                              else if (prop("font-style"))
                                  f.style.italic = v == "italic" || v == "oblique";
                              else if (prop("text-decoration") || prop("text-decoration-line"))
                              {
                                  if (v.find("none") != std::string::npos)
                                      f.style.underline = f.style.strikeOut = false;
                                  if (v.find("underline") != std::string::npos)
                                      f.style.underline = true;
                                  if (v.find("line-through") != std::string::npos)
                                      f.style.strikeOut = true;
                              }
                              else if (prop("vertical-align"))
                              {
                                  if (v == "super")
                                      f.style.subSuper = RichSubSuper::Super;
                                  else if (v == "sub")
                                      f.style.subSuper = RichSubSuper::Sub;
                                  else if (v == "baseline")
                                      f.style.subSuper = RichSubSuper::Normal;
                              }
                              else if (prop("font-family"))
                              {
                                  const std::string family = FirstFontFamily(value);
                                  if (!family.empty())
                                      f.style.fontName = family;
                              }
                              else if (prop("font-size"))
                              {
                                  const int size = ParseCssFontSize(v, f.style.size);
                                  if (size > 0)
                                      f.style.size = size;
                              }
                              else if (prop("color"))
                              {
                                  RichColor c = 0;
                                  if (ParseHtmlColor(v, c))
                                      f.style.color = c;
                              }
                              else if (prop("background-color") || prop("background"))
                              {
                                  RichColor c = 0;
                                  if (ParseHtmlColor(v, c))
                                  {
                                      if (cellColor)
                                          *cellColor = c;
                                      else
                                          f.style.backColor = c;
                                  }
                              }
                              else if (prop("text-align"))
                                  ParseAlign(v, f.align);
                              else if (prop("white-space"))
                              {
                                  // Blanks, tabs and line breaks kept as written, as in a pre element
                                  // ("pre-line" keeps only the line breaks and is read as it stands).
                                  if (v == "pre" || v == "pre-wrap" || v == "break-spaces")
                                      f.pre = true;
                                  else if (v == "normal" || v == "nowrap")
                                      f.pre = false;
                              }
                          });
}

// ApplyCss for an element's own style attribute, whose outcome hangs on the declarations and the text
// style and alignment in force alone. Pages give the same few declarations over and over (every span of
// an exported text spells out its font), so the outcomes of the last ones are kept for the thread.
void ApplyStyleAttribute(std::string_view css, SFormat& f)
{
    struct SApplied
    {
        std::string css;
        SRichTextStyle before;
        RichAlign alignBefore = RichAlign::Left;
        bool preBefore = false;
        SRichTextStyle after;
        RichAlign alignAfter = RichAlign::Left;
        bool preAfter = false;
        bool used = false;
    };
    // Longer declarations than a page's own are read as they come and not kept.
    constexpr std::size_t kMaxKept = 512;
    if (css.size() > kMaxKept)
    {
        ApplyCss(css, f);
        return;
    }
    thread_local std::array<SApplied, 8> recent;
    thread_local std::size_t oldest = 0;
    for (const SApplied& applied : recent)
        if (applied.used && applied.alignBefore == f.align && applied.preBefore == f.pre &&
            applied.css == css && applied.before == f.style)
        {
            f.style = applied.after;
            f.align = applied.alignAfter;
            f.pre = applied.preAfter;
            return;
        }
    SApplied& applied = recent[oldest];
    oldest = (oldest + 1) % recent.size();
    applied.used = false;
    applied.css = css;
    applied.before = f.style;
    applied.alignBefore = f.align;
    applied.preBefore = f.pre;
    ApplyCss(css, f);
    applied.after = f.style;
    applied.alignAfter = f.align;
    applied.preAfter = f.pre;
    applied.used = true;
}

const char* Attr(const GumboElement& element, const char* name)
{
    const GumboAttribute* attr = gumbo_get_attribute(&element.attributes, name);
    return attr ? attr->value : nullptr;
}

bool IsBlock(GumboTag tag)
{
    switch (tag)
    {
    case GUMBO_TAG_P:
    case GUMBO_TAG_DIV:
    case GUMBO_TAG_H1:
    case GUMBO_TAG_H2:
    case GUMBO_TAG_H3:
    case GUMBO_TAG_H4:
    case GUMBO_TAG_H5:
    case GUMBO_TAG_H6:
    case GUMBO_TAG_UL:
    case GUMBO_TAG_OL:
    case GUMBO_TAG_LI:
    case GUMBO_TAG_DL:
    case GUMBO_TAG_DT:
    case GUMBO_TAG_DD:
    case GUMBO_TAG_BLOCKQUOTE:
    case GUMBO_TAG_PRE:
    case GUMBO_TAG_ADDRESS:
    case GUMBO_TAG_CENTER:
    case GUMBO_TAG_FORM:
    case GUMBO_TAG_FIELDSET:
    case GUMBO_TAG_SECTION:
    case GUMBO_TAG_ARTICLE:
    case GUMBO_TAG_HEADER:
    case GUMBO_TAG_FOOTER:
    case GUMBO_TAG_NAV:
    case GUMBO_TAG_ASIDE:
    case GUMBO_TAG_MAIN:
    case GUMBO_TAG_FIGURE:
    case GUMBO_TAG_FIGCAPTION:
    case GUMBO_TAG_DETAILS:
    case GUMBO_TAG_SUMMARY:
    case GUMBO_TAG_TR:
    case GUMBO_TAG_CAPTION:
    case GUMBO_TAG_BODY:
        return true;
    default:
        return false;
    }
}

bool IsIgnored(GumboTag tag)
{
    switch (tag)
    {
    case GUMBO_TAG_HEAD:
    case GUMBO_TAG_TITLE:
    case GUMBO_TAG_SCRIPT:
    case GUMBO_TAG_STYLE:
    case GUMBO_TAG_TEMPLATE:
    case GUMBO_TAG_NOSCRIPT:
    case GUMBO_TAG_META:
    case GUMBO_TAG_LINK:
        return true;
    default:
        return false;
    }
}

// How a list counts its items: a numbered list the style its numbers are shown in, a bulleted one none.
struct SListCounting
{
    bool numbered = false;
    ListNumberStyle style = ListNumberStyle::Decimal;
};

// The counting one list-style-type value names: a counting a browser knows; a bullet, a string or
// symbols() no number; a name of no counting known here digits, as a browser counts with a counter style
// it does not know. None for a value that is no type (the declaration is then dropped, as CSS drops it).
std::optional<SListCounting> CssListType(std::string_view value)
{
    static constexpr std::string_view kUnnumbered[] = {
        "none", "disc", "circle", "square", "disclosure-open", "disclosure-closed"};
    static constexpr std::string_view kNoType[] = {"inherit",      "initial", "unset",  "revert",
                                                   "revert-layer", "default", "inside", "outside"};
    if (value.empty() || std::find(std::begin(kNoType), std::end(kNoType), value) != std::end(kNoType))
        return std::nullopt;
    if (value.front() == '"' || value.front() == '\'' || value.starts_with("symbols(") ||
        std::find(std::begin(kUnnumbered), std::end(kUnnumbered), value) != std::end(kUnnumbered))
        return SListCounting{};
    const bool name = std::all_of(value.begin(), value.end(),
                                  [](char c)
                                  {
                                      return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                                             c == '_' || static_cast<unsigned char>(c) >= 0x80;
                                  });
    if (!name || (value.front() >= '0' && value.front() <= '9'))
        return std::nullopt;
    return SListCounting{true, CssListNumberStyle(value).value_or(ListNumberStyle::Decimal)};
}

// The words of a CSS value, split at blanks outside brackets and quotes ("url(a b.png) inside").
std::vector<std::string_view> CssWords(std::string_view value)
{
    std::vector<std::string_view> words;
    int depth = 0;
    char quote = 0;
    std::size_t start = std::string_view::npos;
    for (std::size_t i = 0; i <= value.size(); ++i)
    {
        const char c = i < value.size() ? value[i] : ' ';
        const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
        if (i == value.size() || (blank && depth == 0 && quote == 0))
        {
            if (start != std::string_view::npos)
                words.push_back(value.substr(start, i - start));
            start = std::string_view::npos;
            continue;
        }
        if (start == std::string_view::npos)
            start = i;
        if (quote != 0)
            quote = c == quote ? 0 : quote;
        else if (c == '"' || c == '\'')
            quote = c;
        else if (c == '(')
            ++depth;
        else if (c == ')' && depth > 0)
            --depth;
    }
    return words;
}

// The counting the list-style shorthand sets: its type; without one, no number ("none", or the bullet the
// type falls back to). None for a value CSS would drop (two types).
std::optional<SListCounting> CssListStyleShorthand(std::string_view value)
{
    std::optional<std::string_view> type;
    for (const std::string_view word : CssWords(value))
    {
        // A position, "none" (for the picture, or for the type when the value names no other), a picture.
        if (word == "inside" || word == "outside" || word == "none" ||
            (word.ends_with(')') && !word.starts_with("symbols(")))
            continue;
        if (type)
            return std::nullopt;
        else
            type = word;
    }
    if (type)
        return CssListType(*type);
    return SListCounting{};
}

// The counting a style attribute asks for, when it names one: as CSS reads it, the last valid
// declaration of list-style-type or of the list-style shorthand counts, one marked "!important" before
// any that is not.
std::optional<SListCounting> CssListCounting(const GumboElement& el)
{
    const char* style = Attr(el, "style");
    if (!style)
        return std::nullopt;
    std::optional<SListCounting> found;
    bool foundImportant = false;
    ForEachCssDeclaration(
        style,
        [&found, &foundImportant](const SCssDeclaration& declaration)
        {
            const bool shorthand = lf::sys::SameTextAsciiNoCase(declaration.name, "list-style");
            if ((!shorthand && !lf::sys::SameTextAsciiNoCase(declaration.name, "list-style-type")) ||
                (foundImportant && !declaration.important))
                return;
            const std::string value = lf::sys::AsciiLower(declaration.value);
            const std::optional<SListCounting> counting =
                shorthand ? CssListStyleShorthand(value) : CssListType(value);
            if (!counting)
                return;
            found = counting;
            foundImportant = declaration.important;
        });
    return found;
}

// The counting an ol's type attribute asks for ("1", "a", "A", "i", "I").
ListNumberStyle HtmlListType(const char* type, ListNumberStyle fallback)
{
    if (!type)
        return fallback;
    const std::string_view t(type);
    return t == "a"   ? ListNumberStyle::LowerAlpha
           : t == "A" ? ListNumberStyle::UpperAlpha
           : t == "i" ? ListNumberStyle::LowerRoman
           : t == "I" ? ListNumberStyle::UpperRoman
           : t == "1" ? ListNumberStyle::Decimal
                      : fallback;
}

// The id of the element that holds the text of a footnote or endnote whose mark links to it: a word
// processor writes the note's text after the document's end, "#sdfootnote1sym" and "#sdendnote1sym"
// linking to "sdfootnote1" and "sdendnote1", or "#_ftn1" and "#_edn1" to "ftn1" and "edn1". Empty for
// every other link.
std::string NoteBodyId(std::string_view href)
{
    if (!href.starts_with('#'))
        return {};
    href.remove_prefix(1);
    for (const std::string_view kind : {"sdfootnote", "sdendnote"})
        if (href.size() > kind.size() + 3 && href.starts_with(kind) && href.ends_with("sym"))
            return std::string(href.substr(0, href.size() - 3));
    for (const std::string_view kind : {"_ftn", "_edn"})
        if (href.size() > kind.size() && href.starts_with(kind) &&
            std::all_of(href.begin() + static_cast<std::ptrdiff_t>(kind.size()), href.end(),
                        [](char c) { return c >= '0' && c <= '9'; }))
            return std::string(href.substr(1));
    return {};
}

// The texts of a page's footnotes and endnotes whose marks are in it. A note's text is read at the end of
// the paragraph that holds its mark, so that it stays with the mark when the page is cut into parts (a
// pasted exam into its questions); where the page wrote it, it is passed over. A note whose mark is not
// met where the importer reads (only inside another note, say) comes at the end, where the page had it.
struct SPageNotes
{
    std::map<std::string, const GumboNode*> bodies; // by id, those not yet read
    std::vector<const GumboNode*> order;            // every moved note's element, in the page's order
    std::vector<const GumboNode*> moved;            // sorted

    bool IsMoved(const GumboNode* node) const { return std::binary_search(moved.begin(), moved.end(), node); }

    // Takes the text of the note a link goes to, once.
    const GumboNode* Take(const char* href)
    {
        const auto it = bodies.find(NoteBodyId(href ? href : ""));
        if (it == bodies.end())
            return nullptr;
        const GumboNode* body = it->second;
        bodies.erase(it);
        return body;
    }
};

bool PageMayHoldNotes(std::string_view html)
{
    for (const std::string_view link : {"#sdfootnote", "#sdendnote", "#_ftn", "#_edn"})
        if (html.find(link) != std::string_view::npos)
            return true;
    return false;
}

SPageNotes FindPageNotes(const GumboNode* page)
{
    std::map<std::string, const GumboNode*> elements; // the divs with an id, the first of each id
    std::vector<const GumboNode*> divs;               // in the page's order
    std::vector<std::string> linked;
    std::vector<const GumboNode*> pending{page};
    while (!pending.empty())
    {
        const GumboNode* node = pending.back();
        pending.pop_back();
        const GumboVector* children = nullptr;
        if (node->type == GUMBO_NODE_DOCUMENT)
            children = &node->v.document.children;
        else if (node->type == GUMBO_NODE_ELEMENT && !IsIgnored(node->v.element.tag))
        {
            const GumboElement& el = node->v.element;
            if (el.tag == GUMBO_TAG_A)
            {
                if (std::string id = NoteBodyId(Attr(el, "href") ? Attr(el, "href") : ""); !id.empty())
                    linked.push_back(std::move(id));
            }
            else if (el.tag == GUMBO_TAG_DIV && Attr(el, "id") &&
                     elements.emplace(Attr(el, "id"), node).second)
                divs.push_back(node);
            children = &el.children;
        }
        if (!children)
            continue;
        for (unsigned i = children->length; i > 0; --i)
            pending.push_back(static_cast<const GumboNode*>(children->data[i - 1]));
    }
    SPageNotes notes;
    for (const std::string& id : linked)
        if (const auto it = elements.find(id); it != elements.end())
            notes.bodies.emplace(id, it->second);
    for (const auto& body : notes.bodies)
        notes.moved.push_back(body.second);
    std::sort(notes.moved.begin(), notes.moved.end());
    for (const GumboNode* div : divs)
        if (notes.IsMoved(div))
            notes.order.push_back(div);
    return notes;
}

struct SListLevel
{
    SListCounting counting;
    int next = 1; // the number of the next item
    int step = 1;
};

struct SPendingNote
{
    const GumboNode* body;
    SFormat format;
    int depth;
};

class Builder
{
public:
    Builder(RichDocument& doc, RichContent& out, const SHtmlImportOptions& options, int tableNesting,
            SPageNotes* notes = nullptr)
        : m_doc(doc), m_out(out), m_options(options), m_tableNesting(tableNesting), m_notes(notes)
    {
    }

    void SetPageNotes(SPageNotes* notes) { m_notes = notes; }

    // Ends the page while its tree is still there: the notes whose marks were read end their marks'
    // paragraphs, and those whose marks were not come at the end, in the page's order.
    void PutUnplacedNotes(const SFormat& f)
    {
        EndParagraph();
        if (!m_notes)
            return;
        std::vector<const GumboNode*> unplaced;
        for (const auto& body : m_notes->bodies)
            unplaced.push_back(body.second);
        std::sort(unplaced.begin(), unplaced.end());
        for (const GumboNode* div : m_notes->order)
            if (std::binary_search(unplaced.begin(), unplaced.end(), div))
                m_pendingNotes.push_back({div, f, 1});
        m_notes->bodies.clear();
        PutNotes(false);
    }

    void Node(const GumboNode* node, const SFormat& f, int depth)
    {
        switch (node->type)
        {
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_WHITESPACE:
        case GUMBO_NODE_CDATA:
            Text(node->v.text.text, f);
            return;
        case GUMBO_NODE_ELEMENT:
        case GUMBO_NODE_TEMPLATE:
            Element(node, f, depth);
            return;
        case GUMBO_NODE_DOCUMENT:
            Children(node->v.document.children, f, depth);
            return;
        default:
            return; // comments
        }
    }

    void Finish() { EndParagraph(); }

private:
    void Children(const GumboVector& children, const SFormat& f, int depth)
    {
        for (unsigned i = 0; i < children.length; ++i)
            Node(static_cast<const GumboNode*>(children.data[i]), f, depth + 1);
    }

    int HeadingStyle(const char* name) const
    {
        for (int i = 0; i < m_doc.styles.TextStyleCount(); ++i)
            if (m_doc.styles.textStyles[i].name == name)
                return i;
        return -1;
    }

    void Element(const GumboNode* node, const SFormat& parent, int depth)
    {
        const GumboElement& el = node->v.element;
        const GumboTag tag = el.tag;
        if (IsIgnored(tag) || (m_notes && tag == GUMBO_TAG_DIV && m_notes->IsMoved(node)))
            return;
        SFormat f = parent;
        SRichTextStyle& s = f.style;
        switch (tag)
        {
        case GUMBO_TAG_B:
        case GUMBO_TAG_STRONG:
        case GUMBO_TAG_TH:
            s.bold = true;
            break;
        case GUMBO_TAG_I:
        case GUMBO_TAG_EM:
        case GUMBO_TAG_CITE:
        case GUMBO_TAG_VAR:
        case GUMBO_TAG_DFN:
            s.italic = true;
            break;
        case GUMBO_TAG_U:
        case GUMBO_TAG_INS:
            s.underline = true;
            break;
        case GUMBO_TAG_S:
        case GUMBO_TAG_STRIKE:
        case GUMBO_TAG_DEL:
            s.strikeOut = true;
            break;
        case GUMBO_TAG_SUP:
            s.subSuper = RichSubSuper::Super;
            break;
        case GUMBO_TAG_SUB:
            s.subSuper = RichSubSuper::Sub;
            break;
        case GUMBO_TAG_BIG:
            s.size += 2;
            break;
        case GUMBO_TAG_SMALL:
            s.size = std::max(1, s.size - 2);
            break;
        case GUMBO_TAG_MARK:
            s.backColor = 0x00FFFF;
            break;
        case GUMBO_TAG_CODE:
        case GUMBO_TAG_TT:
        case GUMBO_TAG_KBD:
        case GUMBO_TAG_SAMP:
            s.fontName = m_options.codeFontName;
            break;
        case GUMBO_TAG_PRE:
            s.fontName = m_options.codeFontName;
            f.pre = true;
            break;
        case GUMBO_TAG_CENTER:
            f.align = RichAlign::Center;
            break;
        case GUMBO_TAG_H1:
        case GUMBO_TAG_H2:
        case GUMBO_TAG_H3:
        case GUMBO_TAG_H4:
        case GUMBO_TAG_H5:
        case GUMBO_TAG_H6:
        {
            const bool major = tag == GUMBO_TAG_H1 || tag == GUMBO_TAG_H2;
            const int no = HeadingStyle(major ? "Heading" : "Subheading");
            if (no >= 0)
            {
                s = m_doc.styles.textStyles[no];
            }
            else
            {
                s.bold = true;
                s.color = major ? 0xFF0000 : 0x800000;
            }
            break;
        }
        case GUMBO_TAG_FONT:
            if (const char* face = Attr(el, "face"))
            {
                const std::string family = FirstFontFamily(face);
                if (!family.empty())
                    s.fontName = family;
            }
            if (const char* size = Attr(el, "size"))
                if (const int pt = FontTagSize(size); pt > 0)
                    s.size = pt;
            if (const char* color = Attr(el, "color"))
                ParseHtmlColor(color, s.color);
            break;
        case GUMBO_TAG_A:
            if (const char* href = Attr(el, "href"))
            {
                // A note's own mark links back to its place in the text, which it no longer needs.
                if (m_inNote > 0 && href[0] == '#')
                    s.subSuper = RichSubSuper::Super;
                else if (const GumboNode* body = m_notes && m_inNote == 0 ? m_notes->Take(href) : nullptr)
                {
                    SFormat noteFormat = parent;
                    noteFormat.link.clear();
                    m_pendingNotes.push_back({body, noteFormat, depth});
                }
                else
                    f.link = href;
            }
            break;
        default:
            break;
        }
        if (const char* align = Attr(el, "align"); align && IsBlock(tag))
            ParseAlign(align, f.align);
        if (const char* style = Attr(el, "style"))
            ApplyStyleAttribute(style, f);

        switch (tag)
        {
        case GUMBO_TAG_BR:
            LineBreak(f);
            return;
        case GUMBO_TAG_HR:
            EndParagraph();
            return;
        case GUMBO_TAG_IMG:
            Image(el, f);
            return;
        case GUMBO_TAG_TABLE:
            Table(node, f, depth);
            return;
        default:
            break;
        }

        const bool list = tag == GUMBO_TAG_OL || tag == GUMBO_TAG_UL;
        const bool block = IsBlock(tag) || tag == GUMBO_TAG_TD;
        if (block)
            EndParagraph();
        if (list)
            m_lists.push_back(ListLevel(el));
        else if (tag == GUMBO_TAG_LI)
            StartListItem(el, f);
        if (depth < kMaxDepth)
            Children(el.children, f, depth);
        else
            FlatText(node, f);
        if (block)
            EndParagraph();
        if (list)
            m_lists.pop_back();
        else if (tag == GUMBO_TAG_LI)
            m_label.clear(); // an item with nothing in it shows no number: an empty paragraph stays empty
    }

    // A list and how it counts. An ol counts in digits or as its type attribute says, a ul not at all,
    // and a CSS list-style-type overrides either; start and reversed count as a browser counts.
    static SListLevel ListLevel(const GumboElement& el)
    {
        SListLevel level;
        level.counting.numbered = el.tag == GUMBO_TAG_OL;
        if (level.counting.numbered)
            level.counting.style = HtmlListType(Attr(el, "type"), ListNumberStyle::Decimal);
        if (const std::optional<SListCounting> css = CssListCounting(el))
            level.counting = *css;
        if (Attr(el, "reversed"))
        {
            level.step = -1;
            level.next = OwnedItems(el);
        }
        if (const char* start = Attr(el, "start"))
            level.next = ListNumber(start, level.next);
        return level;
    }

    // The items a list owns, as a browser counts them for a reversed list: every li inside it, also one
    // inside a div or another element, but none inside a list within it.
    static int OwnedItems(const GumboElement& list)
    {
        int count = 0;
        std::vector<std::pair<const GumboVector*, unsigned>> open = {{&list.children, 0}};
        while (!open.empty())
        {
            auto& [children, next] = open.back();
            if (next >= children->length)
            {
                open.pop_back();
                continue;
            }
            const auto* child = static_cast<const GumboNode*>(children->data[next++]);
            if (child->type != GUMBO_NODE_ELEMENT)
                continue;
            const GumboTag tag = child->v.element.tag;
            if (tag == GUMBO_TAG_OL || tag == GUMBO_TAG_UL)
                continue;
            if (tag == GUMBO_TAG_LI)
                ++count;
            open.emplace_back(&child->v.element.children, 0);
        }
        return count;
    }

    static int ListNumber(const char* text, int fallback)
    {
        constexpr int kLargest = 1000000000; // counting on from it never overflows
        return std::clamp(ParseIntPrefix(text, fallback), -kLargest, kLargest);
    }

    // A list item of a numbered list shows its number, as the word processor or browser shows it, at the
    // start of its text followed by a blank: a pasted list reads as the same list with typed numbers.
    void StartListItem(const GumboElement& el, const SFormat& f)
    {
        PutListLabelAlone(f);
        if (m_lists.empty())
            return;
        SListLevel& level = m_lists.back();
        const int number = Attr(el, "value") ? ListNumber(Attr(el, "value"), level.next) : level.next;
        level.next = number + level.step;
        SListCounting counting = level.counting;
        if (counting.numbered)
            counting.style = HtmlListType(Attr(el, "type"), counting.style);
        if (const std::optional<SListCounting> css = CssListCounting(el))
            counting = *css;
        if (counting.numbered)
            m_label = ListNumberPrefix(number, counting.style);
    }

    // The number of an item whose first content is a table or another list item stands on a line of its
    // own.
    void PutListLabelAlone(const SFormat& f)
    {
        if (m_label.empty())
            return;
        std::string label = std::exchange(m_label, std::string());
        label.pop_back(); // the blank after it
        AddRun(std::move(label), f);
        EndParagraph();
    }

    // The notes whose marks the paragraph just ended holds go on at the end of that paragraph, each of
    // their paragraphs a line of it, so that no reading of the paragraphs (a parser cutting a pasted exam
    // into questions and answers) parts a note from its mark. Notes put at the page's end keep their
    // paragraphs.
    void PutNotes(bool afterTheirMarks)
    {
        std::vector<SPendingNote> notes;
        notes.swap(m_pendingNotes);
        std::vector<SListLevel> lists;
        lists.swap(m_lists); // a note's lists count on their own
        ++m_inNote;
        const bool continues = afterTheirMarks && m_out.items.size() > m_paragraphStart &&
                               m_out.items.back().styleNo != kRichStyleTable;
        for (const SPendingNote& note : notes)
        {
            if (continues)
            {
                m_noteLines = true;
                m_pendingParagraph = false;
                m_pendingBreak = true;
                m_lastSpace = true;
                m_afterBlank = true;
            }
            else
                EndParagraph();
            Children(note.body->v.element.children, note.format, note.depth);
            m_noteLines = false;
            EndParagraph();
        }
        --m_inNote;
        m_lists.swap(lists);
    }

    // The words of markup nested too deeply to follow, in document order, without recursion.
    void FlatText(const GumboNode* node, const SFormat& f)
    {
        std::vector<const GumboNode*> pending{node};
        while (!pending.empty())
        {
            const GumboNode* next = pending.back();
            pending.pop_back();
            if (next->type == GUMBO_NODE_TEXT || next->type == GUMBO_NODE_WHITESPACE ||
                next->type == GUMBO_NODE_CDATA)
            {
                Text(next->v.text.text, f);
                continue;
            }
            if (next->type != GUMBO_NODE_ELEMENT || IsIgnored(next->v.element.tag))
                continue;
            const GumboVector& children = next->v.element.children;
            for (unsigned i = children.length; i > 0; --i)
                pending.push_back(static_cast<const GumboNode*>(children.data[i - 1]));
        }
    }

    int TextStyleNo(const SFormat& f)
    {
        SRichTextStyle s = f.style;
        if (!f.link.empty())
        {
            s.jump = true;
            s.underline = true;
            if (s.color == 0x000000)
                s.color = 0x008000;
        }
        if (m_lastStyleNo >= 0 && m_lastStyle.SameFont(s))
            return m_lastStyleNo;
        m_lastStyle = s;
        m_lastStyleNo = m_doc.styles.FindOrAddTextStyle(s);
        return m_lastStyleNo;
    }

    int ParaStyleNo(RichAlign align) { return ParaStyleWithAlign(m_doc.styles, align); }

    // A new item starts where the pending paragraph or line break says.
    SRichItem& NewItem(const SFormat& f)
    {
        SRichItem& item = m_out.items.emplace_back();
        if (m_pendingParagraph || m_out.items.size() == 1)
        {
            item.newParagraph = true;
            item.paraNo = ParaStyleNo(f.align);
            m_paraNo = item.paraNo;
            m_paragraphStart = m_out.items.size() - 1;
        }
        else
        {
            item.newParagraph = false;
            item.lineBreak = m_pendingBreak;
            item.paraNo = m_paraNo;
        }
        m_pendingParagraph = false;
        m_pendingBreak = false;
        return item;
    }

    void AddRun(std::string&& text, const SFormat& f)
    {
        if (text.empty())
            return;
        if (!m_label.empty())
            text.insert(0, std::exchange(m_label, std::string()));
        const int styleNo = TextStyleNo(f);
        if (!m_pendingParagraph && !m_pendingBreak && !m_out.items.empty())
        {
            SRichItem& last = m_out.items.back();
            if (last.IsText() && last.styleNo == styleNo && last.tag == f.link)
            {
                last.text += text;
                return;
            }
        }
        SRichItem& item = NewItem(f);
        item.styleNo = styleNo;
        item.text = std::move(text);
        item.tag = f.link;
    }

    void Text(const char* raw, const SFormat& f)
    {
        std::string text;
        if (f.pre)
        {
            // Preformatted: every line break starts a line, blanks and no-break spaces stay as written.
            // CR LF, a lone CR and a lone LF each end a line; a run never holds one.
            bool first = true;
            for (const std::string_view line : lf::sys::SplitLines(raw))
            {
                if (!first)
                    LineBreak(f);
                first = false;
                if (!line.empty())
                    m_afterBlank = line.back() == ' ';
                AddRun(std::string(line), f);
            }
            m_lastSpace = false;
            m_trailingCollapsed = false;
            return;
        }
        for (const char* p = raw; *p; ++p)
        {
            if (IsHtmlSpace(*p))
            {
                if (!m_lastSpace)
                {
                    text += ' ';
                    m_trailingCollapsed = true;
                    m_afterBlank = true;
                }
                m_lastSpace = true;
            }
            else if (IsNoBreakSpace(p))
            {
                // A no-break space at a line's start or after a blank keeps a run of blanks from folding,
                // as editors write one: it is a blank. Between other characters it is one of its own.
                if (m_afterBlank)
                    text += ' ';
                else
                    text += "\xC2\xA0";
                ++p;
                m_lastSpace = false;
                m_trailingCollapsed = false;
            }
            else
            {
                // The characters up to the next blank go over as one run.
                const char* run = p;
                while (p[1] && !IsHtmlSpace(p[1]) && !IsNoBreakSpace(p + 1))
                    ++p;
                text.append(run, static_cast<std::size_t>(p - run + 1));
                m_lastSpace = false;
                m_trailingCollapsed = false;
                m_afterBlank = false;
            }
        }
        AddRun(std::move(text), f);
    }

    static bool IsNoBreakSpace(const char* p) { return p[0] == '\xC2' && p[1] == '\xA0'; }

    // HTML drops the blank that white space folds into at the end of a line; blanks that stand as written
    // (preformatted text, no-break spaces) stay.
    void TrimLineEnd()
    {
        if (!m_trailingCollapsed)
            return;
        m_trailingCollapsed = false;
        if (m_out.items.empty())
            return;
        SRichItem& last = m_out.items.back();
        if (!last.IsText() || m_out.items.size() - 1 < m_paragraphStart)
            return;
        if (!last.text.empty() && last.text.back() == ' ')
            last.text.pop_back();
        if (last.text.empty() && !last.StartsLine())
            m_out.items.pop_back();
    }

    void EndParagraph()
    {
        if (!m_pendingParagraph)
            TrimLineEnd();
        m_trailingCollapsed = false;
        if (m_noteLines && !m_pendingParagraph)
            m_pendingBreak = true; // a paragraph of a note put after its mark is a line
        else
        {
            m_pendingParagraph = true;
            m_pendingBreak = false;
        }
        m_lastSpace = true;
        m_afterBlank = true;
        if (!m_pendingNotes.empty())
            PutNotes(true);
    }

    void LineBreak(const SFormat& f)
    {
        TrimLineEnd();
        m_afterBlank = true;
        if (m_pendingParagraph || m_pendingBreak)
        {
            // An empty line: keep it as an empty run.
            SRichItem& item = NewItem(f);
            item.styleNo = TextStyleNo(f);
        }
        m_pendingBreak = true;
        m_lastSpace = true;
    }

    void Image(const GumboElement& el, const SFormat& f)
    {
        const char* src = Attr(el, "src");
        const int width = Attr(el, "width") ? ParsePixels(Attr(el, "width")) : 0;
        const int height = Attr(el, "height") ? ParsePixels(Attr(el, "height")) : 0;
        const std::string source = src ? src : "";
        SRichPicture picture = m_options.requestPicture
                                   ? m_options.requestPicture(source, width, height, m_options.fetchPictures)
                                   : MakePlaceholderPicture(width, height);
        if (picture.Empty())
            return;
        if (!m_label.empty())
            AddRun(std::exchange(m_label, std::string()), f);
        SRichItem& item = NewItem(f);
        item.styleNo = f.link.empty() ? kRichStylePicture : kRichStyleHotPicture;
        item.picture = std::move(picture);
        item.source = source;
        item.width = width;
        item.height = height;
        item.tag = f.link;
        m_lastSpace = false;
        m_trailingCollapsed = false;
        m_afterBlank = false;
    }

    void CollectRows(const GumboNode* node, std::vector<const GumboNode*>& rows, int depth)
    {
        if (node->type != GUMBO_NODE_ELEMENT || depth > 4)
            return;
        const GumboVector& children = node->v.element.children;
        for (unsigned i = 0; i < children.length; ++i)
        {
            const auto* child = static_cast<const GumboNode*>(children.data[i]);
            if (child->type != GUMBO_NODE_ELEMENT)
                continue;
            const GumboTag tag = child->v.element.tag;
            if (tag == GUMBO_TAG_TR)
                rows.push_back(child);
            else if (tag == GUMBO_TAG_THEAD || tag == GUMBO_TAG_TBODY || tag == GUMBO_TAG_TFOOT)
                CollectRows(child, rows, depth + 1);
        }
    }

    static bool IsCell(const GumboNode* node)
    {
        return node->type == GUMBO_NODE_ELEMENT &&
               (node->v.element.tag == GUMBO_TAG_TD || node->v.element.tag == GUMBO_TAG_TH);
    }

    // True when the rows, filled up to the widest, stay within the cell limit.
    static bool TableFitsLimit(const std::vector<const GumboNode*>& rowNodes)
    {
        const std::size_t rows = rowNodes.size();
        std::size_t cols = 0;
        for (const GumboNode* row : rowNodes)
        {
            const GumboVector& cells = row->v.element.children;
            std::size_t count = 0;
            for (unsigned i = 0; i < cells.length; ++i)
                count += IsCell(static_cast<const GumboNode*>(cells.data[i])) ? 1 : 0;
            cols = std::max(cols, count);
        }
        return RichTableFits(rows, cols);
    }

    void Table(const GumboNode* node, const SFormat& f, int depth)
    {
        EndParagraph();
        PutListLabelAlone(f);
        std::vector<const GumboNode*> rowNodes;
        CollectRows(node, rowNodes, 0);
        const bool tooLarge = !TableFitsLimit(rowNodes);
        if (tooLarge)
            lf::sys::ReportProblem("HTML import: a table of more than " +
                                   lf::sys::NumberText(kMaxRichTableCells) +
                                   " cells was read as plain paragraphs");
        if (tooLarge || m_tableNesting >= kMaxTableNesting || depth >= kMaxDepth)
        {
            // Too large or too deeply nested: keep the words as paragraphs.
            for (const GumboNode* row : rowNodes)
                Element(row, f, depth + 1);
            return;
        }
        RichTable table;
        std::size_t cols = 0;
        SFormat cellBase = f;
        cellBase.align = RichAlign::Left;
        cellBase.pre = false;
        for (const GumboNode* rowNode : rowNodes)
        {
            auto& row = table.rows.emplace_back();
            const GumboVector& cells = rowNode->v.element.children;
            for (unsigned i = 0; i < cells.length; ++i)
            {
                const auto* cellNode = static_cast<const GumboNode*>(cells.data[i]);
                if (!IsCell(cellNode))
                    continue;
                const GumboElement& el = cellNode->v.element;
                SRichCell& cell = row.emplace_back();
                SFormat cf = cellBase;
                if (el.tag == GUMBO_TAG_TH)
                    cf.style.bold = true;
                if (const char* align = Attr(el, "align"))
                    ParseAlign(align, cf.align);
                if (const char* bg = Attr(el, "bgcolor"))
                    ParseHtmlColor(bg, cell.color);
                if (const char* style = Attr(el, "style"))
                    ApplyCss(style, cf, &cell.color);
                if (const char* valign = Attr(el, "valign"))
                {
                    const std::string v = lf::sys::AsciiLower(lf::sys::TrimView(valign));
                    cell.vAlign = v == "top"      ? RichCellVAlign::Top
                                  : v == "middle" ? RichCellVAlign::Center
                                  : v == "bottom" ? RichCellVAlign::Bottom
                                                  : RichCellVAlign::Default;
                }
                if (const char* width = Attr(el, "width"))
                    cell.bestWidth = ParsePixels(width);
                Builder inner(m_doc, cell.content, m_options, m_tableNesting + 1, m_notes);
                for (unsigned k = 0; k < el.children.length; ++k)
                    inner.Node(static_cast<const GumboNode*>(el.children.data[k]), cf, depth + 2);
                inner.Finish();
            }
            cols = std::max(cols, row.size());
        }
        if (cols == 0)
            return;
        for (auto& row : table.rows)
            row.resize(cols);
        const GumboElement& el = node->v.element;
        if (const char* border = Attr(el, "border"))
            table.borderWidth = table.cellBorderWidth = std::clamp(ParseIntPrefix(border, 1), 0, 100);
        if (const char* padding = Attr(el, "cellpadding"))
            table.cellPadding = std::clamp(ParseIntPrefix(padding, 1), 0, 100);
        if (const char* spacing = Attr(el, "cellspacing"))
            table.borderHSpacing = table.borderVSpacing = std::clamp(ParseIntPrefix(spacing, 2), 0, 100);
        if (const char* bg = Attr(el, "bgcolor"))
            ParseHtmlColor(bg, table.color);
        if (const char* width = Attr(el, "width"))
        {
            const std::string_view w = lf::sys::TrimView(width);
            if (!w.empty() && w.back() == '%')
                table.bestWidth = -std::clamp(ParseIntPrefix(w, 100), 1, 100);
            else
                table.bestWidth = ParsePixels(w);
        }
        SRichItem& item = m_out.items.emplace_back();
        item.styleNo = kRichStyleTable;
        item.newParagraph = true;
        item.paraNo = 0;
        item.table = std::make_unique<RichTable>(std::move(table));
        m_paragraphStart = m_out.items.size();
        m_pendingParagraph = true;
        m_pendingBreak = false;
        m_lastSpace = true;
        m_trailingCollapsed = false;
        m_afterBlank = true;
    }

    RichDocument& m_doc;
    RichContent& m_out;
    const SHtmlImportOptions& m_options;
    int m_tableNesting = 0;
    bool m_pendingParagraph = true;
    bool m_pendingBreak = false;
    bool m_lastSpace = true;
    bool m_trailingCollapsed = false; // the line ends in a blank that white space folded into
    bool m_afterBlank = true;         // nothing but blanks since the line's start, or a blank last
    int m_paraNo = 0;
    std::size_t m_paragraphStart = 0;
    SRichTextStyle m_lastStyle;
    int m_lastStyleNo = -1;
    std::vector<SListLevel> m_lists; // the lists the importer is in, the innermost last
    std::string m_label;             // the number of the list item begun, for the start of its text
    SPageNotes* m_notes = nullptr;
    std::vector<SPendingNote> m_pendingNotes; // notes whose marks the current paragraph holds
    int m_inNote = 0;
    bool m_noteLines = false; // the paragraphs read are lines of the paragraph holding the note's mark
};

// The HTML library reads the number of a character reference into an int without a bound: past 32 bits
// it wraps round, giving a raw byte that is no UTF-8 ("&#xaaaaaaaaaa;"), another character
// ("&#4294967361;" is "A") or the loss of the text after it ("&#x80000000;"). Every reference past the
// last character (U+10FFFF) is rewritten as the one to U+FFFD it stands for before the page is parsed;
// the others stay byte for byte. Empty when the page holds no such reference.
std::string ReplaceReferencesPastTheLastCharacter(std::string_view html)
{
    constexpr char32_t kLastCharacter = 0x10FFFF;
    std::string out;
    std::size_t copied = 0;
    for (std::size_t amp = html.find("&#"); amp != std::string_view::npos; amp = html.find("&#", amp + 1))
    {
        std::size_t at = amp + 2;
        const bool hex = at < html.size() && (html[at] == 'x' || html[at] == 'X');
        if (hex)
            ++at;
        const std::size_t digits = at;
        char32_t value = 0;
        at = lf::sys::ReadCharacterReferenceNumber(html, at, hex, value);
        if (at == digits || value <= kLastCharacter)
            continue;
        if (at < html.size() && html[at] == ';')
            ++at;
        if (out.empty())
            out.reserve(html.size());
        out.append(html.substr(copied, amp - copied));
        out += "&#xFFFD;";
        copied = at;
    }
    if (!out.empty())
        out.append(html.substr(copied));
    return out;
}

// The HTML library's memory for one parse. The library makes hundreds of small allocations per page and
// frees each one again; short texts are imported by the thousand, so the allocations are taken in
// turn from large blocks that all go at once when the parse is done. Blocks are kept for the next
// parse of the thread.
class ParseArena
{
public:
    ParseArena()
    {
        if (!Spare().empty())
        {
            m_blocks.push_back(std::move(Spare().back()));
            Spare().pop_back();
            m_free = kBlockSize;
        }
    }
    ~ParseArena()
    {
        // Only blocks of the standard size are kept, and a few of them.
        for (SBlock& block : m_blocks)
            if (block.size == kBlockSize && Spare().size() < 4)
                Spare().push_back(std::move(block));
    }
    ParseArena(const ParseArena&) = delete;
    ParseArena& operator=(const ParseArena&) = delete;

    GumboOptions Options()
    {
        GumboOptions options = kGumboDefaultOptions;
        options.allocator = &Allocate;
        options.deallocator = &Deallocate;
        options.userdata = this;
        return options;
    }

private:
    struct SBlock
    {
        std::unique_ptr<std::max_align_t[]> memory;
        std::size_t size = 0; // in bytes
    };
    static constexpr std::size_t kAlign = alignof(std::max_align_t);
    static constexpr std::size_t kBlockSize = 64 * 1024;

    static std::vector<SBlock>& Spare()
    {
        thread_local std::vector<SBlock> spare;
        return spare;
    }

    static void* Allocate(void* userdata, std::size_t size)
    {
        return static_cast<ParseArena*>(userdata)->Take(size);
    }
    static void Deallocate(void*, void*) {}

    void* Take(std::size_t size)
    {
        size = (std::max<std::size_t>(size, 1) + kAlign - 1) / kAlign * kAlign;
        if (size > m_free)
        {
            const std::size_t blockSize = std::max(size, kBlockSize);
            SBlock block{std::make_unique_for_overwrite<std::max_align_t[]>(blockSize / kAlign), blockSize};
            // A large allocation gets a block of its own, and the current block stays in use.
            if (blockSize > kBlockSize && !m_blocks.empty())
            {
                m_blocks.insert(m_blocks.end() - 1, std::move(block));
                return (m_blocks.end() - 2)->memory.get();
            }
            m_blocks.push_back(std::move(block));
            m_free = blockSize;
        }
        const SBlock& current = m_blocks.back();
        void* at = reinterpret_cast<char*>(current.memory.get()) + (current.size - m_free);
        m_free -= size;
        return at;
    }

    std::vector<SBlock> m_blocks; // the last one is the one being filled
    std::size_t m_free = 0;       // bytes left in the last block
};

// Parses the page with the library and hands its document node to use. The page is mended first: the
// references the library misreads are rewritten and markup nested too deeply for it is taken out.
template <class Use> void ParseWithLibrary(std::string_view html, Use&& use)
{
    const std::string mended = ReplaceReferencesPastTheLastCharacter(html);
    const std::string flat =
        FlattenDeepHtml(mended.empty() ? html : std::string_view(mended), kMaxHtmlNesting);
    ParseArena arena;
    const GumboOptions parseOptions = arena.Options();
    GumboOutput* output = gumbo_parse_with_options(&parseOptions, flat.data(), flat.size());
    if (!output)
        return;
    use(output->root);
    gumbo_destroy_output(&parseOptions, output);
}

// The href of the first base element in document order that has one, without the blanks around it. The
// content of a template is no part of the document, and a "base" of SVG or MathML is not HTML's.
std::string FirstBaseHref(const GumboNode* document)
{
    std::vector<const GumboNode*> pending{document};
    while (!pending.empty())
    {
        const GumboNode* node = pending.back();
        pending.pop_back();
        const GumboVector* children = nullptr;
        if (node->type == GUMBO_NODE_DOCUMENT)
            children = &node->v.document.children;
        else if (node->type == GUMBO_NODE_ELEMENT)
        {
            const GumboElement& element = node->v.element;
            if (element.tag == GUMBO_TAG_BASE && element.tag_namespace == GUMBO_NAMESPACE_HTML)
                if (const char* value = Attr(element, "href"))
                {
                    std::string_view href(value);
                    while (!href.empty() && IsHtmlSpace(href.front()))
                        href.remove_prefix(1);
                    while (!href.empty() && IsHtmlSpace(href.back()))
                        href.remove_suffix(1);
                    return std::string(href);
                }
            children = &element.children;
        }
        if (!children)
            continue;
        for (unsigned i = children->length; i > 0; --i)
            pending.push_back(static_cast<const GumboNode*>(children->data[i - 1]));
    }
    return {};
}

// Elements whose end tag HTML lets a page leave out, and that the importer reads: a line break, a picture or
// a rule, and the paragraphs, list items and table parts that the next one closes.
bool NeedsNoEndTag(GumboTag tag)
{
    switch (tag)
    {
    case GUMBO_TAG_BR:
    case GUMBO_TAG_IMG:
    case GUMBO_TAG_HR:
    case GUMBO_TAG_P:
    case GUMBO_TAG_LI:
    case GUMBO_TAG_DT:
    case GUMBO_TAG_DD:
    case GUMBO_TAG_TR:
    case GUMBO_TAG_TD:
    case GUMBO_TAG_TH:
        return true;
    default:
        return false;
    }
}

// Follows the characters of a tag as the HTML library splits it into its name and attributes, to tell
// where the tag ends and which characters stand inside a quoted value. A quote opens a value only where a
// value starts, after an attribute's "=" and any blanks; inside a name or an unquoted value it is a
// character like any other ('<p a=b"c>' ends at its ">", and so does '<p ="x>', whose "=" starts a name).
class TagReader
{
public:
    // Takes the next character of the tag, from the first of its name on; false for the ">" that ends it.
    bool Take(char ch);
    // True while the characters taken stand inside a quoted value.
    bool InQuotedValue() const { return m_state == State::Quoted; }
    // True while the characters taken stand inside a value without quotes.
    bool InUnquotedValue() const { return m_state == State::Unquoted; }

private:
    enum class State
    {
        TagName,
        BeforeName, // also after a "/" or a quoted value
        Name,
        AfterName,
        BeforeValue,
        Unquoted,
        Quoted
    };
    State m_state = State::TagName;
    char m_quote = 0;
};

bool TagReader::Take(char ch)
{
    const bool blank = IsHtmlSpace(ch);
    switch (m_state)
    {
    case State::TagName:
        if (blank || ch == '/')
            m_state = State::BeforeName;
        break;
    case State::BeforeName:
        if (!blank && ch != '/' && ch != '>')
            m_state = State::Name; // an "=" here is the first character of a name
        break;
    case State::Name:
    case State::AfterName:
        if (ch == '=')
            m_state = State::BeforeValue;
        else if (ch == '/')
            m_state = State::BeforeName;
        else if (blank)
            m_state = State::AfterName;
        else if (m_state == State::AfterName && ch != '>')
            m_state = State::Name;
        break;
    case State::BeforeValue:
        if (ch == '"' || ch == '\'')
        {
            m_quote = ch;
            m_state = State::Quoted;
        }
        else if (!blank && ch != '>')
            m_state = State::Unquoted;
        break;
    case State::Unquoted:
        if (blank)
            m_state = State::BeforeName;
        break;
    case State::Quoted:
        if (ch == m_quote)
            m_state = State::BeforeName;
        return true;
    }
    return ch != '>';
}

// True when the element stands in the page with a start tag of its own, and either an end tag in the page
// closes it or it is one that needs none. A tag the page leaves open ("a<b and c>d", "p<q>r") is no
// markup: plain text that holds a "<" reads like that. (The library notes the end tag that was read
// when an element was closed, which may be that of an element it held.)
bool IsRealElement(const GumboNode* node)
{
    const GumboElement& element = node->v.element;
    if ((node->parse_flags & GUMBO_INSERTION_BY_PARSER) != 0)
        return false;
    // A start tag left open at the end of a text ("a <p", 'a <p x=y"z') runs on over the tags that follow it
    // in the page ("<p </body>"): a "<" that starts a name or a value after a blank shows it. It is no tag
    // the text holds. A "<" inside a value, quoted or not ('<a title=x<y>'), is a character of the value,
    // as the HTML reader reads it.
    const std::string_view start(element.original_tag.data ? element.original_tag.data : "",
                                 element.original_tag.length);
    TagReader reader;
    for (std::size_t i = 1; i < start.size(); ++i)
        if (reader.Take(start[i]) && start[i] == '<' && !reader.InQuotedValue() &&
            !(reader.InUnquotedValue() && !IsHtmlSpace(start[i - 1])))
            return false;
    if (NeedsNoEndTag(element.tag))
        return true;
    return (node->parse_flags & GUMBO_INSERTION_IMPLICIT_END_TAG) == 0 && element.original_end_tag.length > 0;
}

// The length of the tag that starts at "at" of the page's characters ("<body>", "<col span=2>",
// "</td>", "</>", "<!DOCTYPE html>"), or 0 when none starts there. A tag the library drops ("<body>" inside
// a body, a stray end tag, a document type anywhere but at the start of a page) leaves the texts around it
// as one text whose page characters still hold it.
std::size_t TagLengthAt(std::string_view written, std::size_t at)
{
    // A document type ends at its first ">", also one inside a quoted identifier.
    if (lf::sys::StartsWithAsciiNoCase(written.substr(at), "<!doctype"))
    {
        const std::size_t end = written.find('>', at);
        return end == std::string_view::npos ? 0 : end + 1 - at;
    }
    std::size_t end = at + 1;
    if (end < written.size() && written[end] == '/')
        ++end;
    if (end < written.size() && written[end] == '>' && end == at + 2)
        return 3; // "</>" is dropped as a whole
    if (end >= written.size() || !IsAsciiLetter(written[end]))
        return 0;
    TagReader reader;
    for (; end < written.size(); ++end)
        if (!reader.Take(written[end]))
            return end + 1 - at;
    return 0;
}

// The length of the character at "at" of the page's characters when the library reads it as U+FFFD: a
// control character other than a blank or line end (C0, DEL and C1) or a noncharacter; 0 for any other.
std::size_t ReplacedCharacterLengthAt(std::string_view written, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(written[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80)
        return (lead < 0x20 && lead != '\t' && lead != '\n' && lead != '\f' && lead != '\r') || lead == 0x7F
                   ? 1
                   : 0;
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || at + length > written.size())
        return 0;
    char32_t cp = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i)
    {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (byte(at + i) & 0x3F);
    }
    const bool c1 = cp >= 0x80 && cp <= 0x9F;
    const bool noncharacter = (cp >= 0xFDD0 && cp <= 0xFDEF) || (cp & 0xFFFE) == 0xFFFE;
    return c1 || noncharacter ? length : 0;
}

// True when a text differs from the page's characters it came from: a character reference was read
// ("&amp;", "&#233;", "&lt3"), or something between them was left out. Line ends aside, which the
// library turns into line feeds, and neither a tag or NUL it dropped nor a character it reads as U+FFFD
// counts (the text reads as written there, though not as the library gives it); the page's characters may go
// on past the text. Outside the elements whose text holds no tags (a title, a text area, a script and the
// like), a tag that starts at a "<" of the page's characters is always read as a tag, also where the text
// goes on with a "<" ("Is x<body><3"): it is passed over before the "<" is compared.
bool ReadsOtherwiseThanWritten(const GumboText& text, bool tagsAreText)
{
    constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
    const std::string_view read(text.text ? text.text : "");
    const std::string_view written(text.original_text.data ? text.original_text.data : "",
                                   text.original_text.length);
    if (written.empty())
        return false; // a text made by the importer's own reader, which reads no reference
    std::size_t at = 0;
    for (std::size_t i = 0; i < read.size(); ++i, ++at)
    {
        if (at >= written.size())
            return true;
        if (!tagsAreText && written[at] == '\0')
        {
            --i; // the library drops a NUL from the text of a page's body
            continue;
        }
        if (written[at] == '\r' && read[i] == '\n')
        {
            if (at + 1 < written.size() && written[at + 1] == '\n')
                ++at;
            continue;
        }
        if (read.substr(i).starts_with(kReplacement))
            if (const std::size_t replaced = ReplacedCharacterLengthAt(written, at); replaced > 0)
            {
                at += replaced - 1;
                i += kReplacement.size() - 1;
                continue;
            }
        if (written[at] == read[i] && (tagsAreText || read[i] != '<'))
            continue;

        if (written[at] == '<')
            if (const std::size_t tag = TagLengthAt(written, at); tag > 0)
            {
                at += tag - 1;
                --i; // the same character of the text is compared with what follows the tag
                continue;
            }
        if (written[at] == read[i])
            continue;
        return true;
    }
    return false;
}

// An element whose text the library reads without tags in it: a title, a text area, the raw texts of a
// script, style, xmp, iframe, noembed, noframes or noscript, and everything after a plaintext tag.
bool HoldsTextOnly(const GumboNode* parent)
{
    if (!parent || parent->type != GUMBO_NODE_ELEMENT)
        return false;
    switch (parent->v.element.tag)
    {
    case GUMBO_TAG_TITLE:
    case GUMBO_TAG_TEXTAREA:
    case GUMBO_TAG_SCRIPT:
    case GUMBO_TAG_STYLE:
    case GUMBO_TAG_XMP:
    case GUMBO_TAG_IFRAME:
    case GUMBO_TAG_NOEMBED:
    case GUMBO_TAG_NOFRAMES:
    case GUMBO_TAG_NOSCRIPT:
    case GUMBO_TAG_PLAINTEXT:
        return true;
    default:
        return false;
    }
}

// True when the body of the page holds markup that the importer reads as such: an element it finds in
// the page (IsRealElement), or a text with a character reference.
bool BodyHoldsMarkup(const GumboNode* root)
{
    struct SPending
    {
        const GumboNode* node;
        bool inBody;
    };
    std::vector<SPending> pending{{root, false}};
    while (!pending.empty())
    {
        const auto [node, inBody] = pending.back();
        pending.pop_back();
        const GumboVector* children = nullptr;
        bool childrenInBody = inBody;
        switch (node->type)
        {
        case GUMBO_NODE_DOCUMENT:
            children = &node->v.document.children;
            break;
        case GUMBO_NODE_ELEMENT:
            if (inBody && IsRealElement(node))
                return true;
            childrenInBody = inBody || node->v.element.tag == GUMBO_TAG_BODY;
            children = &node->v.element.children;
            break;
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_WHITESPACE:
        case GUMBO_NODE_CDATA:
            if (inBody && ReadsOtherwiseThanWritten(node->v.text, HoldsTextOnly(node->parent)))
                return true;
            break;
        default:
            break;
        }
        if (!children)
            continue;
        for (unsigned i = 0; i < children->length; ++i)
            pending.push_back({static_cast<const GumboNode*>(children->data[i]), childrenInBody});
    }
    return false;
}

} // namespace

void ImportHtml(const std::string& html, RichDocument& doc, const SHtmlImportOptions& options,
                bool* foundMarkup)
{
    if (doc.styles.textStyles.empty())
        doc.styles.textStyles.emplace_back();
    if (doc.styles.paraStyles.empty())
        doc.styles.paraStyles.emplace_back();
    SFormat base;
    base.style = doc.styles.textStyles[0];
    RichContent added;
    Builder builder(doc, added, options, 0);
    // Pages of the plain shape the program writes itself are laid out without the library.
    // The tree's storage is kept for the thread's next page; a page imported while one is being laid
    // out (a picture loader may import) gets storage of its own.
    thread_local SimpleHtmlTree kept;
    thread_local bool keptInUse = false;
    std::optional<SimpleHtmlTree> own;
    SimpleHtmlTree& simple = keptInUse ? own.emplace() : kept;
    const bool usesKept = !keptInUse;
    keptInUse = true;
    const GumboNode* root = simple.Parse(html);
    struct SRelease
    {
        bool release;
        ~SRelease()
        {
            if (release)
                keptInUse = false;
        }
    } releaseKept{usesKept};
    const auto build = [&](const GumboNode* page)
    {
        // Only a page that links to a note is searched for notes, so short texts cost nothing more.
        std::optional<SPageNotes> notes;
        if (PageMayHoldNotes(html))
            builder.SetPageNotes(&notes.emplace(FindPageNotes(page)));
        builder.Node(page, base, 0);
        builder.PutUnplacedNotes(base);
        builder.SetPageNotes(nullptr);
        if (foundMarkup)
            *foundMarkup = BodyHoldsMarkup(page);
    };
    if (foundMarkup)
        *foundMarkup = false;
    if (root)
        build(root);
    else
        ParseWithLibrary(html, build);
    builder.Finish();
    if (added.Empty())
        return;
    added.items.front().newParagraph = true;
    added.items.front().lineBreak = false;
    for (auto& item : added.items)
        doc.content.items.push_back(std::move(item));
}

namespace
{

bool IsTagNameChar(char ch)
{
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '-' ||
           ch == ':' || ch == '_';
}

// Elements that never hold others, or that the next sibling of their kind closes.
bool NestsNothing(std::string_view name)
{
    static constexpr std::string_view kNames[] = {
        "area",  "base",   "br",    "col",   "embed",    "hr",      "img",    "input",   "link", "meta",
        "param", "source", "track", "wbr",   "p",        "li",      "dt",     "dd",      "tr",   "td",
        "th",    "tbody",  "thead", "tfoot", "colgroup", "caption", "option", "optgroup"};
    for (const std::string_view known : kNames)
        if (name == known)
            return true;
    return false;
}

// Elements whose content is text up to their own end tag.
bool HoldsRawText(std::string_view name)
{
    return name == "script" || name == "style" || name == "textarea" || name == "title" || name == "xmp" ||
           name == "iframe" || name == "noembed" || name == "noframes" || name == "plaintext";
}

} // namespace

std::string FlattenDeepHtml(std::string_view html, int maxDepth)
{
    std::string out;
    out.reserve(html.size());
    int depth = 0;
    std::size_t pos = 0;
    while (pos < html.size())
    {
        const std::size_t open = html.find('<', pos);
        if (open == std::string_view::npos)
        {
            out.append(html.substr(pos));
            break;
        }
        out.append(html.substr(pos, open - pos));
        pos = open;
        const std::string_view rest = html.substr(pos);
        if (rest.substr(0, 4) == "<!--")
        {
            const std::size_t end = rest.find("-->", 4);
            const std::size_t length = end == std::string_view::npos ? rest.size() : end + 3;
            out.append(rest.substr(0, length));
            pos += length;
            continue;
        }
        const bool closing = rest.size() > 1 && rest[1] == '/';
        const std::size_t nameStart = closing ? 2 : 1;
        if (rest.size() <= nameStart || !IsAsciiLetter(rest[nameStart]))
        {
            // "<!DOCTYPE", "<?...", or a "<" that starts no tag: passed on as it stands.
            out += '<';
            ++pos;
            continue;
        }
        std::size_t nameEnd = nameStart;
        while (nameEnd < rest.size() && IsTagNameChar(rest[nameEnd]))
            ++nameEnd;
        const std::string name = lf::sys::AsciiLower(rest.substr(nameStart, nameEnd - nameStart));
        // The end of the tag: the first ">" outside a quoted attribute value.
        std::size_t end = nameStart;
        TagReader reader;
        while (end < rest.size() && reader.Take(rest[end]))
            ++end;
        const std::size_t length = end < rest.size() ? end + 1 : rest.size();
        const std::string_view tag = rest.substr(0, length);
        pos += length;
        // "<div/>" opens a div in HTML like "<div>" does, so a trailing "/" changes nothing here.
        if (NestsNothing(name))
        {
            out.append(tag);
            continue;
        }
        if (closing)
        {
            if (depth <= maxDepth)
                out.append(tag);
            if (depth > 0)
                --depth;
            continue;
        }
        ++depth;
        if (depth <= maxDepth)
            out.append(tag);
        if (HoldsRawText(name))
        {
            // Its text up to the end tag is no markup; the end tag itself is read by the loop.
            const std::string endTag = "</" + name;
            std::size_t found = pos;
            for (;;)
            {
                found = html.find("</", found);
                if (found == std::string_view::npos ||
                    lf::sys::AsciiLower(html.substr(found, endTag.size())) == endTag)
                    break;
                found += 2;
            }
            const std::size_t stop = found == std::string_view::npos ? html.size() : found;
            // The text of a dropped script or style is no text to show: it goes with its tag.
            if (depth <= maxDepth)
                out.append(html.substr(pos, stop - pos));
            pos = stop;
        }
    }
    return out;
}

std::string HtmlBaseHref(std::string_view html)
{
    std::string href;
    ParseWithLibrary(html, [&href](const GumboNode* document) { href = FirstBaseHref(document); });
    return href;
}

SRichPicture MakePlaceholderPicture(int width, int height)
{
    const std::string w = lf::sys::NumberText(width > 0 ? width : 23);
    const std::string h = lf::sys::NumberText(height > 0 ? height : 22);
    SRichPicture picture;
    picture.format = "svg";
    picture.data =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h +
        "\"><g stroke=\"#FF0000\" stroke-width=\"1\" fill=\"none\"><rect x=\"0\" y=\"0\" width=\"" + w +
        "\" height=\"" + h + "\"/><line x1=\"0\" y1=\"0\" x2=\"" + w + "\" y2=\"" + h +
        "\"/><line x1=\"0\" y1=\"" + h + "\" x2=\"" + w + "\" y2=\"0\"/></g></svg>";
    return picture;
}

SRichPicture RichPictureCache::Get(const std::string& source, int width, int height, bool fetching,
                                   const std::function<SRichPicture(const std::string&)>& fetch)
{
    if (!fetching)
        return MakePlaceholderPicture(width, height);
    const std::string key = lf::sys::FoldCase(source);
    if (const auto it = m_pictures.find(key); it != m_pictures.end())
        return it->second;
    SRichPicture picture = fetch ? fetch(source) : SRichPicture{};
    if (picture.Empty())
        picture = MakePlaceholderPicture(width, height);
    m_pictures.emplace(key, picture);
    return picture;
}

} // namespace lf
