// The Edit phase's editors by keys alone: what was typed before the focus or the caret left it is one
// undo step and what was typed after it another, Ctrl+Y and Edit > Redo do a step again; the editors'
// popup menu opens on a right click, the Menu key and Shift+F10; Ctrl+Z and Ctrl+Y act as Edit > Undo and
// Redo on a focused control without an undo of its own; the way out of an editor never lands in the font
// boxes.
#include "platform/richtext/RichXml.h"
#include "tests/mainwindow/MainWindowTestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace lf::test
{
namespace
{

// The book of every test: three multiple-choice questions in the Moodle style, where the question and
// the explanation panes have frames with editors of their own.
class EditorKeys : public MainWindowHarness
{
public:
    void EditSession()
    {
        Start();
        Prefs().m_ViewMode = ToNumber(EQuestionStyle::Moodle);
        OpenBook(ThreeQuestions, EPhase::Edit);
        StartSession();
        ASSERT_TRUE(Items().First());
        QApplication::setActiveWindow(&Main());
        QApplication::processEvents();
    }
    // The pane's view button pressed, then the editor given the focus as a click gives it, the caret at
    // the end of its text.
    void EnterEditor(const char* viewButton, const char* editorName)
    {
        Click(viewButton);
        QApplication::processEvents();
        lf::qt::RichViewEdit* editor = Editor(editorName);
        ASSERT_NE(editor, nullptr);
        editor->setFocus(Qt::MouseFocusReason);
        editor->moveCursor(QTextCursor::End);
        QApplication::processEvents();
    }
    lf::qt::RichViewEdit* Editor(const char* name) { return Child<lf::qt::RichViewEdit>(name); }
    QWidget* Focused() { return QApplication::focusWidget(); }
    // A key as the user presses it, to the control with the focus.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        ASSERT_NE(Focused(), nullptr);
        QTest::keyClick(Focused(), key, modifiers);
        QApplication::processEvents();
    }
    // A command of the Edit menu chosen by keys: Alt+E opens the menu, the item's letter chooses it.
    void ChooseFromEditMenu(Qt::Key letter)
    {
        QTest::keyClick(&Main(), Qt::Key_E, Qt::AltModifier);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->objectName(), "Edit1");
        QTest::keyClick(menu, letter);
        // The offscreen platform activates the closed menu's window late; a desktop gives the main window
        // back its activation.
        QApplication::processEvents();
        QApplication::setActiveWindow(&Main());
        QApplication::processEvents();
    }
};

// --- Undo steps of typing ---

struct SLeaveCase
{
    const char* name;
    const char* viewButton;
    const char* editor;
    // Takes the caret or the focus away from where the typing ended and brings it back there.
    std::function<void(EditorKeys&, lf::qt::RichViewEdit&)> leaveAndComeBack;
};

std::ostream& operator<<(std::ostream& out, const SLeaveCase& c)
{
    return out << c.name;
}

void ToFontBoxAndBack(EditorKeys& t, lf::qt::RichViewEdit& editor)
{
    t.Child<QComboBox>("cmbFont")->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    editor.setFocus(Qt::BacktabFocusReason);
    QApplication::processEvents();
}

void CaretLeftAndBack(EditorKeys& t, lf::qt::RichViewEdit&)
{
    t.Press(Qt::Key_Left);
    t.Press(Qt::Key_Right);
}

const SLeaveCase kLeaveCases[] = {
    {"ExplanationToTheFontBoxAndBack", "m_ExplainBtn", "m_DescriptionStr", ToFontBoxAndBack},
    {"ExplanationCaretLeftAndBack", "m_ExplainBtn", "m_DescriptionStr", CaretLeftAndBack},
    {"FeedbackFrameToTheFontBoxAndBack", "m_ExplainBtn", "m_pOverallFeedback1RVE", ToFontBoxAndBack},
    {"QuestionCaretLeftAndBack", "m_QuestionBtn", "m_DescriptionStr", CaretLeftAndBack},
};

class EditorUndoSteps : public EditorKeys, public testing::TestWithParam<SLeaveCase>
{
};

TEST_P(EditorUndoSteps, EachTypingIsOneStepThatCtrlYAndEditRedoDoAgain)
{
    EditSession();
    const SLeaveCase& c = GetParam();
    EnterEditor(c.viewButton, c.editor);
    // The editor of that name: Undo and Redo show the question again, a frame's editors built anew, with
    // the focus in the editor typed into.
    const auto editor = [this, &c] { return Editor(c.editor); };
    const QString before = editor()->toPlainText();
    QTest::keyClicks(editor(), "first");
    c.leaveAndComeBack(*this, *editor());
    ASSERT_EQ(Focused(), editor());
    QTest::keyClicks(editor(), " second");
    ASSERT_EQ(editor()->toPlainText(), before + "first second");

    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor()->toPlainText(), before + "first");
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor()->toPlainText(), before);
    Press(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(editor()->toPlainText(), before + "first");
    Press(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(editor()->toPlainText(), before + "first second");
    EXPECT_EQ(Focused(), editor());

    // The Edit menu opened by keys takes the focus to the menu bar while it shows: its Undo and Redo
    // still act on the book.
    ChooseFromEditMenu(Qt::Key_U);
    EXPECT_EQ(editor()->toPlainText(), before + "first");
    EXPECT_EQ(Focused(), editor());
    ChooseFromEditMenu(Qt::Key_R);
    EXPECT_EQ(editor()->toPlainText(), before + "first second");
    // Typing on in one run stays one step.
    editor()->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor(), " third");
    QTest::keyClicks(editor(), " fourth");
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor()->toPlainText(), before + "first second");
}

INSTANTIATE_TEST_SUITE_P(Leaving, EditorUndoSteps, testing::ValuesIn(kLeaveCases),
                         [](const testing::TestParamInfo<SLeaveCase>& info) { return info.param.name; });

// --- The editors' popup menu ---

struct SPopupCase
{
    const char* name;
    const char* viewButton;
    const char* editor;
    // Opens the popup menu as the user does.
    std::function<void(EditorKeys&, lf::qt::RichViewEdit&)> open;
};

std::ostream& operator<<(std::ostream& out, const SPopupCase& c)
{
    return out << c.name;
}

// A right click: Qt sends the context menu event to the viewport the click landed in.
void RightClick(EditorKeys&, lf::qt::RichViewEdit& editor)
{
    const QPoint at = editor.viewport()->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, editor.viewport()->mapToGlobal(at));
    QApplication::sendEvent(editor.viewport(), &event);
}
void MenuKey(EditorKeys& t, lf::qt::RichViewEdit&)
{
    t.Press(Qt::Key_Menu);
}
void ShiftF10(EditorKeys& t, lf::qt::RichViewEdit&)
{
    t.Press(Qt::Key_F10, Qt::ShiftModifier);
}

const SPopupCase kPopupCases[] = {
    {"QuestionEditorRightClick", "m_QuestionBtn", "m_DescriptionStr", RightClick},
    {"QuestionEditorMenuKey", "m_QuestionBtn", "m_DescriptionStr", MenuKey},
    {"ExplanationEditorShiftF10", "m_ExplainBtn", "m_DescriptionStr", ShiftF10},
    {"AnswerFrameEditorRightClick", "m_AnswerBtn", "m_pAnswer2RVE", RightClick},
    {"AnswerFrameEditorMenuKey", "m_AnswerBtn", "m_pAnswer2RVE", MenuKey},
    {"FeedbackFrameEditorShiftF10", "m_ExplainBtn", "m_pOverallFeedback2RVE", ShiftF10},
};

class EditorPopupMenu : public EditorKeys, public testing::TestWithParam<SPopupCase>
{
protected:
    // Any other menu that opens (Qt's own, which runs a loop of its own) is noted and closed, so that a
    // failing test does not hang.
    void CloseStrayMenus()
    {
        QTimer::singleShot(0, &Main(),
                           [this]
                           {
                               QWidget* popup = QApplication::activePopupWidget();
                               if (popup && popup->objectName() != "m_pREPopupMenu")
                               {
                                   strayMenu = true;
                                   popup->close();
                               }
                           });
    }
    std::vector<std::string> Items(QMenu& menu)
    {
        std::vector<std::string> items;
        for (QAction* action : menu.actions())
            if (!action->isSeparator())
                items.push_back(action->text().toStdString() + (action->isEnabled() ? "" : " (off)"));
        return items;
    }
    bool strayMenu = false;
};

TEST_P(EditorPopupMenu, OpensWithItsItemsAndTakesKeys)
{
    EditSession();
    const SPopupCase& c = GetParam();
    EnterEditor(c.viewButton, c.editor);
    lf::qt::RichViewEdit& editor = *Editor(c.editor);
    QTest::keyClicks(&editor, "word");
    editor.moveCursor(QTextCursor::End);
    QApplication::clipboard()->clear();

    CloseStrayMenus();
    c.open(*this, editor);
    QApplication::processEvents();
    EXPECT_FALSE(strayMenu) << "the stock menu opened";
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), "m_pREPopupMenu");
    EXPECT_EQ(Items(*menu), (std::vector<std::string>{"Select All", "Cut (off)", "Copy (off)", "Paste (off)",
                                                      "Print", "Add Hyperlink", "Add Voice",
                                                      "Edit Hyperlink (off)", "Remove Hyperlink (off)"}));
    EXPECT_EQ(Probe().ActiveRichEdit(), &editor);

    // Down reaches the first item, Select All; Enter chooses it. The next opening enables Cut and Copy,
    // and Paste with a text on the clipboard.
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(editor.textCursor().selectedText(), editor.toPlainText());
    EXPECT_EQ(Focused(), &editor);
    QApplication::clipboard()->setText("pasted");
    CloseStrayMenus();
    c.open(*this, editor);
    QApplication::processEvents();
    menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Items(*menu).at(1), "Cut");
    EXPECT_EQ(Items(*menu).at(2), "Copy");
    EXPECT_EQ(Items(*menu).at(3), "Paste");
    QTest::keyClick(menu, Qt::Key_Escape);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Opening, EditorPopupMenu, testing::ValuesIn(kPopupCases),
                         [](const testing::TestParamInfo<SPopupCase>& info) { return info.param.name; });

// --- Ctrl+Z and Ctrl+Y beside the focused control ---

struct SFocusCase
{
    const char* name;
    const char* control; // the control given the focus, as Tab gives it
    const char* command; // the book command taken back
    int answer;          // the message answered first, 0 for none
};

std::ostream& operator<<(std::ostream& out, const SFocusCase& c)
{
    return out << c.name;
}

const SFocusCase kFocusCases[] = {
    {"DeleteWithTheFocusOnAButton", "m_QuestionBtn", "Delete1", 0},
    {"DeleteWithTheFocusOnABox", "m_CategoryList", "Delete1", 0},
    {"ConvertWithTheFocusOnACheckBox", "m_MarkChek", "m_pConvertToEsayMenuItem", lf::qt::mrYes},
    {"ConvertWithTheFocusOnAButton", "m_NextBtn", "m_pConvertToEsayMenuItem", lf::qt::mrYes},
};

class BookUndoKeys : public EditorKeys, public testing::TestWithParam<SFocusCase>
{
};

TEST_P(BookUndoKeys, CtrlZAndCtrlYTakeBackAndRedoTheBooksLastChange)
{
    EditSession();
    const SFocusCase& c = GetParam();
    Prefs().m_MoveToTrusShowAskMsg = true;
    Click("m_NextBtn");
    ASSERT_EQ(Items().IndexOfItem(Items().GetCurrentItem()), 1);
    if (c.answer)
        dialogs.AnswerMessage(c.answer);
    Trigger(c.command);
    const int countAfter = Items().GetSequenceCount();
    const EQuestionType kindAfter = Items().GetItem(1)->GetQuestionType();
    ASSERT_TRUE(countAfter != 3 || kindAfter != EQuestionType::qtMultipleChoice);
    QWidget* control = Child<QWidget>(c.control);
    control->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_EQ(Focused(), control);

    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Items().GetSequenceCount(), 3);
    EXPECT_EQ(Items().GetTrashCount(), 0);
    EXPECT_EQ(Items().GetItem(1)->GetQuestionType(), EQuestionType::qtMultipleChoice);
    ASSERT_NE(Focused(), nullptr);
    Press(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Items().GetSequenceCount(), countAfter);
    EXPECT_EQ(Items().GetItem(1)->GetQuestionType(), kindAfter);
}

INSTANTIATE_TEST_SUITE_P(Focus, BookUndoKeys, testing::ValuesIn(kFocusCases),
                         [](const testing::TestParamInfo<SFocusCase>& info) { return info.param.name; });

// --- The way out of an editor ---

struct SWayOutCase
{
    const char* name;
    const char* viewButton;
    const char* editor;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

std::ostream& operator<<(std::ostream& out, const SWayOutCase& c)
{
    return out << c.name;
}

const SWayOutCase kWayOutCases[] = {
    {"ExplanationCtrlTab", "m_ExplainBtn", "m_DescriptionStr", Qt::Key_Tab, Qt::ControlModifier},
    {"ExplanationCtrlShiftTab", "m_ExplainBtn", "m_DescriptionStr", Qt::Key_Backtab,
     Qt::ControlModifier | Qt::ShiftModifier},
    {"QuestionCtrlTab", "m_QuestionBtn", "m_DescriptionStr", Qt::Key_Tab, Qt::ControlModifier},
    {"QuestionCtrlShiftTab", "m_QuestionBtn", "m_DescriptionStr", Qt::Key_Backtab,
     Qt::ControlModifier | Qt::ShiftModifier},
    {"FeedbackFrameCtrlShiftTab", "m_ExplainBtn", "m_pOverallFeedback1RVE", Qt::Key_Backtab,
     Qt::ControlModifier | Qt::ShiftModifier},
};

class EditorWayOut : public EditorKeys, public testing::TestWithParam<SWayOutCase>
{
};

TEST_P(EditorWayOut, PassesOverTheFontBoxesToAControlThatShowsItSoTypingChangesNoFont)
{
    EditSession();
    const SWayOutCase& c = GetParam();
    EnterEditor(c.viewButton, c.editor);
    lf::qt::RichViewEdit& editor = *Editor(c.editor);
    auto* font = Child<QComboBox>("cmbFont");
    const QString fontShown = font->currentText();
    const std::string text = lf::SaveRichStream(editor.Document(), true);

    Press(c.key, c.modifiers);
    QWidget* landed = Focused();
    ASSERT_NE(landed, nullptr);
    EXPECT_NE(landed, &editor);
    for (QWidget* w = landed; w; w = w->parentWidget())
        EXPECT_EQ(qobject_cast<QToolBar*>(w), nullptr) << "landed in " << landed->objectName().toStdString();
    // Nor in the frame's scroll area, which shows no focus and takes no typing.
    EXPECT_EQ(qobject_cast<QScrollArea*>(landed), nullptr) << landed->objectName().toStdString();
    // Letters typed there and the focus moved back by a click change no font of the text.
    QTest::keyClicks(landed, "Dej");
    editor.setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(font->currentText(), fontShown);
    EXPECT_EQ(lf::SaveRichStream(editor.Document(), true), text);
}

INSTANTIATE_TEST_SUITE_P(Keys, EditorWayOut, testing::ValuesIn(kWayOutCases),
                         [](const testing::TestParamInfo<SWayOutCase>& info) { return info.param.name; });

} // namespace
} // namespace lf::test
