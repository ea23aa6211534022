// The question commands of the Edit phase over the open book: new questions of a kind (placed before the
// selected runs of the question list or appended), duplicates, and the texts and kind menus the commands
// show. The window stores its editors first and shows the result; everything between is here.
#pragma once

#include "model/items/KindTraits.h"

#include <array>
#include <cstdint>
#include <vector>

class CBaseItem;
class CItemsArray2;

namespace lf::commands
{

// One row of the three kind menus of the edit toolbar (new, duplicate to, convert to): the caption, the
// object names of its three items and the kind they pass.
struct SKindMenuRow
{
    const char* caption;
    const char* newItem;
    const char* duplicateItem;
    const char* convertItem;
    EQuestionType kind;
    bool hidden; // the item is in the menus but not shown
};
// A row for each kind, in menu order.
const std::array<SKindMenuRow, kQuestionKindCount>& KindMenuRows();

inline constexpr const char* kClozeWarning =
    "Moodle Embedded (Cloze) questions can be edited but not used in Test, Review or Flash phase.";
inline constexpr const char* kConvertQuestion = "After conversion you will lose some information!\nDo you "
                                                "want to continue?\n\n\nNOTE: You can use always "
                                                "make a duplicate of the question and then convert the copy.";
inline constexpr const char* kConvertButtonNotice = "Use the menu to select a question type for conversion.";
inline constexpr const char* kDeleteFromTrashQuestion = "Do you want to delete this question?";
inline constexpr const char* kMoveToTrashQuestion =
    "Deleting a question in the Trash will permanently delete it from the book. Are you sure you want to "
    "delete this question?";
inline constexpr const char* kCannotDelete = "Error. Can't delete the question.";
inline constexpr const char* kCannotMoveToTrash = "Error. Can't move the question to the trash.";

// A row of the question list as the new-question command sees it.
struct SListRow
{
    bool selected = false;
    std::int32_t bookIndex = -1; // the row's question in book order
};

// Where the new blank questions go, in the order they are made: for every maximal run of selected rows,
// served from the bottom up, as many questions as the run has rows, each at the book position of the
// run's first row (so before that row's question). {-1} (one question appended) when no row is selected.
std::vector<std::int32_t> NewQuestionPositions(const std::vector<SListRow>& rows);

// The chapter of new questions: the chapter filter when it names a chapter above 0; otherwise -1 (none
// given: the question stays in chapter 0), which covers all chapters, chapter 0 and the Trash.
std::int32_t NewQuestionChapter(std::int32_t activeCategory);

// The rows of the question list with their selection, taken before anything is inserted.
std::vector<SListRow> CaptureListRows(const CItemsArray2& items);

// Makes new blank questions of a kind: before the selected runs of the question list when listShown and a
// row is selected, else one appended at the end of the book; in the filtered chapter when that is above 0.
// The collection makes the new question current when the sequence shows it (an appended one by moving to
// the last member). One record-added undo entry for the last question made. Returns the last question
// made.
CBaseItem* AddNewQuestions(CItemsArray2& items, EQuestionType kind, bool listShown);

// The kind a "new question of the current kind" gets: the current question's, multiple choice without one.
EQuestionType CurrentKind(const CItemsArray2& items);

// A copy of the current question appended at the end of the book (texts, answers, chapter, status; a new
// ID) and made current, with one record-added undo entry. Null without a current question.
CBaseItem* DuplicateCurrentQuestion(CItemsArray2& items);

} // namespace lf::commands
