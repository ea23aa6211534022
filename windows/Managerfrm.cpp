/*
 * Delivers the form manager's events to the registered list window or main window. OnUpdateDate
 * hands each event to the trace first, then by target to ToListWindow or ToMainWindow, which turn
 * each event code into at most one receiver call. The list window's placement defaults return what
 * the caller keeps and move nothing.
 */
#include "windows/Managerfrm.h"

#include "model/items/Datatypes.h"
#include "model/support/Log.h"
#include "model/support/Prefs.h"

IListWindow::~IListWindow() = default;

SWindowPlacement IListWindow::GetPlacement(const SWindowPlacement& kept) const
{
    return kept;
}

void IListWindow::SetPlacement(const SWindowPlacement&) {}

IMainWindowReceiver::~IMainWindowReceiver() = default;

namespace
{

void ToMainWindow(IMainWindowReceiver& main, EFormEvent event, const SFormRecord& record)
{
    switch (event)
    {
    case EFormEvent::Reload:
        // Reload without a chapter value is logged and dropped rather than dereferenced.
        if (!record.value)
        {
            WriteLog("FormManager OnUpdateDate - recordNum == NULL");
            return;
        }
        main.SelectChapterFromList(*record.value);
        return;
    case EFormEvent::NewOfCurrentKind:
        main.NewQuestionOfCurrentKind(0);
        return;
    case EFormEvent::NewOfKind:
        // The list window passes the kind by its code.
        if (const std::optional<EQuestionType> kind =
                record.value ? QuestionTypeFromCode(*record.value) : std::nullopt)
            main.NewQuestionOfKind(*kind, 0);
        return;
    case EFormEvent::Refilter:
        main.OnRefilterRequest();
        return;
    case EFormEvent::DeleteCurrent:
        main.DeleteCurrentQuestion();
        return;
    case EFormEvent::ItemsDeleted:
        main.OnItemsChanged();
        return;
    case EFormEvent::Sort:
        main.OnSortRequest();
        return;
    case EFormEvent::ListClosed:
        main.OnListWindowClosed();
        return;
    default:
        // Every field change (4 to 11) reaches the same receiver with only the item, so the main
        // window is not told which field changed. Show requests pass the event itself.
        if (IsFieldChange(event))
            main.OnItemFieldChanged(record.item);
        else if (IsShowRequest(event))
            main.OnShowFieldRequest(event);
        return; // Nothing, RowChanged and ClipboardChanged ask nothing of the main window
    }
}

void ToListWindow(IListWindow& list, EFormEvent event, const SFormRecord& record)
{
    // For the list, Reload reloads everything and ignores the record.
    if (event == EFormEvent::Reload)
        list.ReloadAll();
    else if (event == EFormEvent::Nothing)
        list.IgnoreUpdate();
    else if (event == EFormEvent::RowChanged)
    {
        // Row and cell updates need an item, and a null one is dropped. Events with no branch
        // here, NewOfCurrentKind to ListClosed, never reach the list.
        if (record.item)
            list.OnUpdateItemRow(record.item);
    }
    else if (IsFieldChange(event))
    {
        if (record.item)
            list.OnUpdateItemCell(event, record.item);
    }
    else if (IsShowRequest(event))
        list.OnUpdateActiveQuestionByAction(event);
    else if (event == EFormEvent::ClipboardChanged)
        list.RefreshSelectionAndButtons();
}

} // namespace

void FormManager::OnUpdateDate(EFormTarget target, EFormEvent event, SFormRecord record) const
{
    // The trace runs before the checks for registration and visibility, so it also sees events
    // that are then dropped.
    if (m_Trace)
        m_Trace(target, event, record);
    if (target == EFormTarget::ListWindow)
    {
        // A hidden list, or no registered list, receives nothing. The event is not queued for
        // later.
        if (m_pList && m_pList->IsListVisible())
            ToListWindow(*m_pList, event, record);
    }
    else if (target == EFormTarget::MainWindow && m_pMain)
        ToMainWindow(*m_pMain, event, record);
}
