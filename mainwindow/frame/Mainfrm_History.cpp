// The book's history in the Edit phase: Undo and Redo from the toolbar, the Edit menu, the keys and the
// list window; whether each would act; and where a step leaves the user: the question it changed on show,
// in the view and the field (or the cell) where the change was made.
#include "mainwindow/frame/Mainfrm.h"
#include "model/collection/Itemsarray.h"
#include "model/items/Datatypes.h"
#include "platform/qt/EventRules.h"
#include "platform/qt/QtText.h"
#include "ui_Mainfrm.h"

#include <QAbstractItemView>

#include <optional>

void Tm_MainFrm::CreateHistoryCommands()
{
    const auto bind = lf::qt::ActionBinder(this);
    bind(ui->m_UndoBtn, &Tm_MainFrm::m_UndoBtnClick);
    bind(ui->Undo1, &Tm_MainFrm::m_UndoBtnClick);
    bind(ui->m_RedoBtn, &Tm_MainFrm::m_RedoBtnClick);
    bind(ui->Redo1, &Tm_MainFrm::m_RedoBtnClick);
}

void Tm_MainFrm::m_UndoBtnClick()
{
    TakeBackBookChange(false);
}

void Tm_MainFrm::m_RedoBtnClick()
{
    TakeBackBookChange(true);
}

bool Tm_MainFrm::StepHistory(bool redo)
{
    // Outside the phase that edits the book the pane holds no typing, and the list steps alone.
    if (!m_DataStorage.IsBookLoaded() || !PhaseTraits().editsBook)
        return false;
    TakeBackBookChange(redo);
    return true;
}

std::optional<bool> Tm_MainFrm::HistoryWouldStep(bool redo) const
{
    if (!m_DataStorage.IsBookLoaded() || !PhaseTraits().editsBook)
        return std::nullopt;
    // A typing run not stored yet is a step of its own: Undo takes it back, and storing it leaves Redo
    // nothing to do again.
    if (m_TypingRun.IsOpen())
        return !redo;
    const CBackupItem& history = m_DataStorage.GetItemsPtr2()->GetBackupItem();
    return redo ? history.CanRedo() : history.CanUndo();
}

void Tm_MainFrm::RefreshHistoryCommands()
{
    const bool undo = HistoryWouldStep(false).value_or(false);
    const bool redo = HistoryWouldStep(true).value_or(false);
    for (QAction* action : {ui->m_UndoBtn, ui->Undo1})
        action->setEnabled(undo);
    for (QAction* action : {ui->m_RedoBtn, ui->Redo1})
        action->setEnabled(redo);
    if (m_pListWindow)
        m_pListWindow->RefreshHistoryButtons();
}

void Tm_MainFrm::TakeBackBookChange(bool redo)
{
    if (!m_DataStorage.IsBookLoaded() || !PhaseTraits().editsBook)
        return;
    // A typing run in progress becomes a step of its own first: Undo takes it back before anything older.
    {
        const lf::qt::ScopedFlag storingBeforeStep(m_bStoringBeforeStep);
        OnStorageData();
    }
    const lf::qt::ScopedFlag updating(m_bUpdating);
    CItemsArray2& items = *m_DataStorage.GetItemsPtr2();
    CBackupItem& history = items.GetBackupItem();
    const SItemInfo* entry = redo ? history.EntryToRedo() : history.EntryToUndo();
    if (!entry)
        return;
    // An added question taken back gives way to the question that was on show when it was added.
    std::int32_t shown = entry->RecordIndex;
    if (!redo && entry->Action == ebatRecordAdded && entry->OldValue >= 0)
        shown = entry->OldValue;
    // The view where the change was made; a step that names none keeps the view on show.
    SCaretPlace place = entry->Place;
    if (redo && !place.fieldDoneAgain.empty())
        place.field = place.fieldDoneAgain;
    EView view = IsQuestionView(m_ActiveView) ? m_ActiveView : EView::Question;
    if (place.view >= 0 && IsQuestionView(static_cast<EView>(place.view)))
        view = static_cast<EView>(place.view);
    std::int32_t record = -1;
    bool refreshAll = false;
    if (!(redo ? items.Redo(record, refreshAll) : items.Undo(record, refreshAll)))
        return;
    ShowAfterStep(shown, record, view, place);
}

void Tm_MainFrm::ShowAfterStep(std::int32_t shown, std::int32_t record, EView view, const SCaretPlace& place)
{
    CItemsArray2& items = *m_DataStorage.GetItemsPtr2();
    // The question the step changed is shown: a chapter or a search on view that does not hold it gives
    // way to every question first. A question the step took away leaves the one on show, or the first. A
    // step that leaves the sequence empty (the last question of the style's kind converted to another, or
    // taken back) keeps on show the question it would show, as the Convert did: a new blank question made
    // here would be in no step, so Undo could never take the book back to where it was. A chapter or a
    // search that the step left empty gives way to every question first, as after a list command.
    items.Refilter(false);
    const CBaseItem* target = items.GetRecord(shown);
    if (!target || target->TestStatus(qsDeleted) || target->TestStatus(qsInTrash))
        target = items.GetRecord(record);
    bool widened = WidenViewToHold(target);
    if (items.GetSequenceCount() <= 0)
        widened = WidenEmptyView() || widened;
    if (items.GetSequenceCount() <= 0 && !items.HoldOnShow(items.GetRecord(shown)) &&
        !items.HoldOnShow(items.GetRecord(record)))
        ClearFilterAndRefresh();
    else
    {
        if (!items.SetCurrentItem(items.GetRecord(shown)) && !items.SetCurrentItem(items.GetRecord(record)) &&
            !items.RestoreCurrentItem())
            items.First();
        if (widened)
            OnUpdateForm(CViewParts::All(), true);
    }
    // The view with the page and the field (or the cell) where the change was made.
    if (view == EView::Answers && place.page >= 0)
        m_CalculatedPage = place.page;
    SetActiveView(view, EViewPart::Pane, /*redraw=*/false);
    // The page of answers and the unit where the change was made, so the caret goes into its field there
    // and not into the field of the same name on the first page.
    if (view == EView::Answers && (place.answerPage > 0 || place.unitPage > 0))
    {
        if (place.answerPage > 0 && place.answerPage <= m_Paging.m_LastAnswerPage)
            m_Paging.m_AnswerPage = place.answerPage;
        if (place.unitPage > 0 && place.unitPage <= m_Paging.m_UnitCount)
            m_Paging.m_UnitPage = place.unitPage;
        RerenderAnswers(false);
    }
    if (!place.field.empty())
        for (QWidget* control : findChildren<QWidget*>(lf::qt::ToQString(place.field)))
            if (control->isVisibleTo(this) && control->isEnabled())
            {
                control->setFocus(Qt::OtherFocusReason);
                if (auto* table = qobject_cast<QAbstractItemView*>(control); table && place.row >= 0)
                {
                    const QModelIndex cell = table->model()->index(place.row, place.column);
                    table->setCurrentIndex(cell);
                    table->scrollTo(cell);
                }
                break;
            }
    SyncListView(EFormEvent::Reload, false);
}
