// The many-questions paste parser over pasted paragraphs (the input's shape: PastedLines.h). Properties:
// every question made is in the book with one undo entry, numbered with digits and "." only, its answers
// numbered upwards from 1 and all wrong; a parse that answers true made at least one question; and no
// answer goes into another question's text: the shared text in front of a question never holds the
// label that the question before it would have taken next, unless that question has it in front too
// (checked where no header line or passage instruction can have ended a question early).
#include "interchange/parsers/PasteDocument.h"
#include "interchange/parsers/PasteParsers.h"
#include "model/collection/Itemsarray.h"
#include "model/items/Datatypes.h"
#include "platform/richtext/RichDocument.h"
#include "platform/richtext/RichTextOps.h"
#include "platform/sys/TextCase.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/PastedLines.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace
{

namespace detail = lf::parsers::detail;

constexpr std::string_view kSeparator = "***************";

std::vector<std::string> ParagraphsOf(const std::string& stored, lf::RichDocument& view)
{
    std::string plain;
    GetPlainTextFromXML(stored, view, plain, false);
    std::vector<std::string> paragraphs;
    for (std::size_t start = 0;;)
    {
        const std::size_t end = plain.find("\r\n", start);
        paragraphs.emplace_back(plain.substr(start, end - start));
        if (end == std::string::npos)
            return paragraphs;
        start = end + 2;
    }
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// The pasted paragraphs, trimmed; none when a paragraph could have ended a question before its next label:
// one that begins like a header line or a passage instruction (bold or not), or one that holds the
// separator.
std::vector<std::string> PastedParagraphs(lf::RichDocument& doc, bool& mayEndEarly)
{
    const detail::CPasteDocument pasted(doc);
    std::vector<std::string> texts;
    for (const detail::SPasteParagraph& paragraph : pasted.Paragraphs())
    {
        const std::string lower = lf::sys::LowerCase(paragraph.Trimmed());
        std::vector<std::int32_t> numbers;
        mayEndEarly = mayEndEarly || IsCommonHeader(lower, false) ||
                      GetPassageQuestionRange(lower, numbers) || lower.find(kSeparator) != std::string::npos;
        texts.emplace_back(paragraph.Trimmed());
    }
    return texts;
}

// A pasted paragraph that begins with the label the question before would have taken next (a line
// break inside a paragraph is no paragraph of its own) stands in front of a question only when that
// question had it in front too.
void CheckAnswersStayInTheirQuestion(CItemsArray2& items, const SParserOptions& options,
                                     const std::vector<std::string>& pasted)
{
    lf::RichDocument view;
    std::vector<std::string> before; // the paragraphs of the question before
    for (int i = 0; i < items.GetCount(); ++i)
    {
        const std::vector<std::string> paragraphs = ParagraphsOf(items.GetItem(i)->GetQuestionText(), view);
        // The shared texts stand before the last separator.
        const auto shared = std::find(paragraphs.rbegin(), paragraphs.rend(), kSeparator).base();
        if (i > 0 && shared != paragraphs.begin())
        {
            const std::string next = options.Label(items.GetItem(i - 1)->GetAnswerCount() + 1);
            for (auto paragraph = paragraphs.begin(); paragraph != shared - 1; ++paragraph)
            {
                const std::string trimmed(Trim(*paragraph));
                if (detail::StartsWithLabel(trimmed, next) &&
                    std::find(pasted.begin(), pasted.end(), trimmed) != pasted.end() &&
                    std::find(before.begin(), before.end(), *paragraph) == before.end())
                    lf::fuzz::Fail("an answer went in front of the next question: " + *paragraph);
            }
        }
        before = paragraphs;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    lf::fuzz::Scratch(); // the log of the parser's steps goes there
    if (size == 0)
        return 0;
    const SParserOptions options = lf::fuzz::PastedLinesOptions(data[0]);
    lf::RichDocument doc;
    lf::fuzz::AddPastedLines(doc, std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    bool mayEndEarly = false;
    const std::vector<std::string> pasted = PastedParagraphs(doc, mayEndEarly);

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
    if (!mayEndEarly)
        CheckAnswersStayInTheirQuestion(items, options, pasted);
    return 0;
}
