// The answer pages of the Edit phase's frames: the five slots of a page copied between the frame's
// controls and the slot views of the answer-page rules, the units, the calculated answer and its
// variables grid; the page, unit and calculation commands; the Marked box.
#include "editing/EditorText.h"
#include "editing/frames/Answerframes.h"
#include "editing/frames/FrameAs.h"
#include "mainwindow/frame/Mainfrm.h"
#include "model/collection/Itemsarray.h"
#include "model/items/Datatypes.h"
#include "model/items/Datatypes_Kinds.h"
#include "model/support/Log.h"
#include "platform/qt/QtText.h"
#include "platform/qt/RichViewEdit.h"
#include "platform/richtext/RichTextOps.h"
#include "ui_Calculatededitanswerframe.h"
#include "ui_Mainfrm.h"
#include "ui_Matchingeditanswerframe.h"
#include "ui_Multichoiceeditanswerframe.h"
#include "ui_Multichoicev3editanswerframe.h"
#include "ui_Numericaleditanswerframe.h"
#include "ui_Shortanswereditanswerframe.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTextCursor>

#include <charconv>

using lf::qt::ToQString;
using lf::qt::ToStdString;
namespace pages = lf::pages;

namespace
{

// The controls of one slot; a kind uses some of them.
struct SSlotControls
{
    QGroupBox* group = nullptr;
    lf::qt::RichViewEdit* richText = nullptr;
    QLineEdit* plainText = nullptr;
    QComboBox* grade = nullptr;
    QCheckBox* check = nullptr;
    lf::qt::RichViewEdit* feedback = nullptr;
    QLineEdit* tolerance = nullptr;
    QLineEdit* match = nullptr;
};
using CSlots = std::array<SSlotControls, pages::kSlotsPerPage>;

// The slots of the docked frame and its kind of page; false for a frame without answer slots.
bool FrameSlots(TCBaseEditAnswerFrame* frame, CSlots& out, pages::EPagedKind& kind)
{
    if (auto* choice = FrameAs<TCMultiChoiceEditAnswerFrame>(frame))
    {
        auto& f = choice->Form();
        kind = pages::EPagedKind::MultiChoice;
        out = {{{f.m_pChoiceGroup1, f.m_pAnswer1RVE, nullptr, f.m_pGrade1ComboBox, nullptr,
                 f.m_pAnswerFeedback1RVE},
                {f.m_pChoiceGroup2, f.m_pAnswer2RVE, nullptr, f.m_pGrade2ComboBox, nullptr,
                 f.m_pAnswerFeedback2RVE},
                {f.m_pChoiceGroup3, f.m_pAnswer3RVE, nullptr, f.m_pGrade3ComboBox, nullptr,
                 f.m_pAnswerFeedback3RVE},
                {f.m_pChoiceGroup4, f.m_pAnswer4RVE, nullptr, f.m_pGrade4ComboBox, nullptr,
                 f.m_pAnswerFeedback4RVE},
                {f.m_pChoiceGroup5, f.m_pAnswer5RVE, nullptr, f.m_pGrade5ComboBox, nullptr,
                 f.m_pAnswerFeedback5RVE}}};
        return true;
    }
    if (auto* v3 = FrameAs<TCMultiChoiceV3EditAnswerFrame>(frame))
    {
        auto& f = v3->Form();
        kind = pages::EPagedKind::MultiChoiceV3;
        out = {{{f.m_pChoiceGroup1, f.m_pAnswer1RVE, nullptr, nullptr, f.m_pGrade1CheckBox},
                {f.m_pChoiceGroup2, f.m_pAnswer2RVE, nullptr, nullptr, f.m_pGrade2CheckBox},
                {f.m_pChoiceGroup3, f.m_pAnswer3RVE, nullptr, nullptr, f.m_pGrade3CheckBox},
                {f.m_pChoiceGroup4, f.m_pAnswer4RVE, nullptr, nullptr, f.m_pGrade4CheckBox},
                {f.m_pChoiceGroup5, f.m_pAnswer5RVE, nullptr, nullptr, f.m_pGrade5CheckBox}}};
        return true;
    }
    if (auto* shortAnswer = FrameAs<TCShortAnswerEditAnswerFrame>(frame))
    {
        auto& f = shortAnswer->Form();
        kind = pages::EPagedKind::ShortAnswer;
        out = {{{f.m_pAnswerGroup1, nullptr, f.m_pAnswer1, f.m_pGrade1ComboBox, nullptr,
                 f.m_pAnswerFeedback1RVE},
                {f.m_pAnswerGroup2, nullptr, f.m_pAnswer2, f.m_pGrade2ComboBox, nullptr,
                 f.m_pAnswerFeedback2RVE},
                {f.m_pAnswerGroup3, nullptr, f.m_pAnswer3, f.m_pGrade3ComboBox, nullptr,
                 f.m_pAnswerFeedback3RVE},
                {f.m_pAnswerGroup4, nullptr, f.m_pAnswer4, f.m_pGrade4ComboBox, nullptr,
                 f.m_pAnswerFeedback4RVE},
                {f.m_pAnswerGroup5, nullptr, f.m_pAnswer5, f.m_pGrade5ComboBox, nullptr,
                 f.m_pAnswerFeedback5RVE}}};
        return true;
    }
    if (auto* numerical = FrameAs<TCNumericalEditAnswerFrame>(frame))
    {
        auto& f = numerical->Form();
        kind = pages::EPagedKind::Numerical;
        out = {{{f.m_pAnswerGroup1, nullptr, f.m_pAnswer1, f.m_pGrade1ComboBox, nullptr,
                 f.m_pAnswerFeedback1RVE, f.m_pAcceptedError1Str},
                {f.m_pAnswerGroup2, nullptr, f.m_pAnswer2, f.m_pGrade2ComboBox, nullptr,
                 f.m_pAnswerFeedback2RVE, f.m_pAcceptedError2Str},
                {f.m_pAnswerGroup3, nullptr, f.m_pAnswer3, f.m_pGrade3ComboBox, nullptr,
                 f.m_pAnswerFeedback3RVE, f.m_pAcceptedError3Str},
                {f.m_pAnswerGroup4, nullptr, f.m_pAnswer4, f.m_pGrade4ComboBox, nullptr,
                 f.m_pAnswerFeedback4RVE, f.m_pAcceptedError4Str},
                {f.m_pAnswerGroup5, nullptr, f.m_pAnswer5, f.m_pGrade5ComboBox, nullptr,
                 f.m_pAnswerFeedback5RVE, f.m_pAcceptedError5Str}}};
        return true;
    }
    if (auto* matching = FrameAs<TCMatchingEditAnswerFrame>(frame))
    {
        auto& f = matching->Form();
        kind = pages::EPagedKind::Matching;
        out = {{{f.m_pQuestionGroup1, f.m_pQuestion1RVE, nullptr, nullptr, nullptr, nullptr, nullptr,
                 f.m_pAnswer1Str},
                {f.m_pQuestionGroup2, f.m_pQuestion2RVE, nullptr, nullptr, nullptr, nullptr, nullptr,
                 f.m_pAnswer2Str},
                {f.m_pQuestionGroup3, f.m_pQuestion3RVE, nullptr, nullptr, nullptr, nullptr, nullptr,
                 f.m_pAnswer3Str},
                {f.m_pQuestionGroup4, f.m_pQuestion4RVE, nullptr, nullptr, nullptr, nullptr, nullptr,
                 f.m_pAnswer4Str},
                {f.m_pQuestionGroup5, f.m_pQuestion5RVE, nullptr, nullptr, nullptr, nullptr, nullptr,
                 f.m_pAnswer5Str}}};
        return true;
    }
    return false;
}

void ClearRich(lf::qt::RichViewEdit* editor)
{
    if (!editor)
        return;
    ClearRichView(editor->Document(), true);
    editor->Format();
}

void LoadRichIfAny(lf::qt::RichViewEdit* editor, const std::string& text)
{
    if (!editor || text.empty())
        return;
    SetXMLToRE(text, editor->Document(), true, true, true);
    editor->Format();
}

// The units' controls of the numerical and calculated frames.
struct SUnitControls
{
    QGroupBox* group = nullptr;
    QLineEdit* value = nullptr;
    QLineEdit* name = nullptr;
};
bool UnitControls(TCBaseEditAnswerFrame* frame, SUnitControls& out)
{
    if (auto* numerical = FrameAs<TCNumericalEditAnswerFrame>(frame))
    {
        auto& f = numerical->Form();
        out = {f.m_pUnitGroup, f.m_pUnitValueStr, f.m_pUnitDescriptionStr};
        return true;
    }
    if (auto* calculated = FrameAs<TCCalculatedEditAnswerFrame>(frame))
    {
        auto& f = calculated->Form();
        out = {f.m_pUnitGroup, f.m_pUnitValueStr, f.m_pUnitDescriptionStr};
        return true;
    }
    return false;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------
// Paging state and buttons

void Tm_MainFrm::ResetAnswerPaging()
{
    pages::ResetAnswerPaging(m_Paging, m_DataStorage.GetItemsPtr2()->GetCurrentItem(),
                             m_Prefs.GetQuestionStyle());
}

void Tm_MainFrm::UpdatePageButtons()
{
    if (!m_DataStorage.GetItemsPtr2()->GetCurrentItem() || !m_pEditFrame)
        return;
    const pages::SPageButtons state = pages::PageButtons(m_Paging);
    const auto apply = [&state](auto& form, bool withDelete)
    {
        form.m_pQuestionGroupDec->setEnabled(state.previous);
        form.m_pQuestionGroupInc->setEnabled(state.next);
        form.m_pQuestionGroupAdd->setEnabled(true);
        if (withDelete)
            form.m_pQuestionGroupDelete->setEnabled(state.remove);
    };
    const auto units = [&state](auto& form)
    {
        form.m_pUnitNumberDec->setEnabled(state.unitPrevious);
        form.m_pUnitNumberInc->setEnabled(state.unitNext);
        form.m_pUnitNumberAdd->setEnabled(true);
        form.m_pUnitNumberDelete->setEnabled(state.unitRemove);
    };
    TCBaseEditAnswerFrame* frame = m_pEditFrame.get();
    if (auto* f = FrameAs<TCMultiChoiceEditAnswerFrame>(frame))
        apply(f->Form(), true);
    else if (auto* f = FrameAs<TCMultiChoiceV3EditAnswerFrame>(frame))
        apply(f->Form(), true);
    else if (auto* f = FrameAs<TCShortAnswerEditAnswerFrame>(frame))
        apply(f->Form(), true);
    else if (auto* f = FrameAs<TCMatchingEditAnswerFrame>(frame))
        apply(f->Form(), true);
    else if (auto* f = FrameAs<TCNumericalEditAnswerFrame>(frame))
    {
        apply(f->Form(), true);
        units(f->Form());
    }
    else if (auto* f = FrameAs<TCCalculatedEditAnswerFrame>(frame))
    {
        apply(f->Form(), false);
        units(f->Form());
    }
}

// ---------------------------------------------------------------------------------------------------------
// The five slots of a page

void Tm_MainFrm::ShowAnswerSlots(CBaseItem& item)
{
    CSlots controls;
    pages::EPagedKind kind{};
    if (!FrameSlots(m_pEditFrame.get(), controls, kind))
        return;
    m_GradeTouched = {};
    if (auto* choice = FrameAs<TCMultiChoiceEditAnswerFrame>(m_pEditFrame.get()))
    {
        CMultipleChoiceItem* mc = item.GetMultipleChoice();
        auto& form = choice->Form();
        form.m_pLetMultipleAnswersComboBox->setCurrentIndex(mc && mc->GetLetMultipleAnswers() == 0 ? 1 : 0);
        form.m_pNumberTypeComboBox->setCurrentIndex(mc ? mc->GetNumberAnswerType() : 0);
        form.m_pShuffleCheck->setChecked(mc && mc->GetShuffle() != 0);
    }
    else if (auto* shortAnswer = FrameAs<TCShortAnswerEditAnswerFrame>(m_pEditFrame.get()))
    {
        auto* typed = item.GetShortAnswer();
        shortAnswer->Form().m_pCaseSensitivityComboBox->setCurrentIndex(
            typed && typed->GetCaseSensitivity() ? 1 : 0);
    }
    else if (auto* matching = FrameAs<TCMatchingEditAnswerFrame>(m_pEditFrame.get()))
    {
        CMatchingItem* pairs = item.GetMatching();
        matching->Form().m_pShuffleCheck->setChecked(pairs && pairs->GetShuffle() != 0);
    }
    for (int k = 1; k <= pages::kSlotsPerPage; ++k)
    {
        const SSlotControls& slot = controls[static_cast<std::size_t>(k - 1)];
        slot.group->setTitle(ToQString(pages::SlotCaption(kind, m_Paging.m_AnswerPage, k)));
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
        if (!item.GetAnswer(m_Paging.m_AnswerPage * pages::kSlotsPerPage + k - 1, answer))
            continue;
        pages::SSlotView view;
        pages::LoadSlot(kind, *answer, view);
        LoadRichIfAny(slot.richText, view.text);
        LoadRichIfAny(slot.feedback, view.feedback);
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
}

bool Tm_MainFrm::StoreAnswerSlots(CBaseItem& item, bool& changed)
{
    CSlots controls;
    pages::EPagedKind kind{};
    if (!FrameSlots(m_pEditFrame.get(), controls, kind))
        return false;
    for (int k = 1; k <= pages::kSlotsPerPage; ++k)
    {
        const SSlotControls& slot = controls[static_cast<std::size_t>(k - 1)];
        SAnswerItem* answer = nullptr;
        const bool exists = item.GetAnswer(m_Paging.m_AnswerPage * pages::kSlotsPerPage + k - 1, answer);
        pages::SSlotView view;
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
            view.gradeChanged = m_GradeTouched[static_cast<std::size_t>(k - 1)];
        }
        if (slot.check)
            view.checked = slot.check->isChecked();
        if (slot.tolerance)
            view.tolerance = ToStdString(slot.tolerance->text());
        if (slot.match)
            view.match = ToStdString(slot.match->text());
        if (!pages::StoreSlot(kind, &item, k, m_Paging.m_AnswerPage, view, changed))
        {
            if (kind == pages::EPagedKind::MultiChoiceV3)
                WriteLog("Tm_MainFrm::StoreMultiChoiceV3Slot - ERROR");
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------------------------------------
// Units

void Tm_MainFrm::LoadUnitFields(CBaseItem& item)
{
    SUnitControls controls;
    if (!UnitControls(m_pEditFrame.get(), controls))
        return;
    const pages::SUnitView view = pages::LoadUnit(item.GetUnitList(), m_Paging.m_UnitPage);
    controls.group->setTitle(ToQString(pages::NumberedCaption("Unit", m_Paging.m_UnitPage + 1)));
    controls.value->setText(ToQString(view.value));
    controls.value->setReadOnly(view.valueReadOnly);
    controls.name->setText(ToQString(view.name));
}

bool Tm_MainFrm::StoreUnitFields(CBaseItem& item, bool& changed)
{
    SUnitControls controls;
    if (!UnitControls(m_pEditFrame.get(), controls))
        return true;
    pages::SUnitView view;
    view.value = ToStdString(controls.value->text());
    view.name = ToStdString(controls.name->text());
    return pages::StoreUnit(item.GetUnitList(), m_Paging.m_UnitPage, view, changed);
}

// ---------------------------------------------------------------------------------------------------------
// The calculated frame

SCalculatedAnswerItem* Tm_MainFrm::CalculatedAnswerOnShow()
{
    CBaseItem* item = m_DataStorage.GetItemsPtr2()->GetCurrentItem();
    CCalculatedItem* calculated = item ? item->GetCalculated() : nullptr;
    SCalculatedAnswerItem* answer = nullptr;
    if (!calculated || !calculated->GetCalculatedAnswer(m_Paging.m_AnswerPage, answer))
        return nullptr;
    return answer;
}

void Tm_MainFrm::LoadCalculatedPage(CBaseItem& item)
{
    auto* frame = FrameAs<TCCalculatedEditAnswerFrame>(m_pEditFrame.get());
    CCalculatedItem* calculated = item.GetCalculated();
    if (!frame || !calculated)
        return;
    auto& form = frame->Form();
    const bool variablesPage = m_CalculatedPage == 2;
    form.m_pViewPanel->setVisible(!variablesPage);
    frame->m_pViewPanelPage2->setVisible(variablesPage);
    form.m_pAnswerGroup->setTitle(ToQString(pages::NumberedCaption("Answer", m_Paging.m_AnswerPage + 1)));
    form.m_pUnitGroup->setTitle(ToQString(pages::NumberedCaption("Unit", m_Paging.m_UnitPage + 1)));
    form.m_pAnswerFormula->clear();
    form.m_pGradeComboBox->setCurrentIndex(kNeutralGradeIndex);
    ClearRich(form.m_pAnswerFeedbackRVE);
    m_GradeTouched = {};
    SCalculatedAnswerItem* answer = nullptr;
    const bool exists = calculated->GetCalculatedAnswer(m_Paging.m_AnswerPage, answer);
    if (variablesPage)
    {
        QTableWidget* grid = form.m_pVariablesGrid;
        grid->clear();
        if (!exists)
            return;
        const pages::CGrid cells = pages::LoadCalculatedVariablesGrid(m_FormulaManager, *answer);
        grid->setRowCount(static_cast<int>(cells.size()));
        grid->setColumnCount(cells.empty() ? 2 : static_cast<int>(cells[0].size()));
        for (std::size_t r = 0; r < cells.size(); ++r)
            for (std::size_t c = 0; c < cells[r].size(); ++c)
            {
                auto* cell = new QTableWidgetItem(ToQString(cells[r][c]));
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
        form.m_pAnswerFormula->setText(ToQString(view.formula));
        form.m_pGradeComboBox->setCurrentIndex(
            view.gradeIndex < form.m_pGradeComboBox->count() ? view.gradeIndex : -1);
        form.m_pToleranceStr->setText(ToQString(view.tolerance));
        form.m_pToleranceTypeDropdownList->setCurrentIndex(view.toleranceType);
        form.m_pCorrctAnswerShowsDropdownList->setCurrentIndex(
            form.m_pCorrctAnswerShowsDropdownList->findText(ToQString(view.shows)));
        form.m_pFormatDropdownList->setCurrentIndex(view.format);
        LoadRichIfAny(form.m_pAnswerFeedbackRVE, view.feedback);
    }
    LoadUnitFields(item);
}

bool Tm_MainFrm::StoreCalculatedPage(CBaseItem& item, bool& changed)
{
    auto* frame = FrameAs<TCCalculatedEditAnswerFrame>(m_pEditFrame.get());
    CCalculatedItem* calculated = item.GetCalculated();
    if (!frame || !calculated)
        return true;
    auto& form = frame->Form();
    if (m_CalculatedPage == 2)
    {
        const QTableWidget* grid = form.m_pVariablesGrid;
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
    view.formula = ToStdString(form.m_pAnswerFormula->text());
    view.gradeIndex = form.m_pGradeComboBox->currentIndex();
    view.gradeChanged = m_GradeTouched[5];
    view.tolerance = ToStdString(form.m_pToleranceStr->text());
    view.toleranceType = form.m_pToleranceTypeDropdownList->currentIndex();
    view.shows = ToStdString(form.m_pCorrctAnswerShowsDropdownList->currentText());
    view.showsChanged = m_GradeTouched[6];
    view.format = form.m_pFormatDropdownList->currentIndex();
    view.feedbackRead = lf::editing::ReadEditorText(form.m_pAnswerFeedbackRVE,
                                                    exists ? answer->Feedback : std::string(), view.feedback);
    // An empty page that was left empty adds no answer.
    if (!exists && view.formula.empty() && view.feedback.empty() && !view.gradeChanged &&
        view.tolerance.empty())
        return StoreUnitFields(item, changed);
    return pages::StoreCalculatedAnswer(calculated, m_Paging.m_AnswerPage, view, changed) &&
           StoreUnitFields(item, changed);
}

// ---------------------------------------------------------------------------------------------------------
// Page and unit commands

void Tm_MainFrm::RerenderAnswers(bool focus)
{
    OnUpdateForm(EViewPart::Pane, focus ? 1 : 0);
}

void Tm_MainFrm::PreviousAnswerPageClick()
{
    OnStorageData();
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
    ++m_Paging.m_LastAnswerPage;
    m_Paging.m_AnswerPage = m_Paging.m_LastAnswerPage;
    RerenderAnswers(false);
}

void Tm_MainFrm::DeleteAnswerPageClick()
{
    OnStorageData();
    CItemsArray2& items = *m_DataStorage.GetItemsPtr2();
    CBaseItem* item = items.GetCurrentItem();
    if (!item || m_Paging.m_LastAnswerPage < 0)
    {
        WriteLog("Tm_MainFrm::DeleteAnswerPageClick - ERROR 1");
        return;
    }
    if (item->GetQuestionType() == qtCalculated)
    {
        WriteLog("Tm_MainFrm::DeleteAnswerPageClick - ERROR: GetItemType() == eqtCalculated");
        return;
    }
    if (pages::PageHasContent(*item, m_Paging.m_AnswerPage))
    {
        if (lf::qt::MessageDlg("Are you sure you want to delete these answer choices?",
                               lf::qt::MsgKind::Confirmation, lf::qt::MsgButtons::YesNo) != lf::qt::mrYes)
            return;
        std::unique_ptr<CBaseItem> copy = items.CopyItemForUndo(item);
        const std::int32_t record = items.GetRecordIndex(item);
        if (copy && record >= 0)
        {
            items.GetBackupItem().Add(record, 0, 4, "", -1, std::move(copy));
            if (m_pListWindow && m_pListWindow->IsListVisible())
                m_pListWindow->RefreshSelectionAndButtons();
        }
    }
    pages::DeleteAnswerPage(*item, m_Paging.m_AnswerPage);
    items.SetModified(true);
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
    if (units->GetUnit(m_Paging.m_UnitPage, unit) && (!unit->Value.empty() || !unit->Description.empty()) &&
        lf::qt::MessageDlg("Are you sure you want to delete these unit choices?",
                           lf::qt::MsgKind::Confirmation, lf::qt::MsgButtons::YesNo) != lf::qt::mrYes)
        return;
    units->DeleteUnit(m_Paging.m_UnitPage);
    items.SetModified(true);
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
    if (m_FormulaManager.SetFormula(answer->AnswerFormula, answer->FormulaParams))
        return true;
    lf::qt::MessageDlg("Formula is incorrect!", lf::qt::MsgKind::Warning, lf::qt::MsgButtons::Ok);
    return false;
}

void Tm_MainFrm::CalculateNextPageClick()
{
    OnStorageData();
    if (!CheckCalculatedFormula())
        return;
    m_CalculatedPage = 2;
    if (auto* frame = FrameAs<TCCalculatedEditAnswerFrame>(m_pEditFrame.get()))
    {
        frame->Form().m_pViewPanel->hide();
        frame->Form().m_pPreviewStr->clear();
        frame->m_pViewPanelPage2->show();
    }
    RerenderAnswers(true);
}

void Tm_MainFrm::CalculatePrevPageClick()
{
    OnStorageData();
    m_CalculatedPage = 1;
    if (auto* frame = FrameAs<TCCalculatedEditAnswerFrame>(m_pEditFrame.get()))
    {
        frame->m_pViewPanelPage2->hide();
        frame->Form().m_pViewPanel->show();
    }
    RerenderAnswers(true);
}

namespace
{

// The data-set count of the count box: its text as a number, 1 when it is none.
int DatasetCount(TCBaseEditAnswerFrame* frame)
{
    auto* calculated = FrameAs<TCCalculatedEditAnswerFrame>(frame);
    if (!calculated)
        return 1;
    const std::string text = ToStdString(calculated->Form().m_pCountItemsList->currentText());
    int n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    return ec == std::errc() && end == text.data() + text.size() ? n : 1;
}

} // namespace

void Tm_MainFrm::CalculateAddVariablesClick()
{
    OnStorageData();
    SCalculatedAnswerItem* answer = CalculatedAnswerOnShow();
    if (!answer)
        return;
    GenerateDatasets(*answer, DatasetCount(m_pEditFrame.get()));
    m_DataStorage.GetItemsPtr2()->SetModified(true);
    RerenderAnswers(true);
}

void Tm_MainFrm::CalculateDeleteVariablesClick()
{
    OnStorageData();
    SCalculatedAnswerItem* answer = CalculatedAnswerOnShow();
    if (!answer)
        return;
    const int n = DatasetCount(m_pEditFrame.get());
    if (lf::qt::MessageDlg("Do you want to delete e few values?", lf::qt::MsgKind::Confirmation,
                           lf::qt::MsgButtons::YesNo) != lf::qt::mrYes)
        return;
    DeleteLastDatasets(*answer, n);
    m_DataStorage.GetItemsPtr2()->SetModified(true);
    RerenderAnswers(true);
}

void Tm_MainFrm::CalculateUpdateClick()
{
    OnStorageData();
    SCalculatedAnswerItem* answer = CalculatedAnswerOnShow();
    if (!answer)
        return;
    RegenerateOutOfRangeValues(*answer);
    m_DataStorage.GetItemsPtr2()->SetModified(true);
    RerenderAnswers(true);
}

void Tm_MainFrm::CalculateClick()
{
    OnStorageData();
    auto* frame = FrameAs<TCCalculatedEditAnswerFrame>(m_pEditFrame.get());
    if (!frame)
        return;
    QPlainTextEdit* preview = frame->Form().m_pPreviewStr;
    preview->clear();
    SCalculatedAnswerItem* answer = CalculatedAnswerOnShow();
    if (!answer)
        return;
    for (const std::string& line : pages::CalculatePreview(m_FormulaManager, *answer))
        preview->appendPlainText(ToQString(line));
    QTextCursor cursor = preview->textCursor();
    cursor.movePosition(QTextCursor::Start);
    preview->setTextCursor(cursor);
    RerenderAnswers(true);
}

// ---------------------------------------------------------------------------------------------------------
// The Marked box

void Tm_MainFrm::m_MarkChekClick()
{
    CItemsArray2& items = *m_DataStorage.GetItemsPtr2();
    CBaseItem* item = items.GetCurrentItem();
    if (!item)
        return;
    const bool checked = ui->m_MarkChek->isChecked();
    if (checked == item->IsMarked())
        return;
    item->SetStatus(qsMarked, checked);
    items.SetModified(true);
    m_FormManager.OnUpdateDate(EFormTarget::ListWindow, EFormEvent::MarkChanged, SFormRecord(item));
}
