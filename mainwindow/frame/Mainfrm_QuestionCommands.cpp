// The question commands of the Edit phase: new questions of a kind or of the current kind, duplicates,
// duplicates into another kind, conversion in place and deletion, with the kind menus of the edit toolbar.
// Each stores the editors first, works on the book through the collection (windows/
// QuestionCommands.h holds the placement rules), and ends by showing the question pane and reloading the
// list window.
#include "editing/KindMenu.h"
#include "mainwindow/frame/Mainfrm.h"
#include "model/items/Datatypes.h"
#include "platform/qt/Dialogs.h"
#include "platform/qt/EventRules.h"
#include "ui_Mainfrm.h"
#include "windows/QuestionCommands.h"
#include "windows/dialogs/MoveToTrashAskDlg.h"

#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include <utility>

namespace
{

using lf::qt::MessageDlg;
using lf::qt::MsgButtons;
using lf::qt::MsgKind;

} // namespace

void Tm_MainFrm::CreateQuestionCommandMenus()
{
    m_pAddNewQuestionPopupMenu =
        MakeKindMenu(this, "m_pAddNewQuestionPopupMenu", &lf::commands::SKindMenuRow::newItem,
                     [this](EQuestionType kind) { NewQuestionOfKind(kind, 1); });
    m_pDuplicatePopupMenu =
        MakeKindMenu(this, "m_pDuplicatePopupMenu", &lf::commands::SKindMenuRow::duplicateItem,
                     [this](EQuestionType kind) { DuplicateToKind(kind); });
    m_pConvertPopupMenu = MakeKindMenu(this, "m_pConvertPopupMenu", &lf::commands::SKindMenuRow::convertItem,
                                       [this](EQuestionType kind) { ConvertToKind(kind); });
    // The same three menus hang in the Edit menu after New Duplicate Question, where the keyboard reaches
    // them (Alt+E, then K, I or O); they show there when the arrows show on the edit toolbar.
    const std::pair<QMenu*, const char*> inEditMenu[] = {
        {m_pAddNewQuestionPopupMenu, "New Question of &Kind"},
        {m_pDuplicatePopupMenu, "Duplicate &Into"},
        {m_pConvertPopupMenu, "C&onvert To"}};
    for (const auto& [menu, title] : inEditMenu)
    {
        menu->setTitle(QString::fromUtf8(title));
        ui->Edit1->insertMenu(ui->Delete1, menu);
    }
    ui->m_NewRecordDropDownBtn->setMenu(m_pAddNewQuestionPopupMenu);
    ui->m_DuplicateRecordDropDownBtn->setMenu(m_pDuplicatePopupMenu);
    ui->m_ConvertRecordDropDownBtn->setMenu(m_pConvertPopupMenu);
    // The button part runs the command, the arrow drops the menu down.
    for (QAction* action :
         {ui->m_NewRecordDropDownBtn, ui->m_DuplicateRecordDropDownBtn, ui->m_ConvertRecordDropDownBtn})
        if (auto* button = qobject_cast<QToolButton*>(ui->m_pToolbar2Panel->widgetForAction(action)))
            button->setPopupMode(QToolButton::MenuButtonPopup);

    const auto bind = lf::qt::ActionBinder(this);
    for (QAction* action : {ui->m_NewRecordBtn, ui->m_NewRecordDropDownBtn, ui->NewQuestion1})
        bind(action, &Tm_MainFrm::m_NewRecordBtnClick);
    for (QAction* action : {ui->m_DuplicateRecordBtn, ui->m_DuplicateRecordDropDownBtn, ui->NewCopyQuestion1})
        bind(action, &Tm_MainFrm::m_DuplicateRecordBtnClick);
    bind(ui->m_ConvertRecordDropDownBtn, &Tm_MainFrm::m_ConvertRecordDropDownBtnClick);
    for (QAction* action : {ui->m_DeleteRecordBtn, ui->Delete1})
        bind(action, &Tm_MainFrm::DeleteCurrentQuestion);
}

void Tm_MainFrm::ShowQuestionAndSyncList(bool focus)
{
    SetActiveView(EView::Question, EViewPart::Pane, focus);
    SyncListView(EFormEvent::Reload, false);
}

void Tm_MainFrm::NewQuestionOfKind(EQuestionType kind, int flag)
{
    OnStorageData();
    {
        const lf::qt::ScopedFlag updating(m_bUpdating);
        if (!lf::commands::AddNewQuestions(*m_DataStorage.GetItemsPtr2(), kind, IsListWindowVisible()))
            return;
        ShowQuestionAndSyncList(flag != 0);
    }
    // Once the new question is on show: the notice takes the keys until it is closed, then gives them
    // back to the new question.
    if (KindTraitsOf(kind).warnsWhenMade && !m_bClozeWarningShown)
    {
        m_bClozeWarningShown = true;
        lf::qt::CurrentDialogs().Notice(this, MsgKind::Warning, lf::commands::kClozeWarning);
    }
}

void Tm_MainFrm::NewQuestionOfCurrentKind(int flag)
{
    NewQuestionOfKind(lf::commands::CurrentKind(*m_DataStorage.GetItemsPtr2()), flag);
}

void Tm_MainFrm::m_NewRecordBtnClick()
{
    NewQuestionOfCurrentKind(1);
}

void Tm_MainFrm::m_DuplicateRecordBtnClick()
{
    OnStorageData();
    const lf::qt::ScopedFlag updating(m_bUpdating);
    if (!lf::commands::DuplicateCurrentQuestion(*m_DataStorage.GetItemsPtr2()))
        return;
    ShowQuestionAndSyncList(true);
}

void Tm_MainFrm::DuplicateToKind(EQuestionType kind)
{
    OnStorageData();
    const lf::qt::ScopedFlag updating(m_bUpdating);
    CItemsArray2& items = *m_DataStorage.GetItemsPtr2();
    if (!items.GetCurrentItem())
        return;
    // Every question the duplicate made (a matching question gives one per pair) can be taken back.
    const std::int32_t recordsBefore = items.GetCount();
    const std::int32_t shown = items.GetRecordIndex(items.GetCurrentItem());
    if (!items.ConvertCurrentItemTo(kind, /*inPlace=*/false))
        return;
    for (std::int32_t record = recordsBefore; record < items.GetCount(); ++record)
        items.GetBackupItem().PushRecordAdded(record, shown);
    ShowQuestionAndSyncList(true);
}

void Tm_MainFrm::ConvertToKind(EQuestionType kind)
{
    OnStorageData();
    if (MessageDlg(lf::commands::kConvertQuestion, MsgKind::Confirmation, MsgButtons::YesNo) != lf::qt::mrYes)
        return;
    const lf::qt::ScopedFlag updating(m_bUpdating);
    CItemsArray2& items = *m_DataStorage.GetItemsPtr2();
    CBaseItem* current = items.GetCurrentItem();
    if (!current)
        return;
    // The question as it was goes into the history, so Undo brings it back in its old kind.
    const bool otherKind = current->GetQuestionType() != kind;
    CItemsArray2::SWholeChange step = items.BeginWholeChange(otherKind ? current : nullptr);
    if (!items.ConvertCurrentItemTo(kind, /*inPlace=*/true))
        return;
    items.PushWholeChange(std::move(step));
    ShowQuestionAndSyncList(true);
}

void Tm_MainFrm::m_ConvertRecordDropDownBtnClick()
{
    MessageDlg(lf::commands::kConvertButtonNotice, MsgKind::Warning, MsgButtons::Ok);
}

void Tm_MainFrm::DeleteCurrentQuestion()
{
    OnStorageData();
    CItemsArray2& items = *m_DataStorage.GetItemsPtr2();
    const CBaseItem* current = items.GetCurrentItem();
    if (!current)
        return;
    if (current->TestStatus(qsInTrash))
    {
        if (MessageDlg(lf::commands::kDeleteFromTrashQuestion, MsgKind::Confirmation, MsgButtons::YesNo) !=
            lf::qt::mrYes)
            return;
        if (!items.DeleteCurrentItem())
        {
            MessageDlg(lf::commands::kCannotDelete, MsgKind::Error, MsgButtons::Ok);
            return;
        }
    }
    else
    {
        if (!AskMoveToRecycleBin(m_Prefs, lf::commands::kMoveToTrashQuestion, this))
            return;
        if (!items.DeleteCurrentItem())
        {
            MessageDlg(lf::commands::kCannotMoveToTrash, MsgKind::Error, MsgButtons::Ok);
            return;
        }
    }
    if (items.GetSequenceCount() <= 0)
        ClearFilterAndRefresh();
    ShowQuestionAndSyncList(true);
}
