// What a format narrower than the book leaves out or cuts short when the open book is written in it: the
// handheld database and the reader book hold multiple-choice questions only, and the handheld database
// has short chapter names, a fixed number of chapters and five answers a question. The facts are counted
// before the write, so the user can be told and can stop it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CBaseItem;
class CItemsArray2;
enum class EQuestionType : std::uint8_t;

enum class ENarrowFormat
{
    HandheldDatabase, // ".pdb", ".lnf3"
    ReaderBook,       // ".lnf2"
};

struct SExportLosses
{
    // Questions the format cannot hold, by kind in ascending order, each with its count. Questions
    // deleted for good are gone already and are not counted.
    std::vector<std::pair<EQuestionType, std::int32_t>> leftOutByKind;
    // Multiple-choice questions in the Trash that the format leaves out.
    std::int32_t leftOutInTrash = 0;
    // Chapter names the format shortens, each with the name as it will be written.
    std::vector<std::pair<std::string, std::string>> cutNames;
    // Chapters the format has no room for; their questions go to "Unfiled".
    std::vector<std::string> droppedChapters;
    // Questions that keep only their first five answers.
    std::int32_t questionsLosingAnswers = 0;

    std::int32_t LeftOutCount() const;
    bool Any() const;
    // Counts one question of a kind as left out.
    void LeaveOut(EQuestionType kind);
};

// The one rule of which questions the reader book holds: multiple-choice ones that are neither deleted for
// good nor in the Trash.
bool IsReaderBookQuestion(const CBaseItem& item);

// What writing items in the format would leave out or cut short; items is not changed.
SExportLosses CountExportLosses(CItemsArray2& items, ENarrowFormat format);
