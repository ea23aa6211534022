// Undo and Redo are offered exactly when they would act: the toolbar's buttons, the Edit menu and the list
// window's buttons are live when their command would take a step back (a typing run not yet stored
// counts as one) or do one again, grey otherwise, and act at the first click; the history keys reach the
// book from every control of the list window but its text fields.
#include "editing/Listfrm.h"
#include "tests/mainwindow/MainWindowTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace lf::test
{
namespace
{

// Where the history stands: what Undo would take back next, and how many steps were ever pushed (a run
// stored by the command itself is one).
struct SHistoryMark
{
    std::int32_t cursor;
    std::uint64_t recorded;
};

class HistoryCommandsHarness : public MainWindowHarness
{
public:
    // Three multiple-choice questions in the Moodle style, the second on show, the list window beside.
    void EditSessionWithList()
    {
        Start();
        Prefs().m_ViewMode = ToNumber(EQuestionStyle::Moodle);
        OpenBook(ThreeQuestions, EPhase::Edit);
        StartSession();
        if (!List().isVisible())
            Click("m_ListBtn");
        QApplication::processEvents();
        ASSERT_TRUE(List().isVisible());
        ToMainWindow();
        Click("m_NextBtn");
        QApplication::processEvents();
    }
    Tm_ListFrm& List() { return windows->ListFrm(); }
    void ToMainWindow()
    {
        Main().activateWindow();
        QApplication::setActiveWindow(&Main());
    }
    void TypeIntoQuestion(const char* text)
    {
        auto* editor = Child<QTextEdit>("m_DescriptionStr");
        editor->setFocus(Qt::MouseFocusReason);
        editor->moveCursor(QTextCursor::End);
        QTest::keyClicks(editor, text);
        QApplication::processEvents();
    }
    QAbstractButton* ListButton(const char* name)
    {
        auto* button = List().findChild<QAbstractButton*>(name);
        EXPECT_NE(button, nullptr) << name;
        return button;
    }
    SHistoryMark Mark()
    {
        return {Items().GetBackupItem().GetCursor(), Items().GetBackupItem().GetRecordedCount()};
    }
    // What a command did since the mark: -1 took a step back, +1 did one again, 0 neither (a run it stored
    // first moves the cursor on by the step it pushed).
    int Stepped(const SHistoryMark& before)
    {
        const SHistoryMark now = Mark();
        return (now.cursor - before.cursor) - static_cast<int>(now.recorded - before.recorded);
    }
    // Whether every offer of the command is live: the toolbar's button, the Edit menu's item and the list
    // window's button, each named in the message when it differs.
    void ExpectOffered(bool redo, bool live, const std::string& when)
    {
        for (const char* action :
             redo ? std::vector{"m_RedoBtn", "Redo1"} : std::vector{"m_UndoBtn", "Undo1"})
            EXPECT_EQ(Probe().FindAction(action)->isEnabled(), live) << action << " " << when;
        const char* button = redo ? "m_RedoBtn" : "m_UndoBtn";
        EXPECT_EQ(ListButton(button)->isEnabled(), live) << "list " << button << " " << when;
    }
};

// --- Live exactly when the command would act ---

struct SHistoryState
{
    const char* name;
    std::function<void(HistoryCommandsHarness&)> reach;
    bool undo; // a step to take back
    bool redo; // a step to do again
};

void PrintTo(const SHistoryState& state, std::ostream* out)
{
    *out << state.name;
}

void Duplicate(HistoryCommandsHarness& t)
{
    t.Trigger("NewCopyQuestion1");
}

void DuplicateIntoTrueFalseAndShowItsAnswers(HistoryCommandsHarness& t)
{
    t.Trigger("m_pDuplicateToTrueFalseMenuItem");
    t.Click("m_AnswerBtn");
    QApplication::processEvents();
}

const SHistoryState kStates[] = {
    {"NothingDone", [](HistoryCommandsHarness&) {}, false, false},
    {"ATypingRunNotStored", [](HistoryCommandsHarness& t) { t.TypeIntoQuestion(" abc"); }, true, false},
    {"ACommandTakenBack",
     [](HistoryCommandsHarness& t)
     {
         Duplicate(t);
         t.Trigger("Undo1");
     },
     false, true},
    // Redo would store the typing first, which leaves nothing to do again.
    {"ATypingRunAfterACommandTakenBack",
     [](HistoryCommandsHarness& t)
     {
         Duplicate(t);
         t.Trigger("Undo1");
         t.TypeIntoQuestion(" abc");
     },
     true, false},
    // The true/false frame has no text field to take the focus.
    {"DuplicateIntoTrueFalseThenItsAnswers", DuplicateIntoTrueFalseAndShowItsAnswers, true, false},
    {"TheAnswersOfAnEssay",
     [](HistoryCommandsHarness& t)
     {
         t.Trigger("m_pDuplicateToEssayMenuItem");
         t.Click("m_AnswerBtn");
         QApplication::processEvents();
     },
     true, false},
    {"ATrueFalseChoice",
     [](HistoryCommandsHarness& t)
     {
         DuplicateIntoTrueFalseAndShowItsAnswers(t);
         t.Choose("m_pTrueFalseComboBox", 1);
     },
     true, false},
    {"ATrueFalseChoiceTakenBack",
     [](HistoryCommandsHarness& t)
     {
         DuplicateIntoTrueFalseAndShowItsAnswers(t);
         t.Choose("m_pTrueFalseComboBox", 1);
         t.Trigger("Undo1");
     },
     true, true},
};

class HistoryOffered : public HistoryCommandsHarness,
                       public testing::TestWithParam<std::tuple<SHistoryState, bool>>
{
};

TEST_P(HistoryOffered, LiveExactlyWhenTheCommandActsAndActingAtTheFirstClick)
{
    const auto& [state, redo] = GetParam();
    EditSessionWithList();
    state.reach(*this);
    const bool live = redo ? state.redo : state.undo;
    ExpectOffered(redo, live, "where the state is reached");
    const SHistoryMark before = Mark();
    if (live)
    {
        // One click on the list's button, as the user clicks it beside the typing.
        ListButton(redo ? "m_RedoBtn" : "m_UndoBtn")->click();
        QApplication::processEvents();
        EXPECT_EQ(Stepped(before), redo ? 1 : -1) << "the first click acts";
        // What was just done can be reversed at once.
        ExpectOffered(!redo, true, "after the step");
    }
    else
    {
        // The keys run the command whatever the buttons show: it does nothing here.
        Press(redo ? Qt::Key_Y : Qt::Key_Z, Qt::ControlModifier);
        QApplication::processEvents();
        EXPECT_EQ(Stepped(before), 0) << "a grey command would have acted";
    }
}

INSTANTIATE_TEST_SUITE_P(States, HistoryOffered,
                         testing::Combine(testing::ValuesIn(kStates), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<SHistoryState, bool>>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "Redo" : "Undo");
                         });

// --- The history keys from every control of the list window ---

class ListHistoryKeys : public HistoryCommandsHarness, public testing::Test
{
};

TEST_F(ListHistoryKeys, ReachTheBookFromEveryControlButTheTextFieldsWhichKeepTheirOwn)
{
    EditSessionWithList();
    // Three steps, the last taken back: Undo and Redo stay live through the keys below, their buttons
    // included.
    for (int i = 0; i < 3; ++i)
        Duplicate(*this);
    Trigger("Undo1");
    // Wide enough that the command bar shows its buttons rather than its overflow alone, and a row
    // highlighted, which makes the commands on highlighted rows live.
    List().resize(1500, 700);
    QApplication::processEvents();
    List().activateWindow();
    QApplication::setActiveWindow(&List());
    QTableView* table = ListProbe().TableView();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualRect(ListProbe().Model().index(0, 0)).center());
    QApplication::processEvents();
    std::vector<QWidget*> controls;
    for (QWidget* control : List().findChildren<QWidget*>())
        if (control->isVisible() && control->isEnabled() && control->focusPolicy() != Qt::NoFocus)
            controls.push_back(control);
    ASSERT_GE(controls.size(), 10u) << "the table, the boxes and the buttons of the window";
    struct SKey
    {
        const char* name;
        Qt::KeyboardModifiers modifiers;
        Qt::Key key;
        int step;
    };
    const SKey keys[] = {
        {"Ctrl+Z", Qt::ControlModifier, Qt::Key_Z, -1},
        {"Ctrl+Y", Qt::ControlModifier, Qt::Key_Y, 1},
        {"Ctrl+Z", Qt::ControlModifier, Qt::Key_Z, -1},
        {"Ctrl+Shift+Z", Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z, 1},
    };
    for (QWidget* control : controls)
    {
        const std::string name =
            control->objectName().toStdString() + " (" + control->metaObject()->className() + ")";
        const bool textField = qobject_cast<QLineEdit*>(control) != nullptr;
        for (const SKey& key : keys)
        {
            // Each key where the user left the focus: a step may reload the list around it.
            control->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            ASSERT_EQ(QApplication::focusWidget(), control) << name;
            const SHistoryMark before = Mark();
            QTest::keyClick(control, key.key, key.modifiers);
            QApplication::processEvents();
            EXPECT_EQ(Stepped(before), textField ? 0 : key.step) << key.name << " in " << name;
        }
    }
}

} // namespace
} // namespace lf::test
