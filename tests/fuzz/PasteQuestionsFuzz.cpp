// The many-questions paste parser, in two modes chosen by the input's first byte. With bit 7 set, the
// generator mode builds an exam of shapes from the input (GeneratedExam.h) and checks that every question
// comes back with exactly its own number, text, answers and shared texts, in order, and nothing else
// (LF_PASTE_FUZZ_MODE=generator or bytes
// keeps a campaign to one mode). Otherwise, the byte mode pastes the input's paragraphs (the input's
// shape: PastedLines.h) and checks these properties: every question made is in the book with one undo entry,
// numbered with digits and "." only, its answers numbered upwards from 1 and all wrong; a parse that answers
// true made at least one question; and no answer goes into another question's text: the shared text in front
// of a question never holds the label that the question before it would have taken next, unless that question
// has it in front too; no answer holds a paragraph that opens a question (a question number in any form,
// "2.", "2)" or "2 ", with the first answer label after it), and no shared text holds the label paragraph
// after such a one (checked where no header line or passage instruction can have ended a question early and
// no pasted paragraph holds a control character, the latter two where no two pasted paragraphs read the
// same); and a question's text does not begin with its number's
// ")".
#include "interchange/parsers/PasteDocument.h"
#include "interchange/parsers/PasteParsers.h"
#include "model/collection/Itemsarray.h"
#include "model/items/Datatypes.h"
#include "platform/richtext/RichDocument.h"
#include "platform/richtext/RichTextOps.h"
#include "platform/sys/TextCase.h"
#include "platform/sys/Utf8Text.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/GeneratedExam.h"
#include "tests/fuzz/PastedLines.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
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
                if (detail::IsLabelled(trimmed, next) &&
                    std::find(pasted.begin(), pasted.end(), trimmed) != pasted.end() &&
                    std::find(before.begin(), before.end(), *paragraph) == before.end())
                    lf::fuzz::Fail("an answer went in front of the next question: " + *paragraph);
            }
        }
        before = paragraphs;
    }
}

// The pasted paragraphs that open a question: a question number in any form ("2.", "2)", "2 R?") with
// the first answer label after it, after any empty paragraphs; and the label paragraphs that follow them.
// No answer holds the first, no shared text the second, and the question made of the first does not begin
// with its number's ")". Answers and shared texts are compared by
// their paragraphs' texts, so only where no two pasted paragraphs read the same.
void CheckQuestionsKeepTheirNumbers(CItemsArray2& items, const SParserOptions& options,
                                    const detail::CPasteDocument& pasted)
{
    const std::vector<detail::SPasteParagraph>& paragraphs = pasted.Paragraphs();
    std::vector<std::string> seen;
    std::vector<std::string> openers;
    std::vector<std::string> firstLabels;
    std::vector<std::string> delimited; // an opener's text after its number, starting with its ")"
    for (std::size_t i = 0; i < paragraphs.size(); ++i)
    {
        const std::string trimmed(paragraphs[i].Trimmed());
        if (trimmed.empty())
            continue;
        if (std::find(seen.begin(), seen.end(), trimmed) != seen.end())
            return;
        seen.push_back(trimmed);
        if (detail::QuestionNumber(trimmed).empty())
            continue;
        for (std::size_t next = i + 1; next < paragraphs.size(); ++next)
        {
            const std::string_view after = paragraphs[next].Trimmed();
            if (after.empty() && !paragraphs[next].hasOther)
                continue;
            if (detail::IsLabelled(after, options.Label(1)))
            {
                openers.push_back(trimmed);
                firstLabels.emplace_back(after);
                const std::string_view number = detail::LeadingNumber(trimmed);
                const std::string_view rest = std::string_view(trimmed).substr(number.size());
                if (!number.empty() && number.back() != '.' && rest.starts_with(')'))
                    delimited.emplace_back(Trim(rest));
            }
            break;
        }
    }
    lf::RichDocument view;
    for (int i = 0; i < items.GetCount(); ++i)
    {
        CBaseItem* question = items.GetItem(i);
        for (int a = 0; a < question->GetAnswerCount(); ++a)
        {
            SAnswerItem* answer = nullptr;
            if (!question->GetAnswer(a, answer) || !answer)
                continue;
            // Its first paragraph is what follows its own label.
            const std::vector<std::string> texts = ParagraphsOf(answer->AnswerText, view);
            for (auto paragraph = texts.begin() + 1; paragraph < texts.end(); ++paragraph)
                if (std::find(openers.begin(), openers.end(), Trim(*paragraph)) != openers.end())
                    lf::fuzz::Fail("an answer holds the question after it: " + *paragraph);
        }
        const std::vector<std::string> texts = ParagraphsOf(question->GetQuestionText(), view);
        const auto shared = std::find(texts.rbegin(), texts.rend(), kSeparator).base();
        if (shared != texts.end() &&
            std::find(delimited.begin(), delimited.end(), Trim(*shared)) != delimited.end())
            lf::fuzz::Fail("a question's text keeps its number's delimiter: " + *shared);
        for (auto paragraph = texts.begin(); paragraph < shared; ++paragraph)
            if (std::find(firstLabels.begin(), firstLabels.end(), Trim(*paragraph)) != firstLabels.end())
                lf::fuzz::Fail("an answer went in front of a later question: " + *paragraph);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    lf::fuzz::Scratch(); // the log of the parser's steps goes there
    if (size == 0)
        return 0;
    // A campaign may keep to one mode: LF_PASTE_FUZZ_MODE=generator or bytes.
    static const std::string mode = []
    {
        const char* m = std::getenv("LF_PASTE_FUZZ_MODE");
        return m ? std::string(m) : std::string();
    }();
    if (mode == "generator" || (mode != "bytes" && lf::fuzz::IsGeneratedExam(data, size)))
    {
        const lf::fuzz::SGeneratedExam exam = lf::fuzz::GenerateExam(data, size);
        const std::string difference = lf::fuzz::ParseDifference(exam);
        if (!difference.empty())
        {
            std::string pasted;
            for (const std::string& line : exam.lines)
                pasted += "\n  [" + line + "]";
            lf::fuzz::Fail(difference + "\npasted:" + pasted);
        }
        return 0;
    }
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
    // Compared by their paragraphs' texts: only where a stored text keeps the pasted paragraphs as they
    // were (no control character, which a stored text may turn into a line break of its own; the second
    // check only with UTF-8).
    const std::string_view lines(reinterpret_cast<const char*>(data) + 1, size - 1);
    const bool noControl = std::none_of(
        lines.begin(), lines.end(),
        [](char ch) { return static_cast<unsigned char>(ch) < 0x20 && ch != '\n' && ch != '\t'; });
    if (!mayEndEarly && noControl)
    {
        CheckAnswersStayInTheirQuestion(items, options, pasted);
        if (lf::sys::IsValidUtf8(lines))
            CheckQuestionsKeepTheirNumbers(items, options, detail::CPasteDocument(doc));
    }
    return 0;
}
