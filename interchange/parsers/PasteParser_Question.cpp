// The single-question parser: a numbered question, its labelled answers and an optional explanation.
#include "interchange/parsers/PasteDocument.h"
#include "interchange/parsers/PasteParsers.h"

#include "model/collection/Itemsarray.h"
#include "model/items/Datatypes.h"

using lf::SRichPosition;
using lf::parsers::detail::CPasteDocument;
using lf::parsers::detail::SPasteParagraph;

namespace
{

namespace detail = lf::parsers::detail;

// Each log line is this prefix followed by a step code.
constexpr const char* kSingleParseLogPrefix = "Tm_MainFrm::ParseAndInsertQuestionFromClipboard() - ";

void AddParsedAnswer(CBaseItem& item, int id, const std::string& text, bool right)
{
    SAnswerItem answer;
    answer.ID = id;
    answer.AnswerText = text;
    answer.Correct = right ? "1" : "0";
    item.AddAnswer(answer);
}

} // namespace

SParseResult ParseAndInsertQuestionFromClipboard(lf::RichDocument& view, CBaseItem* item,
                                                 const SPasteParseContext& context)
{
    SParseResult result;
    CPasteDocument doc(view);
    if (doc.Empty())
        return result;
    const SParserOptions& options = context.options;

    // `partStart` marks where the part still open begins: the question text, then each answer in
    // turn.
    bool firstPending = true;
    std::string number;
    SRichPosition partStart{0, 0};
    int n = 1;
    std::string label = options.Label(n);
    // `bold` holds whether the last label paragraph ended bold; it marks the answer starting there
    // as right.
    bool bold = false;
    // `emptyCount` stays -1 until the first label, then counts empty paragraphs after the latest
    // label.
    int emptyCount = -1;
    bool explanationFound = false;
    SRichPosition explanationStart;
    bool created = false;

    const auto& paragraphs = doc.Paragraphs();
    for (std::size_t p = 0; p < paragraphs.size(); ++p)
    {
        const SPasteParagraph& paragraph = paragraphs[p];
        const std::string_view trimmed = paragraph.Trimmed();
        // This is captured before the update, so the opening paragraph is never tested as a label.
        const bool firstWasPending = firstPending;

        // The first paragraph with visible text opens the question; its number goes to LayersStr. It is
        // never read as an answer, even when it begins with a label.
        if (firstPending && !trimmed.empty())
        {
            firstPending = false;
            const std::size_t visible = paragraph.FirstVisible();
            const std::string_view digits = detail::NumberWithDelimiter(trimmed);
            number = detail::StoredNumber(detail::LeadingNumber(trimmed));
            // The question text starts after the characters `NumberWithDelimiter` returns and the
            // blanks after them.
            partStart =
                doc.PositionAt(paragraph, detail::SkipBlanks(paragraph.text, visible + digits.size()));
        }

        // The first label ends the question text, and each later label ends the answer opened by
        // the label before it.
        if (!firstWasPending && detail::StartsWithLabel(trimmed, label))
        {
            const std::size_t labelAt = paragraph.FirstVisible();
            const SRichPosition partEnd = doc.PositionAt(paragraph, labelAt);
            // An empty part stops the parse; an item already made stays counted in `result.made`.
            if (!doc.HasContent(partStart, partEnd))
            {
                detail::LogParserStep(std::string(kSingleParseLogPrefix) + "1 (clear space or layer)");
                return result;
            }
            // Each label restarts the search, so only the empty paragraphs after the last label
            // decide where the explanation begins.
            emptyCount = 0;
            explanationFound = false;

            std::string xml;
            if (n == 1)
            {
                if (doc.ToXML(partStart, partEnd, false, xml))
                {
                    if (!item)
                    {
                        item = detail::MakeParsedQuestion(context.items,
                                                          detail::ChapterForNewQuestions(context.items));
                        if (item)
                            ++result.made;
                    }
                    if (item)
                    {
                        item->SetLayersStr(number);
                        item->SetQuestionText(xml);
                        created = true;
                    }
                }
            }
            else
            {
                // IDs start at 1 here. At label 2, the answer of label 1 is stored with ID 1 and
                // the bold flag read at label 1.
                if (item && doc.ToXML(partStart, partEnd, true, xml))
                    AddParsedAnswer(*item, n - 1, xml, bold);
            }
            bold = doc.EndsBold(paragraph);
            partStart = doc.PositionAt(paragraph, detail::SkipBlanks(paragraph.text, labelAt + label.size()));
            ++n;
            label = options.Label(n);
        }

        // Where the explanation begins: after the label paragraph itself (separator 0) or at the N-th
        // empty paragraph after the last label (separator N); earlier empty paragraphs stay in the answer.
        if (options.feedbackExist && n > 1)
        {
            if (paragraph.IsEmpty())
                ++emptyCount;
            if (!explanationFound && emptyCount == options.feedbackSeparator)
            {
                if (emptyCount == 0)
                    explanationStart = doc.After(paragraph);
                else
                    explanationStart = CPasteDocument::StartOf(paragraph);
                explanationFound = true;
            }
        }
    }

    // Nothing is finished when no label came or the question text failed to convert.
    if (!created || !item)
        return result;

    std::string xml;
    // The last answer ends where the explanation begins. When that range is empty, the else branch
    // puts everything after the last label into the answer.
    if (options.feedbackExist && explanationFound && doc.HasContent(partStart, explanationStart))
    {
        if (doc.ToXML(partStart, explanationStart, true, xml))
            AddParsedAnswer(*item, n - 1, xml, bold);
        const SRichPosition start = doc.SkipBlankRuns(explanationStart);
        const SRichPosition end = doc.End();
        // An empty explanation stops the parse without `ok`, although the last answer was already
        // added.
        if (!doc.HasContent(start, end))
        {
            detail::LogParserStep(std::string(kSingleParseLogPrefix) + "4 (feedback)");
            return result;
        }
        // A failed conversion stores empty feedback.
        if (!doc.ToXML(start, end, false, xml))
            xml.clear();
        item->SetGeneralFeedback(xml);
    }
    else
    {
        const SRichPosition end = doc.End();
        if (!doc.HasContent(partStart, end))
        {
            detail::LogParserStep(std::string(kSingleParseLogPrefix) + "5 (last answer)");
            return result;
        }
        if (doc.ToXML(partStart, end, true, xml))
            AddParsedAnswer(*item, n - 1, xml, bold);
    }
    // The choice kind is set once, from all the stored answers.
    detail::SetChoiceKindByRightAnswers(*item);
    result.ok = true;
    return result;
}
