// The list window's clipboard beside the real main window: three rows cut to the clipboard, pasted into
// another chapter, and the last two pastes taken back with the undo history.
#include "editing/ListTable.h"
#include "editing/Listfrm.h"
#include "tests/mainwindow/MainWindowTestSupport.h"

#include <QTableView>
#include <QTest>

namespace lf::test
{
namespace
{

class ListClipboardWindowTest : public MainWindowHarness, public ::testing::Test
{
protected:
    Tm_ListFrm& List() { return windows->ListFrm(); }
    void ClickCell(int row, int col, Qt::KeyboardModifiers modifiers = {})
    {
        QTableView* view = ListProbe().TableView();
        view->scrollTo(ListProbe().Model().index(row, col));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers,
                          view->visualRect(ListProbe().Model().index(row, col)).center());
    }
    std::vector<std::string> Rows()
    {
        std::vector<std::string> texts;
        for (int row = 0; row < ListProbe().Model().rowCount(); ++row)
            texts.push_back(ListProbe().Model().index(row, 6).data().toString().toStdString());
        return texts;
    }
};

TEST_F(ListClipboardWindowTest, ThreeRowsCutPasteIntoAnotherChapterAndTwoUndos)
{
    Start();
    OpenBook(
        [](BookBuilder& book)
        {
            book.chapter("One");
            for (const char* text : {"Q1", "Q2", "Q3", "Q4"})
                book.multipleChoice(text, {"a", "b"}, 0);
            book.chapter("Two").multipleChoice("T1", {"a", "b"}, 0);
        },
        EPhase::Edit);
    StartSession();
    if (!List().isVisible())
        Click("m_ListBtn");
    QApplication::processEvents();
    ASSERT_TRUE(ListProbe().HasTable());
    ASSERT_EQ(Rows(), (std::vector<std::string>{"Q1", "Q2", "Q3", "Q4", "T1"}));

    // Three rows selected by their numbers and cut: they go to the Trash, the list shows the rest.
    ClickCell(0, 0);
    ClickCell(1, 0, Qt::ControlModifier);
    ClickCell(3, 0, Qt::ControlModifier);
    Named<QAbstractButton>(List(), "m_CutBtn")->click();
    QApplication::processEvents();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Q3", "T1"}));
    EXPECT_EQ(Items().GetTrashCount(), 3);

    // Chapter Two viewed, the three pasted into it before its question.
    auto* chapters = Named<QComboBox>(List(), "m_CategoryList");
    const std::int32_t two = Items().GetCategoryIDAt(Items().FindCategoryIndexByName("Two"));
    const int index = chapters->findData(two);
    chapters->setCurrentIndex(index);
    emit chapters->activated(index);
    QApplication::processEvents();
    ASSERT_EQ(Rows(), (std::vector<std::string>{"T1"}));
    List().RefreshSelectionAndButtons();
    Named<QAction>(List(), "Pasteinto1")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Q1", "Q2", "Q4", "T1"}));
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(Items().GetGridListItem(row)->GetCategoryID(), two) << row;
    EXPECT_TRUE(dialogs.messages.empty());

    // Two undos take back the last two pasted questions.
    for (int i = 0; i < 2; ++i)
    {
        std::int32_t record = -1;
        bool refreshAll = false;
        ASSERT_TRUE(Items().Undo(record, refreshAll));
    }
    Items().Refilter(false);
    Items().First();
    windows->GetFormManager().OnUpdateDate(EFormTarget::ListWindow, EFormEvent::Reload);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Q1", "T1"}));
}

} // namespace
} // namespace lf::test
