// The numbered-exam parser: blocks that begin "Question #12 Torts", with labelled answers each followed
// by a paragraph that says whether it is correct.
#include "interchange/parsers/PasteDocument.h"
#include "interchange/parsers/PasteParsers.h"

#include "model/collection/Itemsarray.h"
#include "model/items/Datatypes.h"
#include "platform/sys/TextCase.h"
#include "platform/sys/TextTrim.h"

using lf::SRichPosition;
using lf::parsers::detail::CPasteDocument;
using lf::parsers::detail::SPasteParagraph;

namespace
{

namespace detail = lf::parsers::detail;

// Logged whenever a range to convert holds no content; the parse then stops and returns the result
// as it stands, with `ok` still false.
constexpr const char* kRangeFailure =
    "Tm_MainFrm::ParseAndInsertQuestionsFromClipboard() - 1 (Wrong selection range)";
// Compared case-sensitively against the start of the trimmed paragraph, so the space and '#' must
// be there.
constexpr std::string_view kHeaderWord = "Question #";

// 1-based place of the word in the text, 0 when it is absent.
std::size_t PlaceOf(const std::string& text, std::string_view word)
{
    // The 1-based place lets 0 mean absent. For example, "correct" is found inside "incorrect" at
    // index 2, which gives place 3.
    const std::size_t at = text.find(word);
    return at == std::string::npos ? 0 : at + 1;
}

} // namespace

SParseResult ParseAndInsertQuestionsMBEFromClipboard(lf::RichDocument& view, CBaseItem* item,
                                                     const SPasteParseContext& context)
{
    SParseResult result;
    CPasteDocument doc(view);
    if (doc.Empty())
        return result;
    CItemsArray2& items = context.items;

    std::string number;
    std::string chapter;
    int questionStart = -1; // item after the header line; -1 before the first header
    const SPasteParagraph* firstLabel = nullptr;
    // `n` counts the block's labels from 1, and `label` is the text expected for the n-th one.
    int n = 1;
    std::string label = context.options.Label(n);
    bool waiting = false;
    CBaseItem* open = nullptr;
    bool any = false;

    // The block's answers and their explanations become its explanation.
    const auto closeBlock = [&](SRichPosition end)
    {
        // Clearing `open` keeps later paragraphs from attaching to this block. `firstLabel` is
        // always set while `open` is non-null, because `open` is only assigned after it.
        CBaseItem* question = std::exchange(open, nullptr);
        const SRichPosition start = CPasteDocument::StartOf(*firstLabel);
        if (!doc.HasContent(start, end))
        {
            detail::LogParserStep(kRangeFailure);
            return false;
        }
        std::string xml;
        // A failed conversion leaves the question without feedback, but the block still counts as
        // closed.
        if (doc.ToXML(start, end, true, xml))
            question->SetGeneralFeedback(xml);
        return true;
    };

    const auto& paragraphs = doc.Paragraphs();
    for (std::size_t p = 0; p < paragraphs.size(); ++p)
    {
        const SPasteParagraph& paragraph = paragraphs[p];
        const bool atLast = p + 1 == paragraphs.size();
        const std::string_view trimmed = paragraph.Trimmed();
        const bool header = trimmed.starts_with(kHeaderWord);

        // The paragraph after an answer says whether it is right: "Correct" or "Incorrect" near its start.
        if (waiting && open && !trimmed.empty())
        {
            const std::string lower = lf::sys::LowerCase(trimmed);
            const std::size_t pc = PlaceOf(lower, "correct");
            const std::size_t pi = PlaceOf(lower, "incorrect");
            // The verdict is skipped only when both words are present and both start at place 6 or
            // later. For example, "Incorrect." gives pi 1 and pc 3, so the answer gets "0".
            // "Correct, B is incorrect" gives pc 1 and pi beyond 5, so it gets "1".
            if (!(pc >= 6 && pi >= 6))
            {
                SAnswerItem* answer = nullptr;
                // The verdict goes to the answer added last.
                if (open->GetAnswer(open->GetAnswerCount() - 1, answer))
                    answer->Correct = pc >= 1 && pc <= 5 && !(pi >= 1 && pi <= 5) ? "1" : "0";
                // This runs after every verdict, so the choice kind follows the right answers
                // counted so far.
                detail::SetChoiceKindByRightAnswers(*open);
                waiting = false;
            }
        }

        // The header's paragraph start ends the previous block. If that range is empty, the whole
        // parse stops.
        if (open && header && !closeBlock(CPasteDocument::StartOf(paragraph)))
            return result;

        if (header)
        {
            // For example, "Question #12 - Torts" gives rest "12 - Torts", number "12" and name "-
            // Torts". The loop below strips the dash and blanks, leaving "Torts". "Question #12"
            // alone gives "Unfiled".
            const std::string_view rest = lf::sys::TrimView(trimmed.substr(kHeaderWord.size()));
            const std::string_view digits = detail::LeadingNumber(rest);
            number = std::string(digits);
            std::string_view name = lf::sys::TrimView(rest.substr(digits.size()));
            while (!name.empty() && (name.front() == '-' || static_cast<unsigned char>(name.front()) <= ' '))
                name.remove_prefix(1);
            chapter = name.empty() ? "Unfiled" : std::string(name);
            // `questionStart` is the item after the header. A header in the last paragraph leaves
            // it at -1, so no label can follow.
            questionStart = atLast ? -1 : paragraph.last + 1;
            n = 1;
            label = context.options.Label(n);
            firstLabel = nullptr;
            waiting = false;
            continue;
        }

        // Label paragraphs before the first header line belong to no block and are passed over.
        if (questionStart >= 0 && detail::StartsWithLabel(trimmed, label))
        {
            const std::size_t labelAt = paragraph.FirstVisible();
            if (n == 1)
            {
                firstLabel = &paragraph;
                // The question text runs from the first non-blank item after the header to the
                // first label's paragraph.
                const SRichPosition start = doc.SkipBlankRuns({questionStart, 0});
                const SRichPosition end = CPasteDocument::StartOf(paragraph);
                if (!doc.HasContent(start, end))
                {
                    detail::LogParserStep(kRangeFailure);
                    return result;
                }
                std::string xml;
                if (doc.ToXML(start, end, false, xml))
                {
                    // The caller's item is used by the first question only. Later questions get
                    // new items in the category named by the header, which is added when missing.
                    CBaseItem* question = std::exchange(item, nullptr);
                    if (!question)
                    {
                        const std::int32_t row = items.GetOrAddCategoryByName(chapter);
                        question = detail::MakeParsedQuestion(items, items.GetCategoryIDAt(row));
                        if (question)
                            ++result.made;
                    }
                    if (question)
                    {
                        question->SetLayersStr(number);
                        question->SetQuestionText(xml);
                        open = question;
                        any = true;
                    }
                }
            }
            // When the question text failed to convert, `open` stays null and labels are still
            // counted, but no answers are stored.
            if (open)
            {
                // An answer is its label paragraph only, from after the label and its blanks to
                // the paragraph's end. It is stored as wrong until a verdict follows.
                const SRichPosition start =
                    doc.PositionAt(paragraph, detail::SkipBlanks(paragraph.text, labelAt + label.size()));
                const SRichPosition end = doc.After(paragraph);
                if (!doc.HasContent(start, end))
                {
                    detail::LogParserStep(kRangeFailure);
                    return result;
                }
                std::string xml;
                if (doc.ToXML(start, end, true, xml))
                {
                    SAnswerItem answer;
                    // IDs start at 0: the first label gives answer 0.
                    answer.ID = n - 1;
                    answer.AnswerText = xml;
                    answer.Correct = "0";
                    open->AddAnswer(answer);
                    waiting = true;
                }
            }
            // The next label is expected even when this answer was not stored.
            ++n;
            label = context.options.Label(n);
        }

        // The last block runs to the end of the text, its last answer included.
        if (open && atLast && !closeBlock(doc.End()))
            return result;
    }
    // `ok` is set only when some question got its text and every range check passed.
    result.ok = any;
    return result;
}
