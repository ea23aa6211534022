/*
 * Holds the widget-free rules of the Edit-phase answer pages. It picks the frame a pane docks,
 * tracks which page of answers and units is on show, and turns stored answers, units and
 * calculated answers into the views the main window copies into its controls, and back. Load
 * functions fill a view from one record. Store functions append empty records, at most kMaxFillUp,
 * until the target exists, then write only fields that differ and raise the caller's changed flag.
 * ResetAnswerPaging must run for the shown question before PageButtons and the page *
 * kSlotsPerPage + slot arithmetic refer to its answers.
 */
#include "mainwindow/rules/AnswerSlots.h"

#include "model/formulas/Formulamanager.h"
#include "model/items/Datatypes.h"
#include "model/items/Datatypes_Kinds.h"
#include "model/items/KindTraits.h"

#include <charconv>

namespace lf::pages
{

namespace
{

bool IsFlashcard(EQuestionStyle style)
{
    return style == EQuestionStyle::Flashcard || style == EQuestionStyle::FlashcardPlus;
}

// Writes value over field when they differ.
void WriteIfDifferent(std::string& field, const std::string& value, bool& changed)
{
    // Equal values leave changed untouched, so storing a page nobody edited reports no change.
    if (field == value)
        return;
    field = value;
    changed = true;
}

std::optional<int> ReadInt(const std::string& text)
{
    int value = 0;
    const char* end = text.data() + text.size();
    // from_chars skips no whitespace and takes no leading plus sign, so " 3" and "+3" are refused
    // while "-3" gives -3.
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be consumed: "12a" stops at 'a' and gives nullopt, as does the empty
    // text.
    if (ec != std::errc() || ptr != end || text.empty())
        return std::nullopt;
    return value;
}

// Appends empty answers until answer index exists; the out flag tells whether this call appended it. An
// empty answer of a graded kind carries the grade "0", never the empty grade that would credit it.
bool FillUpAnswers(EPagedKind kind, CBaseItem& item, int index, bool& changed, bool& appended)
{
    // Reset first, because an index that already exists returns true without touching the flag.
    appended = false;
    SAnswerItem blank;
    // Matching answers keep an empty Correct, since for that kind the field holds the partner text
    // (see LoadSlot) and not a grade.
    if (kind != EPagedKind::Matching)
        blank.Correct = GradeIndexToFraction(kNeutralGradeIndex);
    SAnswerItem* answer = nullptr;
    // Each pass appends one blank until GetAnswer finds the index. With 3 answers (0..2) and index
    // 5, three appends create answers 3, 4 and 5.
    for (int n = 0; !item.GetAnswer(index, answer); ++n)
    {
        // The cap ends the loop with false for an index that appends do not reach, instead of
        // appending without end. A refused append also ends it.
        if (n >= kMaxFillUp || !item.AddAnswer(blank))
            return false;
        changed = true;
        appended = true;
    }
    return true;
}

// Uses the same fill-up pattern as FillUpAnswers, but with default calculated answers and no
// appended flag, because the caller detects a new answer itself.
bool FillUpCalculated(CCalculatedItem& item, int page, bool& changed)
{
    SCalculatedAnswerItem* answer = nullptr;
    for (int n = 0; !item.GetCalculatedAnswer(page, answer); ++n)
    {
        if (n >= kMaxFillUp || !item.AddCalculatedAnswer(SCalculatedAnswerItem{}))
            return false;
        changed = true;
    }
    return true;
}

} // namespace

std::optional<EEditFrame> ChooseEditFrame(EView view, EPhase phase, EQuestionStyle style, EQuestionType kind)
{
    switch (view)
    {
    case EView::Question:
        // Outside the Edit phase the question pane always docks the player frame, whatever the
        // style.
        if (phase != EPhase::Edit)
            return EEditFrame::Player;
        // In Edit only the Moodle style has a header frame. Every other style edits the question
        // in the main editor alone.
        if (style == EQuestionStyle::Moodle)
            return EEditFrame::Header;
        return std::nullopt;
    case EView::Answers:
        // The Flashcard styles edit the shown answer in the main editor alone.
        if (IsFlashcard(style))
            return std::nullopt;
        // The multiple-choice style uses the kind's choice-style frame. Every other non-flashcard
        // style uses the kind's answers frame.
        if (style == EQuestionStyle::MultipleChoice)
            return KindTraitsOf(kind).choiceStyleFrame;
        return KindTraitsOf(kind).answersFrame;
    case EView::Explanation:
        // Only the Moodle style docks a feedback frame in the explanation pane.
        if (style != EQuestionStyle::Moodle)
            return std::nullopt;
        return KindTraitsOf(kind).feedbackFrame;
    default:
        return std::nullopt;
    }
}

void ResetAnswerPaging(SPagingState& state, CBaseItem* item, EQuestionStyle style)
{
    // A null item leaves the state as it is. The same serial keeps its current pages, so a redraw
    // of one question does not jump back to page 0.
    if (!item || item->GetInstanceSerial() == state.m_PagedItem)
        return;
    state.m_PagedItem = item->GetInstanceSerial();
    const SKindTraits& kind = KindTraitsOf(item->GetQuestionType());
    // Kinds shown in every style page only their correct answers under the Flashcard styles, and
    // all their answers otherwise.
    const int count =
        kind.inEveryStyle && IsFlashcard(style) ? item->GetCorrectAnswerCount() : item->GetAnswerCount();
    state.m_AnswerPage = 0;
    state.m_LastAnswerPage = 0;
    state.m_UnitPage = 0;
    state.m_UnitCount = item->GetUnitCount();
    // With no answers the last page stays 0, so the previous, next and remove buttons are all off.
    if (count > 0)
    {
        // Slot kinds get one page per five answers: 11 answers give last page (11-1)/5 = 2, so
        // pages 0..2. Formula kinds get one page per answer plus one more: 3 answers give last
        // page 3, and page 3 is the index where StoreCalculatedAnswer would make a fourth answer.
        if (kind.answerSlots)
            state.m_LastAnswerPage = (count - 1) / kSlotsPerPage;
        else if (kind.formulaAnswers)
            state.m_LastAnswerPage = count;
    }
}

SPageButtons PageButtons(const SPagingState& state)
{
    SPageButtons buttons;
    buttons.previous = state.m_AnswerPage > 0;
    buttons.next = state.m_AnswerPage < state.m_LastAnswerPage;
    // Removal is offered only when there is more than one page of answers.
    buttons.remove = state.m_LastAnswerPage > 0;
    buttons.unitPrevious = state.m_UnitPage > 0;
    // Unit pages run 0..m_UnitCount. With 2 units, page 2 is one past the last record, where
    // LoadUnit shows an empty unit and StoreUnit can append one.
    buttons.unitNext = state.m_UnitPage < state.m_UnitCount;
    // Page 0 holds the base unit, so removal is never offered there.
    buttons.unitRemove = state.m_UnitCount > 0 && state.m_UnitPage > 0;
    return buttons;
}

std::string NumberedCaption(const char* word, int number)
{
    return std::string(word) + " " + std::to_string(number) + " ";
}

std::string SlotCaption(EPagedKind kind, int page, int slot)
{
    const char* word = "Answer";
    if (kind == EPagedKind::MultiChoice || kind == EPagedKind::MultiChoiceV3)
        word = "Choice";
    else if (kind == EPagedKind::Matching)
        word = "Question";
    // Numbers run on across pages: page 1, slot 1 gives 1*5+1 = 6, hence "Choice 6 ".
    return NumberedCaption(word, page * kSlotsPerPage + slot);
}

void LoadSlot(EPagedKind kind, const SAnswerItem& answer, SSlotView& slot)
{
    switch (kind)
    {
    case EPagedKind::MultiChoice:
        slot.text = answer.AnswerText;
        // Style 3 keeps its full grade list, so a penalty grade stays selected here, unlike the
        // short-answer kinds below.
        slot.gradeIndex = GradeFractionToIndex(answer.Correct);
        slot.feedback = answer.Feedback;
        break;
    case EPagedKind::MultiChoiceV3:
        slot.text = answer.AnswerText;
        // The tick shows for any stored grade that counts as credited, not only for "1".
        slot.checked = IsCreditedGrade(answer.Correct);
        break;
    case EPagedKind::ShortAnswer:
    case EPagedKind::Numerical:
        slot.text = answer.AnswerText;
        slot.gradeIndex = GradeFractionToIndex(answer.Correct);
        // The boxes of these kinds end at "0%": a penalty grade leaves them without a selection.
        if (slot.gradeIndex >= kGradeCount / 2 + 1)
            slot.gradeIndex = -1;
        slot.feedback = answer.Feedback;
        // Only the numerical kind shows a tolerance. The other kinds keep it empty, which
        // SlotIsEmpty relies on.
        if (kind == EPagedKind::Numerical)
            slot.tolerance = answer.Tolerance;
        break;
    case EPagedKind::Matching:
        slot.text = answer.AnswerText;
        // A matching answer keeps its partner text in Correct, and that text is what the slot
        // shows as the match.
        slot.match = answer.Correct;
        break;
    }
    // A fresh load counts as untouched, so StoreSlot writes a grade back only after the user picks
    // one or over an answer it appended.
    slot.gradeChanged = false;
}

bool SlotIsEmpty(EPagedKind kind, const SSlotView& view)
{
    // Any typed field makes the slot non-empty, whatever grade or tick it shows.
    if (!view.text.empty() || !view.feedback.empty() || !view.tolerance.empty() || !view.match.empty())
        return false;
    // Style 2 has no grade box, so only its tick decides.
    if (kind == EPagedKind::MultiChoiceV3)
        return !view.checked;
    // The fractions are compared rather than the indices, so any index whose fraction equals the
    // neutral grade's counts as the default.
    return GradeIndexToFraction(view.gradeIndex) == GradeIndexToFraction(kNeutralGradeIndex);
}

bool StoreSlot(EPagedKind kind, CBaseItem* item, int slot, int page, const SSlotView& view, bool& changed)
{
    // slot is 1-based, so 0 or 6 is refused with false.
    if (!item || slot < 1 || slot > kSlotsPerPage)
        return false;
    // page 2, slot 3 maps to answer index 2*5+3-1 = 12.
    const int index = page * kSlotsPerPage + slot - 1;
    // An empty slot past the question's answers adds none: a page only looked at stays as it was. A slot
    // further on that holds something still fills up the ones before it.
    SAnswerItem* existing = nullptr;
    const bool exists = item->GetAnswer(index, existing);
    // A grade or a tick chosen there alone makes no answer either: an answer of blanks is no answer.
    const bool nothingTyped =
        view.text.empty() && view.feedback.empty() && view.tolerance.empty() && view.match.empty();
    // The early return applies only when both editors were read. An unreadable editor does not
    // count as empty and goes on to the checks below.
    if (view.textRead && view.feedbackRead && (SlotIsEmpty(kind, view) || nothingTyped) && !exists)
        return true;
    // A slot past the question's answers becomes its next answer: an answer of blanks alone is no answer,
    // so none is made to fill the slots before it.
    const int target = exists ? index : item->GetAnswerCount();
    bool appended = false;
    // appended tells the grade branches below whether this store created the answer.
    if (!FillUpAnswers(kind, *item, target, changed, appended))
        return false;
    SAnswerItem* answer = nullptr;
    // Looks the answer up again at target: existing was looked up by index, which differs from
    // target for a new answer.
    if (!item->GetAnswer(target, answer))
        return false;

    // When the text editor could not be read, the store fails before writing any field, though the
    // fill-up above may already have appended.
    if (!view.textRead)
        return false;
    WriteIfDifferent(answer->AnswerText, view.text, changed);
    switch (kind)
    {
    case EPagedKind::MultiChoice:
    case EPagedKind::ShortAnswer:
    case EPagedKind::Numerical:
        // A new answer takes the shown grade even when untouched, so the box's default replaces
        // the blank's neutral fraction.
        if (view.gradeChanged || appended)
            WriteIfDifferent(answer->Correct, GradeIndexToFraction(view.gradeIndex), changed);
        if (kind == EPagedKind::Numerical)
            WriteIfDifferent(answer->Tolerance, view.tolerance, changed);
        // By this point text, grade and tolerance are written. An unread feedback editor fails
        // only the feedback.
        if (!view.feedbackRead)
            return false;
        WriteIfDifferent(answer->Feedback, view.feedback, changed);
        break;
    case EPagedKind::MultiChoiceV3:
    {
        // A ticked box over a credited grade writes nothing, so a partial credit survives being
        // left ticked. Unticking writes "0" over a credited grade or over a new answer.
        const bool credited = IsCreditedGrade(answer->Correct);
        if (view.checked && !credited)
            WriteIfDifferent(answer->Correct, "1", changed);
        else if (!view.checked && (credited || appended))
            WriteIfDifferent(answer->Correct, "0", changed);
        break;
    }
    case EPagedKind::Matching:
        // The matching partner is written as typed, empty included.
        WriteIfDifferent(answer->Correct, view.match, changed);
        break;
    }
    return true;
}

SUnitView LoadUnit(CUnitList* units, int unitPage)
{
    SUnitView view;
    SUnitItem* unit = nullptr;
    // A null unit list counts as no unit, so the view stays empty apart from page 0's fixed value.
    const bool exists = units && units->GetUnit(unitPage, unit);
    // Page 0 is the base unit: its multiplier shows "1" and is read-only whether or not a record
    // exists.
    view.valueReadOnly = unitPage == 0;
    if (unitPage == 0)
        view.value = "1";
    else if (exists)
        view.value = unit->Value;
    if (exists)
        view.name = unit->Description;
    return view;
}

bool StoreUnit(CUnitList* units, int unitPage, const SUnitView& view, bool& changed)
{
    // A null list or a negative page fails before anything is appended.
    if (!units || unitPage < 0)
        return false;
    SUnitItem* unit = nullptr;
    bool appended = false;
    if (!units->GetUnit(unitPage, unit))
    {
        // A page that shows no unit and was left empty adds none.
        const bool blankValue = view.value.empty() || (unitPage == 0 && view.value == "1");
        // On page 0 the shown "1" counts as blank, so an untouched base-unit page adds nothing.
        if (blankValue && view.name.empty())
            return true;
        // Appends until the page exists: with no units and page 2, three empty units are added,
        // and the last one takes the view.
        for (int n = 0; !units->GetUnit(unitPage, unit); ++n)
        {
            if (n >= kMaxFillUp || !units->AddUnit(SUnitItem{}))
                return false;
            changed = true;
            appended = true;
        }
    }
    // The base unit's field is read-only: its multiplier is written only into a unit made here.
    if (unitPage != 0 || appended)
        WriteIfDifferent(unit->Value, view.value, changed);
    // The name is written on every page, the base unit's included.
    WriteIfDifferent(unit->Description, view.name, changed);
    return true;
}

void LoadCalculatedAnswer(const SCalculatedAnswerItem& answer, SCalculatedView& view)
{
    view.formula = answer.AnswerFormula;
    view.gradeIndex = GradeFractionToIndex(answer.Correct);
    // The calculated box also ends at "0%", so a penalty grade leaves it without a selection.
    if (view.gradeIndex >= kGradeCount / 2 + 1)
        view.gradeIndex = -1;
    view.gradeChanged = false;
    view.tolerance = answer.FormulaParams.Tolerance;
    view.toleranceType = answer.FormulaParams.ToleranceType;
    const int length = answer.FormulaParams.CorrectAnswerLength;
    // A stored length outside 0..9 shows as "2": 12 shows "2", while 0 shows "0".
    view.shows = length >= 0 && length <= 9 ? std::to_string(length) : "2";
    // Starting unchanged lets the store keep a stored length the entry could not show, unless the
    // user picks one.
    view.showsChanged = false;
    view.format = answer.FormulaParams.CorrectAnswerFormat;
    view.feedback = answer.Feedback;
}

bool StoreCalculatedAnswer(CCalculatedItem* item, int page, const SCalculatedView& view, bool& changed)
{
    if (!item || page < 0)
        return false;
    SCalculatedAnswerItem* answer = nullptr;
    // An answer this store makes takes every setting the page shows, as the page showed them.
    const bool made = !item->GetCalculatedAnswer(page, answer);
    // Fills up to page and looks the answer up again. A refused append or an unreachable page
    // returns false before any field is written.
    if (!FillUpCalculated(*item, page, changed) || !item->GetCalculatedAnswer(page, answer))
        return false;
    if (answer->AnswerFormula != view.formula)
    {
        answer->AnswerFormula = view.formula;
        // A new formula drops the old data-set values, and the change is flagged even when none
        // were stored.
        ClearDatasets(*answer);
        changed = true;
    }
    // A new answer takes the shown grade unless the box had no selection (-1). An existing one
    // changes only when the user picked a grade.
    if (view.gradeChanged || (made && view.gradeIndex >= 0))
        WriteIfDifferent(answer->Correct, GradeIndexToFraction(view.gradeIndex), changed);
    SFormulaParams& params = answer->FormulaParams;
    WriteIfDifferent(params.Tolerance, view.tolerance, changed);
    // A negative type or format from the view means nothing was selected and keeps the stored
    // value.
    if (view.toleranceType >= 0 && params.ToleranceType != view.toleranceType)
    {
        params.ToleranceType = static_cast<std::uint8_t>(view.toleranceType);
        changed = true;
    }
    // The lengths are compared as text: shows "3" against a stored 3 is no change.
    if ((view.showsChanged || made) && view.shows != std::to_string(params.CorrectAnswerLength))
    {
        // An entry that is not a whole number falls back to 2.
        params.CorrectAnswerLength = ReadInt(view.shows).value_or(2);
        changed = true;
    }
    if (view.format >= 0 && params.CorrectAnswerFormat != view.format)
    {
        params.CorrectAnswerFormat = static_cast<std::uint8_t>(view.format);
        changed = true;
    }
    // Everything but the feedback is written before an unread feedback editor fails the store.
    if (!view.feedbackRead)
        return false;
    WriteIfDifferent(answer->Feedback, view.feedback, changed);
    return true;
}

CGrid LoadCalculatedVariablesGrid(const CFormulaManager& manager, SCalculatedAnswerItem& answer)
{
    const int variables = manager.GetVariableCount();
    // Keeps at least two columns, so that the caption column and one variable column exist: 0
    // variables give 2 columns, 3 variables give 4.
    CGrid grid(3, std::vector<std::string>(static_cast<std::size_t>(std::max(variables + 1, 2))));
    grid[0][0] = "Variables";
    grid[1][0] = "Min";
    grid[2][0] = "Max";
    std::string minValue;
    std::string maxValue;
    // A first pass calls GetVariableRange for every variable before any data set is counted or
    // generated below. An empty name ends the grid at its captions.
    for (int i = 0; i < variables; ++i)
    {
        const std::string name = manager.GetVariableName(i);
        if (name.empty())
            return grid;
        GetVariableRange(answer, name, minValue, maxValue);
    }
    for (int i = 0; i < variables; ++i)
    {
        const std::string name = manager.GetVariableName(i);
        if (name.empty())
            return grid;
        GetVariableRange(answer, name, minValue, maxValue);
        int size = GetDatasetSize(answer);
        // With no data set one is generated, so the grid always shows at least one Value row once
        // a variable has a name.
        if (size == 0)
        {
            GenerateDatasets(answer, 1);
            size = GetDatasetSize(answer);
        }
        // Three caption rows plus one row per data set: 4 data sets give 7 rows, and new rows are
        // as wide as the header row.
        grid.resize(static_cast<std::size_t>(size + 3), std::vector<std::string>(grid[0].size()));
        const auto column = static_cast<std::size_t>(i + 1);
        grid[0][column] = name;
        grid[1][column] = minValue;
        grid[2][column] = maxValue;
        for (int r = 0; r < size; ++r)
        {
            std::string value;
            GetDatasetValue(answer, name, value, r);
            grid[static_cast<std::size_t>(r + 3)][column] = value;
            // Row captions are written on the first variable's pass only: data set 0 gets "Value
            // 1".
            if (i == 0)
                grid[static_cast<std::size_t>(r + 3)][0] = "Value " + std::to_string(r + 1);
        }
    }
    return grid;
}

bool StoreCalculatedVariablesGrid(CCalculatedItem* item, int page, const CGrid& grid, bool& changed)
{
    // The fill-up runs before the grid is checked, so even a grid too short to write may still
    // append answers and raise changed.
    if (!item || page < 0 || !FillUpCalculated(*item, page, changed))
        return false;
    SCalculatedAnswerItem* answer = nullptr;
    if (!item->GetCalculatedAnswer(page, answer))
        return false;
    // A grid without its Min and Max rows writes nothing but still succeeds.
    if (grid.size() < 3)
        return true;
    // Column 0 holds captions, so variables start at column 1. A column with an empty header is
    // skipped.
    for (std::size_t j = 1; j < grid[0].size(); ++j)
    {
        const std::string& name = grid[0][j];
        if (name.empty())
            continue;
        std::string minValue;
        std::string maxValue;
        GetVariableRange(*answer, name, minValue, maxValue);
        // The range is written back only when either bound differs from the stored one.
        if (grid[1][j] != minValue || grid[2][j] != maxValue)
        {
            SetVariableRange(*answer, name, grid[1][j], grid[2][j]);
            changed = true;
        }
        for (std::size_t r = 3; r < grid.size(); ++r)
        {
            std::string value;
            // Grid row r holds data set r-3, after the three caption rows.
            const auto k = static_cast<std::int32_t>(r - 3);
            GetDatasetValue(*answer, name, value, k);
            // A row shorter than the header row leaves this variable's value in that data set as
            // stored.
            if (j < grid[r].size() && grid[r][j] != value)
            {
                SetDatasetValue(*answer, name, grid[r][j], k);
                changed = true;
            }
        }
    }
    return true;
}

std::vector<std::string> CalculatePreview(CFormulaManager& manager, const SCalculatedAnswerItem& answer)
{
    std::vector<std::string> lines{"Formula" + answer.AnswerFormula, "", "Results: "};
    const int size = GetDatasetSize(answer);
    for (int r = 0; r < size; ++r)
    {
        bool complete = true;
        // A data set with a variable it lacks, or a value the manager refuses, is left out of the
        // preview.
        for (int i = 0; i < manager.GetVariableCount() && complete; ++i)
        {
            const std::string name = manager.GetVariableName(i);
            std::string value;
            // The && skips SetVariableValue when the data set has no value for the name.
            complete = GetDatasetValue(answer, name, value, r) && manager.SetVariableValue(name, value);
        }
        if (!complete)
            continue;
        std::string value, lower, upper, substituted, rounded;
        // A data set whose calculation fails is skipped. Each data set that succeeds adds three
        // lines: the substituted formula with its value, the bounds and rounding, and a blank
        // line.
        if (!manager.Calculate(&value, &lower, &upper, &substituted, &rounded))
            continue;
        lines.push_back(substituted + " = " + value);
        lines.push_back("Min = " + lower + ";  Max = " + upper + ";  Round = " + rounded);
        lines.emplace_back();
    }
    return lines;
}

bool PageHasContent(CBaseItem& item, int page)
{
    // Covers answers 5*page to 5*page+4. Indices past the item's answers are skipped.
    for (int i = page * kSlotsPerPage; i < (page + 1) * kSlotsPerPage; ++i)
    {
        SAnswerItem* answer = nullptr;
        if (!item.GetAnswer(i, answer))
            continue;
        // An empty grade and the grade "0" both count as no content.
        if (!answer->AnswerText.empty() || !answer->Feedback.empty() ||
            (!answer->Correct.empty() && answer->Correct != "0"))
            return true;
    }
    return false;
}

void DeleteAnswerPage(CBaseItem& item, int page)
{
    // Deletes from the highest index down, so the page's lower indices do not shift while it
    // works: page 1 deletes 9, 8, 7, 6, 5.
    for (int i = page * kSlotsPerPage + kSlotsPerPage - 1; i >= page * kSlotsPerPage; --i)
        item.DeleteAnswer(i);
}

bool NumericKeyPasses(char32_t key, bool leftCtrl, bool rightCtrl, bool allowPoint)
{
    // 27 and 8 are Escape and Backspace. A right Ctrl held passes any key, so shortcuts still
    // reach the field.
    if ((key == U'\r' && !leftCtrl) || rightCtrl || key == 27 || key == 8)
        return true;
    if (key >= U'0' && key <= U'9')
        return true;
    // Any other key, letters included, is refused.
    return allowPoint && key == U'.';
}

ELayerKey LayerKey(char32_t key, bool leftCtrl, bool rightCtrl)
{
    // Enter ends the entry only while the left Ctrl key is up. Escape and a right Ctrl held also
    // end it.
    if ((key == U'\r' && !leftCtrl) || key == 27 || rightCtrl)
        return ELayerKey::EndEntry;
    // Digits, the point and Backspace pass into the field. Anything else is dropped.
    if ((key >= U'0' && key <= U'9') || key == U'.' || key == 8)
        return ELayerKey::Pass;
    return ELayerKey::Drop;
}

std::string LayerPasteText(std::string_view text)
{
    std::string kept;
    // Works character by character, so "1.2a3" gives "1.23", and every byte of a multi-byte
    // character is dropped.
    for (const char c : text)
        if (c == '.' || (c >= '0' && c <= '9'))
            kept += c;
    return kept;
}

} // namespace lf::pages
