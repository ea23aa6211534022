#include "editing/Listfrm.h"

#include "editing/ListTable.h"
#include "model/collection/Itemsarray.h"
#include "model/collection/SearchQueryText.h"
#include "model/items/Datatypes.h"
#include "model/storage/ClipboardKinds.h"
#include "model/support/Log.h"
#include "model/support/Prefs.h"
#include "platform/qt/Desktop.h"
#include "platform/qt/EventRules.h"
#include "platform/qt/QtFormat.h"
#include "platform/qt/Toolbars.h"
#include "platform/qt/TypedTextValidator.h"
#include "platform/qt/WindowPlacement.h"
#include "platform/sys/Clipboard.h"
#include "ui_Listfrm.h"
#include "windows/PhaseTraits.h"
#include "windows/keys/CommandKeyEvents.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>

#include <unordered_set>
#include <utility>
#include <vector>

using namespace lf::list;

namespace
{

// The items of the two clipboard drop-down menus: object name and caption.
constexpr std::pair<const char*, const char*> kCutCopyItems[] = {
    {"m_pCutMenuItem", "Cut"},
    {"m_pCopyMenuItem", "Copy"},
    {"m_pEXVELMenuItem", "Excel"},
    {"m_pEXCEL2MenuItem", "MS Excel Q A"},
    {"m_pEXCEL3MenuItem", "MS Excel Q A X"},
    {"m_pFlashCardExchangeMenuItem", "FlashCardExchange (with TAB delimiter)"},
    {"m_pQuizletMenuItem", "Quizlet (with TAB delimiter)"},
};
constexpr std::pair<const char*, const char*> kPasteItems[] = {
    {"m_pPasteMenuItem", "Paste"},
    {"Pasteinto1", "Paste into"},
    {"m_pPasteFormArchiveMenuItem", "Paste Copies"},
    {"m_pParsePasteMenuItem", "Parse"},
    {"m_pParsePasteWithPreviewMenuItem", "Parse With Preview"},
    {"m_pExcelLFDdV3PasteMenuItem", "MS Excel (Lernfold v3)"},
    {"m_pExcelPasteMenuItem", "Excel ???"},
    {"m_pExcel2PasteMenuItem", "MS Excel Q A"},
    {"m_pExcel3PasteMenuItem", "MS Excel Q A X"},
    {"m_pFlashCardExchangePasteMenuItem", "FlashCardExchange (with TAB delimiter)"},
    {"m_pQuizletPasteMenuItem", "Quizlet"},
};

// The controls that the multi-change refresh enables while rows are selected.
constexpr const char* kMultiChangeControls[] = {
    "m_RecordCategoryList",
    "m_SelectBtn",
    "m_UnselectBtn",
    "m_DeleteRecordsBtn",
    "m_ReNumber_Btn",
    "m_pNormalizeAllFontSizeBtn",
    "m_pChangeImageScaleBtn",
    "m_pConvertBMPImagesToPNGBtn",
    "m_pSymbolsToImagesScaleBtn",
    "m_CutBtn",
    "m_CutDropDownBtn",
    "m_CopyBtn",
    "m_CopyDropDownBtn",
};

bool IsEnterKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The character a key gives the table's in-place editing: Enter 13, Backspace 8, a printable
// character itself; 0 for every other key (Escape, Shift+Tab, keys that type nothing).
char32_t TableKeyChar(int key, const QString& text)
{
    if (IsEnterKey(key))
        return 13;
    if (key == Qt::Key_Backspace)
        return 8;
    return !text.isEmpty() && text.at(0).isPrint() ? text.toUcs4().value(0) : 0;
}

// The controls of a row moved, in their order, onto a toolbar that takes the row's place (its spacers go).
QToolBar* RowOnToolbar(QHBoxLayout& row, QWidget* parent, const char* name)
{
    auto* bar = new QToolBar(parent);
    bar->setObjectName(name);
    while (QLayoutItem* item = row.takeAt(0))
    {
        if (QWidget* control = item->widget())
            bar->addWidget(control);
        delete item;
    }
    row.addWidget(bar);
    lf::qt::KeepOverflowButtonVisible(*bar);
    lf::qt::OfferCutOffCommandsInOverflow(*bar);
    return bar;
}

void FillChapterCombo(QComboBox& box, const CItemsArray2& items, bool withAll, bool withTrash, bool withEdit)
{
    const QSignalBlocker blocker(box);
    box.clear();
    if (withAll)
        box.addItem("All", kAllCategoriesID);
    for (std::int32_t row = 0; row < items.GetCategoryCount(); ++row)
    {
        SCategoryInfo info;
        if (items.GetCategoryAt(row, info))
            box.addItem(QString::fromStdString(info.Name), info.ID);
    }
    if (withTrash)
        box.addItem("Trash", kTrashCategoryID);
    if (withEdit)
        box.addItem("Edit Chapters...", -3);
}

// Sees the Undo and Redo keys typed anywhere in the window before the control they are sent to, as the
// window's key preview: a box would take them for a letter to search, a button would drop them.
class CHistoryKeyPreview final : public QObject
{
public:
    CHistoryKeyPreview(QWidget& window, std::function<bool(QKeyEvent*)> preview)
        : QObject(&window), m_Window(window), m_Preview(std::move(preview))
    {
        qApp->installEventFilter(this);
    }
    ~CHistoryKeyPreview() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType() ||
            static_cast<QWidget*>(watched)->window() != &m_Window)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const std::optional<lf::keys::ECommandKey> command = lf::keys::CommandKeyOfEvent(*key);
        if (command != lf::keys::ECommandKey::Undo && command != lf::keys::ECommandKey::Redo)
            return false;
        return m_Preview(key);
    }

private:
    QWidget& m_Window;
    std::function<bool(QKeyEvent*)> m_Preview;
};

} // namespace

Tm_ListFrm::Tm_ListFrm(CItemsArray2& items, CPrefs& prefs, const FormManager& formManager, QWidget* parent)
    : QWidget(parent, Qt::Window), ui(std::make_unique<Ui::m_ListFrm>()), m_Items(items), m_Prefs(prefs),
      m_FormManager(formManager)
{
    ui->setupUi(this);
    setObjectName("m_ListFrm");
    setAttribute(Qt::WA_ShowWithoutActivating);
    m_DesignMinWidth = minimumWidth();
    ui->m_MitiRecordActionsView->hide();
    ui->m_ViewFind->hide();
    // The rows of controls on toolbars, whose overflow buttons offer what a narrow window cannot show.
    QToolBar* chapterBar = RowOnToolbar(*ui->m_ChapterRow, ui->m_MitiRecordActionsView, "m_pChapterBar");
    m_pCommandBar = RowOnToolbar(*ui->m_ButtonRow, ui->m_MitiRecordActionsView, "m_pCommandBar");
    m_pFindBar = RowOnToolbar(*ui->m_FindLayout, ui->m_ViewFind, "m_pFindBar");
    ShowCommand(ui->m_pRemoveDuplicatesBtn, false);
    ShowCommand(ui->m_DeleteRecordBtn, false);

    m_CurrentNumStr = new QLabel("270/270", this);
    m_CurrentNumStr->setObjectName("m_CurrentNumStr");
    QFont bold = m_CurrentNumStr->font();
    bold.setBold(true);
    m_CurrentNumStr->setFont(bold);
    m_CurrentNumStr->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui->StatusBar1->addPermanentWidget(m_CurrentNumStr);

    // The table: one model row per grid-list question, the cells painted by the delegate.
    m_pModel = new CListTableModel(m_Items, m_Prefs, this);
    m_pDelegate = new CListCellDelegate(*m_pModel, m_Items, m_Prefs, this);
    QTableView* view = ui->m_TableView;
    view->setModel(m_pModel);
    view->setItemDelegate(m_pDelegate);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setFocusPolicy(Qt::StrongFocus);
    // Tab is the table's key on a mark cell and leaves it elsewhere; it never walks the cells.
    view->setTabKeyNavigation(false);
    view->verticalHeader()->hide();
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    view->horizontalHeader()->setStretchLastSection(false);
    view->horizontalHeader()->setHighlightSections(false);
    view->horizontalHeader()->setMinimumHeight(24);
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setWordWrap(true);
    connect(view->horizontalHeader(), &QHeaderView::sectionResized, this, &Tm_ListFrm::OnHeaderResized);
    const auto rowsChanged = [this] { m_bRowsLaidOut = false; };
    connect(m_pModel, &QAbstractItemModel::modelReset, this, rowsChanged);
    connect(m_pModel, &QAbstractItemModel::rowsInserted, this, rowsChanged);
    connect(m_pModel, &QAbstractItemModel::rowsRemoved, this, rowsChanged);
    connect(m_pModel, &QAbstractItemModel::layoutChanged, this, rowsChanged);
    // A painted row that holds more grows after the paint (never during it).
    connect(m_pDelegate, &CListCellDelegate::RowNeedsHeight, this,
            [this](int row, int height)
            {
                const bool first = m_PendingRowHeights.empty();
                int& pending = m_PendingRowHeights[row];
                pending = std::max(pending, height);
                if (first)
                    QMetaObject::invokeMethod(
                        this,
                        [this]
                        {
                            const auto rows = std::exchange(m_PendingRowHeights, {});
                            // Rows that grow above the active row push it down: one that was in view
                            // stays in view.
                            QTableView* table = ui->m_TableView;
                            const int active = ActiveRow();
                            const bool activeShown =
                                HasTable() && active >= 0 && active < m_pModel->rowCount() &&
                                table->rowViewportPosition(active) >= 0 &&
                                table->rowViewportPosition(active) < table->viewport()->height();
                            for (const auto& [r, h] : rows)
                                if (r < m_pModel->rowCount() && table->rowHeight(r) < h)
                                    table->setRowHeight(r, h);
                            if (activeShown)
                                ScrollToActiveCell();
                        },
                        Qt::QueuedConnection);
            });
    // Scrolling closes an open in-place editor.
    connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { EndEditData(true); });
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { EndEditData(true); });

    // The in-place editors lie over the active cell, on the table's viewport.
    m_pEdit = new QLineEdit(view->viewport());
    m_pEdit->setObjectName("m_pEdit");
    m_pEdit->setFrame(false);
    m_pEdit->setAlignment(Qt::AlignCenter);
    m_pEdit->setStyleSheet("QLineEdit { background: white; border: 1px solid #3465a4; }");
    m_pEdit->setText("m_GridEditStr");
    // The "#" editor takes the characters its key filter lets in, pasted or dropped as well as typed.
    lf::qt::TakeOnlyTypedChars(*m_pEdit, [](char32_t c) { return AcceptsLayerChar(c); });
    m_pEdit->hide();
    m_CategorySelectorView = new QFrame(view->viewport());
    m_CategorySelectorView->setObjectName("m_CategorySelectorView");
    auto* selectorLayout = new QVBoxLayout(m_CategorySelectorView);
    selectorLayout->setContentsMargins(0, 0, 0, 0);
    m_CategorySelectorList = new QComboBox(m_CategorySelectorView);
    m_CategorySelectorList->setObjectName("m_CategorySelectorList");
    m_CategorySelectorList->setMaxVisibleItems(18);
    selectorLayout->addWidget(m_CategorySelectorList);
    m_CategorySelectorView->hide();
    connect(m_CategorySelectorList, &QComboBox::currentIndexChanged, this,
            &Tm_ListFrm::m_CategorySelectorListChange);

    // The "Updating..." panel of a full reload.
    m_pLoadingDataPanel = new QFrame(this);
    m_pLoadingDataPanel->setObjectName("m_pLoadingDataPanel");
    m_pLoadingDataPanel->setFixedSize(176, 49);
    m_pLoadingDataPanel->setAutoFillBackground(true);
    QPalette panelPalette = m_pLoadingDataPanel->palette();
    panelPalette.setColor(QPalette::Window, lf::qt::ToQColor(kLoadingPanelColor));
    m_pLoadingDataPanel->setPalette(panelPalette);
    auto* panelLayout = new QVBoxLayout(m_pLoadingDataPanel);
    auto* updating = new QLabel("Updating...", m_pLoadingDataPanel);
    updating->setObjectName("Label1");
    QFont red = updating->font();
    red.setBold(true);
    red.setPixelSize(16);
    updating->setFont(red);
    updating->setStyleSheet("color: red;");
    m_LoadingDataProgressBar = new QProgressBar(m_pLoadingDataPanel);
    m_LoadingDataProgressBar->setObjectName("m_LoadingDataProgressBar");
    m_LoadingDataProgressBar->setRange(0, 100);
    m_LoadingDataProgressBar->setTextVisible(false);
    panelLayout->addWidget(updating);
    panelLayout->addWidget(m_LoadingDataProgressBar);
    m_pLoadingDataPanel->hide();

    // The form sees keys first (its key preview), then the table and the editors. Undo and Redo it sees
    // before every control of the window.
    new CHistoryKeyPreview(*this, [this](QKeyEvent* key) { return FormKeyDown(key); });
    for (QObject* watched : std::initializer_list<QObject*>{view, view->viewport(), m_pEdit,
                                                            m_CategorySelectorList, ui->m_FindStr})
        watched->installEventFilter(this);
    // The find box grows with what it holds, within the room its row gives it.
    m_pFindBar->installEventFilter(this);
    connect(ui->m_FindStr, &QLineEdit::textChanged, this, &Tm_ListFrm::FitFindBoxToItsText);

    // Tab walks the window from top to bottom as it shows: the chapter row, the command bar, the table,
    // the find bar. (The rows moved onto toolbars made after the table would come after it otherwise.)
    std::vector<QWidget*> chain = lf::qt::TabChainOf(*chapterBar);
    std::ranges::copy(lf::qt::TabChainOf(*m_pCommandBar), std::back_inserter(chain));
    chain.push_back(view);
    std::ranges::copy(lf::qt::TabChainOf(*m_pFindBar), std::back_inserter(chain));
    for (std::size_t i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);

    connect(ui->m_CategoryList, &QComboBox::activated, this, &Tm_ListFrm::m_CategoryListChange);
    connect(ui->m_RecordCategoryList, &QComboBox::activated, this, &Tm_ListFrm::m_RecordCategoryListChange);
    connect(ui->m_RefilterBtn, &QAbstractButton::clicked, this, &Tm_ListFrm::m_RefilterBtnClick);
    connect(ui->m_NewQuestion, &QAbstractButton::clicked, this, &Tm_ListFrm::m_NewQuestionClick);
    CreateClipboardMenus();
    WireCommands();
}

Tm_ListFrm::~Tm_ListFrm() = default;

void Tm_ListFrm::CreateClipboardMenus()
{
    m_pCutCopyPopupMenu = new QMenu(this);
    m_pCutCopyPopupMenu->setObjectName("m_pCutCopyPopupMenu");
    for (const auto& [name, caption] : kCutCopyItems)
    {
        QAction* action = m_pCutCopyPopupMenu->addAction(caption);
        action->setObjectName(name);
    }
    m_pPastePopupMenu = new QMenu(this);
    m_pPastePopupMenu->setObjectName("m_pPastePopupMenu");
    for (const auto& [name, caption] : kPasteItems)
    {
        QAction* action = m_pPastePopupMenu->addAction(caption);
        action->setObjectName(name);
    }
    const auto popUnder = [](QWidget* button, QMenu* menu) { menu->popup(lf::qt::PopupPlaceUnder(*button)); };
    connect(ui->m_CutDropDownBtn, &QAbstractButton::clicked, this,
            [this, popUnder]
            {
                m_bCutMode = true;
                PrepareCutCopyMenu();
                popUnder(ui->m_CutBtn, m_pCutCopyPopupMenu);
            });
    connect(ui->m_CopyDropDownBtn, &QAbstractButton::clicked, this,
            [this, popUnder]
            {
                m_bCutMode = false;
                PrepareCutCopyMenu();
                popUnder(ui->m_CopyBtn, m_pCutCopyPopupMenu);
            });
    connect(ui->m_PasteDropDownBtn, &QAbstractButton::clicked, this,
            [this, popUnder]
            {
                PreparePasteMenu();
                popUnder(ui->m_PasteBtn, m_pPastePopupMenu);
            });
    // Cut off the row, each command and its arrow are one entry of the overflow with the arrow's menu.
    lf::qt::OfferDropDownWithItsCommand(*ui->m_CutDropDownBtn, *ui->m_CutBtn, *m_pCutCopyPopupMenu,
                                        [this]
                                        {
                                            m_bCutMode = true;
                                            PrepareCutCopyMenu();
                                        });
    lf::qt::OfferDropDownWithItsCommand(*ui->m_CopyDropDownBtn, *ui->m_CopyBtn, *m_pCutCopyPopupMenu,
                                        [this]
                                        {
                                            m_bCutMode = false;
                                            PrepareCutCopyMenu();
                                        });
    lf::qt::OfferDropDownWithItsCommand(*ui->m_PasteDropDownBtn, *ui->m_PasteBtn, *m_pPastePopupMenu,
                                        [this] { PreparePasteMenu(); });
    WireClipboardCommands();
}

// --- The main window's side ---

void Tm_ListFrm::ShowList()
{
    // The list opens beside the main window, which keeps the keyboard: the user reaches the list by a
    // click or the window manager's keys. The window is shown without activation (a window manager that
    // focuses new windows leaves it alone); a platform that activates every window it shows all the same
    // has that activation handed back (changeEvent).
    QWidget* active = QApplication::activeWindow();
    m_pKeepsActivation = active != this ? active : nullptr;
    m_ShownSince.start();
    show();
}

void Tm_ListFrm::HideList()
{
    hide();
}

SWindowPlacement Tm_ListFrm::GetPlacement(const SWindowPlacement& kept) const
{
    return PlacementOf(*this, kept);
}

void Tm_ListFrm::SetPlacement(const SWindowPlacement& placement)
{
    // With no place kept, the list opens as any other window does: fitted into the screen it opens on.
    if (placement.Width <= 0 || placement.Height <= 0)
        FitToScreen(*this);
    else
        ApplyPlacement(*this, placement);
}

void Tm_ListFrm::ReloadAll()
{
    RebuildTable();
}

void Tm_ListFrm::OnUpdateItemRow(CBaseItem* item)
{
    const int row = RowOfItem(item);
    if (row >= 0)
        m_pModel->RefreshRow(row);
}

void Tm_ListFrm::OnUpdateItemCell(EFormEvent field, CBaseItem* item)
{
    const int col = ColumnOfAction(field);
    if (col < 0)
        return;
    const int row = RowOfItem(item);
    std::string text;
    if (row < 0 || !GetCelTextByActions(field, m_Items, m_pModel->ItemAt(row), text))
        return;
    if (field == EFormEvent::AnswersChanged)
        m_pModel->RefreshCell(row, lcAnswers);
    else
        SetCellText(row, col, text);
}

void Tm_ListFrm::OnUpdateActiveQuestionByAction(EFormEvent show)
{
    OnUpdateActiveQuestion(ColumnOfAction(show), false);
}

void Tm_ListFrm::RefreshSelectionAndButtons()
{
    UpdateButtons();
    RefreshSelectionHighlight();
}

// --- The table ---

EPhase Tm_ListFrm::Phase() const
{
    return m_Items.GetPhase();
}

int Tm_ListFrm::ActiveRow() const
{
    return m_pModel->ActiveRow();
}
int Tm_ListFrm::ActiveCol() const
{
    return m_pModel->ActiveCol();
}
bool Tm_ListFrm::HasTable() const
{
    return m_pModel->HasTable();
}

int Tm_ListFrm::RowOfItem(const CBaseItem* item) const
{
    return m_pModel->RowOfItem(item);
}

void Tm_ListFrm::SetActive(int row, int col, int mode)
{
    m_pModel->SetActiveCell(row, col, mode);
    m_CurrentNumStr->setText(
        QString("%1/%2").arg(m_Items.GetCurrentNumber()).arg(m_Items.GetSequenceCount()));
}

void Tm_ListFrm::RebuildTable()
{
    m_pLoadingDataPanel->show();
    m_pLoadingDataPanel->raise();
    PlaceLoadingPanel();
    lf::qt::CurrentDesktop().ProcessEvents();
    {
        const lf::qt::ScopedFlag updating(m_bUpdatingControls);
        OnUpdateCells();
        KeepSelectionToShownRows();
        FillChapterLists();
        OnUpdateActiveQuestion(-1, true);
        OnUpdateMultiChangesCtrl(false);
    }
    m_pLoadingDataPanel->hide();
    lf::qt::CurrentDesktop().ProcessEvents();
    UpdateButtons();
    SyncFindControls();
}

void Tm_ListFrm::KeepSelectionToShownRows()
{
    // The selection bit outlives a reload for the rows still shown; a question that left the table keeps
    // none, so no command on the highlighted rows reaches a question the table does not show highlighted.
    std::unordered_set<const CBaseItem*> shown;
    bool anySelected = false;
    for (int row = 0; row < m_pModel->rowCount(); ++row)
        if (const CBaseItem* item = m_pModel->ItemAt(row))
        {
            shown.insert(item);
            anySelected = anySelected || item->TestStatus(qsSelected);
        }
    if (!anySelected)
        m_bRowsSelected = false;
    for (std::int32_t i = 0; i < m_Items.GetCount(); ++i)
        if (CBaseItem* item = m_Items.GetItem(i);
            item && item->TestStatus(qsSelected) && (!m_bRowsSelected || !shown.contains(item)))
            item->SetStatus(qsSelected, false);
}

void Tm_ListFrm::OnUpdateCells()
{
    const lf::qt::BusyCursor busy;
    const EPhase phase = Phase();
    if (!PhaseTraitsOf(phase).inSession)
    {
        m_pModel->DropTable();
        return;
    }
    const int rows = m_Items.GetGridCount();
    ui->m_TableView->setEnabled(rows > 0);
    m_LoadingDataProgressBar->setRange(0, std::max(0, rows - 1));
    // Rows are laid out when they are painted, so the table is complete at once. The reset gives the
    // columns the header's default width: the widths of the options come back before anything can paint
    // (the progress bar repaints at once), or the rows would grow to the narrow columns and stay so tall.
    m_PendingRowHeights.clear();
    m_pModel->Reload(rows);

    // Three lines of the field font per row; the column widths of the options.
    const QFontMetrics metrics(lf::qt::ToQFont(lf::RichTextHost().fieldFont));
    ui->m_TableView->verticalHeader()->setDefaultSectionSize(std::max(28, metrics.lineSpacing() * 3 + 6));
    {
        const lf::qt::ScopedFlag resizing(m_bResizingHeader);
        QHeaderView* header = ui->m_TableView->horizontalHeader();
        for (int col = 0; col < kColumnCount; ++col)
            header->resizeSection(col, m_Prefs.GetListColumnWidth(col));
        // The row numbers show whole however long the book is; the stored width stays the user's.
        const int numberWidth = metrics.horizontalAdvance(QString::number(std::max(rows, 1))) + 10;
        if (header->sectionSize(lcRowNumber) < numberWidth)
            header->resizeSection(lcRowNumber, numberWidth);
    }
    m_LoadingDataProgressBar->setValue(std::max(0, rows - 1));
    FillChapterCombo(*m_CategorySelectorList, m_Items, false, false, false);
    m_AnchorRow = -1;
    SetActive(0, 0, m_pModel->ActiveCellMode());
}

void Tm_ListFrm::OnHeaderResized(int col, int, int newWidth)
{
    if (m_bResizingHeader || col < 0 || col >= kColumnCount || newWidth <= 0)
        return;
    // The user dragged a column border: the width is the option at once.
    m_Prefs.m_ListFormColWidths[static_cast<std::size_t>(col)] = newWidth;
    EndEditData(false);
}

bool Tm_ListFrm::SetCellText(int row, int col, const std::string& text)
{
    if (!HasTable())
        return false;
    switch (col)
    {
    case lcKind:
        break;
    case lcAnswers:
        // The answers cell is rebuilt whole, never written as a text.
        WriteLog("Tm_ListFrm::OnUpdateCells() - OnUpdateDataInRow(int Row, pTable) - ERROR");
        break;
    case lcRowNumber:
    case lcChapter:
    case lcLayer:
    case lcName:
        m_pModel->SetPlainCellText(row, col, text);
        break;
    default:
        m_pModel->RefreshCell(row, col);
        break;
    }
    return true;
}

void Tm_ListFrm::OnUpdateActiveQuestion(int col, bool notify)
{
    CBaseItem* current = m_Items.GetCurrentItem();
    if (!current || !HasTable())
    {
        WriteLog("Tm_ListFrm::OnUpdateActiveQuestion() - CurentItemIndex < 0");
        return;
    }
    if (m_Items.GetGridCount() <= 0)
        return;
    const int row = RowOfItem(current);
    if (row < 0)
        return;
    int activeCol = col > 0 && col < kColumnCount ? col : ActiveCol();
    if (activeCol <= 0)
        activeCol = kFirstDataColumn;
    SelectCell(row, activeCol, notify);
    // Rows still highlighted after a reload stay on show as whole rows.
    SetActive(row, activeCol, m_bRowsSelected ? 0 : col);
    ScrollToActiveCell();
}

void Tm_ListFrm::SelectCell(int row, int col, bool notify)
{
    if (m_bUpdatingControls)
        return;
    if (m_bRowsSelected)
        LeaveRowSelectionMode();
    const EPhase phase = Phase();
    if (!notify || (!PhaseTraitsOf(phase).editsBook && row == ActiveRow()))
        return;
    CBaseItem* item = m_pModel->ItemAt(row);
    if (!item)
    {
        WriteLog("Tm_ListFrm::m_DataListMouseDown - WARRING (itemN < 0) Row - " + std::to_string(row));
        return;
    }
    if (m_Items.SetCurrentItem(item))
    {
        m_FormManager.OnUpdateDate(EFormTarget::MainWindow, ActionOfColumn(col, true, phase));
        activateWindow();
    }
}

namespace
{

// Scrolls the table up or down, never across, until the row shows, as the view's own EnsureVisible does
// it up and down: a row above the view or taller than it comes to the top, a row below it to the bottom.
void ScrollToRow(QTableView& view, int row)
{
    const int top = view.verticalHeader()->sectionPosition(row);
    const int height = view.rowHeight(row);
    const int shown = view.viewport()->height();
    QScrollBar* bar = view.verticalScrollBar();
    if (top < bar->value() || height > shown)
        bar->setValue(top);
    else if (top + height > bar->value() + shown)
        bar->setValue(top + height - shown);
}

} // namespace

void Tm_ListFrm::ScrollToActiveCell(bool across)
{
    if (!HasTable() || ActiveRow() < 0 || ActiveRow() >= m_pModel->rowCount() || ActiveCol() < 0)
        return;
    QTableView* view = ui->m_TableView;
    // A step within the rows on show (an arrow key, a click, the next question) scrolls nothing, so it
    // lays nothing out again either.
    if (across)
    {
        const QRect shown = view->visualRect(m_pModel->index(ActiveRow(), ActiveCol()));
        if (shown.isValid() && view->viewport()->rect().contains(shown))
            return;
    }
    else if (RowShows(ActiveRow()))
        return;
    // The scroll range follows a change of the rows only when the view lays itself out again, which it
    // otherwise does later: a reload followed by this scroll would stop at the old range's end. Laying
    // out draws every row on show again, so a move to the next question does it only after such a change.
    if (!m_bRowsLaidOut)
    {
        view->doItemsLayout();
        m_bRowsLaidOut = true;
    }
    // Without across the table scrolls up or down only: scrolling across to the cell and back would draw
    // the whole table, its header and scroll bar again on every move to the next question.
    const auto bringIntoView = [this, view, across](int row, int col)
    {
        if (across)
            view->scrollTo(m_pModel->index(row, col), QAbstractItemView::EnsureVisible);
        else
            ScrollToRow(*view, row);
    };
    bringIntoView(ActiveRow(), ActiveCol());
    // The scroll bars settle once the view is laid out: the row is brought into view once more then.
    QMetaObject::invokeMethod(
        this,
        [this, bringIntoView, row = ActiveRow(), col = ActiveCol()]
        {
            if (HasTable() && row == ActiveRow() && col == ActiveCol() && row < m_pModel->rowCount())
                bringIntoView(row, col);
        },
        Qt::QueuedConnection);
}

bool Tm_ListFrm::RowShows(int row) const
{
    const QTableView* view = ui->m_TableView;
    const int top = view->rowViewportPosition(row);
    const int height = view->viewport()->height();
    // A row taller than the table shows while its top does.
    return top >= 0 && top < height && (top + view->rowHeight(row) <= height || top == 0);
}

void Tm_ListFrm::RefreshSelectionHighlight()
{
    m_pModel->RefreshColours();
}

void Tm_ListFrm::ShowCommand(QWidget* button, bool shown)
{
    // A button on a toolbar shows through its action: the toolbar lays its buttons out by them.
    for (QAction* action : m_pCommandBar->actions())
        if (m_pCommandBar->widgetForAction(action) == button)
            action->setVisible(shown);
}

bool Tm_ListFrm::ButtonEnabled(const char* name) const
{
    const auto* button = findChild<QAbstractButton*>(name);
    return button && button->isEnabled();
}

void Tm_ListFrm::UpdateButtons()
{
    if (ui->m_MitiRecordActionsView->isHidden())
        return;
    RefreshHistoryButtons();
    const bool hasText = lf::sys::CurrentClipboard().HasFormat(lf::sys::kClipboardText);
    ui->m_PasteBtn->setEnabled(hasText);
    ui->m_PasteDropDownBtn->setEnabled(hasText);
    ShowCommand(ui->m_NewQuestionMenuBtn, m_Prefs.GetViewMode() == 3);
    ui->m_ClearTrush_Btn->setEnabled(m_Items.GetTrashCount() > 0);
}

void Tm_ListFrm::RefreshHistoryButtons()
{
    // The book's history as the main window runs it, what is being typed there included; the list's own
    // where no main window takes it.
    const auto wouldStep = [this](bool redo)
    {
        return m_FormManager.HistoryWouldStepInMainWindow(redo).value_or(redo ? m_Items.CanRedo()
                                                                              : m_Items.CanUndo());
    };
    ui->m_UndoBtn->setEnabled(wouldStep(false));
    ui->m_RedoBtn->setEnabled(wouldStep(true));
}

void Tm_ListFrm::FillChapterLists()
{
    FillChapterCombo(*ui->m_CategoryList, m_Items, true, true, true);
    {
        const QSignalBlocker blocker(ui->m_CategoryList);
        ui->m_CategoryList->setCurrentIndex(ui->m_CategoryList->findData(m_Items.GetActiveCategory()));
    }
    FillChapterCombo(*ui->m_RecordCategoryList, m_Items, false, true, false);
    const QSignalBlocker blocker(ui->m_RecordCategoryList);
    ui->m_RecordCategoryList->setCurrentIndex(-1);
}

void Tm_ListFrm::ShowPanelsForPhase()
{
    const bool edit = PhaseTraitsOf(Phase()).editsBook;
    ui->m_ViewFind->setVisible(edit);
    ui->m_MitiRecordActionsView->setVisible(edit);
}

void Tm_ListFrm::SyncFindControls()
{
    const lf::qt::ScopedFlag updating(m_bUpdatingControls);
    const SFilterOptions options = m_Items.GetFilterOptions();
    const QSignalBlocker checkBlocker(ui->m_SelectedChek);
    ui->m_SelectedChek->setChecked(options.markedOnly != 0);
    // The box says what is searched for, a Power Search's query too: an empty box searches for nothing.
    ui->m_FindStr->setText(QString::fromStdString(SearchQueryText(options)));
}

void Tm_ListFrm::OnUpdateMultiChangesCtrl(bool disable)
{
    if (ui->m_MitiRecordActionsView->isHidden())
        return;
    const lf::qt::ScopedFlag updating(m_bUpdatingControls);
    bool found = false;
    std::int32_t common = -1;
    if (!PhaseTraitsOf(Phase()).editsBook)
        WriteLog("Tm_ListFrm::OnUpdateMultiChangesCtrl() - mode != eamEditMode");
    else if (!disable && m_pModel->rowCount() > 0)
        common = CommonSelectedChapter(m_Items, m_pModel->rowCount(), found);
    const bool enabled = found && m_bRowsSelected;
    for (const char* name : kMultiChangeControls)
        if (auto* control = findChild<QWidget*>(name))
            control->setEnabled(enabled);
    ui->m_DeleteRecordBtn->setEnabled(!ui->m_DeleteRecordsBtn->isEnabled());
    ui->m_pRemoveDuplicatesBtn->setEnabled(m_Items.GetActiveCategory() != kTrashCategoryID);
    const QSignalBlocker blocker(ui->m_RecordCategoryList);
    ui->m_RecordCategoryList->setCurrentIndex(
        found && common != -1 ? ui->m_RecordCategoryList->findData(common) : -1);
}

// --- In-place editing ---

bool Tm_ListFrm::GetEditControlRectForActiveCell(QRect& rect) const
{
    if (!HasTable() || ActiveRow() < 0 || ActiveRow() >= m_pModel->rowCount() || ActiveCol() < 1)
        return false;
    rect = ui->m_TableView->visualRect(m_pModel->index(ActiveRow(), ActiveCol()));
    return rect.isValid();
}

void Tm_ListFrm::StartEditDate(char32_t key)
{
    const EPhase phase = Phase();
    const int row = ActiveRow();
    const int col = ActiveCol();
    if (col == lcMark)
    {
        CBaseItem* item = m_pModel->ItemAt(row);
        if (!item)
        {
            WriteLog("Tm_ListFrm::StartEditDate() - pItem == NULL");
            return;
        }
        ToggleMarkInList(m_Items, *item, phase);
        std::string text;
        GetCelTextByActions(EFormEvent::MarkChanged, m_Items, item, text);
        SetCellText(row, lcMark, text);
        m_FormManager.OnUpdateDate(EFormTarget::MainWindow, EFormEvent::MarkChanged);
        UpdateButtons();
        return;
    }
    if (!PhaseTraitsOf(phase).editsBook || (col != lcChapter && col != lcLayer))
        return;
    QRect rect;
    if (!GetEditControlRectForActiveCell(rect))
    {
        WriteLog("Tm_ListFrm::StartEditDate() - GetEditControlRectForActiveCell(..) == false");
        return;
    }
    CBaseItem* item = m_pModel->ItemAt(row);
    if (!item)
    {
        WriteLog("Tm_ListFrm::StartEditDate() - pItem == NULL");
        return;
    }
    if (col == lcLayer)
    {
        std::string text;
        GetCelTextByActions(kShowLayer, m_Items, item, text);
        m_pEdit->setFont(lf::qt::ToQFont(lf::RichTextHost().fieldFont));
        m_pEdit->setText(QString::fromStdString(LayerEditorStartText(key, text)));
        m_pEdit->end(false);
        m_pEdit->setGeometry(rect.x() + 1, rect.y() + 1, rect.width() - 2,
                             std::min(rect.height() - 2, m_pEdit->sizeHint().height() + 4));
        m_pEdit->show();
        m_pEdit->setFocus();
    }
    else
    {
        FillChapterCombo(*m_CategorySelectorList, m_Items, false, false, false);
        {
            const QSignalBlocker blocker(m_CategorySelectorList);
            m_CategorySelectorList->setCurrentIndex(m_CategorySelectorList->findData(item->GetCategoryID()));
        }
        m_CategorySelectorList->setFont(lf::qt::ToQFont(lf::RichTextHost().fieldFont));
        m_CategorySelectorView->setGeometry(
            rect.x() + 1, rect.y() + 1,
            std::max(rect.width() - 2, m_CategorySelectorList->sizeHint().width()),
            m_CategorySelectorList->sizeHint().height());
        m_CategorySelectorView->show();
        m_CategorySelectorList->setFocus();
    }
    m_bEditing = true;
    UpdateButtons();
}

void Tm_ListFrm::m_CategorySelectorListChange(int index)
{
    if (index < 0)
        return;
    const std::int32_t chapter = m_CategorySelectorList->itemData(index).toInt();
    CBaseItem* item = m_pModel->ItemAt(ActiveRow());
    if (chapter < 0)
        WriteLog("Tm_ListFrm::m_CategorySelectorListChange - wrong category num");
    else if (!item)
        WriteLog("Tm_ListFrm::m_CategorySelectorListChange - pItem == NULL");
    else if (item->GetCategoryID() != chapter)
        m_Items.ChangeItemCategory(item, chapter);
}

void Tm_ListFrm::EndEditData(bool focusTable)
{
    if (!m_bEditing)
        return;
    // Cleared first: hiding an editor moves the focus, which ends editing again.
    m_bEditing = false;
    // The rows on show stay: neither the focus passing on from a hidden editor nor the refreshed cell
    // moves the table.
    QTableView* view = ui->m_TableView;
    const int h = view->horizontalScrollBar()->value();
    const int v = view->verticalScrollBar()->value();
    const int row = ActiveRow();
    if (!m_pEdit->isHidden())
    {
        CBaseItem* item = m_pModel->ItemAt(row);
        if (!item)
            WriteLog("Tm_ListFrm::EndEditData() - pItem == NULL (if (m_pEdit->Visible))");
        else if (ActionOfColumn(ActiveCol(), false, Phase()) == EFormEvent::LayerChanged &&
                 StoreLayerFromList(m_Items, *item, m_pEdit->text().toStdString()))
        {
            std::string text;
            GetCelTextByActions(EFormEvent::LayerChanged, m_Items, item, text);
            SetCellText(row, lcLayer, text);
            m_FormManager.OnUpdateDate(EFormTarget::MainWindow, EFormEvent::LayerChanged);
        }
        m_pEdit->hide();
    }
    if (!m_CategorySelectorView->isHidden())
    {
        std::string text;
        GetCelTextByActions(EFormEvent::ChapterChanged, m_Items, m_pModel->ItemAt(row), text);
        SetCellText(row, lcChapter, text);
        m_FormManager.OnUpdateDate(EFormTarget::MainWindow, EFormEvent::ChapterChanged);
        m_CategorySelectorView->hide();
    }
    if (focusTable)
        view->setFocus();
    view->horizontalScrollBar()->setValue(h);
    view->verticalScrollBar()->setValue(v);
    UpdateButtons();
}

void Tm_ListFrm::CancelEditData()
{
    if (!m_bEditing)
        return;
    m_bEditing = false;
    m_pEdit->hide();
    m_CategorySelectorView->hide();
    UpdateButtons();
}

// --- Row selection ---

void Tm_ListFrm::ChangeStatusSelectQuestion(int row)
{
    SelectOnlyRow(m_Items, m_pModel->rowCount(), row);
    m_AnchorRow = row;
    RefreshSelectionHighlight();
    OnUpdateMultiChangesCtrl(false);
}

void Tm_ListFrm::ToggleRowSelection(int row)
{
    lf::list::ToggleRowSelection(m_Items, row);
    m_AnchorRow = row;
    RefreshSelectionHighlight();
    OnUpdateMultiChangesCtrl(false);
}

void Tm_ListFrm::SelectRowRange(int row)
{
    if (m_AnchorRow == -1)
        ToggleRowSelection(row);
    lf::list::SelectRowRange(m_Items, m_AnchorRow, row);
    m_AnchorRow = row;
    RefreshSelectionHighlight();
    OnUpdateMultiChangesCtrl(false);
}

void Tm_ListFrm::ClearRowSelection()
{
    lf::list::ClearRowSelection(m_Items, m_pModel->rowCount());
    RefreshSelectionHighlight();
    OnUpdateMultiChangesCtrl(false);
}

void Tm_ListFrm::LeaveRowSelectionMode()
{
    ClearRowSelection();
    m_bRowsSelected = false;
}

void Tm_ListFrm::RefreshColumnOfSelectedRows(EFormEvent code)
{
    const int col = ColumnOfAction(code);
    if (!HasTable() || col <= 0)
        return;
    for (int row = 0; row < m_pModel->rowCount(); ++row)
    {
        CBaseItem* item = m_pModel->ItemAt(row);
        std::string text;
        if (item && item->TestStatus(qsSelected) && GetCelTextByActions(code, m_Items, item, text))
            SetCellText(row, col, text);
    }
}

void Tm_ListFrm::DeleteSelectedRows()
{
    if (!PhaseTraitsOf(Phase()).editsBook)
    {
        WriteLog("Tm_ListFrm::m_DeleteRecordBtnClick - no EditMode!");
        UpdateButtons();
        return;
    }
    if (m_Items.GetActiveCategory() == kTrashCategoryID)
    {
        m_Items.DeleteItems(false, false);
        if (m_Items.GetSequenceCount() <= 0)
            ShowAllQuestionsAfterTrash();
        else
            m_FormManager.OnUpdateDate(EFormTarget::MainWindow, EFormEvent::ItemsDeleted);
    }
    else
    {
        m_Items.DeleteItems(false, true);
        m_FormManager.OnUpdateDate(EFormTarget::MainWindow, EFormEvent::ItemsDeleted);
    }
    UpdateButtons();
}

void Tm_ListFrm::PrepareCutCopyMenu()
{
    for (QAction* action : m_pCutCopyPopupMenu->actions())
    {
        const QString name = action->objectName();
        if (name == "m_pEXVELMenuItem")
            action->setVisible(false);
        else if (name == "m_pCutMenuItem")
            action->setVisible(m_bCutMode);
        else
            action->setVisible(!m_bCutMode);
    }
}

void Tm_ListFrm::PreparePasteMenu()
{
    for (QAction* action : m_pPastePopupMenu->actions())
    {
        const QString name = action->objectName();
        if (name == "m_pExcelLFDdV3PasteMenuItem" || name == "m_pExcel2PasteMenuItem" ||
            name == "m_pExcel3PasteMenuItem" || name == "m_pQuizletPasteMenuItem")
            action->setVisible(true);
        else if (name == "m_pExcelPasteMenuItem" || name == "m_pFlashCardExchangePasteMenuItem")
            action->setVisible(false);
    }
}

// --- Chapter boxes and the two buttons of the table ---

void Tm_ListFrm::m_CategoryListChange(int index)
{
    const std::int32_t chapter = ui->m_CategoryList->itemData(index).toInt();
    if (m_bRowsSelected)
        LeaveRowSelectionMode();
    m_FormManager.OnUpdateDate(EFormTarget::MainWindow, EFormEvent::Reload, SFormRecord(&chapter));
    ui->m_TableView->setFocus();
    UpdateButtons();
}

void Tm_ListFrm::m_RecordCategoryListChange(int index)
{
    if (m_bUpdatingControls || index < 0)
        return;
    const std::int32_t chapter = ui->m_RecordCategoryList->itemData(index).toInt();
    if (chapter < 0 && chapter != kTrashCategoryID)
        WriteLog("Tm_ListFrm::m_RecordCategoryListChange - wrong category number");
    else
    {
        m_Items.MultiChangeCategoryAndFlagsRecords(false, false, true, true, chapter);
        m_FormManager.OnUpdateDate(EFormTarget::MainWindow, EFormEvent::ItemsDeleted);
    }
    ui->m_TableView->setFocus();
    UpdateButtons();
}

void Tm_ListFrm::m_RefilterBtnClick()
{
    m_FormManager.OnUpdateDate(EFormTarget::MainWindow, EFormEvent::Sort);
}

void Tm_ListFrm::m_NewQuestionClick()
{
    m_FormManager.OnUpdateDate(EFormTarget::MainWindow, EFormEvent::NewOfCurrentKind);
    UpdateButtons();
}

// --- Keys and mouse ---

lf::keys::EFocusKind Tm_ListFrm::FocusKindOf(const QWidget* control) const
{
    if (control == ui->m_TableView)
        return lf::keys::EFocusKind::ListTable;
    if (qobject_cast<const QLineEdit*>(control) && isAncestorOf(control))
        return lf::keys::EFocusKind::ListTextField;
    return lf::keys::EFocusKind::ListControl;
}

bool Tm_ListFrm::FormKeyDown(QKeyEvent* key)
{
    const std::optional<lf::keys::ECommandKey> command = lf::keys::CommandKeyOfEvent(*key);
    if (!command)
        return false;
    const char* button = nullptr;
    switch (*command)
    {
    case lf::keys::ECommandKey::Paste:
        button = "m_PasteBtn";
        break;
    case lf::keys::ECommandKey::Copy:
        button = "m_CopyBtn";
        break;
    case lf::keys::ECommandKey::Cut:
        button = "m_CutBtn";
        break;
    case lf::keys::ECommandKey::Undo:
        button = "m_UndoBtn";
        break;
    case lf::keys::ECommandKey::Redo:
        button = "m_RedoBtn";
        break;
    case lf::keys::ECommandKey::SelectAll:
    case lf::keys::ECommandKey::PrevQuestion:
    case lf::keys::ECommandKey::NextQuestion:
        // Select All of the rows and the moves are the main window's key rules.
        return false;
    }
    // In the Find box and an in-place cell editor the keys act on the text typed there.
    switch (lf::keys::RouteCommandKey(*command, FocusKindOf(QApplication::focusWidget())))
    {
    case lf::keys::EKeyTarget::Control:
        return RunOnTextField(*command);
    case lf::keys::EKeyTarget::Nothing:
        return false;
    case lf::keys::EKeyTarget::Command:
        break;
    }
    // A shortcut acts only while its button is enabled; otherwise the key goes on to the focused control.
    if (!ButtonEnabled(button) || ui->m_MitiRecordActionsView->isHidden())
        return false;
    findChild<QAbstractButton*>(button)->click();
    return true;
}

bool Tm_ListFrm::RunOnTextField(lf::keys::ECommandKey command)
{
    auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    return field && isAncestorOf(field) && lf::keys::RunOnTextField(field, command);
}

int Tm_ListFrm::RowsPerPage() const
{
    const QTableView* view = ui->m_TableView;
    const int row = std::max(ActiveRow(), 0);
    const int height = row < m_pModel->rowCount() ? view->rowHeight(row) : 0;
    return height > 0 ? std::max(1, view->viewport()->height() / height) : 1;
}

bool Tm_ListFrm::ExtendHighlightByKey(QKeyEvent* key)
{
    if ((key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) !=
            Qt::ShiftModifier ||
        !PhaseTraitsOf(Phase()).editsBook)
        return false;
    const int rows = m_pModel->rowCount();
    const int from = std::clamp(ActiveRow(), 0, std::max(rows - 1, 0));
    int to = from;
    switch (key->key())
    {
    case Qt::Key_Up:
        to = from - 1;
        break;
    case Qt::Key_Down:
        to = from + 1;
        break;
    case Qt::Key_PageUp:
        to = from - RowsPerPage();
        break;
    case Qt::Key_PageDown:
        to = from + RowsPerPage();
        break;
    case Qt::Key_Home:
        to = 0;
        break;
    case Qt::Key_End:
        to = rows - 1;
        break;
    default:
        return false;
    }
    if (!HasTable() || rows == 0)
        return true;
    to = std::clamp(to, 0, rows - 1);
    // The first such key highlights the current row alone, as a click on its number does; the highlight
    // then reaches from there to the row the key moves to, as Shift+click does.
    if (!m_bRowsSelected || m_AnchorRow < 0 || m_AnchorRow >= rows)
    {
        m_bRowsSelected = true;
        ChangeStatusSelectQuestion(from);
    }
    lf::list::ExtendRowRange(m_Items, m_AnchorRow, from, to);
    SetActive(to, ActiveCol(), 0);
    RefreshSelectionHighlight();
    OnUpdateMultiChangesCtrl(false);
    ScrollToActiveCell();
    UpdateButtons();
    return true;
}

bool Tm_ListFrm::m_TableViewKeyDown(QKeyEvent* key)
{
    if (ExtendHighlightByKey(key))
        return true;
    EArrowKey arrow;
    switch (key->key())
    {
    case Qt::Key_Up:
        arrow = EArrowKey::Up;
        break;
    case Qt::Key_Down:
        arrow = EArrowKey::Down;
        break;
    case Qt::Key_Left:
        arrow = EArrowKey::Left;
        break;
    case Qt::Key_Right:
        arrow = EArrowKey::Right;
        break;
    default:
    {
        const bool ctrl = key->modifiers() & Qt::ControlModifier;
        if (ctrl)
            // The clipboard and history keys never reach the view, whether their button acted or not.
            return lf::keys::CommandKeyOfEvent(*key).has_value();
        // Typed characters, Enter and Backspace start the in-place editor of the active cell (Enter and
        // Backspace with the cell's text). Tab and Shift+Tab leave the table from every cell and change
        // nothing, the mark included.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            return false;
        const QString text = key->text();
        const char32_t typed = TableKeyChar(key->key(), text);
        if (typed == 0)
            return false;
        if (ActiveRow() >= 0 && ActiveCol() > 0)
            StartEditDate(typed);
        return true;
    }
    }
    if (!HasTable())
        return true;
    const SCellPos from{ActiveRow(), ActiveCol()};
    const SCellPos to = MoveActiveCell(from, arrow, m_pModel->rowCount());
    if (to != from)
        SelectCell(to.row, to.col, true);
    SetActive(to.row, to.col, to.col);
    ScrollToActiveCell(true);
    return true;
}

void Tm_ListFrm::m_TableViewRVMouseDown(QMouseEvent* mouse)
{
    EndEditData(true);
    const SPhaseTraits& phase = PhaseTraitsOf(Phase());
    if (!phase.listMovesToQuestion)
        return;
    const QModelIndex index = ui->m_TableView->indexAt(mouse->position().toPoint());
    if (!index.isValid() || !HasTable())
        return;
    const int row = index.row();
    const int col = index.column();
    if (col == lcRowNumber)
    {
        if (!phase.editsBook)
            return;
        m_bRowsSelected = true;
        SetActive(row, ActiveCol(), 0);
        if (mouse->modifiers() & Qt::ControlModifier)
            ToggleRowSelection(row);
        else if (mouse->modifiers() & Qt::ShiftModifier)
            SelectRowRange(row);
        else
            ChangeStatusSelectQuestion(row);
        UpdateButtons();
        return;
    }
    if (row == ActiveRow() && col == ActiveCol())
    {
        ScrollToActiveCell(true);
        StartEditDate(0);
        return;
    }
    SelectCell(row, col, true);
    SetActive(row, col, col);
    if (phase.editsBook)
        ScrollToActiveCell(true);
}

bool Tm_ListFrm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pFindBar)
    {
        // Once the row is laid out at its new width: a smallest size changed while the row lays itself out
        // would leave the box hidden.
        if (event->type() == QEvent::Resize)
            QMetaObject::invokeMethod(this, &Tm_ListFrm::FitFindBoxToItsText, Qt::QueuedConnection);
        return false;
    }
    QTableView* view = ui->m_TableView;
    if (event->type() == QEvent::KeyPress)
    {
        auto* key = static_cast<QKeyEvent*>(event);
        if (FormKeyDown(key))
            return true;
        if (watched == view)
            return m_TableViewKeyDown(key);
        if (watched == m_pEdit)
        {
            const bool plainEnter =
                IsEnterKey(key->key()) && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
            if (plainEnter)
            {
                EndEditData(true);
                return true;
            }
            if (key->key() == Qt::Key_Escape)
            {
                CancelEditData();
                return true;
            }
            // Only digits, "." and Backspace go into the "#" editor; Ctrl keys (Select All, Copy) are no
            // typing.
            const QString text = key->text();
            const bool typed = !text.isEmpty() && text.at(0).isPrint() &&
                               !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
            return typed && !AcceptsLayerChar(text.toUcs4().value(0));
        }
        if (watched == m_CategorySelectorList)
        {
            if (key->key() == Qt::Key_Space || IsEnterKey(key->key()))
            {
                EndEditData(true);
                return true;
            }
            if (key->key() == Qt::Key_Escape)
            {
                CancelEditData();
                return true;
            }
        }
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress && watched == view->viewport())
    {
        m_TableViewRVMouseDown(static_cast<QMouseEvent*>(event));
        return true;
    }
    if (event->type() == QEvent::MouseButtonDblClick && watched == view->viewport())
        return true;
    if (event->type() == QEvent::FocusOut && (watched == m_pEdit || watched == m_CategorySelectorList))
    {
        // The drop-down of the chapter list takes the focus for a moment; that is no leaving.
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            EndEditData(true);
        return false;
    }
    if (event->type() == QEvent::FocusIn && watched == view)
        UpdateButtons();
    return QWidget::eventFilter(watched, event);
}

void Tm_ListFrm::keyPressEvent(QKeyEvent* event)
{
    if (FormKeyDown(event))
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

// --- Window life ---

void Tm_ListFrm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    for (QWidget* button : {ui->m_SelectBtn, ui->m_UnselectBtn, ui->m_pConvertBMPImagesToPNGBtn,
                            ui->m_pChangeImageScaleBtn, ui->m_pSymbolsToImagesScaleBtn})
        ShowCommand(button, false);
    ShowPanelsForPhase();
    UpdateButtons();
    // The commands on highlighted rows wait for the table, which finds the rows highlighted.
    OnUpdateMultiChangesCtrl(true);
    // The table is built once the window is on screen.
    QMetaObject::invokeMethod(
        this,
        [this]
        {
            lf::qt::CurrentDesktop().ProcessEvents();
            if (isVisible())
                RebuildTable();
        },
        Qt::QueuedConnection);
}

void Tm_ListFrm::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (event->spontaneous())
        return;
    // Events sent while hidden are lost; the next show rebuilds the table.
    m_pKeepsActivation = nullptr;
    CancelEditData();
    m_pModel->DropTable();
}

void Tm_ListFrm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PlaceLoadingPanel();
}

void Tm_ListFrm::FitFindBoxToItsText()
{
    // The box is as wide as its text needs (a Power Search's query is long), so it shows the search in
    // force whole; the commands after it on the row give way to the row's overflow. A row too narrow for
    // that beside the caption and the overflow button shares its room as it does for a short text.
    QLineEdit& box = *ui->m_FindStr;
    const QFontMetrics metrics = box.fontMetrics();
    // The box's frame and margins, as its size hint counts them round the room for 17 characters.
    const int around = box.sizeHint().width() - 17 * metrics.horizontalAdvance(QLatin1Char('x'));
    const int wanted = std::min(metrics.horizontalAdvance(box.text()) + metrics.averageCharWidth() * 2,
                                metrics.averageCharWidth() * 48) +
                       around;
    const QToolButton* overflow = m_pFindBar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"),
                                                                      Qt::FindDirectChildrenOnly);
    QLayout& row = *m_pFindBar->layout();
    const QMargins margins = row.contentsMargins();
    const int room = m_pFindBar->width() - margins.left() - margins.right() -
                     ui->m_FindLabel->sizeHint().width() - (overflow ? overflow->sizeHint().width() : 0) -
                     3 * row.spacing();
    const int least = wanted <= room ? wanted : 0;
    if (box.minimumWidth() == least)
        return;
    box.setMinimumWidth(least);
    // A row that put the box away for want of room keeps it away while it is hidden, whatever room it
    // has now: shown, the box is laid out anew with the row.
    if (box.isHidden())
        box.show();
}

void Tm_ListFrm::PlaceLoadingPanel()
{
    // Anchored at the bottom right, above the status bar.
    const int bottom = ui->StatusBar1->isVisible() ? ui->StatusBar1->y() : height();
    m_pLoadingDataPanel->move(width() - m_pLoadingDataPanel->width() - 20,
                              bottom - m_pLoadingDataPanel->height() - 20);
}

void Tm_ListFrm::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (event->isAccepted())
        m_FormManager.OnUpdateDate(EFormTarget::MainWindow, EFormEvent::ListClosed);
}

void Tm_ListFrm::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange)
    {
        const bool active = isActiveWindow();
        // The activation that the show brings at once goes back to the window that had it; one that
        // comes later is the user's (a click, the window manager's keys).
        constexpr qint64 kActivationOfTheShowMs = 1000;
        if (QPointer<QWidget> back = std::exchange(m_pKeepsActivation, nullptr);
            active && back && back->isVisible() && m_ShownSince.elapsed() < kActivationOfTheShowMs)
            back->activateWindow();
        if (!active)
            EndEditData(false);
        UpdateButtons();
        m_Prefs.m_bListFormActive = active;
    }
    QWidget::changeEvent(event);
}
