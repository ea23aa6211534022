// The main window's side of the list window: showing and hiding it with the placements, the List View
// button, keeping the list's row in step, and the receivers of the list window's notifications.
#include "mainwindow/frame/Mainfrm.h"
#include "model/support/Log.h"
#include "platform/qt/Dialogs.h"
#include "platform/qt/EventRules.h"
#include "ui_Mainfrm.h"

bool Tm_MainFrm::IsListWindowVisible() const
{
    return m_pListWindow && m_pListWindow->IsListVisible();
}

// The option that says whether a session of the current phase starts with the list window; the Test
// phase has none.
void Tm_MainFrm::RememberListWindow(bool shown)
{
    if (bool CPrefs::*option = PhaseTraits().listOption)
        m_Prefs.*option = shown;
}

void Tm_MainFrm::SyncListView(EFormEvent event, bool focusBack)
{
    if (!IsListWindowVisible())
        return;
    m_FormManager.OnUpdateDate(EFormTarget::ListWindow, event);
    if (focusBack && !isActiveWindow())
        activateWindow();
    OnUpdateForm(EViewPart::ChapterList, false);
}

void Tm_MainFrm::ShowListWindow(bool remember)
{
    if (!m_pListWindow || m_pListWindow->IsListVisible())
        return;
    SaveWindowPlacement();
    // Both windows take their places before the list shows: a window placed once it is on screen, but
    // before the window manager has framed it, would lose its title bar above the screen.
    ApplyWindowPlacement(/*besideList=*/true);
    m_pListWindow->ShowList();
    const bool shown = m_pListWindow->IsListVisible();
    ui->m_ListBtn->setChecked(shown);
    if (ui->m_pListViewMenuItem->isVisible())
        ui->m_pListViewMenuItem->setChecked(shown);
    if (remember)
        RememberListWindow(true);
}

void Tm_MainFrm::HideListWindow(bool remember, bool force)
{
    if (!m_pListWindow || (!m_pListWindow->IsListVisible() && !force))
        return;
    SaveWindowPlacement();
    if (m_pListWindow->IsListVisible())
        m_pListWindow->HideList();
    ui->m_ListBtn->setChecked(false);
    if (ui->m_pListViewMenuItem->isVisible())
        ui->m_pListViewMenuItem->setChecked(false);
    ApplyWindowPlacement(IsListWindowVisible());
    if (remember)
        RememberListWindow(false);
}

void Tm_MainFrm::m_ListBtnClick()
{
    OnStorageData();
    if (IsListWindowVisible())
        HideListWindow(true, false);
    else
        ShowListWindow(true);
    const bool shown = IsListWindowVisible();
    ui->m_ListBtn->setChecked(shown);
    ui->m_pListViewMenuItem->setChecked(shown);
}

// --- Receivers of the list window's notifications ---

void Tm_MainFrm::SelectChapterFromList(std::int32_t chapterID)
{
    // The list window may act while the main window keeps the keyboard (a wheel turned over its box, a
    // click handled before the activation): the pane's typing goes to its question first.
    OnStorageData();
    const lf::qt::ScopedFlag updating(m_bUpdating);
    SelectChapter(chapterID);
}

void Tm_MainFrm::OnItemFieldChanged(CBaseItem* item)
{
    if (!item || item == m_DataStorage.GetItemsPtr2()->GetCurrentItem())
        OnUpdateForm(CViewParts::All(), false);
}

void Tm_MainFrm::OnShowFieldRequest(EFormEvent show)
{
    // The list window has made another question current already: the pane's typing goes to the question
    // the pane was loaded from.
    OnStorageData();
    if (show == EFormEvent::ShowAnswers || show == EFormEvent::ShowAnswersToo)
    {
        m_CalculatedPage = 1;
        SetActiveView(EView::Answers, CViewParts::All(), /*redraw=*/false);
    }
    else if (show == EFormEvent::ShowExplanation)
        SetActiveView(EView::Explanation, CViewParts::All(), /*redraw=*/false);
    else
        SetActiveView(EView::Question, CViewParts::All(), /*redraw=*/false);
}

void Tm_MainFrm::OnRefilterRequest()
{
    CItemsArray2& items = *m_DataStorage.GetItemsPtr2();
    items.Refilter(false);
    if (!items.RestoreCurrentItem())
        items.First();
    SetActiveView(m_ActiveView, EViewPart::Pane, /*redraw=*/false);
    SyncListView(EFormEvent::Reload, false);
}

void Tm_MainFrm::OnSortRequest()
{
    CItemsArray2& items = *m_DataStorage.GetItemsPtr2();
    items.SortItems();
    items.SetModified(true);
    items.Refilter(false);
    items.First();
    SetActiveView(m_ActiveView, EViewPart::Pane, /*redraw=*/false);
    SyncListView(EFormEvent::Reload, false);
}

void Tm_MainFrm::OnItemsChanged()
{
    CItemsArray2& items = *m_DataStorage.GetItemsPtr2();
    if (items.GetSequenceCount() <= 0)
        ClearFilterAndRefresh();
    else if (!items.GetCurrentItem() && !items.RestoreCurrentItem() && !items.First())
    {
        lf::qt::MessageDlg("It must not happen! Please send LogFile to software developers.",
                           lf::qt::MsgKind::Error, lf::qt::MsgButtons::Ok);
        WriteLog("CItemsArray::RestoreFilter() - It must not happen!");
    }
    SetActiveView(EView::Question, EViewPart::Pane, /*redraw=*/false);
    SyncListView(EFormEvent::Reload, false);
}

void Tm_MainFrm::OnListWindowClosed()
{
    if (ui->m_ListBtn->isVisible())
        HideListWindow(true, true);
}
