/*
 * Gives the clipboard parsers a paragraph view of a rich document, along with string helpers for
 * reading numbers and labels. The constructor groups the view's items into paragraphs once,
 * joining each paragraph's text runs and recording where every run begins in the joined text.
 * PositionAt maps an index in that text back to an item and a 1-based offset, and the other
 * position methods build the ranges that HasContent and ToXML take. ToXML works by setting the
 * view's selection, which the destructor puts back to the one read at construction. The free
 * helpers count every byte up to space, and the two-byte no-break space, as blank.
 */
#include "interchange/parsers/PasteDocument.h"

#include "platform/richtext/RichTextOps.h"
#include "platform/sys/TextCase.h"
#include "platform/sys/TextTrim.h"

#include <algorithm>

namespace lf::parsers::detail
{

namespace
{

bool IsBlankChar(char ch)
{
    // The cast keeps bytes of UTF-8 sequences (0x80 and up) visible even where char is signed;
    // every control character counts as blank.
    return static_cast<unsigned char>(ch) <= ' ';
}

bool HasVisible(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char ch) { return !IsBlankChar(ch); });
}

} // namespace

std::string_view SPasteParagraph::Trimmed() const
{
    return TrimBlanks(text);
}

std::size_t SPasteParagraph::FirstVisible() const
{
    return SkipBlanks(text, 0);
}

CPasteDocument::CPasteDocument(lf::RichDocument& view) : m_View(view), m_KeptSelection(view.selection)
{
    const auto& items = view.content.items;
    for (int i = 0; i < static_cast<int>(items.size()); ++i)
    {
        const lf::SRichItem& item = items[static_cast<std::size_t>(i)];
        // The first item opens a paragraph even without the new-paragraph flag, so every item
        // belongs to one. Example: runs "  " (new paragraph), "Hi" and a picture give text "  Hi",
        // runs (0,0) and (1,2), contentItem 1 and hasOther true.
        if (m_Paragraphs.empty() || item.newParagraph)
        {
            m_Paragraphs.emplace_back();
            m_Paragraphs.back().first = i;
        }
        SPasteParagraph& paragraph = m_Paragraphs.back();
        paragraph.last = i;
        if (item.IsText())
        {
            if (!item.text.empty())
                paragraph.runs.emplace_back(i, paragraph.text.size());
            paragraph.text += item.text;
            if (paragraph.contentItem < 0 && HasVisible(item.text))
                paragraph.contentItem = i;
        }
        else
        {
            paragraph.hasOther = true;
            if (paragraph.contentItem < 0)
                paragraph.contentItem = i;
        }
    }
}

CPasteDocument::~CPasteDocument()
{
    // ToXML overwrites the view's selection; restoring the one read at construction leaves the
    // view as the caller had it.
    m_View.selection = m_KeptSelection;
}

lf::SRichPosition CPasteDocument::PositionAt(const SPasteParagraph& paragraph, std::size_t at) const
{
    if (paragraph.runs.empty())
        return StartOf(paragraph);
    for (const auto& [item, begin] : paragraph.runs)
    {
        const std::size_t size = m_View.content.items[static_cast<std::size_t>(item)].text.size();
        // Text offsets are 1-based (1 is before the first character). With runs (0,0) of size 2
        // and (1,2), index 3 lies in item 1 and gives offset 2, before its second character.
        if (at < begin + size)
            return {item, static_cast<int>(at - begin) + 1};
    }
    const int lastRun = paragraph.runs.back().first;
    return {lastRun,
            static_cast<int>(m_View.content.items[static_cast<std::size_t>(lastRun)].text.size()) + 1};
}

lf::SRichPosition CPasteDocument::After(const SPasteParagraph& paragraph) const
{
    // Offset 0 stands before an item; the last paragraph has no next item, so the document end is
    // used.
    if (paragraph.last + 1 < m_View.ItemCount())
        return {paragraph.last + 1, 0};
    return End();
}

lf::SRichPosition CPasteDocument::End() const
{
    if (m_View.content.Empty())
        return {0, 0};
    const int last = m_View.ItemCount() - 1;
    const lf::SRichItem& item = m_View.content.items[static_cast<std::size_t>(last)];
    // Past the last character of a text item (size + 1), or past a non-text item (1).
    return {last, item.IsText() ? static_cast<int>(item.text.size()) + 1 : 1};
}

lf::SRichPosition CPasteDocument::SkipBlankRuns(lf::SRichPosition at) const
{
    const auto& items = m_View.content.items;
    int i = at.item;
    while (i + 1 < m_View.ItemCount() && items[static_cast<std::size_t>(i)].IsText() &&
           !HasVisible(items[static_cast<std::size_t>(i)].text))
        ++i;
    return i == at.item ? at : lf::SRichPosition{i, 0};
}

bool CPasteDocument::HasContent(lf::SRichPosition start, lf::SRichPosition end) const
{
    if (end <= start || m_View.content.Empty())
        return false;
    const auto& items = m_View.content.items;
    const int from = std::max(start.item, 0);
    const int to = std::min(end.item, m_View.ItemCount() - 1);
    for (int i = from; i <= to; ++i)
    {
        const lf::SRichItem& item = items[static_cast<std::size_t>(i)];
        if (item.IsText())
        {
            const int size = static_cast<int>(item.text.size());
            // a and b are 1-based offsets clamped into the item, and the characters from a up to b
            // - 1 are checked. Example: item "ab c" from offset 3 to offset 4 covers only the
            // blank, so it has no content.
            const int a = i == start.item ? std::clamp(start.offset, 1, size + 1) : 1;
            const int b = i == end.item ? std::clamp(end.offset, 1, size + 1) : size + 1;
            if (b > a && HasVisible(std::string_view(item.text).substr(a - 1, b - a)))
                return true;
        }
        else
        {
            // A non-text item counts unless the range starts after it (offset 1 or more on it) or
            // ends before it (offset 0 or less on it).
            const bool before = i == start.item && start.offset >= 1;
            const bool after = i == end.item && end.offset <= 0;
            if (!before && !after)
                return true;
        }
    }
    return false;
}

bool CPasteDocument::ToXML(lf::SRichPosition start, lf::SRichPosition end, bool removeBold, std::string& xml)
{
    m_View.selection = lf::SRichSelection{start, end};
    return RichSelectionToXML(m_View, xml, removeBold, true);
}

bool CPasteDocument::IsBold(int item) const
{
    if (item < 0 || item >= m_View.ItemCount())
        return false;
    const lf::SRichItem& run = m_View.content.items[static_cast<std::size_t>(item)];
    // The style number is checked before indexing, so an unknown style reads as not bold.
    return run.IsText() && m_View.styles.HasTextStyle(run.styleNo) &&
           m_View.styles.textStyles[static_cast<std::size_t>(run.styleNo)].bold;
}

bool CPasteDocument::IsItalic(int item) const
{
    if (item < 0 || item >= m_View.ItemCount())
        return false;
    const lf::SRichItem& run = m_View.content.items[static_cast<std::size_t>(item)];
    return run.IsText() && m_View.styles.HasTextStyle(run.styleNo) &&
           m_View.styles.textStyles[static_cast<std::size_t>(run.styleNo)].italic;
}

bool CPasteDocument::EndsBold(const SPasteParagraph& paragraph) const
{
    // Only the last run with visible text decides; a paragraph with none is not bold.
    for (auto run = paragraph.runs.rbegin(); run != paragraph.runs.rend(); ++run)
    {
        if (HasVisible(m_View.content.items[static_cast<std::size_t>(run->first)].text))
            return IsBold(run->first);
    }
    return false;
}

std::string_view LeadingNumber(std::string_view trimmed)
{
    std::size_t n = 0;
    while (n < trimmed.size() && ((trimmed[n] >= '0' && trimmed[n] <= '9') || trimmed[n] == '.'))
        ++n;
    return trimmed.substr(0, n);
}

std::string_view QuestionNumber(std::string_view trimmed)
{
    const std::string_view number = LeadingNumber(trimmed);
    // Examples: "2. Q" gives "2.", "2) Q" gives "2)" and "2 R?" gives "2 ", while "2" alone, "2x"
    // and ".5" give nothing.
    if (number.empty() || number.front() == '.')
        return {};
    if (number.back() == '.')
        return number;
    if (number.size() < trimmed.size() &&
        (trimmed[number.size()] == ')' || BlankSizeAt(trimmed, number.size()) > 0))
        return trimmed.substr(0, number.size() + 1);
    return {};
}

std::string_view NumberWithDelimiter(std::string_view trimmed)
{
    const std::string_view number = LeadingNumber(trimmed);
    if (number.empty() || number.back() == '.')
        return number;
    // Blanks may stand between the number and ")": "2 ) Q" gives "2 )" and "2 Q" gives "2", while
    // "2. Q" gives "2." without looking past it.
    const std::size_t after = SkipBlanks(trimmed, number.size());
    return after < trimmed.size() && trimmed[after] == ')' ? trimmed.substr(0, after + 1) : number;
}

std::string StoredNumber(std::string_view number)
{
    if (!number.empty() && number.back() == '.')
        number.remove_suffix(1);
    return std::string(number);
}

std::size_t BlankSizeAt(std::string_view text, std::size_t at)
{
    if (at >= text.size())
        return 0;
    if (IsBlankChar(text[at]))
        return 1;
    // A no-break space (U+00A0): web pages and word processors write one after a label or number.
    return text.substr(at, 2) == "\xC2\xA0" ? 2 : 0;
}

std::string_view TrimBlanks(std::string_view text)
{
    text = lf::sys::TrimView(text);
    // After TrimView, leading and trailing blanks and no-break spaces are stripped in any mix: a
    // no-break space, a space, "a" and a no-break space trim to "a".
    for (std::size_t size = BlankSizeAt(text, 0); size > 0; size = BlankSizeAt(text, 0))
        text.remove_prefix(size);
    while (!text.empty())
    {
        if (IsBlankChar(text.back()))
            text.remove_suffix(1);
        else if (text.ends_with("\xC2\xA0"))
            text.remove_suffix(2);
        else
            break;
    }
    return text;
}

std::size_t SkipBlanks(std::string_view text, std::size_t at)
{
    for (std::size_t size = BlankSizeAt(text, at); size > 0; size = BlankSizeAt(text, at))
        at += size;
    return std::min(at, text.size());
}

bool StartsWithLabel(std::string_view trimmed, std::string_view label)
{
    // Only the text is lower-cased, so a label must be given in lower case to match.
    return trimmed.size() >= label.size() && lf::sys::AsciiLower(trimmed.substr(0, label.size())) == label;
}

bool IsLabelled(std::string_view trimmed, std::string_view label)
{
    // Example: label "1." matches "1. one" and "1.", but not "1.5 kg", where "5" follows it.
    return StartsWithLabel(trimmed, label) &&
           (trimmed.size() == label.size() || BlankSizeAt(trimmed, label.size()) > 0);
}

} // namespace lf::parsers::detail
