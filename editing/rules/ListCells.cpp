/*
 * Rules behind the question list window's grid: column headers, the mapping between form events
 * and columns, each cell's text and colour, rich rendering of stored text, the answers summary,
 * active-cell moves, the layer cell's editor, and the marked and selected state of rows.
 * StoredCellDocument reads stored text the way the main window does, without fetching pictures.
 * BuildAnswersSummary stitches such documents and plain tags into one document. The selection
 * helpers set qsSelected on items fetched row by row through GetGridListItem and stop at the first
 * row without an item. A layer change pushes a backup step before changing the item; a mark change
 * does so only in a phase that edits the book.
 */
#include "editing/rules/ListCells.h"

#include "model/collection/Itemsarray.h"
#include "model/items/Datatypes.h"
#include "model/items/Datatypes_Kinds.h"
#include "model/items/Grades.h"
#include "model/items/KindTraits.h"
#include "model/support/Log.h"
#include "model/support/Utils.h"
#include "platform/richtext/RichTextOps.h"
#include "platform/richtext/RichXml.h"
#include "platform/sys/TextTrim.h"
#include "windows/PhaseTraits.h"

#include <algorithm>
#include <charconv>

namespace lf::list
{

// Headers are indexed by column; columns with no caption, and any index outside 0 to kColumnCount
// - 1, give an empty string.
const char* ColumnHeader(int col)
{
    static const char* const headers[kColumnCount] = {
        "", "", "Chapter", "#", "", "Name", "Question", "Answers", "Explanation (Feedback)"};
    return col >= 0 && col < kColumnCount ? headers[col] : "";
}

// Two event numbers lead to each column; for example 5 and 13 both give the question column.
// Unlisted numbers give -1, which GetCelTextByActions treats as having no text.
int ColumnOfAction(EFormEvent action)
{
    switch (ToNumber(action))
    {
    case 4:
    case 14:
        return lcName;
    case 5:
    case 13:
        return lcQuestion;
    case 6:
    case 15:
        return lcAnswers;
    case 7:
    case 16:
        return lcExplanation;
    case 9:
    case 12:
        return lcLayer;
    case 10:
    case 18:
        return lcChapter;
    case 11:
    case 19:
        return lcMark;
    default:
        return -1;
    }
}

// Outside a phase that edits the book, only the answers, the explanation or the question can be
// shown. When not for showing, only the layer column yields an event of its own; every other
// column shows the question. The mark and layer columns share kShowLayer.
EFormEvent ActionOfColumn(int col, bool forShowing, EPhase phase)
{
    if (!PhaseTraitsOf(phase).editsBook)
        return col == lcAnswers ? kShowAnswers : col == lcExplanation ? kShowExplanation : kShowQuestion;
    if (!forShowing)
        return col == lcLayer ? EFormEvent::LayerChanged : kShowQuestion;
    switch (col)
    {
    case lcMark:
    case lcLayer:
        return kShowLayer;
    case lcName:
        return kShowName;
    case lcAnswers:
        return kShowAnswers;
    case lcExplanation:
        return kShowExplanation;
    default:
        return kShowQuestion;
    }
}

// known tells whether the chapter id resolves; an unknown id gives an empty name.
std::string ChapterCellText(const CItemsArray2& items, const CBaseItem& item, bool& known)
{
    SCategoryInfo info;
    known = items.GetCategoryInfo(item.GetCategoryID(), info);
    return known ? info.Name : std::string();
}

bool GetCelTextByActions(EFormEvent action, const CItemsArray2& items, const CBaseItem* item,
                         std::string& text)
{
    if (!item)
        return false;
    // Only an unknown chapter returns false, and it logs. The answers column and unmapped events
    // return true and leave text as it was, so callers cannot count on text being set.
    switch (ColumnOfAction(action))
    {
    case lcName:
        text = item->GetName();
        return true;
    case lcQuestion:
        text = item->GetQuestionText();
        return true;
    case lcExplanation:
        text = item->GetGeneralFeedback();
        return true;
    case lcLayer:
        text = item->GetLayersStr();
        return true;
    case lcChapter:
    {
        bool known = false;
        text = ChapterCellText(items, *item, known);
        if (!known)
            WriteLog("Tm_ListFrm::GetCelTextByActions - Unknow category");
        return known;
    }
    case lcMark:
        // The mark cell holds "1" or "0".
        text = item->IsMarked() ? "1" : "0";
        return true;
    default:
        return true; // the answers cell is always rebuilt whole; other codes have no text
    }
}

// Row numbers and layers longer than 20 characters show as "Wrong data."; for example, a
// 21-character layer string is replaced. Other columns pass through.
std::string LimitedCellText(int col, const std::string& text)
{
    if ((col == lcRowNumber || col == lcLayer) && text.size() > 20)
        return "Wrong data.";
    return text;
}

// Bits are tested in a fixed priority: 1024 beats 256, and 256 beats 512. For example, status 768
// (256 | 512) gives 0xC0C0FF, and no bit set gives kNoColor.
RichColor StatusColor(std::uint32_t status)
{
    if (status & 1024)
        return 0xC0FFC0;
    if (status & 256)
        return 0xC0C0FF;
    if (status & 512)
        return 0xC0FFFF;
    return kNoColor;
}

// The row-number column keeps its own colour whatever the highlight. In other columns a row or
// cell highlight overrides the status colour.
RichColor CellColor(int col, std::uint32_t status, ECellHighlight highlight)
{
    if (col == lcRowNumber)
        return kRowNumberColor;
    switch (highlight)
    {
    case ECellHighlight::Row:
        return kRowHighlightColor;
    case ECellHighlight::Cell:
        return kCellHighlightColor;
    default:
        return StatusColor(status);
    }
}

lf::RichStyleSheet ListStyleSheet()
{
    return lf::RichStyleSheet::Default();
}

lf::RichDocument StoredCellDocument(const std::string& stored)
{
    lf::RichDocument doc(ListStyleSheet());
    ClearRichView(doc, false);
    // Read as the main window reads it (our XML, HTML with real markup, else the text as it stands), so
    // both windows show one text alike. A table being drawn fetches no picture: one the program has not
    // fetched yet shows as the placeholder.
    SetXMLToRE(stored, doc, /*replace=*/true, /*purgeStyles=*/false, /*fetchPictures=*/false);
    return doc;
}

namespace
{

// The answer's rich text as a new paragraph of the summary.
void AppendAnswerText(lf::RichDocument& doc, const std::string& stored)
{
    // An answer whose document comes out empty adds nothing, not even a paragraph.
    const lf::RichDocument part = StoredCellDocument(stored);
    if (!part.Empty())
        doc.AppendDocument(part, 0);
}

// A plain text in style 0 that continues the current line (or starts the first one).
void AppendPlain(lf::RichDocument& doc, const std::string& text, bool newParagraph = false)
{
    doc.content.AddText(text, 0, 0, newParagraph || doc.Empty());
}

// True only when the trimmed text parses whole as the integer 1. For example, " 1 " and "01" pass,
// while "1.0" and "+1" fail.
bool ReadsAsOne(const std::string& text)
{
    const std::string_view trimmed = lf::sys::TrimView(text);
    int value = 0;
    const auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
    return error == std::errc() && end == trimmed.data() + trimmed.size() && value == 1;
}

// The percentage is padded with a space on each side, so it sits apart from the answer text around
// it.
std::string PercentText(const std::string& grade)
{
    return " [" + GradeFractionToPercent(grade) + "%] ";
}

} // namespace

// Returns false with an empty document for kinds that are neither a choice table nor a one-line
// answer. True/false shows one word, decided by whether answer 0's match reads as 1. A formula
// kind shows only its first calculated answer. Other kinds list each non-empty answer with its
// verdict or percentage, plus the tolerance where the kind has one.
bool BuildAnswersSummary(CBaseItem& item, int questionStyle, lf::RichDocument& doc)
{
    doc = lf::RichDocument(ListStyleSheet());
    ClearRichView(doc, false);
    // The list shows the answers of the kinds answered by a choice or a line.
    const SKindTraits& kind = KindTraitsOf(item.GetQuestionType());
    if (!kind.choiceTable && !kind.oneLineAnswer)
        return false;

    if (item.GetTrueFalse())
    {
        SAnswerItem* first = nullptr;
        // A missing answer 0 counts as False.
        const bool isTrue = item.GetAnswer(0, first) && first && ReadsAsOne(first->Correct);
        AppendPlain(doc, isTrue ? "True" : "False", true);
        return true;
    }
    if (kind.formulaAnswers)
    {
        SCalculatedAnswerItem* answer = nullptr;
        CCalculatedItem* calculated = item.GetCalculated();
        // With no calculated answer the summary stays empty, yet the function still returns true.
        if (calculated && calculated->GetCalculatedAnswer(0, answer) && answer)
        {
            AppendPlain(doc, answer->AnswerFormula, true);
            AppendPlain(doc, PercentText(answer->Correct));
        }
        return true;
    }

    for (std::int32_t i = 0; i < item.GetAnswerCount(); ++i)
    {
        SAnswerItem* answer = nullptr;
        if (!item.GetAnswer(i, answer) || !answer)
            continue;
        if (kind.pairs)
        {
            // Pairs with both sides empty are skipped. An empty left side shows " - match" alone
            // on a new paragraph. Otherwise the left rich text is followed by " - match" on its
            // last line.
            if (answer->AnswerText.empty() && answer->Correct.empty())
                continue;
            if (answer->AnswerText.empty())
                AppendPlain(doc, " - " + answer->Correct, true);
            else
            {
                AppendAnswerText(doc, answer->AnswerText);
                AppendPlain(doc, " - " + answer->Correct);
            }
            continue;
        }
        if (answer->AnswerText.empty())
            continue;
        AppendAnswerText(doc, answer->AnswerText);
        // With questionStyle 3, or for a one-line kind, the grade shows as a percentage instead of
        // Correct or Incorrect.
        if (kind.choiceTable && questionStyle != 3)
            // One rule everywhere says which answer is right: an empty grade or a number above 0.
            AppendPlain(doc, IsCreditedGrade(answer->Correct) ? " [Correct] " : " [Incorrect] ");
        else
            AppendPlain(doc, PercentText(answer->Correct));
        if (kind.tolerance)
        {
            // Only blanks or "0" hide the tag; the test uses the trimmed text, but the tag shows
            // the tolerance as stored.
            const std::string_view tolerance = lf::sys::TrimView(answer->Tolerance);
            if (!tolerance.empty() && tolerance != "0")
                AppendPlain(doc, " [Accepted error: " + answer->Tolerance + "] ");
        }
    }
    return true;
}

// Moves stay inside the grid: rows stay within 0 to rowCount - 1, and columns within
// kFirstDataColumn to kLastDataColumn. A key at an edge returns from unchanged, and with rowCount
// 0, Down never moves.
SCellPos MoveActiveCell(SCellPos from, EArrowKey key, int rowCount)
{
    SCellPos to = from;
    switch (key)
    {
    case EArrowKey::Up:
        if (from.row > 0)
            --to.row;
        break;
    case EArrowKey::Down:
        if (from.row < rowCount - 1)
            ++to.row;
        break;
    case EArrowKey::Left:
        if (from.col > kFirstDataColumn)
            --to.col;
        break;
    case EArrowKey::Right:
        if (from.col < kLastDataColumn)
            ++to.col;
        break;
    }
    return to;
}

bool AcceptsLayerChar(char32_t ch)
{
    // Accepts backspace (8) and the digits IsDigitChar allows with its second argument true. Codes
    // of 128 and up are refused before the narrowing cast.
    return ch == 8 || (ch < 128 && IsDigitChar(static_cast<char>(ch), true));
}

std::string LayerEditorStartText(char32_t key, const std::string& current)
{
    // 0, backspace, Enter (13) and codes of 128 and up keep the current text; any other key
    // replaces it with that single character.
    if (key == 0 || key == 8 || key == 13 || key >= 128)
        return current;
    return std::string(1, static_cast<char>(key));
}

void ToggleMarkInList(CItemsArray2& items, CBaseItem& item, EPhase phase)
{
    // A step in the phase that edits the book; elsewhere a mark is kept by no step.
    if (PhaseTraitsOf(phase).editsBook)
        items.GetBackupItem().PushStatusChange(items.GetRecordIndex(&item), item.GetQuestionStatus());
    // The old status went onto the backup before this toggle, so undoing the step restores it.
    item.SetStatus(qsMarked, !item.IsMarked());
    items.ChangedUnrecorded();
}

// Returns false and pushes nothing when the text equals the current layers. Otherwise the old
// layers go onto the backup first, then the new text is stored and the collection is flagged
// modified.
bool StoreLayerFromList(CItemsArray2& items, CBaseItem& item, const std::string& text)
{
    if (text == item.GetLayersStr())
        return false;
    items.GetBackupItem().PushLayerChange(items.GetRecordIndex(&item), item.GetLayersStr());
    item.SetLayersStr(text);
    items.SetModified(true);
    return true;
}

namespace
{

// A row with no item is logged at Trace level, and every caller stops there.
CBaseItem* RowItem(const CItemsArray2& items, int row)
{
    CBaseItem* item = items.GetGridListItem(row);
    if (!item)
        WriteLog("TlistForm::ChangeStatusSelectQuestion - Error, pItem == NULL", ELogLevel::Trace);
    return item;
}

} // namespace

// Selects row and clears every other row among the first rowCount rows. A missing item aborts the
// loop, leaving earlier rows already changed; a row outside the range clears them all.
bool SelectOnlyRow(CItemsArray2& items, int rowCount, int row)
{
    for (int r = 0; r < rowCount; ++r)
    {
        CBaseItem* item = RowItem(items, r);
        if (!item)
            return false;
        item->SetStatus(qsSelected, r == row);
    }
    return true;
}

bool ToggleRowSelection(CItemsArray2& items, int row)
{
    CBaseItem* item = RowItem(items, row);
    if (!item)
        return false;
    item->SetStatus(qsSelected, !item->TestStatus(qsSelected));
    return true;
}

// Selects every row from anchor to row inclusive, in either order; for example, anchor 5 and row 2
// select rows 2 to 5. Rows outside that range keep their state.
bool SelectRowRange(CItemsArray2& items, int anchor, int row)
{
    for (int r = std::min(anchor, row); r <= std::max(anchor, row); ++r)
    {
        CBaseItem* item = RowItem(items, r);
        if (!item)
            return false;
        item->SetStatus(qsSelected, true);
    }
    return true;
}

// Moves the far end of a range from `from` to `to`. Rows of the old range anchor..from that fall
// outside anchor..to are cleared, then anchor..to is selected. For example, anchor 3, from 7 and
// to 5 clear rows 6 and 7 and select 3 to 5.
bool ExtendRowRange(CItemsArray2& items, int anchor, int from, int to)
{
    const int low = std::min(anchor, to);
    const int high = std::max(anchor, to);
    for (int r = std::min(anchor, from); r <= std::max(anchor, from); ++r)
        if (r < low || r > high)
        {
            CBaseItem* item = RowItem(items, r);
            if (!item)
                return false;
            item->SetStatus(qsSelected, false);
        }
    return SelectRowRange(items, anchor, to);
}

bool ClearRowSelection(CItemsArray2& items, int rowCount)
{
    for (int r = 0; r < rowCount; ++r)
    {
        CBaseItem* item = RowItem(items, r);
        if (!item)
            return false;
        item->SetStatus(qsSelected, false);
    }
    return true;
}

// Returns the chapter id shared by all selected rows, or -1 when they differ; found tells whether
// any row was selected. Unlike the selection helpers, rows with no item are skipped here.
std::int32_t CommonSelectedChapter(const CItemsArray2& items, int rowCount, bool& found)
{
    found = false;
    std::int32_t chapter = -1;
    for (int r = 0; r < rowCount; ++r)
    {
        const CBaseItem* item = items.GetGridListItem(r);
        if (!item || !item->TestStatus(qsSelected))
            continue;
        if (!found)
        {
            found = true;
            chapter = item->GetCategoryID();
        }
        else if (item->GetCategoryID() != chapter)
            chapter = -1;
    }
    return chapter;
}

} // namespace lf::list
