// The pasted text of the paste parsers' fuzz inputs, read the same way by the fuzz target and by the tests
// that keep its findings. The input's first byte picks the answer labels; every following line is a
// paragraph, its first character saying how it looks: "*" bold, "/" italic, "+" a run that continues the
// paragraph before, "#" a picture, anything else plain text.
#pragma once

#include "interchange/parsers/PasteParsers.h"
#include "platform/richtext/RichDocument.h"
#include "platform/richtext/RichTextOps.h"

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

// The plain text of a stored text, its paragraphs joined by "|".
inline std::string JoinedParagraphs(const std::string& stored)
{
    lf::RichDocument view;
    std::string plain;
    GetPlainTextFromXML(stored, view, plain, false);
    std::string joined;
    for (std::size_t i = 0; i < plain.size(); ++i)
    {
        if (plain.compare(i, 2, "\r\n") == 0)
        {
            joined += '|';
            ++i;
        }
        else
            joined += plain[i];
    }
    return joined;
}

} // namespace lf::fuzz
