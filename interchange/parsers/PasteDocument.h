// The pasted text as the clipboard parsers read it: paragraphs of the scratch view with their joined
// text, the mapping from a place in that text back to an item and offset, and the conversion of a range
// into a stored text. Internal to the parsers; tests reach it through this header.
#pragma once

#include "platform/richtext/RichDocument.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CBaseItem;
class CItemsArray2;
struct SParserOptions;

namespace lf::parsers::detail
{

// A new multiple-choice question after the current one (appended when there is none or it is the last
// of the book) in the chapter, with its record-added undo entry; null when none could be made.
CBaseItem* MakeParsedQuestion(CItemsArray2& items, std::int32_t chapter);
// A question with exactly one right answer takes one choice, one with more than one takes several; one
// with none is left as it is.
void SetChoiceKindByRightAnswers(CBaseItem& item);
// The chapter new questions go into: the active chapter filter when it names a chapter above 0, else 0.
std::int32_t ChapterForNewQuestions(const CItemsArray2& items);
// The parsers' log line (level 1, kind 1).
void LogParserStep(const std::string& text);
// The widest range of question numbers a passage instruction may name.
inline constexpr std::int32_t kMaxPassageQuestions = 10000;

// One paragraph: the items from one that starts a paragraph up to the next such item. Text runs give
// its text; pictures, tables and the other items add nothing to it but count as content.
struct SPasteParagraph
{
    int first = 0; // index of its first item
    int last = 0;  // index of its last item
    std::string text;
    // The text runs that hold text: item index and where its text begins in `text`.
    std::vector<std::pair<int, std::size_t>> runs;
    int contentItem = -1;  // the first item with visible content: a non-blank run or any other item
    bool hasOther = false; // holds an item that is not a text run

    std::string_view Trimmed() const;
    // Where the first non-blank character stands in the text (its size when there is none); a no-break space
    // is a blank.
    std::size_t FirstVisible() const;
    // No text at all and no other item (blanks count as text).
    bool IsEmpty() const { return text.empty() && !hasOther; }
};

class CPasteDocument
{
public:
    // Reads the view's paragraphs. The view's selection is used for the conversions and put back when
    // this object goes.
    explicit CPasteDocument(lf::RichDocument& view);
    ~CPasteDocument();
    CPasteDocument(const CPasteDocument&) = delete;
    CPasteDocument& operator=(const CPasteDocument&) = delete;

    const std::vector<SPasteParagraph>& Paragraphs() const { return m_Paragraphs; }
    const lf::RichDocument& View() const { return m_View; }
    bool Empty() const { return m_View.content.Empty(); }

    // The place before the character at index `at` of the paragraph's text; at the size of the text (or
    // beyond), the end of its last text run (its start when it has none).
    lf::SRichPosition PositionAt(const SPasteParagraph& paragraph, std::size_t at) const;
    // Before the paragraph's first item.
    static lf::SRichPosition StartOf(const SPasteParagraph& paragraph) { return {paragraph.first, 0}; }
    // Before the item that follows the paragraph; the end of the document after the last one.
    lf::SRichPosition After(const SPasteParagraph& paragraph) const;
    lf::SRichPosition End() const;

    // The start of the first item at or after the place that is not a blank text run (the place itself
    // when it lies in such an item's text, or when no later item is left).
    lf::SRichPosition SkipBlankRuns(lf::SRichPosition at) const;
    // True when the range holds a character that is not blank, or an item that is not a text run.
    bool HasContent(lf::SRichPosition start, lf::SRichPosition end) const;
    // The range as a stored text (RichSelectionToXML with trailing blank runs dropped).
    bool ToXML(lf::SRichPosition start, lf::SRichPosition end, bool removeBold, std::string& xml);

    // The text style of the item is bold / italic; false for an item that is not a text run.
    bool IsBold(int item) const;
    bool IsItalic(int item) const;
    // The last run of the paragraph with visible text is bold.
    bool EndsBold(const SPasteParagraph& paragraph) const;

private:
    lf::RichDocument& m_View;
    std::optional<lf::SRichSelection> m_KeptSelection;
    std::vector<SPasteParagraph> m_Paragraphs;
};

// What the reading of a paste's numbering makes of a paragraph (ReadNumbering).
enum class EPasteRole : unsigned char
{
    None,        // neither numbered nor labelled: the paragraph table alone reads it
    Question,    // opens a question
    Answer,      // the next answer of the question it stands in
    Text,        // numbered or labelled, but plain text where it stands
    Statement,   // one of the numbered statements in a question's text
    Instruction, // a numbered instruction: text in front of the questions that follow
    Key,         // the answer key (its heading too): goes into no question
};

// Reads the numbering of the whole paste before anything else, and gives each paragraph its role. A
// question's number is digits ("2.", "2)", or "2 R?" when the first answer label follows it); an answer's
// label runs on from the first label ("a.", or "1." as the answers are labelled) within its question. In
// this order:
// - statements: a run of two or more paragraphs numbered 1, 2, ... (or i., ii., ...; I., II., ...) in one
//   form other than the answers' labels, with no empty paragraph between them, under a numbered paragraph
//   (after its text lines and at most one empty paragraph) before its first answer label;
// - a numbered paragraph whose first answer label follows it, right after it or after text lines and its
//   statements, is a question whatever its number: numbers may go down or start again anywhere. One in the
//   answers' own form ("1)" when the answers are "1)") is a question only when none in another form is;
// - the answer key, after the last such question: everything from a line that begins with "Answer key",
//   "Answers" or "Key", or else a run of key items ("1. b", "2) (c)", "3. True", "4. A, C") numbered from
//   1 after an empty paragraph. It ends the last question's answers and goes into no question;
// - instructions: two or more numbered paragraphs from 1 with no empty paragraph between, before the first
//   question with answers, at the top or right after a text paragraph, whose numbers the first question
//   after them does not continue;
// - every other numbered paragraph is an open question (its text ends at an empty paragraph, its
//   statements or the next question), an answer where its label runs on, or plain text. Of all readings
//   these allow, the one with the fewest numbered or labelled paragraphs as plain text wins, then the one
//   whose first question starts earliest, then the one with fewer questions. A dynamic program over the
//   paragraphs finds it without dropping any reading that could win.
//
// Worked examples (answers lettered "a." unless said otherwise):
// - "1. Q1?", "A. x1", "2. Q2?", "Select one:", "A. x2", "1. Q3?", "A. x3": three questions;
// - "5. Which are true?", "1. The sky is blue.", "2. Grass is green.", "a. all", "4. R?", "a. y": two
//   questions, the first with two statements;
// - "Instructions:", "1. Answer all questions.", "2. Use a pencil.", "1. Q?", "a. x": the instructions are
//   text in front of the question;
// - answers "1.": "3. Q3?", "1. u", "2. v", empty, "Answer Key", "1. 2", "2. 1", "3. 1": the key is left
//   out and Q3 keeps its two answers;
// - "1. Q?", "a. one", "2. words", "b. two": one question, "2. words" in its first answer.
std::vector<EPasteRole> ReadNumbering(const CPasteDocument& doc, const SParserOptions& options);

// The answer label a trimmed paragraph begins with, as its number (1 for "a." or "1."); 0 for none.
int LabelNumberOf(std::string_view trimmed, const SParserOptions& options);

// Where the many-questions parser stands when it looks at a paragraph.
enum class EPasteWhere
{
    BeforeQuestion, // before the first question, or after the empty paragraph or header that ended one
    QuestionText,   // a question's number was read, its first answer label not yet
    Answer,         // in an answer: after a label, before the next expected one
    AfterAnswer,    // the paragraph that ended a question right after its last answer, and those after it up
                    // to the next empty paragraph
};

// How the many-questions parser reads a paragraph where it stands.
enum class EPasteRead
{
    Opens,      // opens the next question, its first answer label follows
    OpensAlone, // opens the next question, which may have no answers
    NextAnswer, // the label the open question expects next
    Stays,      // stays where the parser stands: text in front of the next questions, the question's text
                // or the answer's
    Header,     // a bold header line or passage instruction, read as one
    Ends,       // ends the question and is looked at again right after it
    LeftOut,    // belongs to the question before and is left out ("Answer: b", "2 marks"), or the answer key
};

// A paragraph as the rule sees it.
struct SPasteLook
{
    std::string_view trimmed;
    bool header = false;             // a bold header line or an italic passage instruction
    bool afterEmpty = false;         // an empty paragraph comes right before it
    std::string_view following;      // the next paragraph that is not empty (empty at the end)
    std::string_view afterFollowing; // the one after it that is not empty
    bool labelAhead = false;         // in an answer: the next expected label comes before anything that opens
    std::string_view openNumber;     // in a question's text: that question's number as stored
    EPasteRole role = EPasteRole::None; // what the reading of the numbering made of it
    bool followingOpens = false;        // the reading of the numbering made the following one a question
    bool followingKey = false;          // ... or part of the answer key
};

// The one rule of the many-questions parser: how a paragraph is read where the parser stands. A paragraph
// the numbering gave a role is read by its role: a question opens (ending what stands before it), an
// answer is the next answer (text before a question, left out after one), and numbered text stays where it
// stands (in an answer only when the next label comes before the next question; otherwise it ends the
// question). The table below reads the paragraphs without a role: headers, passages, plain text, counts.
// `firstLabel` is the first answer label, `nextLabel` the one the open question expects next. "2." and
// "2)" are the point and bracket forms of a question number, "2 R?" the blank form (which a count,
// "3 apples", "1.5 kg", has too); a label is followed by a blank or the paragraph's end ("1.5" is a number,
// not the label "1."). The first row that matches decides.
//
//   where             | the paragraph                          | what follows it     | read
//   ------------------+----------------------------------------+---------------------+--------------------
//   before a question | a header line or passage instruction   | -                   | header
//                     | a number in any form                   | the first label     | opens
//                     | "2." or "2)"                           | anything            | opens (no answers)
//                     | anything else                          | -                   | stays: text in front
//   question text     | the first label                        | -                   | the first answer
//                     | a header, after an empty paragraph     | -                   | ends it (no answers)
//                     | a header                               | not the first label | ends it (no answers)
//                     | a number in any form, after an empty p. | the first label     | opens
//                     | "2." or "2)" numbered one more than the | anything            | opens (the question
//                     | question, after an empty paragraph     |                     | before has none)
//                     | anything else (statements from 1 again) | -                   | stays: its text
//   in an answer      | a number in any form (the next label  | the first label     | opens
//                     | too: no answer is followed by its own  |                     |
//                     | question's first label)                |                     |
//                     | the next label                         | -                   | the next answer
//                     | anything                               | the next label that | stays: the answer's
//                     |                                        | opens nothing and   |
//                     |                                        | is no question      |
//                     | "2." or "2)", after an empty paragraph | anything            | opens (no answers)
//                     | anything (a header too), when the next | -                   | stays: the answer's
//                     | label comes before anything that opens |                     |
//                     | anything else                          | -                   | ends the question
//   right after the   | a header line or passage instruction   | -                   | header
//   paragraph that    | a number in any form                   | the first label     | opens
//   ended a question  | "2." or "2)"                           | anything            | opens (no answers)
//   and up to an      | anything else                          | -                   | left out
//   empty paragraph   |                                        |                     |
//
// An empty paragraph in an answer lets the answer go on when the next paragraph stays in it or is the next
// answer; otherwise it ends the question. A paste in which no paragraph opens with the first label after it
// (before a question) makes nothing.
EPasteRead ReadParagraphAt(EPasteWhere where, const SPasteLook& look, std::string_view firstLabel,
                           std::string_view nextLabel);

// The leading question number of a trimmed paragraph text: every digit and "." from its start.
std::string_view LeadingNumber(std::string_view trimmed);
// The leading question number with its delimiter in any form a question may be numbered: digits and
// points from a digit, then a final "." ("2.", "1.2."), a ")" ("2)") or a blank ("2 R?"); empty when the
// paragraph begins with no such number ("2", "2x", ".5").
std::string_view QuestionNumber(std::string_view trimmed);
// The leading number of a paragraph that opens a question, with its delimiter when it is ")" (after the
// number or after blanks that follow it): the question's text begins after it.
std::string_view NumberWithDelimiter(std::string_view trimmed);
// The number as stored: without a final ".".
std::string StoredNumber(std::string_view number);
// The size of the blank at `at`: 1 for a blank, tab or control character, 2 for a no-break space, 0 for
// anything else.
std::size_t BlankSizeAt(std::string_view text, std::size_t at);
// The text without blanks (no-break spaces included) around it.
std::string_view TrimBlanks(std::string_view text);
// The index of the first character at or after `at` that is not blank (the size when there is none).
std::size_t SkipBlanks(std::string_view text, std::size_t at);
// The lower-cased trimmed text begins with the label (labels are ASCII, so ASCII case folding of the
// text's first characters is exact).
bool StartsWithLabel(std::string_view trimmed, std::string_view label);
// The trimmed text begins with the label followed by a blank (a no-break space too) or its end: "1. one"
// and "1." do, "1.5 kg" does not.
bool IsLabelled(std::string_view trimmed, std::string_view label);

} // namespace lf::parsers::detail
