// What a format leaves out or cuts short when the open book is written in it, counted before the write so
// the user can be told and can stop it. One table says what each format holds (HoldsOf); the writers take
// their questions by the same rule (IsWrittenQuestion), so the warning and the file cannot disagree.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CBaseItem;
class CItemsArray2;
enum class EQuestionType : std::uint8_t;

// Every format the open book is written in other than its own book file.
enum class EExportFormat
{
    None,                         // no format: for a table row that writes nothing
    HandheldDatabase,             // ".pdb", ".lnf3"
    ReaderBook,                   // ".lnf2"
    ContentBook,                  // ".lnf4": the book with its media files
    QuizXml,                      // the Moodle quiz file
    DelimitedText,                // CSV Q,A and Quizlet: question and right answer
    DelimitedTextWithExplanation, // CSV Q,A,X and FlashCardExchange: the explanation as a third column
    OneLineText,                  // Quizlet and the flash-card copy for it: as DelimitedText, one line each
    OneLineTextWithExplanation,   // the FlashCardExchange copy: the explanation too, one line each
};

// How a format keeps the answers of a question.
enum class EAnswersHeld
{
    All,
    FirstFive,      // the handheld database's five answers
    OneRightAnswer, // delimited text: the first right answer only
};

// How a format keeps an answer's grade.
enum class EGradesHeld
{
    All,
    GradeTable,   // the grades of the grade table; any other becomes 0
    RightOrWrong, // a credited grade becomes a full right answer, any other a wrong one
};

// What a format holds of a book.
struct SFormatHolds
{
    bool everyKind = false; // false: multiple-choice questions only
    bool trash = false;     // questions in the Trash
    EAnswersHeld answers = EAnswersHeld::All;
    EGradesHeld grades = EGradesHeld::All;
    bool pictures = false;         // the pictures inside the texts
    bool pictureToDisplay = false; // the "Image to display" picture's file
    bool sounds = false;
    bool explanations = false;
    bool chapters = false; // false: every question comes back in "Unfiled"
    bool numbers = false;  // the "#" numbers
    bool names = false;    // the questions' own names (HasGivenName)
    // Each text is written on one line: its line breaks, and the rows of its tables, become blanks.
    bool oneLine = false;
    // The tables of the texts are left out, their text with them.
    bool dropsTables = false;
};

SFormatHolds HoldsOf(EExportFormat format);

struct SExportLosses
{
    // Questions the format cannot hold, by kind in ascending order, each with its count. Questions
    // deleted for good are gone already and are not counted.
    std::vector<std::pair<EQuestionType, std::int32_t>> leftOutByKind;
    // Questions of kinds the format holds that are in the Trash, which it leaves out.
    std::int32_t leftOutInTrash = 0;
    // Questions written, and of them those that lose part of what they hold.
    std::int32_t written = 0;
    // Chapter names the format shortens, each with the name as it will be written.
    std::vector<std::pair<std::string, std::string>> cutNames;
    // Chapters the format has no room for; their questions go to "Unfiled".
    std::vector<std::string> droppedChapters;
    // Questions that keep only their first five answers, or only their first right answer.
    std::int32_t questionsLosingAnswers = 0;
    // Questions with a grade the format turns into another (a part grade into a full right answer).
    std::int32_t questionsLosingGradeSizes = 0;
    std::int32_t questionsLosingPictures = 0;
    std::int32_t questionsLosingSounds = 0;
    std::int32_t questionsLosingExplanations = 0;
    // Questions filed in a chapter that come back in "Unfiled" (all chapters of a format without any).
    std::int32_t questionsLosingChapters = 0;
    std::int32_t questionsLosingNumbers = 0;
    std::int32_t questionsLosingNames = 0;
    // Questions with a written text of more than one line (tables included) that goes on one line.
    std::int32_t questionsLosingLineBreaks = 0;
    // Questions with a table in a written text, which the format leaves out.
    std::int32_t questionsLosingTables = 0;
    // How the format keeps answers and grades, which the losses of both are told by.
    EAnswersHeld answersHeld = EAnswersHeld::All;
    EGradesHeld gradesHeld = EGradesHeld::All;

    std::int32_t LeftOutCount() const;
    bool Any() const;
    // Counts one question of a kind as left out.
    void LeaveOut(EQuestionType kind);
};

// The questions of items a format writes: those of kinds it holds, never deleted for good, and out of the
// Trash unless it holds the Trash.
bool IsWrittenQuestion(const CBaseItem& item, EExportFormat format);
// The one rule of which questions the reader book holds: multiple-choice ones that are neither deleted for
// good nor in the Trash.
bool IsReaderBookQuestion(const CBaseItem& item);
// True when the question has a name of its own: not the placeholder a question gets ("Unnamed", "No name")
// nor the start of its text.
bool HasGivenName(const CBaseItem& item);
// True when a stored text holds a picture once read as the program reads it: a book's rich text, HTML
// (by the same decision the editors take), or plain text, which holds none whatever it reads like.
bool TextHoldsPicture(const std::string& stored);
// True when a stored text, read the same way, holds a character other than a blank or a line break.
bool TextHoldsCharacters(const std::string& stored);
// True when a stored text, read as the program reads it, holds a table.
bool TextHoldsTable(const std::string& stored);
// True when the plain text of a stored text (as the delimited writers take it) holds a line break between
// its characters: a paragraph break, a line break or a table of more than one row.
bool TextHoldsLineBreaks(const std::string& stored);

// A question highlighted in the question list: shown in its rows and selected. The list window's copies
// take these.
bool IsHighlightedRow(const CBaseItem& item);

// Which questions a count takes.
enum class ELossScope
{
    Book,            // the whole book, as a file of it holds it
    HighlightedRows, // the rows highlighted in the question list, as the list window copies them
};

// What writing items in the format would leave out or cut short; items is not changed.
SExportLosses CountExportLosses(CItemsArray2& items, EExportFormat format,
                                ELossScope scope = ELossScope::Book);

// What the losses come to, one short line a kind of loss under a heading, for the question before the
// write; empty when the format keeps everything.
std::string DescribeExportLosses(const SExportLosses& losses);
// The same under another heading (a copy says what its lines cannot hold).
std::string DescribeExportLosses(const SExportLosses& losses, const std::string& heading);
// "1 question" or "8 questions", with a kind's name between when given ("2 True/False questions").
std::string CountedQuestions(std::int32_t count, const std::string& kind = {});
