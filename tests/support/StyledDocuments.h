// Documents of one styled run each, every one with a text style of its own added to its sheet: what the
// writers and readers that keep the styles of the last texts at hand must never mix up.
#pragma once

#include "platform/richtext/RichDocument.h"

#include <string>
#include <vector>

namespace lf::test
{

// count documents holding text in the n-th's own style: firstSize + n points, bold when n is even.
inline std::vector<RichDocument> StyledDocuments(int count, int firstSize, const std::string& text)
{
    std::vector<RichDocument> docs;
    for (int n = 0; n < count; ++n)
    {
        RichDocument& doc = docs.emplace_back();
        SRichTextStyle style = doc.styles.textStyles[0];
        style.size = firstSize + n;
        style.bold = n % 2 == 0;
        doc.content.AddText(text, doc.styles.FindOrAddTextStyle(style), 0);
    }
    return docs;
}

} // namespace lf::test
