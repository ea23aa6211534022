// The list window on a collection of its own, driven through its controls and the form manager: the
// reload, the events of the main window, the active cell, the column widths, the in-place editors, the row
// selection, the keys and the deletion of the selected rows.
#include "tests/editing/ListWindowTestSupport.h"

#include "mainwindow/dialogs/Skins.h"
#include "tests/support/TestSupport.h"

#include "model/collection/Itemsarray.h"
#include "model/items/Datatypes.h"
#include "model/storage/Datastorage.h"
#include "platform/qt/QtFormat.h"
#include "platform/richtext/RichTextOps.h"
#include "platform/sys/Clipboard.h"
#include "tests/model/BookBuilder.h"
#include "windows/Managerfrm.h"

#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using lf::test::BookBuilder;
using lf::test::BookSession;

namespace
{

using ListWindowTest = lf::test::ListWindowFixture;

// --- The table and the events ---

TEST_F(ListWindowTest, ReloadFillsEveryRowFromItsQuestion)
{
    Open(EPhase::Edit,
         [](BookBuilder& b)
         {
             b.chapter("Bio")
                 .multipleChoice("Cells?", {"wall", "core"}, 1)
                 .name("Cells")
                 .explanation("Life.")
                 .layer("3.2");
             b.trueFalse("Sky is blue", true).marked();
         });
    QAbstractItemModelTester tester(&Probe().Model(),
                                    QAbstractItemModelTester::FailureReportingMode::Warning);
    ASSERT_EQ(Probe().Model().rowCount(), 2);
    ASSERT_EQ(Probe().Model().columnCount(), 9);
    EXPECT_EQ(Text(0, 0), "1");
    EXPECT_EQ(Text(0, 1), "0");
    EXPECT_EQ(Text(0, 2), "Bio");
    EXPECT_EQ(Text(0, 3), "3.2");
    EXPECT_EQ(Text(0, 5), "Cells");
    EXPECT_EQ(Text(0, 6), "Cells?");
    EXPECT_EQ(Text(0, 8), "Life.");
    EXPECT_EQ(Text(1, 1), "1");
    EXPECT_EQ(Text(1, 7), "True");
    EXPECT_EQ(Probe().Model().index(1, 4).data(CListTableModel::ImageRole).toInt(), 2 + 3);
    EXPECT_FALSE(Probe().IsLoadingPanelVisible());
    EXPECT_EQ(Probe().AnchorRow(), -1);
    EXPECT_EQ(Probe().ActiveCellMode(), -1);
}

TEST_F(ListWindowTest, OnlyRowsOnScreenAreLaidOut)
{
    Open(EPhase::Edit, [](BookBuilder& b) { Questions(b, 300); });
    list->ReloadAll();
    Probe().TableView()->viewport()->grab();
    const int onScreen = Probe().Delegate().KeptLayouts();
    EXPECT_GT(onScreen, 0);
    EXPECT_LT(onScreen, 4 * 40);
    // A jump to the middle lays out the rows shown there, still a screenful.
    for (int i = 0; i < 150; ++i)
        items.Next();
    manager.OnUpdateDate(EFormTarget::ListWindow, EFormEvent::ShowQuestion);
    EXPECT_EQ(Probe().ActiveRow(), 150);
    Probe().TableView()->viewport()->grab();
    EXPECT_GT(Probe().Delegate().KeptLayouts(), onScreen);
    EXPECT_LT(Probe().Delegate().KeptLayouts(), 4 * 80);
    const QRect visible = Probe().TableView()->viewport()->rect();
    EXPECT_TRUE(visible.intersects(CellRect(150, 6)));
}

TEST_F(ListWindowTest, EmptyListAndNoPhase)
{
    Open(EPhase::Edit, [](BookBuilder& b) { b.chapter("Empty"); });
    EXPECT_FALSE(Probe().HasTable());
    EXPECT_FALSE(Probe().TableView()->isEnabled());
    EXPECT_EQ(Probe().Model().columnCount(), 9); // the header stands
    EXPECT_EQ(Probe().Model().headerData(6, Qt::Horizontal).toString(), "Question");

    items.SetCurrentMode(EPhase::None, false);
    list->ReloadAll();
    EXPECT_FALSE(Probe().HasTable());
    EXPECT_EQ(Probe().Model().columnCount(), 0);
    EXPECT_EQ(Probe().Model().rowCount(), 0);
}

TEST_F(ListWindowTest, FieldEventsRefreshTheirCell)
{
    Open(EPhase::Edit, [](BookBuilder& b) { Questions(b, 3); });
    CBaseItem* second = items.GetGridListItem(1);
    // 4: the name.
    second->SetName("Renamed");
    manager.OnUpdateDate(EFormTarget::ListWindow, EFormEvent::NameChanged, second);
    EXPECT_EQ(Text(1, 5), "Renamed");
    // 9: a "#" longer than 20 characters shows "Wrong data." until the row is filled again.
    const std::string longLayer(21, '7');
    second->SetLayersStr(longLayer);
    manager.OnUpdateDate(EFormTarget::ListWindow, EFormEvent::LayerChanged, second);
    EXPECT_EQ(Text(1, 3), "Wrong data.");
    // 8: the key has no column; nothing changes.
    manager.OnUpdateDate(EFormTarget::ListWindow, EFormEvent::KeyChanged, second);
    EXPECT_EQ(Text(1, 3), "Wrong data.");
    list->ReloadAll();
    EXPECT_EQ(Text(1, 3), longLayer);
    // 10 with a chapter that has no record: the cell is left, and both log lines are written.
    second->SetCategoryID(77);
    manager.OnUpdateDate(EFormTarget::ListWindow, EFormEvent::ChapterChanged, second);
    EXPECT_TRUE(LogHas("Tm_ListFrm::GetCelTextByActions - Unknow category"));
    EXPECT_EQ(Text(1, 2), "");
    EXPECT_TRUE(LogHas("Tm_ListFrm::OnUpdateDataInRow - Unknow category"));
    // 6: the answers cell is rebuilt.
    SAnswerItem* first = nullptr;
    ASSERT_TRUE(second->GetAnswer(0, first));
    first->Correct = "0";
    manager.OnUpdateDate(EFormTarget::ListWindow, EFormEvent::AnswersChanged, second);
    EXPECT_EQ(Text(1, 7).find("a [0%]"), 0u);
    EXPECT_TRUE(sent.empty());
}

TEST_F(ListWindowTest, ShowEventMovesTheActiveCellWithoutANoticeBack)
{
    Open(EPhase::Edit, [](BookBuilder& b) { Questions(b, 10); });
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(items.Next());
    sent.clear();
    manager.OnUpdateDate(EFormTarget::ListWindow, EFormEvent::ShowQuestion);
    EXPECT_EQ(Probe().ActiveRow(), 4);
    EXPECT_EQ(Probe().ActiveCol(), 6);
    EXPECT_EQ(Probe().CounterText(), "5/10");
    EXPECT_EQ(Probe().Model().index(4, 6).data(CListTableModel::HighlightRole).toInt(),
              static_cast<int>(lf::list::ECellHighlight::Cell));
    EXPECT_EQ(Probe().Model().index(4, 6).data(Qt::BackgroundRole).value<QColor>(), QColor(0xFF, 0xDD, 0x66));
    EXPECT_TRUE(sent.empty());
    // A question outside the list moves nothing.
    items.SetCurrentItem(nullptr);
    manager.OnUpdateDate(EFormTarget::ListWindow, EFormEvent::ShowAnswers);
    EXPECT_EQ(Probe().ActiveRow(), 4);
}

// The list opened (or reloaded) on a question far down a long book shows that question's row, whatever the
// rows grew to when they were laid out.
TEST_F(ListWindowTest, OpeningOnAQuestionFarDownShowsItsRow)
{
    // The window is made and shown for the first time on the last question.
    // The first rows hold long texts: painted first, they grow after the list has scrolled down.
    BookBuilder builder(items);
    builder.chapter("One");
    std::string longText;
    for (int i = 0; i < 40; ++i)
        longText += "A question text long enough to wrap over many lines of its cell. ";
    for (int i = 1; i <= 600; ++i)
        builder.multipleChoice(i <= 30 ? longText : "Q" + std::to_string(i), {"a", "b"}, 0);
    items.SetCurrentMode(EPhase::Flash, false);
    items.SetActiveCategory(kAllCategoriesID, false);
    items.Refilter(false);
    items.First();
    while (items.Next())
    {
    }
    list = std::make_unique<Tm_ListFrm>(items, session.env.prefs, manager);
    manager.SetListWindow(list.get());
    manager.SetMainWindow(&main);
    list->resize(1100, 600);
    const auto rowShows = [&](int row)
    {
        const QRect viewport = Probe().TableView()->viewport()->rect();
        QApplication::processEvents(); // rows grow to their text after they are painted
        QApplication::processEvents();
        const QRect cell = CellRect(row, 0);
        return cell.height() > 0 && cell.top() >= 0 && cell.bottom() <= viewport.bottom();
    };
    list->show();
    QApplication::processEvents(); // the table is built once the window is on screen
    ASSERT_EQ(Probe().ActiveRow(), 599);
    EXPECT_TRUE(rowShows(599)) << Probe().TableView()->verticalScrollBar()->value() << " of "
                               << Probe().TableView()->verticalScrollBar()->maximum() << ", row at "
                               << CellRect(599, 0).top() << " in a view of "
                               << Probe().TableView()->viewport()->height();
    // Back to the first and then the last question again by the main window's notice.
    items.First();
    manager.OnUpdateDate(EFormTarget::ListWindow, EFormEvent::ShowQuestion);
    EXPECT_TRUE(rowShows(0));
    while (items.Next())
    {
    }
    manager.OnUpdateDate(EFormTarget::ListWindow, EFormEvent::ShowQuestion);
    EXPECT_TRUE(rowShows(599));
}

TEST_F(ListWindowTest, StatusColoursShowOutsideTheHighlight)
{
    Open(EPhase::Edit, [](BookBuilder& b) { Questions(b, 3); });
    items.GetGridListItem(2)->SetStatus(1024, true);
    list->RefreshSelectionAndButtons();
    EXPECT_EQ(Probe().Model().index(2, 5).data(Qt::BackgroundRole).value<QColor>(), QColor(0xC0, 0xFF, 0xC0));
    EXPECT_EQ(Probe().Model().index(2, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(0xF0, 0xF0, 0xF0));
    EXPECT_FALSE(Probe().Model().index(1, 5).data(Qt::BackgroundRole).isValid());
    // A click on the row number highlights the whole row in orange.
    Click(2, 0);
    EXPECT_EQ(Probe().Model().index(2, 5).data(Qt::BackgroundRole).value<QColor>(), QColor(0xFF, 0xCC, 0x66));
}

TEST_F(ListWindowTest, DraggedColumnWidthIsStoredAtOnceAndUsedByTheNextReload)
{
    Open(EPhase::Edit, [](BookBuilder& b) { Questions(b, 2); });
    QHeaderView* header = Probe().TableView()->horizontalHeader();
    EXPECT_EQ(header->sectionSize(6), 400);
    header->resizeSection(6, 250);
    EXPECT_EQ(session.env.prefs.m_ListFormColWidths[6], 250);
    header->resizeSection(6, 480);
    session.env.prefs.m_ListFormColWidths[6] = 250;
    list->ReloadAll();
    EXPECT_EQ(header->sectionSize(6), 250);
}

TEST_F(ListWindowTest, RowsAreAsTallAsTheirCellsNeedAtTheColumnWidthsOfTheOptions)
{
    // An explanation that takes two lines of its column but eight of a column at the header's default width.
    Open(EPhase::Edit,
         [](BookBuilder& b)
         {
             b.chapter("Space")
                 .multipleChoice("Closest planet?", {"Mercury", "Venus"}, 0)
                 .explanation(
                     "Mercury orbits the Sun at an average distance of about 58 million kilometres.");
         });
    QTableView* table = Probe().TableView();
    const int threeLines = table->verticalHeader()->defaultSectionSize();
    // The first show, a show after a hide, and a reload: each paints the rows at the widths of the options.
    for (const char* step : {"first show", "shown again", "reloaded"})
    {
        SCOPED_TRACE(step);
        table->viewport()->grab();
        QApplication::processEvents();
        EXPECT_EQ(table->columnWidth(8), 500);
        EXPECT_EQ(table->rowHeight(0), threeLines);
        if (std::string(step) == "first show")
        {
            list->hide();
            list->show();
        }
        else
            list->ReloadAll();
        QApplication::processEvents();
    }
}

TEST_F(ListWindowTest, EventsWhileHiddenAreLostAndShowingRebuilds)
{
    Open(EPhase::Edit, [](BookBuilder& b) { Questions(b, 2); });
    list->hide();
    EXPECT_FALSE(Probe().HasTable());
    BookBuilder(items).multipleChoice("Q3", {"a"}, 0);
    items.Refilter(false);
    manager.OnUpdateDate(EFormTarget::ListWindow, EFormEvent::Reload);
    EXPECT_FALSE(Probe().HasTable());
    list->show();
    QApplication::processEvents();
    EXPECT_EQ(Probe().Model().rowCount(), 3);
}

// --- Clicks, keys and the in-place editors ---

TEST_F(ListWindowTest, ClickOnACellMakesItsQuestionCurrentAndNamesTheField)
{
    Open(EPhase::Edit, [](BookBuilder& b) { Questions(b, 3); });
    Click(2, 7);
    EXPECT_EQ(items.GetCurrentItem(), items.GetGridListItem(2));
    EXPECT_EQ(sent, (std::vector<EFormEvent>{EFormEvent::ShowAnswers}));
    EXPECT_EQ(Probe().ActiveRow(), 2);
    EXPECT_EQ(Probe().ActiveCol(), 7);
    EXPECT_EQ(Probe().CounterText(), "3/3");
}

TEST_F(ListWindowTest, ArrowKeysStopAtTheTablesEdges)
{
    Open(EPhase::Edit, [](BookBuilder& b) { Questions(b, 3); });
    Click(0, 1);
    sent.clear();
    Key(Qt::Key_Up);
    Key(Qt::Key_Left);
    EXPECT_EQ(Probe().ActiveRow(), 0);
    EXPECT_EQ(Probe().ActiveCol(), 1);
    EXPECT_TRUE(sent.empty());
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    EXPECT_EQ(Probe().ActiveRow(), 2);
    EXPECT_EQ(items.GetCurrentItem(), items.GetGridListItem(2));
    for (int i = 0; i < 9; ++i)
        Key(Qt::Key_Right);
    EXPECT_EQ(Probe().ActiveCol(), 8);
    EXPECT_EQ(Probe().ActiveCellMode(), 8);
}

struct LayerKeyCase
{
    const char* name;
    std::function<void(QWidget*)> open; // keys on the table
    std::string editorText;
};

TEST_F(ListWindowTest, LayerEditorStartsFromTheKeyThatOpensIt)
{
    Open(EPhase::Edit, [](BookBuilder& b) { Questions(b, 2); });
    const LayerKeyCase cases[] = {
        {"digit", [](QWidget* w) { QTest::keyClick(w, '7'); }, "7"},
        {"letter", [](QWidget* w) { QTest::keyClick(w, 'x'); }, "x"},
        {"enter", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }, "1.1"},
        {"backspace", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Backspace); }, "1.1"},
    };
    for (const LayerKeyCase& c : cases)
    {
        // The cell made active by a key: a click on the active cell would open the editor itself.
        Click(1, 3);
        Key(Qt::Key_Up);
        ASSERT_FALSE(Probe().IsEditing()) << c.name;
        c.open(Probe().TableView());
        ASSERT_TRUE(Probe().IsEditing()) << c.name;
        EXPECT_TRUE(Probe().LayerEditor()->isVisible()) << c.name;
        EXPECT_EQ(Probe().LayerEditor()->text().toStdString(), c.editorText) << c.name;
        EXPECT_FALSE(items.IsModified()) << c.name;
        QTest::keyClick(Probe().LayerEditor(), Qt::Key_Escape);
        EXPECT_FALSE(items.IsModified()) << c.name;
        EXPECT_FALSE(Probe().IsEditing()) << c.name;
    }
    EXPECT_EQ(items.GetGridListItem(0)->GetLayersStr(), "1.1");
    EXPECT_FALSE(items.IsModified());
    EXPECT_EQ(items.GetBackupItem().GetCount(), 0);
}

TEST_F(ListWindowTest, LayerEditorStoresAChangedTextWithOneUndoEntry)
{
    Open(EPhase::Edit, [](BookBuilder& b) { Questions(b, 2); });
    Click(1, 3);
    Click(1, 3); // the second click on the active cell opens its editor
    ASSERT_TRUE(Probe().LayerEditor()->isVisible());
    Probe().LayerEditor()->clear();
    QTest::keyClicks(Probe().LayerEditor(), "a34.b5");
    EXPECT_EQ(Probe().LayerEditor()->text().toStdString(), "34.5");
    sent.clear();
    QTest::keyClick(Probe().LayerEditor(), Qt::Key_Return);
    EXPECT_FALSE(Probe().IsEditing());
    EXPECT_EQ(items.GetGridListItem(1)->GetLayersStr(), "34.5");
    EXPECT_EQ(Text(1, 3), "34.5");
    EXPECT_TRUE(items.IsModified());
    EXPECT_EQ(items.GetBackupItem().GetCount(), 1);
    EXPECT_EQ(sent, (std::vector<EFormEvent>{EFormEvent::LayerChanged}));
    // The same text again writes and sends nothing.
    Click(1, 3);
    QTest::keyClick(Probe().LayerEditor(), Qt::Key_Return);
    EXPECT_EQ(items.GetBackupItem().GetCount(), 1);
    EXPECT_EQ(sent, (std::vector<EFormEvent>{EFormEvent::LayerChanged}));
}

TEST_F(ListWindowTest, MarkToggleRecordsUndoOnlyInEditPhase)
{
    for (EPhase phase : {EPhase::Review, EPhase::Edit})
    {
        manager.SetListWindow(nullptr);
        list.reset();
        items.Clear();
        sent.clear();
        Open(phase, [](BookBuilder& b) { Questions(b, 2); });
        items.SetModified(false);
        Click(1, 1);
        Click(1, 1); // the active mark cell toggles
        EXPECT_TRUE(items.GetGridListItem(1)->IsMarked()) << PhaseNumber(phase);
        EXPECT_EQ(Text(1, 1), "1");
        EXPECT_TRUE(items.IsModified());
        EXPECT_EQ(items.GetBackupItem().GetCount(), phase == EPhase::Edit ? 1 : 0);
        EXPECT_EQ(sent.back(), EFormEvent::MarkChanged);
        QTest::keyClick(Probe().TableView(), 'm'); // any character toggles it back
        EXPECT_FALSE(items.GetGridListItem(1)->IsMarked());
    }
}

TEST_F(ListWindowTest, InPlaceEditsKeepTheRowsOnShow)
{
    Open(EPhase::Edit,
         [](BookBuilder& b)
         {
             Questions(b, 60);
             b.chapter("Two");
         });
    QTableView* table = Probe().TableView();
    table->scrollTo(Probe().Model().index(50, 3), QAbstractItemView::PositionAtCenter);
    QApplication::processEvents();
    const int shown = table->verticalScrollBar()->value();
    ASSERT_GT(shown, 0);
    const auto stays = [&](const char* step)
    {
        QApplication::processEvents();
        EXPECT_EQ(table->verticalScrollBar()->value(), shown) << step;
    };
    Click(50, 3);
    QTest::keyClick(table, '9');
    QTest::keyClick(Probe().LayerEditor(), Qt::Key_Return);
    ASSERT_EQ(items.GetGridListItem(50)->GetLayersStr(), "9");
    stays("#");
    Click(50, 2);
    Click(50, 2);
    QComboBox* picker = Probe().ChapterSelector();
    picker->setCurrentIndex(picker->findText("Two"));
    QTest::keyClick(picker, Qt::Key_Return);
    ASSERT_EQ(Text(50, 2), "Two");
    stays("chapter");
    Click(50, 1);
    Click(50, 1);
    ASSERT_TRUE(items.GetGridListItem(50)->IsMarked());
    stays("mark");
}

// Tab and Shift+Tab move the focus on from every cell, the mark's included, and change nothing: the mark
// is ticked by Space, Enter or a typed character, never by a key that moves the focus.
TEST_F(ListWindowTest, TabLeavesTheTableFromEveryCellAndNeverTicksTheMark)
{
    Open(EPhase::Edit, [](BookBuilder& b) { Questions(b, 2); });
    QTableView* table = Probe().TableView();
    for (const int col : {1, 5})
        for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab})
        {
            if (Probe().ActiveRow() != 1 || Probe().ActiveCol() != col)
                Click(1, col); // a click on the active cell would open its editor
            table->setFocus();
            ASSERT_EQ(QApplication::focusWidget(), table);
            const bool marked = items.GetGridListItem(1)->IsMarked();
            QTest::keyClick(table, key);
            EXPECT_NE(QApplication::focusWidget(), table) << col << " " << key;
            EXPECT_FALSE(Probe().IsEditing()) << col << " " << key;
            EXPECT_EQ(Probe().ActiveRow(), 1) << col << " " << key;
            EXPECT_EQ(Probe().ActiveCol(), col) << col << " " << key;
            EXPECT_EQ(items.GetGridListItem(1)->IsMarked(), marked) << col << " " << key;
        }
    EXPECT_FALSE(items.GetGridListItem(0)->IsMarked());
    // Space ticks the active mark.
    Click(1, 1);
    table->setFocus();
    const bool marked = items.GetGridListItem(1)->IsMarked();
    QTest::keyClick(table, Qt::Key_Space);
    EXPECT_NE(items.GetGridListItem(1)->IsMarked(), marked);
}

// A question stored as HTML (a row of a CSV file) shows in its cells as the main window shows it.
TEST_F(ListWindowTest, CellsShowAStoredHtmlTextAsTheMainWindowDoes)
{
    Open(EPhase::Edit,
         [](BookBuilder& b)
         {
             b.chapter("One");
             b.multipleChoice("<a title=x<y>t</a>", {"<b>bold</b> and plain", "b"}, 0).explanation("x<y");
         });
    EXPECT_EQ(Text(0, lf::list::lcQuestion), "t");
    EXPECT_NE(Text(0, lf::list::lcAnswers).find("bold and plain"), std::string::npos)
        << Text(0, lf::list::lcAnswers);
    EXPECT_EQ(Text(0, lf::list::lcExplanation), "x<y");
}

// Shift with the arrows, Page Up and Down, Home and End highlights whole rows from the current row, as
// Shift+click does; a key back takes its row back. The commands on highlighted rows are on at once.
TEST_F(ListWindowTest, ShiftKeysHighlightRowsFromTheCurrentRow)
{
    Open(EPhase::Edit, [](BookBuilder& b) { Questions(b, 40); });
    Click(2, lf::list::lcQuestion);
    ASSERT_EQ(Selected(), std::string(40, '0'));
    const auto rows = [](int from, int to)
    {
        std::string bits(40, '0');
        for (int r = from; r <= to; ++r)
            bits[static_cast<std::size_t>(r)] = '1';
        return bits;
    };
    Key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), rows(2, 3));
    EXPECT_TRUE(Probe().RowsSelected());
    EXPECT_TRUE(Control<QAbstractButton>("m_DeleteRecordsBtn")->isEnabled());
    EXPECT_TRUE(Control<QAbstractButton>("m_ReNumber_Btn")->isEnabled());
    Key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), rows(2, 4));
    Key(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), rows(2, 3));
    Key(Qt::Key_Up, Qt::ShiftModifier);
    Key(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), rows(1, 2));
    Key(Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), rows(2, 39));
    EXPECT_EQ(Probe().ActiveRow(), 39);
    Key(Qt::Key_Home, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), rows(0, 2));
    Key(Qt::Key_PageDown, Qt::ShiftModifier);
    const int page = Probe().ActiveRow();
    EXPECT_GT(page, 2);
    EXPECT_EQ(Selected(), rows(2, page));
    Key(Qt::Key_PageUp, Qt::ShiftModifier);
    EXPECT_EQ(Probe().ActiveRow(), 0);
    EXPECT_EQ(Selected(), rows(0, 2));
    // The current question stays: the main window is not told.
    EXPECT_EQ(items.GetCurrentItem(), items.GetGridListItem(2));
    // An arrow without Shift leaves the highlight, as a click on a cell does.
    Key(Qt::Key_Down);
    EXPECT_EQ(Selected(), std::string(40, '0'));
    EXPECT_FALSE(Probe().RowsSelected());
    // Shift+click carries on from the row the keys started at.
    ASSERT_EQ(Probe().ActiveRow(), 1);
    Key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), rows(1, 2));
    Click(6, 0, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), rows(1, 6));
}

// Tab walks the window as it shows, top to bottom: the command bar, the table, then the find bar (Find,
// Search, Power Search, Only Marked Question); Shift+Tab from Find goes back to the table.
TEST_F(ListWindowTest, TabGoesFromTheCommandBarToTheTableToTheFindBar)
{
    Open(EPhase::Edit, [](BookBuilder& b) { Questions(b, 3); });
    list->activateWindow();
    QApplication::setActiveWindow(list.get());
    QTableView* table = Probe().TableView();
    auto* find = Control<QLineEdit>("m_FindStr");
    find->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), find);
    QTest::keyClick(find, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), table);
    const std::vector<QWidget*> findBar = {find, Control<QWidget>("m_FindBtn"),
                                           Control<QWidget>("m_pFilterExBtn"),
                                           Control<QCheckBox>("m_SelectedChek")};
    for (QWidget* next : findBar)
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
    }
    // Before the table: a button of the command bar, never Empty Trash of the find bar's row before it.
    table->setFocus(Qt::TabFocusReason);
    QTest::keyClick(table, Qt::Key_Backtab);
    QWidget* before = QApplication::focusWidget();
    ASSERT_NE(before, nullptr);
    EXPECT_TRUE(Control<QToolBar>("m_pCommandBar")->isAncestorOf(before))
        << before->objectName().toStdString();
}

// A button of the command bar reached by Tab looks other than it does idle, with no skin and in each
// skin: Space presses the button that has the focus, so the user must see which one it is.
TEST_F(ListWindowTest, AFocusedCommandBarButtonShowsItsFocusInEverySkin)
{
    Open(EPhase::Edit, [](BookBuilder& b) { Questions(b, 3); });
    list->activateWindow();
    QApplication::setActiveWindow(list.get());
    const std::filesystem::path skins =
        std::filesystem::path(LF_TEST_DATA_DIR) / ".." / ".." / "resources" / "Skins";
    const std::pair<const char*, std::string> looks[] = {
        {"none", ""},
        {"built-in", BuiltInSkin()},
        {"Graphite", lf::test::ReadFile((skins / "Graphite.ssk").string())},
        {"Sandstone", lf::test::ReadFile((skins / "Sandstone" / "Sandstone.ssk").string())},
    };
    auto* button = Control<QAbstractButton>("m_NewQuestion");
    ASSERT_TRUE(button->isVisible());
    for (const auto& [name, sheet] : looks)
    {
        SCOPED_TRACE(name);
        ASSERT_TRUE(std::string(name) == "none" || !sheet.empty());
        qApp->setStyleSheet(QString::fromStdString(sheet));
        Control<QLineEdit>("m_FindStr")->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        const QImage idle = button->grab().toImage();
        button->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), button);
        EXPECT_NE(button->grab().toImage(), idle);
    }
    qApp->setStyleSheet(QString());
}

TEST_F(ListWindowTest, SelectAllLeavesNoCellActiveAndTextFieldsTheirOwnSelectAll)
{
    Open(EPhase::Edit, [](BookBuilder& b) { Questions(b, 3); });
    // With the "#" editor open the key belongs to it: its text is selected, no row is.
    Click(1, 3);
    QTest::keyClick(Probe().TableView(), Qt::Key_Return);
    ASSERT_TRUE(Probe().LayerEditor()->hasFocus());
    Probe().LayerEditor()->deselect();
    EXPECT_TRUE(list->SelectAllRows());
    EXPECT_EQ(Probe().LayerEditor()->selectedText(), Probe().LayerEditor()->text());
    EXPECT_EQ(Selected(), "000");
    QTest::keyClick(Probe().LayerEditor(), Qt::Key_Escape);
    auto* find = Control<QLineEdit>("m_FindStr");
    find->setFocus();
    find->setText("Sec");
    find->deselect();
    EXPECT_TRUE(list->SelectAllRows());
    EXPECT_EQ(find->selectedText(), "Sec");
    EXPECT_EQ(Selected(), "000");

    // On the table every row is selected and no cell is active: the next letter neither opens an editor
    // nor toggles a mark.
    for (int col : {1, 3})
    {
        Click(0, col);
        ASSERT_TRUE(list->SelectAllRows());
        EXPECT_EQ(Selected(), "111");
        EXPECT_EQ(Probe().ActiveCol(), 0);
        QTest::keyClick(Probe().TableView(), 'x');
        EXPECT_FALSE(Probe().IsEditing()) << col;
        EXPECT_FALSE(items.GetGridListItem(0)->IsMarked()) << col;
    }
}

TEST_F(ListWindowTest, RowNumbersShowWholeInAColumnStoredNarrower)
{
    session.env.prefs.m_ListFormColWidths[0] = 12;
    Open(EPhase::Edit, [](BookBuilder& b) { Questions(b, 120); });
    QTableView* table = Probe().TableView();
    const QFontMetrics metrics(lf::qt::ToQFont(lf::RichTextHost().fieldFont));
    // The delegate leaves 3 pixels on each side of the text.
    EXPECT_GE(table->columnWidth(0) - 6, metrics.horizontalAdvance("120"));
    EXPECT_EQ(session.env.prefs.m_ListFormColWidths[0], 12);
}

TEST_F(ListWindowTest, ChapterPickerMovesAtOnceEscapeKeepsTheMoveEnterTellsTheMainWindow)
{
    Open(EPhase::Edit,
         [](BookBuilder& b)
         {
             Questions(b, 2);
             b.chapter("Two");
         });
    const std::int32_t two = items.GetCategoryIDAt(items.FindCategoryIndexByName("Two"));
    Click(0, 2);
    Click(0, 2);
    QComboBox* picker = Probe().ChapterSelector();
    ASSERT_TRUE(picker->isVisible());
    EXPECT_EQ(picker->currentText(), "One");
    sent.clear();
    picker->setCurrentIndex(picker->findData(two));
    EXPECT_EQ(items.GetGridListItem(0)->GetCategoryID(), two);
    EXPECT_EQ(items.GetBackupItem().GetCount(), 1);
    QTest::keyClick(picker, Qt::Key_Escape);
    EXPECT_FALSE(Probe().IsEditing());
    EXPECT_EQ(items.GetGridListItem(0)->GetCategoryID(), two);
    EXPECT_TRUE(sent.empty());

    Click(0, 2);
    ASSERT_TRUE(picker->isVisible());
    EXPECT_EQ(picker->currentText(), "Two");
    QTest::keyClick(picker, Qt::Key_Return);
    EXPECT_FALSE(Probe().IsEditing());
    EXPECT_EQ(Text(0, 2), "Two");
    EXPECT_EQ(sent, (std::vector<EFormEvent>{EFormEvent::ChapterChanged}));
}

TEST_F(ListWindowTest, RowSelectionByPlainCtrlAndShiftClicks)
{
    Open(EPhase::Edit, [](BookBuilder& b) { Questions(b, 5); });
    Click(1, 0);
    EXPECT_EQ(Selected(), "01000");
    EXPECT_TRUE(Probe().RowsSelected());
    EXPECT_TRUE(Control<QComboBox>("m_RecordCategoryList")->isEnabled());
    EXPECT_EQ(Control<QComboBox>("m_RecordCategoryList")->currentText(), "One");
    Click(3, 0, Qt::ControlModifier);
    EXPECT_EQ(Selected(), "01010");
    // Shift selects from the last clicked row and keeps the rows outside.
    Click(4, 0, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), "01011");
    EXPECT_EQ(Probe().AnchorRow(), 4);
    Click(1, 0, Qt::ControlModifier);
    EXPECT_EQ(Selected(), "00011");
    // The current question stays; the main window is not told.
    EXPECT_EQ(items.GetCurrentItem(), items.GetGridListItem(0));
    EXPECT_TRUE(sent.empty());
    // A click on a data cell ends the row selection.
    Click(2, 5);
    EXPECT_EQ(Selected(), "00000");
    EXPECT_FALSE(Probe().RowsSelected());
    EXPECT_FALSE(Control<QComboBox>("m_RecordCategoryList")->isEnabled());
}

TEST_F(ListWindowTest, ShortcutsActOnlyWhileTheirButtonIsEnabled)
{
    Open(EPhase::Edit, [](BookBuilder& b) { Questions(b, 2); });
    CBaseItem* first = items.GetGridListItem(0);
    items.GetBackupItem().PushLayerChange(items.GetRecordIndex(first), "7");
    list->RefreshSelectionAndButtons();
    ASSERT_FALSE(Control<QAbstractButton>("m_RedoBtn")->isEnabled());
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(first->GetLayersStr(), "1.1");
    EXPECT_TRUE(items.CanUndo());
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(first->GetLayersStr(), "7");
    EXPECT_EQ(Text(0, 3), "7");
    ASSERT_TRUE(Control<QAbstractButton>("m_RedoBtn")->isEnabled());
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(first->GetLayersStr(), "1.1");
}

TEST_F(ListWindowTest, FindBoxKeysGoToTheRowsWhileTheirButtonIsEnabled)
{
    Open(EPhase::Edit, [](BookBuilder& b) { Questions(b, 2); });
    auto* find = Control<QLineEdit>("m_FindStr");
    find->setText("abc");
    find->selectAll();
    // Copy disabled (no rows selected): Ctrl+X reaches the box and cuts its text.
    QTest::keyClick(find, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(find->text(), "");
    find->setText("abc");
    find->selectAll();
    Click(0, 0);
    ASSERT_TRUE(Control<QAbstractButton>("m_CutBtn")->isEnabled());
    QTest::keyClick(find, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(find->text(), "abc");
    // The key went to the Cut button, which has no book storage here.
    EXPECT_TRUE(LogHas("Tm_ListFrm - the clipboard commands have no book storage"));
}

TEST_F(ListWindowTest, HighlightedRowsMoveToTheChapterChosen)
{
    Open(EPhase::Edit,
         [](BookBuilder& b)
         {
             Questions(b, 3);
             b.chapter("Two");
         });
    const std::int32_t two = items.GetCategoryIDAt(items.FindCategoryIndexByName("Two"));
    Click(0, 0);
    Click(2, 0, Qt::ControlModifier);
    auto* target = Control<QComboBox>("m_RecordCategoryList");
    ASSERT_TRUE(target->isEnabled());
    const int index = target->findData(two);
    target->setCurrentIndex(index);
    emit target->activated(index);
    EXPECT_EQ(items.GetItem(0)->GetCategoryID(), two);
    EXPECT_NE(items.GetItem(1)->GetCategoryID(), two);
    EXPECT_EQ(items.GetItem(2)->GetCategoryID(), two);
    EXPECT_EQ(items.GetBackupItem().GetCount(), 2);
    EXPECT_EQ(sent, (std::vector<EFormEvent>{EFormEvent::ItemsDeleted}));
}

TEST_F(ListWindowTest, ViewChapterAsksTheMainWindow)
{
    Open(EPhase::Edit, [](BookBuilder& b) { Questions(b, 2); });
    auto* chapters = Control<QComboBox>("m_CategoryList");
    std::vector<std::string> entries;
    for (int i = 0; i < chapters->count(); ++i)
        entries.push_back(chapters->itemText(i).toStdString());
    EXPECT_EQ(entries, (std::vector<std::string>{"All", "Unfiled", "One", "Trash", "Edit Chapters..."}));
    EXPECT_EQ(chapters->currentText(), "All");
    chapters->activated(2);
    EXPECT_EQ(main.chapters, (std::vector<std::int32_t>{items.GetCategoryIDAt(1)}));
    EXPECT_EQ(sent, (std::vector<EFormEvent>{EFormEvent::Reload}));
}

TEST_F(ListWindowTest, CutInTheTrashDeletesForGoodAndShowsAllWhenTheTrashIsEmpty)
{
    Open(EPhase::Edit, [](BookBuilder& b) { b.multipleChoice("gone", {"a"}, 0).trashed(); });
    items.SetActiveCategory(kTrashCategoryID, true);
    list->ReloadAll();
    ASSERT_EQ(Probe().Model().rowCount(), 1);
    CBaseItem* trashed = items.GetGridListItem(0);
    // Cut with a book storage and a clipboard of the test's own.
    lf::sys::MemoryClipboard clipboard;
    lf::sys::SetClipboard(&clipboard);
    CDataStorage storage;
    list->SetClipboardServices(&storage, nullptr);
    Click(0, 0);
    Control<QAbstractButton>("m_CutBtn")->click();
    list->SetClipboardServices(nullptr, nullptr);
    lf::sys::SetClipboard(nullptr);
    EXPECT_TRUE(trashed->TestStatus(qsDeleted));
    EXPECT_EQ(items.GetActiveCategory(), kAllCategoriesID);
    EXPECT_EQ(sent.back(), EFormEvent::ItemsDeleted);
    // The book was left without a question: a new multiple-choice one is there.
    ASSERT_NE(items.GetCurrentItem(), nullptr);
    EXPECT_EQ(items.GetCurrentItem()->GetQuestionType(), EQuestionType::qtMultipleChoice);
    EXPECT_FALSE(items.GetCurrentItem()->TestStatus(qsDeleted));
}

TEST_F(ListWindowTest, DeleteOutsideEditPhaseOnlyLogs)
{
    Open(EPhase::Review, [](BookBuilder& b) { Questions(b, 2); });
    // The Delete Rows button hides outside the Edit phase; its command still refuses.
    Control<QAbstractButton>("m_DeleteRecordsBtn")->click();
    EXPECT_TRUE(LogHas("Tm_ListFrm::m_DeleteRecordBtnClick - no EditMode!"));
    EXPECT_TRUE(sent.empty());
}

TEST_F(ListWindowTest, ClipboardMenusShowTheirItemsByMode)
{
    Open(EPhase::Edit, [](BookBuilder& b) { Questions(b, 1); });
    const auto shown = [](QMenu* menu)
    {
        std::vector<std::string> names;
        for (QAction* action : menu->actions())
            if (action->isVisible())
                names.push_back(action->text().toStdString());
        return names;
    };
    Control<QAbstractButton>("m_CutDropDownBtn")->setEnabled(true);
    Control<QAbstractButton>("m_CutDropDownBtn")->click();
    EXPECT_EQ(shown(Probe().CutCopyMenu()), (std::vector<std::string>{"Cut"}));
    Probe().CutCopyMenu()->hide();
    Control<QAbstractButton>("m_CopyDropDownBtn")->setEnabled(true);
    Control<QAbstractButton>("m_CopyDropDownBtn")->click();
    EXPECT_EQ(
        shown(Probe().CutCopyMenu()),
        (std::vector<std::string>{"Copy", "MS Excel Q A", "MS Excel Q A X",
                                  "FlashCardExchange (with TAB delimiter)", "Quizlet (with TAB delimiter)"}));
    Probe().CutCopyMenu()->hide();
    Control<QAbstractButton>("m_PasteDropDownBtn")->setEnabled(true);
    Control<QAbstractButton>("m_PasteDropDownBtn")->click();
    EXPECT_EQ(
        shown(Probe().PasteMenu()),
        (std::vector<std::string>{"Paste", "Paste into", "Paste Copies", "Parse", "Parse With Preview",
                                  "MS Excel (Lernfold v3)", "MS Excel Q A", "MS Excel Q A X", "Quizlet"}));
}

} // namespace
