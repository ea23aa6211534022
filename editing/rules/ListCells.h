// The question list's rules that need no widget: what each column of a row shows, the event codes that
// belong to a column, the colours of a row, the answers summary of each kind, the moves of the active
// cell, the row selection kept in the questions' status bits, and the in-place edits with their undo
// entries. The list window draws what these give; the tests read them with tables.
#pragma once

#include "model/items/Datatypes.h"
#include "model/support/ModelTypes.h"
#include "platform/richtext/RichDocument.h"
#include "windows/FormEvents.h"

#include <cstdint>
#include <string>

class CBaseItem;
class CItemsArray2;

namespace lf::list
{

// The nine columns of the table.
enum EListColumn : int
{
    lcRowNumber = 0,
    lcMark = 1,
    lcChapter = 2,
    lcLayer = 3,
    lcKind = 4,
    lcName = 5,
    lcQuestion = 6,
    lcAnswers = 7,
    lcExplanation = 8,
};
inline constexpr int kColumnCount = 9;
inline constexpr int kFirstDataColumn = lcMark;
inline constexpr int kLastDataColumn = lcExplanation;

// The header label of a column: empty for the row number and the two picture columns.
const char* ColumnHeader(int col);

// Pictures of the image list: unmarked and marked in the mark column, a picture for each kind in the
// order of the kinds' codes from image 4 on, and the kind column's header picture after the last kind's.
inline constexpr int kImageUnmarked = 0;
inline constexpr int kImageMarked = 1;
inline constexpr int kImageFirstKind = 4;
inline constexpr int KindImage(EQuestionType kind)
{
    return kImageFirstKind + static_cast<int>(QuestionTypeIndex(kind));
}
inline constexpr int kImageKindHeader = KindImage(kLastQuestionType) + 1;
inline constexpr int kImageCount = kImageKindHeader + 1;

// The event codes that name a field the list window shows and which the main window shows for them.
inline constexpr EFormEvent kShowLayer = EFormEvent::ShowLayer;
inline constexpr EFormEvent kShowQuestion = EFormEvent::ShowQuestion;
inline constexpr EFormEvent kShowName = EFormEvent::ShowName;
inline constexpr EFormEvent kShowAnswers = EFormEvent::ShowAnswers;
inline constexpr EFormEvent kShowExplanation = EFormEvent::ShowExplanation;
inline constexpr EFormEvent kShowChapter = EFormEvent::ShowChapter;
inline constexpr EFormEvent kShowMark = EFormEvent::ShowMark;

// The column a field or show event refreshes or moves to; -1 for the codes without a column (the key,
// 17, 20 and every code outside 4..20).
int ColumnOfAction(EFormEvent action);
// The event the list window sends the main window for a column: outside Edit phase the answers and the
// explanation columns name their views and every other column the question; in Edit phase forShowing
// names the field's show code, and otherwise the "#" column gives the layer's field code.
EFormEvent ActionOfColumn(int col, bool forShowing, EPhase phase);

// The text a cell shows for an event code (the name, the question or explanation as stored, the layer,
// the chapter's name, "1"/"0" for the mark); codes without a text give true and leave text unchanged.
// False for a missing question, and for a chapter ID without a chapter (empty text, logged).
bool GetCelTextByActions(EFormEvent action, const CItemsArray2& items, const CBaseItem* item,
                         std::string& text);

// The chapter's name a row shows; -10 is "Trash". Empty, with known false, for an ID without a chapter.
std::string ChapterCellText(const CItemsArray2& items, const CBaseItem& item, bool& known);

// What a one-cell refresh writes into the plain columns: in the row-number and "#" columns a text of more
// than 20 characters is "Wrong data."; any other text as given. (A full row fill shows the text itself.)
std::string LimitedCellText(int col, const std::string& text);

// --- Colours (Windows colour values, red in the low byte) ---

inline constexpr RichColor kRowNumberColor = 0xF0F0F0;
inline constexpr RichColor kRowHighlightColor = 0x66CCFF;
inline constexpr RichColor kCellHighlightColor = 0x66DDFF;
inline constexpr RichColor kLoadingPanelColor = 0xA8A8FF;

// The colour of a question's status: bit 1024 light green, else 256 light red, else 512 light yellow,
// else none (kNoColor: the view's background).
RichColor StatusColor(std::uint32_t status);

// How a cell is highlighted: not, as the active cell alone, or as part of a highlighted whole row.
enum class ECellHighlight
{
    None,
    Cell,
    Row,
};
// The background of a cell: the row number is always grey; a whole-row highlight and a single-cell
// highlight have their colours; any other cell shows its question's status colour.
RichColor CellColor(int col, std::uint32_t status, ECellHighlight highlight);

// --- The answers summary ---

// Builds the answers column of a question into doc (emptied first, in the list's style sheet): per kind
// the answers' rich texts with their grades, "True"/"False", the matching pairs, the first formula, the
// tolerances. False, with doc empty, for the kinds that show no summary (description, essay, random
// short-answer matching, embedded answers).
bool BuildAnswersSummary(CBaseItem& item, int questionStyle, lf::RichDocument& doc);

// The list's style sheet: the six text styles and the two paragraph styles of every rich view.
lf::RichStyleSheet ListStyleSheet();

// A stored text as a rich cell shows it, in the list's style sheet with text style 0 in the field font:
// an "LFDRoot" document as rich text, any other text as plain text in style 0; pictures are never
// fetched here. Empty for an empty text and for a document that cannot be read.
lf::RichDocument StoredCellDocument(const std::string& stored);

// --- The active cell ---

enum class EArrowKey
{
    Up,
    Down,
    Left,
    Right,
};
struct SCellPos
{
    int row = 0;
    int col = 0;
    friend bool operator==(const SCellPos&, const SCellPos&) = default;
};
// Where an arrow key moves the active cell: never above row 0 or past the last row, never before column 1
// or past column 8. The cell itself when it cannot move.
SCellPos MoveActiveCell(SCellPos from, EArrowKey key, int rowCount);

// --- Keys ---

// The "#" editor: the characters typed into it that are kept (digits, "." and Backspace).
bool AcceptsLayerChar(char32_t ch);
// What the "#" editor starts with when a key opens it: no key (a click), Backspace, Enter or a character
// of code 128 or more keeps the cell's text; any other character replaces it.
std::string LayerEditorStartText(char32_t key, const std::string& current);

// --- Changes made in the list, each with its undo entry ---

// Inverts the question's mark and marks the book modified; in Edit phase the status before the change
// goes to the undo history (when the question has a record).
void ToggleMarkInList(CItemsArray2& items, CBaseItem& item, EPhase phase);
// Stores the "#" editor's text: when it differs, the old text goes to the undo history (when the question
// has a record), the question takes the new one and the book is marked modified. True when it changed.
bool StoreLayerFromList(CItemsArray2& items, CBaseItem& item, const std::string& text);

// --- Row selection (status bit 128 of the rows' questions) ---

// Selects exactly the row among rowCount rows. False (logged) at the first row without a question.
bool SelectOnlyRow(CItemsArray2& items, int rowCount, int row);
// Inverts the row's selection. False (logged) for a row without a question.
bool ToggleRowSelection(CItemsArray2& items, int row);
// Selects every row from the smaller to the larger of anchor and row; other rows keep their state.
bool SelectRowRange(CItemsArray2& items, int anchor, int row);
// Moves the end of a highlight held by Shift and a key from row from to row to, the anchor staying: the rows
// between the anchor and the new end are selected, and those the old end reached beyond it are not any more
// (Shift+Down then Shift+Up gives back the row). Other rows keep their state. False (logged) for a row
// without a question.
bool ExtendRowRange(CItemsArray2& items, int anchor, int from, int to);
// Clears the selection of every row.
bool ClearRowSelection(CItemsArray2& items, int rowCount);
// The chapter the selected rows share: -1 when none is selected or they differ; found tells whether any
// row is selected.
std::int32_t CommonSelectedChapter(const CItemsArray2& items, int rowCount, bool& found);

} // namespace lf::list
