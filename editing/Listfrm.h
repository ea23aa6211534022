// The list window: every question of the open book's grid list as one table row, kept in step with the
// main window through the form manager, with the mark, the chapter and the "#" edited in place, whole
// rows selected in the row-number column, and the chapter boxes of its command panel.
#pragma once

#include "editing/rules/ListCells.h"
#include "windows/KeyRouting.h"
#include "windows/Managerfrm.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

class CBaseItem;
class CDataStorage;
class IBookReworks;
class CItemsArray2;
class IListPasteHost;
class CListCellDelegate;
class CListTableModel;
class CPrefs;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QTableView;
class QToolBar;

namespace Ui
{
class m_ListFrm;
}

class Tm_ListFrm final : public QWidget, public IListWindow
{
    Q_OBJECT

public:
    // The collection is the open book's; it tells the main window through the form manager.
    Tm_ListFrm(CItemsArray2& items, CPrefs& prefs, const FormManager& formManager, QWidget* parent = nullptr);
    ~Tm_ListFrm() override;

    // --- The main window's side ---
    bool IsListVisible() const override { return isVisible(); }
    void ShowList() override;
    void HideList() override;
    SWindowPlacement GetPlacement(const SWindowPlacement& kept) const override;
    void SetPlacement(const SWindowPlacement& placement) override;
    std::int32_t MinimumWidth() const override { return m_DesignMinWidth; }
    void ReloadAll() override;
    void IgnoreUpdate() override {}
    void OnUpdateItemRow(CBaseItem* item) override;
    void OnUpdateItemCell(EFormEvent field, CBaseItem* item) override;
    void OnUpdateActiveQuestionByAction(EFormEvent show) override;
    void RefreshSelectionAndButtons() override;
    void RefreshHistoryButtons() override;
    void ResetSearch(bool find) override;
    bool PasteShortcut() override;
    bool SelectAllRows() override;
    void m_ClearTrush_BtnClick() override;

    // --- What the owner hands in ---
    // The main window's reworks that the font and picture buttons start (not owned; null until set).
    void SetBookReworks(IBookReworks* reworks) { m_pBookReworks = reworks; }
    // The book storage that moves question sets and tables through the clipboard, and the main window that
    // parses pasted rich text (not owned; until they are given the clipboard commands only log).
    void SetClipboardServices(CDataStorage* storage, IListPasteHost* parser);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // A key that a button or box of the command bar leaves: the form's shortcuts (its key preview).
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private slots:
    // The chapter boxes and the two buttons beside the table.
    void m_CategoryListChange(int index);
    void m_RecordCategoryListChange(int index);
    void m_CategorySelectorListChange(int index);
    void m_RefilterBtnClick();
    void m_NewQuestionClick();
    void OnHeaderResized(int col, int oldWidth, int newWidth);

    // The clipboard commands (Listfrm_Clipboard.cpp).
    void m_CopyBtnClick();
    void m_CutBtnClick();
    void m_pEXCEL2MenuItemClick();
    void m_pEXCEL3MenuItemClick();
    void m_pFlashCardExchangeMenuItemClick();
    void m_pQuizletMenuItemClick();
    void m_PasteBtnClick();
    void m_pPasteMenuItemClick();
    void Pasteinto1Click();
    void m_pPasteFormArchiveMenuItemClick();
    void m_pExcelLFDdV3PasteMenuItemClick();
    void m_pExcel2PasteMenuItemClick();
    void m_pExcel3PasteMenuItemClick();
    void m_pFlashCardExchangePasteMenuItemClick();
    void m_pQuizletPasteMenuItemClick();
    void m_pParsePasteMenuItemClick();
    void m_pParsePasteWithPreviewMenuItemClick();

    // The commands of the bars (Listfrm_Commands.cpp).
    void m_FindBtnClick();
    void m_pFilterExBtnClick();
    void m_DeleteRecordsBtnClick();
    void m_UndoBtnClick();
    void m_RedoBtnClick();
    void m_ReNumber_BtnClick();
    // Mark or unmark the selected rows' questions.
    void m_SelectBtnClick();
    void m_UnselectBtnClick();
    void m_pNormalizeAllFontSizeBtnClick();
    void m_pConvertBMPImagesToPNGBtnClick();
    void m_pChangeImageScaleBtnClick();
    void m_pSymbolsToImagesScaleBtnClick();
    void m_pRemoveDuplicatesBtnClick();
    void m_NewQuestionMenuBtnClick();
    void m_DeleteRecordBtnClick();

private:
    friend class Tm_ListFrmProbe;

    EPhase Phase() const;

    // --- The find bar (Listfrm_Commands.cpp) ---
    // The table refilled after the collection's search: the rows, the active row, the buttons.
    void RefreshAfterSearch();
    void SyncFindControls();

    // --- The table ---
    void RebuildTable();
    void KeepSelectionToShownRows();
    void OnUpdateCells();
    bool HasTable() const;
    int ActiveRow() const;
    int ActiveCol() const;
    int RowOfItem(const CBaseItem* item) const;
    void SetActive(int row, int col, int mode);
    void OnUpdateActiveQuestion(int col, bool notify);
    void SelectCell(int row, int col, bool notify);
    // Brings the active row into view; its cell too when across is set (the user moved the active cell
    // along the row). Otherwise the table keeps the horizontal place the user scrolled it to.
    void ScrollToActiveCell(bool across = false);
    // Whether the row lies in the table's view, as far as it goes.
    bool RowShows(int row) const;
    void UpdateButtons();
    void FillChapterLists();
    void ShowPanelsForPhase();
    void OnUpdateMultiChangesCtrl(bool disable);
    void RefreshSelectionHighlight();
    // A one-cell refresh with the text of an event code, as an in-place edit or a field event writes it.
    bool SetCellText(int row, int col, const std::string& text);
    bool FormKeyDown(QKeyEvent* key);
    // The command on the text of the focused Find box or cell editor; false when no such field has the
    // focus.
    bool RunOnTextField(lf::keys::ECommandKey command);
    // The kind of control the command keys see: the table, a text field (Find, the cell editors) or a
    // control of the command bar.
    lf::keys::EFocusKind FocusKindOf(const QWidget* control) const;
    bool m_TableViewKeyDown(QKeyEvent* key);
    // Shift with Up, Down, Page Up, Page Down, Home or End in the Edit phase: the highlight of whole rows
    // reaches from the anchor row to the row the key moves to. False for any other key.
    bool ExtendHighlightByKey(QKeyEvent* key);
    // How many rows of the active row's height the table shows at once (at least 1).
    int RowsPerPage() const;
    void m_TableViewRVMouseDown(QMouseEvent* mouse);
    // The editor's rectangle over the active cell within the view's viewport; false without one.
    bool GetEditControlRectForActiveCell(QRect& rect) const;
    void PlaceLoadingPanel();
    void FitFindBoxToItsText();
    bool ButtonEnabled(const char* name) const;
    // Shows or hides a button of the command bar.
    void ShowCommand(QWidget* button, bool shown);

    // --- In-place editing and selection ---
    void StartEditDate(char32_t key);
    void EndEditData(bool focusTable);
    void CancelEditData();
    void ChangeStatusSelectQuestion(int row);
    void ToggleRowSelection(int row);
    void SelectRowRange(int row);
    void ClearRowSelection();
    void LeaveRowSelectionMode();
    void RefreshColumnOfSelectedRows(EFormEvent code);
    void DeleteSelectedRows();
    void PrepareCutCopyMenu();
    void PreparePasteMenu();

    // --- The clipboard (Listfrm_Clipboard.cpp) ---
    void CreateClipboardMenus();
    void WireClipboardCommands();
    bool HasClipboardServices() const;
    // The book index before which pasted questions go: that of the active row's question, -1 (append)
    // without one.
    std::int32_t PastePosition() const;
    // A question set from the clipboard (archiveIndex -1) or the archive, keeping its chapters or into the
    // viewed chapter; the main window is told on success.
    bool PasteQuestionSet(std::int32_t archiveIndex, bool keepChapters);
    void CopySelectionAs(bool excel, bool withExplanation);
    // The paste of our question set from a menu item: the kind checked first.
    void PasteOwnQuestionSet(bool keepChapters);
    // The spreadsheet paste of a menu item: the kind and the column count (2 or 3, or 0 for the full rows
    // of 14 or 15) checked, then the rows.
    void PasteSpreadsheetRows(int wantedColumns);
    // Questions made from the clipboard's spreadsheet rows, split at tabs (a quoted cell may hold line
    // breaks): 2 to 5 columns as question, answer and explanation, 14 or 15 columns (when allowed) as the
    // full row layout. They go before the active row's question in the clipboard's order, each with its
    // undo entry; the main window is told when one was made. False without clipboard text.
    bool InsertExcelRowsFromClipboard(int columns, bool allowFullRows);
    // The same for plain lines split at the separator (no quotes): question, answer, explanation.
    bool InsertDelimitedRowsFromClipboard(const std::string& separator);
    // Asks the separator and pastes the lines when their first one splits into 2 to 5 fields; false when
    // the dialog was cancelled or the fields do not fit.
    bool PasteDelimitedRows();
    // How a pasted row becomes a question: question, answer and explanation; the full row; not at all.
    enum class ERowLayout
    {
        Fields,
        FullRow,
        None
    };
    bool InsertRowsFromClipboard(bool quotedCells, const std::string& separator, ERowLayout layout);
    void ParseClipboard(bool withPreview);

    // --- The commands' steps (Listfrm_Commands.cpp) ---
    void WireCommands();
    // After an undo or a redo: the whole list again, or the row of the question it changed.
    void RefreshAfterHistoryStep(const char* command, bool acted, std::int32_t recordIndex, bool refreshAll);
    void MarkSelectedRows(bool mark);
    // The end of the font and picture tools: the rows refreshed, the main window told.
    void AfterBookRework();
    void NewQuestionOfKind(EQuestionType kind);
    // When the Trash view or the whole sequence has emptied: all chapters, all questions, the first one
    // current (a new multiple-choice question in a book without any), the chapter boxes refilled.
    void ShowAllQuestionsAfterTrash();

    std::unique_ptr<Ui::m_ListFrm> ui;
    CItemsArray2& m_Items;
    CPrefs& m_Prefs;
    const FormManager& m_FormManager;
    CListTableModel* m_pModel = nullptr;      // owned by the window
    CListCellDelegate* m_pDelegate = nullptr; // owned by the window
    QLineEdit* m_pEdit = nullptr;             // the "#" editor
    QFrame* m_CategorySelectorView = nullptr; // the chapter editor's panel
    QComboBox* m_CategorySelectorList = nullptr;
    QFrame* m_pLoadingDataPanel = nullptr;
    QProgressBar* m_LoadingDataProgressBar = nullptr;
    QLabel* m_CurrentNumStr = nullptr;
    QToolBar* m_pCommandBar = nullptr; // the command buttons; owned by the window
    QToolBar* m_pFindBar = nullptr;    // the find box and its commands; owned by the window
    QMenu* m_pCutCopyPopupMenu = nullptr;
    QMenu* m_pPastePopupMenu = nullptr;
    QMenu* m_pAddNewQuestionPopupMenu = nullptr;
    IBookReworks* m_pBookReworks = nullptr; // not owned
    int m_DesignMinWidth = 0;               // the form's smallest width, before a small screen lowers it
    int m_AnchorRow = -1;
    bool m_bUpdatingControls = false;
    bool m_bRowsSelected = false;
    bool m_bEditing = false;
    bool m_bCutMode = false;
    bool m_bResizingHeader = false;
    CDataStorage* m_pDataStorage = nullptr; // not owned
    IListPasteHost* m_pPasteHost = nullptr; // not owned
    std::map<int, int> m_PendingRowHeights; // rows to grow once the paint is over
    // False from a change of the rows (a reload, rows added or taken away) until the table is laid out.
    bool m_bRowsLaidOut = false;
    // The window that was active when the list showed, and since when: an activation that comes with the
    // show goes back to it.
    QPointer<QWidget> m_pKeepsActivation;
    QElapsedTimer m_ShownSince;
};
