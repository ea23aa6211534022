// The pasted text of the paste parsers' fuzz inputs, read the same way by the fuzz target and by the tests
// that keep its findings. The input's first byte picks the answer labels; every following line is a
// paragraph, its first character saying how it looks: "*" bold, "/" italic, "+" a run that continues the
// paragraph before, "#" a picture, anything else plain text.
#pragma once

#include "interchange/parsers/PasteParsers.h"
#include "platform/richtext/RichDocument.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace lf::fuzz
{

// The labels the input's first byte picks: bit 0 the numbering type, the rest the format.
inline SParserOptions PastedLinesOptions(unsigned char first)
{
    SParserOptions options;
    options.numberingType = first & 1;
    options.numberingFormat = (first >> 1) % 3;
    return options;
}

inline int PastedLineStyle(lf::RichDocument& doc, bool bold, bool italic)
{
    lf::SRichTextStyle style = doc.styles.textStyles.at(0);
    style.bold = bold;
    style.italic = italic;
    return doc.styles.FindOrAddTextStyle(style);
}

inline void AddPastedLine(lf::RichDocument& doc, std::string_view line)
{
    const char kind = line.empty() ? '\0' : line.front();
    const std::string rest(line.empty() ? line : line.substr(1));
    switch (kind)
    {
    case '*':
        doc.content.AddText(rest, PastedLineStyle(doc, true, false), 0, true);
        break;
    case '/':
        doc.content.AddText(rest, PastedLineStyle(doc, false, true), 0, true);
        break;
    case '+':
        doc.content.AddText(rest, 0, 0, doc.content.Empty());
        break;
    case '#':
        doc.content.AddPicture({"GIF89a", "gif"}, 1, 1, 0, rest.empty());
        break;
    default:
        doc.content.AddText(std::string(line), 0, 0, true);
        break;
    }
}

// The paragraphs of the input after its first byte.
inline void AddPastedLines(lf::RichDocument& doc, std::string_view text)
{
    for (std::size_t start = 0; start <= text.size();)
    {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        AddPastedLine(doc, text.substr(start, end - start));
        start = end + 1;
    }
}

} // namespace lf::fuzz
