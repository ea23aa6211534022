// The question commands through the real window in the Edit phase: the kind menus, the Cloze warning,
// duplicates into another kind, conversion with its question, deletion with the move-to-Trash question and
// from the Trash, and the book that loses its last question.
#include "editing/ListTable.h"
#include "editing/Listfrm.h"
#include "mainwindow/dialogs/Linkvaluefrm.h"
#include "model/items/Datatypes.h"
#include "platform/qt/RichViewEdit.h"
#include "tests/mainwindow/MainWindowTestSupport.h"
#include "tests/mainwindow/TypedFields.h"
#include "tests/support/qt/FindControl.h"
#include "windows/QuestionCommands.h"
#include "windows/dialogs/MoveToTrashAskDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTextCursor>

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace
{

using lf::test::MainWindowHarness;

class QuestionCommandsWindow : public testing::Test, public MainWindowHarness
{
protected:
    // An Edit session on the book in the Moodle style (every kind in the sequence), all chapters shown, on
    // its first question.
    void EditSession(const lf::test::BookFill& fill)
    {
        Start();
        Prefs().m_ViewMode = 3;
        OpenBook(fill, EPhase::Edit);
        StartSession();
        ASSERT_TRUE(Items().First());
        QApplication::processEvents();
    }
    std::int32_t UndoEntries() { return Items().GetBackupItem().GetCount(); }
    EQuestionType KindAt(std::int32_t index) { return Items().GetItem(index)->GetQuestionType(); }
    // Counts the messages shown with that text.
    std::size_t Shown(const std::string& text)
    {
        std::size_t n = 0;
        for (const std::string& shown : MessageTexts())
            n += shown == text ? 1 : 0;
        return n;
    }
};

TEST_F(QuestionCommandsWindow, EveryNewQuestionItemMakesItsKindAtTheEnd)
{
    EditSession(lf::test::ThreeQuestions);
    std::int32_t count = Items().GetCount();
    for (const auto& row : lf::commands::KindMenuRows())
    {
        Trigger(row.newItem);
        ASSERT_EQ(Items().GetCount(), ++count) << row.caption;
        EXPECT_EQ(KindAt(count - 1), row.kind) << row.caption;
        EXPECT_EQ(Items().GetCurrentItem(), Items().GetItem(count - 1)) << row.caption;
    }
    // Each new question has its own entry.
    EXPECT_EQ(UndoEntries(), kQuestionKindCount);
}

TEST_F(QuestionCommandsWindow, NewQuestionInTheFilteredChapterIsAppendedAndCurrent)
{
    EditSession(lf::test::ThreeQuestions);
    const std::int32_t two = Items().GetItem(2)->GetCategoryID();
    ASSERT_GT(two, 0);
    ASSERT_TRUE(Items().SetActiveCategory(two, true));
    ASSERT_TRUE(Items().First());
    Probe().OnUpdateForm(CViewParts::All(), false);
    Trigger("m_NewRecordBtn");
    ASSERT_EQ(Items().GetCount(), 4);
    CBaseItem* made = Items().GetItem(3);
    EXPECT_EQ(made->GetCategoryID(), two);
    EXPECT_EQ(made->GetQuestionType(), EQuestionType::qtMultipleChoice);
    EXPECT_EQ(Items().GetCurrentItem(), made);
    EXPECT_EQ(UndoEntries(), 1);
    EXPECT_TRUE(Items().IsModified());
    EXPECT_EQ(Probe().ActiveView(), EView::Question);
}

TEST_F(QuestionCommandsWindow, TheClozeWarningComesWithTheFirstClozeQuestionOnly)
{
    EditSession(lf::test::ThreeQuestions);
    Trigger("EmbeddedanswersCloze1");
    Trigger("EmbeddedanswersCloze1");
    ASSERT_EQ(dialogs.notices.size(), 1u);
    EXPECT_EQ(dialogs.notices[0].text, lf::commands::kClozeWarning);
    EXPECT_EQ(dialogs.notices[0].kind, lf::qt::MsgKind::Warning);
    EXPECT_EQ(Items().GetCount(), 5);
    EXPECT_EQ(KindAt(3), EQuestionType::qtEmbedded);
    EXPECT_EQ(KindAt(4), EQuestionType::qtEmbedded);
}

// A user who starts typing as soon as the command is chosen: the name and the text of a new question of
// every kind take every key, and nothing that follows the command (a message box, a pending event, a
// timer) takes the keys or loads over what was typed. The Cloze warning leaves the keyboard alone.
TEST_F(QuestionCommandsWindow, TypingAtOnceIntoANewQuestionOfEveryKindKeepsEveryCharacter)
{
    EditSession(lf::test::ThreeQuestions);
    const QString name = "Capital";
    const QString text = "Paris is in {1:SHORTANSWER:=France}.";
    for (const auto& row : lf::commands::KindMenuRows())
    {
        Trigger(row.newItem);
        CBaseItem* made = Items().GetCurrentItem();
        ASSERT_EQ(made->GetQuestionType(), row.kind) << row.caption;
        auto* nameField = Child<QLineEdit>("m_pQuestionNameStr");
        ASSERT_NE(nameField, nullptr) << row.caption;
        nameField->setFocus(Qt::MouseFocusReason);
        nameField->selectAll();
        QTest::keyClicks(nameField, name);
        lf::qt::RichViewEdit* editor = Probe().DescriptionEditor();
        editor->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(editor, text);
        QApplication::processEvents();
        clock.Advance(60 * 60 * 1000);
        QApplication::processEvents();
        // Back to the question before and on again.
        QTest::keyClick(editor, Qt::Key_Up, Qt::AltModifier);
        ASSERT_NE(Items().GetCurrentItem(), made) << row.caption;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::AltModifier);
        ASSERT_EQ(Items().GetCurrentItem(), made) << row.caption;
        EXPECT_EQ(made->GetName(), name.toStdString()) << row.caption;
        EXPECT_EQ(Child<QLineEdit>("m_pQuestionNameStr")->text(), name) << row.caption;
        EXPECT_EQ(editor->toPlainText(), text) << row.caption;
        EXPECT_NE(made->GetQuestionText().find(text.toStdString()), std::string::npos)
            << row.caption << ": " << made->GetQuestionText();
    }
    // No window came between the command and the keys.
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(dialogs.modalWindows.empty());
    EXPECT_EQ(dialogs.notices.size(), 1u);
}

TEST_F(QuestionCommandsWindow, DuplicateToMultipleChoiceOfFourPairsMakesFourQuestionsEachUndoable)
{
    EditSession(
        [](lf::test::BookBuilder& book) {
            book.matching("Pair them", {{"1", "one"}, {"2", "two"}, {"3", "three"}, {"4", "four"}});
        });
    Trigger("m_pDuplicateToMultipleChoiceMenuItem");
    ASSERT_EQ(Items().GetCount(), 5);
    for (std::int32_t i = 1; i < 5; ++i)
        EXPECT_EQ(KindAt(i), EQuestionType::qtMultipleChoice) << i;
    EXPECT_EQ(KindAt(0), EQuestionType::qtMatching);
    EXPECT_EQ(UndoEntries(), 4);
}

TEST_F(QuestionCommandsWindow, ConvertAsksFirstAndNoOrTheSameKindChangeNothing)
{
    EditSession(lf::test::ThreeQuestions);
    CBaseItem* first = Items().GetItem(0);

    dialogs.AnswerMessage(lf::qt::mrNo);
    Trigger("m_pConvertToTrueFalseMenuItem");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, lf::commands::kConvertQuestion);
    EXPECT_EQ(dialogs.messages[0].kind, lf::qt::MsgKind::Confirmation);
    EXPECT_EQ(dialogs.messages[0].buttons, lf::qt::MsgButtons::YesNo);
    EXPECT_EQ(Items().GetItem(0), first);
    EXPECT_FALSE(Items().IsModified());

    dialogs.AnswerMessage(lf::qt::mrYes);
    Trigger("m_pConvertToMultipleChoiceMenuItem");
    EXPECT_EQ(Items().GetItem(0), first);
    EXPECT_FALSE(Items().IsModified());

    dialogs.AnswerMessage(lf::qt::mrYes);
    Trigger("m_pConvertToEsayMenuItem");
    EXPECT_EQ(KindAt(0), EQuestionType::qtEssay);
    EXPECT_EQ(Items().GetCount(), 3);
    EXPECT_EQ(UndoEntries(), 1);

    // The button part of the drop-down converts nothing.
    dialogs.AnswerMessage(lf::qt::mrOk);
    Trigger("m_ConvertRecordDropDownBtn");
    EXPECT_EQ(dialogs.messages.back().text, lf::commands::kConvertButtonNotice);
    EXPECT_EQ(KindAt(0), EQuestionType::qtEssay);
}

TEST_F(QuestionCommandsWindow, DoNotShowAgainSilencesTheTrashQuestionButNotTheDeleteForGood)
{
    EditSession(lf::test::ThreeQuestions);
    dialogs.AnswerModal(
        [](QDialog& shown)
        {
            auto& ask = static_cast<TCMoveQuestionToRecycleBinAskDlg&>(shown);
            EXPECT_EQ(ask.m_pMessage()->text().toStdString(), lf::commands::kMoveToTrashQuestion);
            ask.m_pDoNotShowAgainCheckBox()->setChecked(true);
            shown.findChild<QPushButton*>("m_pYesBtn")->click();
            return shown.result();
        });
    Trigger("m_DeleteRecordBtn");
    EXPECT_EQ(Items().GetTrashCount(), 1);
    EXPECT_TRUE(Prefs().m_MoveToTrusShowAskMsg);
    // The next one goes without a question.
    Trigger("Delete1");
    EXPECT_EQ(Items().GetTrashCount(), 2);
    EXPECT_EQ(dialogs.modalWindows.size(), 1u);

    // In the Trash the question comes every time; No keeps the question.
    ASSERT_TRUE(Items().SetActiveCategory(-10, true));
    ASSERT_TRUE(Items().First());
    Probe().OnUpdateForm(CViewParts::All(), false);
    dialogs.AnswerMessage(lf::qt::mrNo);
    Trigger("m_DeleteRecordBtn");
    EXPECT_EQ(Shown(lf::commands::kDeleteFromTrashQuestion), 1u);
    EXPECT_EQ(Items().GetTrashCount(), 2);
    dialogs.AnswerMessage(lf::qt::mrYes);
    Trigger("m_DeleteRecordBtn");
    EXPECT_EQ(Shown(lf::commands::kDeleteFromTrashQuestion), 2u);
    EXPECT_EQ(Items().GetTrashCount(), 1);
}

TEST_F(QuestionCommandsWindow, DeletingTheBooksLastQuestionLeavesABlankMultipleChoiceQuestion)
{
    EditSession(lf::test::OneQuestion("Only?"));
    Prefs().m_MoveToTrusShowAskMsg = true;
    Trigger("m_DeleteRecordBtn");
    CBaseItem* current = Items().GetCurrentItem();
    ASSERT_NE(current, nullptr);
    EXPECT_NE(current, Items().GetItem(0));
    EXPECT_EQ(current->GetQuestionType(), EQuestionType::qtMultipleChoice);
    EXPECT_TRUE(current->GetQuestionText().empty());
    EXPECT_FALSE(current->TestStatus(qsInTrash));
    EXPECT_EQ(Items().GetTrashCount(), 1);
}

TEST_F(QuestionCommandsWindow, DuplicateAppendsACurrentCopyWithOneUndoEntry)
{
    EditSession(lf::test::ThreeQuestions);
    Trigger("m_DuplicateRecordBtn");
    ASSERT_EQ(Items().GetCount(), 4);
    EXPECT_EQ(Items().GetItem(3)->GetQuestionText(), "First?");
    EXPECT_EQ(Items().GetCurrentItem(), Items().GetItem(3));
    EXPECT_EQ(UndoEntries(), 1);
}

// Edit > Undo and the toolbar's Undo take back the book's last change when the focused editor has
// nothing of its own to take back, and Redo does it again; the window shows the question concerned.
TEST_F(QuestionCommandsWindow, UndoAndRedoOfTheMainWindowTakeBackDeleteDuplicateAndConvert)
{
    struct SCase
    {
        const char* command;
        int answer; // the message answered first, 0 for none
    };
    const SCase commands[] = {
        {"m_DeleteRecordBtn", 0},
        {"m_DuplicateRecordBtn", 0},
        {"m_pDuplicateToTrueFalseMenuItem", 0},
        {"m_pConvertToEsayMenuItem", lf::qt::mrYes},
    };
    for (const char* undo : {"Undo1", "m_UndoBtn"})
        for (const SCase& c : commands)
        {
            SCOPED_TRACE(std::string(undo) + " after " + c.command);
            EditSession(lf::test::ThreeQuestions);
            Prefs().m_MoveToTrusShowAskMsg = true;
            Click("m_NextBtn");
            CBaseItem* second = Items().GetCurrentItem();
            ASSERT_EQ(Items().IndexOfItem(second), 1);
            if (c.answer)
                dialogs.AnswerMessage(c.answer);
            Trigger(c.command);
            const int countAfter = Items().GetSequenceCount();
            const EQuestionType kindAfter = Items().GetItem(1)->GetQuestionType();
            ASSERT_TRUE(Items().GetSequenceCount() != 3 || kindAfter != EQuestionType::qtMultipleChoice);
            // The question editor has the focus, as after a click into it, and nothing typed to take back.
            Probe().DescriptionEditor()->setFocus(Qt::MouseFocusReason);
            QApplication::processEvents();

            Trigger(undo);
            EXPECT_EQ(Items().GetSequenceCount(), 3);
            EXPECT_EQ(Items().GetTrashCount(), 0);
            EXPECT_EQ(Items().GetItem(1)->GetQuestionType(), EQuestionType::qtMultipleChoice);
            EXPECT_EQ(Items().GetItem(1)->GetQuestionText(), "Second?");
            CBaseItem* shown = Items().GetCurrentItem();
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(shown->GetQuestionText(), Probe().DescriptionEditor()->toPlainText().toStdString());

            Trigger(undo == std::string("Undo1") ? "Redo1" : "m_RedoBtn");
            EXPECT_EQ(Items().GetSequenceCount(), countAfter);
            EXPECT_EQ(Items().GetItem(1)->GetQuestionType(), kindAfter);
            windows.reset();
        }
}

// Undo in an editor with something typed takes back the typing, not a change of the book.
TEST_F(QuestionCommandsWindow, UndoTakesBackTypingBeforeTheBooksLastChange)
{
    EditSession(lf::test::ThreeQuestions);
    Trigger("m_DuplicateRecordBtn");
    ASSERT_EQ(Items().GetCount(), 4);
    lf::qt::RichViewEdit* editor = Probe().DescriptionEditor();
    QApplication::setActiveWindow(&Main());
    editor->setFocus(Qt::MouseFocusReason);
    editor->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor, "xyz");
    ASSERT_NE(editor->toPlainText().indexOf("xyz"), -1);
    Trigger("Undo1");
    EXPECT_EQ(editor->toPlainText().indexOf("xyz"), -1);
    EXPECT_EQ(Items().GetSequenceCount(), 4);
    Trigger("Undo1");
    EXPECT_EQ(Items().GetSequenceCount(), 3);
}

} // namespace

namespace
{

// The whole road: a new question of every kind made through the menu, its text typed, one word linked,
// the book saved and opened again.
TEST_F(QuestionCommandsWindow, NewQuestionsOfEveryKindWithTheirTextsAndALinkSurviveSaveAndReopen)
{
    EditSession(lf::test::ThreeQuestions);
    for (const auto& row : lf::commands::KindMenuRows())
    {
        Trigger(row.newItem);
        lf::qt::RichViewEdit* editor = Probe().ActiveRichEdit();
        ASSERT_NE(editor, nullptr);
        editor->setPlainText(QString::fromUtf8(row.caption) + " text");
    }
    // The last question's first word links to a web address.
    lf::qt::RichViewEdit* editor = Probe().ActiveRichEdit();
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(0);
    cursor.setPosition(4, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
    dialogs.AnswerModal(
        [](QDialog& shown)
        {
            auto& dialog = static_cast<Tm_LinkValueFrm&>(shown);
            lf::test::FindControl<QLineEdit>(dialog, "m_VelueStr")->setText("http://x.org");
            lf::test::FindControl<QPushButton>(dialog, "m_OkBtn")->click();
            return shown.result();
        });
    Trigger("m_pInsertHyperlinkBtn");
    Trigger("m_SaveBtn");
    ASSERT_FALSE(Items().IsModified());

    OpenBookFile("Quiz.lnf", EPhase::Edit);
    ASSERT_EQ(Items().GetCount(), 3 + kQuestionKindCount);
    const std::int32_t last = 2 + kQuestionKindCount;
    std::int32_t i = 3;
    for (const auto& row : lf::commands::KindMenuRows())
    {
        const CBaseItem* item = Items().GetItem(i);
        EXPECT_EQ(item->GetQuestionType(), row.kind) << row.caption;
        // The last one's first four letters are a link run of their own.
        if (i++ == last)
            continue;
        EXPECT_NE(item->GetQuestionText().find(std::string(row.caption) + " text"), std::string::npos)
            << row.caption << ": " << item->GetQuestionText();
    }
    const std::string caption = lf::commands::KindMenuRows().back().caption;
    const std::string& linked = Items().GetItem(last)->GetQuestionText();
    EXPECT_NE(linked.find("tag=\"http://x.org\">" + caption.substr(0, 4) + "</text>"), std::string::npos)
        << linked;
    EXPECT_NE(linked.find(">" + caption.substr(4) + " text</text>"), std::string::npos) << linked;
}

// Rows 2, 3 and 7 of ten selected in the shown list: a new question for each selected row, before the run
// it belongs to; the last one made is current and alone has an undo entry.
TEST_F(QuestionCommandsWindow, NewQuestionsGoBeforeEachRunOfSelectedListRows)
{
    EditSession(
        [](lf::test::BookBuilder& book)
        {
            for (int i = 1; i <= 10; ++i)
                book.multipleChoice("Q" + std::to_string(i), {"a", "b"}, 0);
        });
    windows->ListFrm().ShowList();
    QApplication::processEvents();
    ASSERT_TRUE(windows->ListFrm().IsListVisible());
    // Ctrl-clicks in the row-number column.
    const Tm_ListFrmProbe list = ListProbe();
    for (int row : {1, 2, 6})
    {
        const QModelIndex number = list.Model().index(row, 0);
        list.TableView()->scrollTo(number);
        QTest::mouseClick(list.TableView()->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          list.TableView()->visualRect(number).center());
    }
    Trigger("m_NewRecordBtn");
    std::vector<std::string> order;
    const std::regex name("Q[0-9]+");
    for (std::int32_t i = 0; i < Items().GetCount(); ++i)
    {
        std::smatch found;
        const std::string text = Items().GetItem(i)->GetQuestionText();
        order.push_back(std::regex_search(text, found, name) ? found.str() : "new");
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Q1", "new", "new", "Q2", "Q3", "Q4", "Q5", "Q6", "new", "Q7",
                                               "Q8", "Q9", "Q10"}));
    EXPECT_EQ(Items().GetCurrentItem(), Items().GetItem(1));
    EXPECT_EQ(UndoEntries(), 1);
}

// The rows the list shows highlighted are the rows its commands act on, also after the highlighted rows
// were set to another chapter and the main window reloaded the list: Delete Rows moves exactly the rows
// still shown highlighted to the Trash, and a row that left the view keeps no selection.
TEST_F(QuestionCommandsWindow, TheListActsOnlyOnTheRowsItShowsHighlighted)
{
    for (const bool chapterShown : {false, true})
    {
        SCOPED_TRACE(chapterShown ? "chapter One shown" : "all chapters shown");
        EditSession(
            [](lf::test::BookBuilder& book)
            {
                book.chapter("One");
                for (int i = 1; i <= 4; ++i)
                    book.multipleChoice("Q" + std::to_string(i), {"a", "b"}, 0);
                book.chapter("Two");
            });
        Prefs().m_MoveToTrusShowAskMsg = true;
        Tm_ListFrm& list = windows->ListFrm();
        list.ShowList();
        QApplication::processEvents();
        const Tm_ListFrmProbe probe = ListProbe();
        if (chapterShown)
        {
            auto* chapters = list.findChild<QComboBox*>("m_CategoryList");
            const int one = chapters->findText("One");
            chapters->setCurrentIndex(one);
            emit chapters->activated(one);
            QApplication::processEvents();
        }
        ASSERT_EQ(probe.Model().rowCount(), 4);
        const auto clickRow = [&](int row)
        {
            QTest::mouseClick(probe.TableView()->viewport(), Qt::LeftButton, Qt::ControlModifier,
                              probe.TableView()->visualRect(probe.Model().index(row, 0)).center());
        };
        clickRow(0);
        clickRow(2);
        auto* setTo = list.findChild<QComboBox*>("m_RecordCategoryList");
        const int two = setTo->findText("Two");
        ASSERT_GE(two, 0);
        setTo->setCurrentIndex(two);
        emit setTo->activated(two);
        QApplication::processEvents();
        ASSERT_EQ(Items().GetItem(0)->GetCategoryID(), Items().GetItem(2)->GetCategoryID());

        // Shown highlighted exactly where selected.
        std::vector<std::string> highlighted;
        for (int row = 0; row < probe.Model().rowCount(); ++row)
        {
            const bool shown =
                probe.Model().index(row, lf::list::lcQuestion).data(CListTableModel::HighlightRole).toInt() ==
                static_cast<int>(lf::list::ECellHighlight::Row);
            const CBaseItem* item = Items().GetGridListItem(row);
            EXPECT_EQ(shown, item->TestStatus(qsSelected)) << row;
            if (shown)
                highlighted.push_back(item->GetQuestionText());
        }
        for (std::int32_t i = 0; i < Items().GetCount(); ++i)
        {
            const CBaseItem* item = Items().GetItem(i);
            EXPECT_FALSE(!item->IsInSequence() && item->TestStatus(qsSelected)) << i;
        }

        list.findChild<QAbstractButton*>("m_DeleteRecordsBtn")->click();
        QApplication::processEvents();
        std::vector<std::string> trashed;
        for (std::int32_t i = 0; i < Items().GetCount(); ++i)
            if (Items().GetItem(i)->TestStatus(qsInTrash))
                trashed.push_back(Items().GetItem(i)->GetQuestionText());
        EXPECT_EQ(trashed, highlighted);
        list.close();
        windows.reset();
    }
}

// Every kind by keys alone, through the Edit menu: Alt+E, then K (New Question of Kind), I (Duplicate
// Into) or O (Convert To), the arrows to the kind and Enter; the submenus hold the toolbar arrows' kinds.
TEST_F(QuestionCommandsWindow, EveryKindIsChosenByKeysInTheEditMenu)
{
    EditSession(lf::test::ThreeQuestions);
    Main().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Main()));
    const auto choose = [this](Qt::Key submenu, int shownRow)
    {
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : &Main();
        QTest::keyClick(focus, Qt::Key_E, Qt::AltModifier);
        auto* edit = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(edit, nullptr);
        QTest::keyClick(edit, submenu);
        auto* kinds = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(kinds, nullptr);
        ASSERT_NE(kinds, edit);
        for (int down = 0; down < shownRow; ++down)
            QTest::keyClick(kinds, Qt::Key_Down);
        QTest::keyClick(kinds, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        // The offscreen platform leaves the closed menu the active window, where a window manager gives
        // the activation back to the main window.
        Main().activateWindow();
        QApplication::setActiveWindow(&Main());
        ASSERT_EQ(QApplication::activeWindow(), &Main());
    };
    int shownRow = 0;
    for (const auto& row : lf::commands::KindMenuRows())
    {
        if (row.hidden)
            continue;
        const std::int32_t count = Items().GetCount();
        choose(Qt::Key_K, shownRow);
        ASSERT_EQ(Items().GetCount(), count + 1) << row.caption;
        EXPECT_EQ(Items().GetCurrentItem()->GetQuestionType(), row.kind) << row.caption;
        EXPECT_EQ(Items().GetCurrentItem(), Items().GetItem(count)) << row.caption;
        // The keys go on in the new question's text.
        EXPECT_EQ(QApplication::focusWidget(), Probe().DescriptionEditor()) << row.caption;
        ++shownRow;
    }
    ASSERT_TRUE(Items().First());
    ASSERT_EQ(Items().GetCurrentItem()->GetQuestionType(), EQuestionType::qtMultipleChoice);
    const std::int32_t count = Items().GetCount();
    choose(Qt::Key_I, lf::test::ShownKindRow(EQuestionType::qtTrueFalse));
    ASSERT_EQ(Items().GetCount(), count + 1);
    EXPECT_EQ(Items().GetCurrentItem()->GetQuestionType(), EQuestionType::qtTrueFalse);
    dialogs.AnswerMessage(lf::qt::mrYes); // after conversion some information is lost
    choose(Qt::Key_O, lf::test::ShownKindRow(EQuestionType::qtShortAnswer));
    EXPECT_EQ(Items().GetCount(), count + 1);
    EXPECT_EQ(Items().GetCurrentItem()->GetQuestionType(), EQuestionType::qtShortAnswer);
    EXPECT_EQ(Shown(lf::commands::kConvertQuestion), 1u);
}

} // namespace
