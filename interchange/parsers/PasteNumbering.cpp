// The reading of a pasted exam's numbering as a whole (ReadNumbering in PasteDocument.h): which numbered
// or labelled paragraph is a question, an answer or text, found by a dynamic program over the paragraphs.
#include "interchange/parsers/PasteDocument.h"
#include "interchange/parsers/PasteParsers.h"

#include "platform/sys/TextCase.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <tuple>

namespace lf::parsers::detail
{

namespace
{

// A question number as its parts ("1.2" is 1, 2), compared part by part; a missing part is below any.
using NumberKey = std::array<std::int64_t, 3>;

constexpr std::int64_t kNumberCap = 1'000'000'000;

NumberKey KeyOf(std::string_view number)
{
    NumberKey key{-1, -1, -1};
    std::size_t part = 0;
    for (const char ch : number)
    {
        if (ch == '.')
        {
            if (++part == key.size())
                break;
            continue;
        }
        if (ch < '0' || ch > '9')
            break;
        std::int64_t& value = key[part];
        value = std::min(kNumberCap, std::max<std::int64_t>(value, 0) * 10 + (ch - '0'));
    }
    return key;
}

// What the reading needs of one paragraph.
struct SFacts
{
    bool blank = true;    // empty, or blanks alone
    bool header = false;  // a bold header line or an italic passage instruction
    bool chapter = false; // a bold chapter or passage header: its questions are numbered anew
    bool afterEmpty = false;
    bool firstFollows = false; // the next paragraph that is not blank begins with the first label
    bool numbered = false;     // "2.", "2)", or "2 R?" that the first label follows
    char form = '\0';          // '.', ')' or ' '
    NumberKey key{};
    int label = 0; // the answer label it begins with, as its number
};

// What the reading has made of the paste up to a paragraph, and what it cost.
struct SCost
{
    int broken = 0; // numbered paragraphs that the first label follows read as no question
    int text = 0;   // numbered or labelled paragraphs left as text (statements aside)
    int open = 0;   // questions without answers

    auto Tuple() const { return std::tie(broken, text, open); }
    bool operator<(const SCost& other) const { return Tuple() < other.Tuple(); }
    bool operator<=(const SCost& other) const { return Tuple() <= other.Tuple(); }
};

enum class EPhase : unsigned char
{
    Front,   // before the first question, or after a header ended a question's text
    Text,    // a question's text: no answer yet
    Answers, // after an answer of the question
};

struct SReading
{
    EPhase phase = EPhase::Front;
    int nextLabel = 0;              // in the answers: the label that may come next
    std::int64_t nextStatement = 0; // in a question's text: the statement number that may come next
    int lastQuestion = -1;          // the paragraph of the last question
    int labelBefore = 0; // in a question's text: the label the answers of the question before take next
    int statements = 0;  // in a question's text: its statements, text unless the question gets answers
    SCost cost;
    int node = -1; // its last decision in the trail
};

// One decision: the role of a numbered or labelled paragraph, after the decision before it.
struct SNode
{
    int parent;
    int paragraph;
    EPasteRole role;
};

// The readings kept after each paragraph; more would be needed only by pastes no teacher writes.
constexpr std::size_t kKeptReadings = 24;
// Of the readings that stand at the same place, those kept; the others cost more or stand after a higher
// question number.
constexpr std::size_t kKeptPerPlace = 3;

class CNumberingReader
{
public:
    CNumberingReader(const std::vector<SFacts>& facts, char answerForm)
        : m_Facts(facts), m_AnswerForm(answerForm)
    {
    }

    // The best reading in which questions are numbered in the answers' form (inAnswerForm) or never are.
    SReading Read(bool inAnswerForm, std::vector<EPasteRole>& roles)
    {
        m_InAnswerForm = inAnswerForm;
        m_Trail.clear();
        std::vector<SReading> readings{SReading{}};
        std::vector<SReading> next;
        for (std::size_t i = 0; i < m_Facts.size(); ++i)
        {
            const SFacts& facts = m_Facts[i];
            if (facts.blank)
                continue;
            if (!facts.numbered && facts.label == 0)
            {
                // A header ends a question's text, after an empty paragraph or when no first label follows.
                if (facts.header && (facts.afterEmpty || !facts.firstFollows))
                    for (SReading& reading : readings)
                        if (reading.phase == EPhase::Text)
                        {
                            EndOpen(reading);
                            reading = AtFront(reading);
                        }
                if (facts.chapter)
                    for (SReading& reading : readings)
                        reading.lastQuestion = -1;
                continue;
            }
            next.clear();
            for (const SReading& reading : readings)
                Step(reading, static_cast<int>(i), next);
            Keep(next, static_cast<int>(i));
            readings.swap(next);
        }
        // A question still in its text at the end has no answers.
        for (SReading& reading : readings)
            if (reading.phase == EPhase::Text)
                EndOpen(reading);
        // Between readings that cost as much, the one whose questions start earlier.
        const SCost least =
            std::min_element(readings.begin(), readings.end(),
                             [](const SReading& a, const SReading& b) { return a.cost < b.cost; })
                ->cost;
        const SReading* best = nullptr;
        std::vector<int> bestQuestions;
        for (const SReading& reading : readings)
        {
            if (least < reading.cost)
                continue;
            std::vector<int> questions = QuestionsOf(reading);
            if (!best || StartEarlier(questions, bestQuestions))
            {
                best = &reading;
                bestQuestions = std::move(questions);
            }
        }
        roles.assign(m_Facts.size(), EPasteRole::None);
        for (int node = best->node; node >= 0; node = m_Trail[static_cast<std::size_t>(node)].parent)
        {
            const SNode& decision = m_Trail[static_cast<std::size_t>(node)];
            roles[static_cast<std::size_t>(decision.paragraph)] = decision.role;
        }
        return *best;
    }

private:
    // At the first question where they differ, a's starts earlier (or b has no more).
    static bool StartEarlier(const std::vector<int>& a, const std::vector<int>& b)
    {
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
            if (a[i] != b[i])
                return a[i] < b[i];
        return a.size() > b.size();
    }

    // The paragraphs the reading makes questions, in their order.
    std::vector<int> QuestionsOf(const SReading& reading) const
    {
        std::vector<int> questions;
        for (int node = reading.node; node >= 0; node = m_Trail[static_cast<std::size_t>(node)].parent)
            if (m_Trail[static_cast<std::size_t>(node)].role == EPasteRole::Question)
                questions.push_back(m_Trail[static_cast<std::size_t>(node)].paragraph);
        std::reverse(questions.begin(), questions.end());
        return questions;
    }

    // A question's text ends without answers: it is open, and its statements are text.
    static void EndOpen(SReading& reading)
    {
        ++reading.cost.open;
        reading.cost.text += reading.statements;
        reading.statements = 0;
    }

    static SReading AtFront(SReading reading)
    {
        reading.phase = EPhase::Front;
        reading.nextLabel = 0;
        reading.nextStatement = 0;
        reading.labelBefore = 0;
        return reading;
    }

    bool MayBeQuestion(int paragraph) const
    {
        const SFacts& facts = m_Facts[static_cast<std::size_t>(paragraph)];
        return facts.numbered && (facts.form == m_AnswerForm) == m_InAnswerForm;
    }

    bool NumberedAbove(int paragraph, const SReading& reading) const
    {
        return reading.lastQuestion < 0 || m_Facts[static_cast<std::size_t>(reading.lastQuestion)].key <
                                               m_Facts[static_cast<std::size_t>(paragraph)].key;
    }

    // The ways to read the paragraph after the reading.
    void Step(const SReading& reading, int paragraph, std::vector<SReading>& next) const
    {
        const SFacts& facts = m_Facts[static_cast<std::size_t>(paragraph)];
        // A numbered paragraph that the first label follows opens a question, unless it stands right under
        // a question's text (a statement).
        const bool mustOpen =
            facts.numbered && facts.firstFollows && !(reading.phase == EPhase::Text && !facts.afterEmpty);
        // In a question's text, the first label is its first answer.
        const bool mustAnswer = facts.label == 1 && reading.phase == EPhase::Text;
        SReading base = reading;
        if (mustOpen)
            ++base.cost.broken;

        // A question numbered below the one before it is read only where its first answer follows, and it
        // breaks the order as much as not opening breaks the first answer.
        const bool above = NumberedAbove(paragraph, reading);
        if (MayBeQuestion(paragraph) && (above || mustOpen))
        {
            SReading question = reading;
            if (!above)
                ++question.cost.broken;
            if (reading.phase == EPhase::Text)
                EndOpen(question);
            question.labelBefore = reading.phase == EPhase::Answers ? reading.nextLabel : 0;
            question.phase = EPhase::Text;
            question.nextLabel = 1;
            question.nextStatement = 1;
            question.statements = 0;
            question.lastQuestion = paragraph;
            question.node = Pending(reading.node, EPasteRole::Question);
            next.push_back(question);
        }
        const bool answer =
            facts.label > 0 && ((reading.phase == EPhase::Text && facts.label == 1) ||
                                (reading.phase == EPhase::Answers && facts.label == reading.nextLabel));
        if (answer)
        {
            SReading answered = base;
            answered.phase = EPhase::Answers;
            answered.labelBefore = 0;
            answered.statements = 0; // statements of a question with answers
            answered.nextLabel = facts.label + 1;
            answered.nextStatement = 0;
            answered.node = Pending(reading.node, EPasteRole::Answer);
            next.push_back(answered);
        }
        SReading text = base;
        // In a question's text, the label the answers of the question before take next goes on with them:
        // the paragraphs up to it stay in their last answer.
        if (mustAnswer ||
            (reading.phase == EPhase::Text && facts.label > 0 && facts.label == reading.labelBefore))
            ++text.cost.broken;
        if (reading.phase == EPhase::Text && facts.numbered && facts.form != ' ' &&
            facts.key[0] == reading.nextStatement && facts.key[1] < 0)
        {
            ++text.nextStatement; // a statement of the question's text
            ++text.statements;
        }
        else
            ++text.cost.text;
        text.node = Pending(reading.node, EPasteRole::Text);
        next.push_back(text);
    }

    // The decision is put on the trail only when its reading is kept: until then its node is the parent's
    // node and the role, packed.
    static int Pending(int parent, EPasteRole role) { return -2 - (parent + 1) * 4 - static_cast<int>(role); }

    void Keep(std::vector<SReading>& readings, int paragraph)
    {
        const auto place = [](const SReading& r)
        { return std::tie(r.phase, r.nextLabel, r.nextStatement, r.labelBefore, r.statements); };
        std::stable_sort(readings.begin(), readings.end(),
                         [&](const SReading& a, const SReading& b)
                         {
                             if (place(a) != place(b))
                                 return place(a) < place(b);
                             return a.cost < b.cost;
                         });
        std::vector<SReading> kept;
        for (std::size_t from = 0; from < readings.size();)
        {
            std::size_t to = from;
            while (to < readings.size() && place(readings[to]) == place(readings[from]))
                ++to;
            std::size_t taken = 0;
            for (std::size_t i = from; i < to && taken < kKeptPerPlace; ++i)
            {
                // Dropped when a kept one costs no more and stands after no higher question number.
                const bool dominated = std::any_of(
                    kept.end() - static_cast<std::ptrdiff_t>(taken), kept.end(),
                    [&](const SReading& k) { return k.cost <= readings[i].cost && !Higher(k, readings[i]); });
                if (dominated)
                    continue;
                kept.push_back(readings[i]);
                ++taken;
            }
            from = to;
        }
        std::stable_sort(kept.begin(), kept.end(),
                         [](const SReading& a, const SReading& b) { return a.cost < b.cost; });
        if (kept.size() > kKeptReadings)
            kept.resize(kKeptReadings);
        for (SReading& reading : kept)
        {
            const int packed = -2 - reading.node;
            const int parent = packed / 4 - 1;
            const auto role = static_cast<EPasteRole>(packed % 4);
            m_Trail.push_back({parent, paragraph, role});
            reading.node = static_cast<int>(m_Trail.size()) - 1;
        }
        readings.swap(kept);
    }

    // The reading stands after a higher question number than the other one.
    bool Higher(const SReading& a, const SReading& b) const
    {
        if (a.lastQuestion < 0)
            return false;
        if (b.lastQuestion < 0)
            return true;
        return m_Facts[static_cast<std::size_t>(b.lastQuestion)].key <
               m_Facts[static_cast<std::size_t>(a.lastQuestion)].key;
    }

    const std::vector<SFacts>& m_Facts;
    char m_AnswerForm;
    bool m_InAnswerForm = false;
    std::vector<SNode> m_Trail;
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
        f.blank = trimmed.empty() && !paragraph.hasOther;
        f.afterEmpty = i > 0 && facts[i - 1].blank;
        if (trimmed.empty())
            continue;
        f.label = LabelNumberOf(trimmed, options);
        const std::string lower = lf::sys::LowerCase(trimmed.substr(0, 80));
        std::vector<std::int32_t> numbers;
        const bool bold = doc.IsBold(paragraph.contentItem);
        f.chapter = bold && IsCommonHeader(lower, true);
        f.header = (bold && IsCommonHeader(lower, false)) ||
                   (doc.IsItalic(paragraph.contentItem) &&
                    GetPassageQuestionRange(lf::sys::LowerCase(trimmed), numbers));
        if (!QuestionNumber(trimmed).empty())
        {
            const std::string_view delimited = NumberWithDelimiter(trimmed);
            f.form = delimited.ends_with('.') ? '.' : delimited.ends_with(')') ? ')' : ' ';
            f.key = KeyOf(LeadingNumber(trimmed));
            f.numbered = true; // a count ("3 apples") only once the first label is known to follow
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
        if (!f.blank)
            firstNext = IsLabelled(paragraphs[i].Trimmed(), firstLabel);
    }

    const char answerForm = options.numberingType == 0 && options.numberingFormat == 0   ? '.'
                            : options.numberingType == 0 && options.numberingFormat == 1 ? ')'
                                                                                         : '\0';
    CNumberingReader reader(facts, answerForm);
    std::vector<EPasteRole> roles;
    const SReading other = reader.Read(false, roles);
    if (answerForm != '\0')
    {
        std::vector<EPasteRole> own;
        const SReading inAnswerForm = reader.Read(true, own);
        if (inAnswerForm.cost < other.cost)
            roles.swap(own);
    }
    return roles;
}

} // namespace lf::parsers::detail
