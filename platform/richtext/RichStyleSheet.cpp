/*
 * Builds the standard style sheets, matches styles by how they look rather than by name, and
 * compacts a sheet when unused styles are purged. FindOrAdd reuses an equal style, so content
 * merged from another sheet keeps its look without duplicates; any new style is appended as
 * non-standard. Purge returns old-to-new number maps, which the caller must apply to every item
 * that refers to a style. Default builds its sheet once and returns a copy, and Display extends
 * that copy with a third paragraph style.
 */
#include "platform/richtext/RichStyleSheet.h"

#include <algorithm>

namespace lf
{

// Compares only the font properties, so two styles that differ only in name or standard mark count
// as the same font.
bool SRichTextStyle::SameFont(const SRichTextStyle& o) const
{
    return fontName == o.fontName && size == o.size && charSet == o.charSet && color == o.color &&
           backColor == o.backColor && bold == o.bold && italic == o.italic && underline == o.underline &&
           strikeOut == o.strikeOut && jump == o.jump && subSuper == o.subSuper;
}

bool SRichParaStyle::SameLayout(const SRichParaStyle& o) const
{
    return align == o.align && border == o.border && borderWidth == o.borderWidth &&
           borderColor == o.borderColor && backColor == o.backColor;
}

namespace
{

SRichTextStyle MakeText(const char* name, RichColor color, bool bold, bool italic, bool underline, bool jump)
{
    SRichTextStyle s;
    s.name = name;
    s.color = color;
    s.bold = bold;
    s.italic = italic;
    s.underline = underline;
    s.jump = jump;
    return s;
}

} // namespace

RichStyleSheet RichStyleSheet::Default()
{
    // Built once: every hidden view and every imported text starts from it.
    static const RichStyleSheet sheet = []
    {
        RichStyleSheet built;
        built.textStyles = {
            MakeText("Normal text", 0x000000, false, false, false, false),
            MakeText("Heading", 0xFF0000, true, false, false, false),
            MakeText("Subheading", 0x800000, true, false, false, false),
            MakeText("Keywords", 0x000080, false, true, false, false),
            MakeText("Jump 1", 0x008000, false, false, true, true),
            MakeText("Jump 2", 0x008000, false, false, true, true),
        };
        SRichParaStyle centered;
        centered.name = "Centered";
        centered.align = RichAlign::Center;
        built.paraStyles = {SRichParaStyle{}, centered};
        return built;
    }();
    return sheet;
}

RichStyleSheet RichStyleSheet::Display()
{
    RichStyleSheet sheet = Default();
    SRichParaStyle framed;
    framed.name = "Framed";
    framed.border = RichBorderStyle::Single;
    framed.borderWidth = 5;
    framed.backColor = 0x0000FF;
    sheet.paraStyles.push_back(framed);
    return sheet;
}

int RichStyleSheet::FindTextStyle(const SRichTextStyle& style) const
{
    // The first match wins: when two styles look the same, the one with the lower number is
    // returned.
    for (int i = 0; i < TextStyleCount(); ++i)
        if (textStyles[i].SameFont(style))
            return i;
    return -1;
}

int RichStyleSheet::FindParaStyle(const SRichParaStyle& style) const
{
    for (int i = 0; i < ParaStyleCount(); ++i)
        if (paraStyles[i].SameLayout(style))
            return i;
    return -1;
}

int RichStyleSheet::FindOrAddTextStyle(const SRichTextStyle& style)
{
    const int found = FindTextStyle(style);
    if (found >= 0)
        return found;
    textStyles.push_back(style);
    // The appended copy is marked non-standard so that a later purge can remove it once no item
    // uses it.
    textStyles.back().standard = false;
    return TextStyleCount() - 1;
}

int RichStyleSheet::FindOrAddParaStyle(const SRichParaStyle& style)
{
    const int found = FindParaStyle(style);
    if (found >= 0)
        return found;
    paraStyles.push_back(style);
    paraStyles.back().standard = false;
    return ParaStyleCount() - 1;
}

void RichStyleSheet::ShiftFontSizes(int delta)
{
    for (auto& s : textStyles)
        s.size = std::max(1, s.size + delta);
}

int RichStyleSheet::GetMinFontSize() const
{
    if (textStyles.empty())
        return -1;
    int smallest = textStyles.front().size;
    for (const auto& s : textStyles)
        smallest = std::min(smallest, s.size);
    return smallest;
}

namespace
{

// Example: three non-standard styles with used = {false, false, true} give map {0, -1, 1} and two
// styles. Style 0 is kept even though it is unused, and any index past the end of used counts as
// unused.
template <class Style>
void PurgeList(std::vector<Style>& styles, const std::vector<bool>& used, std::vector<int>& map)
{
    // The kept styles move up in place: a view cleared before each of thousands of loads keeps its sheet's
    // storage.
    map.assign(styles.size(), -1);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < styles.size(); ++i)
    {
        const bool isUsed = i < used.size() && used[i];
        if (i == 0 || isUsed || styles[i].standard)
        {
            map[i] = static_cast<int>(kept);
            if (kept != i)
                styles[kept] = std::move(styles[i]);
            ++kept;
        }
    }
    styles.erase(styles.begin() + static_cast<std::ptrdiff_t>(kept), styles.end());
}

} // namespace

void RichStyleSheet::Purge(const std::vector<bool>& textUsed, const std::vector<bool>& paraUsed,
                           std::vector<int>& textMap, std::vector<int>& paraMap)
{
    // The two lists are purged on their own, each with its own map.
    PurgeList(textStyles, textUsed, textMap);
    PurgeList(paraStyles, paraUsed, paraMap);
}

int ParaStyleWithAlign(RichStyleSheet& sheet, RichAlign align)
{
    // Starts from style 0's layout, or from the default layout when the sheet has no paragraph
    // styles.
    SRichParaStyle p = sheet.paraStyles.empty() ? SRichParaStyle{} : sheet.paraStyles[0];
    if (p.align == align)
        return 0;
    p.align = align;
    p.name = align == RichAlign::Center ? "Centered" : "Paragraph Style";
    // The match is by layout, so an existing style with this alignment is returned whatever its
    // name.
    return sheet.FindOrAddParaStyle(p);
}

} // namespace lf
