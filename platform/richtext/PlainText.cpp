/*
 * Flattens rich content to plain text in one recursive walk. Paragraph breaks come out as "\r\n",
 * table cells as tab-separated rows, and hotspot words only for page text. A separate helper turns
 * tabs and line breaks into blanks.
 */
#include "platform/richtext/PlainText.h"

#include "platform/sys/TextTrim.h"

namespace lf
{

namespace
{

// hotspotWords lets hotspot items add their text; otherwise only text items do. Table cells
// recurse, so a break inside a cell also comes out as "\r\n" within that cell.
void AppendText(const RichContent& content, std::string& out, bool hotspotWords)
{
    bool first = true;
    for (const SRichItem& item : content.items)
    {
        if (!first && item.StartsLine())
            out += "\r\n";
        first = false;
        if (item.IsText() || (hotspotWords && item.styleNo == kRichStyleHotspot))
            out += item.text;
        else if (item.IsTable())
        {
            bool firstRow = true;
            for (const auto& row : item.table->rows)
            {
                if (!firstRow)
                    out += "\r\n";
                firstRow = false;
                bool firstCell = true;
                for (const SRichCell& cell : row)
                {
                    if (!firstCell)
                        out += '\t';
                    firstCell = false;
                    AppendText(cell.content, out, hotspotWords);
                }
            }
        }
    }
}

} // namespace

void AppendRichPlainText(const RichContent& content, std::string& out)
{
    AppendText(content, out, false);
}

std::string RichPlainText(const RichContent& content)
{
    std::string out;
    AppendText(content, out, false);
    return out;
}

std::string RichPageText(const RichContent& content)
{
    std::string out;
    AppendText(content, out, true);
    return out;
}

} // namespace lf

void FlattenTabsAndLineBreaks(std::string& text, bool trim)
{
    std::string flat;
    flat.reserve(text.size());
    for (char ch : text)
    {
        if (ch == '\t')
            flat += "    ";
        else if (ch == '\r' || ch == '\n')
            flat += ' ';
        else
            flat += ch;
    }
    // Trimming runs after flattening, so a tab or newline at either end is trimmed as a blank.
    text = trim ? lf::sys::Trim(flat) : std::move(flat);
}
