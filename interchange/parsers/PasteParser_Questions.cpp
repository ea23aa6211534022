// The many-questions parser: numbered questions with their labelled answers, bold chapter and section
// headers, shared header text and italic passage instructions.
#include "interchange/parsers/PasteDocument.h"
#include "interchange/parsers/PasteParsers.h"

#include "model/collection/Itemsarray.h"
#include "model/items/Datatypes.h"
#include "platform/richtext/RichTextOps.h"
#include "platform/sys/NumberText.h"
#include "platform/sys/TextCase.h"

#include <algorithm>
#include <utility>
#include <vector>

using lf::SRichPosition;
using lf::parsers::detail::CPasteDocument;
using lf::parsers::detail::EPasteRead;
using lf::parsers::detail::EPasteWhere;
using lf::parsers::detail::SPasteParagraph;

namespace
{

namespace detail = lf::parsers::detail;

constexpr const char* kLogPrefix = "Tm_MainFrm::ParseAndInsertQuestionsFromClipboard() - ";
// Stands between the shared texts and the question they are put in front of.
constexpr const char* kSharedTextSeparator = "***************";

void AddWrongAnswer(CBaseItem& item, int id, const std::string& text)
{
    SAnswerItem answer;
    answer.ID = id;
    answer.AnswerText = text;
    answer.Correct = "0";
    item.AddAnswer(answer);
}

// The state of one run: what belongs to the current question, and the shared texts, passage numbers and
// chapter count that carry over from one question to the next.
class CQuestionsParser
{
public:
    // With roles, each paragraph's role is written there as it is read (SPastedParagraphRole).
    CQuestionsParser(CPasteDocument& doc, CBaseItem* item, bool single, const SPasteParseContext& context,
                     std::vector<SPastedParagraphRole>* roles = nullptr)
        : m_Doc(doc), m_Item(item), m_Single(single), m_Context(context),
          m_FirstLabel(context.options.Label(1)), m_Described(roles), m_Label(m_FirstLabel)
    {
    }

    SParseResult Run();

private:
    SParseResult ReadParagraphs();
    // Every paragraph of the paste that is not blank went into a question or was left out: the count of
    // those left out and what they were go into the result, and a paragraph that is neither makes the parse
    // fail.
    void Account();
    // The paragraphs the range covers are in a question (or in the shared text in front of questions).
    void Place(SRichPosition start, SRichPosition end);
    void PlaceParagraph(std::size_t index);
    // The paragraph is in no question; what says what it was.
    void LeaveOut(std::size_t index, const std::string& what);
    // The text in front of the next questions seen since the last question (from m_HeaderStart up to the
    // paragraph at index) is left out.
    void LeaveOutPending(std::size_t index, const std::string& what);
    enum class EStep
    {
        Next,   // go on with the next paragraph
        Again,  // look at the same paragraph again as the start of the next question
        Stop,   // a step failed
        Finish, // single mode: the first question is complete
    };

    EStep Examine(std::size_t index);
    EStep ExamineFirst(std::size_t index);
    EStep ExamineInAnswer(std::size_t index);
    // An empty paragraph, or one that holds only blanks.
    bool IsBlank(std::size_t index) const;
    // The next paragraph after the one at index that is not blank; the number of paragraphs when none is.
    std::size_t NextNotBlank(std::size_t index) const;
    // The paragraph at index as the rule sees it, without the look-ahead of an answer.
    detail::SPasteLook LookAt(std::size_t index);
    // The rule (ReadParagraphAt) for the paragraph at index, with the parser standing where.
    EPasteRead Read(EPasteWhere where, std::size_t index);
    // A bold header line or a passage instruction.
    bool OpensHeader(std::size_t index);
    // A paragraph with text, bold from its first visible character to its last, that holds no answer key.
    bool IsBoldLine(std::size_t index) const;
    // In an answer, the next expected label comes after the paragraph at index before anything opens a
    // question (an answer's second paragraph, a picture on a line of its own, a numbered line, a header).
    // Remembers where that label stands, so the paragraphs up to it are not looked through again.
    bool NextLabelAhead(std::size_t index);
    // A bold line that begins with a chapter, passage or section word.
    bool IsHeaderLine(const SPasteParagraph& paragraph, std::string_view trimmed) const;
    // An italic line that names the questions a passage is for ("Use the following information to answer
    // questions 2 through 3."); those numbers are read into numbers.
    bool IsPassageInstruction(const SPasteParagraph& paragraph, const std::string& lower,
                              std::vector<std::int32_t>& numbers) const;
    bool TakeHeader(const SPasteParagraph& paragraph);
    EStep OpenAnswer(const SPasteParagraph& paragraph);
    // The question's text ends before the paragraph at index (the end of the text when there is none),
    // and no answer label came: it is kept as a question of its own without answers, when the paste has a
    // question with answers at all.
    EStep StoreWithoutAnswers(std::size_t index);
    // The current answer ends before the paragraph at index and with it the question.
    EStep EndQuestion(std::size_t index);
    void StoreQuestion(const std::string& questionXml);
    void ResetQuestion();

    CPasteDocument& m_Doc;
    CBaseItem* m_Item; // the caller's item, taken by the first question
    bool m_Single;
    const SPasteParseContext& m_Context;
    SParseResult m_Result;
    const std::string m_FirstLabel;
    // The reading of the paste's numbering: a role per paragraph, and for each paragraph the next one after
    // it that is a question or an answer (the number of paragraphs when none is).
    std::vector<detail::EPasteRole> m_Roles;
    std::vector<std::size_t> m_NextRoled;
    // Some paragraph is an answer; without one the paste makes nothing.
    bool m_AnyLabelled = false;
    std::vector<signed char> m_Headers; // per paragraph: 1 a header line or passage instruction, -1 not known

    // The role of the paragraph at index where the parser now stands after reading it.
    std::string RoleAt(std::size_t index) const;
    void Describe(std::size_t index, const std::string& role);

    std::vector<SPastedParagraphRole>* m_Described;
    std::size_t m_QuestionAt = 0; // the paragraph that opened the current question
    std::size_t m_AnswerAt = 0;   // the paragraph that opened the current answer
    // What became of each paragraph: 0 not yet known, 1 in a question, 2 left out.
    std::vector<signed char> m_Fate;
    std::vector<std::size_t> m_ParagraphOfItem;
    std::string m_EndedNumber; // the number of the question whose last answer ended last, as stored

    // Carried over between questions.
    std::int32_t m_ChapterCount = 0;
    std::string m_CommonXMLStr;
    std::string m_AdditionalXMLStr;
    std::vector<std::int32_t> m_PassageNumbers;

    // The current question.
    EPasteWhere m_Where = EPasteWhere::BeforeQuestion;
    bool m_HeaderPending = false;
    int m_HeaderStart = -1; // item
    std::string m_Number;
    std::string m_PlainNumber;
    int m_N = 1;
    std::string m_Label;
    std::size_t m_AnswerRunsTo = 0; // the paragraphs before this one belong to the current answer
    SRichPosition m_PartStart{0, 0};
    CBaseItem* m_Open = nullptr;
    bool m_AnyQuestion = false;
};

SParseResult CQuestionsParser::Run()
{
    const std::vector<SPasteParagraph>& paragraphs = m_Doc.Paragraphs();
    m_Fate.assign(paragraphs.size(), 0);
    if (m_Described)
    {
        m_Described->assign(paragraphs.size(), {});
        for (std::size_t p = 0; p < paragraphs.size(); ++p)
            (*m_Described)[p].text = std::string(paragraphs[p].Trimmed());
    }
    for (std::size_t p = 0; p < paragraphs.size(); ++p)
        for (int item = paragraphs[p].first; item <= paragraphs[p].last; ++item)
            m_ParagraphOfItem.push_back(p);
    ReadParagraphs();
    if (!m_Single)
        Account();
    return m_Result;
}

void CQuestionsParser::Account()
{
    if (m_HeaderPending && m_HeaderStart >= 0)
        LeaveOutPending(m_Doc.Paragraphs().size(), "the text after the last question");
    int unaccounted = 0;
    for (std::size_t p = 0; p < m_Fate.size(); ++p)
    {
        if (IsBlank(p))
            continue;
        if (m_Fate[p] == 2)
            ++m_Result.leftOut;
        else if (m_Fate[p] == 0)
        {
            ++unaccounted;
            Describe(p, "not read");
        }
    }
    if (unaccounted > 0 && m_Result.ok)
    {
        detail::LogParserStep(std::string(kLogPrefix) + "6 (" + std::to_string(unaccounted) +
                              " paragraphs neither in a question nor left out)");
        m_Result.ok = false;
    }
}

void CQuestionsParser::Place(SRichPosition start, SRichPosition end)
{
    if (m_ParagraphOfItem.empty())
        return;
    const std::size_t first = m_ParagraphOfItem[static_cast<std::size_t>(std::max(0, start.item))];
    std::size_t last = m_Fate.size() - 1;
    if (end.item >= 0 && static_cast<std::size_t>(end.item) < m_ParagraphOfItem.size())
    {
        last = m_ParagraphOfItem[static_cast<std::size_t>(end.item)];
        // The paragraph the range ends in counts only when the range holds some of it.
        if (!m_Doc.HasContent(CPasteDocument::StartOf(m_Doc.Paragraphs()[last]), end))
        {
            if (last == 0)
                return;
            --last;
        }
    }
    for (std::size_t p = first; p <= last && p < m_Fate.size(); ++p)
        PlaceParagraph(p);
}

void CQuestionsParser::PlaceParagraph(std::size_t index)
{
    if (m_Fate[index] == 0)
        m_Fate[index] = 1;
}

void CQuestionsParser::LeaveOut(std::size_t index, const std::string& what)
{
    if (m_Fate[index] != 0 || IsBlank(index))
        return;
    m_Fate[index] = 2;
    Describe(index, "left out: " + what);
    if (std::find(m_Result.leftOutWhat.begin(), m_Result.leftOutWhat.end(), what) ==
        m_Result.leftOutWhat.end())
        m_Result.leftOutWhat.push_back(what);
}

void CQuestionsParser::LeaveOutPending(std::size_t index, const std::string& what)
{
    if (m_HeaderStart < 0)
        return;
    for (std::size_t p = m_ParagraphOfItem[static_cast<std::size_t>(m_HeaderStart)]; p < index; ++p)
        LeaveOut(p, what);
}

SParseResult CQuestionsParser::ReadParagraphs()
{
    const std::size_t count = m_Doc.Paragraphs().size();
    m_Roles = detail::ReadNumbering(m_Doc, m_Context.options);
    m_NextRoled.assign(count + 1, count);
    for (std::size_t index = count; index-- > 0;)
    {
        const bool roled =
            m_Roles[index] == detail::EPasteRole::Question || m_Roles[index] == detail::EPasteRole::Answer;
        m_NextRoled[index] = roled ? index : m_NextRoled[index + 1];
        m_AnyLabelled = m_AnyLabelled || m_Roles[index] == detail::EPasteRole::Answer;
    }
    for (std::size_t index = 0; index < count; ++index)
    {
        // A paragraph is looked at again at most once for each place it moves the parser to.
        EStep step = Examine(index);
        for (int again = 0; step == EStep::Again && again < 4; ++again)
            step = Examine(index);
        if (m_Described && m_Fate[index] != 2 && !IsBlank(index))
        {
            const std::string role = RoleAt(index);
            if (!role.empty())
                Describe(index, role);
        }
        if (step == EStep::Stop)
            return m_Result;
        if (step == EStep::Finish)
        {
            m_Result.ok = true;
            return m_Result;
        }
    }
    if (m_Where == EPasteWhere::QuestionText)
    {
        const EStep step = StoreWithoutAnswers(count);
        if (step == EStep::Finish)
            m_Result.ok = true;
        if (step != EStep::Again)
            return m_Result;
    }
    if (m_Open)
    {
        const SRichPosition end = m_Doc.End();
        if (!m_Doc.HasContent(m_PartStart, end))
        {
            detail::LogParserStep("Tm_MainFrm::ParseAndInsertQuestionFromClipboard() - 5 (last answer)");
            return m_Result;
        }
        std::string xml;
        if (m_Doc.ToXML(m_PartStart, end, true, xml))
        {
            AddWrongAnswer(*m_Open, m_N - 1, xml);
            Place(m_PartStart, end);
        }
    }
    m_Result.ok = m_AnyQuestion;
    return m_Result;
}

bool CQuestionsParser::IsBlank(std::size_t index) const
{
    const SPasteParagraph& paragraph = m_Doc.Paragraphs()[index];
    return paragraph.Trimmed().empty() && !paragraph.hasOther;
}

std::size_t CQuestionsParser::NextNotBlank(std::size_t index) const
{
    std::size_t next = index + 1;
    while (next < m_Doc.Paragraphs().size() && IsBlank(next))
        ++next;
    return next;
}

detail::SPasteLook CQuestionsParser::LookAt(std::size_t index)
{
    const std::vector<SPasteParagraph>& paragraphs = m_Doc.Paragraphs();
    const auto textAt = [&paragraphs](std::size_t at)
    { return at < paragraphs.size() ? paragraphs[at].Trimmed() : std::string_view(); };
    const std::size_t next = NextNotBlank(index);
    detail::SPasteLook look;
    look.trimmed = paragraphs[index].Trimmed();
    look.header = OpensHeader(index);
    look.afterEmpty = index > 0 && IsBlank(index - 1);
    look.following = textAt(next);
    look.afterFollowing = next < paragraphs.size() ? textAt(NextNotBlank(next)) : std::string_view();
    look.openNumber = m_PlainNumber;
    look.role = m_Roles[index];
    look.followingOpens = next < paragraphs.size() && m_Roles[next] == detail::EPasteRole::Question;
    look.followingKey = next < paragraphs.size() && m_Roles[next] == detail::EPasteRole::Key;
    return look;
}

EPasteRead CQuestionsParser::Read(EPasteWhere where, std::size_t index)
{
    detail::SPasteLook look = LookAt(index);
    if (where == EPasteWhere::Answer)
    {
        // Only the last rows of an answer need the look-ahead.
        const EPasteRead read = detail::ReadParagraphAt(where, look, m_FirstLabel, m_Label);
        if (read != EPasteRead::Ends)
            return read;
        look.labelAhead = NextLabelAhead(index);
    }
    return detail::ReadParagraphAt(where, look, m_FirstLabel, m_Label);
}

bool CQuestionsParser::OpensHeader(std::size_t index)
{
    // Asked again and again by the look-ahead of an answer: worked out once a paragraph.
    if (m_Headers.empty())
        m_Headers.assign(m_Doc.Paragraphs().size(), -1);
    if (m_Headers[index] < 0)
    {
        const SPasteParagraph& paragraph = m_Doc.Paragraphs()[index];
        const std::string_view trimmed = paragraph.Trimmed();
        std::vector<std::int32_t> instructionNumbers;
        m_Headers[index] = IsHeaderLine(paragraph, trimmed) ||
                           IsPassageInstruction(paragraph, lf::sys::LowerCase(trimmed), instructionNumbers);
    }
    return m_Headers[index] == 1;
}

void CQuestionsParser::Describe(std::size_t index, const std::string& role)
{
    if (m_Described)
        (*m_Described)[index].role = role;
}

std::string CQuestionsParser::RoleAt(std::size_t index) const
{
    const std::string question = "Q " + m_Number;
    switch (m_Where)
    {
    case EPasteWhere::QuestionText:
        if (index == m_QuestionAt)
            return question;
        return question + (m_Roles[index] == detail::EPasteRole::Statement ? " statement" : " text");
    case EPasteWhere::Answer:
        return question + " " + lf::sys::AsciiUpper(m_Context.options.Label(m_N - 1)) +
               (index == m_AnswerAt ? "" : " more");
    case EPasteWhere::BeforeQuestion:
        // Set where it was read: a header, a passage instruction; what stays is text in front.
        return m_Described && !(*m_Described)[index].role.empty() ? std::string() : "text in front";
    case EPasteWhere::AfterAnswer:
        break;
    }
    return {};
}

bool CQuestionsParser::IsBoldLine(std::size_t index) const
{
    const SPasteParagraph& paragraph = m_Doc.Paragraphs()[index];
    if (paragraph.Trimmed().empty() || m_Roles[index] == detail::EPasteRole::Key)
        return false;
    for (const auto& [item, at] : paragraph.runs)
        if (lf::parsers::detail::SkipBlanks(m_Doc.View().content.items[static_cast<std::size_t>(item)].text,
                                            0) <
                m_Doc.View().content.items[static_cast<std::size_t>(item)].text.size() &&
            !m_Doc.IsBold(item))
            return false;
    return true;
}

CQuestionsParser::EStep CQuestionsParser::Examine(std::size_t index)
{
    const SPasteParagraph& paragraph = m_Doc.Paragraphs()[index];
    switch (m_Where)
    {
    case EPasteWhere::BeforeQuestion:
        return paragraph.Trimmed().empty() ? EStep::Next : ExamineFirst(index);
    case EPasteWhere::AfterAnswer:
        if (IsBlank(index))
        {
            m_Where = EPasteWhere::BeforeQuestion;
            return EStep::Next;
        }
        // A bold line alone after a question's last answer heads what follows it.
        if (Read(EPasteWhere::AfterAnswer, index) == EPasteRead::LeftOut && !IsBoldLine(index))
        {
            LeaveOut(index, m_Roles[index] == detail::EPasteRole::Key
                                ? "an answer key"
                                : "the text after the last answer of question " + m_EndedNumber);
            return EStep::Next;
        }
        m_Where = EPasteWhere::BeforeQuestion;
        return EStep::Again;
    case EPasteWhere::QuestionText:
        if (IsBlank(index))
        {
            // A question without answers ends at an empty paragraph, unless its statements follow: what
            // comes after it belongs to the questions after it.
            const std::size_t next = NextNotBlank(index);
            const std::size_t roled = m_NextRoled[index];
            if ((roled < m_Roles.size() && m_Roles[roled] == detail::EPasteRole::Answer) ||
                (next < m_Roles.size() && m_Roles[next] == detail::EPasteRole::Statement))
                return EStep::Next; // more of the question's text
            return StoreWithoutAnswers(index);
        }
        switch (Read(EPasteWhere::QuestionText, index))
        {
        case EPasteRead::NextAnswer:
            return OpenAnswer(paragraph);
        case EPasteRead::Stays:
            return EStep::Next;
        default:
            return StoreWithoutAnswers(index);
        }
    case EPasteWhere::Answer:
        return ExamineInAnswer(index);
    }
    return EStep::Next;
}

CQuestionsParser::EStep CQuestionsParser::ExamineInAnswer(std::size_t index)
{
    const std::vector<SPasteParagraph>& paragraphs = m_Doc.Paragraphs();
    if (index < m_AnswerRunsTo)
        return EStep::Next; // more of the answer's text
    if (IsBlank(index))
    {
        // The answer goes on past an empty paragraph only when what comes next stays in it or is its next
        // answer; otherwise the empty paragraph ends the question and what follows is looked at before a
        // question.
        const std::size_t next = NextNotBlank(index);
        if (next >= paragraphs.size())
        {
            m_AnswerRunsTo = next;
            return EStep::Next;
        }
        const EPasteRead read = Read(EPasteWhere::Answer, next);
        if (read == EPasteRead::NextAnswer || read == EPasteRead::Stays)
            return EStep::Next;
        const EStep step = EndQuestion(index);
        return step == EStep::Again ? EStep::Next : step;
    }
    switch (Read(EPasteWhere::Answer, index))
    {
    case EPasteRead::NextAnswer:
        return OpenAnswer(paragraphs[index]);
    case EPasteRead::Stays:
        return EStep::Next;
    case EPasteRead::Ends:
    {
        // Looked at again right after the question it ended: it may open the next one or be a header;
        // otherwise it and the paragraphs after it up to an empty one are left out.
        const EStep step = EndQuestion(index);
        if (step == EStep::Again)
            m_Where = EPasteWhere::AfterAnswer;
        return step;
    }
    default:
        return EndQuestion(index);
    }
}

CQuestionsParser::EStep CQuestionsParser::EndQuestion(std::size_t index)
{
    if (m_Open)
    {
        const SRichPosition end = CPasteDocument::StartOf(m_Doc.Paragraphs()[index]);
        if (!m_Doc.HasContent(m_PartStart, end))
        {
            detail::LogParserStep(std::string(kLogPrefix) + "5 (Wrong selection range)");
            return EStep::Stop;
        }
        std::string xml;
        if (m_Doc.ToXML(m_PartStart, end, true, xml))
        {
            AddWrongAnswer(*m_Open, m_N - 1, xml);
            Place(m_PartStart, end);
        }
        m_EndedNumber = m_Open->GetLayersStr();
        if (m_Single)
            return EStep::Finish;
    }
    ResetQuestion();
    return EStep::Again;
}

CQuestionsParser::EStep CQuestionsParser::StoreWithoutAnswers(std::size_t index)
{
    const SRichPosition end =
        index < m_Doc.Paragraphs().size() ? CPasteDocument::StartOf(m_Doc.Paragraphs()[index]) : m_Doc.End();
    std::string xml;
    if (m_AnyLabelled && m_Doc.HasContent(m_PartStart, end) && m_Doc.ToXML(m_PartStart, end, false, xml))
    {
        StoreQuestion(xml);
        Place(m_PartStart, end);
        if (m_Single && m_Open)
            return EStep::Finish;
    }
    ResetQuestion();
    return EStep::Again;
}

bool CQuestionsParser::NextLabelAhead(std::size_t index)
{
    // The reading of the numbering gives every question and answer: the next of them after the paragraph
    // is the question's next answer or the next question.
    const std::size_t next = m_NextRoled[index + 1];
    if (next >= m_Roles.size() || m_Roles[next] != detail::EPasteRole::Answer)
        return false;
    m_AnswerRunsTo = next;
    return true;
}

bool CQuestionsParser::IsHeaderLine(const SPasteParagraph& paragraph, std::string_view trimmed) const
{
    return m_Doc.IsBold(paragraph.contentItem) && IsCommonHeader(lf::sys::LowerCase(trimmed), false);
}

bool CQuestionsParser::IsPassageInstruction(const SPasteParagraph& paragraph, const std::string& lower,
                                            std::vector<std::int32_t>& numbers) const
{
    return m_Doc.IsItalic(paragraph.contentItem) && GetPassageQuestionRange(lower, numbers);
}

CQuestionsParser::EStep CQuestionsParser::ExamineFirst(std::size_t index)
{
    const SPasteParagraph& paragraph = m_Doc.Paragraphs()[index];
    const std::string_view trimmed = paragraph.Trimmed();
    const std::string lower = lf::sys::LowerCase(trimmed);

    const EPasteRead read = Read(EPasteWhere::BeforeQuestion, index);
    if (read == EPasteRead::LeftOut)
    {
        LeaveOut(index, "an answer key");
        return EStep::Next;
    }
    if (read == EPasteRead::Header && IsHeaderLine(paragraph, trimmed))
    {
        PlaceParagraph(index); // read as the header of the questions after it
        Describe(index, "header");
        if (m_HeaderPending)
            LeaveOutPending(index, "the text before a header");
        // It empties the shared texts, the ones not yet taken too.
        m_PassageNumbers.clear();
        m_AdditionalXMLStr.clear();
        m_CommonXMLStr.clear();
        m_HeaderPending = false;
        m_HeaderStart = -1;
        if (IsCommonHeader(lower, true))
            ++m_ChapterCount;
        return EStep::Next;
    }
    // An italic line with the instruction's phrase empties the passage numbers even when it names none.
    std::vector<std::int32_t> numbers = m_PassageNumbers;
    if (IsPassageInstruction(paragraph, lower, numbers))
    {
        // The text before it goes in front of the questions as it would before a question; its own
        // passage starts after it.
        if (m_HeaderPending && m_HeaderStart >= 0 && !TakeHeader(paragraph))
            return EStep::Stop;
        PlaceParagraph(index); // read as the passage's instruction
        Describe(index, "passage instruction");
        m_HeaderStart = -1;
        m_PassageNumbers = numbers;
        m_HeaderPending = true;
        return EStep::Next;
    }
    m_PassageNumbers = numbers;
    if (read != EPasteRead::Opens && read != EPasteRead::OpensAlone)
    {
        // Header or passage text, a count ("3 apples", "1.5 kg of flour") as any other.
        m_HeaderPending = true;
        if (m_HeaderStart < 0)
            m_HeaderStart = paragraph.first;
        return EStep::Next;
    }

    m_Where = EPasteWhere::QuestionText;
    m_QuestionAt = index;
    if (m_HeaderPending && !TakeHeader(paragraph))
        return EStep::Stop;
    const std::string_view digits = detail::LeadingNumber(trimmed);
    const std::string_view numbered = detail::NumberWithDelimiter(trimmed);
    m_PartStart = m_Doc.PositionAt(
        paragraph, detail::SkipBlanks(paragraph.text, paragraph.FirstVisible() + numbered.size()));
    m_PlainNumber = detail::StoredNumber(digits);
    m_Number = m_ChapterCount > 0 ? lf::sys::NumberText(m_ChapterCount) + "." + m_PlainNumber : m_PlainNumber;
    return EStep::Next;
}

// The header or passage text seen since the last question becomes the passage (when a passage
// instruction named questions) or the common header text.
bool CQuestionsParser::TakeHeader(const SPasteParagraph& paragraph)
{
    m_HeaderPending = false;
    const SRichPosition end = CPasteDocument::StartOf(paragraph);
    std::string xml;
    bool converted = false;
    if (m_HeaderStart >= 0)
    {
        const SRichPosition start{m_HeaderStart, 0};
        if (!m_Doc.HasContent(start, end))
        {
            detail::LogParserStep(std::string(kLogPrefix) + "0.1 (Wrong selectection range)");
            return false;
        }
        converted = m_Doc.ToXML(start, end, false, xml);
        if (converted)
            Place(start, end);
    }
    if (!m_PassageNumbers.empty())
    {
        m_AdditionalXMLStr = converted ? xml : std::string();
        if (!converted)
        {
            m_PassageNumbers.clear();
            detail::LogParserStep(std::string(kLogPrefix) + "0.2 (AdditionalXMLStr)");
        }
    }
    else
    {
        m_CommonXMLStr = converted ? xml : std::string();
        if (!converted)
            detail::LogParserStep(std::string(kLogPrefix) + "0.3 (CommonXMLStr)");
    }
    return true;
}

CQuestionsParser::EStep CQuestionsParser::OpenAnswer(const SPasteParagraph& paragraph)
{
    const std::size_t labelAt = paragraph.FirstVisible();
    // The blanks before the label (no-break spaces too) belong to no text; in a paragraph of text alone
    // the part before ends where the paragraph begins.
    const SRichPosition partEnd =
        paragraph.hasOther ? m_Doc.PositionAt(paragraph, labelAt) : CPasteDocument::StartOf(paragraph);
    if (!m_Doc.HasContent(m_PartStart, partEnd))
    {
        detail::LogParserStep(std::string(kLogPrefix) + "1 (Wrong selection range)");
        return EStep::Stop;
    }
    std::string xml;
    if (m_N == 1)
    {
        if (m_Doc.ToXML(m_PartStart, partEnd, false, xml))
        {
            StoreQuestion(xml);
            Place(m_PartStart, partEnd);
        }
    }
    else if (m_Open && m_Doc.ToXML(m_PartStart, partEnd, true, xml))
    {
        AddWrongAnswer(*m_Open, m_N - 1, xml);
        Place(m_PartStart, partEnd);
    }
    m_PartStart = m_Doc.PositionAt(paragraph, detail::SkipBlanks(paragraph.text, labelAt + m_Label.size()));
    m_AnswerAt = static_cast<std::size_t>(&paragraph - m_Doc.Paragraphs().data());
    ++m_N;
    m_Label = m_Context.options.Label(m_N);
    m_Where = EPasteWhere::Answer;
    return EStep::Next;
}

void CQuestionsParser::StoreQuestion(const std::string& questionXml)
{
    CBaseItem* item = std::exchange(m_Item, nullptr);
    if (!item)
    {
        item = detail::MakeParsedQuestion(m_Context.items, detail::ChapterForNewQuestions(m_Context.items));
        if (!item)
            return;
        ++m_Result.made;
    }
    std::int32_t plain = -1;
    if (!lf::sys::ReadNumber(m_PlainNumber, plain))
        plain = -1;
    const bool inPassage =
        !m_AdditionalXMLStr.empty() &&
        std::find(m_PassageNumbers.begin(), m_PassageNumbers.end(), plain) != m_PassageNumbers.end();
    std::string text = questionXml;
    if (!m_CommonXMLStr.empty() && inPassage)
        text = JoinXMLTexts(JoinXMLTexts(m_CommonXMLStr, m_AdditionalXMLStr, kSharedTextSeparator), text,
                            kSharedTextSeparator);
    else if (!m_CommonXMLStr.empty())
        text = JoinXMLTexts(m_CommonXMLStr, text, kSharedTextSeparator);
    else if (inPassage)
        text = JoinXMLTexts(m_AdditionalXMLStr, text, kSharedTextSeparator);
    item->SetLayersStr(m_Number);
    item->SetQuestionText(text);
    m_Open = item;
    m_AnyQuestion = true;
}

void CQuestionsParser::ResetQuestion()
{
    m_N = 1;
    m_Label = m_Context.options.Label(1);
    m_HeaderStart = -1;
    m_AnswerRunsTo = 0;
    m_Where = EPasteWhere::BeforeQuestion;
    m_HeaderPending = false;
    m_Number.clear();
    m_PlainNumber.clear();
    m_Open = nullptr;
}

} // namespace

namespace lf::parsers::detail
{

namespace
{

// The question's number is one more than the open question's.
bool NumberedNext(std::string_view trimmed, std::string_view openNumber)
{
    std::int64_t open = 0;
    std::int64_t number = 0;
    return lf::sys::ReadNumber(openNumber, open) &&
           lf::sys::ReadNumber(StoredNumber(LeadingNumber(trimmed)), number) && number == open + 1;
}

} // namespace

EPasteRead ReadParagraphAt(EPasteWhere where, const SPasteLook& look, std::string_view firstLabel,
                           std::string_view nextLabel)
{
    switch (look.role)
    {
    case EPasteRole::Question:
        return where == EPasteWhere::BeforeQuestion && look.header ? EPasteRead::Header : EPasteRead::Opens;
    case EPasteRole::Answer:
        if (where == EPasteWhere::QuestionText || where == EPasteWhere::Answer)
            return EPasteRead::NextAnswer;
        return where == EPasteWhere::BeforeQuestion ? EPasteRead::Stays : EPasteRead::LeftOut;
    case EPasteRole::Key:
        // The key ends what stands before it and goes into no question.
        return where == EPasteWhere::AfterAnswer || where == EPasteWhere::BeforeQuestion ? EPasteRead::LeftOut
                                                                                         : EPasteRead::Ends;
    case EPasteRole::Text:
    case EPasteRole::Statement:
    case EPasteRole::Instruction:
        if (where == EPasteWhere::Answer)
            return look.labelAhead ? EPasteRead::Stays : EPasteRead::Ends;
        return where == EPasteWhere::AfterAnswer ? EPasteRead::LeftOut : EPasteRead::Stays;
    case EPasteRole::None:
        break;
    }
    const std::string_view number = QuestionNumber(look.trimmed);
    const bool numbered = !number.empty();
    const bool pointOrBracket =
        numbered && (number.back() == '.' || NumberWithDelimiter(look.trimmed).ends_with(')'));
    // A first label that the reading made a question or part of the key opens no question before it.
    const bool firstFollows =
        IsLabelled(look.following, firstLabel) && !look.followingOpens && !look.followingKey;
    switch (where)
    {
    case EPasteWhere::BeforeQuestion:
    case EPasteWhere::AfterAnswer:
        if (look.header)
            return EPasteRead::Header;
        if (numbered && firstFollows)
            return EPasteRead::Opens;
        if (pointOrBracket)
            return EPasteRead::OpensAlone;
        return where == EPasteWhere::BeforeQuestion ? EPasteRead::Stays : EPasteRead::LeftOut;
    case EPasteWhere::QuestionText:
        if (IsLabelled(look.trimmed, firstLabel))
            return EPasteRead::NextAnswer;
        if (look.header && (look.afterEmpty || !firstFollows))
            return EPasteRead::Ends;
        if (look.afterEmpty && numbered && firstFollows)
            return EPasteRead::Opens;
        if (look.afterEmpty && pointOrBracket && NumberedNext(look.trimmed, look.openNumber))
            return EPasteRead::OpensAlone;
        return EPasteRead::Stays;
    case EPasteWhere::Answer:
        if (numbered && firstFollows)
            return EPasteRead::Opens;
        if (IsLabelled(look.trimmed, nextLabel))
            return EPasteRead::NextAnswer;
        if (IsLabelled(look.following, nextLabel) && !look.followingOpens &&
            !(!QuestionNumber(look.following).empty() && IsLabelled(look.afterFollowing, firstLabel)))
            return EPasteRead::Stays;
        if (look.afterEmpty && pointOrBracket)
            return EPasteRead::OpensAlone;
        return look.labelAhead ? EPasteRead::Stays : EPasteRead::Ends;
    }
    return EPasteRead::Stays;
}

} // namespace lf::parsers::detail

namespace
{

// Blanks, tabs and no-break spaces at the start of a paragraph are no text: a word processor's plain text
// indents its numbered lines and the lines under them.
void DropIndentation(lf::RichDocument& view)
{
    bool atStart = false;
    for (lf::SRichItem& item : view.content.items)
    {
        atStart = atStart || item.newParagraph;
        if (!atStart || !item.IsText())
        {
            atStart = false;
            continue;
        }
        item.text.erase(0, lf::parsers::detail::SkipBlanks(item.text, 0));
        atStart = item.text.empty();
    }
}

} // namespace

SParseResult ParseAndInsertQuestionsFromClipboard(lf::RichDocument& view, CBaseItem* item, bool single,
                                                  const SPasteParseContext& context)
{
    DropIndentation(view);
    CPasteDocument doc(view);
    if (doc.Empty())
        return {};
    return CQuestionsParser(doc, item, single, context).Run();
}

SParseResult DescribeQuestionsFromClipboard(lf::RichDocument& view, const SParserOptions& options,
                                            std::vector<SPastedParagraphRole>& paragraphs)
{
    paragraphs.clear();
    DropIndentation(view);
    CPasteDocument doc(view);
    if (doc.Empty())
        return {};
    CItemsArray2 items;
    items.SetCurrentMode(eamEditMode, true);
    const SPasteParseContext context{items, options, {}};
    return CQuestionsParser(doc, nullptr, false, context, &paragraphs).Run();
}
