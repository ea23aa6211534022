/*
 * Builds the answer block of the question view as rich content for each phase. RenderAnswerBlock
 * uses the kind's traits to choose between an essay editor, a one-line typed field and a block
 * that replaces or is appended to the target view. It then hands multiple-choice, true/false,
 * matching and typed kinds to their drawers. Answer tables come from MakeAnswerTable and are
 * filled row by row through FillAnswerRow (picture hotspot, text, feedback) and coloured by
 * AnswerRowColour from the phase and hint state. A row whose text fails to convert is dropped from
 * the table's end. Review blocks end with feedback and a coloured verdict paragraph. The returned
 * SAnswerBlock tells the caller which document took the answer, which item holds the table and
 * which row is highlighted.
 */
#include "mainwindow/rules/AnswerTables.h"

#include "model/formulas/Formulamanager.h"
#include "model/items/Datatypes.h"
#include "model/items/Datatypes_Kinds.h"
#include "model/items/Grades.h"
#include "model/items/KindTraits.h"
#include "model/support/Array.h"
#include "platform/richtext/RichTextOps.h"
#include "platform/richtext/RichXml.h"
#include "platform/sys/NumberText.h"

namespace lf::display
{

namespace
{

constexpr const char* kAnswersHeading = "Answer(s):";

void AddEmptyParagraph(RichDocument& doc)
{
    doc.content.AddText({}, 0, 0, true);
}

// Replace clears the view with its styles purged; append puts the heading under what it shows.
void StartBlock(RichDocument& view, bool replace)
{
    if (replace)
    {
        ClearRichView(view, true);
        return;
    }
    // In append mode an empty paragraph sets the heading apart from the content already in the
    // view.
    AddEmptyParagraph(view);
    view.content.AddText(kAnswersHeading, 0, 0, true);
}

// Appends converted content whose style numbers are the view's already, then an empty paragraph.
void AppendConverted(RichDocument& view, RichContent&& converted)
{
    bool first = true;
    for (auto& item : converted.items)
    {
        // Only the first item is forced to start a paragraph, so the converted text begins on its
        // own line while its later items keep their own breaks.
        if (first)
            item.newParagraph = true;
        first = false;
        view.content.items.push_back(std::move(item));
    }
    AddEmptyParagraph(view);
}

// A stored text inserted after the last item of the view, followed by an empty paragraph; nothing when
// the text holds nothing.
void InsertFeedback(RichDocument& view, const std::string& feedback)
{
    RichContent converted;
    // A text that converts to nothing appends nothing, not even the trailing empty paragraph.
    if (XMLToDisplayContent(feedback, converted, view.styles))
        AppendConverted(view, std::move(converted));
}

bool IsAnsweredWithList(const CBaseItem& item)
{
    return item.HasAnswerList() && item.IsAnswered();
}

// The feedback paragraph and the verdict that end a Review block.
void AddReviewEnd(RichDocument& view, int result, const std::string& feedback)
{
    // The order is fixed: a spacing paragraph, then the feedback (if any), then the verdict as the
    // block's last paragraph.
    AddEmptyParagraph(view);
    InsertFeedback(view, feedback);
    AddVerdictParagraph(view, result);
}

void HighlightFirstRow(RichTable& table, SAnswerBlock& block)
{
    SetRowColour(table, 0, kHighlightColor);
    // Records the highlighted row in the block, so the caller knows which row carries the Test
    // highlight.
    block.highlightedRow = 0;
}

// Table look, then the table as one item of the view.
void AddAnswerTable(RichDocument& view, RichTable table, const char* name, SAnswerBlock& block)
{
    view.content.AddTable(std::move(table), name, 0);
    // The table is the item just added, so its index is the view's item count minus one.
    block.tableItem = view.ItemCount() - 1;
}

void SetCellsColour(RichTable& table, int row, RichColor colour, bool withFeedback)
{
    // Colours two cells, or three when a feedback column is shown, and never more columns than the
    // table has.
    const int cols = std::min(table.ColCount(), withFeedback ? 3 : 2);
    for (int c = 0; c < cols; ++c)
        table.Cell(row, c).color = colour;
}

// Fills cells 0 to 2 of an answer row; the colour is the caller's.
bool FillRowCells(RichTable& table, RichStyleSheet& sheet, int row, int answerIndex,
                  const std::string& answerText, bool chosen, int base, bool withFeedback,
                  const std::string& feedback)
{
    RichContent converted;
    // A text that fails to convert fails the row, and callers then drop a row from the table.
    if (!XMLToDisplayContent(answerText, converted, sheet))
        return false;
    table.Cell(row, 1).content = std::move(converted);
    // The text stands level with the picture beside it.
    table.Cell(row, 1).vAlign = RichCellVAlign::Center;
    // Feedback fills the third cell only for the chosen answer, and only when the table has that
    // column.
    if (withFeedback && chosen && table.ColCount() > 2)
    {
        RichContent& cell = table.Cell(row, 2).content;
        cell.Clear();
        XMLToDisplayContent(feedback, cell, sheet);
    }
    SRichCell& picture = table.Cell(row, 0);
    picture.content.Clear();
    picture.content.AddHotspot(AnswerPictureIndex(row, base, chosen), 0, true);
    // The hint carries the answer's stored index, which differs from the row when the order was
    // shuffled.
    picture.hint = lf::sys::NumberText(answerIndex);
    return true;
}

// --- Multiple choice ---

void AddMultipleChoiceReview(CMultipleChoiceItem& item, RichDocument& view)
{
    // No feedback or verdict is drawn for an item without an answer list or one not yet answered.
    if (!IsAnsweredWithList(item))
        return;
    const int result = item.GetResult();
    // Result 1 takes the correct feedback, 2 the partially correct one, and any other value the
    // incorrect one, as VerdictText does.
    const std::string& feedback = result == 1   ? item.GetFeedbackForAnyCorrectResponse()
                                  : result == 2 ? item.GetFeedbackForAnyPartiallyCorrectResponse()
                                                : item.GetFeedbackForAnyIncorrectResponse();
    AddReviewEnd(view, result, feedback);
}

void ShowMultipleChoiceAnswers(CMultipleChoiceItem& item, RichDocument& view, const SAnswerBlockState& state,
                               SAnswerBlock& block)
{
    const bool flash = state.phase == EPhase::Flash;
    const bool test = state.phase == EPhase::Test;
    // Items that let several answers be chosen use square pictures, the others circles.
    const int base = item.GetLetMultipleAnswers() != 0 ? kSquarePictures : kCirclePictures;

    if (IsFlashcardStyle(state.viewMode))
    {
        // A card without a right answer to show still shows its explanation and its verdict: this style
        // has no Explanation button, so they would be out of reach.
        const int shown = DisplayedCorrectAnswer(item);
        SAnswerItem* a = nullptr;
        if (shown >= 0 && item.GetAnswer(shown, a))
        {
            RichTable table = MakeAnswerTable(1, 2);
            // In Flash phase the user's tick is ignored, so no row draws as chosen.
            const bool chosen = a->UserAnswer == "1" && !flash;
            // The flashcard row always uses square pictures and shows no feedback column.
            if (FillAnswerRow(table, view.styles, state, 0, shown, a->AnswerText, chosen,
                              IsCreditedGrade(a->Correct), kSquarePictures, false, {}))
            {
                if (test)
                    HighlightFirstRow(table, block);
                AddAnswerTable(view, std::move(table), kAnswerTableName, block);
            }
        }
        // Only FlashcardPlus adds the general feedback, and only when there is one.
        if (state.viewMode == EQuestionStyle::FlashcardPlus && !item.GetGeneralFeedback().empty())
        {
            AddEmptyParagraph(view);
            view.content.AddText("Explanation:", 0, 0, true);
            SetXMLToRE(item.GetGeneralFeedback(), view, /*replace=*/false, /*purgeStyles=*/false,
                       /*fetchPictures=*/true);
        }
        if (state.phase == EPhase::Review)
            AddMultipleChoiceReview(item, view);
        // Ends here, so the flashcard styles never draw the full list of choices below.
        return;
    }

    const int n = item.GetAnswerCount();
    if (n > 0)
    {
        // The feedback column appears only in Review of an answered item.
        const bool withFeedback = state.phase == EPhase::Review && IsAnsweredWithList(item);
        CIntArray order;
        for (int i = 0; i < n; ++i)
            order.Add(i);
        // Only Test shuffles, and only when the item asks for it. Every other phase keeps the
        // stored order.
        if (test && item.GetShuffle() != 0)
            ShuffleIntArray(order);
        RichTable table = MakeAnswerTable(n, withFeedback ? 3 : 2);
        int row = 0;
        for (const int index : order)
        {
            SAnswerItem* a = nullptr;
            // A failed row leaves row unchanged for the next answer and removes one row from the
            // end. The table thus ends with exactly the filled rows: 4 answers with one failure
            // give 3 rows.
            table.Cell(row, 0).vAlign = RichCellVAlign::Center;
            const bool filled = item.GetAnswer(index, a) &&
                                FillAnswerRow(table, view.styles, state, row, index, a->AnswerText,
                                              a->UserAnswer == "1" && !flash, IsCreditedGrade(a->Correct),
                                              base, withFeedback, withFeedback ? a->Feedback : std::string());
            if (filled)
                ++row;
            else
                table.DeleteLastRow();
        }
        // With no row filled no table is added, but Review still draws its feedback and verdict.
        if (row > 0)
        {
            if (test)
                HighlightFirstRow(table, block);
            AddAnswerTable(view, std::move(table), kAnswerTableName, block);
        }
    }
    if (state.phase == EPhase::Review)
        AddMultipleChoiceReview(item, view);
}

// --- True/false ---

void ShowTrueFalseAnswers(CTrueFalseItem& item, RichDocument& view, const SAnswerBlockState& state,
                          SAnswerBlock& block)
{
    SAnswerItem* a = nullptr;
    // Answer 0 holds both the stored truth and the user's pick. Without it nothing is drawn.
    if (!item.GetAnswer(0, a))
        return;
    const bool flash = state.phase == EPhase::Flash;
    RichTable table = MakeAnswerTable(2, 2);
    int row = 0;
    const auto fill = [&](const char* text, int index, bool chosen, bool correct)
    {
        if (FillAnswerRow(table, view.styles, state, row, index, text, chosen && !flash, correct,
                          kCirclePictures, false, {}))
            ++row;
        else
            table.DeleteLastRow();
    };
    // True is row 0 with hint 1, and False row 1 with hint 0.
    fill("True", 1, a->UserAnswer == "1", a->Correct == "1");
    // False counts as correct for any stored Correct other than "1". It is chosen only for a
    // UserAnswer of exactly "0", so an empty answer picks neither row.
    fill("False", 0, a->UserAnswer == "0", a->Correct != "1");
    if (row > 0)
    {
        if (state.phase == EPhase::Test)
            HighlightFirstRow(table, block);
        AddAnswerTable(view, std::move(table), kTrueFalseTableName, block);
    }
    if (state.phase == EPhase::Review && IsAnsweredWithList(item))
    {
        const std::string& user = a->UserAnswer;
        // The feedback follows the user's pick. A pick other than "1" or "0" gets none, though the
        // verdict is still drawn.
        const std::string feedback = user == "1"   ? item.GetFeedbackForTheResponseTrue()
                                     : user == "0" ? item.GetFeedbackForTheResponseFalse()
                                                   : std::string();
        AddReviewEnd(view, item.GetResult(), feedback);
    }
}

// --- Matching ---

// Without a sub-question in any pair no table is drawn and the drawing ends there.
void ShowMatchingAnswers(CMatchingItem& item, RichDocument& view, const SAnswerBlockState& state,
                         SAnswerBlock& block)
{
    const SMatchingPairs pairs = ReadMatchingPairs(item);
    if (pairs.subQuestions == 0)
        return;

    // Hints are on when the learn-mode hint delay is positive.
    const bool hints = state.hintDelayForLearnMode > 0;
    RichTable table =
        FillMatchingTable(item, state.phase == EPhase::Test && item.GetShuffle() != 0,
                          [&](RichTable& rows, int row, int index, const SAnswerItem& p)
                          {
                              // Flash shows the correct partner only with hints on. Every other
                              // phase shows the user's pick.
                              std::string shown = state.phase == EPhase::Flash
                                                      ? (hints ? p.Correct : std::string())
                                                      : p.UserAnswer;
                              // A shown text that is empty or not among the item's partners is
                              // replaced by the phase's not-set text, or by the no-answer text
                              // when hints are on.
                              if (shown.empty() || !StringArrayContains(pairs.partners, shown))
                              {
                                  switch (state.phase)
                                  {
                                  case EPhase::Test:
                                      shown = kNotSetTest;
                                      break;
                                  case EPhase::Review:
                                      shown = kNotSetReview;
                                      break;
                                  default:
                                      shown = hints ? kNoCorrectAnswer : "";
                                      break;
                                  }
                              }
                              if (!FillMatchingRow(rows, view.styles, row, index, p.AnswerText, shown))
                                  return false;
                              // In Review a row is coloured when the shown partner equals the
                              // stored one. A replaced not-set text matches only if it equals the
                              // stored partner.
                              if (state.phase == EPhase::Review && shown == p.Correct)
                                  SetRowColour(rows, row, kCorrectChosenColor);
                              return true;
                          });
    if (table.RowCount() > 0)
    {
        if (state.phase == EPhase::Test)
            HighlightFirstRow(table, block);
        AddAnswerTable(view, std::move(table), kAnswerTableName, block);
    }
    // Matching draws no feedback, only a spacing paragraph and the verdict.
    if (state.phase == EPhase::Review && IsAnsweredWithList(item))
    {
        AddEmptyParagraph(view);
        AddVerdictParagraph(view, item.GetResult());
    }
}

// --- Typed answers ---

// The answer a calculated flash card shows: the formula manager's answer as formatted for display, else
// its plain result.
std::string CalculatedAnswerText(const CFormulaManager* manager)
{
    if (!manager)
        return {};
    std::string result;
    std::string formatted;
    // The formatted text is preferred. When that call fails or formats nothing, a plain Calculate
    // supplies the raw result.
    if (manager->Calculate(&result, nullptr, nullptr, nullptr, &formatted) && !formatted.empty())
        return formatted;
    if (manager->Calculate(&result))
        return result;
    return {};
}

std::string AnswerLineText(CBaseItem& item, const SAnswerBlockState& state)
{
    // Review shows the user's typed answer. Flash with hints shows the correct answer. Every other
    // case shows an empty line.
    if (state.phase == EPhase::Review)
        return item.GetCommonUserAnswerInfo().UserAnswer;
    if (state.phase != EPhase::Flash || state.hintDelayForLearnMode <= 0)
        return {};
    return TypedFlashAnswer(item, state.formulaManager);
}

// The feedback of the answer that matched the user's typed answer.
std::string MatchedFeedback(CBaseItem& item)
{
    if (auto* calculated = item.GetCalculated())
    {
        SCalculatedAnswerItem* answer = nullptr;
        // Calculated items search their calculated answers. The others search their plain answers.
        // No match gives no feedback.
        return calculated->FindMatchingCalculatedAnswer(answer, true) >= 0 && answer ? answer->Feedback
                                                                                     : std::string();
    }
    SAnswerItem* answer = nullptr;
    return item.FindMatchingAnswer(answer, true) >= 0 && answer ? answer->Feedback : std::string();
}

void ShowAnswerLine(CBaseItem& item, RichDocument& view, const SAnswerBlockState& state)
{
    view.content.AddText(AnswerLineText(item, state), 0, 0, true).tag = kAnswerTag;
    if (state.phase != EPhase::Review || !IsAnsweredWithList(item))
        return;
    const int result = item.GetResult();
    // Feedback is looked up only for a credited result. Any other result shows the verdict alone.
    AddReviewEnd(view, result, IsCreditedResult(result) ? MatchedFeedback(item) : std::string());
}

void ShowTypedAnswerField(CBaseItem& item, RichDocument& editor, SAnswerBlock& block)
{
    // The editor is cleared with its styles purged and then holds the user's current answer as one
    // paragraph.
    ClearRichView(editor, true);
    editor.content.AddText(item.GetCommonUserAnswerInfo().UserAnswer, 0, 0, true).tag = kAnswerTag;
    block.target = SAnswerBlock::ETarget::Editor;
    block.caretAtStart = true;
}

// --- Essay ---

void ShowEssayAnswer(CBaseItem& item, bool replace, RichDocument* target, RichDocument* editor,
                     const SAnswerBlockState& state, SAnswerBlock& block)
{
    const std::string& answer = item.GetCommonUserAnswerInfo().UserAnswer;
    // In Test the essay goes into the editor for writing. In Review it is shown in the view. Other
    // phases draw nothing.
    if (state.phase == EPhase::Test)
    {
        if (!editor)
            return;
        SetXMLToRE(answer, *editor, /*replace=*/true, /*purgeStyles=*/true, /*fetchPictures=*/true);
        block.target = SAnswerBlock::ETarget::Editor;
        return;
    }
    if (state.phase != EPhase::Review || !target)
        return;
    block.target = SAnswerBlock::ETarget::View;
    if (replace)
    {
        SetXMLToRE(answer, *target, /*replace=*/true, /*purgeStyles=*/true, /*fetchPictures=*/true);
        return;
    }
    RichContent converted;
    // In append mode an empty or unconvertible answer adds nothing, not even the heading.
    if (answer.empty() || !XMLToDisplayContent(answer, converted, target->styles))
        return;
    AddEmptyParagraph(*target);
    target->content.AddText(kAnswersHeading, 0, 0, true);
    AppendConverted(*target, std::move(converted));
}

} // namespace

int AnswerPictureIndex(int row, int base, bool chosen)
{
    // Rows 0..8 get pictures base+1..base+9, and row 9 onward shares base+0. Chosen adds 10: row 2
    // chosen gives base+13.
    const int lettered = row >= 0 && row < 9 ? row + 1 : 0;
    return base + lettered + (chosen ? 10 : 0);
}

RichColor AnswerRowColour(const SAnswerBlockState& state, int row, bool chosen, bool correct)
{
    // In Test a chosen row is never coloured.
    if (chosen && state.phase == EPhase::Test)
        return kNoColor;
    // Review, or Flash with the hint shown, colours only correct rows. A correct and chosen row
    // gets its own colour unless the hint is shown.
    if (state.phase == EPhase::Review || (state.phase == EPhase::Flash && state.hintShown))
    {
        if (!correct)
            return kNoColor;
        return chosen && !state.hintShown ? kCorrectChosenColor : kCorrectColor;
    }
    // Otherwise only the row clicked in Flash is coloured, by whether that answer is correct.
    if (state.phase == EPhase::Flash && row == state.flashAnswerRow)
        return correct ? kCorrectColor : kWrongClickColor;
    return kNoColor;
}

void SetRowColour(RichTable& table, int row, RichColor colour)
{
    if (row < 0 || row >= table.RowCount())
        return;
    SetCellsColour(table, row, colour, false);
}

void ColourAnswerRow(RichTable& table, const SAnswerBlockState& state, int row, bool chosen, bool correct,
                     bool withFeedback)
{
    if (row < 0 || row >= table.RowCount())
        return;
    const RichColor colour = AnswerRowColour(state, row, chosen, correct);
    // With no colour the cells keep whatever colour they had.
    if (colour != kNoColor)
        SetCellsColour(table, row, colour, withFeedback);
}

bool FillAnswerRow(RichTable& table, RichStyleSheet& sheet, const SAnswerBlockState& state, int row,
                   int answerIndex, const std::string& answerText, bool chosen, bool correct, int base,
                   bool withFeedback, const std::string& feedback)
{
    // Refuses rows outside the table and tables narrower than the picture and text columns.
    if (row < 0 || row >= table.RowCount() || table.ColCount() < 2)
        return false;
    if (!FillRowCells(table, sheet, row, answerIndex, answerText, chosen, base, withFeedback, feedback))
        return false;
    ColourAnswerRow(table, state, row, chosen, correct, withFeedback);
    return true;
}

bool FillMatchingRow(RichTable& table, RichStyleSheet& sheet, int row, int answerIndex,
                     const std::string& subQuestion, const std::string& partner)
{
    if (row < 0 || row >= table.RowCount() || table.ColCount() < 2)
        return false;
    RichContent converted;
    if (!XMLToDisplayContent(subQuestion, converted, sheet))
        return false;
    SRichCell& left = table.Cell(row, 0);
    left.content = std::move(converted);
    // The left cell's hint carries the answer's stored index, as in FillRowCells.
    left.hint = lf::sys::NumberText(answerIndex);
    RichContent& right = table.Cell(row, 1).content;
    right.Clear();
    // The partner is added as plain text, with no rich-text conversion.
    right.AddText(partner, 0, 0, true);
    return true;
}

bool FillPrintAnswerRow(RichTable& table, RichStyleSheet& printSheet, EPhase printPhase, int row,
                        int answerIndex, const std::string& answerText, bool chosen, bool correct, int base,
                        bool withFeedback, const std::string& feedback)
{
    if (row < 0 || row >= table.RowCount() || table.ColCount() < 2)
        return false;
    if (!FillRowCells(table, printSheet, row, answerIndex, answerText, chosen, base, withFeedback, feedback))
        return false;
    // Correct rows are shaded only for the print phases from Review through Edit, in the enum's
    // order.
    const bool shaded = correct && printPhase >= EPhase::Review && printPhase <= EPhase::Edit;
    if (shaded)
        SetCellsColour(table, row, kPrintCorrectColor, withFeedback);
    // The picture cell's first item takes the label text: a correct row 1 reads "*b.".
    table.Cell(row, 0).content.items.front().text = PrintAnswerLabel(row, shaded);
    return true;
}

std::string PrintAnswerLabel(int row, bool right)
{
    std::string label = right ? "*" : "";
    // Rows 0..25 get "a." to "z.". Row 26 onward gets its 1-based number, so row 26 reads "27.".
    if (row >= 0 && row < 26)
        label += static_cast<char>('a' + row);
    else
        label += lf::sys::NumberText(row + 1);
    return label + ".";
}

SMatchingPairs ReadMatchingPairs(CMatchingItem& item)
{
    SMatchingPairs pairs;
    for (int i = 0; i < item.GetAnswerCount(); ++i)
    {
        SAnswerItem* p = nullptr;
        if (!item.GetAnswer(i, p))
            continue;
        // Every non-empty partner is collected, including one whose pair has no sub-question.
        if (!p->Correct.empty())
            pairs.partners.Add(p->Correct);
        if (!p->AnswerText.empty())
            ++pairs.subQuestions;
    }
    return pairs;
}

RichTable FillMatchingTable(CMatchingItem& item, bool shuffle, const MatchingRowFill& fill)
{
    const int n = item.GetAnswerCount();
    CIntArray order;
    for (int i = 0; i < n; ++i)
        order.Add(i);
    if (shuffle)
        ShuffleIntArray(order);
    RichTable table = MakeMatchingTable(n);
    int row = 0;
    for (const int index : order)
    {
        SAnswerItem* p = nullptr;
        // Uses the same drop pattern as the multiple-choice table: a failed fill removes the last
        // row and keeps row for the next answer.
        if (item.GetAnswer(index, p) && fill(table, row, index, *p))
            ++row;
        else
            table.DeleteLastRow();
    }
    return table;
}

RichTable MakeAnswerTable(int rows, int cols)
{
    RichTable table(rows, cols);
    table.bestWidth = -100;
    table.borderVSpacing = 5;
    table.borderHSpacing = 10;
    table.cellPadding = 4;
    table.borderWidth = 0;
    table.cellBorderWidth = 0;
    table.borderStyle = RichTableBorder::Color;
    table.cellBorderStyle = RichTableBorder::Color;
    for (auto& cells : table.rows)
    {
        if (cols > 0)
            cells[0].bestWidth = 20;
        if (cols > 2)
            cells[2].bestWidth = -25;
    }
    return table;
}

int DisplayedCorrectAnswer(CBaseItem& item)
{
    return FindShownCreditedAnswer(item);
}

int EditedFlashcardAnswer(CBaseItem& item)
{
    // Falls back to the first answer when none is credited, and gives -1 when there are no
    // answers.
    const int credited = FindFirstCreditedAnswer(item);
    if (credited >= 0)
        return credited;
    return item.GetAnswerCount() > 0 ? 0 : -1;
}

std::string TypedFlashAnswer(CBaseItem& item, const CFormulaManager* formulaManager)
{
    // Formula kinds take their answer from the manager. Every other kind shows the text of its
    // first credited answer.
    if (KindTraitsOf(item.GetQuestionType()).formulaAnswers)
        return CalculatedAnswerText(formulaManager);
    const SAnswerItem* credited = FindCreditedAnswer(item);
    return credited ? credited->AnswerText : std::string();
}

RichTable MakeMatchingTable(int rows)
{
    RichTable table = MakeAnswerTable(rows, 2);
    for (auto& cells : table.rows)
    {
        cells[0].bestWidth = 0;
        cells[1].bestWidth = -50;
    }
    return table;
}

const SAnswerItem* FindCreditedAnswer(CBaseItem& item)
{
    const int index = FindFirstCreditedAnswer(item);
    SAnswerItem* answer = nullptr;
    return index >= 0 && item.GetAnswer(index, answer) ? answer : nullptr;
}

const char* VerdictText(int result)
{
    switch (result)
    {
    case 1:
        return "Correct";
    case 2:
        return "Partially correct";
    default:
        return "Incorrect";
    }
}

void AddVerdictParagraph(RichDocument& doc, int result)
{
    // Results 1, 2 and any other value each get one colour, used for both the border and the
    // background.
    const RichColor colour = result == 1 ? 0x008000 : result == 2 ? 0x00FFFF : 0x0000FF;
    SRichParaStyle style;
    style.name = "Verdict";
    style.border = RichBorderStyle::Single;
    style.borderWidth = 10;
    style.borderColor = colour;
    style.backColor = colour;
    // FindOrAddParaStyle lets repeated verdicts of one result share a single paragraph style.
    const int paraNo = doc.styles.FindOrAddParaStyle(style);
    doc.content.AddText(VerdictText(result), 0, paraNo, true);
}

SAnswerBlock RenderAnswerBlock(CBaseItem& item, bool replace, RichDocument* target, RichDocument* editor,
                               const SAnswerBlockState& state)
{
    SAnswerBlock block;
    const SKindTraits& kind = KindTraitsOf(item.GetQuestionType());
    // A typed kind without a one-line answer takes the essay path, whatever else its traits say.
    if (kind.typedAnswer && !kind.oneLineAnswer)
    {
        ShowEssayAnswer(item, replace, target, editor, state, block);
        return block;
    }
    const bool typed = kind.oneLineAnswer;
    // In Test one-line kinds write only into the editor. Without an editor nothing is drawn.
    if (typed && state.phase == EPhase::Test)
    {
        if (editor)
            ShowTypedAnswerField(item, *editor, block);
        return block;
    }
    const bool table = kind.choiceTable;
    // Without a target view, or for a kind that is neither typed nor tabled, nothing is drawn and
    // the block stays empty.
    if (!target || (!typed && !table))
        return block;

    StartBlock(*target, replace);
    block.target = SAnswerBlock::ETarget::View;
    // The first accessor that returns an item decides the drawer. A typed kind matched by none
    // gets the plain answer line.
    if (CMultipleChoiceItem* choice = item.GetMultipleChoice())
        ShowMultipleChoiceAnswers(*choice, *target, state, block);
    else if (CTrueFalseItem* trueFalse = item.GetTrueFalse())
        ShowTrueFalseAnswers(*trueFalse, *target, state, block);
    else if (CMatchingItem* matching = item.GetMatching())
        ShowMatchingAnswers(*matching, *target, state, block);
    else if (typed)
        ShowAnswerLine(item, *target, state);
    return block;
}

} // namespace lf::display
