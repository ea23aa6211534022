// Quick Edit through the real window: the start field from the view, the changes kept after Save and put
// back after Cancel, and the same form in Insert mode for a double-clicked editor of the docked frame.
#include "editing/Editorfrm.h"
#include "mainwindow/frame/MainfrmProbe.h"
#include "model/collection/Itemsarray.h"
#include "model/items/Datatypes.h"
#include "platform/qt/RichViewEdit.h"
#include "tests/mainwindow/MainWindowTestSupport.h"
#include "tests/support/qt/ScriptedDialogs.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace
{

// The fixture starts the main window on the fake clock in the Multiple Choice style, which the
// Moodle test below overrides before opening its book.
class QuickEdit : public testing::Test, public lf::test::MainWindowHarness
{
protected:
    QuickEdit() : MainWindowHarness(EClock::Fake)
    {
        Start();
        Prefs().m_ViewMode = ToNumber(EQuestionStyle::MultipleChoice);
    }
    // The body runs before the harness base is destroyed, so the windows go first.
    ~QuickEdit() override { windows.reset(); }

    // The book holds two multiple-choice questions whose right answer is index 0. The first has
    // three choices and an explanation, and the session is started on it.
    void OpenChoices(EPhase phase)
    {
        OpenBook(
            [](lf::test::BookBuilder& book)
            {
                book.multipleChoice("First?", {"a", "b", "c"}, 0)
                    .explanation("Because.")
                    .multipleChoice("Second?", {"x"}, 0);
            },
            phase);
        StartSession();
        // A fatal assertion in a helper returns only from the helper, so the calling test goes on
        // after a failure here.
        ASSERT_NE(Items().GetCurrentItem(), nullptr);
    }
    // The form as the scripted answer gets it: typing at the end of the field, choosing a field.
    static void Type(TEditorForm& form, const char* text)
    {
        // Moving to the end first makes the typed text an append, so "First?" becomes "First?
        // changed".
        form.Editor().moveCursor(QTextCursor::End);
        form.Editor().InsertText(text);
    }
    static void Choose(TEditorForm& form, const char* caption)
    {
        auto* selector = form.findChild<QComboBox*>("m_pQuestionFieldComboBox");
        // findText gives -1 for an unknown caption, which selects no field.
        const int index = selector->findText(caption);
        selector->setCurrentIndex(index);
        // setCurrentIndex alone does not emit activated, so the signal is raised by hand to run
        // the form's handler as a user's pick would.
        emit selector->activated(index);
    }
};

} // namespace

TEST_F(QuickEdit, StartsOnTheHighlightedAnswerRowOfTheAnswersView)
{
    OpenChoices(EPhase::Test);
    Click("m_AnswerBtn");
    const lf::RichDocument& doc = Probe().QuestionView()->Document();
    int table = -1;
    for (int i = 0; i < doc.ItemCount(); ++i)
        if (doc.content.items[static_cast<std::size_t>(i)].IsTable())
            table = i;
    ASSERT_GE(table, 0);
    Probe().HighlightAnswerRow({0, table, 2, 1, {}, false});
    // The start field is read from the highlighted row, so the row must be confirmed before Quick
    // Edit opens.
    ASSERT_EQ(Probe().HighlightedRow(), 2);

    std::string shown;
    int field = -1;
    dialogs.AnswerModal(
        [&](QDialog& dialog)
        {
            auto& form = static_cast<TEditorForm&>(dialog);
            field = form.FieldID();
            shown = form.Editor().toPlainText().toStdString();
            return lf::qt::mrCancel;
        });
    Click("m_QuickEditBtn");
    EXPECT_EQ(field, 1003);
    EXPECT_EQ(shown, "c");
    // Exactly one modal window opened, and it was the editor.
    EXPECT_EQ(dialogs.modalWindows, std::vector<std::string>{"EditorForm"});
}

TEST_F(QuickEdit, CancelAfterAStoredSwitchPutsTheSameQuestionBack)
{
    OpenChoices(EPhase::Review);
    CBaseItem* edited = Items().GetCurrentItem();
    const std::int32_t id = edited->GetID();
    const std::int32_t count = Items().GetCount();
    dialogs.AnswerModal(
        [](QDialog& dialog)
        {
            auto& form = static_cast<TEditorForm&>(dialog);
            // With no highlighted row, the form starts on field 0, the question text.
            EXPECT_EQ(form.FieldID(), 0);
            Type(form, " changed");
            // Switching fields after typing stores the change before Cancel, so Cancel must undo a
            // change that was already stored.
            Choose(form, "Explanation");
            EXPECT_TRUE(form.IsModified());
            form.findChild<QPushButton*>("m_pCancelBtn")->click();
            // The dialog's own result, set by the clicked Cancel button, is what the scripted
            // modal hands back.
            return form.result();
        });
    Click("m_QuickEditBtn");
    CBaseItem* now = Items().GetCurrentItem();
    ASSERT_NE(now, nullptr);
    // The question is now a different object with the same ID, text and count: the saved copy took
    // the edited one's place.
    EXPECT_NE(now, edited) << "the copy took the edited question's place";
    EXPECT_EQ(now->GetID(), id);
    EXPECT_EQ(now->GetQuestionText(), "First?");
    EXPECT_EQ(Items().GetCount(), count);
    EXPECT_FALSE(Items().IsModified());
    EXPECT_EQ(Probe().QuestionView()->toPlainText().toStdString().find("changed"), std::string::npos);
    // Checks that the replacement step logged no pointer mismatch.
    EXPECT_FALSE(LogHas("ReplacePointer() return wrong pointer"));
}

TEST_F(QuickEdit, SaveKeepsTheChangeMarksTheBookAndRedrawsTheQuestion)
{
    OpenChoices(EPhase::Review);
    CBaseItem* edited = Items().GetCurrentItem();
    dialogs.AnswerModal(
        [](QDialog& dialog)
        {
            auto& form = static_cast<TEditorForm&>(dialog);
            Type(form, " changed");
            form.findChild<QPushButton*>("m_pOkBtn")->click();
            return form.result();
        });
    Click("m_QuickEditBtn");
    // Save keeps the same object and edits it in place.
    EXPECT_EQ(Items().GetCurrentItem(), edited);
    EXPECT_NE(edited->GetQuestionText().find("First? changed"), std::string::npos);
    EXPECT_TRUE(Items().IsModified());
    EXPECT_NE(Probe().QuestionView()->toPlainText().toStdString().find("First? changed"), std::string::npos);
}

TEST_F(QuickEdit, SaveWithoutAChangeLeavesTheBookUnmodified)
{
    OpenChoices(EPhase::Review);
    dialogs.AnswerModal(
        [](QDialog& dialog)
        {
            auto& form = static_cast<TEditorForm&>(dialog);
            form.findChild<QPushButton*>("m_pOkBtn")->click();
            return form.result();
        });
    Click("m_QuickEditBtn");
    // OK with nothing typed must not mark the book as modified.
    EXPECT_FALSE(Items().IsModified());
    EXPECT_EQ(Items().GetCurrentItem()->GetQuestionText(), "First?");
}

TEST_F(QuickEdit, ADoubleClickedFrameEditorIsEditedInInsertMode)
{
    // The Moodle style in Edit shows each answer in its own frame editor, which is what the double
    // click below opens.
    Prefs().m_ViewMode = ToNumber(EQuestionStyle::Moodle);
    OpenChoices(EPhase::Edit);
    Click("m_AnswerBtn");
    auto* answer = Child<lf::qt::RichViewEdit>("m_pAnswer1RVE");
    ASSERT_EQ(answer->toPlainText().toStdString(), "a");
    bool selectorShown = true;
    std::string caption;
    dialogs.AnswerModal(
        [&](QDialog& dialog)
        {
            auto& form = static_cast<TEditorForm&>(dialog);
            selectorShown = form.findChild<QComboBox*>("m_pQuestionFieldComboBox")->isVisibleTo(&form);
            caption = form.findChild<QPushButton*>("m_pOkBtn")->text().toStdString();
            EXPECT_EQ(form.Editor().toPlainText().toStdString(), "a");
            Type(form, " and more");
            // Returning OK without clicking the button is enough for the form to hand the typed
            // text back to the frame editor.
            return lf::qt::mrOk;
        });
    QTest::mouseDClick(answer->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(selectorShown);
    EXPECT_EQ(caption, "Insert");
    EXPECT_EQ(answer->toPlainText().toStdString(), "a and more");
    SAnswerItem* stored = nullptr;
    ASSERT_TRUE(Items().GetCurrentItem()->GetAnswer(0, stored));
    // The double click changes only the editor; the question keeps "a" until the editors are
    // stored.
    EXPECT_EQ(stored->AnswerText, "a") << "the question gets the text when the editors are stored";
    // Storing writes the frame editors' text into the question, which the next lines read back.
    ASSERT_TRUE(Probe().OnStorageData(nullptr));
    ASSERT_TRUE(Items().GetCurrentItem()->GetAnswer(0, stored));
    EXPECT_NE(stored->AnswerText.find("a and more"), std::string::npos);

    // Cancel hands nothing back.
    dialogs.AnswerModal(lf::qt::mrCancel);
    // A cancelled form leaves the editor's text as it was.
    QTest::mouseDClick(answer->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(answer->toPlainText().toStdString(), "a and more");
}
