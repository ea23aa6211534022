// Keys act where the user types: Undo and Redo are the book's one history of typings and question commands
// from every control, Redo never takes a typing away, a move by keys leaves the focus where it was, the
// number fields let the control keys through, the list window's text fields keep their keys, and the dialogs'
// fields redo with Ctrl+Y.
#include "editing/ListTable.h"
#include "editing/Listfrm.h"
#include "editing/ListfrmProbe.h"
#include "tests/mainwindow/MainWindowTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace lf::test
{
namespace
{

class KeysWhereTyped : public MainWindowHarness
{
public:
    // Three multiple-choice questions in the Moodle style, the second on show.
    void EditSession()
    {
        Start();
        Prefs().m_ViewMode = ToNumber(EQuestionStyle::Moodle);
        Prefs().m_MoveToTrusShowAskMsg = true; // no question before a move to the Trash
        OpenBook(ThreeQuestions, EPhase::Edit);
        StartSession();
        QApplication::setActiveWindow(&Main());
        Click("m_NextBtn");
        QApplication::processEvents();
    }
    QWidget* Focused() { return QApplication::focusWidget(); }
    void FocusOn(QWidget* control, Qt::FocusReason reason = Qt::MouseFocusReason)
    {
        ASSERT_NE(control, nullptr);
        control->setFocus(reason);
        QApplication::processEvents();
        ASSERT_EQ(Focused(), control);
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
    // The question editor with the caret at the end of its text.
    lf::qt::RichViewEdit* QuestionEditor()
    {
        auto* editor = Child<lf::qt::RichViewEdit>("m_DescriptionStr");
        FocusOn(editor);
        editor->moveCursor(QTextCursor::End);
        return editor;
    }
    CBaseItem* Second() { return Items().GetRecord(1); }
    bool InTrash(CBaseItem* item) { return item->TestStatus(qsInTrash | qsDeleted); }
};

// --- Undo and Redo on the book's one history ---

// Redo of the key or of the menu.
struct SRedoCase
{
    const char* name;
    std::function<void(KeysWhereTyped&)> redo;
};

const SRedoCase kRedoCases[] = {
    {"CtrlY", [](KeysWhereTyped& t) { t.Press(Qt::Key_Y, Qt::ControlModifier); }},
    {"CtrlShiftZ", [](KeysWhereTyped& t) { t.Press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }},
    {"EditRedo", [](KeysWhereTyped& t) { t.Trigger("Redo1"); }},
};

class RedoAfterTyping : public KeysWhereTyped, public testing::TestWithParam<SRedoCase>
{
};

TEST_P(RedoAfterTyping, NeverDoesAgainADeleteTakenBackBeforeTheTyping)
{
    EditSession();
    CBaseItem* second = Second();
    QuestionEditor();
    Trigger("Delete1");
    ASSERT_TRUE(InTrash(second));
    Trigger("Undo1");
    ASSERT_FALSE(InTrash(second));
    ASSERT_EQ(Items().GetCurrentItem(), second);
    lf::qt::RichViewEdit* editor = QuestionEditor();
    Type(" abc");
    GetParam().redo(*this);
    EXPECT_FALSE(InTrash(second)) << "the question went to the Trash again";
    EXPECT_TRUE(editor->toPlainText().endsWith(" abc"));
    // The typing is kept when the question is stored.
    Click("m_NextBtn");
    EXPECT_NE(second->GetQuestionText().find("abc"), std::string::npos);
    EXPECT_FALSE(Items().CanRedo());
    // Nor does the list window's Redo button offer it.
    if (windows->ListFrm().isVisible())
    {
        EXPECT_FALSE(windows->ListFrm().findChild<QAbstractButton*>("m_RedoBtn")->isEnabled());
    }
}

TEST_P(RedoAfterTyping, NeverDoesAgainADuplicateIntoTakenBackBeforeTheTyping)
{
    EditSession();
    const int count = Items().GetCount();
    QuestionEditor();
    Trigger("m_pDuplicateToEssayMenuItem");
    ASSERT_EQ(Items().GetSequenceCount(), count + 1);
    Trigger("Undo1");
    ASSERT_EQ(Items().GetSequenceCount(), count);
    QuestionEditor();
    Type(" abc");
    GetParam().redo(*this);
    EXPECT_EQ(Items().GetSequenceCount(), count);
}

TEST_P(RedoAfterTyping, InAOneLineFieldKeepsTheTyping)
{
    EditSession();
    // The field of that name: Undo and Redo show the question again in a frame built anew.
    const auto name = [this] { return Child<QLineEdit>("m_pQuestionNameStr"); };
    FocusOn(name());
    name()->end(false);
    const QString before = name()->text();
    Type("xyz");
    GetParam().redo(*this);
    EXPECT_EQ(name()->text(), before + "xyz");
    GetParam().redo(*this);
    EXPECT_EQ(name()->text(), before + "xyz");
    // Undo takes it back and Redo brings it again, once; the focus stays in the field.
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(name()->text(), before);
    EXPECT_EQ(Focused(), name());
    GetParam().redo(*this);
    EXPECT_EQ(name()->text(), before + "xyz");
    GetParam().redo(*this);
    EXPECT_EQ(name()->text(), before + "xyz");
    EXPECT_EQ(Second()->GetName(), (before + "xyz").toStdString());
}

INSTANTIATE_TEST_SUITE_P(Redo, RedoAfterTyping, testing::ValuesIn(kRedoCases),
                         [](const testing::TestParamInfo<SRedoCase>& info) { return info.param.name; });

// The control Delete leaves the focus on (the editor typed into before, a one-line field, a box).
struct SUndoFocusCase
{
    const char* name;
    const char* control;
    const char* typed; // typed there before the Delete; null for none
};

const SUndoFocusCase kUndoFocusCases[] = {
    {"EditorTypedInto", "m_DescriptionStr", " abc"},
    {"EditorUntouched", "m_DescriptionStr", nullptr},
    {"NameFieldTypedInto", "m_pQuestionNameStr", "xyz"},
    {"SetTo", "m_RecordCategoryList", nullptr},
};

class UndoAfterDelete : public KeysWhereTyped, public testing::TestWithParam<SUndoFocusCase>
{
};

TEST_P(UndoAfterDelete, CtrlZTakesBackTheDeleteWhereverTheFocusIsThenTheTyping)
{
    EditSession();
    const SUndoFocusCase& c = GetParam();
    CBaseItem* second = Second();
    auto* control = Child<QWidget>(c.control);
    FocusOn(control);
    if (auto* editor = qobject_cast<QTextEdit*>(control))
        editor->moveCursor(QTextCursor::End);
    if (c.typed)
        Type(c.typed);
    Trigger("Delete1");
    ASSERT_TRUE(InTrash(second));
    // Delete shows the next question; the user takes the focus back to the same control.
    FocusOn(Child<QWidget>(c.control));
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(InTrash(second));
    EXPECT_EQ(Items().GetCurrentItem(), second);
    if (c.typed)
    {
        EXPECT_NE((second->GetQuestionText() + second->GetName()).find(c.typed), std::string::npos)
            << "the typing stays";
    }
    // Ctrl+Y does the Delete again from there.
    FocusOn(Child<QWidget>(c.control));
    Press(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(InTrash(second));
}

INSTANTIATE_TEST_SUITE_P(Focus, UndoAfterDelete, testing::ValuesIn(kUndoFocusCases),
                         [](const testing::TestParamInfo<SUndoFocusCase>& info) { return info.param.name; });

// --- A move by keys leaves the focus where it was ---

struct SMoveFocusCase
{
    const char* name;
    const char* control;
    const char* viewButton;
    Qt::Key key;
};

const SMoveFocusCase kMoveFocusCases[] = {
    {"SetToAltUp", "m_RecordCategoryList", "m_QuestionBtn", Qt::Key_Up},
    {"SetToAltDown", "m_RecordCategoryList", "m_QuestionBtn", Qt::Key_Down},
    {"NameFieldAltDown", "m_pQuestionNameStr", "m_QuestionBtn", Qt::Key_Down},
    {"NumberAltP", "m_LayerStr", "m_QuestionBtn", Qt::Key_P},
    {"TrueFalseListAltUp", "m_pTrueFalseComboBox", "m_AnswerBtn", Qt::Key_Up},
    {"NextButtonAltUp", "m_NextBtn", "m_QuestionBtn", Qt::Key_Up},
};

class MoveByKeys : public KeysWhereTyped, public testing::TestWithParam<SMoveFocusCase>
{
};

TEST_P(MoveByKeys, LeavesTheFocusOnTheControlThatHadItSoTheNextLetterGoesThere)
{
    const SMoveFocusCase& c = GetParam();
    Start();
    Prefs().m_ViewMode = ToNumber(EQuestionStyle::Moodle);
    OpenBook(
        [](BookBuilder& book)
        {
            book.chapter("One").chapter("gamma");
            for (const char* text : {"First.", "Second.", "Third."})
                book.trueFalse(text, true);
        },
        EPhase::Edit);
    StartSession();
    QApplication::setActiveWindow(&Main());
    Click("m_NextBtn");
    Click(c.viewButton);
    QApplication::processEvents();
    FocusOn(Child<QWidget>(c.control), Qt::TabFocusReason);
    const std::string text = Items().GetRecord(0)->GetQuestionText() +
                             Items().GetRecord(1)->GetQuestionText() +
                             Items().GetRecord(2)->GetQuestionText();
    Press(c.key, Qt::AltModifier);
    ASSERT_NE(Items().GetCurrentItem(), Items().GetRecord(1)) << "no move";
    ASSERT_NE(Focused(), nullptr);
    EXPECT_EQ(Focused()->objectName().toStdString(), c.control);
    Type("g");
    Click("m_NextBtn");
    EXPECT_EQ(Items().GetRecord(0)->GetQuestionText() + Items().GetRecord(1)->GetQuestionText() +
                  Items().GetRecord(2)->GetQuestionText(),
              text)
        << "the letter landed in a question's text";
}

INSTANTIATE_TEST_SUITE_P(Moves, MoveByKeys, testing::ValuesIn(kMoveFocusCases),
                         [](const testing::TestParamInfo<SMoveFocusCase>& info) { return info.param.name; });

// --- The number fields of the Moodle header let the control keys through ---

class NumberFieldKeys : public KeysWhereTyped, public testing::TestWithParam<const char*>
{
};

TEST_P(NumberFieldKeys, UndoRedoSelectAllAndTheClipboardKeysReachTheField)
{
    EditSession();
    auto* field = Child<QLineEdit>(GetParam());
    FocusOn(field);
    field->end(false);
    const QString before = field->text();
    Type("5x");
    EXPECT_EQ(field->text(), before + "5") << "the filter still drops letters";
    // Undo and Redo are the book's: the pane shows the question again, the focus in the field of that name.
    Press(Qt::Key_Z, Qt::ControlModifier);
    field = Child<QLineEdit>(GetParam());
    EXPECT_EQ(field->text(), before);
    EXPECT_EQ(Focused(), field);
    Press(Qt::Key_Y, Qt::ControlModifier);
    field = Child<QLineEdit>(GetParam());
    EXPECT_EQ(field->text(), before + "5");
    EXPECT_EQ(Focused(), field);
    Press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(field->selectedText(), field->text());
    QApplication::clipboard()->clear();
    Press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), before + "5");
    Press(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(field->text(), "");
    Press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field->text(), before + "5");
}

INSTANTIATE_TEST_SUITE_P(Header, NumberFieldKeys,
                         testing::Values("m_pDefaultQuestionGrade", "m_pPenaltyFactor"));

// --- The list window's text fields keep their keys ---

class ListTextKeys : public KeysWhereTyped, public testing::Test
{
protected:
    void OpenWithList()
    {
        EditSession();
        if (!windows->ListFrm().isVisible())
            Click("m_ListBtn");
        QApplication::processEvents();
        ASSERT_TRUE(windows->ListFrm().isVisible());
        windows->ListFrm().activateWindow();
        QApplication::setActiveWindow(&windows->ListFrm());
        QApplication::processEvents();
    }
    Tm_ListFrmProbe ListProbe() { return Tm_ListFrmProbe(windows->ListFrm()); }
    int InTrashCount()
    {
        int count = 0;
        for (int i = 0; i < Items().GetCount(); ++i)
            count += InTrash(Items().GetRecord(i)) ? 1 : 0;
        return count;
    }
};

TEST_F(ListTextKeys, FindBoxCutsUndoesAndRedoesItsTextNotTheRows)
{
    OpenWithList();
    auto* find = windows->ListFrm().findChild<QLineEdit*>("m_FindStr");
    FocusOn(find);
    // A question highlighted in the table, as when the user worked there before.
    Items().GetRecord(1)->SetStatus(qsSelected, true);
    Type("Sec");
    Press(Qt::Key_A, Qt::ControlModifier);
    Press(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(find->text(), "");
    EXPECT_EQ(InTrashCount(), 0) << "Ctrl+X cut a question";
    EXPECT_EQ(QApplication::clipboard()->text(), "Sec");
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(find->text(), "Sec");
    Press(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(find->text(), "");
    Press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(find->text(), "Sec");
    EXPECT_EQ(InTrashCount(), 0);
}

TEST_F(ListTextKeys, CellEditorRedoesItsTypingAndCutsNoQuestion)
{
    OpenWithList();
    // Something to redo in the list: a mark taken back.
    Items().GetRecord(1)->SetStatus(qsSelected, true);
    QTableView* view = ListProbe().TableView();
    const QRect layer = view->visualRect(ListProbe().Model().index(0, 3));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, layer.center());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, layer.center());
    QLineEdit* editor = ListProbe().LayerEditor();
    ASSERT_TRUE(editor->isVisible());
    FocusOn(editor);
    editor->clear();
    Type("42");
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor->text(), "");
    Press(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(editor->text(), "42");
    Press(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(InTrashCount(), 0);
}

TEST_F(ListTextKeys, CtrlZOnACommandBarButtonTakesBackTheListsLastChange)
{
    OpenWithList();
    // A "#" typed into its cell in place: the list's last change.
    CBaseItem* first = Items().GetGridListItem(0);
    const std::string before = first->GetLayersStr();
    QTableView* view = ListProbe().TableView();
    const QRect layer = view->visualRect(ListProbe().Model().index(0, 3));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, layer.center());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, layer.center());
    ASSERT_TRUE(ListProbe().LayerEditor()->isVisible());
    ListProbe().LayerEditor()->clear();
    QTest::keyClicks(ListProbe().LayerEditor(), "77");
    QTest::keyClick(ListProbe().LayerEditor(), Qt::Key_Return);
    ASSERT_EQ(first->GetLayersStr(), "77");
    auto* button = windows->ListFrm().findChild<QAbstractButton*>("m_FindBtn");
    FocusOn(button, Qt::TabFocusReason);
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(first->GetLayersStr(), before);
}

// --- The dialogs' fields redo with Ctrl+Y ---

TEST_F(ListTextKeys, DialogFieldsRedoWithCtrlYAsWithCtrlShiftZ)
{
    OpenWithList();
    QApplication::setActiveWindow(&Main());
    QString typed;
    QString afterUndo;
    QString afterRedo;
    dialogs.AnswerModal(
        [&](QDialog& shown)
        {
            shown.show();
            auto* field = shown.findChild<QLineEdit*>("m_DefaultFolderStr");
            field->setFocus();
            field->end(false);
            QTest::keyClicks(field, "abc");
            typed = field->text();
            QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
            afterUndo = field->text();
            QTest::keyClick(field, Qt::Key_Y, Qt::ControlModifier);
            afterRedo = field->text();
            shown.reject();
            return shown.result();
        });
    Trigger("Preferences1");
    EXPECT_TRUE(typed.endsWith("abc"));
    EXPECT_NE(afterUndo, typed);
    EXPECT_EQ(afterRedo, typed);
}

} // namespace
} // namespace lf::test
