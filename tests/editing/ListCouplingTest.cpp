// The list window beside the real main window on the sample book: a click on a row makes that question
// current in the main window, Next in the main window moves the list's active row, and a "#" edited in
// place reaches the main window and goes back with the undo history.
#include "editing/ListTable.h"
#include "editing/Listfrm.h"
#include "tests/mainwindow/MainWindowTestSupport.h"

#include <QTableView>
#include <QTest>

#include <filesystem>

namespace lf::test
{
namespace
{

class ListBesideMainWindowTest : public MainWindowHarness, public ::testing::Test
{
protected:
    void OpenSampleInEdit()
    {
        Start();
        std::filesystem::copy_file(LF_TEST_DATA_DIR "/../../samples/The Sample Book.lnf",
                                   BookPath("The Sample Book.lnf"));
        OpenBookFile("The Sample Book.lnf", EPhase::Edit);
        StartSession();
        if (!List().isVisible())
            Click("m_ListBtn");
        QApplication::processEvents();
        ASSERT_TRUE(List().isVisible());
        ASSERT_TRUE(List().HasTable());
    }
    Tm_ListFrm& List() { return windows->ListFrm(); }
    void ClickCell(int row, int col)
    {
        QTableView* view = List().TableView();
        view->scrollTo(List().Model().index(row, col));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(List().Model().index(row, col)).center());
    }
    std::string Cell(int row, int col)
    {
        return List().Model().index(row, col).data().toString().toStdString();
    }
};

TEST_F(ListBesideMainWindowTest, RowsFollowTheMainWindowAndBack)
{
    OpenSampleInEdit();
    const int rows = List().Model().rowCount();
    ASSERT_GE(rows, 4);
    EXPECT_EQ(rows, Items().GetGridCount());
    EXPECT_EQ(List().ActiveRow(), 0);

    // A click on a row's question makes it current in the main window.
    ClickCell(2, 6);
    EXPECT_EQ(Items().GetCurrentItem(), Items().GetGridListItem(2));
    EXPECT_EQ(Text("m_CurrentNumStr"), "3/" + std::to_string(rows));
    EXPECT_EQ(Probe().ActiveView(), EView::Question);
    EXPECT_EQ(List().CounterText().toStdString(), "3/" + std::to_string(rows));

    // Next in the main window moves the list's active row.
    Click("m_NextBtn");
    QApplication::processEvents();
    EXPECT_EQ(List().ActiveRow(), 3);
    EXPECT_EQ(List().CounterText().toStdString(), "4/" + std::to_string(rows));

    // The "#" of the current question edited in place reaches the main window's "#" box.
    CBaseItem* fourth = Items().GetGridListItem(3);
    const std::string before = fourth->GetLayersStr();
    ClickCell(3, 3);
    ClickCell(3, 3);
    ASSERT_TRUE(List().LayerEditor()->isVisible());
    List().LayerEditor()->clear();
    QTest::keyClicks(List().LayerEditor(), "9.9");
    QTest::keyClick(List().LayerEditor(), Qt::Key_Return);
    EXPECT_EQ(fourth->GetLayersStr(), "9.9");
    EXPECT_EQ(Cell(3, 3), "9.9");
    EXPECT_EQ(Child<QLineEdit>("m_LayerStr")->text().toStdString(), "9.9");
    EXPECT_TRUE(Items().IsModified());

    // The history holds the one entry; taking it back and reloading shows the old text again.
    std::int32_t record = -1;
    bool refreshAll = false;
    ASSERT_TRUE(Items().Undo(record, refreshAll));
    EXPECT_FALSE(Items().CanUndo());
    windows->GetFormManager().OnUpdateDate(EFormTarget::ListWindow, EFormEvent::Reload);
    EXPECT_EQ(fourth->GetLayersStr(), before);
    EXPECT_EQ(Cell(3, 3), before);
}

TEST_F(ListBesideMainWindowTest, ClosingTheListTellsTheMainWindow)
{
    OpenSampleInEdit();
    List().close();
    EXPECT_FALSE(List().isVisible());
    EXPECT_FALSE(Prefs().m_ShowListForEditMode);
    EXPECT_FALSE(Child<QAction>("m_ListBtn")->isChecked());
}

} // namespace
} // namespace lf::test
