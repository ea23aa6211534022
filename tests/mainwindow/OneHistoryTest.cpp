// Every change the user makes in the Edit phase is a step of the book's one history: a typing run, a paste,
// a cut and a question command alike. Undo takes back the latest step and Redo does again what the last
// Undo took back, by every road; any change drops what Redo could do; the pane writes only into the
// question it was loaded from and shows the question a step changed.
#include "editing/Editorfrm.h"
#include "editing/Listfrm.h"
#include "mainwindow/dialogs/Scalefrm.h"
#include "model/items/Datatypes_Kinds.h"
#include "platform/richtext/RichXml.h"
#include "tests/mainwindow/MainWindowTestSupport.h"
#include "windows/dialogs/MoveToTrashAskDlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace lf::test
{
namespace
{

class HistoryHarness : public MainWindowHarness
{
public:
    // Three multiple-choice questions in the Moodle style, the second on show, Delete asking nothing.
    void EditSession(bool askBeforeDelete = false, EQuestionStyle style = EQuestionStyle::Moodle)
    {
        Start();
        Prefs().m_ViewMode = ToNumber(style);
        Prefs().m_MoveToTrusShowAskMsg = !askBeforeDelete;
        OpenBook(ThreeQuestions, EPhase::Edit);
        StartSession();
        QApplication::setActiveWindow(&Main());
        Click("m_NextBtn");
        QApplication::processEvents();
    }
    QWidget* Focused() { return QApplication::focusWidget(); }
    void FocusOn(const char* name)
    {
        auto* control = Child<QWidget>(name);
        ASSERT_NE(control, nullptr);
        control->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        ASSERT_EQ(Focused(), control);
        if (auto* editor = qobject_cast<QTextEdit*>(control))
            editor->moveCursor(QTextCursor::End);
        if (auto* line = qobject_cast<QLineEdit*>(control))
            line->end(false);
    }
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        ASSERT_NE(Focused(), nullptr);
        QTest::keyClick(Focused(), key, modifiers);
        QApplication::processEvents();
    }
    void Type(const char* text)
    {
        ASSERT_NE(Focused(), nullptr);
        QTest::keyClicks(Focused(), text);
        QApplication::processEvents();
    }
    // A word typed at the end of the question editor.
    void TypeIntoQuestion(const char* text)
    {
        FocusOn("m_DescriptionStr");
        Type(text);
    }
    void ListButton(const char* name)
    {
        if (!windows->ListFrm().isVisible())
            Click("m_ListBtn");
        QApplication::processEvents();
        auto* button = windows->ListFrm().findChild<QAbstractButton*>(name);
        ASSERT_NE(button, nullptr);
        button->click();
        QApplication::processEvents();
        QApplication::setActiveWindow(&Main());
    }
    CBaseItem* Record(int i) { return Items().GetRecord(i); }
    bool InTrash(int record) { return Record(record)->TestStatus(qsInTrash | qsDeleted); }
    bool Holds(int record, const char* text)
    {
        return (Record(record)->GetQuestionText() + Record(record)->GetName()).find(text) !=
               std::string::npos;
    }
    std::string EditorText() { return Child<QTextEdit>("m_DescriptionStr")->toPlainText().toStdString(); }
    // The pane shows the question the collection has current.
    void ExpectPaneShowsCurrent()
    {
        CBaseItem* current = Items().GetCurrentItem();
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(Child<QLineEdit>("m_pQuestionNameStr")->text().toStdString(), current->GetName());
        const std::string text = current->GetQuestionText();
        const std::string shown = EditorText();
        EXPECT_NE(text.find(shown.substr(0, 5)), std::string::npos) << shown << " / " << text;
    }
    int Shown() { return Items().GetRecordIndex(Items().GetCurrentItem()); }
};

class OneHistory : public HistoryHarness, public testing::Test
{
};

// --- The roads of Undo and Redo ---

struct SRoad
{
    const char* name;
    std::function<void(HistoryHarness&)> undo;
    std::function<void(HistoryHarness&)> redo;
};

const SRoad kRoads[] = {
    {"CtrlZCtrlY", [](HistoryHarness& t) { t.Press(Qt::Key_Z, Qt::ControlModifier); },
     [](HistoryHarness& t) { t.Press(Qt::Key_Y, Qt::ControlModifier); }},
    {"CtrlShiftZ", [](HistoryHarness& t) { t.Press(Qt::Key_Z, Qt::ControlModifier); },
     [](HistoryHarness& t) { t.Press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }},
    {"EditMenu", [](HistoryHarness& t) { t.Trigger("Undo1"); },
     [](HistoryHarness& t) { t.Trigger("Redo1"); }},
    {"Toolbar", [](HistoryHarness& t) { t.Trigger("m_UndoBtn"); },
     [](HistoryHarness& t) { t.Trigger("m_RedoBtn"); }},
    {"ListWindow", [](HistoryHarness& t) { t.ListButton("m_UndoBtn"); },
     [](HistoryHarness& t) { t.ListButton("m_RedoBtn"); }},
};

class EveryRoad : public HistoryHarness, public testing::TestWithParam<SRoad>
{
};

TEST_P(EveryRoad, TakesBackTheTypingBeforeTheCommandAndDoesBothAgain)
{
    EditSession();
    const SRoad& road = GetParam();
    TypeIntoQuestion(" abc");
    Trigger("Delete1");
    ASSERT_TRUE(InTrash(1));
    ASSERT_TRUE(Holds(1, " abc")) << "the typing is stored before the Delete";
    FocusOn("m_DescriptionStr");
    road.undo(*this);
    EXPECT_FALSE(InTrash(1));
    EXPECT_EQ(Shown(), 1);
    EXPECT_TRUE(Holds(1, " abc"));
    road.undo(*this);
    EXPECT_FALSE(Holds(1, " abc")) << "the typing made before the Delete is the next step back";
    EXPECT_FALSE(InTrash(1));
    EXPECT_EQ(Shown(), 1);
    ExpectPaneShowsCurrent();
    road.redo(*this);
    EXPECT_TRUE(Holds(1, " abc"));
    EXPECT_FALSE(InTrash(1));
    road.redo(*this);
    EXPECT_TRUE(InTrash(1));
    EXPECT_TRUE(Holds(1, " abc"));
    ExpectPaneShowsCurrent();
}

TEST_P(EveryRoad, TakesBackARunInProgressAndBringsItBackAfterACommandTakenBack)
{
    EditSession();
    const SRoad& road = GetParam();
    Trigger("Delete1");
    ASSERT_TRUE(InTrash(1));
    ASSERT_EQ(Shown(), 2);
    TypeIntoQuestion(" abc");
    road.undo(*this);
    EXPECT_FALSE(Holds(2, " abc")) << "Undo right after typing takes the run back";
    EXPECT_TRUE(InTrash(1));
    road.undo(*this);
    EXPECT_FALSE(InTrash(1));
    road.redo(*this);
    EXPECT_TRUE(InTrash(1));
    road.redo(*this);
    EXPECT_TRUE(Holds(2, " abc")) << "the typing comes back after the Delete";
    EXPECT_EQ(Shown(), 2);
    ExpectPaneShowsCurrent();
}

TEST_P(EveryRoad, NeverDoesAgainADuplicateTakenBackBeforeATyping)
{
    EditSession();
    const SRoad& road = GetParam();
    const int count = Items().GetSequenceCount();
    Trigger("NewCopyQuestion1");
    ASSERT_EQ(Items().GetSequenceCount(), count + 1);
    road.undo(*this);
    ASSERT_EQ(Items().GetSequenceCount(), count);
    EXPECT_EQ(Shown(), 1) << "the question on show when the copy was made";
    TypeIntoQuestion(" abc");
    // The keys store the typing first, which leaves nothing to do again; the buttons and menu items are
    // grey and leave the typing going on.
    road.redo(*this);
    EXPECT_EQ(Items().GetSequenceCount(), count);
    EXPECT_NE(EditorText().find(" abc"), std::string::npos);
    // The typing is the latest step, and the copy never comes back.
    road.undo(*this);
    EXPECT_FALSE(Holds(1, " abc"));
    EXPECT_EQ(Items().GetSequenceCount(), count);
    road.redo(*this);
    EXPECT_TRUE(Holds(1, " abc"));
    EXPECT_EQ(Items().GetSequenceCount(), count);
    EXPECT_FALSE(Items().CanRedo());
}

INSTANTIATE_TEST_SUITE_P(Roads, EveryRoad, testing::ValuesIn(kRoads),
                         [](const testing::TestParamInfo<SRoad>& info) { return info.param.name; });

// --- Any change drops what Redo could do, however it was made ---

struct SChange
{
    const char* name;
    std::function<void(HistoryHarness&)> make;
    // Whether the change is the question's content (a step Undo takes back) or its chapter.
    bool content;
};

void PasteByEditMenu(HistoryHarness& t)
{
    QApplication::clipboard()->setText("pasted");
    t.FocusOn("m_DescriptionStr");
    t.Trigger("Paste1");
}

void PasteByEditorMenu(HistoryHarness& t)
{
    QApplication::clipboard()->setText("pasted");
    t.FocusOn("m_DescriptionStr");
    auto* editor = t.Child<lf::qt::RichViewEdit>("m_DescriptionStr");
    // The popup runs no loop of its own: its Paste item is chosen by keys once it shows.
    const QPoint at = editor->viewport()->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, editor->viewport()->mapToGlobal(at));
    QApplication::sendEvent(editor->viewport(), &event);
    QApplication::processEvents();
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    for (QAction* action : menu->actions())
        if (action->text() == "Paste")
        {
            menu->setActiveAction(action);
            QTest::keyClick(menu, Qt::Key_Return);
        }
    QApplication::processEvents();
    QApplication::setActiveWindow(&t.Main());
    t.FocusOn("m_DescriptionStr");
}

void CutByEditMenu(HistoryHarness& t)
{
    t.FocusOn("m_DescriptionStr");
    t.Child<QTextEdit>("m_DescriptionStr")->selectAll();
    t.Trigger("Cut1");
}

void SetToByKeys(HistoryHarness& t)
{
    t.FocusOn("m_RecordCategoryList");
    t.Press(Qt::Key_Down);
}

const SChange kChanges[] = {
    {"PasteByEditMenu", PasteByEditMenu, true},
    {"PasteByEditorMenu", PasteByEditorMenu, true},
    {"CutByEditMenu", CutByEditMenu, true},
    {"SetToByKeys", SetToByKeys, false},
};

class AnyChange : public HistoryHarness, public testing::TestWithParam<SChange>
{
};

TEST_P(AnyChange, DropsTheDuplicateRedoWouldDoAgain)
{
    EditSession();
    const int count = Items().GetSequenceCount();
    Trigger("NewCopyQuestion1");
    Trigger("Undo1");
    ASSERT_EQ(Items().GetSequenceCount(), count);
    const std::string before = Record(1)->GetQuestionText();
    const std::int32_t chapter = Record(1)->GetCategoryID();
    GetParam().make(*this);
    Press(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Items().GetSequenceCount(), count) << "the copy came back";
    if (GetParam().content)
    {
        EXPECT_NE(Record(1)->GetQuestionText(), before) << "the change is kept";
        // The change is a step of its own.
        Trigger("Undo1");
        EXPECT_EQ(Record(1)->GetQuestionText(), before);
    }
    else
        EXPECT_NE(Record(1)->GetCategoryID(), chapter) << "the chosen chapter is kept";
}

TEST_P(AnyChange, DropsTheDeleteRedoWouldDoAgain)
{
    EditSession();
    Trigger("Delete1");
    Trigger("Undo1");
    ASSERT_FALSE(InTrash(1));
    GetParam().make(*this);
    Trigger("Redo1");
    EXPECT_FALSE(InTrash(1)) << "the question went to the Trash again";
}

INSTANTIATE_TEST_SUITE_P(Changes, AnyChange, testing::ValuesIn(kChanges),
                         [](const testing::TestParamInfo<SChange>& info) { return info.param.name; });

// --- The pane writes only into the question it was loaded from ---

struct SMoveAway
{
    const char* name;
    const char* field;
    std::function<void(HistoryHarness&)> move;
    // What the user does before the typing: the list window opened, a chapter chosen.
    std::function<void(HistoryHarness&)> prepare = nullptr;
};

void DeleteByToolbar(HistoryHarness& t)
{
    t.Trigger("m_DeleteRecordBtn");
}

void ScrollBarArrow(HistoryHarness& t)
{
    t.Child<QScrollBar>("m_QuestionScroll")->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QApplication::processEvents();
}

// The list window activated with its table holding the keyboard. Whatever the list window does there
// makes another question current before the main window hears of it.
QTableView* ListTable(HistoryHarness& t)
{
    QTableView* table = t.ListProbe().TableView();
    t.windows->ListFrm().activateWindow();
    QApplication::setActiveWindow(&t.windows->ListFrm());
    table->setFocus(Qt::ActiveWindowFocusReason);
    QApplication::processEvents();
    return table;
}

// A click on the third question's row. The main window may handle it before the window manager has
// given the list window the activation, while the main window still has the keyboard.
void ListRowClickedBeforeActivation(HistoryHarness& t)
{
    QTableView* table = t.ListProbe().TableView();
    const QModelIndex cell = t.ListProbe().Model().index(t.ListProbe().RowOfItem(t.Record(2)), 6);
    table->scrollTo(cell);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(cell).center());
    QApplication::processEvents();
}

void ListRowClicked(HistoryHarness& t)
{
    ListTable(t);
    ListRowClickedBeforeActivation(t);
}

void ListRowByKeys(HistoryHarness& t)
{
    QTest::keyClick(ListTable(t), Qt::Key_Down);
    QApplication::processEvents();
}

void ListSearch(HistoryHarness& t)
{
    ListTable(t);
    t.windows->ListFrm().findChild<QLineEdit*>("m_FindStr")->setText("Third");
    t.windows->ListFrm().findChild<QAbstractButton*>("m_FindBtn")->click();
    QApplication::processEvents();
}

void OpenList(HistoryHarness& t)
{
    if (!t.windows->ListFrm().isVisible())
        t.Click("m_ListBtn");
    QApplication::processEvents();
    ASSERT_TRUE(t.windows->ListFrm().isVisible());
    QApplication::setActiveWindow(&t.Main());
}

QComboBox* ListChapters(HistoryHarness& t)
{
    return t.windows->ListFrm().findChild<QComboBox*>("m_CategoryList");
}

// The list window on view of chapter One, the second question (of One) on show in the main window.
void ListOnChapterOne(HistoryHarness& t)
{
    OpenList(t);
    QComboBox* box = ListChapters(t);
    box->setCurrentIndex(box->findText("One"));
    emit box->activated(box->currentIndex());
    QApplication::processEvents();
    QApplication::setActiveWindow(&t.Main());
    t.Click("m_NextBtn");
    QApplication::processEvents();
    ASSERT_EQ(t.Shown(), 1);
}

// One notch of the wheel over the list window's View Chapter box, to chapter Two: the window under the
// pointer takes the wheel without being activated, and the main window keeps the keyboard.
void ListChapterByWheel(HistoryHarness& t)
{
    QComboBox* box = ListChapters(t);
    const int two = box->findText("Two");
    ASSERT_EQ(box->currentIndex() + 1, two);
    const QPoint at = box->rect().center();
    QWheelEvent wheel(at, box->mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(box, &wheel);
    QApplication::processEvents();
    ASSERT_EQ(box->currentIndex(), two);
    ASSERT_EQ(QApplication::activeWindow(), &t.Main());
}

const SMoveAway kMovesAway[] = {
    {"NameThenDelete", "m_pQuestionNameStr", DeleteByToolbar},
    {"QuestionThenDelete", "m_DescriptionStr", DeleteByToolbar},
    {"NameThenScrollBar", "m_pQuestionNameStr", ScrollBarArrow},
    {"QuestionThenScrollBar", "m_DescriptionStr", ScrollBarArrow},
    {"NameThenListRowClicked", "m_pQuestionNameStr", ListRowClicked, OpenList},
    {"QuestionThenListRowClicked", "m_DescriptionStr", ListRowClicked, OpenList},
    {"NameThenListRowClickedBeforeActivation", "m_pQuestionNameStr", ListRowClickedBeforeActivation,
     OpenList},
    {"QuestionThenListRowClickedBeforeActivation", "m_DescriptionStr", ListRowClickedBeforeActivation,
     OpenList},
    {"NameThenListRowByKeys", "m_pQuestionNameStr", ListRowByKeys, OpenList},
    {"QuestionThenListRowByKeys", "m_DescriptionStr", ListRowByKeys, OpenList},
    {"NameThenListSearch", "m_pQuestionNameStr", ListSearch, OpenList},
    {"QuestionThenListSearch", "m_DescriptionStr", ListSearch, OpenList},
    {"NameThenListChapterByWheel", "m_pQuestionNameStr", ListChapterByWheel, ListOnChapterOne},
    {"QuestionThenListChapterByWheel", "m_DescriptionStr", ListChapterByWheel, ListOnChapterOne},
};

class PaneRecord : public HistoryHarness, public testing::TestWithParam<SMoveAway>
{
};

TEST_P(PaneRecord, NeverWritesTheQuestionLeftOverTheOneOnShow)
{
    EditSession();
    const SMoveAway& c = GetParam();
    const std::string thirdName = Record(2)->GetName();
    const std::string thirdText = Record(2)->GetQuestionText();
    if (c.prepare)
        c.prepare(*this);
    FocusOn(c.field);
    Type("zzz");
    c.move(*this);
    ASSERT_EQ(Shown(), 2);
    QApplication::setActiveWindow(&Main());
    ExpectPaneShowsCurrent();
    // Every store that follows: a field left, a move, a save.
    FocusOn("m_pQuestionNameStr");
    FocusOn("m_DescriptionStr");
    Trigger("SaveBook1");
    EXPECT_EQ(Record(2)->GetName(), thirdName);
    EXPECT_EQ(Record(2)->GetQuestionText(), thirdText);
    EXPECT_TRUE(Holds(1, "zzz")) << "the typing stays with its own question";
}

INSTANTIATE_TEST_SUITE_P(Moves, PaneRecord, testing::ValuesIn(kMovesAway),
                         [](const testing::TestParamInfo<SMoveAway>& info) { return info.param.name; });

// --- Steps that take back only their own change ---

TEST_F(OneHistory, UndoOfConvertKeepsALaterSetToAndTheTypingIsAStepOfItsOwn)
{
    EditSession();
    dialogs.AnswerMessage(lf::qt::mrYes);
    Trigger("m_pConvertToEsayMenuItem");
    ASSERT_EQ(Record(1)->GetQuestionType(), EQuestionType::qtEssay);
    auto* setTo = Child<QComboBox>("m_RecordCategoryList");
    const int two = setTo->findText("Two");
    ASSERT_GE(two, 0);
    Choose("m_RecordCategoryList", two);
    const std::int32_t chapterTwo = Record(1)->GetCategoryID();
    TypeIntoQuestion(" abc");
    Trigger("Undo1");
    EXPECT_FALSE(Holds(1, " abc"));
    EXPECT_EQ(Record(1)->GetQuestionType(), EQuestionType::qtEssay);
    Trigger("Undo1");
    EXPECT_EQ(Record(1)->GetQuestionType(), EQuestionType::qtMultipleChoice);
    EXPECT_EQ(Record(1)->GetCategoryID(), chapterTwo) << "the Set to made after the Convert stays";
    Trigger("Redo1");
    Trigger("Redo1");
    EXPECT_EQ(Record(1)->GetQuestionType(), EQuestionType::qtEssay);
    EXPECT_TRUE(Holds(1, " abc"));
}

// In the Multiple Choice style the last multiple-choice question, converted to another kind, leaves the
// sequence empty: Undo and Redo of the Convert keep that question on show and never make one of their own,
// so taking everything back gives the opening book.
TEST_F(OneHistory, ConvertOfTheStylesLastQuestionIsTakenBackAndDoneAgainWithoutANewQuestion)
{
    Start();
    Prefs().m_ViewMode = ToNumber(EQuestionStyle::MultipleChoice);
    OpenBook(
        [](BookBuilder& book) {
            book.chapter("One").multipleChoice("Only one?", {"a", "b"}, 0).essay("Explain.");
        },
        EPhase::Edit);
    StartSession();
    QApplication::setActiveWindow(&Main());
    QApplication::processEvents();
    const int records = Items().GetCount();
    ASSERT_EQ(Shown(), 0);
    dialogs.AnswerMessage(lf::qt::mrYes);
    Trigger("m_pConvertToTrueFalseMenuItem");
    ASSERT_EQ(Record(0)->GetQuestionType(), EQuestionType::qtTrueFalse);
    const auto expectShown = [&](EQuestionType kind, const char* when)
    {
        EXPECT_EQ(Items().GetCount(), records) << when;
        EXPECT_EQ(Record(0)->GetQuestionType(), kind) << when;
        EXPECT_EQ(Shown(), 0) << when;
        EXPECT_EQ(Probe().PaneRecord(), 0) << when;
        EXPECT_EQ(EditorText().substr(0, 9), "Only one?") << when;
    };
    for (const char* round : {"first", "second"})
    {
        Trigger("Undo1");
        expectShown(EQuestionType::qtMultipleChoice, round);
        Trigger("Redo1");
        expectShown(EQuestionType::qtTrueFalse, round);
    }
    Trigger("Undo1");
    expectShown(EQuestionType::qtMultipleChoice, "at the end");
    EXPECT_FALSE(Items().CanUndo());
}

struct SAddCase
{
    const char* name;
    std::function<void(HistoryHarness&)> add;
};

const SAddCase kAdds[] = {
    {"CtrlNInTheEditor", [](HistoryHarness& t) { t.Press(Qt::Key_N, Qt::ControlModifier); }},
    {"CtrlMInTheEditor", [](HistoryHarness& t) { t.Press(Qt::Key_M, Qt::ControlModifier); }},
    {"DuplicateInto", [](HistoryHarness& t) { t.Trigger("m_pDuplicateToEssayMenuItem"); }},
};

class UndoOfAnAdd : public HistoryHarness, public testing::TestWithParam<SAddCase>
{
};

TEST_P(UndoOfAnAdd, TakesTheQuestionAwayAndShowsTheOneOnShowBefore)
{
    EditSession();
    const int count = Items().GetSequenceCount();
    FocusOn("m_DescriptionStr");
    GetParam().add(*this);
    ASSERT_EQ(Items().GetSequenceCount(), count + 1);
    FocusOn("m_DescriptionStr");
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Items().GetSequenceCount(), count);
    EXPECT_EQ(Shown(), 1);
    ExpectPaneShowsCurrent();
    Trigger("Redo1");
    EXPECT_EQ(Items().GetSequenceCount(), count + 1);
    Trigger("Undo1");
    EXPECT_EQ(Shown(), 1);
}

INSTANTIATE_TEST_SUITE_P(Adds, UndoOfAnAdd, testing::ValuesIn(kAdds),
                         [](const testing::TestParamInfo<SAddCase>& info) { return info.param.name; });

// The Edit menu as a user opens it: by Alt+E or by a click on its title. While it is open (and after Esc
// closes it) the menu bar has the focus, which it gives back to the field when it closes.
QMenu* OpenEditMenu(HistoryHarness& t, bool byMouse)
{
    QMenuBar* bar = t.Main().menuBar();
    auto* edit = t.Main().findChild<QMenu*>("Edit1");
    if (!edit)
        return nullptr;
    if (byMouse)
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(edit->menuAction()).center());
    else if (qobject_cast<QMenuBar*>(QApplication::focusWidget()))
        QTest::keyClick(bar, Qt::Key_Down);
    else
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::AltModifier);
    QApplication::processEvents();
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// A look at the menu, closed by Esc, then the item chosen from it opened again.
void ChooseFromEditMenu(HistoryHarness& t, const char* item, bool byMouse)
{
    QMenu* menu = OpenEditMenu(t, byMouse);
    ASSERT_NE(menu, nullptr);
    QTest::keyClick(menu, Qt::Key_Escape);
    QApplication::processEvents();
    menu = OpenEditMenu(t, byMouse);
    ASSERT_NE(menu, nullptr);
    QAction* action = t.Probe().FindAction(item);
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(menu->actions().contains(action)) << item;
    if (byMouse)
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    else
    {
        menu->setActiveAction(action);
        QTest::keyClick(menu, Qt::Key_Return);
    }
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
}

const SRoad kEditMenuRoads[] = {
    {"EditMenuByKeys", [](HistoryHarness& t) { ChooseFromEditMenu(t, "Undo1", false); },
     [](HistoryHarness& t) { ChooseFromEditMenu(t, "Redo1", false); }},
    {"EditMenuByMouse", [](HistoryHarness& t) { ChooseFromEditMenu(t, "Undo1", true); },
     [](HistoryHarness& t) { ChooseFromEditMenu(t, "Redo1", true); }},
};

class AddTakenBackAndDoneAgain : public HistoryHarness, public testing::TestWithParam<EQuestionStyle>
{
};

// A new question has no name until a store names it; the store that Undo and Redo make first is none of
// the user's doing, so by every road the question and the typing into it come back as they were made.
TEST_P(AddTakenBackAndDoneAgain, ComesBackAsItWasAdded)
{
    EditSession(false, GetParam());
    std::vector<SRoad> roads(std::begin(kRoads), std::end(kRoads));
    roads.insert(roads.end(), std::begin(kEditMenuRoads), std::end(kEditMenuRoads));
    for (const SRoad& road : roads)
    {
        FocusOn("m_DescriptionStr");
        Press(Qt::Key_N, Qt::ControlModifier);
        const std::int32_t added = Shown();
        const std::string name = Record(added)->GetName();
        const std::string text = Record(added)->GetQuestionText();
        FocusOn("m_DescriptionStr");
        Type("Zw1x");
        road.undo(*this);
        ASSERT_EQ(Shown(), added) << road.name;
        EXPECT_EQ(Record(added)->GetQuestionText(), text) << road.name;
        FocusOn("m_DescriptionStr");
        road.undo(*this);
        ASSERT_NE(Shown(), added) << road.name;
        FocusOn("m_DescriptionStr");
        road.redo(*this);
        ASSERT_EQ(Shown(), added) << road.name;
        EXPECT_EQ(Record(added)->GetName(), name) << road.name;
        EXPECT_EQ(Record(added)->GetQuestionText(), text) << road.name;
        FocusOn("m_DescriptionStr");
        road.redo(*this);
        EXPECT_EQ(Record(added)->GetName(), name) << road.name;
        EXPECT_TRUE(Holds(added, "Zw1x")) << road.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Styles, AddTakenBackAndDoneAgain,
                         testing::Values(EQuestionStyle::Moodle, EQuestionStyle::MultipleChoice),
                         [](const testing::TestParamInfo<EQuestionStyle>& info)
                         { return info.param == EQuestionStyle::Moodle ? "Moodle" : "MultipleChoice"; });

TEST_F(OneHistory, AMoveByKeysIsNoChangeAndRedoStillDoesTheDeleteAgain)
{
    EditSession();
    Trigger("Delete1");
    Trigger("Undo1");
    ASSERT_FALSE(InTrash(1));
    FocusOn("m_DescriptionStr");
    Press(Qt::Key_Down, Qt::AltModifier);
    ASSERT_EQ(Shown(), 2);
    Trigger("Redo1");
    EXPECT_TRUE(InTrash(1));
}

TEST_F(OneHistory, AnIdleRedoInAnotherFieldLeavesTheTypingTheLatestStep)
{
    EditSession();
    Trigger("NewCopyQuestion1");
    const int copy = Shown();
    ASSERT_NE(copy, 1);
    TypeIntoQuestion(" word");
    FocusOn("m_pQuestionNameStr");
    Press(Qt::Key_Y, Qt::ControlModifier);
    Trigger("Undo1");
    EXPECT_FALSE(InTrash(copy)) << "the copy went instead of the word";
    EXPECT_FALSE(Holds(copy, " word"));
    EXPECT_EQ(Shown(), copy);
}

TEST_F(OneHistory, UndoPutsTheCaretBackInTheFieldTyped)
{
    EditSession();
    FocusOn("m_pQuestionNameStr");
    Type("xyz");
    FocusOn("m_DescriptionStr");
    Trigger("Undo1");
    EXPECT_FALSE(Holds(1, "xyz"));
    ASSERT_NE(Focused(), nullptr);
    EXPECT_EQ(Focused()->objectName().toStdString(), "m_pQuestionNameStr");
}

TEST_F(OneHistory, LoadingAndLookingPushNothing)
{
    EditSession();
    for (const char* view : {"m_AnswerBtn", "m_ExplainBtn", "m_QuestionBtn"})
        Click(view);
    Click("m_NextBtn");
    Click("m_PrevBtn");
    FocusOn("m_DescriptionStr");
    Press(Qt::Key_Home);
    Press(Qt::Key_End);
    FocusOn("m_pQuestionNameStr");
    EXPECT_FALSE(Items().CanUndo());
    EXPECT_FALSE(Items().IsModified());
}

TEST_F(OneHistory, ACaretMovedWithoutTypingEndsTheRun)
{
    EditSession();
    TypeIntoQuestion(" one");
    Press(Qt::Key_Left);
    Press(Qt::Key_End);
    Type(" two");
    Trigger("Undo1");
    EXPECT_TRUE(Holds(1, " one"));
    EXPECT_FALSE(Holds(1, " two"));
    Trigger("Undo1");
    EXPECT_FALSE(Holds(1, " one"));
}

// --- A typing run ends where the caret moved ---

struct SCaretMove
{
    const char* name;
    const char* field;
    std::function<void(HistoryHarness&)> move;
};

// A click at the start of the focused field's text.
void ClickAtStart(HistoryHarness& t)
{
    QWidget* field = t.Focused();
    if (auto* editor = qobject_cast<QTextEdit*>(field))
    {
        QTextCursor start(editor->document());
        QTest::mouseClick(editor->viewport(), Qt::LeftButton, Qt::NoModifier,
                          editor->cursorRect(start).center());
    }
    else
        QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, QPoint(3, field->height() / 2));
    QApplication::processEvents();
}

const SCaretMove kCaretMoves[] = {
    {"EditorClick", "m_DescriptionStr", ClickAtStart},
    {"EditorHome", "m_DescriptionStr", [](HistoryHarness& t) { t.Press(Qt::Key_Home); }},
    {"EditorLeft", "m_DescriptionStr", [](HistoryHarness& t) { t.Press(Qt::Key_Left); }},
    {"EditorCtrlHome", "m_DescriptionStr",
     [](HistoryHarness& t) { t.Press(Qt::Key_Home, Qt::ControlModifier); }},
    {"EditorCtrlEndAfterLeft", "m_DescriptionStr",
     [](HistoryHarness& t)
     {
         t.Press(Qt::Key_Left);
         t.Press(Qt::Key_End, Qt::ControlModifier);
     }},
    {"EditorShiftLeft", "m_DescriptionStr",
     [](HistoryHarness& t) { t.Press(Qt::Key_Left, Qt::ShiftModifier); }},
    {"NameClick", "m_pQuestionNameStr", ClickAtStart},
    {"NameHome", "m_pQuestionNameStr", [](HistoryHarness& t) { t.Press(Qt::Key_Home); }},
    {"NameLeft", "m_pQuestionNameStr", [](HistoryHarness& t) { t.Press(Qt::Key_Left); }},
    {"NameShiftHome", "m_pQuestionNameStr",
     [](HistoryHarness& t) { t.Press(Qt::Key_Home, Qt::ShiftModifier); }},
    {"NameEndAfterLeft", "m_pQuestionNameStr",
     [](HistoryHarness& t)
     {
         t.Press(Qt::Key_Left);
         t.Press(Qt::Key_End);
     }},
};

class CaretMoveInAField : public HistoryHarness, public testing::TestWithParam<SCaretMove>
{
};

TEST_P(CaretMoveInAField, EndsTheRunAndTheNextTypingIsAStepOfItsOwn)
{
    EditSession();
    const SCaretMove& c = GetParam();
    const auto held = [this, &c] {
        return std::string(c.field) == "m_DescriptionStr" ? Record(1)->GetQuestionText()
                                                          : Record(1)->GetName();
    };
    const auto fieldText = [this, &c]
    {
        QWidget* field = Child<QWidget>(c.field);
        if (auto* line = qobject_cast<QLineEdit*>(field))
            return line->text().toStdString();
        return qobject_cast<QTextEdit*>(field)->toPlainText().toStdString();
    };
    const std::string opening = held();
    FocusOn(c.field);
    Type(" abc");
    c.move(*this);
    Type("XYZ");
    ASSERT_NE(fieldText().find("XYZ"), std::string::npos);
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_NE(held().find(" abc"), std::string::npos);
    EXPECT_EQ(held().find('X'), std::string::npos) << held();
    EXPECT_EQ(fieldText().find('X'), std::string::npos) << fieldText();
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(held(), opening);
    Press(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_NE(held().find(" abc"), std::string::npos);
    EXPECT_EQ(held().find('X'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Moves, CaretMoveInAField, testing::ValuesIn(kCaretMoves),
                         [](const testing::TestParamInfo<SCaretMove>& info) { return info.param.name; });

// A word typed, selected and cut: the cut is a step of its own, by the key and by the Edit menu.
class CutAfterSelecting : public HistoryHarness, public testing::TestWithParam<bool>
{
};

TEST_P(CutAfterSelecting, IsAStepOfItsOwn)
{
    EditSession();
    const std::string opening = Record(1)->GetQuestionText();
    TypeIntoQuestion(" Zw1x");
    Press(Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
    if (GetParam())
        Trigger("Cut1");
    else
        Press(Qt::Key_X, Qt::ControlModifier);
    ASSERT_EQ(EditorText().find("Zw1x"), std::string::npos);
    Trigger("Undo1");
    EXPECT_TRUE(Holds(1, "Zw1x")) << "the cut word comes back";
    Trigger("Undo1");
    EXPECT_EQ(Record(1)->GetQuestionText(), opening);
    Trigger("Redo1");
    Trigger("Redo1");
    EXPECT_FALSE(Holds(1, "Zw1x"));
    EXPECT_FALSE(Items().CanRedo());
}

INSTANTIATE_TEST_SUITE_P(Roads, CutAfterSelecting, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info)
                         { return info.param ? "EditMenu" : "CtrlX"; });

// A word of the question dragged into the name: the drop is a step of its own, and what is typed next where
// the word was is the next step, not part of the drop.
TEST_F(OneHistory, TypingWhereADroppedWordWasIsAStepAfterTheDrop)
{
    EditSession();
    const std::string openingText = Record(1)->GetQuestionText();
    const std::string openingName = Record(1)->GetName();
    TypeIntoQuestion(" Zw1x");
    Press(Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
    auto* editor = Child<lf::qt::RichViewEdit>("m_DescriptionStr");
    auto* name = Child<QLineEdit>("m_pQuestionNameStr");
    ASSERT_TRUE(DragSelectionOnto(*editor, *name));
    ASSERT_NE(name->text().toStdString().find("Zw1x"), std::string::npos);
    ASSERT_EQ(Focused(), editor);
    Type("Q");
    Trigger("Undo1");
    EXPECT_EQ(Record(1)->GetQuestionText().find('Q'), std::string::npos) << Record(1)->GetQuestionText();
    EXPECT_NE(Record(1)->GetName().find("Zw1x"), std::string::npos) << "the drop stays";
    Trigger("Undo1");
    EXPECT_TRUE(Holds(1, "Zw1x"));
    EXPECT_EQ(Record(1)->GetName(), openingName);
    Trigger("Undo1");
    EXPECT_EQ(Record(1)->GetQuestionText(), openingText);
    Trigger("Redo1");
    Trigger("Redo1");
    EXPECT_NE(Record(1)->GetName().find("Zw1x"), std::string::npos);
    EXPECT_EQ(Record(1)->GetQuestionText().find('Q'), std::string::npos);
    Trigger("Redo1");
    EXPECT_NE(Record(1)->GetQuestionText().find('Q'), std::string::npos);
}

// --- After a step the pane shows the question the step changed ---

struct SOutOfView
{
    const char* name;
    // Changes question 1 (chapter One) and leaves the chapter on view without it.
    std::function<void(HistoryHarness&)> change;
};

void ViewChapter(HistoryHarness& t, const char* chapter)
{
    auto* view = t.Child<QComboBox>("m_CategoryList");
    ASSERT_NE(view, nullptr);
    const int index = view->findText(chapter);
    ASSERT_GE(index, 0) << chapter;
    t.Choose("m_CategoryList", index);
    QApplication::processEvents();
}

void SetTo(HistoryHarness& t, const char* chapter)
{
    auto* setTo = t.Child<QComboBox>("m_RecordCategoryList");
    const int index = setTo->findText(chapter);
    ASSERT_GE(index, 0) << chapter;
    t.Choose("m_RecordCategoryList", index);
}

const SOutOfView kOutOfView[] = {
    {"TypingThenSetToAnotherChapter",
     [](HistoryHarness& t)
     {
         ViewChapter(t, "One");
         t.Click("m_NextBtn");
         ASSERT_EQ(t.Shown(), 1);
         t.FocusOn("m_pQuestionNameStr");
         t.Type("zz");
         SetTo(t, "Two");
     }},
    {"DeleteThenAnotherChapterOnView",
     [](HistoryHarness& t)
     {
         t.Trigger("Delete1");
         ViewChapter(t, "Two");
     }},
};

class StepOutOfView : public HistoryHarness, public testing::TestWithParam<SOutOfView>
{
};

TEST_P(StepOutOfView, ShowsTheQuestionTheStepChangedWithEveryQuestionOnView)
{
    EditSession();
    ASSERT_EQ(Shown(), 1);
    const std::string name = Record(1)->GetName();
    GetParam().change(*this);
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(InTrash(1));
    EXPECT_EQ(Record(1)->GetName(), name);
    EXPECT_EQ(Shown(), 1);
    EXPECT_EQ(Probe().PaneRecord(), 1);
    ExpectPaneShowsCurrent();
    EXPECT_EQ(Items().GetActiveCategory(), kAllCategoriesID);
    // What is typed next goes into the question shown.
    FocusOn("m_pQuestionNameStr");
    Type("yy");
    Trigger("SaveBook1");
    EXPECT_TRUE(Holds(1, "yy"));
    EXPECT_FALSE(Holds(0, "yy"));
}

INSTANTIATE_TEST_SUITE_P(Steps, StepOutOfView, testing::ValuesIn(kOutOfView),
                         [](const testing::TestParamInfo<SOutOfView>& info) { return info.param.name; });

// In the Multiple Choice style a Delete of the last multiple-choice question makes a blank one to show; it
// belongs to the Delete's step, so taking everything back gives the opening book, and Redo makes it again.
TEST_F(OneHistory, TheBlankQuestionMadeWhenTheStyleIsLeftEmptyGoesWithTheStepThatEmptiedIt)
{
    Start();
    Prefs().m_ViewMode = ToNumber(EQuestionStyle::MultipleChoice);
    Prefs().m_MoveToTrusShowAskMsg = true; // Delete asks nothing
    OpenBook(
        [](BookBuilder& book) {
            book.chapter("One").multipleChoice("Only one?", {"a", "b"}, 0).essay("Explain.");
        },
        EPhase::Edit);
    StartSession();
    QApplication::setActiveWindow(&Main());
    QApplication::processEvents();
    const auto live = [this]
    {
        int count = 0;
        for (int r = 0; r < Items().GetCount(); ++r)
            count += Record(r)->TestStatus(qsDeleted | qsInTrash) ? 0 : 1;
        return count;
    };
    ASSERT_EQ(live(), 2);
    Trigger("Delete1");
    ASSERT_TRUE(InTrash(0));
    ASSERT_EQ(live(), 2) << "the essay and a blank question";
    const int blank = Shown();
    ASSERT_GE(blank, 2);
    for (const char* round : {"first", "second"})
    {
        Trigger("Undo1");
        EXPECT_EQ(live(), 2) << round;
        EXPECT_FALSE(InTrash(0)) << round;
        EXPECT_TRUE(Record(blank)->TestStatus(qsDeleted)) << round;
        EXPECT_EQ(Shown(), 0) << round;
        EXPECT_FALSE(Items().CanUndo()) << round;
        Trigger("Redo1");
        EXPECT_TRUE(InTrash(0)) << round;
        EXPECT_FALSE(Record(blank)->TestStatus(qsDeleted)) << round;
        EXPECT_EQ(Shown(), blank) << round;
    }
    Trigger("Undo1");
    Trigger("SaveBook1");
    CItemsArray2 reread;
    ASSERT_TRUE(Storage().LoadXML(Storage().GetFileName(), &reread, 0, true, false));
    int saved = 0;
    for (int i = 0; i < reread.GetCount(); ++i)
        saved += reread.GetItem(i)->TestStatus(qsDeleted) ? 0 : 1;
    EXPECT_EQ(saved, 2) << "the blank question is not saved";
}

// --- A change the history does not record ends what Redo could do ---

struct SUnrecorded
{
    const char* name;
    // Made from the Edit phase's question pane; ends with it on show again.
    std::function<void(HistoryHarness&)> change;
    // The change was made.
    std::function<bool(HistoryHarness&)> made;
};

// In the study phase, from its session panel, then back to the Edit phase. Leaving the Edit phase saves the
// book.
void InPhase(HistoryHarness& t, EPhase phase, const std::function<void()>& change)
{
    t.dialogs.AnswerMessage(lf::qt::mrYes);
    ASSERT_TRUE(t.ChoosePhase(phase));
    change();
    ASSERT_TRUE(t.ChoosePhase(EPhase::Edit));
    t.StartSession();
    QApplication::setActiveWindow(&t.Main());
}

bool FirstMarked(HistoryHarness& t)
{
    return t.Record(0)->IsMarked();
}

const SUnrecorded kUnrecorded[] = {
    {"ClearMarks", [](HistoryHarness& t) { InPhase(t, EPhase::Test, [&] { t.Click("m_ClearMarksBtn"); }); },
     [](HistoryHarness& t) { return !FirstMarked(t); }},
    {"ClearAnswers",
     [](HistoryHarness& t) { InPhase(t, EPhase::Test, [&] { t.Click("m_ClearAnswersBtn"); }); },
     [](HistoryHarness& t) { return !t.Record(0)->IsAnswered(); }},
    {"RecordedAnswer",
     [](HistoryHarness& t)
     {
         InPhase(t, EPhase::Test,
                 [&]
                 {
                     t.Record(0)->ClearUserAnswer();
                     t.StartSession();
                     t.AnswerCurrentQuestion(false);
                     t.Trigger("Back1");
                 });
     },
     [](HistoryHarness& t) { return t.Record(0)->IsAnswered(); }},
    {"MarkedBoxInReview",
     [](HistoryHarness& t)
     {
         InPhase(t, EPhase::Review,
                 [&]
                 {
                     t.StartSession();
                     t.Click("m_MarkChek");
                     t.Trigger("Back1");
                 });
     },
     [](HistoryHarness& t) { return !FirstMarked(t); }},
    {"MarkedBoxInEdit", [](HistoryHarness& t) { t.Click("m_MarkChek"); },
     [](HistoryHarness& t) { return t.Record(1)->IsMarked(); }},
};

class Unrecorded : public HistoryHarness, public testing::TestWithParam<SUnrecorded>
{
};

// A typing taken back, then a change that is no step: Redo is offered no more and does nothing.
TEST_P(Unrecorded, DropsWhatRedoCouldDo)
{
    EditSession();
    // A marked question and an answered one for the Clear commands to clear.
    Record(0)->SetStatus(qsMarked, true);
    SAnswerItem* answer = nullptr;
    ASSERT_TRUE(Record(0)->GetAnswer(0, answer));
    answer->UserAnswer = "1";
    TypeIntoQuestion(" abc");
    Trigger("Undo1");
    ASSERT_TRUE(Child<QAction>("Redo1")->isEnabled());
    GetParam().change(*this);
    ASSERT_TRUE(GetParam().made(*this));
    EXPECT_FALSE(Child<QAction>("Redo1")->isEnabled());
    EXPECT_FALSE(Child<QAction>("m_RedoBtn")->isEnabled());
    Trigger("Redo1");
    EXPECT_FALSE(Holds(1, " abc")) << "Redo did again what was taken back before the change";
}

INSTANTIATE_TEST_SUITE_P(Changes, Unrecorded, testing::ValuesIn(kUnrecorded),
                         [](const testing::TestParamInfo<SUnrecorded>& info) { return info.param.name; });

// --- A change made by a command or a dialog is a step of its own ---

// A Quick Edit after an Undo drops what Redo could do, and is taken back by the next Undo alone.
TEST_F(OneHistory, AQuickEditIsAStepAndRedoNeverTakesItBack)
{
    EditSession();
    TypeIntoQuestion(" abc");
    Trigger("Undo1");
    ASSERT_FALSE(Holds(1, " abc"));
    dialogs.AnswerModal(
        [](QDialog& dialog)
        {
            auto& form = static_cast<TEditorForm&>(dialog);
            form.Editor().moveCursor(QTextCursor::End);
            form.Editor().InsertText(" quick");
            form.findChild<QPushButton*>("m_pOkBtn")->click();
            return form.result();
        });
    Click("m_QuickEditBtn");
    ASSERT_TRUE(Holds(1, " quick"));
    Trigger("Redo1");
    EXPECT_TRUE(Holds(1, " quick")) << "the Quick Edit is kept";
    EXPECT_FALSE(Holds(1, " abc"));
    Trigger("Undo1");
    EXPECT_FALSE(Holds(1, " quick"));
    Trigger("Redo1");
    EXPECT_TRUE(Holds(1, " quick"));
}

// A numerical question in the Moodle style with two units, metres and centimetres, on show.
void OpenNumericalWithUnits(HistoryHarness& t)
{
    t.Start();
    t.Prefs().m_ViewMode = ToNumber(EQuestionStyle::Moodle);
    t.OpenBook(
        [](BookBuilder& book)
        {
            SUnitItem metre;
            metre.Value = "1";
            metre.Description = "m";
            SUnitItem centimetre;
            centimetre.Value = "100";
            centimetre.Description = "cm";
            book.chapter("One")
                .multipleChoice("First?", {"a", "b"}, 0)
                .numerical("How far?", {{"5", "1", "0"}}, {metre, centimetre});
        },
        EPhase::Edit);
    t.StartSession();
    QApplication::setActiveWindow(&t.Main());
    t.Click("m_NextBtn");
}

// Delete Unit after a typing: the first Undo brings the unit back and keeps the typing.
TEST_F(OneHistory, DeleteUnitIsAStepOfItsOwn)
{
    OpenNumericalWithUnits(*this);
    ASSERT_EQ(Items().GetCurrentItem()->GetQuestionType(), EQuestionType::qtNumerical);
    const int record = Shown();
    TypeIntoQuestion(" X");
    Click("m_AnswerBtn");
    Child<QAbstractButton>("m_pUnitNumberInc")->click();
    dialogs.AnswerMessage(lf::qt::mrYes);
    Child<QAbstractButton>("m_pUnitNumberDelete")->click();
    ASSERT_EQ(Record(record)->GetUnitCount(), 1);
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Record(record)->GetUnitCount(), 2);
    EXPECT_TRUE(Holds(record, " X"));
    Trigger("Undo1");
    EXPECT_FALSE(Holds(record, " X"));
    EXPECT_EQ(Record(record)->GetUnitCount(), 2);
}

// A typing in the second unit taken back: the pane shows that unit with the caret in its field, so the
// next letters go into it, not into the first unit.
TEST_F(OneHistory, UndoInTheSecondUnitShowsThatUnit)
{
    OpenNumericalWithUnits(*this);
    ASSERT_EQ(Items().GetCurrentItem()->GetQuestionType(), EQuestionType::qtNumerical);
    const int record = Shown();
    Click("m_AnswerBtn");
    Child<QAbstractButton>("m_pUnitNumberInc")->click();
    QApplication::processEvents();
    FocusOn("m_pUnitDescriptionStr");
    Type("X");
    Press(Qt::Key_Z, Qt::ControlModifier);
    const auto unit = [this, record](int i)
    {
        SUnitItem* item = nullptr;
        return Record(record)->GetUnitList()->GetUnit(i, item) ? item->Description : std::string("?");
    };
    ASSERT_EQ(unit(1), "cm");
    auto* description = Child<QLineEdit>("m_pUnitDescriptionStr");
    EXPECT_EQ(description->text().toStdString(), "cm");
    EXPECT_EQ(Focused(), description);
    Type("Y");
    Press(Qt::Key_Z, Qt::ControlModifier);
    Press(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(unit(0), "m");
    EXPECT_NE(unit(1).find('Y'), std::string::npos) << unit(1);
}

// --- The tools that rework the texts of the book ---

// A stored text of one word in the given font.
std::string TextInFont(const char* word, const char* font, int size)
{
    lf::RichDocument doc;
    lf::SRichTextStyle style;
    style.fontName = font;
    style.size = size;
    doc.content.AddText(word, doc.styles.FindOrAddTextStyle(style), 0, true);
    std::string text;
    GetXMLFormRE(text, doc);
    return text;
}

struct SRework
{
    const char* name;
    // The text of the first two questions, which the tool reworks.
    std::string (*text)();
    std::function<void(HistoryHarness&)> run;
};

// The answers to the confirmation and to "Done!".
void ConfirmAndAcknowledge(HistoryHarness& t)
{
    t.dialogs.AnswerMessage(lf::qt::mrYes);
    t.dialogs.AnswerMessage(lf::qt::mrOk);
}

const SRework kReworks[] = {
    {"NormalizeFonts", [] { return TextInFont("Words?", "Arial", 29); },
     [](HistoryHarness& t)
     {
         // The rows highlighted in the list.
         t.Record(0)->SetStatus(qsSelected, true);
         t.Record(1)->SetStatus(qsSelected, true);
         t.Main().NormalizeFontsOfSelectedItems();
     }},
    {"SymbolsToImages", [] { return TextInFont("abg", "Symbol", 12); },
     [](HistoryHarness& t)
     {
         ConfirmAndAcknowledge(t);
         t.Main().SymbolsToImages(false);
     }},
    {"BmpToPng", TextWithBitmap,
     [](HistoryHarness& t)
     {
         ConfirmAndAcknowledge(t);
         t.Main().ConvertBmpImagesToPng(false);
     }},
    {"ScaleImages", TextWithBitmap,
     [](HistoryHarness& t)
     {
         t.dialogs.AnswerModal(
             [](QDialog& dialog)
             {
                 static_cast<Tm_pScaleFrm&>(dialog).SetScale(50, true, true, "");
                 return lf::qt::mrOk;
             });
         t.dialogs.AnswerMessage(lf::qt::mrOk);
         t.Main().ScaleUnscaledImages(false);
     }},
};

class Rework : public HistoryHarness, public testing::TestWithParam<SRework>
{
public:
    // Two questions the tool reworks and a third it leaves as it is, the second on show.
    void OpenTheBook()
    {
        Start();
        Prefs().m_ViewMode = ToNumber(EQuestionStyle::Moodle);
        const std::string text = GetParam().text();
        OpenBook(
            [&](BookBuilder& book)
            {
                book.chapter("One")
                    .multipleChoice(text, {"a", "b"}, 0)
                    .multipleChoice(text, {"c", "d"}, 0)
                    .multipleChoice("Third?", {"e", "f"}, 0);
            },
            EPhase::Edit);
        StartSession();
        QApplication::setActiveWindow(&Main());
        Click("m_NextBtn");
        ASSERT_EQ(Shown(), 1);
    }
    std::vector<std::string> Texts()
    {
        return {Record(0)->GetQuestionText(), Record(1)->GetQuestionText(), Record(2)->GetQuestionText()};
    }
};

// A typing taken back, then the tool: each question it changed is a step of its own, one it left as it was
// is none, and Redo never brings the older text back over the tool's change.
TEST_P(Rework, EachQuestionChangedIsAStepRedoNeverTakesBack)
{
    OpenTheBook();
    TypeIntoQuestion("X");
    Trigger("Undo1");
    ASSERT_FALSE(Holds(1, "X"));
    const std::vector<std::string> before = Texts();
    GetParam().run(*this);
    const std::vector<std::string> reworked = Texts();
    ASSERT_NE(reworked[0], before[0]) << "the tool changed nothing";
    ASSERT_NE(reworked[1], before[1]) << "the tool changed nothing";
    ASSERT_EQ(reworked[2], before[2]);
    EXPECT_FALSE(Child<QAction>("Redo1")->isEnabled());
    Trigger("Redo1");
    EXPECT_EQ(Texts(), reworked) << "Redo took the tool's change back";
    Trigger("Undo1");
    EXPECT_EQ(Texts(), (std::vector<std::string>{reworked[0], before[1], before[2]}));
    Trigger("Undo1");
    EXPECT_EQ(Texts(), before);
    EXPECT_FALSE(Items().CanUndo()) << "a question the tool left as it was is no step";
}

// A typing not stored yet when the tool runs is kept, as a step before the tool's.
TEST_P(Rework, KeepsATypingInProgressAsTheStepBefore)
{
    OpenTheBook();
    const std::vector<std::string> opening = Texts();
    TypeIntoQuestion("Y");
    GetParam().run(*this);
    Trigger("Undo1");
    Trigger("Undo1");
    EXPECT_NE(Record(1)->GetQuestionText(), opening[1]) << "the typing is lost";
    Trigger("Undo1");
    EXPECT_EQ(Texts(), opening);
    EXPECT_FALSE(Items().CanUndo());
}

INSTANTIATE_TEST_SUITE_P(Tools, Rework, testing::ValuesIn(kReworks),
                         [](const testing::TestParamInfo<SRework>& info) { return info.param.name; });

// --- The variables grid of a calculated question ---

class VariablesGrid : public HistoryHarness, public testing::Test
{
public:
    // A calculated question with a formula of one variable, its variables grid on show in the Moodle style.
    void OpenGrid()
    {
        Start();
        Prefs().m_ViewMode = ToNumber(EQuestionStyle::Moodle);
        OpenBook(
            [](BookBuilder& book)
            {
                auto item = MakeItemOfKind(EQuestionType::qtCalculated);
                item->SetQuestionText("Add one.");
                SCalculatedAnswerItem answer;
                answer.AnswerFormula = "{a}+1";
                answer.Correct = "1";
                item->GetCalculated()->AddCalculatedAnswer(answer);
                book.chapter("One").add(std::move(item));
            },
            EPhase::Edit);
        StartSession();
        QApplication::setActiveWindow(&Main());
        Click("m_AnswerBtn");
        Click("m_pCalculateNextPageBtn");
        auto* grid = Child<QTableWidget>("m_pVariablesGrid");
        ASSERT_NE(grid, nullptr);
        ASSERT_GE(grid->rowCount(), 4);
        ASSERT_EQ(Focused(), grid);
    }
    // Types a value into a cell by keys, the grid's editor opened by the first of them, and commits it.
    void TypeIntoCell(int row, int column, const char* value)
    {
        auto* grid = Child<QTableWidget>("m_pVariablesGrid");
        ASSERT_NE(grid, nullptr);
        grid->setCurrentCell(row, column);
        QTest::keyClick(grid, Qt::Key_F2);
        auto* cell = qobject_cast<QLineEdit*>(grid->indexWidget(grid->model()->index(row, column)));
        ASSERT_NE(cell, nullptr);
        cell->selectAll();
        QTest::keyClicks(cell, value);
        QTest::keyClick(cell, Qt::Key_Return);
        QApplication::processEvents();
    }
    SCalculatedAnswerItem& Answer()
    {
        SCalculatedAnswerItem* answer = nullptr;
        EXPECT_TRUE(Record(0)->GetCalculated()->GetCalculatedAnswer(0, answer));
        return *answer;
    }
    // The value of the variable in data set k.
    std::string Value(int k)
    {
        std::string value;
        GetDatasetValue(Answer(), "a", value, k);
        return value;
    }
    std::string Min()
    {
        std::string min;
        std::string max;
        GetVariableRange(Answer(), "a", min, max);
        return min;
    }
    // The focus is in the grid, on the cell given, which is in view.
    void ExpectOnCell(int row, int column, const char* when)
    {
        auto* shown = Child<QTableWidget>("m_pVariablesGrid");
        ASSERT_NE(shown, nullptr) << when;
        EXPECT_TRUE(shown->isVisibleTo(&Main())) << when;
        EXPECT_EQ(Focused(), shown) << when << " "
                                    << (Focused() ? Focused()->objectName().toStdString() : "");
        EXPECT_EQ(shown->currentRow(), row) << when;
        EXPECT_EQ(shown->currentColumn(), column) << when;
        EXPECT_TRUE(shown->viewport()->rect().contains(shown->visualRect(shown->currentIndex()))) << when;
    }
};

// A value typed into a cell is stored as a step of its own when the cell takes it; Undo brings the focus
// back to that cell, after a later typing elsewhere was taken back first.
TEST_F(VariablesGrid, EachCellEditIsAStepAndUndoGoesBackToItsCell)
{
    OpenGrid();
    // More data sets than the grid shows at once: the last one is out of view when the grid is drawn.
    Choose("m_pCountItemsList", 1);
    Click("m_pAddVariablesBtn");
    const int last = Child<QTableWidget>("m_pVariablesGrid")->rowCount() - 1;
    ASSERT_GE(last, 12);
    const int lastSet = last - 3;
    const std::string value = Value(lastSet);
    const std::string min = Min();
    TypeIntoCell(last, 1, "42");
    EXPECT_EQ(Value(lastSet), "42") << "stored when the cell took it";
    TypeIntoCell(1, 1, "7");
    EXPECT_EQ(Min(), "7");
    Click("m_QuestionBtn");
    TypeIntoQuestion(" Then two.");
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(Holds(0, "Then two."));
    EXPECT_EQ(Min(), "7") << "the cells are steps of their own";
    EXPECT_EQ(Value(lastSet), "42");
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Min(), min);
    EXPECT_EQ(Value(lastSet), "42");
    ExpectOnCell(1, 1, "first cell taken back");
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Value(lastSet), value);
    ExpectOnCell(last, 1, "second cell taken back");
    Press(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Value(lastSet), "42");
    ExpectOnCell(last, 1, "done again");
}

// --- Typed answers in the slots past the answers ---

class SlotsPastTheAnswers : public HistoryHarness, public testing::Test
{
public:
    // A short-answer question without answers, its answers on show in the Moodle style.
    void OpenShortAnswer()
    {
        Start();
        Prefs().m_ViewMode = ToNumber(EQuestionStyle::Moodle);
        OpenBook([](BookBuilder& book) { book.chapter("One").shortAnswer("Which planet?", {}); },
                 EPhase::Edit);
        StartSession();
        QApplication::setActiveWindow(&Main());
        QApplication::processEvents();
        Click("m_AnswerBtn");
        ASSERT_EQ(Record(0)->GetAnswerCount(), 0);
    }
    void ClickInto(const char* name)
    {
        auto* field = Child<QWidget>(name);
        ASSERT_NE(field, nullptr) << name;
        QWidget* target = field;
        if (auto* editor = qobject_cast<QTextEdit*>(field))
            target = editor->viewport();
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QApplication::processEvents();
    }
    std::string AnswerText(int i)
    {
        SAnswerItem* answer = nullptr;
        return Record(0)->GetAnswer(i, answer) ? answer->AnswerText : "(none)";
    }
    std::string Feedback(int i)
    {
        SAnswerItem* answer = nullptr;
        return Record(0)->GetAnswer(i, answer) ? answer->Feedback : "(none)";
    }
};

// The answer typed into the third slot goes to the first when its run ends; the feedback then typed
// follows it, and each typing is a step of its own.
TEST_F(SlotsPastTheAnswers, ATypedAnswerMovesWhenItsRunEndsAndItsFieldsGoWithIt)
{
    OpenShortAnswer();
    ClickInto("m_pAnswer3");
    ASSERT_EQ(Focused(), Child<QWidget>("m_pAnswer3"));
    Type("Zw1x ");
    EXPECT_EQ(Child<QLineEdit>("m_pAnswer3")->text().toStdString(), "Zw1x ")
        << "nothing moves under the keys";
    ClickInto("m_pAnswerFeedback3RVE");
    ASSERT_EQ(Record(0)->GetAnswerCount(), 1);
    EXPECT_EQ(AnswerText(0), "Zw1x ");
    EXPECT_EQ(Focused(), Child<QWidget>("m_pAnswerFeedback1RVE")) << "the focus goes with the answer";
    Type("Zw2x ");
    Trigger("SaveBook1");
    ASSERT_EQ(Record(0)->GetAnswerCount(), 1) << "no answer of no text holds the feedback";
    EXPECT_NE(Feedback(0).find("Zw2x"), std::string::npos) << Feedback(0);
    Trigger("Undo1");
    EXPECT_EQ(Feedback(0).find("Zw2x"), std::string::npos);
    EXPECT_EQ(AnswerText(0), "Zw1x ");
    Trigger("Undo1");
    EXPECT_EQ(Record(0)->GetAnswerCount(), 0);
}

// Typings into two slots past the answers, the second and the fourth, are two steps: Ctrl+Z takes back the
// later one alone.
TEST_F(SlotsPastTheAnswers, TypingsIntoTwoSlotsAreTwoSteps)
{
    OpenShortAnswer();
    ClickInto("m_pAnswer2");
    Type("Zw1x");
    ClickInto("m_pAnswer4");
    ASSERT_EQ(Focused(), Child<QWidget>("m_pAnswer4"));
    Type("Zw2x");
    Press(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(Record(0)->GetAnswerCount(), 1);
    EXPECT_EQ(AnswerText(0), "Zw1x");
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Record(0)->GetAnswerCount(), 0);
    EXPECT_FALSE(Items().CanUndo());
}

// Taken back and done again, an answer typed into a slot past the answers brings the caret to the field
// of the answer that holds it.
TEST_F(SlotsPastTheAnswers, RedoOfAMovedAnswerPutsTheCaretInItsAnswersField)
{
    OpenShortAnswer();
    ClickInto("m_pAnswer3");
    Type("Zw1x");
    ClickInto("m_pAnswerFeedback3RVE");
    ASSERT_EQ(AnswerText(0), "Zw1x");
    Trigger("Undo1");
    ASSERT_EQ(Record(0)->GetAnswerCount(), 0);
    Trigger("Redo1");
    EXPECT_EQ(AnswerText(0), "Zw1x");
    EXPECT_EQ(Focused(), Child<QWidget>("m_pAnswer1"));
}

// A word selected in a slot past the answers keeps its selection as it moves, so Cut cuts it.
TEST_F(SlotsPastTheAnswers, ASelectionGoesWithTheMovedAnswer)
{
    OpenShortAnswer();
    ClickInto("m_pAnswer2");
    Type("Zw1x");
    Press(Qt::Key_Home, Qt::ShiftModifier);
    ASSERT_EQ(Record(0)->GetAnswerCount(), 1);
    auto* first = Child<QLineEdit>("m_pAnswer1");
    ASSERT_EQ(Focused(), first);
    EXPECT_EQ(first->selectedText().toStdString(), "Zw1x");
    Press(Qt::Key_X, Qt::ControlModifier);
    Trigger("SaveBook1");
    EXPECT_EQ(AnswerText(0), "");
}

// A grade chosen in an empty slot makes no answer and no step.
TEST_F(SlotsPastTheAnswers, AGradeChosenInAnEmptySlotIsNoStep)
{
    OpenShortAnswer();
    auto* grade = Child<QComboBox>("m_pGrade2ComboBox");
    ASSERT_NE(grade, nullptr);
    Choose("m_pGrade2ComboBox", 1);
    Trigger("SaveBook1");
    EXPECT_EQ(Record(0)->GetAnswerCount(), 0);
    EXPECT_FALSE(Items().CanUndo());
}

} // namespace
} // namespace lf::test
