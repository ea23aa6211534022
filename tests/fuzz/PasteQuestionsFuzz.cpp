// The many-questions paste parser over pasted paragraphs. The input's first byte picks the answer labels;
// every following line is a paragraph, its first character saying how it looks: "*" bold, "/" italic,
// "+" a run that continues the paragraph before, "#" a picture, anything else plain text. Properties: every
// question made is in the book with one undo entry, numbered with digits and "." only, its answers
// numbered upwards from 1 and all wrong; a parse that answers true made at least one question.
#include "interchange/parsers/PasteParsers.h"
#include "model/collection/Itemsarray.h"
#include "model/items/Datatypes.h"
#include "platform/richtext/RichDocument.h"
#include "tests/fuzz/FuzzSupport.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace
{

int Style(lf::RichDocument& doc, bool bold, bool italic)
{
    lf::SRichTextStyle style = doc.styles.textStyles.at(0);
    style.bold = bold;
    style.italic = italic;
    return doc.styles.FindOrAddTextStyle(style);
}

void AddLine(lf::RichDocument& doc, std::string_view line)
{
    const char kind = line.empty() ? '\0' : line.front();
    const std::string rest(line.empty() ? line : line.substr(1));
    switch (kind)
    {
    case '*':
        doc.content.AddText(rest, Style(doc, true, false), 0, true);
        break;
    case '/':
        doc.content.AddText(rest, Style(doc, false, true), 0, true);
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    lf::fuzz::Scratch(); // the log of the parser's steps goes there
    if (size == 0)
        return 0;
    SParserOptions options;
    options.numberingType = data[0] & 1;
    options.numberingFormat = (data[0] >> 1) % 3;
    lf::RichDocument doc;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    for (std::size_t start = 0; start <= text.size();)
    {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        AddLine(doc, text.substr(start, end - start));
        start = end + 1;
    }

    CItemsArray2 items;
    items.SetCurrentMode(eamEditMode, true);
    const SParseResult result =
        ParseAndInsertQuestionsFromClipboard(doc, nullptr, false, {items, options, {}});

    if (result.made != items.GetCount() || result.made != items.GetBackupItem().GetCount())
        lf::fuzz::Fail("the questions made, the book and the undo history do not agree");
    if (result.ok && result.made == 0)
        lf::fuzz::Fail("the parse succeeded without a question");
    for (int i = 0; i < items.GetCount(); ++i)
    {
        CBaseItem* question = items.GetItem(i);
        if (question->GetLayersStr().find_first_not_of("0123456789.") != std::string::npos)
            lf::fuzz::Fail("a question number holds more than digits and points: " +
                           question->GetLayersStr());
        std::int32_t id = 0;
        for (int a = 0; a < question->GetAnswerCount(); ++a)
        {
            SAnswerItem* answer = nullptr;
            if (!question->GetAnswer(a, answer) || !answer || answer->ID <= id || answer->Correct != "0")
                lf::fuzz::Fail("the answers of a question are not numbered upwards or not all wrong");
            id = answer->ID;
        }
    }
    return 0;
}
