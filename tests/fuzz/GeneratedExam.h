// A pasted exam built of shapes, with the questions the many-questions parser must make of it: the
// generator mode of the paste fuzz target, the test that pastes every ordered pair of neighbouring shapes
// and the test that pastes runs of three to six shapes. The first input byte picks the answer labels as in
// the byte mode (PastedLinesOptions; bit 7 set picks this mode); every later byte is one choice, and a
// missing byte chooses 0.
//
// The shapes: a choice question (numbered "2.", "2)" or "2 "; an answer's second paragraph, a numbered
// line, a picture, a bold header or an empty paragraph between its two answers; a "Select one:" line or a
// picture under it), an open question, numbered statements under a question, a count or decimal line,
// "Answer: x" and an explanation, plain text, a bold chapter or section header, an italic passage
// instruction with its passage, numbered instructions before the first question and a block numbered
// otherwise ("Question 7: ...?" with labelled answers). An exam's style: numbers and labels indented with
// blanks, a tab or no-break spaces, a tab or a no-break space after them, capital labels, the questions
// numbered like the answers, an answer key after the last question. Any shape may follow any other, with or
// without empty paragraphs between them.
//
// What the parser must make of them is written here from the paste rules, shape by shape, apart from
// the parser:
// - a question's number opens it wherever it stands, the open question before it ending; a question whose
//   first label follows it is one whatever its number (numbers go down or start again from 1, after a
//   header, an "Exam 2" or "Part B" line, or nothing); numbered statements under a question (with answers or
//   without, after an empty paragraph or not) and numbered instructions before the questions (with an empty
//   paragraph after them or not) are text;
// - questions are numbered in the answers' own form all of them or none; then an open question numbered
//   like the next label of the answers right above it is that answer;
// - the paragraphs after a question's last answer up to the next empty paragraph, question or header are
//   left out; text after an empty paragraph goes in front of the following questions (an open question's
//   text ends there, unless its statements follow); an answer key after
//   the last question with answers (after open questions too) goes into no question: everything after a
//   key line, or items numbered from 1 after an empty paragraph, in any key form;
// - a header or passage instruction ends an open question (with an empty paragraph before it, or when the
//   first label does not follow it) and is read as one; right after a question's last answer it is read
//   as one too; a header line empties the shared texts, the ones not yet taken too; a passage instruction
//   takes the text before it as a question would;
// - the paragraphs up to the next expected label stay in the answer before it, a header among them;
// - every paragraph that is not empty goes into a question or is counted as left out: the lines after a
//   question's last answer, an answer key, text in front that a header line empties or no question takes.
// What it does not build, as the reading of the numbering could read it otherwise with as few numbered
// paragraphs left as text: a question in the labels' own form among questions in another form, numbered
// instructions or a count before a first question numbered like the labels, a question with statements
// right under an open question, a block numbered otherwise with labels in a question's form, and an open
// question numbered like the next label of the answers above it with other paragraphs between them (built
// with answers there).
#pragma once

#include "interchange/parsers/PasteDocument.h"
#include "interchange/parsers/PasteParsers.h"
#include "model/collection/Itemsarray.h"
#include "model/items/Datatypes.h"
#include "platform/richtext/RichDocument.h"
#include "platform/richtext/RichTextOps.h"
#include "platform/sys/NumberText.h"
#include "tests/fuzz/PastedLines.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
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
    int leftOut = 0; // the paragraphs in no question (where some question has answers)
};

inline bool IsGeneratedExam(const std::uint8_t* data, std::size_t size)
{
    return size > 0 && (data[0] & 0x80) != 0;
}

enum class EExamShape
{
    Choice,     // variant: number form (".", ")", " ") x what stands between its two answers (7 kinds)
    Open,       // variant: number form (".", ")")
    Statements, // a question with numbered statements under its first paragraph; variant: number form
    Count,      // variant: "3 marks", "1.5 kg of ..."
    Tail,       // "Answer: x" and an explanation
    Text,       // plain text
    Header,     // variant: bold "Chapter n", "Section n"
    Passage,    // an italic passage instruction naming the next two questions, and its passage
    // Only in the runs of shapes (RunExam):
    ChoiceUnder,  // a choice question with a "Select one:" line or a picture under it; variant: number form
                  // (".", ")") x what stands under it
    Instructions, // "Instructions:" and two numbered instructions, before the first question only; variant:
                  // an empty paragraph after them, none, none and a "Select one:" line under the question
    Block,        // a block numbered otherwise ("Question 7: ...?") with its two labelled answers
    Part,         // a second exam: the next question with answers is numbered from 1 again; variant: after a
                  // plain "Exam 2" line, a bold "Part B" line, nothing
    OpenStatements, // an open question with numbered statements under it; variant: an empty paragraph
                    // before the statements or none
};

struct SExamShape
{
    EExamShape kind;
    int variant = 0;
};

// Every shape in every variant.
inline std::vector<SExamShape> AllExamShapes()
{
    std::vector<SExamShape> shapes;
    for (int v = 0; v < 21; ++v)
        shapes.push_back({EExamShape::Choice, v});
    for (int v = 0; v < 2; ++v)
        shapes.push_back({EExamShape::Open, v});
    for (int v = 0; v < 2; ++v)
        shapes.push_back({EExamShape::Statements, v});
    for (int v = 0; v < 2; ++v)
        shapes.push_back({EExamShape::Count, v});
    shapes.push_back({EExamShape::Tail, 0});
    shapes.push_back({EExamShape::Text, 0});
    for (int v = 0; v < 2; ++v)
        shapes.push_back({EExamShape::Header, v});
    shapes.push_back({EExamShape::Passage, 0});
    return shapes;
}

// The shapes the runs choose from: every shape above, and those only runs have.
inline std::vector<SExamShape> RunExamShapes()
{
    std::vector<SExamShape> shapes = AllExamShapes();
    for (int v = 0; v < 4; ++v)
        shapes.push_back({EExamShape::ChoiceUnder, v});
    for (int v = 0; v < 3; ++v)
        shapes.push_back({EExamShape::Instructions, v});
    shapes.push_back({EExamShape::Block, 0});
    for (int v = 0; v < 3; ++v)
        shapes.push_back({EExamShape::Part, v});
    for (int v = 0; v < 2; ++v)
        shapes.push_back({EExamShape::OpenStatements, v});
    return shapes;
}

// How a word processor writes the numbers and labels of a whole exam.
struct SExamStyle
{
    int indent = 0;       // before numbers and labels: 0 nothing, 1 blanks, 2 a tab, 3 no-break spaces
    int separator = 0;    // after them: 0 a blank, 1 a tab, 2 a no-break space
    bool capital = false; // capital letters in the labels ("A.")
    bool ownForm = false; // the questions numbered in the labels' own form ("1." questions, "1." answers)
    bool key = false;     // an answer key ("Answers", "1. b", ...) after the last question
    int keyForm = 0;      // its items: 0 "1. b", 1 "1) (c)", 2 "1. True", 3 "1. A, C", 4 in the answers' own
                          // label form ("1. 2" or "1) 2" where the answers are numbered, else "1. b"),
                          // 5 pairs "1-b" (under a heading only)
    int keyHeading = 0;   // 0 "Answer Key", 1 "Answers", 2 "KEY", 3 none (the items after an empty paragraph)
    bool numbersJump = false; // questions with answers may be numbered lower than the one before
};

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

// Stands for a paragraph that holds a picture: no text, but kept at the end of a stored text.
inline const std::string kPictureParagraph = "\x01";

// Paragraphs joined by "|" without the empty ones at the end (a stored text drops them).
inline std::string Joined(std::vector<std::string> paragraphs)
{
    while (!paragraphs.empty() && paragraphs.back().empty())
        paragraphs.pop_back();
    std::string text;
    for (std::size_t i = 0; i < paragraphs.size(); ++i)
        text += (i ? "|" : "") + (paragraphs[i] == kPictureParagraph ? std::string() : paragraphs[i]);
    return text;
}

inline std::string JoinShared(const std::string& shared, const std::string& text)
{
    return shared + "||***************||" + text;
}

// Builds the exam shape by shape and keeps what the parser must make of it.
class CExamBuilder
{
public:
    // The style's ownForm numbers the questions in the labels' own form where the labels have a question's
    // form.
    CExamBuilder(const SParserOptions& options, CChoices& choices, const SExamStyle& style = {})
        : m_Choices(choices), m_Style(style)
    {
        m_Exam.options = options;
        m_LabelForm = options.numberingType == 0 && options.numberingFormat < 2
                          ? (options.numberingFormat == 0 ? '.' : ')')
                          : '\0';
        m_OwnForm = style.ownForm && m_LabelForm != '\0';
    }

    // Adds the shape after that many empty paragraphs.
    void Add(const SExamShape& shape, int empties)
    {
        if (std::exchange(m_EndStatements, false))
            empties = std::max(empties, 1);
        for (int i = 0; i < empties; ++i)
            Empty();
        const bool afterEmpty = empties > 0;
        switch (shape.kind)
        {
        case EExamShape::Choice:
            Question(".) "[shape.variant % 3], false, shape.variant / 3, true, afterEmpty);
            break;
        case EExamShape::Open:
            Question(".)"[shape.variant % 2], false, 0, false, afterEmpty);
            break;
        case EExamShape::Statements:
            // Under an open question, a question with statements reads as well as more of its text with
            // the statements: built with its answers right under it there.
            Question(".)"[shape.variant % 2], m_Phase != EPhase::Open, 0, true, afterEmpty);
            break;
        case EExamShape::Count:
            // Right before a first question numbered "1." like its answers, a count would be a question
            // that the first label follows.
            if (m_OwnForm && m_Next == 1)
                Plain("Marks: 3", afterEmpty);
            else
                Plain(shape.variant == 0 ? "3 marks" : "1.5 kg of " + Words(m_Choices, 1) + ".", afterEmpty);
            break;
        case EExamShape::Tail:
            Plain("Answer: " + Words(m_Choices, 1), afterEmpty);
            Plain("Explanation: " + Words(m_Choices, 2) + ".", false);
            break;
        case EExamShape::Text:
            Plain("Shared " + Words(m_Choices, 2) + ".", afterEmpty);
            break;
        case EExamShape::Header:
            HeaderLine(shape.variant == 0, afterEmpty);
            break;
        case EExamShape::Passage:
            Instruction(afterEmpty);
            Plain("Passage " + Words(m_Choices, 2) + ".", false);
            break;
        case EExamShape::ChoiceUnder:
            m_Under = shape.variant / 2 + 1;
            Question(".)"[shape.variant % 2], false, 0, true, afterEmpty);
            m_Under = 0;
            break;
        case EExamShape::Instructions:
            // Numbered instructions are text before the questions: before the first question, and with
            // the first question's answers right under it.
            // With questions numbered like the answers, the first question's own number is the first
            // label, which the last instruction would open a question before: not built there.
            if (m_Next != 1 || !m_Made.empty())
            {
                Plain("Shared " + Words(m_Choices, 2) + ".", afterEmpty);
                break;
            }
            // With questions numbered like the answers, instructions in that form would be read as a
            // question and its answers: they are numbered in another form there.
            Plain("Instructions:", afterEmpty);
            Plain("1" + OtherForm() + " Answer all questions.", false);
            Plain("2" + OtherForm() + " Use a pencil.", false);
            if (shape.variant == 0)
                Empty();
            m_Under = shape.variant == 2 ? 1 : 0;
            Question('.', false, 0, true, shape.variant == 0);
            m_Under = 0;
            break;
        case EExamShape::Part:
            // Only once a question has answers: before that, questions numbered 1 and 2 would be
            // instructions.
            if (shape.variant == 0)
                Plain("Exam " + lf::sys::NumberText(2 + m_Choices.Take(3)), afterEmpty);
            else if (shape.variant == 1)
                Plain("Part B", afterEmpty, true);
            m_Restart = true;
            break;
        case EExamShape::OpenStatements:
        {
            // With questions numbered like the answers, an open question may be read as an answer.
            if (m_OwnForm)
            {
                Plain("Shared " + Words(m_Choices, 2) + ".", afterEmpty);
                break;
            }
            Question(".)"[m_Choices.Take(2)], false, 0, false, afterEmpty);
            if (shape.variant == 0)
            {
                m_StatementsNext = true;
                Empty();
                m_StatementsNext = false;
            }
            Statements();
            // What follows right under them would continue their numbers: an empty paragraph ends them.
            m_EndStatements = true;
            break;
        }
        case EExamShape::Block:
            // Text where it stands (left out right under an answer, in front after an empty paragraph);
            // in an open question's text its labels would be the question's answers.
            // With labels in a question's form ("1.", "1)"), a block's answers are numbered paragraphs that
            // another reading could take as questions: built with letters or "(1)" labels only.
            if (m_Phase == EPhase::Open || m_Made.empty() || m_SinceChapter == 0 || m_LabelForm != '\0')
            {
                Plain("Shared " + Words(m_Choices, 2) + ".", afterEmpty);
                break;
            }
            Plain("Question " + lf::sys::NumberText(m_Next + 50) + ": " + Words(m_Choices, 2) + "?",
                  afterEmpty);
            for (int n = 1; n <= 2; ++n)
                Plain(m_Exam.options.Label(n) + " " + Words(m_Choices, 1), false);
            break;
        }
    }

    // After the last shape: the answer key, after an empty paragraph, in the style's form and with its
    // heading or none; it goes into no question, and ends the question before it.
    void AddKey()
    {
        const bool anyAnswered = std::any_of(m_Made.begin(), m_Made.end(),
                                             [](const SMade& made) { return !made.answers.empty(); });
        if (!m_Style.key || !anyAnswered)
            return;
        Empty();
        static const char* const kHeadings[] = {"Answer Key", "Answers", "KEY"};
        const bool heading = m_Style.keyHeading % 4 != 3;
        if (heading)
        {
            Line(kHeadings[m_Style.keyHeading % 4]);
            ++m_LeftOut;
        }
        const int form = m_Style.keyForm % 6 == 5 && !heading ? 0 : m_Style.keyForm % 6;
        const int lines = 1 + m_Choices.Take(3);
        m_LeftOut += lines;
        for (int k = 1; k <= lines; ++k)
        {
            const std::string number = lf::sys::NumberText(k);
            const std::string letter(1, "abcd"[m_Choices.Take(4)]);
            switch (form)
            {
            case 1:
                Line(number + ") (" + letter + ")");
                break;
            case 2:
                Line(number + ". " + (m_Choices.Take(2) ? "True" : "False"));
                break;
            case 3:
                Line(number + ". A, C");
                break;
            case 4:
                Line(m_LabelForm != '\0'
                         ? number + m_LabelForm + " " + lf::sys::NumberText(1 + m_Choices.Take(4))
                         : number + ". " + letter);
                break;
            case 5:
                Line(number + "-" + letter);
                break;
            default:
                Line(number + ". " + letter);
                break;
            }
        }
    }

    SGeneratedExam Finish()
    {
        EndOpenQuestion();
        LeavePendingOut();
        m_Exam.leftOut = m_LeftOut;
        // Without a question that has answers the paste makes nothing.
        const bool anyAnswered = std::any_of(m_Made.begin(), m_Made.end(),
                                             [](const SMade& made) { return !made.answers.empty(); });
        if (anyAnswered)
        {
            for (const SMade& made : m_Made)
            {
                SExpectedQuestion question;
                question.number = made.number;
                const std::string own = Joined(made.own);
                if (!made.common.empty() && !made.additional.empty())
                    question.text = JoinShared(JoinShared(made.common, made.additional), own);
                else if (!made.common.empty())
                    question.text = JoinShared(made.common, own);
                else if (!made.additional.empty())
                    question.text = JoinShared(made.additional, own);
                else
                    question.text = own;
                for (const std::vector<std::string>& answer : made.answers)
                    question.answers.push_back(Joined(answer));
                m_Exam.questions.push_back(question);
            }
        }
        return m_Exam;
    }

private:
    enum class EPhase
    {
        Before,  // before a question: what stays is text in front of the next questions
        Answers, // in the last answer of the last question
        Open,    // in the text of a question without answers yet
        Tail,    // after a question's last answer, before an empty paragraph: left out
    };

    struct SMade
    {
        std::string number;
        int plain = 0;
        std::vector<std::string> own;
        std::string common;
        std::string additional;
        std::vector<std::vector<std::string>> answers;
    };

    void Line(const std::string& line) { m_Exam.lines.push_back(line); }

    // "." where the questions are not numbered like the answers "1.", ")" there.
    std::string OtherForm() const { return m_OwnForm && m_LabelForm == '.' ? ")" : "."; }

    std::string Indent() const
    {
        static const char* const kIndents[] = {"", "   ", "\t", "\xC2\xA0\xC2\xA0"};
        return kIndents[m_Style.indent % 4];
    }

    std::string Separator() const
    {
        static const char* const kSeparators[] = {" ", "\t", "\xC2\xA0"};
        return kSeparators[m_Style.separator % 3];
    }

    // Answer label n as written, with what stands before and after it.
    std::string LabelText(int n) const
    {
        std::string label = m_Exam.options.Label(n);
        if (m_Style.capital)
            for (char& ch : label)
                if (ch >= 'a' && ch <= 'z')
                    ch = static_cast<char>(ch - 'a' + 'A');
        return Indent() + label + Separator();
    }

    void Empty()
    {
        Line("");
        switch (m_Phase)
        {
        case EPhase::Open:
            // An open question's text ends at an empty paragraph, unless its statements follow.
            if (m_StatementsNext)
                m_Made.back().own.emplace_back();
            else
                m_Phase = EPhase::Before;
            break;
        case EPhase::Answers:
            m_Made.back().answers.back().emplace_back();
            break;
        case EPhase::Tail:
            m_Phase = EPhase::Before;
            break;
        case EPhase::Before:
            if (!m_Pending.empty())
                m_Pending.emplace_back();
            break;
        }
    }

    // A paragraph that opens nothing where it stands, bold or not.
    void Plain(const std::string& text, bool afterEmpty, bool bold = false)
    {
        afterEmpty = afterEmpty || (!m_Exam.lines.empty() && m_Exam.lines.back().empty());
        Line(bold ? "*" + text : text);
        if (m_Phase == EPhase::Answers)
            m_Phase = afterEmpty ? EPhase::Before : EPhase::Tail;
        // A bold line after a question's last answer heads what follows it.
        if (bold && m_Phase == EPhase::Tail)
            m_Phase = EPhase::Before;
        switch (m_Phase)
        {
        case EPhase::Open:
            m_Made.back().own.push_back(text);
            break;
        case EPhase::Before:
            m_Pending.push_back(text);
            break;
        default:
            ++m_LeftOut;
            break;
        }
    }

    // The text in front of the next questions that no question takes.
    void LeavePendingOut()
    {
        m_LeftOut += static_cast<int>(std::count_if(m_Pending.begin(), m_Pending.end(),
                                                    [](const std::string& text) { return !text.empty(); }));
        m_Pending.clear();
    }

    // Two statements numbered 1 and 2 in a form the labels are not written in: the last question's text.
    void Statements()
    {
        const char statementForm = m_LabelForm == '.' ? ')' : '.';
        for (int s = 1; s <= 2; ++s)
        {
            const std::string statement =
                lf::sys::NumberText(s) + statementForm + " " + Words(m_Choices, 2) + ".";
            Line(statement);
            m_Made.back().own.push_back(statement);
        }
    }

    void EndOpenQuestion()
    {
        if (m_Phase == EPhase::Open || m_Phase == EPhase::Answers)
            m_Phase = EPhase::Before;
    }

    void HeaderLine(bool chapter, bool afterEmpty)
    {
        (void)afterEmpty; // a header ends what stands before it, after an empty paragraph or not
        Line(std::string("*") + (chapter ? "Chapter " : "Section ") +
             lf::sys::NumberText(1 + m_Choices.Take(9)));
        EndOpenQuestion();
        m_Phase = EPhase::Before;
        if (chapter)
        {
            ++m_Chapter;
            m_SinceChapter = 0;
        }
        m_Common.clear();
        m_Additional.clear();
        m_Passage.clear();
        LeavePendingOut();
    }

    void Instruction(bool afterEmpty)
    {
        (void)afterEmpty;
        const int from = m_Next;
        Line("/Use the following information to answer questions " + lf::sys::NumberText(from) + " through " +
             lf::sys::NumberText(from + 1) + ".");
        EndOpenQuestion();
        m_Phase = EPhase::Before;
        TakePending();
        m_Passage = {from, from + 1};
    }

    // The text in front of the next questions becomes the passage (when an instruction named questions)
    // or the common text.
    void TakePending()
    {
        if (m_Pending.empty())
            return;
        (m_Passage.empty() ? m_Common : m_Additional) = Joined(m_Pending);
        m_Pending.clear();
    }

    void Question(char form, bool statements, int between, bool answered, bool afterEmpty)
    {
        (void)afterEmpty; // a question's number opens it wherever it stands
        int number = m_Next;
        // A question whose first label follows it is one whatever its number: after a second exam's start
        // numbered from 1 again, or lower than the one before. Only once a question has answers: before
        // that, questions numbered 1 and 2 would be instructions.
        const bool anyAnswered = std::any_of(m_Made.begin(), m_Made.end(),
                                             [](const SMade& made) { return !made.answers.empty(); });
        if (answered && anyAnswered)
        {
            if (std::exchange(m_Restart, false))
                number = 1;
            else if (m_Style.numbersJump && m_Choices.Take(3) == 0)
                number = 1 + m_Choices.Take(std::max(1, m_Next - 1));
        }
        m_Next = number + 1;
        // Questions are numbered in the answers' own form all of them or none: a paragraph in that form is
        // a question only when no question is numbered in another form.
        if (m_OwnForm)
            form = m_LabelForm;
        else if (form == m_LabelForm)
            form = form == '.' ? ')' : '.';
        // An open question numbered in the answers' form like the next label of the answers above, with
        // nothing that opens between them, is that answer: it is built with answers of its own there.
        if (m_OwnForm && !answered && number == m_LabelAhead && m_Phase != EPhase::Answers)
            answered = true;
        const std::string own = Words(m_Choices, 1 + m_Choices.Take(3)) + (answered ? "?" : ".");
        const std::string written =
            Indent() + lf::sys::NumberText(number) + (form == ' ' ? " " : std::string(1, form) + Separator());
        Line(written + own);

        // Right under the last answer, an open question numbered like the next label is that answer.
        const bool asAnswer = m_Phase == EPhase::Answers && !answered && m_OwnForm &&
                              number == int(m_Made.back().answers.size()) + 1;
        const bool opens = !asAnswer;
        if (asAnswer)
        {
            m_Made.back().answers.push_back({own});
            m_LabelAhead = number + 1;
            return;
        }
        m_LabelAhead = 0;
        if (opens)
        {
            SMade made;
            made.plain = number;
            made.number = m_Chapter > 0 ? lf::sys::NumberText(m_Chapter) + "." + lf::sys::NumberText(number)
                                        : lf::sys::NumberText(number);
            made.own.push_back(own);
            m_SinceChapter += 1;
            TakePending();
            made.common = m_Common;
            if (std::find(m_Passage.begin(), m_Passage.end(), number) != m_Passage.end())
                made.additional = m_Additional;
            m_Made.push_back(made);
        }
        m_Phase = EPhase::Open;
        if (statements)
            Statements();
        // A "Select one:" line or a picture between the question and its first answer is its text.
        if (m_Under == 1)
        {
            Line("Select one:");
            m_Made.back().own.push_back("Select one:");
        }
        else if (m_Under == 2)
        {
            Line("#");
            m_Made.back().own.push_back(kPictureParagraph);
        }
        if (!answered)
            return;
        Answers(between);
        m_LabelAhead = 3;
    }

    // Two answers; between them: 0 nothing, 1 a second paragraph, 2 a numbered line, 3 a picture, 4 a
    // second paragraph and a bold header, 5 a bold header, 6 an empty paragraph.
    void Answers(int between)
    {
        SMade& made = m_Made.back();
        const SParserOptions& options = m_Exam.options;
        const std::string first = Words(m_Choices, 1 + m_Choices.Take(2));
        (void)options;
        Line(LabelText(1) + first);
        made.answers.push_back({first});
        std::vector<std::string>& answer = made.answers.back();
        switch (between)
        {
        case 1:
        case 4:
        {
            const std::string more = Words(m_Choices, 2);
            Line(more);
            answer.push_back(more);
            if (between == 4)
            {
                Line("*Section B");
                answer.push_back("Section B");
            }
            break;
        }
        case 2:
        {
            const std::string line = "7" + std::string(m_Choices.Take(2) ? ". " : ") ") + Words(m_Choices, 1);
            Line(line);
            answer.push_back(line);
            break;
        }
        case 3:
            Line("#");
            answer.push_back(kPictureParagraph);
            break;
        case 5:
            Line("*Section B");
            answer.push_back("Section B");
            break;
        case 6:
            Line("");
            break;
        default:
            break;
        }
        const std::string second = Words(m_Choices, 1 + m_Choices.Take(2));
        Line(LabelText(2) + second);
        made.answers.push_back({second});
        m_Phase = EPhase::Answers;
    }

    CChoices& m_Choices;
    SGeneratedExam m_Exam;
    char m_LabelForm = '\0'; // the form of question numbers the labels have; none for letters or "(1)"
    bool m_OwnForm = false;  // the questions are numbered in the labels' form
    SExamStyle m_Style;
    int m_Under = 0;               // under the next question: 1 a "Select one:" line, 2 a picture
    bool m_Restart = false;        // the next question with answers is numbered from 1 again
    bool m_StatementsNext = false; // the open question's statements follow the next empty paragraph
    bool m_EndStatements = false;  // an open question's statements stand last: an empty paragraph ends them
    int m_SinceChapter = 1;        // questions made since the last chapter header (any before the first)
    EPhase m_Phase = EPhase::Before;
    int m_Next = 1;       // the next question's number
    int m_LabelAhead = 0; // the label the answers above expect next while their look-ahead reaches on
    int m_Chapter = 0;
    std::string m_Common;
    std::string m_Additional;
    std::vector<int> m_Passage;
    std::vector<std::string> m_Pending;
    std::vector<SMade> m_Made;
    int m_LeftOut = 0;
};

} // namespace detail_exam

// An exam of up to 40 shapes chosen by the input.
inline SGeneratedExam GenerateExam(const std::uint8_t* data, std::size_t size)
{
    detail_exam::CChoices choices(data + 1, size - 1);
    SExamStyle style;
    style.ownForm = choices.Take(2) == 1;
    style.indent = choices.Take(4);
    style.separator = choices.Take(3);
    style.capital = choices.Take(2) == 1;
    style.key = choices.Take(3) == 1;
    style.keyForm = choices.Take(6);
    style.keyHeading = choices.Take(4);
    style.numbersJump = choices.Take(2) == 1;
    detail_exam::CExamBuilder builder(PastedLinesOptions(data[0]), choices, style);
    const std::vector<SExamShape> shapes = RunExamShapes();
    for (int i = 0; choices.Left() && i < 40; ++i)
    {
        const SExamShape shape =
            shapes[static_cast<std::size_t>(choices.Take(static_cast<int>(shapes.size())))];
        builder.Add(shape, i == 0 ? 0 : choices.Take(3));
    }
    builder.AddKey();
    return builder.Finish();
}

// A choice question, then the two shapes with that many empty paragraphs between them, each after an
// empty paragraph from what stands around it, and a choice question after an empty paragraph.
inline SGeneratedExam PairExam(const SParserOptions& options, const SExamShape& first,
                               const SExamShape& second, int empties, bool ownForm = false)
{
    detail_exam::CChoices choices(nullptr, 0);
    SExamStyle style;
    style.ownForm = ownForm;
    detail_exam::CExamBuilder builder(options, choices, style);
    builder.Add({EExamShape::Choice, 0}, 0);
    builder.Add(first, 1);
    builder.Add(second, empties);
    builder.Add({EExamShape::Choice, 0}, 1);
    return builder.Finish();
}

// A run of three to six shapes chosen by the input (RunExamShapes), with the labels, the style and the empty
// paragraphs between the shapes chosen too: the runs the generator test tries in every build and the
// fuzz target's generator mode.
inline SGeneratedExam RunExam(const std::uint8_t* data, std::size_t size)
{
    detail_exam::CChoices choices(data, size);
    SExamStyle style;
    const SParserOptions options = PastedLinesOptions(static_cast<unsigned char>(choices.Take(6)));
    style.ownForm = choices.Take(2) == 1;
    style.indent = choices.Take(4);
    style.separator = choices.Take(3);
    style.capital = choices.Take(2) == 1;
    style.key = choices.Take(3) == 1;
    style.keyForm = choices.Take(6);
    style.keyHeading = choices.Take(4);
    style.numbersJump = choices.Take(2) == 1;
    detail_exam::CExamBuilder builder(options, choices, style);
    const std::vector<SExamShape> shapes = RunExamShapes();
    const int count = 3 + choices.Take(4);
    for (int i = 0; i < count; ++i)
    {
        const SExamShape shape =
            shapes[static_cast<std::size_t>(choices.Take(static_cast<int>(shapes.size())))];
        builder.Add(shape, i == 0 ? 0 : choices.Take(3));
    }
    builder.AddKey();
    return builder.Finish();
}

// Pastes the exam, parses it as a whole and answers the first way the questions made differ from the
// expected ones (empty when they do not): every question with exactly its own number, text and answers,
// in order, and nothing else.
inline std::string ParseDifference(const SGeneratedExam& exam)
{
    lf::RichDocument doc;
    for (const std::string& line : exam.lines)
        AddPastedLine(doc, line);
    CItemsArray2 items;
    items.SetCurrentMode(eamEditMode, true);
    const SParseResult result =
        ParseAndInsertQuestionsFromClipboard(doc, nullptr, false, {items, exam.options, {}});
    if (result.ok != !exam.questions.empty())
        return result.ok ? "a paste without answers made questions" : "the exam failed to parse";
    // No paragraph is lost without a word: those in no question are counted.
    if (result.ok && result.leftOut != exam.leftOut)
        return std::to_string(result.leftOut) + " paragraphs left out, not " + std::to_string(exam.leftOut);
    const auto joined = [](const std::string& stored) { return JoinedParagraphs(stored); };
    for (int i = 0; i < std::max(items.GetCount(), static_cast<int>(exam.questions.size())); ++i)
    {
        if (i >= items.GetCount())
            return "question " + std::to_string(i + 1) + " (" + exam.questions[std::size_t(i)].number +
                   ") was not made";
        CBaseItem* question = items.GetItem(i);
        if (i >= static_cast<int>(exam.questions.size()))
            return "made a question too many: " + question->GetLayersStr() + " [" +
                   joined(question->GetQuestionText()) + "]";
        const SExpectedQuestion& expected = exam.questions[static_cast<std::size_t>(i)];
        const std::string where = "question " + std::to_string(i + 1) + " (" + expected.number + "): ";
        if (question->GetLayersStr() != expected.number)
            return where + "numbered " + question->GetLayersStr();
        const std::string text = joined(question->GetQuestionText());
        if (text != expected.text)
            return where + "text [" + text + "], not [" + expected.text + "]";
        if (question->GetAnswerCount() != static_cast<int>(expected.answers.size()))
            return where + std::to_string(question->GetAnswerCount()) + " answers, not " +
                   std::to_string(expected.answers.size());
        for (int a = 0; a < question->GetAnswerCount(); ++a)
        {
            SAnswerItem* answer = nullptr;
            if (!question->GetAnswer(a, answer) || !answer || answer->ID != a + 1 || answer->Correct != "0")
                return where + "answers not numbered upwards from 1 or not all wrong";
            const std::string got = joined(answer->AnswerText);
            if (got != expected.answers[static_cast<std::size_t>(a)])
                return where + "answer " + std::to_string(a + 1) + " [" + got + "], not [" +
                       expected.answers[static_cast<std::size_t>(a)] + "]";
        }
    }
    return {};
}

} // namespace lf::fuzz
