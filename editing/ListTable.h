// The question list's table: a model over the collection's grid list that reads every cell from its
// question when it is asked for (a reload only takes the row count), and a delegate that paints the rich
// cells through the rendering unit, keeping laid-out documents for the rows on screen only.
#pragma once

#include "editing/rules/ListCells.h"

#include <QAbstractTableModel>
#include <QCache>
#include <QImage>
#include <QStyledItemDelegate>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

class CBaseItem;
class CItemsArray2;
class CPrefs;
class QTextDocument;

// The pictures of the image list `il`: 0 and 1 the mark (unmarked, marked), 4..13 the ten kinds, 14 the
// kind column's header; drawn in code.
const std::vector<QImage>& ListImages();

class CListTableModel final : public QAbstractTableModel
{
    Q_OBJECT

public:
    // What the delegate and the tests read besides the display text.
    enum ERole
    {
        StoredTextRole = Qt::UserRole + 1, // columns 5, 6, 8: the stored text of the field
        ImageRole,                         // columns 1, 4: the number of the picture in ListImages
        HighlightRole,                     // the cell's lf::list::ECellHighlight as an int
    };

    CListTableModel(CItemsArray2& items, const CPrefs& prefs, QObject* parent = nullptr);

    // A new table of rowCount rows (the grid list's count); every cell is read afresh and the texts
    // written by one-cell refreshes are forgotten. An empty list has the header but no table; without a
    // phase (DropTable) the model has neither.
    void Reload(int rowCount);
    void DropTable();
    bool HasTable() const { return m_bHasTable; }
    // The row's question; null for a row outside the table or the grid list.
    CBaseItem* ItemAt(int row) const;
    // The first row, from the top, whose question is item; -1 when none or without a table.
    int RowOfItem(const CBaseItem* item) const;

    // A row or one cell shows its question's data again (the delegate lays it out again).
    void RefreshRow(int row);
    void RefreshCell(int row, int col);
    // Repaints every row's colours (the selection and the active cell).
    void RefreshColours();
    // Writes a text into a plain cell as a one-cell refresh does: the row-number and "#" columns keep the
    // text given ("Wrong data." when too long) until the next fill of the row.
    void SetPlainCellText(int row, int col, const std::string& text);

    // The active cell and its highlight mode (0: the active row is highlighted whole).
    void SetActiveCell(int row, int col, int mode);
    int ActiveRow() const { return m_ActiveRow; }
    int ActiveCol() const { return m_ActiveCol; }
    int ActiveCellMode() const { return m_ActiveCellMode; }
    lf::list::ECellHighlight HighlightOf(int row, int col) const;
    // The cell's colour (Windows colour value; kNoColor for the view's background).
    lf::RichColor CellColour(int row, int col) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    // The laid-out documents of a row (-1: of every row) are stale.
    void RowsInvalidated(int row);

private:
    std::string PlainText(int row, int col, const CBaseItem& item) const;

    CItemsArray2& m_Items;
    const CPrefs& m_Prefs;
    bool m_bHasTable = false;  // rows were built (none for an empty list)
    bool m_bHasHeader = false; // a phase is chosen: the columns and their header stand
    int m_RowCount = 0;
    int m_ActiveRow = 0;
    int m_ActiveCol = 0;
    int m_ActiveCellMode = -1;
    std::map<std::pair<int, int>, std::string> m_CellTexts; // texts of one-cell refreshes
    mutable std::set<int> m_UnknownChapterLogged;           // rows whose unknown chapter was logged
};

// Paints the cells: plain texts in the field font, the two picture columns, and the rich cells (name,
// question, answers summary, explanation) laid out through the rendering unit when they come on screen.
class CListCellDelegate final : public QStyledItemDelegate
{
    Q_OBJECT

public:
    CListCellDelegate(CListTableModel& model, CItemsArray2& items, const CPrefs& prefs,
                      QObject* parent = nullptr);
    ~CListCellDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // Forgets the laid-out documents of a row, or of every row (-1).
    void Forget(int row);
    // How many laid-out documents are kept now (tests and the benchmark read it).
    int KeptLayouts() const { return m_Layouts.size(); }

signals:
    // A painted row holds more than its height shows (height in pixels, already capped).
    void RowNeedsHeight(int row, int height) const;

private:
    // The laid-out document of a rich cell at a width; built when missing or stale.
    QTextDocument* Layout(int row, int col, int width) const;

    CListTableModel& m_Model;
    CItemsArray2& m_Items;
    const CPrefs& m_Prefs;
    struct SLayout;
    mutable QCache<std::uint64_t, SLayout> m_Layouts;
};
