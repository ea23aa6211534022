// The answer pages of the Edit phase without their widgets: which frame a pane docks, the paging state of
// the current question, and for each kind the page captions, what a slot shows of an answer and how a
// slot is written back. The main window copies these views into the frames' controls and back.
#pragma once

#include "model/items/Datatypes.h"
#include "model/items/Grades.h"
#include "model/support/ModelTypes.h"
#include "windows/FrameKeys.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CBaseItem;
class CCalculatedItem;
class CFormulaManager;
class CUnitList;
struct SAnswerItem;
struct SCalculatedAnswerItem;

namespace lf::pages
{

constexpr int kSlotsPerPage = 5;
// At most this many empty records are appended by one store to reach the slot it writes.
constexpr int kMaxFillUp = 1000;

// The frame a pane docks for a view, phase, question style and kind; none where the pane has only the main
// editor (the answers pane of the Flashcard styles among them).
std::optional<EEditFrame> ChooseEditFrame(EView view, EPhase phase, EQuestionStyle style, EQuestionType kind);

// Which page of the answers the frames show, for the question it was reset for.
struct SPagingState
{
    int m_AnswerPage = 0;
    int m_LastAnswerPage = 0;
    int m_UnitPage = 0;
    int m_UnitCount = 0;
    // The question last paged by its instance serial (an address may come back with another question);
    // 0 for none.
    std::uint64_t m_PagedItem = 0;
};
// Starts the pages again at 0 for an item other than the one last paged; the same item keeps its page.
void ResetAnswerPaging(SPagingState& state, CBaseItem* item, EQuestionStyle style);

struct SPageButtons
{
    bool previous = false;
    bool next = false;
    bool remove = false;
    bool unitPrevious = false;
    bool unitNext = false;
    bool unitRemove = false;
};
SPageButtons PageButtons(const SPagingState& state);

// The answer pages with five slots each.
enum class EPagedKind
{
    MultiChoice,   // kind 1, style 3: rich choice, 41 grades, rich feedback
    MultiChoiceV3, // kind 1, style 2: rich choice and a "correct" box
    ShortAnswer,   // kind 5: plain answer, 21 grades, rich feedback
    Numerical,     // kind 8: as short answer, plus the accepted error
    Matching,      // kind 6: rich sub-question and its plain matching answer
};

// "Choice 6 ": the word of the kind's slot groups and the number of slot 1..5 on a page.
std::string SlotCaption(EPagedKind kind, int page, int slot);
// "Unit 1 ", "Answer 3 ": a caption with the number as one page of units or calculated answers shows it.
std::string NumberedCaption(const char* word, int number);

// What one slot of a page shows. Rich texts are stored texts (empty for an empty editor).
struct SSlotView
{
    std::string text;     // the choice, the typed answer, or the matching sub-question
    std::string feedback; // rich
    std::string tolerance;
    std::string match;                   // the matching answer
    int gradeIndex = kNeutralGradeIndex; // -1 when the box has no entry selected
    bool gradeChanged = false;           // the user chose a grade since the page was loaded
    bool checked = false;                // the style 2 "correct" box
    bool textRead = true;                // false when an editor could not be read back
    bool feedbackRead = true;
};

// Fills a slot from an answer (after the page was reset to empty slots).
void LoadSlot(EPagedKind kind, const SAnswerItem& answer, SSlotView& slot);
// Whether a slot holds nothing: no text, feedback, accepted error or match, and the grade box on its
// default ("0") or, in the style 2 frame, the box not ticked.
bool SlotIsEmpty(EPagedKind kind, const SSlotView& view);
// Writes slot 1..5 of a page into the item: an empty slot beyond the item's answers writes nothing;
// otherwise first appends empty answers until the slot's answer exists, then each field that differs. A grade
// box writes only when the user changed it (or over an answer this store appended); the style 2 box writes
// "0" only over a credited grade and "1" only over one that is not. False when the item is missing, an append
// fails or an editor could not be read.
bool StoreSlot(EPagedKind kind, CBaseItem* item, int slot, int page, const SSlotView& view, bool& changed);

// The unit of a numerical or calculated question on show.
struct SUnitView
{
    std::string value; // the multiplier; "1" for the base unit
    std::string name;
    bool valueReadOnly = false;
};
SUnitView LoadUnit(CUnitList* units, int unitPage);
// Appends empty units until unitPage exists, then writes what differs. An empty unit page that shows
// nothing adds nothing. False when an append fails.
bool StoreUnit(CUnitList* units, int unitPage, const SUnitView& view, bool& changed);

// The first page of the calculated frame.
struct SCalculatedView
{
    std::string formula;
    int gradeIndex = kNeutralGradeIndex;
    bool gradeChanged = false;
    std::string tolerance;
    int toleranceType = 0;
    std::string shows = "2"; // the "Correct answer shows" entry, "0".."9"
    bool showsChanged = false;
    int format = 0;
    std::string feedback;
    bool feedbackRead = true;
};
void LoadCalculatedAnswer(const SCalculatedAnswerItem& answer, SCalculatedView& view);
// Appends empty calculated answers until answer page exists, then writes what differs; a changed formula
// drops the answer's data-set values (its variables and ranges stay).
bool StoreCalculatedAnswer(CCalculatedItem* item, int page, const SCalculatedView& view, bool& changed);

// The variables grid: rows "Variables", "Min", "Max", then one "Value n" row per data set; column 0 holds
// the captions, one column per variable of the formula.
using CGrid = std::vector<std::vector<std::string>>; // [row][column]
// Adds a variable the answer lacks with the range "1" to "10", and makes one data set when there is none.
CGrid LoadCalculatedVariablesGrid(const CFormulaManager& manager, SCalculatedAnswerItem& answer);
bool StoreCalculatedVariablesGrid(CCalculatedItem* item, int page, const CGrid& grid, bool& changed);

// The lines of the Calculate preview for the answer's data sets, evaluated by a manager that holds its
// formula.
std::vector<std::string> CalculatePreview(CFormulaManager& manager, const SCalculatedAnswerItem& answer);

// Whether one of the answers of a page holds text, feedback or a grade other than "" and "0".
bool PageHasContent(CBaseItem& item, int page);
// Deletes the five answers of a page, the last first; the following pages move up.
void DeleteAnswerPage(CBaseItem& item, int page);

// The numeric fields' key filter: true when the key passes (Enter while the left Ctrl key is up, anything
// while the right Ctrl key is down, Escape, Backspace, digits, and "." where a point is allowed).
bool NumericKeyPasses(char32_t key, bool leftCtrl, bool rightCtrl, bool allowPoint);

// The chapter-number field's keys.
enum class ELayerKey
{
    Pass,
    Drop,
    EndEntry, // passes on and stores the field
};
ELayerKey LayerKey(char32_t key, bool leftCtrl, bool rightCtrl);
// What a paste into the chapter-number field lets in: the digits and points of the text, as typing would.
std::string LayerPasteText(std::string_view text);

} // namespace lf::pages
