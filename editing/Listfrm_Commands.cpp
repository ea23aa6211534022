// The commands of the list window's bars that do not go through the clipboard: find and Only Marked,
// Power Search, Delete Rows, Empty Trash, Undo and Redo, Renumber, the font and picture tools, Remove
// Duplicates, the new-question kind menu and the hidden Delete question button.
#include "editing/FilterExfrm.h"
#include "editing/KindMenu.h"
#include "editing/ListTable.h"
#include "editing/Listfrm.h"
#include "model/collection/Itemsarray.h"
#include "model/items/Datatypes.h"
#include "model/support/Log.h"
#include "model/support/Prefs.h"
#include "platform/qt/Dialogs.h"
#include "platform/qt/EventRules.h"
#include "platform/qt/Toolbars.h"
#include "ui_Listfrm.h"
#include "windows/BookReworks.h"
#include "windows/PhaseTraits.h"
#include "windows/dialogs/MoveToTrashAskDlg.h"
#include "windows/dialogs/Renumberdlg.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QTableView>

using namespace lf::list;
using lf::qt::MsgButtons;
using lf::qt::MsgKind;

namespace
{

constexpr const char* kNoMatch = "Your search text does not appear in any of the questions.";
// Logged when a delete or empty-trash command runs in a phase that does not edit the book.
constexpr const char* kNotInEditMode = "Tm_ListFrm::m_DeleteRecordBtnClick - no EditMode!";
constexpr const char* kMoveSelectedToTrash = "Deleting a question in the Trash will permanently delete it "
                                             "from the book. Are you sure you want to delete selected "
                                             "questions?";

// Returns true only for Yes; No and closing the dialog both give false.
bool Confirmed(const char* question)
{
    return lf::qt::CurrentDialogs().Message(MsgKind::Confirmation, question, MsgButtons::YesNo) ==
           lf::qt::mrYes;
}

} // namespace

void Tm_ListFrm::WireCommands()
{
    // Each button is connected through a lambda that calls the member function pointer it was
    // given.
    const auto bind = [this](QAbstractButton* button, void (Tm_ListFrm::*handler)())
    { connect(button, &QAbstractButton::clicked, this, [this, handler] { (this->*handler)(); }); };
    bind(ui->m_FindBtn, &Tm_ListFrm::m_FindBtnClick);
    // The find button, the Only Marked check box and Return in the find box all run the same
    // search.
    bind(ui->m_SelectedChek, &Tm_ListFrm::m_FindBtnClick);
    connect(ui->m_FindStr, &QLineEdit::returnPressed, this, &Tm_ListFrm::m_FindBtnClick);
    bind(ui->m_pFilterExBtn, &Tm_ListFrm::m_pFilterExBtnClick);
    bind(ui->m_DeleteRecordsBtn, &Tm_ListFrm::m_DeleteRecordsBtnClick);
    bind(ui->m_DeleteRecordBtn, &Tm_ListFrm::m_DeleteRecordBtnClick);
    bind(ui->m_UndoBtn, &Tm_ListFrm::m_UndoBtnClick);
    bind(ui->m_RedoBtn, &Tm_ListFrm::m_RedoBtnClick);
    bind(ui->m_ReNumber_Btn, &Tm_ListFrm::m_ReNumber_BtnClick);
    bind(ui->m_SelectBtn, &Tm_ListFrm::m_SelectBtnClick);
    bind(ui->m_UnselectBtn, &Tm_ListFrm::m_UnselectBtnClick);
    bind(ui->m_pNormalizeAllFontSizeBtn, &Tm_ListFrm::m_pNormalizeAllFontSizeBtnClick);
    bind(ui->m_ClearTrush_Btn, &Tm_ListFrm::m_ClearTrush_BtnClick);
    bind(ui->m_pConvertBMPImagesToPNGBtn, &Tm_ListFrm::m_pConvertBMPImagesToPNGBtnClick);
    bind(ui->m_pChangeImageScaleBtn, &Tm_ListFrm::m_pChangeImageScaleBtnClick);
    bind(ui->m_pSymbolsToImagesScaleBtn, &Tm_ListFrm::m_pSymbolsToImagesScaleBtnClick);
    bind(ui->m_pRemoveDuplicatesBtn, &Tm_ListFrm::m_pRemoveDuplicatesBtnClick);
    bind(ui->m_NewQuestionMenuBtn, &Tm_ListFrm::m_NewQuestionMenuBtnClick);
    // The menu is built from each kind row's newItem entry, and every entry creates a question of
    // its kind.
    m_pAddNewQuestionPopupMenu =
        MakeKindMenu(this, "m_pAddNewQuestionPopupMenu", &lf::commands::SKindMenuRow::newItem,
                     [this](EQuestionType kind) { NewQuestionOfKind(kind); });
    lf::qt::OfferDropDownWithItsCommand(*ui->m_NewQuestionMenuBtn, *ui->m_NewQuestion,
                                        *m_pAddNewQuestionPopupMenu);
}

// --- Find ---

void Tm_ListFrm::m_FindBtnClick()
{
    // Ignored while the window sets its own controls (RefreshAfterSearch and ResetSearch hold the
    // flag), so filling them starts no search.
    if (m_bUpdatingControls)
        return;
    bool told = false;
    if (!m_Items.Search(ui->m_FindStr->text().toStdString(), ui->m_SelectedChek->isChecked(), true, true,
                        true, true, true))
    {
        // The collection has put the filter before the search back; the find box shows it again.
        lf::qt::ShowMessage(kNoMatch);
        told = true;
        SyncFindControls();
    }
    // This is a second check: even after the filter was put back, no row may be listed.
    if (m_Items.GetGridCount() < 1)
    {
        // Even the filter before lists nothing: every question of the chapter view.
        if (!told)
            lf::qt::ShowMessage(kNoMatch);
        // Clears the find box and the check box without searching again. The empty search then
        // lists every question.
        ResetSearch(false);
        m_Items.Search(std::string(), false, true, true, true, true, true);
    }
    // The table is refilled on every path, after a failed search too.
    RefreshAfterSearch();
}

void Tm_ListFrm::RefreshAfterSearch()
{
    // The loading panel is shown and raised before the slow refill and hidden at the end.
    m_pLoadingDataPanel->show();
    m_pLoadingDataPanel->raise();
    PlaceLoadingPanel();
    m_FormManager.OnUpdateDate(EFormTarget::MainWindow, EFormEvent::ShowLast);
    {
        // The flag is held only for this block, so the handlers the refill sets off run no search.
        const lf::qt::ScopedFlag updating(m_bUpdatingControls);
        OnUpdateCells();
        // Rows the search hides lose their highlight, as after any reload: they come back plain.
        KeepSelectionToShownRows();
        OnUpdateActiveQuestion(-1, true);
        OnUpdateMultiChangesCtrl(false);
    }
    QTableView* view = ui->m_TableView;
    // Focus is given only to a table that is shown and enabled.
    if (view->isVisible() && view->isEnabled())
        view->setFocus();
    UpdateButtons();
    m_pLoadingDataPanel->hide();
}

void Tm_ListFrm::ResetSearch(bool find)
{
    {
        const lf::qt::ScopedFlag updating(m_bUpdatingControls);
        ui->m_SelectedChek->setChecked(false);
        ui->m_FindStr->clear();
        m_Items.Search(std::string(), false, false, true, true, true, true);
    }
    // With find true the cleared search is applied through the normal find path.
    if (find)
        m_FindBtnClick();
}

void Tm_ListFrm::m_pFilterExBtnClick()
{
    Tm_pFilterExFrm dialog(this);
    // Only the dialog's kFind result searches. Its query replaces the find box text, as if typed
    // there.
    if (lf::qt::CurrentDialogs().RunModal(dialog) != Tm_pFilterExFrm::kFind)
        return;
    ui->m_FindStr->setText(QString::fromStdString(dialog.Query()));
    m_FindBtnClick();
}

// --- Delete Rows, Empty Trash and Delete question ---

void Tm_ListFrm::ShowAllQuestionsAfterTrash()
{
    // Every chapter and every question are shown. If First finds no question, a new
    // multiple-choice question is added so the list is not empty.
    m_Items.SetActiveCategory(kAllCategoriesID, false);
    m_Items.SetCurrentView(EViewFilter::All, true);
    if (!m_Items.First())
        m_Items.AddNewItem(EQuestionType::qtMultipleChoice, nullptr, -1, -1);
    FillChapterLists();
    m_FormManager.OnUpdateDate(EFormTarget::MainWindow, EFormEvent::ItemsDeleted);
    ui->m_TableView->setFocus();
}

void Tm_ListFrm::m_DeleteRecordsBtnClick()
{
    // Outside a phase that edits the book, the command only logs and refreshes the buttons.
    if (!PhaseTraitsOf(Phase()).editsBook)
    {
        WriteLog(kNotInEditMode);
        UpdateButtons();
        return;
    }
    const bool inTrash = m_Items.GetActiveCategory() == kTrashCategoryID;
    // In the Trash a plain Yes/No is asked. Elsewhere AskMoveToRecycleBin decides, given the
    // preferences.
    if (inTrash ? Confirmed("Do you want to delete the selected questions?")
                : AskMoveToRecycleBin(m_Prefs, kMoveSelectedToTrash, this))
        DeleteSelectedRows();
    UpdateButtons();
}

void Tm_ListFrm::m_ClearTrush_BtnClick()
{
    // Checked in order: not editing logs; an empty Trash in the Trash view only says so; otherwise
    // the trash is emptied after a Yes.
    if (!PhaseTraitsOf(Phase()).editsBook)
        WriteLog(kNotInEditMode);
    else if (m_Items.GetActiveCategory() == kTrashCategoryID && m_Items.GetTrashCount() == 0)
        lf::qt::ShowMessage("Trash is empty");
    else if (Confirmed("Do you want to empty the trash?") && m_Items.EmptyTrash())
    {
        lf::qt::ShowMessage("Trash emptied successfully.");
        // In the Trash view, or when the sequence count is 0 or less, the list changes to every
        // question.
        if (m_Items.GetActiveCategory() == kTrashCategoryID || m_Items.GetSequenceCount() <= 0)
            ShowAllQuestionsAfterTrash();
    }
    UpdateButtons();
}

void Tm_ListFrm::m_DeleteRecordBtnClick()
{
    // The main window deletes the current question; this window only sends the event and updates
    // its buttons.
    m_FormManager.OnUpdateDate(EFormTarget::MainWindow, EFormEvent::DeleteCurrent);
    UpdateButtons();
}

// --- Undo and Redo ---

void Tm_ListFrm::RefreshAfterHistoryStep(const char* command, bool acted, std::int32_t recordIndex,
                                         bool refreshAll)
{
    // A step that did nothing refreshes nothing; the callers still update the buttons.
    if (!acted)
        return;
    if (refreshAll)
    {
        // The last question in the Trash came back: the emptied Trash view gives way to every question, as
        // after Delete Rows there, never to a view of nothing.
        if (m_Items.GetActiveCategory() == kTrashCategoryID && m_Items.GetTrashCount() == 0)
            ShowAllQuestionsAfterTrash();
        else
            m_CategoryListChange(ui->m_CategoryList->currentIndex());
        return;
    }
    // By the record, not the row: questions inserted above may have moved it down the list.
    CBaseItem* item = m_Items.GetRecord(recordIndex);
    if (!item)
    {
        WriteLog(std::string(command) + "() - pBaseItem == NULL");
        return;
    }
    OnUpdateItemRow(item);
    // The main window shows the question as it is now when it is the one on show ("#" after a Renumber
    // taken back, for one).
    m_FormManager.OnUpdateDate(EFormTarget::MainWindow, EFormEvent::QuestionChanged, item);
}

void Tm_ListFrm::m_UndoBtnClick()
{
    // The main window runs the book's one history: what is being typed there is a step before the rest.
    if (m_FormManager.StepHistoryInMainWindow(false))
    {
        // The main window took the step, so the list's own history stays as it is.
        UpdateButtons();
        return;
    }
    std::int32_t recordIndex = -1;
    bool refreshAll = false;
    // Undo fills in the record that changed, or asks for a full refresh through refreshAll.
    const bool acted = m_Items.Undo(recordIndex, refreshAll);
    RefreshAfterHistoryStep("Tm_ListFrm::m_UndoBtnClick", acted, recordIndex, refreshAll);
    UpdateButtons();
}

void Tm_ListFrm::m_RedoBtnClick()
{
    if (m_FormManager.StepHistoryInMainWindow(true))
    {
        UpdateButtons();
        return;
    }
    std::int32_t recordIndex = -1;
    bool refreshAll = false;
    const bool acted = m_Items.Redo(recordIndex, refreshAll);
    RefreshAfterHistoryStep("Tm_ListFrm::m_UndoBtnClick", acted, recordIndex, refreshAll);
    m_FormManager.OnUpdateDate(EFormTarget::MainWindow, EFormEvent::Nothing);
    UpdateButtons();
}

// --- Renumber ---

void Tm_ListFrm::m_ReNumber_BtnClick()
{
    Tm_pRenumberDlg dialog(this);
    // Only the dialog's kRenumber result renumbers.
    if (lf::qt::CurrentDialogs().RunModal(dialog) != Tm_pRenumberDlg::kRenumber)
        return;
    // Start number, step and layer text come from the dialog and are applied to the selected
    // questions.
    m_Items.RenumberSelectedItems(dialog.m_pStartNum()->value(), dialog.m_pStepNum()->value(),
                                  dialog.m_pLayerStr()->text().toStdString());
    m_FormManager.OnUpdateDate(EFormTarget::MainWindow, EFormEvent::LayerChanged);
    // The event names the column that is redrawn for the selected rows; the rest of the table
    // stays as it is.
    RefreshColumnOfSelectedRows(EFormEvent::LayerChanged);
    UpdateButtons();
    OnUpdateMultiChangesCtrl(false);
}

// --- Marks ---

void Tm_ListFrm::m_SelectBtnClick()
{
    MarkSelectedRows(true);
}

void Tm_ListFrm::m_UnselectBtnClick()
{
    MarkSelectedRows(false);
}

void Tm_ListFrm::MarkSelectedRows(bool mark)
{
    // Sets or clears the mark through the collection. The main window and the mark column of the
    // selected rows are then refreshed.
    m_Items.SetSelectionForGreedList(mark);
    m_FormManager.OnUpdateDate(EFormTarget::MainWindow, EFormEvent::MarkChanged);
    RefreshColumnOfSelectedRows(EFormEvent::MarkChanged);
    UpdateButtons();
}

// --- The font and picture tools ---

void Tm_ListFrm::AfterBookRework()
{
    // Refilters the list and tells the main window, since the tools change questions in place.
    m_RefilterBtnClick();
    m_FormManager.OnUpdateDate(EFormTarget::MainWindow, EFormEvent::Nothing);
    OnUpdateMultiChangesCtrl(false);
}

void Tm_ListFrm::m_pNormalizeAllFontSizeBtnClick()
{
    if (!Confirmed("Dimensions of all fonts will be changed to the default size.\nDo you want to continue?"))
        return;
    // Each tool runs only when m_pBookReworks is set, but the refresh after it runs either way.
    if (m_pBookReworks)
        m_pBookReworks->NormalizeFontsOfSelectedItems();
    AfterBookRework();
}

void Tm_ListFrm::m_pConvertBMPImagesToPNGBtnClick()
{
    if (m_pBookReworks)
        m_pBookReworks->ConvertBmpImagesToPng(true);
    AfterBookRework();
}

void Tm_ListFrm::m_pChangeImageScaleBtnClick()
{
    if (m_pBookReworks)
        m_pBookReworks->ScaleUnscaledImages(true);
    AfterBookRework();
}

void Tm_ListFrm::m_pSymbolsToImagesScaleBtnClick()
{
    if (m_pBookReworks)
        m_pBookReworks->SymbolsToImages(true);
    AfterBookRework();
}

// --- Remove Duplicates ---

void Tm_ListFrm::m_pRemoveDuplicatesBtnClick()
{
    if (!Confirmed("All duplicate questions will be moved to the trash.\nDo you wish to continue?"))
        return;
    // A result of 0 or less shows a message and refreshes nothing.
    const std::int32_t moved = m_Items.RemoveDuplicates();
    if (moved <= 0)
    {
        lf::qt::ShowMessage("Duplicates not found.");
        return;
    }
    // For example, 3 moved gives "3 - duplicates moved to trash."
    lf::qt::ShowMessage(std::to_string(moved) + " - duplicates moved to trash.");
    m_FormManager.OnUpdateDate(EFormTarget::MainWindow, EFormEvent::ItemsDeleted);
}

// --- New question of a kind ---

void Tm_ListFrm::m_NewQuestionMenuBtnClick()
{
    // The kind menu opens just under the m_NewQuestion button.
    m_pAddNewQuestionPopupMenu->popup(lf::qt::PopupPlaceUnder(*ui->m_NewQuestion));
}

void Tm_ListFrm::NewQuestionOfKind(EQuestionType kind)
{
    const std::int32_t code = QuestionTypeCode(kind);
    // The record points to the local code, which stays valid only while this call runs.
    m_FormManager.OnUpdateDate(EFormTarget::MainWindow, EFormEvent::NewOfKind, SFormRecord(&code));
    UpdateButtons();
}
