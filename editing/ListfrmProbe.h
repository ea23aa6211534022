// What the tests read of the list window that no control shows (its table model and delegate, the active
// cell, the row selection, the in-place editors, the menus its drop-down buttons open), and the one step a
// measurement reaches that no control offers alone. Only tests and benchmarks use it; the window names it
// as a friend.
#pragma once

#include "editing/ListTable.h"
#include "editing/Listfrm.h"
#include "editing/rules/ListCells.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QString>
#include <QTableView>

class CBaseItem;

class Tm_ListFrmProbe
{
public:
    explicit Tm_ListFrmProbe(Tm_ListFrm& list) : m(list) {}

    // --- The table ---

    CListTableModel& Model() const { return *m.m_pModel; }
    CListCellDelegate& Delegate() const { return *m.m_pDelegate; }
    QTableView* TableView() const { return m.findChild<QTableView*>(QStringLiteral("m_TableView")); }
    bool HasTable() const { return m.HasTable(); }
    int ActiveRow() const { return m.ActiveRow(); }
    int ActiveCol() const { return m.ActiveCol(); }
    int ActiveCellMode() const { return m.m_pModel->ActiveCellMode(); }
    // The row that shows the question, or -1.
    int RowOfItem(const CBaseItem* item) const { return m.RowOfItem(item); }
    // The "current/count" label under the table.
    QString CounterText() const { return m.m_CurrentNumStr->text(); }
    bool IsLoadingPanelVisible() const { return !m.m_pLoadingDataPanel->isHidden(); }

    // --- Selection and in-place editing ---

    // The row a Shift-click extends the selection from, or -1.
    int AnchorRow() const { return m.m_AnchorRow; }
    // Whether rows are highlighted in the row-number column (the commands act on them).
    bool RowsSelected() const { return m.m_bRowsSelected; }
    bool IsEditing() const { return m.m_bEditing; }
    // The "#" editor and the chapter editor's box that open over the active cell.
    QLineEdit* LayerEditor() const { return m.m_pEdit; }
    QComboBox* ChapterSelector() const { return m.m_CategorySelectorList; }

    // --- The menus of the drop-down buttons ---

    QMenu* CutCopyMenu() const { return m.m_pCutCopyPopupMenu; }
    QMenu* PasteMenu() const { return m.m_pPastePopupMenu; }
    QMenu* NewQuestionMenu() const { return m.m_pAddNewQuestionPopupMenu; }

    // --- Internal steps no control reaches ---

    // The table refilled after the collection's search, without the search itself (the Find button does
    // both), so that the refill can be timed apart.
    void RefreshAfterSearch() const { m.RefreshAfterSearch(); }

private:
    Tm_ListFrm& m;
};
