// Builds pasted documents paragraph by paragraph for the parser tests, and reads stored texts back.
#pragma once

#include "interchange/parsers/PasteParsers.h"
#include "platform/richtext/RichDocument.h"
#include "platform/richtext/RichTextOps.h"
#include "tests/fuzz/PastedLines.h"
#include "tests/model/BookBuilder.h"

#include <string>
#include <vector>

namespace lf::test
{

class PasteBuilder
{
public:
    PasteBuilder& line(const std::string& text) { return add(text, 0); }
    PasteBuilder& bold(const std::string& text) { return add(text, style(true, false)); }
    PasteBuilder& italic(const std::string& text) { return add(text, style(false, true)); }
    PasteBuilder& empty() { return add("", 0); }
    // A paragraph that holds only a picture.
    PasteBuilder& picture()
    {
        doc.content.AddPicture({"GIF89a", "gif"}, 1, 1, 0, true);
        return *this;
    }
    // Plain paragraphs; "" stands for an empty one.
    PasteBuilder& lines(const std::vector<std::string>& texts)
    {
        for (const std::string& text : texts)
            add(text, 0);
        return *this;
    }
    // A run that continues the last paragraph.
    PasteBuilder& more(const std::string& text, bool isBold = false)
    {
        doc.content.AddText(text, isBold ? style(true, false) : 0, 0, false);
        return *this;
    }
    lf::RichDocument doc;

private:
    int style(bool b, bool i)
    {
        lf::SRichTextStyle s = doc.styles.textStyles.at(0);
        s.bold = b;
        s.italic = i;
        return doc.styles.FindOrAddTextStyle(s);
    }
    PasteBuilder& add(const std::string& text, int styleNo)
    {
        doc.content.AddText(text, styleNo, 0, true);
        return *this;
    }
};

// The plain text of a stored text, paragraphs joined by "|".
inline std::string Plain(const std::string& xml)
{
    return lf::fuzz::JoinedParagraphs(xml);
}

// Whether any run of a stored text is bold.
inline bool AnyBold(const std::string& xml)
{
    lf::RichDocument view;
    SetXMLToRE(xml, view, true, false, false);
    for (const auto& item : view.content.items)
        if (item.IsText() && view.styles.HasTextStyle(item.styleNo) &&
            view.styles.textStyles[item.styleNo].bold && !item.text.empty())
            return true;
    return false;
}

// An Edit-phase book for the parsers to work in.
struct ParserBook
{
    ParserBook() { items.SetCurrentMode(eamEditMode, true); }
    SPasteParseContext Context(SParserOptions options = {})
    {
        return SPasteParseContext{items, options, [this](const std::string& m) { messages.push_back(m); }};
    }
    CBaseItem* Item(int index) { return items.GetItem(index); }
    BookSession session;
    CItemsArray2& items = session.items;
    std::vector<std::string> messages;
};

inline SParserOptions Letters(bool explanation = false, int separator = 0)
{
    SParserOptions o;
    o.numberingType = 1;
    o.numberingFormat = 0;
    o.feedbackExist = explanation;
    o.feedbackSeparator = separator;
    return o;
}

} // namespace lf::test
