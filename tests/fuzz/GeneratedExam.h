// A pasted exam built from fuzz bytes, with the questions the many-questions parser must make of it: the
// generator mode of the paste fuzz target. The first input byte picks the answer labels as in the byte
// mode (PastedLinesOptions; bit 7 set picks this mode); every later byte is one choice, and a missing byte
// chooses 0.
//
// The exam: numbered questions ("2.", "2)" or "2 R?") with up to five answers or none, numbered statements
// right under a question, an empty paragraph between a question and its first answer, answers over two
// paragraphs (a second paragraph of words, a numbered line "2. words", a count "3 apples"), an empty
// paragraph between two answers, a line right after the last answer that is left out ("Answer: b",
// "2 marks"), bold chapter and section headers, shared text in front of the questions (a count among it),
// and passages named by an italic instruction.
//
// It only builds what the parser's rule reads one way (OpensQuestionAt in PasteDocument.h):
// - a question without answers, or with statements under it, is numbered "2." or "2)" and follows an
//   empty paragraph (or opens the paste); after a question without answers comes only an empty paragraph
//   and the next question, so headers, shared text and passages never follow one;
// - shared text follows an empty paragraph (right after an answer it ends the question and is left out),
//   and so does whatever follows a left-out line;
// - no paragraph but a label begins with the first label or the next expected one (counts such as "1.5 kg"
//   with labels "1." are written as words instead), statements are numbered in a form the labels do not
//   have, and a question is numbered in the labels' own form only right after the last answer of a
//   question, with answers of its own, no statements and no shared text, after an empty paragraph when its
//   number is the next label;
// - the second paragraph of an answer is never that of the last answer (it would be left out);
// - no header text runs on into a header line (a header comes first, then an instruction, then text),
//   and an instruction always has passage text after it.
#pragma once

#include "interchange/parsers/PasteDocument.h"
#include "interchange/parsers/PasteParsers.h"
#include "platform/sys/NumberText.h"
#include "tests/fuzz/PastedLines.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lf::fuzz
{

// The question the parser must make: its number as stored, its text and its answers, paragraphs joined
// by "|", the shared texts in front of its own text as the parser joins them.
struct SExpectedQuestion
{
    std::string number;
    std::string text;
    std::vector<std::string> answers;
};

struct SGeneratedExam
{
    SParserOptions options;
    std::vector<std::string> lines; // one paragraph each, read by AddPastedLine
    std::vector<SExpectedQuestion> questions;
};

inline bool IsGeneratedExam(const std::uint8_t* data, std::size_t size)
{
    return size > 0 && (data[0] & 0x80) != 0;
}

namespace detail_exam
{

class CChoices
{
public:
    CChoices(const std::uint8_t* data, std::size_t size) : m_Data(data), m_Size(size) {}
    int Take(int n) { return m_At < m_Size ? m_Data[m_At++] % n : 0; }
    bool Left() const { return m_At < m_Size; }

private:
    const std::uint8_t* m_Data;
    std::size_t m_Size;
    std::size_t m_At = 0;
};

inline std::string Words(CChoices& choices, int count)
{
    static const char* const kWords[] = {"river", "stone", "maple",  "cloud",
                                         "ember", "grain", "harbor", "lantern"};
    std::string text;
    for (int i = 0; i < count; ++i)
        text += (i ? " " : "") + std::string(kWords[choices.Take(8)]);
    return text;
}

inline std::string JoinShared(const std::string& shared, const std::string& text)
{
    return shared + "||***************||" + text;
}

} // namespace detail_exam

inline SGeneratedExam GenerateExam(const std::uint8_t* data, std::size_t size)
{
    using detail_exam::CChoices;
    using detail_exam::Words;
    using lf::parsers::detail::StartsWithLabel;
    SGeneratedExam exam;
    exam.options = PastedLinesOptions(data[0]);
    CChoices choices(data + 1, size - 1);
    const SParserOptions& options = exam.options;
    const std::string first = options.Label(1);
    // The form of question numbers the labels have ("." for "1.", ")" for "1)"); none for letters or "(1)".
    const char labelForm = options.numberingType == 0 && options.numberingFormat < 2
                               ? (options.numberingFormat == 0 ? '.' : ')')
                               : '\0';
    const char statementForm = labelForm == '.' ? ')' : '.';

    enum class ELast
    {
        Start,
        Answered,
        Open,
    };
    ELast last = ELast::Start;
    int lastAnswers = 0;
    int chapter = 0;
    std::string common;
    std::string additional;
    std::vector<int> passage;
    bool anyAnswered = false;
    std::vector<SExpectedQuestion> made;

    // A paragraph that must not read as a label where it stands: it begins with neither the first label
    // nor the one expected next; else plain words stand in its place.
    const auto safe = [&](std::string text, int next, CChoices& c)
    {
        if (StartsWithLabel(text, first) || (next > 1 && StartsWithLabel(text, options.Label(next))))
            return Words(c, 2);
        return text;
    };

    for (int number = 1; choices.Left() && number <= 40; ++number)
    {
        int answers = choices.Take(6); // 0: a question without answers
        char form = ".) "[choices.Take(3)];
        const int statements = choices.Take(4) == 0 ? 1 + choices.Take(2) : 0;
        int preamble = choices.Take(8); // 0-3 none, 4 header, 5 text, 6 instruction, 7 header and text
        int empties = choices.Take(3);
        const bool trailer = last == ELast::Answered && choices.Take(5) == 0;
        const bool emptyBeforeAnswers = answers > 0 && choices.Take(4) == 0;

        if (last == ELast::Open)
            preamble = 0;
        const bool header = preamble == 4 || preamble == 7;
        const bool instruction = preamble == 6;
        const bool text = preamble == 5 || preamble == 6 || preamble == 7;
        const std::string numberText = lf::sys::NumberText(number);
        const auto startsWithNextLabel = [&](char f) {
            return last == ELast::Answered && StartsWithLabel(numberText + f, options.Label(lastAnswers + 1));
        };
        // The labels' own form only right after an answer, for a question with answers and nothing else.
        const bool ownFormAllowed =
            last == ELast::Answered && answers > 0 && statements == 0 && !trailer && preamble == 0;
        if (form == ' ' && (answers == 0 || statements > 0 || last == ELast::Open))
            form = '.';
        if (form == labelForm && !ownFormAllowed)
            form = labelForm == '.' ? ')' : '.';
        // What must follow an empty paragraph.
        if (last != ELast::Start &&
            (trailer || last == ELast::Open || (text && !header && !instruction) || answers == 0 ||
             statements > 0 || (form == labelForm && startsWithNextLabel(form))))
            empties = std::max(empties, 1);

        if (trailer)
        {
            const int kind = choices.Take(3);
            exam.lines.push_back(safe(kind == 0   ? "Answer: " + Words(choices, 1)
                                      : kind == 1 ? "2 marks"
                                                  : "1.5 kg of " + Words(choices, 1),
                                      lastAnswers + 1, choices));
        }
        for (int i = 0; i < empties; ++i)
            exam.lines.emplace_back();

        if (header)
        {
            const int kind = choices.Take(3);
            exam.lines.push_back(std::string("*") +
                                 (kind == 0   ? "Chapter "
                                  : kind == 1 ? "Section "
                                              : "Passage ") +
                                 lf::sys::NumberText(1 + choices.Take(9)));
            if (kind != 1)
                ++chapter;
            common.clear();
            additional.clear();
            passage.clear();
        }
        if (instruction)
        {
            const int to = number + 1 + choices.Take(3);
            exam.lines.push_back("/Use the following information to answer questions " + numberText +
                                 " through " + lf::sys::NumberText(to) + ".");
            passage.clear();
            for (int n = number; n <= to; ++n)
                passage.push_back(n);
        }
        if (text)
        {
            std::string shared;
            const int paragraphs = 1 + choices.Take(2);
            for (int i = 0; i < paragraphs; ++i)
            {
                std::string paragraph = i == 0 && choices.Take(3) == 0
                                            ? safe("3 apples and " + Words(choices, 1), 1, choices)
                                            : "Shared " + Words(choices, 2) + ".";
                exam.lines.push_back(paragraph);
                shared += (i ? "|" : "") + paragraph;
            }
            (passage.empty() ? common : additional) = shared;
        }

        // The question's own paragraphs.
        const std::string own = Words(choices, 1 + choices.Take(3)) + "?";
        exam.lines.push_back(numberText + (form == ' ' ? " " : std::string(1, form) + " ") + own);
        std::string ownText = own;
        for (int s = 1; s <= statements; ++s)
        {
            const std::string statement =
                safe(lf::sys::NumberText(s) + statementForm + " " + Words(choices, 2) + ".", 1, choices);
            exam.lines.push_back(statement);
            ownText += "|" + statement;
        }
        if (emptyBeforeAnswers)
            exam.lines.emplace_back();

        SExpectedQuestion question;
        question.number = chapter > 0 ? lf::sys::NumberText(chapter) + "." + numberText : numberText;
        const bool inPassage =
            !additional.empty() && std::find(passage.begin(), passage.end(), number) != passage.end();
        question.text = ownText;
        if (!common.empty() && inPassage)
            question.text = detail_exam::JoinShared(detail_exam::JoinShared(common, additional), ownText);
        else if (!common.empty())
            question.text = detail_exam::JoinShared(common, ownText);
        else if (inPassage)
            question.text = detail_exam::JoinShared(additional, ownText);

        for (int a = 1; a <= answers; ++a)
        {
            const std::string answer = Words(choices, 1 + choices.Take(2));
            exam.lines.push_back(options.Label(a) + " " + answer);
            std::string answerText = answer;
            if (a < answers)
            {
                switch (choices.Take(6))
                {
                case 0:
                {
                    const std::string more = Words(choices, 2);
                    exam.lines.push_back(more);
                    answerText += "|" + more;
                    break;
                }
                case 1:
                case 2:
                {
                    const int kind = choices.Take(3);
                    const std::string line = safe(lf::sys::NumberText(1 + choices.Take(9)) +
                                                      (kind == 0   ? ". "
                                                       : kind == 1 ? ") "
                                                                   : " ") +
                                                      Words(choices, 1),
                                                  a + 1, choices);
                    exam.lines.push_back(line);
                    answerText += "|" + line;
                    break;
                }
                case 3:
                    exam.lines.emplace_back();
                    break;
                default:
                    break;
                }
            }
            question.answers.push_back(answerText);
        }
        anyAnswered = anyAnswered || answers > 0;
        made.push_back(question);
        last = answers > 0 ? ELast::Answered : ELast::Open;
        lastAnswers = answers;
    }
    // Without a question that has answers the paste makes nothing.
    if (anyAnswered)
        exam.questions = made;
    return exam;
}

} // namespace lf::fuzz
