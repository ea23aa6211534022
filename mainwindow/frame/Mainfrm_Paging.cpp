// The answer pages of the Edit phase's frames: the five slots of a page copied between the frame's
// controls and the slot views of the answer-page rules, the units, the calculated answer and its
// variables grid; the page, unit and calculation commands; the Marked box.
#include "editing/frames/Baseeditanswerframe.h"
#include "editing/frames/EditorText.h"
#include "mainwindow/frame/Mainfrm.h"
#include "model/collection/Itemsarray.h"
#include "model/items/Datatypes.h"
#include "model/items/Datatypes_Kinds.h"
#include "model/support/Log.h"
#include "platform/qt/EventRules.h"
#include "platform/qt/QtText.h"
#include "platform/qt/RichViewEdit.h"
#include "platform/richtext/RichTextOps.h"
#include "ui_Mainfrm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTableWidget>
#include <QTextCursor>
#include <QTextEdit>

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <utility>
#include <vector>

using lf::qt::ToQString;
using lf::qt::ToStdString;
namespace pages = lf::pages;

namespace
{

// ShowAnswerSlots and StoreAnswerSlots index the frame's answerSlots array by k - 1 for k from 1
// to kSlotsPerPage, so the frame's control count and the rules' slot count have to agree; the
// build fails if they don't.
static_assert(SFrameControls::kSlots == static_cast<std::size_t>(pages::kSlotsPerPage));

// The kind of answer page a frame shows; none for a frame without answer slots.
std::optional<pages::EPagedKind> PagedKind(const TCBaseEditAnswerFrame* frame)
{
    // A null frame and a frame without slot controls both give no kind, so the slot load does
    // nothing and the slot store returns false.
    if (!frame || !frame->Controls().HasSlots())
        return std::nullopt;
    switch (frame->Kind())
    {
    case EEditFrame::MultiChoice:
        return pages::EPagedKind::MultiChoice;
    case EEditFrame::MultiChoiceV3:
        return pages::EPagedKind::MultiChoiceV3;
    case EEditFrame::ShortAnswer:
        return pages::EPagedKind::ShortAnswer;
    case EEditFrame::Numerical:
        return pages::EPagedKind::Numerical;
    case EEditFrame::Matching:
        return pages::EPagedKind::Matching;
    // Any other frame kind gives no paged kind, even if its controls have slots, so the slot code
    // treats it like a frame without slots.
    default:
        return std::nullopt;
    }
}

// The calculated answer's controls of the docked frame; nullptr for a frame of another kind.
const SFrameControls::SCalculatedAnswer* CalculatedControls(const TCBaseEditAnswerFrame* frame)
{
    // A frame counts as calculated by having a formula control, not by its kind; callers test the
    // returned pointer before touching any calculated control.
    return frame && frame->Controls().calculated.formula ? &frame->Controls().calculated : nullptr;
}

void ClearRich(lf::qt::RichViewEdit* editor)
{
    // A slot may lack a rich-text or feedback editor, so a null editor is skipped; after the
    // document is emptied it is formatted again so the view shows the empty text.
    if (!editor)
        return;
    ClearRichView(editor->Document(), true);
    editor->Format();
}

void LoadRichIfAny(lf::qt::RichViewEdit* editor, const std::string& text)
{
    // An empty text leaves the editor untouched; callers clear it with ClearRich first, so an
    // empty stored text shows as an empty editor.
    if (!editor || text.empty())
        return;
    SetXMLToRE(text, editor->Document(), true, true, true);
    editor->Format();
}

} // namespace

// ---------------------------------------------------------------------------------------------------------
// Paging state and buttons

void Tm_MainFrm::ResetAnswerPaging()
{
    // The rules get the current item, which can be null, and the question style, and set m_Paging
    // in place; every page and unit command below then works from what it holds.
    pages::ResetAnswerPaging(m_Paging, m_DataStorage.GetItemsPtr2()->GetCurrentItem(),
                             m_Prefs.GetQuestionStyle());
}

void Tm_MainFrm::UpdatePageButtons()
{
    // With no current item or no docked frame there is nothing to set, and the buttons keep
    // whatever state they had.
    if (!m_DataStorage.GetItemsPtr2()->GetCurrentItem() || !m_pEditFrame)
        return;
    const pages::SPageButtons state = pages::PageButtons(m_Paging);
    const SFrameControls& controls = m_pEditFrame->Controls();
    // A button the frame does not have comes back null and is skipped, so frames with only answer
    // pages, or only units, go through the same calls.
    const auto enable = [&controls](EFrameButton button, bool enabled)
    {
        if (QAbstractButton* control = controls.Button(button))
            control->setEnabled(enabled);
    };
    enable(EFrameButton::PreviousPage, state.previous);
    enable(EFrameButton::NextPage, state.next);
    // Adding a page or a unit is always possible; the other buttons follow the state the rules
    // work out from m_Paging.
    enable(EFrameButton::AddPage, true);
    enable(EFrameButton::DeletePage, state.remove);
    enable(EFrameButton::PreviousUnit, state.unitPrevious);
    enable(EFrameButton::NextUnit, state.unitNext);
    enable(EFrameButton::AddUnit, true);
    enable(EFrameButton::DeleteUnit, state.unitRemove);
}

// ---------------------------------------------------------------------------------------------------------
// The five slots of a page

void Tm_MainFrm::ShowAnswerSlots(CBaseItem& item)
{
    const std::optional<pages::EPagedKind> paged = PagedKind(m_pEditFrame.get());
    if (!paged)
        return;
    const pages::EPagedKind kind = *paged;
    // The touched flags start clear at each load, so a store reports a grade as changed only when
    // the user picked one after this display.
    m_GradeTouched = {};
    // Slots count from 1 and map to answer index page * kSlotsPerPage + k - 1; with five slots,
    // page 2 slot 3 is answer 12.
    for (int k = 1; k <= pages::kSlotsPerPage; ++k)
    {
        const SFrameControls::SAnswerSlot& slot =
            m_pEditFrame->Controls().answerSlots[static_cast<std::size_t>(k - 1)];
        slot.group->setTitle(ToQString(pages::SlotCaption(kind, m_Paging.m_AnswerPage, k)));
        // Every control of the slot is cleared first, so a slot past the item's answers shows
        // empty instead of keeping the previous page's text.
        ClearRich(slot.richText);
        ClearRich(slot.feedback);
        if (slot.plainText)
            slot.plainText->clear();
        if (slot.tolerance)
            slot.tolerance->clear();
        if (slot.match)
            slot.match->clear();
        if (slot.grade)
            slot.grade->setCurrentIndex(kNeutralGradeIndex);
        if (slot.check)
            slot.check->setChecked(false);

        SAnswerItem* answer = nullptr;
        // No answer at this index: the slot stays as cleared above.
        if (!item.GetAnswer(m_Paging.m_AnswerPage * pages::kSlotsPerPage + k - 1, answer))
            continue;
        pages::SSlotView view;
        pages::LoadSlot(kind, *answer, view);
        LoadRichIfAny(slot.richText, view.text);
        LoadRichIfAny(slot.feedback, view.feedback);
        // Plain text, tolerance and match are all set from the view; plain text and match are left
        // cleared when the view's text is empty.
        if (slot.plainText && !view.text.empty())
            slot.plainText->setText(ToQString(view.text));
        if (slot.tolerance)
            slot.tolerance->setText(ToQString(view.tolerance));
        if (slot.match && !view.match.empty())
            slot.match->setText(ToQString(view.match));
        if (slot.grade)
            slot.grade->setCurrentIndex(view.gradeIndex < slot.grade->count() ? view.gradeIndex : -1);
        if (slot.check)
            slot.check->setChecked(view.checked);
    }
    ShowFieldsFromTheirStart();
}

// Slots are stored in order and the first slot the rules fail to store ends the loop with false,
// leaving earlier slots stored and later ones unread; changed is handed to the rules on every
// slot.
bool Tm_MainFrm::StoreAnswerSlots(CBaseItem& item, bool& changed)
{
    const std::optional<pages::EPagedKind> paged = PagedKind(m_pEditFrame.get());
    if (!paged)
        return false;
    const pages::EPagedKind kind = *paged;
    for (int k = 1; k <= pages::kSlotsPerPage; ++k)
    {
        const SFrameControls::SAnswerSlot& slot =
            m_pEditFrame->Controls().answerSlots[static_cast<std::size_t>(k - 1)];
        SAnswerItem* answer = nullptr;
        // When exists is false, answer stays null and the editors' text is compared with an empty
        // string.
        const bool exists = item.GetAnswer(m_Paging.m_AnswerPage * pages::kSlotsPerPage + k - 1, answer);
        pages::SSlotView view;
        // A rich editor is read in place of a plain field; ReadEditorText compares with the stored
        // text and its result goes to textRead, and the same holds for the feedback below.
        if (slot.richText)
            view.textRead = lf::editing::ReadEditorText(
                slot.richText, exists ? answer->AnswerText : std::string(), view.text);
        else if (slot.plainText)
            view.text = ToStdString(slot.plainText->text());
        if (slot.feedback)
            view.feedbackRead = lf::editing::ReadEditorText(
                slot.feedback, exists ? answer->Feedback : std::string(), view.feedback);
        if (slot.grade)
        {
            view.gradeIndex = slot.grade->currentIndex();
            // The grade counts as changed only when the user touched its box since
            // ShowAnswerSlots, whatever index it now shows.
            view.gradeChanged = m_GradeTouched[static_cast<std::size_t>(k - 1)];
        }
        if (slot.check)
            view.checked = slot.check->isChecked();
        if (slot.tolerance)
            view.tolerance = ToStdString(slot.tolerance->text());
        if (slot.match)
            view.match = ToStdString(slot.match->text());
        // The answer count is taken before the store to see whether this slot appended an answer.
        const int answersBefore = item.GetAnswerCount();
        const bool stored = pages::StoreSlot(kind, &item, k, m_Paging.m_AnswerPage, view, changed);
        const int slotIndex = m_Paging.m_AnswerPage * pages::kSlotsPerPage + k - 1;
        // A slot typed on an empty index whose answer landed elsewhere: with five slots and three
        // answers, typing in page 1 slot 4 (index 8) adds answer 3, so 3 != 8, m_PageOfMovedAnswer
        // becomes 3 / 5 = 0 and (4, 3) is recorded.
        if (!exists && item.GetAnswerCount() > answersBefore && item.GetAnswerCount() - 1 != slotIndex)
        {
            // The answer went to the next number: the page that holds it is shown once the store is done.
            m_PageOfMovedAnswer = (item.GetAnswerCount() - 1) / pages::kSlotsPerPage;
            // Each pair holds the slot number the user typed in (from 1) and the index the answer
            // got; ShowMovedAnswers reads them to move the focus.
            m_MovedSlots.emplace_back(k, item.GetAnswerCount() - 1);
        }
        if (!stored)
        {
            // Only the multiple-choice V3 kind writes a log line on failure; every kind returns
            // false.
            if (kind == pages::EPagedKind::MultiChoiceV3)
                WriteLog("Tm_MainFrm::StoreMultiChoiceV3Slot - ERROR");
            return false;
        }
    }
    return true;
}

// Returns the control matching field in the slot that now shows a moved answer on the given page;
// fields are matched by their place in the seven-entry array, so a feedback editor maps to the
// feedback editor. Null when no pair matches.
QWidget* Tm_MainFrm::FieldOfMovedAnswer(const QWidget* field, int page,
                                        const std::vector<std::pair<int, int>>& moved) const
{
    if (!m_pEditFrame || !field)
        return nullptr;
    const auto& answerSlots = m_pEditFrame->Controls().answerSlots;
    const auto fieldsOf = [](const SFrameControls::SAnswerSlot& slot)
    {
        return std::array<QWidget*, 7>{slot.richText, slot.plainText, slot.grade, slot.check,
                                       slot.feedback, slot.tolerance, slot.match};
    };
    for (const auto& [from, answer] : moved)
    {
        // Pairs with a slot number outside 1..kSlotsPerPage, or whose answer lies on another page,
        // are skipped.
        if (from < 1 || from > pages::kSlotsPerPage || answer / pages::kSlotsPerPage != page)
            continue;
        const auto before = fieldsOf(answerSlots[static_cast<std::size_t>(from - 1)]);
        // answer % kSlotsPerPage is the answer's slot on its page counted from 0: with five slots,
        // answer 3 is in the fourth slot.
        const auto after = fieldsOf(answerSlots[static_cast<std::size_t>(answer % pages::kSlotsPerPage)]);
        for (std::size_t f = 0; f < before.size(); ++f)
            if (before[f] && before[f] == field && after[f])
                return after[f];
    }
    return nullptr;
}

void Tm_MainFrm::ShowMovedAnswers(int page)
{
    // The list is taken and emptied in one step, so each move is applied once, even when no target
    // field is found.
    const std::vector<std::pair<int, int>> moved = std::exchange(m_MovedSlots, {});
    // Focus, caret and anchor are read before the page is rerendered, because rerendering reloads
    // the fields' text.
    QWidget* focused = QApplication::focusWidget();
    const auto* text = qobject_cast<QTextEdit*>(focused);
    const auto* line = qobject_cast<QLineEdit*>(focused);
    const int caret = text ? text->textCursor().position() : line ? line->cursorPosition() : 0;
    int anchor = text ? text->textCursor().anchor() : caret;
    if (line && line->hasSelectedText())
        anchor = line->selectionStart() == caret ? line->selectionEnd() : line->selectionStart();
    m_Paging.m_AnswerPage = page;
    // The page is set before the rerender so the pane loads the page that holds the moved answer.
    RerenderAnswers(false);
    QWidget* target = FieldOfMovedAnswer(focused, page, moved);
    if (!target)
        return;
    // The move stores nothing more: the fields hold what was just stored.
    const lf::qt::ScopedFlag updating(m_bUpdating);
    // The flag is held until the function returns, so it covers the cursor moves below as well as
    // the focus change.
    target->setFocus(Qt::OtherFocusReason);
    if (auto* editor = qobject_cast<QTextEdit*>(target))
    {
        QTextCursor cursor = editor->textCursor();
        // characterCount counts the document's closing paragraph mark, so count - 1 is the last
        // place; anchor and caret are clamped to it in case the reloaded text is shorter.
        const int end = static_cast<int>(editor->document()->characterCount()) - 1;
        // The anchor is placed first and the caret moved with KeepAnchor, so the selection comes
        // back with the same direction it had.
        cursor.setPosition(std::min(anchor, end));
        cursor.setPosition(std::min(caret, end), QTextCursor::KeepAnchor);
        editor->setTextCursor(cursor);
    }
    else if (auto* field = qobject_cast<QLineEdit*>(target))
    {
        field->setCursorPosition(anchor);
        // From the anchor the caret moves by caret - anchor steps with marking on, which rebuilds
        // the old selection; with no selection the count is zero.
        field->cursorForward(true, caret - anchor);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Units

void Tm_MainFrm::LoadUnitFields(CBaseItem& item)
{
    // Frames without a unit group skip this; LoadCalculatedPage calls it last, after its own
    // fields.
    if (!m_pEditFrame || !m_pEditFrame->Controls().unit.group)
        return;
    const SFrameControls::SUnit& unit = m_pEditFrame->Controls().unit;
    // The rules read the unit at m_UnitPage and say whether its value may be edited.
    const pages::SUnitView view = pages::LoadUnit(item.GetUnitList(), m_Paging.m_UnitPage);
    // Captions count from one: m_UnitPage 0 shows as unit 1.
    unit.group->setTitle(ToQString(pages::NumberedCaption("Unit", m_Paging.m_UnitPage + 1)));
    unit.value->setText(ToQString(view.value));
    unit.value->setReadOnly(view.valueReadOnly);
    unit.name->setText(ToQString(view.name));
    ShowFieldsFromTheirStart();
}

bool Tm_MainFrm::StoreUnitFields(CBaseItem& item, bool& changed)
{
    // No unit group counts as a successful store, so StoreCalculatedPage's chains still give true.
    if (!m_pEditFrame || !m_pEditFrame->Controls().unit.group)
        return true;
    const SFrameControls::SUnit& unit = m_pEditFrame->Controls().unit;
    pages::SUnitView view;
    view.value = ToStdString(unit.value->text());
    view.name = ToStdString(unit.name->text());
    return pages::StoreUnit(item.GetUnitList(), m_Paging.m_UnitPage, view, changed);
}

// ---------------------------------------------------------------------------------------------------------
// The calculated frame

SCalculatedAnswerItem* Tm_MainFrm::CalculatedAnswerOnShow()
{
    // Gives the calculated answer on the shown answer page; null when there is no current item,
    // the item is not calculated, or that page has no answer.
    CBaseItem* item = m_DataStorage.GetItemsPtr2()->GetCurrentItem();
    CCalculatedItem* calculated = item ? item->GetCalculated() : nullptr;
    SCalculatedAnswerItem* answer = nullptr;
    if (!calculated || !calculated->GetCalculatedAnswer(m_Paging.m_AnswerPage, answer))
        return nullptr;
    return answer;
}

void Tm_MainFrm::LoadCalculatedPage(CBaseItem& item)
{
    const SFrameControls::SCalculatedAnswer* form = CalculatedControls(m_pEditFrame.get());
    CCalculatedItem* calculated = item.GetCalculated();
    if (!form || !calculated)
        return;
    // m_CalculatedPage 2 is the variables page and any other value the answer page; exactly one of
    // the two is made visible.
    const bool variablesPage = m_CalculatedPage == 2;
    form->answerPage->setVisible(!variablesPage);
    form->variablesPage->setVisible(variablesPage);
    form->group->setTitle(ToQString(pages::NumberedCaption("Answer", m_Paging.m_AnswerPage + 1)));
    m_pEditFrame->Controls().unit.group->setTitle(
        ToQString(pages::NumberedCaption("Unit", m_Paging.m_UnitPage + 1)));
    // The answer page's fields are cleared before either branch, so they never hold the answer of
    // another page.
    form->formula->clear();
    form->grade->setCurrentIndex(kNeutralGradeIndex);
    ClearRich(form->feedback);
    m_GradeTouched = {};
    SCalculatedAnswerItem* answer = nullptr;
    const bool exists = calculated->GetCalculatedAnswer(m_Paging.m_AnswerPage, answer);
    if (variablesPage)
    {
        QTableWidget* grid = form->variables;
        // clear removes the cells but keeps the row and column counts, so with no answer the grid
        // keeps its old size with empty cells.
        grid->clear();
        if (!exists)
            return;
        const pages::CGrid cells = pages::LoadCalculatedVariablesGrid(m_FormulaManager, *answer);
        grid->setRowCount(static_cast<int>(cells.size()));
        // An empty grid gets two columns; otherwise the column count comes from the first row.
        grid->setColumnCount(cells.empty() ? 2 : static_cast<int>(cells[0].size()));
        for (std::size_t r = 0; r < cells.size(); ++r)
            for (std::size_t c = 0; c < cells[r].size(); ++c)
            {
                // setItem hands the cell to the table, which deletes it when the grid is next
                // cleared.
                auto* cell = new QTableWidgetItem(ToQString(cells[r][c]));
                // The first row and first column are read-only headings: cells (0, 2) and (3, 0)
                // can't be edited, cell (1, 1) can.
                if (c == 0 || r == 0)
                    cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
                grid->setItem(static_cast<int>(r), static_cast<int>(c), cell);
            }
        return;
    }
    if (exists)
    {
        pages::SCalculatedView view;
        pages::LoadCalculatedAnswer(*answer, view);
        form->formula->setText(ToQString(view.formula));
        form->grade->setCurrentIndex(view.gradeIndex < form->grade->count() ? view.gradeIndex : -1);
        form->tolerance->setText(ToQString(view.tolerance));
        form->toleranceType->setCurrentIndex(view.toleranceType);
        // findText gives -1 for text not in the box, so an unknown value shows no selection.
        form->shows->setCurrentIndex(form->shows->findText(ToQString(view.shows)));
        form->format->setCurrentIndex(view.format);
        LoadRichIfAny(form->feedback, view.feedback);
    }
    // The variables branch returned earlier, so units load only on the answer page.
    LoadUnitFields(item);
}

bool Tm_MainFrm::StoreCalculatedPage(CBaseItem& item, bool& changed)
{
    const SFrameControls::SCalculatedAnswer* form = CalculatedControls(m_pEditFrame.get());
    CCalculatedItem* calculated = item.GetCalculated();
    if (!form || !calculated)
        return true;
    // On the variables page only the grid is stored; the answer fields and the units are not read.
    if (m_CalculatedPage == 2)
    {
        const QTableWidget* grid = form->variables;
        // The grid is copied into a rows-by-columns matrix; a cell without an item stays an empty
        // string.
        pages::CGrid cells(static_cast<std::size_t>(grid->rowCount()),
                           std::vector<std::string>(static_cast<std::size_t>(grid->columnCount())));
        for (int r = 0; r < grid->rowCount(); ++r)
            for (int c = 0; c < grid->columnCount(); ++c)
                if (const QTableWidgetItem* cell = grid->item(r, c))
                    cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] =
                        ToStdString(cell->text());
        return pages::StoreCalculatedVariablesGrid(calculated, m_Paging.m_AnswerPage, cells, changed);
    }
    SCalculatedAnswerItem* answer = nullptr;
    const bool exists = calculated->GetCalculatedAnswer(m_Paging.m_AnswerPage, answer);
    pages::SCalculatedView view;
    view.formula = ToStdString(form->formula->text());
    view.gradeIndex = form->grade->currentIndex();
    // Indices 5 and 6 hold the flags for the calculated page's grade and shows boxes, beyond the
    // indices 0 to 4 the five slots use.
    view.gradeChanged = m_GradeTouched[5];
    view.tolerance = ToStdString(form->tolerance->text());
    view.toleranceType = form->toleranceType->currentIndex();
    view.shows = ToStdString(form->shows->currentText());
    view.showsChanged = m_GradeTouched[6];
    view.format = form->format->currentIndex();
    view.feedbackRead =
        lf::editing::ReadEditorText(form->feedback, exists ? answer->Feedback : std::string(), view.feedback);
    // An empty page that was left empty adds no answer.
    if (!exists && view.formula.empty() && view.feedback.empty() && !view.gradeChanged &&
        view.tolerance.empty())
        return StoreUnitFields(item, changed);
    // && stops at the first failure: when the answer is not stored, the units are not stored
    // either.
    return pages::StoreCalculatedAnswer(calculated, m_Paging.m_AnswerPage, view, changed) &&
           StoreUnitFields(item, changed);
}

// ---------------------------------------------------------------------------------------------------------
// Page and unit commands

void Tm_MainFrm::RerenderAnswers(bool focus)
{
    // Page and unit commands reload only the pane, not the whole form; focus is passed on to
    // OnUpdateForm.
    OnUpdateForm(EViewPart::Pane, focus);
}

void Tm_MainFrm::PreviousAnswerPageClick()
{
    // Each command stores the pane first, so what was typed on the page is kept before the page
    // number changes.
    OnStorageData();
    // The page stays within 0..m_LastAnswerPage; at either end the click only rerenders.
    if (m_Paging.m_AnswerPage > 0)
        --m_Paging.m_AnswerPage;
    RerenderAnswers(false);
}

void Tm_MainFrm::NextAnswerPageClick()
{
    OnStorageData();
    if (m_Paging.m_AnswerPage < m_Paging.m_LastAnswerPage)
        ++m_Paging.m_AnswerPage;
    RerenderAnswers(false);
}

void Tm_MainFrm::AddAnswerPageClick()
{
    OnStorageData();
    // Adding a page only raises the last page number and shows it; the rules store answers on it
    // once something is typed and stored.
    ++m_Paging.m_LastAnswerPage;
    m_Paging.m_AnswerPage = m_Paging.m_LastAnswerPage;
    RerenderAnswers(false);
}

void Tm_MainFrm::DeleteAnswerPageClick()
{
    OnStorageData();
    CItemsArray2& items = *m_DataStorage.GetItemsPtr2();
    CBaseItem* item = items.GetCurrentItem();
    // A last page below zero means the item has no answer pages.
    if (!item || m_Paging.m_LastAnswerPage < 0)
    {
        WriteLog("Tm_MainFrm::DeleteAnswerPageClick - ERROR 1");
        return;
    }
    // Items whose kind has formula answers keep their pages; the delete is refused and logged.
    if (KindTraitsOf(item->GetQuestionType()).formulaAnswers)
    {
        WriteLog("Tm_MainFrm::DeleteAnswerPageClick - ERROR: GetItemType() == eqtCalculated");
        return;
    }
    // Only a page with content asks for confirmation; an empty page is deleted without a question.
    if (pages::PageHasContent(*item, m_Paging.m_AnswerPage))
    {
        if (lf::qt::MessageDlg("Are you sure you want to delete these answer choices?",
                               lf::qt::MsgKind::Confirmation, lf::qt::MsgButtons::YesNo) != lf::qt::mrYes)
            return;
    }
    // The step is begun before the delete and pushed after it, so it spans the item's change.
    CItemsArray2::SWholeChange step = items.BeginWholeChange(item);
    pages::DeleteAnswerPage(*item, m_Paging.m_AnswerPage);
    PushContentStep(std::move(step));
    items.SetModified(true);
    // Counters shrink with the page and the shown page is clamped: last page 2, showing 2, gives
    // last page 1, showing 1; a last page of 0 stays 0.
    if (m_Paging.m_LastAnswerPage > 0)
        --m_Paging.m_LastAnswerPage;
    if (m_Paging.m_AnswerPage > m_Paging.m_LastAnswerPage)
        m_Paging.m_AnswerPage = m_Paging.m_LastAnswerPage;
    RerenderAnswers(false);
}

void Tm_MainFrm::PreviousUnitClick()
{
    OnStorageData();
    if (m_Paging.m_UnitPage > 0)
        --m_Paging.m_UnitPage;
    RerenderAnswers(false);
}

void Tm_MainFrm::NextUnitClick()
{
    OnStorageData();
    // m_UnitPage runs from 0 to m_UnitCount inclusive, the same bound AddUnitClick and
    // DeleteUnitClick keep.
    if (m_Paging.m_UnitPage < m_Paging.m_UnitCount)
        ++m_Paging.m_UnitPage;
    RerenderAnswers(false);
}

void Tm_MainFrm::AddUnitClick()
{
    OnStorageData();
    ++m_Paging.m_UnitCount;
    m_Paging.m_UnitPage = m_Paging.m_UnitCount;
    RerenderAnswers(false);
}

void Tm_MainFrm::DeleteUnitClick()
{
    OnStorageData();
    CItemsArray2& items = *m_DataStorage.GetItemsPtr2();
    CBaseItem* item = items.GetCurrentItem();
    if (!item || m_Paging.m_UnitCount <= 0)
    {
        WriteLog("Tm_MainFrm::DeleteAnswerPageClick - ERROR 1");
        return;
    }
    CUnitList* units = item->GetUnitList();
    if (!units)
    {
        WriteLog("Tm_MainFrm::DeleteUnitClick - ERROR: Wrong question type");
        return;
    }
    SUnitItem* unit = nullptr;
    // The confirmation is asked only when the shown unit exists and has a value or a description;
    // an empty unit is deleted at once.
    if (units->GetUnit(m_Paging.m_UnitPage, unit) && (!unit->Value.empty() || !unit->Description.empty()) &&
        lf::qt::MessageDlg("Are you sure you want to delete these unit choices?",
                           lf::qt::MsgKind::Confirmation, lf::qt::MsgButtons::YesNo) != lf::qt::mrYes)
        return;
    CItemsArray2::SWholeChange step = items.BeginWholeChange(item);
    units->DeleteUnit(m_Paging.m_UnitPage);
    PushContentStep(std::move(step));
    items.SetModified(true);
    // Like the page delete: count down, and the shown unit clamped to the new count.
    if (m_Paging.m_UnitCount > 0)
        --m_Paging.m_UnitCount;
    if (m_Paging.m_UnitPage > m_Paging.m_UnitCount)
        m_Paging.m_UnitPage = m_Paging.m_UnitCount;
    RerenderAnswers(false);
}

// ---------------------------------------------------------------------------------------------------------
// Calculation commands

bool Tm_MainFrm::CheckCalculatedFormula()
{
    CBaseItem* item = m_DataStorage.GetItemsPtr2()->GetCurrentItem();
    if (!item)
    {
        lf::qt::MessageDlg("Unknown error.", lf::qt::MsgKind::Error, lf::qt::MsgButtons::Ok);
        WriteLog("Tm_MainFrm::OnStorageData() - Unknown ERROR!");
        return false;
    }
    SCalculatedAnswerItem* answer = CalculatedAnswerOnShow();
    if (!answer)
        return false;
    // True only when the formula manager accepts the answer's formula with its parameters; a
    // missing item, a missing answer and a rejected formula all give false.
    if (m_FormulaManager.SetFormula(answer->AnswerFormula, answer->FormulaParams))
        return true;
    lf::qt::MessageDlg("Formula is incorrect!", lf::qt::MsgKind::Warning, lf::qt::MsgButtons::Ok);
    return false;
}

namespace
{

// Gives the control the focus and scrolls the pane to it, as Tab does: the control that takes the keys is
// on show also where the pane scrolls (a small screen, a scale factor).
void FocusInView(QWidget* control)
{
    // Only the nearest enclosing scroll area is asked to scroll; the search ends there.
    control->setFocus(Qt::TabFocusReason);
    for (QWidget* up = control->parentWidget(); up; up = up->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(up))
        {
            area->ensureWidgetVisible(control);
            return;
        }
}

} // namespace

void Tm_MainFrm::CalculateNextPageClick()
{
    OnStorageData();
    // The variables page opens only for a formula that checks out; otherwise the answer page
    // stays, after the warning.
    if (!CheckCalculatedFormula())
        return;
    // The page number is set before the rerender so LoadCalculatedPage builds the grid; the
    // preview is emptied for the new page.
    m_CalculatedPage = 2;
    if (const SFrameControls::SCalculatedAnswer* form = CalculatedControls(m_pEditFrame.get()))
    {
        form->answerPage->hide();
        form->preview->clear();
        form->variablesPage->show();
    }
    // The focus is given after the rerender, which reloads the pane's fields.
    RerenderAnswers(true);
    // The keys go on in the page shown, from its first control.
    if (const SFrameControls::SCalculatedAnswer* form = CalculatedControls(m_pEditFrame.get()))
        FocusInView(form->variables);
}

void Tm_MainFrm::CalculatePrevPageClick()
{
    OnStorageData();
    // Going back needs no formula check and always shows the answer page.
    m_CalculatedPage = 1;
    if (const SFrameControls::SCalculatedAnswer* form = CalculatedControls(m_pEditFrame.get()))
    {
        form->variablesPage->hide();
        form->answerPage->show();
    }
    RerenderAnswers(true);
    if (const SFrameControls::SCalculatedAnswer* form = CalculatedControls(m_pEditFrame.get()))
        FocusInView(form->formula);
}

namespace
{

// The data-set count of the count box: its text as a number, 1 when it is none.
int DatasetCount(TCBaseEditAnswerFrame* frame)
{
    const SFrameControls::SCalculatedAnswer* form = CalculatedControls(frame);
    if (!form)
        return 1;
    const std::string text = ToStdString(form->dataSetCount->currentText());
    int n = 0;
    // The whole text must parse as a number: "5" gives 5, while "5a" and "" give 1; from_chars
    // takes a leading minus, so "-3" gives -3.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    return ec == std::errc() && end == text.data() + text.size() ? n : 1;
}

} // namespace

// Runs the change on the shown calculated answer inside a step on the current item, then marks the
// book modified and rerenders with focus; with no answer on the page nothing happens.
void Tm_MainFrm::ChangeDatasetsOnShow(const std::function<void(SCalculatedAnswerItem&)>& change)
{
    SCalculatedAnswerItem* answer = CalculatedAnswerOnShow();
    if (!answer)
        return;
    CItemsArray2& items = *m_DataStorage.GetItemsPtr2();
    CItemsArray2::SWholeChange step = items.BeginWholeChange(items.GetCurrentItem());
    change(*answer);
    PushContentStep(std::move(step));
    items.SetModified(true);
    RerenderAnswers(true);
}

void Tm_MainFrm::CalculateAddVariablesClick()
{
    OnStorageData();
    const int n = DatasetCount(m_pEditFrame.get());
    ChangeDatasetsOnShow([n](SCalculatedAnswerItem& answer) { GenerateDatasets(answer, n); });
}

void Tm_MainFrm::CalculateDeleteVariablesClick()
{
    OnStorageData();
    // Tested before the question, so no confirmation is asked when there is nothing to change.
    if (!CalculatedAnswerOnShow())
        return;
    const int n = DatasetCount(m_pEditFrame.get());
    if (lf::qt::MessageDlg("Do you want to delete e few values?", lf::qt::MsgKind::Confirmation,
                           lf::qt::MsgButtons::YesNo) != lf::qt::mrYes)
        return;
    ChangeDatasetsOnShow([n](SCalculatedAnswerItem& answer) { DeleteLastDatasets(answer, n); });
}

void Tm_MainFrm::CalculateUpdateClick()
{
    OnStorageData();
    ChangeDatasetsOnShow([](SCalculatedAnswerItem& answer) { RegenerateOutOfRangeValues(answer); });
}

void Tm_MainFrm::CalculateClick()
{
    OnStorageData();
    const SFrameControls::SCalculatedAnswer* form = CalculatedControls(m_pEditFrame.get());
    if (!form)
        return;
    QPlainTextEdit* preview = form->preview;
    // The preview is emptied first, so it stays empty when the page has no answer.
    preview->clear();
    SCalculatedAnswerItem* answer = CalculatedAnswerOnShow();
    if (!answer)
        return;
    for (const std::string& line : pages::CalculatePreview(m_FormulaManager, *answer))
        preview->appendPlainText(ToQString(line));
    QTextCursor cursor = preview->textCursor();
    // The cursor goes back to the start so the first preview line shows.
    cursor.movePosition(QTextCursor::Start);
    preview->setTextCursor(cursor);
    RerenderAnswers(true);
}

// ---------------------------------------------------------------------------------------------------------
// The Marked box

void Tm_MainFrm::m_MarkChekClick()
{
    // In the phase that edits the book the click ends a typing run, and the store writes the box.
    if (PhaseTraits().editsBook)
    {
        // In the book-editing phase the box is written by the store, which also tells the list
        // window.
        StoreAndNotifyList(nullptr, EFormEvent::MarkChanged);
        return;
    }
    CItemsArray2& items = *m_DataStorage.GetItemsPtr2();
    CBaseItem* item = PaneItem();
    if (!item)
        return;
    const bool checked = ui->m_MarkChek->isChecked();
    // An unchanged mark does nothing, so the list is not told of a change that did not happen.
    if (checked == item->IsMarked())
        return;
    item->SetStatus(qsMarked, checked);
    items.ChangedUnrecorded();
    // The list window gets MarkChanged with this item as its record.
    m_FormManager.OnUpdateDate(EFormTarget::ListWindow, EFormEvent::MarkChanged, SFormRecord(item));
}
