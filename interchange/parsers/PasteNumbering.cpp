// The reading of a pasted exam's numbering as a whole (ReadNumbering in PasteDocument.h): which numbered
// or labelled paragraph is a statement, an answer key, an instruction, a question, an answer or text.
#include "interchange/parsers/PasteDocument.h"
#include "interchange/parsers/PasteParsers.h"

#include "platform/sys/TextCase.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <map>
#include <tuple>
#include <utility>

namespace lf::parsers::detail
{

namespace
{

constexpr std::int64_t kNumberCap = 1'000'000'000;

// The first part of a question number ("12" of "12.3"), or -1.
std::int64_t FirstPartOf(std::string_view number)
{
    std::int64_t value = -1;
    for (const char ch : number)
    {
        if (ch < '0' || ch > '9')
            break;
        value = std::min(kNumberCap, std::max<std::int64_t>(value, 0) * 10 + (ch - '0'));
    }
    return value;
}

bool IsAsciiLetter(char ch)
{
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}

bool IsDigit(char ch)
{
    return ch >= '0' && ch <= '9';
}

// A roman numeral from i to xx (one case throughout) followed by "." or ")" and a blank or the end: its
// value, with upper telling the case; 0 for none.
int RomanNumberOf(std::string_view trimmed, bool& upper)
{
    static const std::array<std::string_view, 20> kRoman = {
        "i",  "ii",  "iii",  "iv",  "v",  "vi",  "vii",  "viii",  "ix",  "x",
        "xi", "xii", "xiii", "xiv", "xv", "xvi", "xvii", "xviii", "xix", "xx"};
    std::size_t length = 0;
    while (length < trimmed.size() && length < 6 && IsAsciiLetter(trimmed[length]))
        ++length;
    if (length == 0 || length >= trimmed.size() || (trimmed[length] != '.' && trimmed[length] != ')'))
        return 0;
    if (length + 1 < trimmed.size() && BlankSizeAt(trimmed, length + 1) == 0)
        return 0;
    upper = trimmed.front() >= 'A' && trimmed.front() <= 'Z';
    std::string lower;
    for (std::size_t i = 0; i < length; ++i)
    {
        const char ch = trimmed[i];
        if ((ch >= 'A' && ch <= 'Z') != upper)
            return 0;
        lower += lf::sys::AsciiLower(ch);
    }
    const auto found = std::find(kRoman.begin(), kRoman.end(), lower);
    return found == kRoman.end() ? 0 : static_cast<int>(found - kRoman.begin()) + 1;
}

// The text after a key item's number is a key's answer: a letter or a number on its own, "(b)", a list
// ("A, C"), True or False, or a pair ("1-b").
bool IsKeyAnswer(std::string_view rest)
{
    const std::string lower = lf::sys::LowerCase(rest.substr(0, 8));
    for (const std::string_view word : {"true", "false"})
        if (std::string_view(lower).starts_with(word) &&
            (lower.size() == word.size() || !IsAsciiLetter(lower[word.size()])))
            return true;
    std::size_t at = 0;
    if (at < rest.size() && rest[at] == '(')
        ++at;
    std::size_t start = at;
    while (at < rest.size() && IsDigit(rest[at]))
        ++at;
    if (at == start)
    {
        if (at >= rest.size() || !IsAsciiLetter(rest[at]))
            return false;
        ++at;
    }
    else if (at < rest.size() && rest[at] == '-')
    {
        // A pair: "1-b".
        return at + 1 < rest.size() && IsAsciiLetter(rest[at + 1]) &&
               (at + 2 == rest.size() || !IsAsciiLetter(rest[at + 2]));
    }
    if (at == rest.size())
        return true;
    const char after = rest[at];
    return after == '.' || after == ')' || after == ',' || BlankSizeAt(rest, at) > 0;
}

// A line that heads an answer key: it begins with "answer key", "answers" or "key" (any case), followed
// by no letter.
bool IsKeyLine(std::string_view trimmed)
{
    const std::string lower = lf::sys::LowerCase(trimmed.substr(0, 16));
    for (const std::string_view word : {"answer key", "answers", "key"})
        if (std::string_view(lower).starts_with(word) &&
            (lower.size() == word.size() || !IsAsciiLetter(lower[word.size()])))
            return true;
    return false;
}

// What the reading needs of one paragraph.
struct SFacts
{
    bool empty = true;   // no text and no other item (a paragraph of blanks alone is text)
    bool text = false;   // neither empty, numbered nor labelled
    bool header = false; // a bold header line or an italic passage instruction
    bool afterEmpty = false;
    bool firstFollows = false; // the next paragraph begins with the first label
    bool numbered = false;     // "2.", "2)", or "2 R?" that the first label follows
    char form = '\0';          // '.', ')' or ' '
    std::int64_t number = -1;  // the first part of its number
    bool simple = false;       // numbered by one part alone ("2.", not "2.1.")
    int label = 0;             // the answer label it begins with, as its number
    int roman = 0;             // "i." .. "xx." (or capitals), as its number
    bool romanUpper = false;
    char romanForm = '\0';
    bool keyLine = false;
    bool keyItem = false; // numbered, and what follows its number is a key's answer
};

// The reading's score, lower is better: numbered paragraphs read as plain text, then where the first
// question starts, then the questions.
struct SScore
{
    int plain = 0;
    int first = INT_MAX;
    int questions = 0;

    auto Tuple() const { return std::tie(plain, first, questions); }
    bool operator<(const SScore& other) const { return Tuple() < other.Tuple(); }
};

enum class EPhase : unsigned char
{
    Front,   // before a question, or after an open question's text ended
    Text,    // a question's text: no answer yet
    Answers, // after an answer of the question
};

// Where a reading stands: all the later choices depend on.
struct SState
{
    EPhase phase = EPhase::Front;
    int nextLabel = 0;     // in the answers: the label that may come next
    bool answered = false; // the current question has its first label following (it is one by rule)
    bool anyQuestion = false;

    auto Tuple() const { return std::tie(phase, nextLabel, answered, anyQuestion); }
    bool operator<(const SState& other) const { return Tuple() < other.Tuple(); }
};

struct SNode
{
    int parent;
    int paragraph;
    EPasteRole role;
};

class CNumberingReader
{
public:
    CNumberingReader(std::vector<SFacts> facts, char answerForm)
        : m_Facts(std::move(facts)), m_AnswerForm(answerForm), m_Roles(m_Facts.size(), EPasteRole::None),
          m_Questioned(m_Facts.size(), false)
    {
    }

    std::vector<EPasteRole> Read()
    {
        FindStatements();
        FindQuestionsWithAnswers();
        FindKey();
        FindCounts();
        FindInstructions();
        FindBetweenLabels();
        Search();
        return m_Roles;
    }

private:
    std::size_t Count() const { return m_Facts.size(); }
    const SFacts& At(std::size_t i) const { return m_Facts[i]; }

    // The number a paragraph has in a run of statements in the given form ('.' or ')' decimal, 'i' or 'I'
    // roman, with the delimiter), 0 when it has none.
    int StatementNumber(std::size_t i, char kind, char delimiter) const
    {
        const SFacts& f = At(i);
        if (kind == 'd')
            return f.numbered && f.simple && f.form == delimiter && f.form != m_AnswerForm && f.label == 0 &&
                           f.number <= 1000
                       ? static_cast<int>(f.number)
                       : 0;
        return f.roman > 0 && f.romanForm == delimiter && (f.romanUpper ? 'I' : 'i') == kind ? f.roman : 0;
    }

    // The end of the run of statements that begins at i (i itself when none does): two or more paragraphs
    // numbered 1, 2, ... in one form other than the answers' labels, with no empty paragraph between.
    std::size_t RunFrom(std::size_t i) const
    {
        if (i >= Count())
            return i;
        const SFacts& f = At(i);
        char kind = '\0';
        char delimiter = '\0';
        if (f.numbered && f.simple && f.number == 1 && f.form != ' ')
        {
            kind = 'd';
            delimiter = f.form;
        }
        else if (f.roman == 1)
        {
            kind = f.romanUpper ? 'I' : 'i';
            delimiter = f.romanForm;
        }
        if (kind == '\0' || StatementNumber(i, kind, delimiter) != 1)
            return i;
        std::size_t end = i;
        int expect = 1;
        while (end < Count() && StatementNumber(end, kind, delimiter) == expect)
        {
            ++end;
            ++expect;
        }
        return end - i >= 2 ? end : i;
    }

    // Statements: a run under a numbered paragraph before its first answer label, after its text lines
    // and at most one empty paragraph.
    void FindStatements()
    {
        m_RunStart.assign(Count(), 0);
        m_RunEnd.assign(Count(), 0);
        for (std::size_t i = 0; i < Count(); ++i)
        {
            if (!At(i).numbered || m_Roles[i] == EPasteRole::Statement)
                continue;
            std::size_t j = i + 1;
            while (j < Count() && At(j).text && RunFrom(j) == j)
                ++j;
            if (j < Count() && At(j).empty)
                ++j;
            const std::size_t end = RunFrom(j);
            if (end == j)
                continue;
            m_RunStart[i] = j;
            m_RunEnd[i] = end;
            for (std::size_t k = j; k < end; ++k)
                m_Roles[k] = EPasteRole::Statement;
        }
    }

    // Questions by rule: a numbered paragraph whose first answer label follows it, right after it or after
    // text lines and its statements. One in the answers' own form only when none in another form is.
    void FindQuestionsWithAnswers()
    {
        // From the end: a label paragraph that is itself numbered and followed by the first label ("1. Q?",
        // "1. x" where the answers are "1.") opens a question and is no first label of the one before.
        std::vector<std::size_t> found;
        std::vector<bool> opens(Count(), false);
        bool otherForm = false;
        for (std::size_t i = Count(); i-- > 0;)
        {
            if (!At(i).numbered || m_Roles[i] == EPasteRole::Statement)
                continue;
            std::size_t j = i + 1;
            while (j < Count())
            {
                // A header ends the text, after an empty paragraph or when the first label does not follow
                // it.
                if (At(j).text && !(At(j).header && (At(j).afterEmpty || !At(j).firstFollows)))
                    ++j;
                else if (m_RunEnd[i] > 0 && (j == m_RunStart[i] || (At(j).empty && j + 1 == m_RunStart[i])))
                    j = m_RunEnd[i];
                else
                    break;
            }
            if (j < Count() && At(j).label == 1 && !opens[j])
            {
                opens[i] = true;
                found.push_back(i);
                otherForm = otherForm || m_AnswerForm == '\0' || At(i).form != m_AnswerForm;
            }
        }
        m_OtherFormQuestions = otherForm;
        for (const std::size_t i : found)
            if (MayBeQuestion(i))
                m_Questioned[i] = true;
    }

    // A number followed by a blank ("3 marks") is a count unless it opens a question by rule or the next
    // paragraph after empty ones is a first label that neither opens a question nor stands in the key.
    void FindCounts()
    {
        for (std::size_t i = 0; i < Count(); ++i)
        {
            std::size_t next = i + 1;
            while (next < Count() && At(next).empty)
                ++next;
            const bool labelNext = next < Count() && At(next).label == 1 && !m_Questioned[next] &&
                                   m_Roles[next] != EPasteRole::Key;
            if (At(i).numbered && At(i).form == ' ' && !m_Questioned[i] && !labelNext)
            {
                m_Facts[i].numbered = false;
                m_Facts[i].text = At(i).label == 0;
            }
        }
    }

    bool MayBeQuestion(std::size_t i) const
    {
        return At(i).numbered && m_Roles[i] != EPasteRole::Statement && m_Roles[i] != EPasteRole::Key &&
               m_Roles[i] != EPasteRole::Instruction &&
               !(m_OtherFormQuestions && m_AnswerForm != '\0' && At(i).form == m_AnswerForm);
    }

    // The answer key, after the last question with answers: from a key line to the end, or else a run of
    // key items numbered from 1 after an empty paragraph. Its statements become the key.
    void FindKey()
    {
        std::size_t last = Count();
        for (std::size_t i = Count(); i-- > 0;)
            if (m_Questioned[i])
            {
                last = i;
                break;
            }
        if (last == Count())
            return;
        for (std::size_t k = last + 1; k < Count(); ++k)
            if (At(k).keyLine)
            {
                for (std::size_t i = k; i < Count(); ++i)
                    m_Roles[i] = EPasteRole::Key;
                return;
            }
        for (std::size_t k = last + 1; k < Count(); ++k)
        {
            if (!At(k - 1).empty || !At(k).keyItem || At(k).number != 1)
                continue;
            std::size_t end = k;
            while (end < Count() && At(end).keyItem)
                ++end;
            for (std::size_t i = k; i < end; ++i)
                m_Roles[i] = EPasteRole::Key;
            return;
        }
    }

    // Instructions: two or more numbered paragraphs from 1 with no empty paragraph between, before the
    // first question with answers, at the top or right after a text paragraph, whose numbers the first
    // question after them does not continue.
    void FindInstructions()
    {
        std::size_t firstQuestion = Count();
        for (std::size_t i = 0; i < Count(); ++i)
            if (m_Questioned[i])
            {
                firstQuestion = i;
                break;
            }
        for (std::size_t i = 0; i < firstQuestion; ++i)
        {
            if (!Free(i) || At(i).number != 1 || !At(i).simple)
                continue;
            bool placed = true;
            for (std::size_t b = 0; b < i; ++b)
                placed = placed && At(b).empty;
            placed = placed || At(i - 1).text;
            if (!placed)
                continue;
            std::size_t end = i;
            while (end < firstQuestion && Free(end) && At(end).simple &&
                   At(end).number == static_cast<std::int64_t>(end - i + 1))
                ++end;
            if (end - i < 2)
                continue;
            std::size_t next = end;
            while (next < Count() && (!At(next).numbered || m_Roles[next] != EPasteRole::None))
                ++next;
            if (next < Count() && At(next).number == static_cast<std::int64_t>(end - i + 1))
                continue;
            for (std::size_t k = i; k < end; ++k)
                m_Roles[k] = EPasteRole::Instruction;
            i = end - 1;
        }
    }

    // A numbered paragraph between two labels of one question (the label before it and the one that runs
    // on from it, no question by rule between) stays in the answer before it.
    void FindBetweenLabels()
    {
        const auto labelled = [this](std::size_t i)
        { return At(i).label > 0 && m_Roles[i] == EPasteRole::None && !m_Questioned[i]; };
        std::size_t before = Count(); // the last label paragraph since the last question by rule
        for (std::size_t i = 0; i < Count(); ++i)
        {
            if (m_Questioned[i] || m_Roles[i] == EPasteRole::Key)
            {
                before = Count();
                continue;
            }
            // A paragraph numbered like the labels stands in the answer only when its number is above the
            // next label's, with no empty paragraph between them; one that repeats a label or goes back
            // starts again.
            bool apart = false;
            for (std::size_t k = before + 1; labelled(i) && k < i && before < Count(); ++k)
                apart = apart || At(k).empty;
            if (!Free(i) || before == Count() || apart ||
                (labelled(i) && At(i).label <= At(before).label + 1))
            {
                if (labelled(i))
                    before = i;
                continue;
            }
            std::size_t after = i + 1;
            while (after < Count() && !m_Questioned[after] && m_Roles[after] != EPasteRole::Key &&
                   !labelled(after))
                ++after;
            if (after < Count() && labelled(after) && At(after).label == At(before).label + 1)
                m_Roles[i] = EPasteRole::Text;
            else if (labelled(i))
                before = i;
        }
    }

    // A numbered paragraph that no rule has placed yet.
    bool Free(std::size_t i) const
    {
        return At(i).numbered && m_Roles[i] == EPasteRole::None && !m_Questioned[i];
    }

    // The best of all readings the rules allow: every numbered or labelled paragraph no rule has placed
    // is a question, an answer or plain text, and the readings that stand alike are merged, the better kept,
    // which loses none, as what follows depends on where a reading stands alone.
    void Search()
    {
        std::vector<SNode> trail;
        struct SEntry
        {
            SScore score;
            int node;
        };
        std::map<SState, SEntry> readings{{SState{}, SEntry{SScore{}, -1}}};
        std::map<SState, SEntry> next;
        const auto offer = [&next](const SState& state, const SScore& score, int node)
        {
            const auto found = next.find(state);
            if (found == next.end() || score < found->second.score)
                next[state] = SEntry{score, node};
        };
        for (std::size_t i = 0; i < Count(); ++i)
        {
            const SFacts& f = At(i);
            const EPasteRole fixed = m_Roles[i];
            const bool roled = (f.numbered || f.label > 0) && fixed == EPasteRole::None;
            if (!roled)
            {
                // Paragraphs the reading does not choose for move it all the same.
                std::map<SState, SEntry> moved;
                for (const auto& [state, entry] : readings)
                {
                    SState after = state;
                    if (fixed == EPasteRole::Key)
                        after.phase = EPhase::Front; // the key ends the last question's answers
                    else if (state.phase == EPhase::Text && !state.answered && f.header &&
                             (f.afterEmpty || !f.firstFollows))
                        after.phase = EPhase::Front; // a header ends a question's text
                    else if (state.phase == EPhase::Text && !state.answered && f.empty && !f.firstFollows)
                        after.phase =
                            EPhase::Front; // so does an empty paragraph, unless the first label follows
                    const auto found = moved.find(after);
                    if (found == moved.end() || entry.score < found->second.score)
                        moved[after] = entry;
                }
                readings.swap(moved);
                continue;
            }
            next.clear();
            for (const auto& reading : readings)
            {
                // Named references, not a structured binding, so the lambdas below can take them.
                const auto& state = reading.first;
                const auto& entry = reading.second;
                const auto decide = [&](EPasteRole role)
                {
                    trail.push_back({entry.node, static_cast<int>(i), role});
                    return static_cast<int>(trail.size()) - 1;
                };
                if (m_Questioned[i] || MayBeQuestion(i))
                {
                    SState after = state;
                    after.phase = EPhase::Text;
                    after.nextLabel = 1;
                    after.answered = m_Questioned[i];
                    after.anyQuestion = true;
                    SScore score = entry.score;
                    if (!state.anyQuestion)
                        score.first = static_cast<int>(i);
                    ++score.questions;
                    offer(after, score, decide(EPasteRole::Question));
                }
                if (m_Questioned[i])
                    continue;
                // A question with its answers under it stays one: its first label is its first answer, and
                // a label that runs on from the one before is the next answer.
                if ((state.phase == EPhase::Text && state.answered && f.label == 1) ||
                    (state.phase == EPhase::Answers && f.label == state.nextLabel))
                {
                    SState after = state;
                    after.phase = EPhase::Answers;
                    after.nextLabel = f.label + 1;
                    offer(after, entry.score, decide(EPasteRole::Answer));
                    continue;
                }
                const bool answer =
                    f.label > 0 && ((state.phase == EPhase::Text && f.label == 1) ||
                                    (state.phase == EPhase::Answers && f.label == state.nextLabel));
                if (answer)
                {
                    SState after = state;
                    after.phase = EPhase::Answers;
                    after.nextLabel = f.label + 1;
                    offer(after, entry.score, decide(EPasteRole::Answer));
                }
                SScore plain = entry.score;
                ++plain.plain;
                offer(state, plain, decide(EPasteRole::Text));
            }
            readings.swap(next);
        }
        const auto best =
            std::min_element(readings.begin(), readings.end(),
                             [](const auto& a, const auto& b) { return a.second.score < b.second.score; });
        for (int node = best->second.node; node >= 0; node = trail[static_cast<std::size_t>(node)].parent)
        {
            const SNode& decision = trail[static_cast<std::size_t>(node)];
            m_Roles[static_cast<std::size_t>(decision.paragraph)] = decision.role;
        }
    }

    std::vector<SFacts> m_Facts;
    char m_AnswerForm;
    std::vector<EPasteRole> m_Roles;
    std::vector<bool> m_Questioned; // a question by rule: its first answer label follows it
    bool m_OtherFormQuestions = false;
    std::vector<std::size_t> m_RunStart; // per numbered paragraph: where its statements begin and end
    std::vector<std::size_t> m_RunEnd;
};

} // namespace

int LabelNumberOf(std::string_view trimmed, const SParserOptions& options)
{
    std::string_view rest = trimmed;
    if (options.numberingFormat == 2)
    {
        if (!rest.starts_with('('))
            return 0;
        rest.remove_prefix(1);
    }
    int n = 0;
    if (options.numberingType == 0)
    {
        std::size_t digits = 0;
        while (digits < rest.size() && digits < 6 && rest[digits] >= '0' && rest[digits] <= '9')
            n = n * 10 + (rest[digits++] - '0');
        if (digits == 0)
            return 0;
    }
    else
    {
        if (rest.empty())
            return 0;
        const char letter = lf::sys::AsciiLower(rest.front());
        if (letter < 'a' || letter > 'z')
            return 0;
        n = letter - 'a' + 1;
    }
    return n > 0 && IsLabelled(trimmed, options.Label(n)) ? n : 0;
}

std::vector<EPasteRole> ReadNumbering(const CPasteDocument& doc, const SParserOptions& options)
{
    const std::vector<SPasteParagraph>& paragraphs = doc.Paragraphs();
    const std::string firstLabel = options.Label(1);
    std::vector<SFacts> facts(paragraphs.size());
    for (std::size_t i = 0; i < paragraphs.size(); ++i)
    {
        const SPasteParagraph& paragraph = paragraphs[i];
        const std::string_view trimmed = paragraph.Trimmed();
        SFacts& f = facts[i];
        f.empty = paragraph.IsEmpty();
        f.afterEmpty = i > 0 && facts[i - 1].empty;
        if (trimmed.empty())
        {
            f.text = !f.empty;
            continue;
        }
        f.label = LabelNumberOf(trimmed, options);
        f.roman = RomanNumberOf(trimmed, f.romanUpper);
        if (f.roman > 0)
            f.romanForm = trimmed[trimmed.find_first_of(".)")];
        f.keyLine = IsKeyLine(trimmed);
        const std::string lower = lf::sys::LowerCase(trimmed.substr(0, 80));
        std::vector<std::int32_t> numbers;
        const bool bold = doc.IsBold(paragraph.contentItem);
        f.header = (bold && IsCommonHeader(lower, false)) ||
                   (doc.IsItalic(paragraph.contentItem) &&
                    GetPassageQuestionRange(lf::sys::LowerCase(trimmed), numbers));
        if (!QuestionNumber(trimmed).empty())
        {
            const std::string_view delimited = NumberWithDelimiter(trimmed);
            f.form = delimited.ends_with('.') ? '.' : delimited.ends_with(')') ? ')' : ' ';
            const std::string_view digits = LeadingNumber(trimmed);
            f.number = FirstPartOf(digits);
            f.simple = StoredNumber(digits).find('.') == std::string::npos;
            // A count ("3 apples") only once the first label is known to follow; a decimal ("1.5 kg")
            // never.
            f.numbered = f.form != ' ' || f.simple;
            f.keyItem = f.form != ' ' && IsKeyAnswer(trimmed.substr(SkipBlanks(trimmed, delimited.size())));
        }
    }
    // Backwards: whether the first label follows each paragraph.
    bool firstNext = false;
    for (std::size_t i = paragraphs.size(); i-- > 0;)
    {
        SFacts& f = facts[i];
        f.firstFollows = firstNext;
        if (f.numbered && f.form == ' ' && !f.firstFollows)
            f.numbered = false;
        f.text = !f.empty && !f.numbered && f.label == 0;
        if (!f.empty)
            firstNext = IsLabelled(paragraphs[i].Trimmed(), firstLabel);
    }

    const char answerForm = options.numberingType == 0 && options.numberingFormat == 0   ? '.'
                            : options.numberingType == 0 && options.numberingFormat == 1 ? ')'
                                                                                         : '\0';
    std::vector<EPasteRole> roles = CNumberingReader(std::move(facts), answerForm).Read();
    // A count or a decimal at the start of a paragraph ("3 marks", "1.5 kg") is numbered text.
    for (std::size_t i = 0; i < roles.size(); ++i)
        if (roles[i] == EPasteRole::None && !QuestionNumber(paragraphs[i].Trimmed()).empty())
            roles[i] = EPasteRole::Text;
    return roles;
}

} // namespace lf::parsers::detail
