// The list window beside the real main window on the sample book: a click on a row makes that question
// current in the main window, Next in the main window moves the list's active row, and a "#" edited in
// place reaches the main window and goes back with the undo history; a search, a renumber of the rows
// highlighted and undo reach both windows.
#include "editing/ListTable.h"
#include "editing/Listfrm.h"
#include "editing/rules/ListCells.h"
#include "tests/editing/ListWindowTestSupport.h"
#include "tests/mainwindow/MainWindowTestSupport.h"
#include "windows/dialogs/MoveToTrashAskDlg.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

#include <filesystem>
#include <functional>
#include <string>

namespace lf::test
{
namespace
{

class ListBesideMainWindowTest : public MainWindowHarness, public ::testing::Test
{
public:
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
        ASSERT_TRUE(ListProbe().HasTable());
    }
    Tm_ListFrm& List() { return windows->ListFrm(); }
    void ClickCell(int row, int col)
    {
        QTableView* view = ListProbe().TableView();
        view->scrollTo(ListProbe().Model().index(row, col));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(ListProbe().Model().index(row, col)).center());
    }
    std::string Cell(int row, int col)
    {
        return ListProbe().Model().index(row, col).data().toString().toStdString();
    }
};

TEST_F(ListBesideMainWindowTest, RowsFollowTheMainWindowAndBack)
{
    OpenSampleInEdit();
    const int rows = ListProbe().Model().rowCount();
    ASSERT_GE(rows, 4);
    EXPECT_EQ(rows, Items().GetGridCount());
    EXPECT_EQ(ListProbe().ActiveRow(), 0);

    // A click on a row's question makes it current in the main window.
    ClickCell(2, 6);
    EXPECT_EQ(Items().GetCurrentItem(), Items().GetGridListItem(2));
    EXPECT_EQ(Text("m_CurrentNumStr"), "3/" + std::to_string(rows));
    EXPECT_EQ(Probe().ActiveView(), EView::Question);
    EXPECT_EQ(ListProbe().CounterText().toStdString(), "3/" + std::to_string(rows));

    // Next in the main window moves the list's active row.
    Click("m_NextBtn");
    QApplication::processEvents();
    EXPECT_EQ(ListProbe().ActiveRow(), 3);
    EXPECT_EQ(ListProbe().CounterText().toStdString(), "4/" + std::to_string(rows));

    // The "#" of the current question edited in place reaches the main window's "#" box.
    CBaseItem* fourth = Items().GetGridListItem(3);
    const std::string before = fourth->GetLayersStr();
    ClickCell(3, 3);
    ClickCell(3, 3);
    ASSERT_TRUE(ListProbe().LayerEditor()->isVisible());
    ListProbe().LayerEditor()->clear();
    QTest::keyClicks(ListProbe().LayerEditor(), "9.9");
    QTest::keyClick(ListProbe().LayerEditor(), Qt::Key_Return);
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

TEST_F(ListBesideMainWindowTest, SearchRenumberOfSelectedRowsAndUndoReachTheMainWindow)
{
    OpenSampleInEdit();
    const int all = ListProbe().Model().rowCount();
    List().findChild<QLineEdit*>("m_FindStr")->setText("planet");
    List().findChild<QAbstractButton*>("m_FindBtn")->click();
    const int rows = ListProbe().Model().rowCount();
    ASSERT_GE(rows, 3);
    ASSERT_LT(rows, all);
    EXPECT_EQ(Probe().ActiveView(), EView::Question);
    EXPECT_EQ(Text("m_CurrentNumStr"), "1/" + std::to_string(rows));

    // Three rows highlighted in the row-number column, renumbered 2.3, 2.2, 2.1.
    std::vector<std::string> before;
    for (int row = 0; row < 3; ++row)
    {
        before.push_back(Cell(row, 3));
        QTest::mouseClick(ListProbe().TableView()->viewport(), Qt::LeftButton,
                          row == 0 ? Qt::KeyboardModifiers() : Qt::ControlModifier,
                          ListProbe().TableView()->visualRect(ListProbe().Model().index(row, 0)).center());
    }
    dialogs.AnswerModal(
        [](QDialog& shown)
        {
            shown.findChild<QSpinBox*>("m_pStartNum")->setValue(3);
            shown.findChild<QSpinBox*>("m_pStepNum")->setValue(-1);
            shown.findChild<QLineEdit*>("m_pLayerStr")->setText("2");
            shown.findChild<QPushButton*>("m_ReNumberBtn")->click();
            return shown.result();
        });
    List().findChild<QAbstractButton*>("m_ReNumber_Btn")->click();
    EXPECT_EQ(Cell(0, 3), "2.3");
    EXPECT_EQ(Cell(1, 3), "2.2");
    EXPECT_EQ(Cell(2, 3), "2.1");
    // The main window shows the current question's new number.
    EXPECT_EQ(Child<QLineEdit>("m_LayerStr")->text().toStdString(), "2.3");

    // Ctrl+Z twice in the table takes back the last two: the user works in the list, so its window is the
    // active one and the keys are its own. After each step the main window shows the question it changed.
    List().activateWindow();
    QApplication::setActiveWindow(&List());
    QTest::keyClick(ListProbe().TableView(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(ListProbe().TableView(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Cell(0, 3), "2.3");
    EXPECT_EQ(Cell(1, 3), before[1]);
    EXPECT_EQ(Cell(2, 3), before[2]);
    EXPECT_EQ(ListProbe().Model().rowCount(), rows);
    EXPECT_EQ(Child<QLineEdit>("m_LayerStr")->text().toStdString(), before[1]);
    // A third takes back the number of the first row's question, shown with the number it has now.
    QTest::keyClick(ListProbe().TableView(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Cell(0, 3), before[0]);
    EXPECT_EQ(Child<QLineEdit>("m_LayerStr")->text().toStdString(), before[0]);
    EXPECT_TRUE(dialogs.AllAnswersUsed());
}

// The list beside the Edit phase on a small screen (half of 1024 wide): the table scrolls where the user
// scrolls it, as far as the row-number column, and a move to another question brings its row into view
// without taking that horizontal position away.
TEST_F(ListBesideMainWindowTest, TheTableKeepsTheHorizontalPlaceTheUserScrolledTo)
{
    OpenSampleInEdit();
    List().resize(512, 700);
    QApplication::processEvents();
    QTableView* view = ListProbe().TableView();
    QScrollBar* across = view->horizontalScrollBar();
    ASSERT_GT(across->maximum(), 0) << "the columns fit: nothing to scroll";
    const auto rowShows = [view](int row)
    {
        const int top = view->rowViewportPosition(row);
        return top >= 0 && top + view->rowHeight(row) <= view->viewport()->height();
    };
    const auto settle = []
    {
        for (int i = 0; i < 5; ++i)
        {
            QApplication::processEvents();
            QTest::qWait(10);
        }
    };
    for (const int place : {0, across->maximum() / 2, across->maximum()})
    {
        SCOPED_TRACE(place);
        // Dragging the bar and a click on its page area both leave it where they put it, once every cell
        // that came into view has been drawn.
        across->setValue(place);
        view->viewport()->repaint();
        settle();
        EXPECT_EQ(across->value(), place);
        across->triggerAction(QAbstractSlider::SliderPageStepSub);
        const int paged = across->value();
        view->viewport()->repaint();
        settle();
        EXPECT_EQ(across->value(), paged);
        across->setValue(place);
        settle();
    }
    // The row-number column shows; moving through the questions keeps it there and each row in view. The
    // table scrolls down only, never across and back, which would draw it whole again on every move.
    across->setValue(0);
    settle();
    ASSERT_TRUE(view->viewport()->rect().intersects(view->visualRect(ListProbe().Model().index(0, 0))));
    const int rows = ListProbe().Model().rowCount();
    const QSignalSpy scrolledDown(view->verticalScrollBar(), &QScrollBar::valueChanged);
    const QSignalSpy scrolledAcross(across, &QScrollBar::valueChanged);
    for (int step = 0; step < rows - 1; ++step)
    {
        Click("m_NextBtn");
        settle();
        ASSERT_EQ(ListProbe().ActiveRow(), step + 1);
        EXPECT_TRUE(rowShows(step + 1)) << "row " << step + 1;
        EXPECT_EQ(across->value(), 0) << "row " << step + 1;
    }
    EXPECT_FALSE(scrolledDown.isEmpty()) << "every row fits: nothing to scroll";
    EXPECT_TRUE(scrolledAcross.isEmpty()) << scrolledAcross.count();
}

// What the table shows in a cell, as painted.
QImage CellPicture(QTableView& view, const QModelIndex& index)
{
    view.scrollTo(index);
    return view.viewport()->grab(view.visualRect(index)).toImage();
}

// Every store of the main window reaches the list: a grade chosen on the answers page and kept by Save
// (no field was left, so no field event ran), a text typed and kept the same way.
TEST_F(ListBesideMainWindowTest, AGradeChosenAndATextKeptBySaveShowInTheListAtOnce)
{
    OpenSampleInEdit();
    Trigger("Moodle1MenuItem");
    List().resize(1200, 700);
    QApplication::processEvents();
    CBaseItem* first = Items().GetCurrentItem();
    const int row = ListProbe().RowOfItem(first);
    ASSERT_GE(row, 0);
    QTableView& view = *ListProbe().TableView();
    const QModelIndex answers = ListProbe().Model().index(row, lf::list::lcAnswers);
    ASSERT_EQ(Cell(row, lf::list::lcAnswers).find("[50%]"), std::string::npos);

    // A grade chosen is stored when it is made: the row shows it at once, and still after Save.
    Click("m_AnswerBtn");
    const QImage before = CellPicture(view, answers);
    QSignalSpy invalidated(&ListProbe().Model(), &CListTableModel::RowsInvalidated);
    Choose("m_pGrade2ComboBox", GradeFractionToIndex("0.5"));
    EXPECT_NE(Cell(row, lf::list::lcAnswers).find("[50%]"), std::string::npos)
        << Cell(row, lf::list::lcAnswers);
    EXPECT_FALSE(invalidated.isEmpty());
    EXPECT_NE(CellPicture(view, answers), before);
    Trigger("m_SaveBtn");
    ASSERT_FALSE(Items().IsModified());
    EXPECT_NE(Cell(row, lf::list::lcAnswers).find("[50%]"), std::string::npos)
        << Cell(row, lf::list::lcAnswers);

    // The question text typed while the editor keeps the focus.
    Click("m_QuestionBtn");
    // Typed as a user does: the whole text selected, then the new text put in, the caret at its end.
    Probe().DescriptionEditor()->selectAll();
    Probe().DescriptionEditor()->insertPlainText("Which planet is nearest the Sun?");
    const QModelIndex question = ListProbe().Model().index(row, lf::list::lcQuestion);
    const QImage questionBefore = CellPicture(view, question);
    invalidated.clear();
    Trigger("m_SaveBtn");
    EXPECT_FALSE(invalidated.isEmpty());
    EXPECT_NE(CellPicture(view, question), questionBefore);
}

// A store that writes the question has its row refilled once, whichever command stored it: the one event
// of the store, not a second one from the command behind it.
TEST_F(ListBesideMainWindowTest, AStoreRefillsTheQuestionsRowOnce)
{
    OpenSampleInEdit();
    const auto leaveEditor = [this]
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(Probe().DescriptionEditor(), &out);
    };
    const auto leaveWindow = [this]
    {
        QApplication::setActiveWindow(&Main());
        QApplication::setActiveWindow(&List());
        QApplication::processEvents();
    };
    const struct
    {
        const char* store;
        std::function<void()> run;
    } cases[] = {
        {"the editor left", leaveEditor},
        {"the main window left", leaveWindow},
        {"Save", [this] { Trigger("m_SaveBtn"); }},
        {"Next", [this] { Click("m_NextBtn"); }},
    };
    int round = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.store);
        Click("m_QuestionBtn");
        CBaseItem* edited = Items().GetCurrentItem();
        ASSERT_GE(ListProbe().RowOfItem(edited), 0);
        Probe().DescriptionEditor()->selectAll();
        Probe().DescriptionEditor()->insertPlainText(QString("Typed text %1").arg(++round));
        int refills = 0;
        windows->GetFormManager().SetTrace(
            [&refills, edited](EFormTarget target, EFormEvent event, const SFormRecord& record)
            {
                if (target == EFormTarget::ListWindow && record.item == edited &&
                    (event == EFormEvent::RowChanged || IsFieldChange(event)))
                    ++refills;
            });
        c.run();
        windows->GetFormManager().SetTrace(nullptr);
        EXPECT_NE(edited->GetQuestionText().find("Typed text " + std::to_string(round)), std::string::npos)
            << edited->GetQuestionText();
        EXPECT_EQ(refills, 1);
    }
}

// A command of the list on every row a search shows, each row highlighted: what the command leaves of the
// search, both windows show, on a question still in the book.
struct SRowCommandCase
{
    const char* name;
    bool inChapterView; // the search runs in the chapter of the rows, not in All
    std::function<void(ListBesideMainWindowTest&)> run;
};

std::ostream& operator<<(std::ostream& out, const SRowCommandCase& c)
{
    return out << c.name;
}

class RowCommandOnSearchTest : public ListBesideMainWindowTest,
                               public ::testing::WithParamInterface<SRowCommandCase>
{
};

TEST_P(RowCommandOnSearchTest, BothWindowsShowAQuestionStillThereAndTypingIsKept)
{
    OpenSampleInEdit();
    const SRowCommandCase& c = GetParam();
    auto* viewChapter = List().findChild<QComboBox*>("m_CategoryList");
    if (c.inChapterView)
    {
        const int solarSystem = viewChapter->findData(1);
        ASSERT_GE(solarSystem, 0);
        viewChapter->setCurrentIndex(solarSystem);
        Q_EMIT viewChapter->activated(solarSystem);
    }
    const int all = ListProbe().Model().rowCount();
    // Every row highlighted, then a search that shows some of them.
    ASSERT_TRUE(List().SelectAllRows());
    List().findChild<QLineEdit*>("m_FindStr")->setText("planet");
    List().findChild<QAbstractButton*>("m_FindBtn")->click();
    const int found = ListProbe().Model().rowCount();
    ASSERT_GE(found, 3);
    ASSERT_LT(found, all);
    std::vector<CBaseItem*> shown;
    for (int row = 0; row < found; ++row)
    {
        shown.push_back(ListProbe().Model().ItemAt(row));
        EXPECT_TRUE(shown.back()->TestStatus(qsSelected)) << row;
    }

    c.run(*this);
    QApplication::processEvents();

    for (const lf::qt::SMessage& message : dialogs.messages)
        EXPECT_NE(message.text, "Unknown error.");
    EXPECT_FALSE(LogHas("Possible need set active record")) << LogText();
    // The main window shows a question of the book, and so does the list, on the same row.
    CBaseItem* current = Items().GetCurrentItem();
    ASSERT_NE(current, nullptr);
    EXPECT_FALSE(current->TestStatus(qsInTrash));
    const int count = Items().GetSequenceCount();
    ASSERT_GT(count, 0);
    const std::string counter = std::to_string(Items().GetCurrentNumber()) + "/" + std::to_string(count);
    EXPECT_NE(Items().GetCurrentNumber(), 0);
    EXPECT_EQ(Text("m_CurrentNumStr"), counter);
    EXPECT_EQ(ListProbe().CounterText().toStdString(), counter);
    EXPECT_EQ(ListProbe().Model().rowCount(), Items().GetGridCount());
    EXPECT_EQ(ListProbe().Model().ItemAt(ListProbe().ActiveRow()), current);
    // The find box says what the rows are: empty, all of the view; otherwise the search still in force.
    const std::string box = List().findChild<QLineEdit*>("m_FindStr")->text().toStdString();
    EXPECT_EQ(box.empty(), ListProbe().Model().rowCount() != found) << box;
    // Rows the search had hidden come back without a highlight: no later command reaches them unseen.
    for (int row = 0; row < ListProbe().Model().rowCount(); ++row)
        if (std::find(shown.begin(), shown.end(), ListProbe().Model().ItemAt(row)) == shown.end())
        {
            EXPECT_FALSE(ListProbe().Model().ItemAt(row)->TestStatus(qsSelected)) << row;
        }

    // What is typed into the editor on show is the question's, and Ctrl+S keeps it in the file.
    Click("m_QuestionBtn");
    QApplication::setActiveWindow(&Main());
    lf::qt::RichViewEdit* editor = Probe().DescriptionEditor();
    ASSERT_FALSE(editor->isReadOnly());
    editor->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(editor, " Typed after the command");
    QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
    EXPECT_NE(current->GetQuestionText().find("Typed after the command"), std::string::npos);
    EXPECT_FALSE(Items().IsModified());
    EXPECT_NE(ReadFile(Storage().GetFileName()).find("Typed after the command"), std::string::npos);
    for (const lf::qt::SMessage& message : dialogs.messages)
        EXPECT_NE(message.text, "Unknown error.");
    EXPECT_TRUE(dialogs.AllAnswersUsed());
}

void PressListButton(ListBesideMainWindowTest& test, const char* name)
{
    test.List().findChild<QAbstractButton*>(name)->click();
}

const SRowCommandCase kRowCommandCases[] = {
    {"DeleteRows", false,
     [](ListBesideMainWindowTest& t)
     {
         t.dialogs.AnswerModal(TCMoveQuestionToRecycleBinAskDlg::kYes);
         PressListButton(t, "m_DeleteRecordsBtn");
     }},
    {"Cut", false, [](ListBesideMainWindowTest& t) { PressListButton(t, "m_CutBtn"); }},
    {"SetToAnotherChapter", true,
     [](ListBesideMainWindowTest& t)
     {
         auto* setTo = t.List().findChild<QComboBox*>("m_RecordCategoryList");
         const int humanBody = setTo->findData(2);
         ASSERT_GE(humanBody, 0);
         setTo->setCurrentIndex(humanBody);
         Q_EMIT setTo->activated(humanBody);
     }},
    {"SetToTrash", true,
     [](ListBesideMainWindowTest& t)
     {
         auto* setTo = t.List().findChild<QComboBox*>("m_RecordCategoryList");
         const int trash = setTo->findData(kTrashCategoryID);
         ASSERT_GE(trash, 0);
         setTo->setCurrentIndex(trash);
         Q_EMIT setTo->activated(trash);
     }},
    {"Renumber", false,
     [](ListBesideMainWindowTest& t)
     {
         t.dialogs.AnswerModal(RenumberWith(1, 1, "7"));
         PressListButton(t, "m_ReNumber_Btn");
     }},
};

INSTANTIATE_TEST_SUITE_P(ListCommands, RowCommandOnSearchTest, ::testing::ValuesIn(kRowCommandCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Undo in the Trash view brings back the last question in it: every question shows in both windows, with
// no message about a Trash or a search the user did not empty.
TEST_F(ListBesideMainWindowTest, UndoThatEmptiesTheTrashViewShowsEveryQuestion)
{
    OpenSampleInEdit();
    const int all = ListProbe().Model().rowCount();
    ClickListCell(List(), 1, 0);
    auto* setTo = List().findChild<QComboBox*>("m_RecordCategoryList");
    const int trash = setTo->findData(kTrashCategoryID);
    setTo->setCurrentIndex(trash);
    Q_EMIT setTo->activated(trash);
    ASSERT_EQ(Items().GetTrashCount(), 1);
    auto* viewChapter = List().findChild<QComboBox*>("m_CategoryList");
    const int trashView = viewChapter->findData(kTrashCategoryID);
    viewChapter->setCurrentIndex(trashView);
    Q_EMIT viewChapter->activated(trashView);
    ASSERT_EQ(ListProbe().Model().rowCount(), 1);

    List().findChild<QAbstractButton*>("m_UndoBtn")->click();
    QApplication::processEvents();
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{});
    EXPECT_EQ(Items().GetTrashCount(), 0);
    EXPECT_EQ(Items().GetActiveCategory(), kAllCategoriesID);
    EXPECT_EQ(ListProbe().Model().rowCount(), all);
    ASSERT_NE(Items().GetCurrentItem(), nullptr);
    const std::string counter = std::to_string(Items().GetCurrentNumber()) + "/" + std::to_string(all);
    EXPECT_EQ(Text("m_CurrentNumStr"), counter);
    EXPECT_EQ(ListProbe().CounterText().toStdString(), counter);
    EXPECT_EQ(viewChapter->currentData().toInt(), kAllCategoriesID);
}

TEST_F(ListBesideMainWindowTest, ClosingTheListTellsTheMainWindow)
{
    OpenSampleInEdit();
    List().close();
    EXPECT_FALSE(List().isVisible());
    EXPECT_FALSE(Prefs().m_ShowListForEditMode);
    EXPECT_FALSE(Child<QAction>("m_ListBtn")->isChecked());
}

// Entering the chapter-number field shows its column in the list and refreshes the edit buttons; the
// field takes from a paste only what it takes from typing.
TEST_F(ListBesideMainWindowTest, TheChapterNumberFieldShowsItsColumnAndTakesDigitsFromAPaste)
{
    OpenSampleInEdit();
    ClickCell(1, lf::list::lcQuestion);
    ASSERT_EQ(ListProbe().ActiveCol(), lf::list::lcQuestion);
    QAction* cut = Child<QAction>("m_CutBtn");
    cut->setEnabled(false);
    auto* layer = Child<QLineEdit>("m_LayerStr");
    Main().activateWindow();
    QApplication::setActiveWindow(&Main());
    layer->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(ListProbe().ActiveCol(), lf::list::lcLayer);
    EXPECT_TRUE(cut->isEnabled());

    layer->clear();
    QGuiApplication::clipboard()->setText("Chapter 2.5b");
    QTest::keyClick(layer, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(layer->text(), "2.5");
    Trigger("m_PasteBtn");
    EXPECT_EQ(layer->text(), "2.52.5");
    QGuiApplication::clipboard()->clear();
}

} // namespace
} // namespace lf::test
