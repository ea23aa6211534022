// The reading of a paste's numbering is the best of all readings the rules allow. An enumerator written
// here, apart from the reader, tries every assignment of question, answer and text to the numbered and
// labelled paragraphs of generated pastes, keeps those the rules allow, scores them by its own count and
// compares the best with the reader's reading.
#include "tests/interchange/parsers/PasteTestSupport.h"

#include "interchange/parsers/PasteDocument.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>
#include <tuple>
#include <vector>

using namespace lf::test;
using lf::parsers::detail::EPasteRole;

namespace
{

// A pasted line as the rules see it. The pastes hold only the forms below: "3. Q?" or "3) Q?" (numbered),
// "b. x", "2. x", "2) x" as the answers are labelled, "Select one:", "Answer Key", "1. b" (a key item),
// plain text and empty paragraphs.
struct SLine
{
    std::string text;
    bool empty = false;
    int number = 0;   // its number, 0 when it has none
    char form = '\0'; // '.' or ')' after the number
    int label = 0;    // the answer label it begins with
    bool keyLine = false;
    bool keyItem = false;
    bool plain() const { return !empty && number == 0 && label == 0; }
};

SLine Describe(const std::string& text, unsigned char labels)
{
    SLine line;
    line.text = text;
    line.empty = text.empty();
    std::size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9')
        ++digits;
    if (digits > 0 && digits + 1 < text.size() && (text[digits] == '.' || text[digits] == ')') &&
        text[digits + 1] == ' ')
    {
        line.number = std::stoi(text.substr(0, digits));
        line.form = text[digits];
        const std::string rest = text.substr(digits + 2);
        line.keyItem = rest.size() == 1 || (rest.size() > 1 && rest[1] == ' ');
    }
    if (labels == 0x01 && text.size() > 2 && text[0] >= 'a' && text[0] <= 'z' && text[1] == '.' &&
        text[2] == ' ')
        line.label = text[0] - 'a' + 1;
    if (labels != 0x01 && line.number > 0 && line.form == (labels == 0x00 ? '.' : ')'))
        line.label = line.number;
    line.keyLine = text.rfind("Answer Key", 0) == 0;
    return line;
}

enum class EFixed
{
    Free,
    Statement,
    Key,
    Instruction,
    InAnswer, // a numbered line between two labels of one question
};

// What the rules decide before any choice, worked out from their words.
struct SRules
{
    std::vector<EFixed> fixed;
    std::vector<bool> mustOpen; // a question whose first answer label follows it
    std::vector<bool> keyStart; // the key begins here (it ends the question before)
    bool answerFormBarred = false;
    char answerForm = '\0';
};

SRules RulesOf(const std::vector<SLine>& lines, unsigned char labels)
{
    const std::size_t n = lines.size();
    SRules rules;
    rules.fixed.assign(n, EFixed::Free);
    rules.mustOpen.assign(n, false);
    rules.keyStart.assign(n, false);
    rules.answerForm = labels == 0x00 ? '.' : labels == 0x02 ? ')' : '\0';
    // Statements: 1, 2, ... in a form the answers are not labelled in, two or more, right under a numbered
    // line after its text lines and at most one empty paragraph.
    std::vector<std::pair<std::size_t, std::size_t>> runOf(n, {0, 0});
    for (std::size_t p = 0; p < n; ++p)
    {
        if (lines[p].number == 0 || rules.fixed[p] == EFixed::Statement)
            continue;
        std::size_t s = p + 1;
        while (s < n && lines[s].plain())
            ++s;
        if (s < n && lines[s].empty)
            ++s;
        std::size_t e = s;
        while (e < n && lines[e].number == static_cast<int>(e - s) + 1 && lines[e].label == 0 &&
               lines[e].form == lines[s].form)
            ++e;
        if (e - s < 2)
            continue;
        runOf[p] = {s, e};
        for (std::size_t k = s; k < e; ++k)
            rules.fixed[k] = EFixed::Statement;
    }
    // Questions whose first label follows them.
    // Read from the end: a label line that opens a question itself is no first label of the line before.
    std::vector<std::size_t> opening;
    std::vector<bool> opens(n, false);
    bool otherForm = false;
    for (std::size_t p = n; p-- > 0;)
    {
        if (lines[p].number == 0 || rules.fixed[p] == EFixed::Statement)
            continue;
        std::size_t k = p + 1;
        for (;;)
        {
            if (k < n && lines[k].plain())
                ++k;
            else if (runOf[p].second > 0 &&
                     (k == runOf[p].first || (k + 1 == runOf[p].first && lines[k].empty)))
                k = runOf[p].second;
            else
                break;
        }
        if (k < n && lines[k].label == 1 && !opens[k])
        {
            opens[p] = true;
            opening.push_back(p);
            otherForm = otherForm || lines[p].form != rules.answerForm;
        }
    }
    rules.answerFormBarred = otherForm && rules.answerForm != '\0';
    for (const std::size_t p : opening)
        if (!(rules.answerFormBarred && lines[p].form == rules.answerForm))
            rules.mustOpen[p] = true;
    // The key, after the last of them.
    std::size_t last = n;
    for (std::size_t p = 0; p < n; ++p)
        if (rules.mustOpen[p])
            last = p;
    if (last < n)
    {
        std::size_t from = n;
        std::size_t to = n;
        for (std::size_t k = last + 1; k < n && from == n; ++k)
            if (lines[k].keyLine)
                from = k;
        for (std::size_t k = last + 1; k < n && from == n; ++k)
            if (lines[k - 1].empty && lines[k].keyItem && lines[k].number == 1)
            {
                from = k;
                to = k;
                while (to < n && lines[to].keyItem)
                    ++to;
            }
        if (from < n)
        {
            rules.keyStart[from] = true;
            for (std::size_t k = from; k < to; ++k)
                rules.fixed[k] = EFixed::Key;
        }
    }
    // Instructions: two or more numbered 1, 2, ... in a row before the first question that its label follows,
    // at the top or after a plain line, not continued by the question after them.
    std::size_t first = n;
    for (std::size_t p = n; p-- > 0;)
        if (rules.mustOpen[p])
            first = p;
    const auto free = [&](std::size_t k)
    { return lines[k].number > 0 && rules.fixed[k] == EFixed::Free && !rules.mustOpen[k]; };
    for (std::size_t s = 0; s < first; ++s)
    {
        if (!free(s) || lines[s].number != 1)
            continue;
        bool top = true;
        for (std::size_t k = 0; k < s; ++k)
            top = top && lines[k].empty;
        if (!top && !lines[s - 1].plain())
            continue;
        std::size_t e = s;
        while (e < first && free(e) && lines[e].number == static_cast<int>(e - s) + 1)
            ++e;
        if (e - s < 2)
            continue;
        std::size_t next = e;
        while (next < n && !(lines[next].number > 0 && rules.fixed[next] == EFixed::Free))
            ++next;
        if (next < n && lines[next].number == static_cast<int>(e - s) + 1)
            continue;
        for (std::size_t k = s; k < e; ++k)
            rules.fixed[k] = EFixed::Instruction;
        s = e - 1;
    }
    // A numbered line between a label and the label that runs on from it, no question by rule between,
    // stays in the answer; one numbered like the labels only when above the next label and right in the
    // answer.
    const auto isLabel = [&](std::size_t k)
    { return lines[k].label > 0 && rules.fixed[k] == EFixed::Free && !rules.mustOpen[k]; };
    std::size_t before = n;
    for (std::size_t x = 0; x < n; ++x)
    {
        if (rules.mustOpen[x] || rules.fixed[x] == EFixed::Key)
        {
            before = n;
            continue;
        }
        if (before == n || !free(x))
        {
            if (isLabel(x))
                before = x;
            continue;
        }
        bool apart = false;
        for (std::size_t k = before + 1; k < x; ++k)
            apart = apart || lines[k].empty;
        if (isLabel(x) && (apart || lines[x].label <= lines[before].label + 1))
        {
            before = x;
            continue;
        }
        std::size_t after = x + 1;
        while (after < n && !rules.mustOpen[after] && rules.fixed[after] != EFixed::Key && !isLabel(after))
            ++after;
        if (after < n && isLabel(after) && lines[after].label == lines[before].label + 1)
            rules.fixed[x] = EFixed::InAnswer;
        else if (isLabel(x))
            before = x;
    }
    return rules;
}

// A reading's score, lower is better: the lines read as plain text, where the first question starts, the
// questions.
using Score = std::tuple<int, int, int>;
constexpr Score kNotAllowed{INT_MAX, INT_MAX, INT_MAX};

// 'Q', 'A' or 'T' per line (anything for a line neither numbered nor labelled): its score, or kNotAllowed
// when the rules do not allow the reading.
Score ScoreOf(const std::vector<SLine>& lines, const SRules& rules, const std::string& roles)
{
    int plain = 0;
    int first = INT_MAX;
    int questions = 0;
    char phase = 'F'; // F before a question, T in its text, A in its answers
    int next = 0;
    bool opened = false; // the current question's first label follows it
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        const SLine& line = lines[i];
        if (rules.keyStart[i])
            phase = 'F';
        // A question's text without its first label ends at an empty line, unless the first label follows.
        if (line.empty && phase == 'T' && !opened)
        {
            std::size_t next = i + 1;
            while (next < lines.size() && lines[next].empty)
                ++next;
            if (next == lines.size() || lines[next].label != 1)
                phase = 'F';
        }
        if (line.number == 0 && line.label == 0)
            continue;
        const char role = roles[i];
        const bool fixed = rules.fixed[i] != EFixed::Free;
        if (fixed && role != 'T')
            return kNotAllowed;
        if (rules.mustOpen[i] && role != 'Q')
            return kNotAllowed;
        const bool runsOn =
            (phase == 'T' && opened && line.label == 1) || (phase == 'A' && line.label == next);
        if (role == 'Q')
        {
            if (line.number == 0 || (rules.answerFormBarred && line.form == rules.answerForm))
                return kNotAllowed;
            first = std::min(first, static_cast<int>(i));
            ++questions;
            phase = 'T';
            next = 1;
            opened = rules.mustOpen[i];
        }
        else if (role == 'A')
        {
            if (line.label == 0 ||
                !((phase == 'T' && line.label == 1) || (phase == 'A' && line.label == next)))
                return kNotAllowed;
            phase = 'A';
            next = line.label + 1;
        }
        else
        {
            if (!fixed && runsOn)
                return kNotAllowed;
            if (!fixed)
                ++plain;
        }
    }
    return {plain, first, questions};
}

// The best score of every reading, tried one by one.
Score BestByEnumeration(const std::vector<SLine>& lines, const SRules& rules)
{
    std::vector<std::size_t> choosing;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].number > 0 || lines[i].label > 0)
            choosing.push_back(i);
    std::string roles(lines.size(), '.');
    Score best = kNotAllowed;
    std::size_t total = 1;
    for (std::size_t k = 0; k < choosing.size(); ++k)
        total *= 3;
    for (std::size_t code = 0; code < total; ++code)
    {
        std::size_t rest = code;
        for (const std::size_t i : choosing)
        {
            roles[i] = "QAT"[rest % 3];
            rest /= 3;
        }
        best = std::min(best, ScoreOf(lines, rules, roles));
    }
    return best;
}

std::string ReaderRoles(const std::vector<std::string>& texts, unsigned char labels)
{
    PasteBuilder paste;
    paste.lines(texts);
    const lf::parsers::detail::CPasteDocument doc(paste.doc);
    std::string roles;
    for (const EPasteRole role :
         lf::parsers::detail::ReadNumbering(doc, lf::fuzz::PastedLinesOptions(labels)))
        roles += role == EPasteRole::Question ? 'Q'
                 : role == EPasteRole::Answer ? 'A'
                 : role == EPasteRole::None   ? '.'
                                              : 'T';
    return roles;
}

// A paste of up to 14 lines with at most 8 numbered or labelled ones.
std::vector<std::string> RandomPaste(std::mt19937& random, unsigned char labels)
{
    const auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const auto label = [labels](int k)
    {
        return labels == 0x01 ? std::string(1, static_cast<char>('a' + k - 1)) + ". x"
                              : std::to_string(k) + (labels == 0x00 ? ". x" : ") x");
    };
    std::vector<std::string> texts;
    int numbered = 0;
    const int length = 3 + pick(12);
    while (static_cast<int>(texts.size()) < length)
    {
        const int kind = pick(10);
        if (kind <= 3 && numbered < 8)
        {
            texts.push_back(std::to_string(1 + pick(4)) + (pick(3) == 0 ? ") Q?" : ". Q?"));
            ++numbered;
        }
        else if (kind <= 6 && numbered < 8)
        {
            texts.push_back(label(1 + pick(3)));
            ++numbered;
        }
        else if (kind == 7)
            texts.emplace_back();
        else if (kind == 8)
            texts.push_back(pick(3) == 0 ? "Answer Key" : "Select one:");
        else if (numbered < 8)
        {
            texts.push_back(std::to_string(1 + pick(3)) + (pick(2) ? ". b" : ") c"));
            ++numbered;
        }
    }
    return texts;
}

TEST(PasteNumberingSearch, TheReadingIsTheBestOfAllReadingsTheRulesAllow)
{
    std::mt19937 random(20261214);
    for (const unsigned char labels : {0x01, 0x00, 0x02})
        for (int round = 0; round < 1500; ++round)
        {
            const std::vector<std::string> texts = RandomPaste(random, labels);
            std::vector<SLine> lines;
            for (const std::string& text : texts)
                lines.push_back(Describe(text, labels));
            const SRules rules = RulesOf(lines, labels);
            const std::string roles = ReaderRoles(texts, labels);
            const Score best = BestByEnumeration(lines, rules);
            std::string paste;
            for (const std::string& text : texts)
                paste += "[" + text + "] ";
            ASSERT_NE(best, kNotAllowed) << paste;
            EXPECT_EQ(ScoreOf(lines, rules, roles), best) << paste << " read " << roles;
        }
}

// The enumerator itself: a reading that gives up a question whose first label follows it is not allowed,
// and of two allowed readings the one with fewer lines as plain text scores better.
TEST(PasteNumberingSearch, TheEnumeratorKeepsToTheRules)
{
    const std::vector<std::string> texts = {"1. Q?", "a. x", "1. Q?", "a. y", "2. Q?"};
    std::vector<SLine> lines;
    for (const std::string& text : texts)
        lines.push_back(Describe(text, 0x01));
    const SRules rules = RulesOf(lines, 0x01);
    EXPECT_EQ(ScoreOf(lines, rules, "QATTQ"), kNotAllowed);
    EXPECT_LT(ScoreOf(lines, rules, "QAQAQ"), ScoreOf(lines, rules, "QAQAT"));
    EXPECT_EQ(BestByEnumeration(lines, rules), (Score{0, 0, 3}));
}

} // namespace
