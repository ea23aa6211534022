#include "platform/richtext/HtmlExport.h"

#include "platform/sys/AtomicFile.h"
#include "platform/sys/NumberText.h"

#include <array>
#include <filesystem>

namespace lf
{

namespace
{

void AppendEscaped(std::string& out, char ch)
{
    switch (ch)
    {
    case '&':
        out += "&amp;";
        break;
    case '<':
        out += "&lt;";
        break;
    case '>':
        out += "&gt;";
        break;
    case '"':
        out += "&quot;";
        break;
    default:
        out += ch;
        break;
    }
}

// A character that text cannot hold as it is: an escaped one, a blank, a tab, or the first byte of a
// no-break space.
bool IsSpecial(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '&' || ch == '<' || ch == '>' || ch == '"' || ch == '\xC2';
}

constexpr const char* kPreformatted = "<span style=\"white-space:pre\">";

std::string Escape(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char ch : text)
        AppendEscaped(out, ch);
    return out;
}

// A colour the page can name: not "no colour", and not a system colour, which the page cannot know and
// which is left to the page's own (window text is the page's text colour).
bool HasCssColor(RichColor c)
{
    return c != kNoColor && !IsSystemColor(c);
}

std::string CssColor(RichColor c)
{
    const unsigned rgb = ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
    std::string out = "#";
    for (int shift = 20; shift >= 0; shift -= 4)
        out += lf::sys::HexDigit(rgb >> shift);
    return out;
}

std::string Extension(const std::string& format)
{
    if (format == "jpeg" || format == "jpg")
        return ".jpg";
    if (format.empty())
        return ".bin";
    return "." + format;
}

class Exporter
{
public:
    Exporter(const RichDocument& doc, const SHtmlExportOptions& options, std::vector<std::string>* written)
        : m_doc(doc), m_options(options), m_written(written)
    {
    }

    bool ok = true;

    void Content(const RichContent& content, std::string& out)
    {
        bool open = false;
        const std::vector<SRichItem>& items = content.items;
        for (std::size_t i = 0; i < items.size(); ++i)
        {
            const SRichItem& item = items[i];
            if (item.IsTable())
            {
                if (open)
                    out += "</p>\n";
                open = false;
                Table(*item.table, out);
                continue;
            }
            if (item.newParagraph || !open)
            {
                if (open)
                    out += "</p>\n";
                out += "<p style=\"margin:0";
                if (m_doc.styles.HasParaStyle(item.paraNo))
                    ParaCss(m_doc.styles.paraStyles[item.paraNo], out);
                out += "\">";
                open = true;
                StartLine();
            }
            else if (item.lineBreak)
            {
                out += "<br>";
                StartLine();
            }
            const bool endsParagraph =
                i + 1 == items.size() || items[i + 1].IsTable() || items[i + 1].newParagraph;
            Item(item, endsParagraph, endsParagraph || items[i + 1].lineBreak, out);
        }
        if (open)
            out += "</p>\n";
    }

private:
    static void ParaCss(const SRichParaStyle& p, std::string& out)
    {
        static constexpr const char* kAlign[] = {"left", "right", "center", "justify"};
        if (p.align != RichAlign::Left)
            out += std::string(";text-align:") + kAlign[static_cast<int>(p.align)];
        if (HasCssColor(p.backColor))
            out += ";background-color:" + CssColor(p.backColor);
        if (p.border != RichBorderStyle::None)
        {
            // Without a colour of its own a border takes the text's.
            out += ";border:" + lf::sys::NumberText(p.borderWidth) + "px " +
                   (p.border == RichBorderStyle::Double ? "double" : "solid");
            if (HasCssColor(p.borderColor))
                out += " " + CssColor(p.borderColor);
        }
    }

    static std::string TextCss(const SRichTextStyle& s)
    {
        std::string css =
            "font-family:'" + Escape(s.fontName) + "';font-size:" + lf::sys::NumberText(s.size) + "pt";
        if (HasCssColor(s.color))
            css += ";color:" + CssColor(s.color);
        if (HasCssColor(s.backColor))
            css += ";background-color:" + CssColor(s.backColor);
        if (s.bold)
            css += ";font-weight:bold";
        if (s.italic)
            css += ";font-style:italic";
        if (s.underline || s.strikeOut)
            css += std::string(";text-decoration:") + (s.underline ? "underline" : "") +
                   (s.underline && s.strikeOut ? " " : "") + (s.strikeOut ? "line-through" : "");
        if (s.subSuper == RichSubSuper::Super)
            css += ";vertical-align:super";
        else if (s.subSuper == RichSubSuper::Sub)
            css += ";vertical-align:sub";
        return css;
    }

    // endsParagraph: the item is the last of its paragraph. An empty last line has no height in HTML (the
    // paragraph would vanish, and a reader would find nothing there), so it holds a line break, as editors
    // write an empty line.
    void Item(const SRichItem& item, bool endsParagraph, bool endsLine, std::string& out)
    {
        const bool link = !item.tag.empty() && (item.styleNo == kRichStyleHotPicture ||
                                                (item.IsText() && m_doc.styles.HasTextStyle(item.styleNo) &&
                                                 m_doc.styles.textStyles[item.styleNo].jump));
        if (link)
            out += "<a href=\"" + Escape(item.tag) + "\">";
        if (item.IsText())
        {
            out += SpanStart(item.styleNo);
            Text(item.text, endsLine, out);
            if (endsParagraph && m_lineStart)
                out += "<br>";
            out += "</span>";
        }
        else if (item.IsPicture())
        {
            Picture(item, out);
            m_lineStart = m_blankBefore = m_blankLast = false;
        }
        if (link)
            out += "</a>";
    }

    // The start tag of a span in a text style, made once per style of the document: runs by the dozen
    // share a handful of styles.
    const std::string& SpanStart(int styleNo)
    {
        if (!m_doc.styles.HasTextStyle(styleNo))
        {
            static const std::string plain = "<span style=\"" + TextCss(SRichTextStyle{}) + "\">";
            return plain;
        }
        const auto index = static_cast<std::size_t>(styleNo);
        if (m_spanStarts.size() <= index)
            m_spanStarts.resize(index + 1);
        std::string& start = m_spanStarts[index];
        if (start.empty())
            start = SpanStart(m_doc.styles.textStyles[index]);
        return start;
    }

    // The same for a style; the tags of the last styles met are kept for the thread, as the texts of a
    // book are exported one after another in the same few styles.
    static std::string SpanStart(const SRichTextStyle& style)
    {
        struct SSpanStart
        {
            SRichTextStyle style;
            std::string tag;
        };
        thread_local std::array<SSpanStart, 8> recent;
        thread_local std::size_t oldest = 0;
        for (const SSpanStart& known : recent)
            if (!known.tag.empty() && known.style == style)
                return known.tag;
        SSpanStart& added = recent[oldest];
        oldest = (oldest + 1) % recent.size();
        added.tag.clear();
        added.style = style;
        added.tag = "<span style=\"" + TextCss(style) + "\">";
        return added.tag;
    }

    void StartLine()
    {
        m_lineStart = true;
        m_blankBefore = false;
        m_blankLast = false;
    }

    // The text escaped, its blanks written so that a browser (and our importer) keeps them: a blank at
    // the start of a line or right after another blank is a no-break space, as quiz editors write them,
    // so a run of blanks alternates between the two and never collapses; the blanks that end a line (which
    // HTML drops) are preformatted, and so is a no-break space of the text where a reader takes one for a
    // kept blank (at a line's start or after a blank). The line state runs on over the spans of one line.
    void Text(const std::string& text, bool endsLine, std::string& out)
    {
        // The blanks that end the line.
        std::size_t lineEnd = text.size();
        if (endsLine)
            while (lineEnd > 0 && text[lineEnd - 1] == ' ')
                --lineEnd;
        for (std::size_t at = 0; at < lineEnd; ++at)
        {
            // Characters that need neither an escape nor the blank rule go over as one run.
            std::size_t end = at;
            while (end < lineEnd && !IsSpecial(text[end]))
                ++end;
            if (end != at)
            {
                out.append(text, at, end - at);
                m_blankBefore = m_blankLast = false;
                m_lineStart = false;
                if (end == lineEnd)
                    break;
                at = end;
            }
            const char ch = text[at];
            if (ch == '\t')
            {
                // A tab is white space to HTML, which would fold it into a blank: the run of tabs is
                // preformatted, so it shows as a gap and reads back as tabs.
                std::size_t tabs = at;
                while (tabs < lineEnd && text[tabs] == '\t')
                    ++tabs;
                out += kPreformatted;
                out.append(text, at, tabs - at);
                out += "</span>";
                at = tabs - 1;
                m_blankBefore = m_blankLast = false;
            }
            else if (ch == ' ')
            {
                const bool keep = m_lineStart || m_blankBefore;
                out += keep ? "&nbsp;" : " ";
                m_blankBefore = !keep;
                m_blankLast = true;
            }
            else if (ch == '\xC2' && at + 1 < lineEnd && text[at + 1] == '\xA0')
            {
                if (m_lineStart || m_blankLast)
                    (out += kPreformatted).append("\xC2\xA0</span>");
                else
                    out += "&nbsp;";
                ++at;
                m_blankBefore = m_blankLast = false;
            }
            else
            {
                AppendEscaped(out, ch);
                m_blankBefore = m_blankLast = false;
            }
            m_lineStart = false;
        }
        if (lineEnd < text.size())
        {
            (out += kPreformatted).append(text, lineEnd, text.size() - lineEnd) += "</span>";
            m_lineStart = false;
            m_blankBefore = false;
            m_blankLast = true;
        }
    }

    void Picture(const SRichItem& item, std::string& out)
    {
        if (item.picture.Empty())
            return;
        const std::filesystem::path folder = m_options.pictureFolder.empty()
                                                 ? std::filesystem::path(".")
                                                 : std::filesystem::path(m_options.pictureFolder);
        const std::string ext = Extension(item.picture.format);
        std::string name;
        std::error_code ec;
        for (;;)
        {
            name = m_options.picturePrefix + lf::sys::NumberText(++m_counter) + ext;
            if (!std::filesystem::exists(folder / name, ec))
                break;
        }
        if (lf::sys::WriteFileAtomically((folder / name).string(), item.picture.data))
        {
            if (m_written)
                m_written->push_back((folder / name).string());
        }
        else
            ok = false;
        out += "<img src=\"" + Escape(name) + "\"";
        if (item.width > 0)
            out += " width=\"" + lf::sys::NumberText(item.width) + "\"";
        if (item.height > 0)
            out += " height=\"" + lf::sys::NumberText(item.height) + "\"";
        out += " alt=\"\">";
    }

    void Table(const RichTable& table, std::string& out)
    {
        out += "<table border=\"" + lf::sys::NumberText(table.borderWidth) + "\" cellpadding=\"" +
               lf::sys::NumberText(table.cellPadding) + "\" cellspacing=\"" +
               lf::sys::NumberText(table.borderHSpacing) + "\"";
        if (table.bestWidth < 0)
            out += " width=\"" + lf::sys::NumberText(-table.bestWidth) + "%\"";
        else if (table.bestWidth > 0)
            out += " width=\"" + lf::sys::NumberText(table.bestWidth) + "\"";
        if (HasCssColor(table.color))
            out += " bgcolor=\"" + CssColor(table.color) + "\"";
        out += ">\n";
        for (const auto& row : table.rows)
        {
            out += "<tr>";
            for (const SRichCell& cell : row)
            {
                out += "<td";
                if (HasCssColor(cell.color))
                    out += " bgcolor=\"" + CssColor(cell.color) + "\"";
                if (cell.vAlign == RichCellVAlign::Top)
                    out += " valign=\"top\"";
                else if (cell.vAlign == RichCellVAlign::Center)
                    out += " valign=\"middle\"";
                else if (cell.vAlign == RichCellVAlign::Bottom)
                    out += " valign=\"bottom\"";
                if (cell.bestWidth > 0)
                    out += " width=\"" + lf::sys::NumberText(cell.bestWidth) + "\"";
                else if (cell.bestWidth < 0)
                    out += " width=\"" + lf::sys::NumberText(-cell.bestWidth) + "%\"";
                out += ">";
                Content(cell.content, out);
                out += "</td>";
            }
            out += "</tr>\n";
        }
        out += "</table>\n";
    }

    const RichDocument& m_doc;
    const SHtmlExportOptions& m_options;
    std::vector<std::string>* m_written;
    std::vector<std::string> m_spanStarts; // by text style number, empty until first used
    int m_counter = 0;
    bool m_lineStart = true;    // nothing written yet on the current line
    bool m_blankBefore = false; // the last character written was a blank that HTML collapses
    bool m_blankLast = false;   // the last character written reads back as a blank
};

} // namespace

bool ExportHtml(const RichDocument& doc, const SHtmlExportOptions& options, std::string& html,
                std::vector<std::string>* written)
{
    std::string body;
    const bool ok = ExportHtmlBody(doc, options, body, written);
    html = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>" + Escape(options.title) +
           "</title>\n</head>\n<body>\n" + body + "</body>\n</html>\n";
    return ok;
}

bool ExportHtmlBody(const RichDocument& doc, const SHtmlExportOptions& options, std::string& body,
                    std::vector<std::string>* written)
{
    Exporter exporter(doc, options, written);
    body.clear();
    exporter.Content(doc.content, body);
    return exporter.ok;
}

} // namespace lf
