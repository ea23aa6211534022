// The keyboard and wheel hook through the real main window: each event reaches the rules once, the
// keys act on the window (save, moves, views, new question, the list window's keys), and the caret keys
// stay with a rich-text editor that takes typing.
#include "editing/ListTable.h"
#include "editing/Listfrm.h"
#include "mainwindow/dialogs/TreeViewPopup.h"
#include "model/items/Datatypes.h"
#include "platform/qt/RichView.h"
#include "platform/qt/RichViewEdit.h"
#include "platform/sys/Clipboard.h"
#include "tests/mainwindow/MainWindowTestSupport.h"
#include "tests/model/ItemBuilder.h"
#include "windows/keys/CommandKeyEvents.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTextCursor>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace
{

using lf::test::MainWindowHarness;

class KeyHookTest : public testing::Test, public MainWindowHarness
{
protected:
    std::string Counter() { return Child<QLabel>("m_CurrentNumStr")->text().toStdString(); }

    // A session of the phase on a.lnf with unfiled multiple-choice questions "Q1?", "Q2?", ...
    Tm_MainFrm& SessionIn(EPhase phase, int questions = 3)
    {
        WriteBook(BookPath("a.lnf"),
                  [questions](lf::test::BookBuilder& book)
                  {
                      for (int i = 1; i <= questions; ++i)
                          book.multipleChoice("Q" + std::to_string(i) + "?", {"a", "b"}, 0);
                  });
        Tm_MainFrm& main = Start();
        EXPECT_TRUE(ChoosePhase(phase));
        PickBook(BookPath("a.lnf"));
        Child<QComboBox>("m_TestList")->setCurrentIndex(0); // All
        StartSession();
        EXPECT_TRUE(Child<QFrame>("m_MainView")->isVisible());
        Activate(&main);
        return main;
    }
    // The offscreen platform makes a popup the active window and leaves it so when the popup closes; a
    // window manager gives the activation back to the window, with the focus where it was.
    void BackFromTheTree(Tm_MainFrm& main)
    {
        Activate(&main);
        ASSERT_EQ(QApplication::focusWidget(), Probe().BookComboBox());
    }
    // Tab pressed until the focus is on the control.
    void TabTo(QWidget* control)
    {
        for (int i = 0; i < 30 && QApplication::focusWidget() != control; ++i)
            Press(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), control);
    }
    static void Activate(QWidget* window)
    {
        window->activateWindow();
        QApplication::setActiveWindow(window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    }
    // The text of a one-line field or a rich editor.
    static std::string TextOf(const QWidget* editor)
    {
        if (const auto* line = qobject_cast<const QLineEdit*>(editor))
            return line->text().toStdString();
        if (const auto* rich = qobject_cast<const QTextEdit*>(editor))
            return rich->toPlainText().toStdString();
        ADD_FAILURE() << "no editor";
        return {};
    }
    // The user's choices of every question of the book, as "chosen answers|..." in book order.
    std::string Choices()
    {
        std::string all;
        for (int i = 0; i < Items().GetCount(); ++i)
        {
            CBaseItem& item = *Items().GetItem(i);
            for (int a = 0; a < item.GetAnswerCount(); ++a)
            {
                SAnswerItem* answer = nullptr;
                if (item.GetAnswer(a, answer))
                    all += answer->UserAnswer == "1" ? std::to_string(a) : "";
            }
            all += "|";
        }
        return all;
    }
    // A key pressed where the focus is, as the user presses it.
    void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target =
            QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
    }
};

TEST_F(KeyHookTest, EveryKeyReachesTheRulesOnceEvenWhenTheFocusedWidgetIgnoresIt)
{
    SessionIn(EPhase::Review);
    // The read-only view ignores a letter, which then travels up through its parents to the window.
    Probe().QuestionView()->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), Probe().QuestionView());
    for (const auto& [key, modifiers] :
         std::vector<std::pair<int, Qt::KeyboardModifiers>>{{Qt::Key_Z, Qt::NoModifier},
                                                            {Qt::Key_F5, Qt::NoModifier},
                                                            {Qt::Key_Q, Qt::NoModifier},
                                                            {Qt::Key_M, Qt::ControlModifier},
                                                            {Qt::Key_Down, Qt::NoModifier}})
    {
        const std::uint64_t before = Probe().KeyHookDecisions();
        Press(key, modifiers);
        EXPECT_EQ(Probe().KeyHookDecisions(), before + 1) << key;
    }
    // A wheel notch too, on its way up from the view's viewport.
    const std::uint64_t before = Probe().KeyHookDecisions();
    QWidget* viewport = Probe().QuestionView()->viewport();
    const QPointF at(10, 10);
    QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
    EXPECT_EQ(Probe().KeyHookDecisions(), before + 1);
}

TEST_F(KeyHookTest, CtrlSWritesNothingInTestAndSavesAModifiedBookInEdit)
{
    Tm_MainFrm& main = SessionIn(EPhase::Test);
    const std::string before = lf::test::ReadFile(BookPath("a.lnf"));
    Storage().GetItemsPtr2()->SetModified(true);
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(lf::test::ReadFile(BookPath("a.lnf")), before);
    EXPECT_TRUE(Storage().GetItemsPtr2()->IsModified());
    Storage().GetItemsPtr2()->SetModified(false);

    // In Edit phase the named, changed book is written again.
    ASSERT_TRUE(ChoosePhase(EPhase::Edit));
    PickBook(BookPath("a.lnf"));
    Click("m_StartSessionBtn");
    Activate(&main);
    // What the editor holds is stored into the question before the book is written.
    Probe().DescriptionEditor()->InsertText(" Changed?");
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(Storage().GetItemsPtr2()->IsModified());
    EXPECT_NE(lf::test::ReadFile(BookPath("a.lnf")).find("Changed?"), std::string::npos);
    EXPECT_NE(Probe().StatusText().find("Information saved to"), std::string::npos);
}

TEST_F(KeyHookTest, MoveKeysGoAsFarAsTheSequenceGoesAndStopThere)
{
    SessionIn(EPhase::Test, 100);
    for (int i = 0; i < 9; ++i)
        Press(Qt::Key_J);
    Press(Qt::Key_N);
    Press(Qt::Key_N);
    Press(Qt::Key_N);
    Press(Qt::Key_N);
    ASSERT_EQ(Counter(), "95/100");
    Press(Qt::Key_U);
    EXPECT_EQ(Counter(), "100/100");
    // At the end N moves nothing, opens no score dialog (the scripted dialogs would fail on one) and
    // goes no further.
    Press(Qt::Key_N);
    EXPECT_EQ(Counter(), "100/100");
    Press(Qt::Key_K);
    EXPECT_EQ(Counter(), "1/100");
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(dialogs.modalWindows.empty());
}

TEST_F(KeyHookTest, ViewLettersShowTheirPaneAndLeaveTheKeysWithIt)
{
    SessionIn(EPhase::Test);
    ASSERT_TRUE(Child<QPushButton>("m_AnswerBtn")->isVisible());
    Press(Qt::Key_A);
    EXPECT_EQ(Probe().ActiveView(), EView::Answers);
    EXPECT_EQ(QApplication::focusWidget(), Probe().QuestionView());
    Press(Qt::Key_Q);
    EXPECT_EQ(Probe().ActiveView(), EView::Question);
    EXPECT_EQ(QApplication::focusWidget(), Probe().QuestionView());
}

TEST_F(KeyHookTest, AltDigitHighlightsOnlyRowsTheAnswerTableHas)
{
    // The Multiple Choice style shows both answers as rows under the question.
    WriteValueToRegistry("ViewMode", 2);
    SessionIn(EPhase::Test);
    ASSERT_EQ(Probe().KeySnapshot().rowCount, 2);
    Press(Qt::Key_2, Qt::AltModifier);
    EXPECT_EQ(Probe().HighlightedRow(), 1);
    Press(Qt::Key_3, Qt::AltModifier); // no third row: the key passes on
    EXPECT_EQ(Probe().HighlightedRow(), 1);
    Press(Qt::Key_0, Qt::AltModifier);
    EXPECT_EQ(Probe().HighlightedRow(), 1);
}

TEST_F(KeyHookTest, TypingInTheTypedAnswerEditorReachesTheEditor)
{
    // Short-answer questions enter the sequence in the Moodle style.
    WriteValueToRegistry("ViewMode", 3);
    WriteBook(BookPath("a.lnf"),
              [](lf::test::BookBuilder& book)
              {
                  book.item(EQuestionType::qtShortAnswer, "Capital of France?")
                      .item(EQuestionType::qtShortAnswer, "Capital of Spain?");
              });
    Tm_MainFrm& main = Start();
    ASSERT_TRUE(ChoosePhase(EPhase::Test));
    PickBook(BookPath("a.lnf"));
    Child<QComboBox>("m_TestList")->setCurrentIndex(0);
    Click("m_StartSessionBtn");
    Activate(&main);
    Child<QPushButton>("m_AnswerBtn")->click();
    lf::qt::RichViewEdit* editor = Probe().DescriptionEditor();
    ASSERT_TRUE(editor->isVisible());
    editor->setFocus();
    for (int key : {Qt::Key_A, Qt::Key_B, Qt::Key_C, Qt::Key_N, Qt::Key_Q})
        QTest::keyClick(editor, static_cast<Qt::Key>(key));
    EXPECT_EQ(editor->toPlainText().toStdString(), "abcnq");
    EXPECT_EQ(Counter(), "1/2");
    EXPECT_EQ(Probe().ActiveView(), EView::Answers);
}

// Key A on a typed kind opens the answer as a field: framed, with the focus and so the caret, one line
// high for the kinds answered in one line, the whole pane for an essay.
TEST_F(KeyHookTest, KeyAOpensATypedAnswerAsAFramedFieldWithTheCaret)
{
    WriteValueToRegistry("ViewMode", 3);
    WriteBook(BookPath("a.lnf"),
              [](lf::test::BookBuilder& book)
              {
                  book.item(EQuestionType::qtShortAnswer, "Capital of France?")
                      .item(EQuestionType::qtNumerical, "Planets?")
                      .item(EQuestionType::qtCalculated, "Twice {x}?")
                      .item(EQuestionType::qtEssay, "Why seasons?");
              });
    Tm_MainFrm& main = Start();
    ASSERT_TRUE(ChoosePhase(EPhase::Test));
    PickBook(BookPath("a.lnf"));
    Child<QComboBox>("m_TestList")->setCurrentIndex(0);
    StartSession();
    Activate(&main);
    lf::qt::RichViewEdit* field = Probe().DescriptionEditor();
    const QWidget* pane = Child<QWidget>("m_pQuestionPane");
    for (int n = 1; n <= 4; ++n)
    {
        const EQuestionType kind = Items().GetCurrentItem()->GetQuestionType();
        SCOPED_TRACE(QuestionTypeCode(kind));
        ASSERT_EQ(Counter(), std::to_string(n) + "/4");
        EXPECT_FALSE(field->isVisible());
        Press(Qt::Key_A);
        ASSERT_TRUE(field->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), field);
        EXPECT_FALSE(field->isReadOnly());
        EXPECT_GT(field->frameWidth(), 0);
        // The frame stands off the pane's own border once the layout has run.
        EXPECT_TRUE(QTest::qWaitFor([&] { return field->geometry().left() > 4; }, 2000));
        const int line = field->fontMetrics().height();
        if (kind == EQuestionType::qtEssay)
            EXPECT_TRUE(QTest::qWaitFor([&] { return field->height() > pane->height() / 2; }, 2000));
        else
        {
            EXPECT_TRUE(QTest::qWaitFor([&] { return field->height() < 4 * line; }, 2000));
            EXPECT_GE(field->height(), line);
        }
        Press(Qt::Key_X);
        EXPECT_EQ(field->toPlainText().toStdString(), "x");
        if (n < 4)
            Child<QPushButton>("m_NextBtn")->click();
    }
    // The question itself shows no field.
    Child<QPushButton>("m_QuestionBtn")->click();
    EXPECT_FALSE(field->isVisible());
}

TEST_F(KeyHookTest, EditPhaseAltArrowsAndCtrlN)
{
    SessionIn(EPhase::Edit);
    ASSERT_EQ(Counter(), "1/3");
    Press(Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(Counter(), "2/3");
    Press(Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(Probe().ActiveView(), EView::Answers);
    Press(Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(Probe().ActiveView(), EView::Question);
    Press(Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(Counter(), "1/3");
    // Ctrl+N makes a blank question of the current kind at the end, which becomes current.
    Press(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(Counter(), "4/4");
    EXPECT_EQ(Items().GetCount(), 4);
    // Ctrl+M duplicates it.
    Press(Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(Counter(), "5/5");
}

TEST_F(KeyHookTest, UpAndDownMoveTheCaretOfAnEditorThatTakesTyping)
{
    SessionIn(EPhase::Edit);
    // An editor of the question pane, as the Edit phase's editor and the edit frames have.
    auto* editor = new lf::qt::RichViewEdit(Child<QFrame>("m_pQuestionPane"));
    editor->show();
    editor->setPlainText("one\ntwo\nthree");
    editor->setFocus();
    QTextCursor start = editor->textCursor();
    start.movePosition(QTextCursor::Start);
    editor->setTextCursor(start);
    Press(Qt::Key_Down);
    Press(Qt::Key_Down);
    EXPECT_EQ(editor->textCursor().blockNumber(), 2);
    Press(Qt::Key_Up);
    EXPECT_EQ(editor->textCursor().blockNumber(), 1);
    // Typing reaches the editor as well; N is no move here.
    Press(Qt::Key_N);
    EXPECT_EQ(Counter(), "1/3");
    EXPECT_EQ(Probe().ActiveView(), EView::Question);
}

TEST_F(KeyHookTest, TheActiveListWindowKeepsArrowsButCtrlOStillActs)
{
    SessionIn(EPhase::Edit);
    Tm_ListFrm& list = windows->ListFrm();
    list.ShowList();
    Activate(&list);
    ASSERT_TRUE(Prefs().m_bListFormActive);
    for (int key : {Qt::Key_Down, Qt::Key_Space, Qt::Key_N})
        EXPECT_FALSE(Probe().ApplicationMessageHook(lf::keys::EInput::KeyDown, lf::keys::KeyCodeOfQt(key), 0,
                                                    Qt::NoModifier, false))
            << key;
    EXPECT_FALSE(Probe().ApplicationMessageHook(lf::keys::EInput::Wheel, 0, -1, Qt::NoModifier, false));
    // Ctrl+O opens the open dialog (cancelled here), whichever window is active.
    dialogs.AnswerOpen(std::nullopt);
    Press(Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(dialogs.openRequests.size(), 1u);
    // Ctrl+V with the find box focused pastes the clipboard's text into the box once, not into the book.
    QApplication::processEvents();
    ASSERT_TRUE(ListProbe().HasTable());
    const std::int32_t questions = Items().GetCount();
    lf::sys::CurrentClipboard().Clear();
    lf::sys::CurrentClipboard().SetData(lf::sys::kClipboardText, "Q2");
    auto* find = list.findChild<QLineEdit*>("m_FindStr");
    find->clear();
    find->setFocus();
    ASSERT_TRUE(find->hasFocus());
    EXPECT_TRUE(Probe().ApplicationMessageHook(lf::keys::EInput::KeyDown, lf::keys::KeyCodeOfQt(Qt::Key_V), 0,
                                               Qt::ControlModifier, false));
    EXPECT_EQ(find->text().toStdString(), "Q2");
    EXPECT_EQ(Items().GetCount(), questions);
    // Ctrl+A selects the text of the focused field, the find box's or the "#" editor's, and no row: what
    // is typed next replaces the text.
    Press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(find->selectedText().toStdString(), "Q2");
    EXPECT_FALSE(ListProbe().RowsSelected());
    QTableView* table = ListProbe().TableView();
    const QPoint layerCell = table->visualRect(ListProbe().Model().index(0, lf::list::lcLayer)).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, layerCell);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, layerCell); // opens the active cell's editor
    QLineEdit* layer = ListProbe().LayerEditor();
    ASSERT_TRUE(layer->hasFocus());
    layer->setText("1.1");
    Press(Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(layer, "1.15");
    EXPECT_EQ(layer->text().toStdString(), "1.15");
    EXPECT_FALSE(ListProbe().RowsSelected());
    QTest::keyClick(layer, Qt::Key_Escape);
    // On the table it selects every row and enables the commands on selected rows.
    table->setFocus();
    Press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(ListProbe().RowsSelected());
    for (int row = 0; row < ListProbe().Model().rowCount(); ++row)
        EXPECT_TRUE(Items().GetGridListItem(row)->TestStatus(qsSelected)) << row;
    EXPECT_TRUE(list.findChild<QWidget*>("m_CutBtn")->isEnabled());
    EXPECT_TRUE(list.findChild<QWidget*>("m_RecordCategoryList")->isEnabled());
    EXPECT_EQ(find->text().toStdString(), "Q2");
}

// An Edit session started by keys opens the list beside the main window, which keeps the keyboard: the
// keys that follow reach the main window's menus, not the list (where Up and Return would move its row
// and tick a mark). A reload of the list leaves the keyboard where it is too.
TEST_F(KeyHookTest, TheListOpensBesideAnEditSessionStartedByKeysAndTheMainWindowKeepsTheKeys)
{
    WriteBook(BookPath("a.lnf"),
              [](lf::test::BookBuilder& book) {
                  book.multipleChoice("Q1?", {"a", "b"}, 0).multipleChoice("Q2?", {"a", "b"}, 0);
              });
    WriteValueToRegistry("ShowListForEditMode", 1);
    Tm_MainFrm& main = Start();
    Activate(&main);
    Tm_ListFrm& list = windows->ListFrm();
    // The Edit phase's panel on the book; Enter starts the session.
    OpenBookFile("a.lnf", EPhase::Edit);
    Activate(&main);
    Child<QWidget>("m_StartSessionBtn")->setFocus();
    Press(Qt::Key_Return);
    ASSERT_TRUE(Child<QWidget>("m_MainView")->isVisible());
    ASSERT_TRUE(list.isVisible());
    const auto mainWindowKeepsTheKeys = [&]
    {
        // Whatever the window system does with the new window, it has done it by now.
        QTest::qWait(50);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activeWindow(), &main);
        EXPECT_FALSE(Prefs().m_bListFormActive);
        EXPECT_TRUE(main.isAncestorOf(QApplication::focusWidget()));
    };
    mainWindowKeepsTheKeys();
    ASSERT_TRUE(ListProbe().HasTable());
    windows->GetFormManager().OnUpdateDate(EFormTarget::ListWindow, EFormEvent::Reload);
    mainWindowKeepsTheKeys();
    // Alt+F opens the main window's File menu; Escape closes it. Nothing happened in the list.
    Press(Qt::Key_F, Qt::AltModifier);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title().remove('&').toStdString(), "File");
    QTest::keyClick(menu, Qt::Key_Escape);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(ListProbe().ActiveRow(), 0);
    EXPECT_FALSE(Items().GetGridListItem(0)->IsMarked());
    // The user reaches the list by a click or the window manager's keys.
    Activate(&list);
    EXPECT_TRUE(Prefs().m_bListFormActive);
}

// The session panels of Test and Review opened by keys under a pointer at rest show no hint in the status
// bar: the user points at nothing. Moved onto a control, the pointer brings that control's hint.
TEST_F(KeyHookTest, APanelOpenedByKeysUnderAPointerAtRestShowsNoHint)
{
    WriteBook(BookPath("a.lnf"),
              [](lf::test::BookBuilder& book) {
                  book.multipleChoice("Q1?", {"a", "b"}, 0);
              });
    Tm_MainFrm& main = Start();
    Activate(&main);
    auto* status = Child<QStatusBar>("StatusLine");
    QWidget* panel = Child<QWidget>("m_SessionView");
    // The pointer comes to rest over the middle of the window.
    QCursor::setPos(main.mapToGlobal(main.rect().center()));
    QApplication::processEvents();
    QApplication::sendPostedEvents();
    // Test, then Review, chosen without the pointer (by keys, the phase buttons' commands).
    for (const char* phase : {"m_TestBtn", "m_RewieBtn"})
    {
        SCOPED_TRACE(phase);
        Trigger(phase);
        QApplication::processEvents();
        ASSERT_TRUE(panel->isVisible());
        ASSERT_TRUE(panel->rect().contains(panel->mapFromGlobal(QCursor::pos())));
        EXPECT_EQ(status->currentMessage().toStdString(), "");
    }
    auto* back = Child<QPushButton>("m_BackBtn");
    ASSERT_TRUE(back->isVisible());
    QTest::mouseMove(back, back->rect().center());
    QTRY_COMPARE(status->currentMessage(), back->statusTip());
}

// The score dialog answered by keys: Tab to one of its buttons, then Enter.
void AnswerScoreByKeys(lf::test::ScriptedDialogs& dialogs, const char* buttonName)
{
    dialogs.AnswerModal(
        [buttonName](QDialog& dialog)
        {
            auto& score = dynamic_cast<Tm_ScoreDlg&>(dialog);
            score.FormShow();
            score.show();
            score.activateWindow();
            QApplication::setActiveWindow(&score);
            auto* button = score.findChild<QPushButton*>(buttonName);
            for (int i = 0; i < 12 && QApplication::focusWidget() != button; ++i)
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &score,
                                Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), button) << buttonName;
            QTest::keyClick(button, Qt::Key_Return);
            // As a modal dialog's end does, the main window is active again.
            QWidget* main = score.parentWidget()->window();
            main->activateWindow();
            QApplication::setActiveWindow(main);
            return score.result();
        });
}

TEST_F(KeyHookTest, AWholeStudyLoopRunsOnKeysAlone)
{
    WriteBook(BookPath("a.lnf"),
              [](lf::test::BookBuilder& book) {
                  book.multipleChoice("Q1?", {"a", "b"}, 0).multipleChoice("Q2?", {"a", "b"}, 0);
              });
    WriteValueToRegistry("ViewMode", ToNumber(EQuestionStyle::MultipleChoice));
    Tm_MainFrm& main = Start();
    Activate(&main);
    const auto shows = [&](const char* name) { return Child<QWidget>(name)->isVisible(); };

    // Session > Phase > Test from the menu bar.
    Press(Qt::Key_S, Qt::AltModifier);
    for (const Qt::Key key : {Qt::Key_P, Qt::Key_T})
    {
        ASSERT_NE(QApplication::activePopupWidget(), nullptr) << key;
        QTest::keyClick(QApplication::activePopupWidget(), key);
    }
    ASSERT_EQ(Storage().GetPhase(), EPhase::Test);
    ASSERT_TRUE(shows("m_SessionView"));

    // Tab reaches the book box and leaves it both ways; F4 and Alt+Down open its tree, Escape closes it.
    TMyComboBox* books = Probe().BookComboBox();
    TabTo(books);
    Press(Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), books);
    Press(Qt::Key_Backtab);
    ASSERT_EQ(QApplication::focusWidget(), books);
    Press(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(Probe().TreeViewPopupForm()->isVisible());
    Press(Qt::Key_Escape);
    ASSERT_FALSE(Probe().TreeViewPopupForm()->isVisible());
    BackFromTheTree(main);
    // F4, Down to the book, Enter takes it; Enter again starts the session.
    Press(Qt::Key_F4);
    ASSERT_TRUE(Probe().TreeViewPopupForm()->isVisible());
    Press(Qt::Key_Down);
    Press(Qt::Key_Return);
    QTRY_COMPARE(books->currentText(), QString("a"));
    BackFromTheTree(main);
    Press(Qt::Key_Return);
    ASSERT_TRUE(shows("m_MainView"));
    ASSERT_EQ(Counter(), "1/2");

    // The first question answered wrong, the second right (the answers show under the question in this
    // style: Ctrl and the row's digit choose); past the last one the Next button, reached with Tab and
    // pressed with Right, opens the score dialog (the key N stops at the end).
    for (const bool right : {false, true})
    {
        const int row = RowOfAnswer(lf::test::FirstAnswer(*Items().GetCurrentItem(), right));
        ASSERT_GE(row, 0);
        Press(Qt::Key_1 + row, Qt::ControlModifier);
        EXPECT_TRUE(Items().GetCurrentItem()->IsAnswered());
        Press(Qt::Key_N);
    }
    EXPECT_EQ(Counter(), "2/2");
    AnswerScoreByKeys(dialogs, "m_pReviewIncorrectBtn");
    TabTo(Child<QWidget>("m_NextBtn"));
    Press(Qt::Key_Right);
    EXPECT_EQ(dialogs.modalWindows.size(), 1u);
    ASSERT_EQ(Storage().GetPhase(), EPhase::Review);
    ASSERT_TRUE(shows("m_SessionView"));

    // Enter starts the Review of the incorrect one; past it the score dialog leads on to Flash them all.
    Press(Qt::Key_Return);
    ASSERT_TRUE(shows("m_MainView"));
    EXPECT_EQ(Counter(), "1/1");
    EXPECT_NE(Items().GetCurrentItem()->GetQuestionText().find("Q1?"), std::string::npos);
    AnswerScoreByKeys(dialogs, "m_pReviewAllBtn");
    TabTo(Child<QWidget>("m_NextBtn"));
    Press(Qt::Key_Right);
    ASSERT_EQ(Storage().GetPhase(), EPhase::Flash);
    ASSERT_TRUE(shows("m_SessionView"));
    Press(Qt::Key_Return);
    ASSERT_TRUE(shows("m_MainView"));
    EXPECT_EQ(Counter(), "1/2");
    EXPECT_EQ(dialogs.modalWindows.size(), 2u);
}

// The menus of the menu bar by their underlined letters: Alt with the letter opens the menu from every
// kind of editor of the Edit phase, in each pane and question style, and the editor keeps its text. The
// list window has no menus: the letter is not typed into its editors either.
TEST_F(KeyHookTest, AltWithAMenuLetterOpensTheMenuAndTypesNothing)
{
    WriteBook(BookPath("a.lnf"),
              [](lf::test::BookBuilder& book) {
                  book.multipleChoice("Sun?", {"Mercury", "Venus"}, 0)
                      .item(EQuestionType::qtShortAnswer, "Capital?");
              });
    WriteValueToRegistry("ViewMode", ToNumber(EQuestionStyle::Moodle));
    Tm_MainFrm& main = Start();
    ASSERT_TRUE(ChoosePhase(EPhase::Edit));
    PickBook(BookPath("a.lnf"));
    StartSession();
    Activate(&main);
    const std::pair<Qt::Key, const char*> menus[] = {
        {Qt::Key_F, "File1"},   {Qt::Key_E, "Edit1"},  {Qt::Key_S, "Session1"}, {Qt::Key_V, "View1"},
        {Qt::Key_I, "Insert1"}, {Qt::Key_T, "Tools1"}, {Qt::Key_H, "Help1"}};
    // The list's table, where a typed character starts the editor of the active cell and toggles the
    // mark of a mark cell.
    Tm_ListFrm& list = windows->ListFrm();
    list.ShowList();
    Activate(&list);
    QApplication::processEvents();
    QTableView* table = ListProbe().TableView();
    table->setFocus();
    ASSERT_EQ(ListProbe().ActiveCol(), lf::list::lcMark);
    for (const auto& [key, menu] : menus)
    {
        Press(key, Qt::AltModifier);
        EXPECT_FALSE(Items().GetGridListItem(0)->IsMarked()) << menu;
        EXPECT_FALSE(ListProbe().IsEditing()) << menu;
    }
    // The chapter-number editor of a list cell, while the question pane has its frame docked.
    const QPoint layerCell = table->visualRect(ListProbe().Model().index(0, lf::list::lcLayer)).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, layerCell);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, layerCell);
    QLineEdit* layer = ListProbe().LayerEditor();
    ASSERT_TRUE(layer->hasFocus());
    layer->setText("1.1");
    for (const auto& [key, menu] : menus)
    {
        Press(key, Qt::AltModifier);
        EXPECT_EQ(layer->text().toStdString(), "1.1") << menu;
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << menu;
    }
    QTest::keyClick(layer, Qt::Key_Escape);
    list.hide();
    Activate(&main);

    // Each editor with the question style, the pane it shows in and the question on show (the short
    // answer enters the sequence in the Moodle style only).
    const struct
    {
        const char* style;
        const char* editor;
        const char* pane;
        const char* counter;
    } editors[] = {{"MoodleMenuItem", "m_DescriptionStr", "m_QuestionBtn", "1/2"}, // the question's text
                   {"MoodleMenuItem", "m_pQuestionNameStr", "m_QuestionBtn", "1/2"},
                   {"MoodleMenuItem", "m_pAnswer1RVE", "m_AnswerBtn", "1/2"}, // a multiple-choice answer
                   {"MoodleMenuItem", "m_DescriptionStr", "m_ExplainBtn", "1/2"},
                   {"MoodleMenuItem", "m_pAnswer1", "m_AnswerBtn", "2/2"}, // a short answer
                   {"FlashcardMenuItem", "m_DescriptionStr", "m_AnswerBtn", "1/1"},
                   {"MultipleChoiceMenuItem", "m_pAnswer1RVE", "m_AnswerBtn", "1/1"}};
    for (const auto& [style, name, pane, counter] : editors)
    {
        SCOPED_TRACE(std::string(style) + ": " + name + " in " + pane);
        Trigger(style);
        if (Counter() != counter)
            Press(Counter() < counter ? Qt::Key_Down : Qt::Key_Up, Qt::AltModifier);
        ASSERT_EQ(Counter(), counter);
        Child<QPushButton>(pane)->click();
        QWidget* editor =
            std::string_view(name) == "m_DescriptionStr" ? Probe().DescriptionEditor() : Child<QWidget>(name);
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(editor->isVisible());
        for (const auto& [key, menu] : menus)
        {
            editor->setFocus();
            ASSERT_EQ(QApplication::focusWidget(), editor);
            const std::string before = TextOf(editor);
            Press(key, Qt::AltModifier);
            EXPECT_EQ(TextOf(editor), before) << menu;
            auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            EXPECT_EQ(shown ? shown->objectName().toStdString() : "no menu", menu);
            if (shown)
                shown->close();
            Activate(&main);
        }
    }
}

// A focused push button is pressed by Space and Enter in the Test phase as in the others, and the answer
// chosen stays chosen, on the last question too.
TEST_F(KeyHookTest, SpaceAndEnterPressTheFocusedButtonAndLeaveTheAnswerAlone)
{
    // The answers in a pane of their own, as rows.
    WriteValueToRegistry("ViewMode", ToNumber(EQuestionStyle::MultipleChoice));
    WriteValueToRegistry("QAX_TYPE_LEARN", 1);
    SessionIn(EPhase::Test);
    for (int n = 1; n <= 3; ++n)
    {
        Press(Qt::Key_A);
        Press(Qt::Key_1, Qt::ControlModifier);
        if (n < 3)
            Press(Qt::Key_N);
    }
    ASSERT_EQ(Counter(), "3/3");
    ASSERT_EQ(Probe().ActiveView(), EView::Answers);
    const std::string chosen = Choices();
    ASSERT_EQ(chosen, "0|0|0|");
    const struct
    {
        const char* button;
        Qt::Key key;
        const char* counter;                            // after the press
    } presses[] = {{"m_NextBtn", Qt::Key_Space, "3/3"}, // the score dialog, answered Continue
                   {"m_NextBtn", Qt::Key_Return, "3/3"},     {"m_AnswerBtn", Qt::Key_Space, "3/3"},
                   {"m_AnswerBtn", Qt::Key_Return, "3/3"},   {"m_QuestionBtn", Qt::Key_Space, "3/3"},
                   {"m_QuestionBtn", Qt::Key_Return, "3/3"}, {"m_PrevBtn", Qt::Key_Space, "2/3"},
                   {"m_PrevBtn", Qt::Key_Return, "1/3"},     {"m_NextBtn", Qt::Key_Enter, "2/3"}};
    std::size_t scores = 0;
    for (const auto& [name, key, counter] : presses)
    {
        SCOPED_TRACE(std::string(name) + " " + QKeySequence(key).toString().toStdString());
        auto* button = Child<QPushButton>(name);
        ASSERT_TRUE(button->isVisible());
        if (Counter() == "3/3" && button == Child<QPushButton>("m_NextBtn"))
        {
            AnswerScore(2);
            ++scores;
        }
        // The user's Tab.
        button->setFocus(Qt::TabFocusReason);
        QSignalSpy clicked(button, &QAbstractButton::clicked);
        Press(key);
        EXPECT_EQ(clicked.count(), 1);
        EXPECT_EQ(Counter(), counter);
        EXPECT_EQ(Choices(), chosen);
        EXPECT_EQ(dialogs.modalWindows.size(), scores);
    }
}

TEST_F(KeyHookTest, NavigationButtonsClickOnTheArrowsRelease)
{
    SessionIn(EPhase::Review);
    Child<QPushButton>("m_NextBtn")->setFocus();
    Press(Qt::Key_Right);
    EXPECT_EQ(Counter(), "2/3");
    Child<QPushButton>("m_PrevBtn")->setFocus();
    Press(Qt::Key_Left);
    EXPECT_EQ(Counter(), "1/3");
    // Up and Down on a navigation button do nothing.
    Child<QPushButton>("m_QuestionBtn")->setFocus();
    Press(Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), Child<QPushButton>("m_QuestionBtn"));
    EXPECT_EQ(Probe().ActiveView(), EView::Question);
}

// The whole road of a question by keys alone: from the moment a question shows (Start Session, N, Next,
// Previous, the view letters) the arrows move the highlighted answer and Space and Enter record it; the
// Next button reached with Tab is pressed by Space and then leaves the focus to the answers again.
class AnswersByKeysTest : public KeyHookTest
{
protected:
    // Whether the answer on the row of the table on show is chosen in the current question.
    bool RowChosen(int row)
    {
        CBaseItem& item = *Items().GetCurrentItem();
        SAnswerItem* answer = nullptr;
        for (int a = 0; a < item.GetAnswerCount(); ++a)
            if (RowOfAnswer(a) == row && item.GetAnswer(a, answer))
                return answer->UserAnswer == "1";
        return false;
    }
    // The session of the phase on four-answer questions, started from the session panel by Enter.
    void StartByKeys(EPhase phase, int answersUnder)
    {
        WriteBook(BookPath("a.lnf"),
                  [](lf::test::BookBuilder& book)
                  {
                      for (int i = 1; i <= 4; ++i)
                          book.multipleChoice("Q" + std::to_string(i) + "?", {"a", "b", "c", "d"}, 0);
                  });
        WriteValueToRegistry("ViewMode", ToNumber(EQuestionStyle::MultipleChoice));
        WriteValueToRegistry("QAX_TYPE_LEARN", answersUnder);
        Tm_MainFrm& main = Start();
        ASSERT_TRUE(ChoosePhase(phase));
        PickBook(BookPath("a.lnf"));
        Child<QComboBox>("m_TestList")->setCurrentIndex(0); // All
        Activate(&main);
        Press(Qt::Key_Return);
        ASSERT_TRUE(Child<QFrame>("m_MainView")->isVisible());
    }
    // Down moves the highlight to another row; Space or Enter then records that row: a choice that was
    // not made is made, one that was is taken back, as a click on the row does.
    void DownAndRecord(Qt::Key record)
    {
        const int before = Probe().HighlightedRow();
        Press(Qt::Key_Down);
        const int row = Probe().HighlightedRow();
        EXPECT_EQ(row, before + 1) << Counter();
        const bool chosen = RowChosen(row);
        Press(record);
        EXPECT_NE(RowChosen(row), chosen) << Counter() << " row " << row;
    }
};

class TestAnswersByKeysTest : public AnswersByKeysTest, public testing::WithParamInterface<int>
{
};

// Answers under the question (0) and in a pane of their own (1).
TEST_P(TestAnswersByKeysTest, TheArrowsSpaceAndEnterReachTheAnswersFromTheMomentAQuestionShows)
{
    const int answersUnder = GetParam();
    StartByKeys(EPhase::Test, answersUnder);
    if (answersUnder == 1)
        Press(Qt::Key_A);
    EXPECT_EQ(QApplication::focusWidget(), Probe().QuestionView());
    DownAndRecord(Qt::Key_Space);
    DownAndRecord(Qt::Key_Return);
    // N moves on; the answers keep the keys.
    Press(Qt::Key_N);
    ASSERT_EQ(Counter(), "2/4");
    if (answersUnder == 1)
        Press(Qt::Key_A);
    DownAndRecord(Qt::Key_Space);
    // Tab reaches "Next >", Space presses it; the answers have the keys again.
    TabTo(Child<QWidget>("m_NextBtn"));
    Press(Qt::Key_Space);
    ASSERT_EQ(Counter(), "3/4");
    EXPECT_NE(QApplication::focusWidget(), Child<QWidget>("m_NextBtn"));
    if (answersUnder == 1)
        Press(Qt::Key_A);
    DownAndRecord(Qt::Key_Return);
    // Enter on "< Back" reached with Shift+Tab.
    for (int i = 0; i < 30 && QApplication::focusWidget() != Child<QWidget>("m_PrevBtn"); ++i)
        Press(Qt::Key_Backtab);
    ASSERT_EQ(QApplication::focusWidget(), Child<QWidget>("m_PrevBtn"));
    Press(Qt::Key_Return);
    ASSERT_EQ(Counter(), "2/4");
    if (answersUnder == 1)
        Press(Qt::Key_A);
    DownAndRecord(Qt::Key_Space);
    // The view letters leave the keys with the answers too.
    Press(Qt::Key_Q);
    Press(Qt::Key_X);
    Press(Qt::Key_A);
    if (answersUnder == 0)
        Press(Qt::Key_Q);
    DownAndRecord(Qt::Key_Return);
    // The answers view is reached by Tab as well.
    TabTo(Child<QWidget>("m_NextBtn"));
    TabTo(Probe().QuestionView());
    DownAndRecord(Qt::Key_Space);
    EXPECT_EQ(Counter(), "2/4");
    EXPECT_TRUE(dialogs.modalWindows.empty());
}

INSTANTIATE_TEST_SUITE_P(AnswerPlaces, TestAnswersByKeysTest, testing::Values(0, 1));

// Review and Flash record nothing: the question shows with the focus on its view, Down scrolls it, and
// "Next >" reached with Tab is pressed by Space and gives the focus back.
class StudyAnswersByKeysTest : public AnswersByKeysTest, public testing::WithParamInterface<EPhase>
{
};

TEST_P(StudyAnswersByKeysTest, ReviewAndFlashShowEachQuestionWithTheFocusOnItsView)
{
    const EPhase phase = GetParam();
    StartByKeys(phase, 0);
    EXPECT_EQ(QApplication::focusWidget(), Probe().QuestionView());
    Press(Qt::Key_Down);
    Press(Qt::Key_Space);
    EXPECT_EQ(Counter(), "1/4");
    TabTo(Child<QWidget>("m_NextBtn"));
    Press(Qt::Key_Space);
    EXPECT_EQ(Counter(), "2/4");
    EXPECT_EQ(QApplication::focusWidget(), Probe().QuestionView());
    Press(Qt::Key_N);
    EXPECT_EQ(Counter(), "3/4");
    EXPECT_EQ(QApplication::focusWidget(), Probe().QuestionView());
    EXPECT_EQ(Choices(), "||||");
}

INSTANTIATE_TEST_SUITE_P(Phases, StudyAnswersByKeysTest, testing::Values(EPhase::Review, EPhase::Flash));

} // namespace
