// The chapter editor on a real collection, with the chapter dialog and the messages scripted.
#include "mainwindow/dialogs/Categoryeditfrm.h"

#include "editing/Categoryeditonedlg.h"
#include "model/collection/Itemsarray.h"
#include "tests/model/BookBuilder.h"
#include "tests/support/qt/ScriptedDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

using lf::qt::MsgButtons;
using lf::qt::MsgKind;
using lf::qt::SMessage;
using lf::test::BookBuilder;
using lf::test::ChapterNames;
using lf::test::FindByName;

namespace
{

// The fixture's book has four chapters, Unfiled, Bio, Chem and Phys, in list rows 0 to 3, and the
// question "cell" sits in Bio, as the delete and move tests check.
class CategoryeditfrmTest : public ::testing::Test
{
protected:
    // The members are built in declaration order, so items exists before the editor takes it.
    CategoryeditfrmTest() : editor(items)
    {
        BookBuilder(items)
            .multipleChoice("loose", {"a"}, 0)
            .chapter("Bio")
            .multipleChoice("cell", {"a"}, 0)
            .chapter("Chem")
            .multipleChoice("acid", {"a"}, 0)
            .chapter("Phys");
        // Building the book marks it modified, so the flag is cleared here; each later IsModified
        // check then shows only what the editor itself wrote.
        items.SetModified(false);
        // FormShow fills the list from the book, and a test may call it again to see which
        // selection is remembered.
        editor.FormShow();
    }

    // Widgets are found by object name, so renaming one in the form gives a null pointer here.
    QListWidget* List() { return editor.findChild<QListWidget*>("m_CategoryList"); }
    QAbstractButton* Tool(const char* name)
    {
        return editor.findChild<QAbstractButton*>(QString::fromLatin1(name));
    }
    // Setting the current row through the list is what updates the up and down buttons.
    void Select(int row) { List()->setCurrentRow(row); }
    // Goes from name to index to ID, so a test can check that a chapter keeps its ID after a move.
    std::int32_t ID(const std::string& name) const
    {
        return items.GetCategoryIDAt(items.FindCategoryIndexByName(name));
    }
    // Scripts OK for the next count message boxes.
    void AnswerOk(int count)
    {
        // Each scripted answer is used by one message box, in the order the boxes open.
        for (int i = 0; i < count; ++i)
            dialogs.AnswerMessage(lf::qt::mrOk);
    }
    // Scripts the chapter dialog: fills the name and description, then answers result.
    void AnswerChapterDialog(const std::string& name, const std::string& description, int result,
                             std::vector<std::string>* seenNames = nullptr)
    {
        // Modal answers are used in the order the dialogs open; seenNames gets the name the dialog
        // showed before it is overwritten.
        dialogs.AnswerModal(
            [=](QDialog& window)
            {
                // A reference dynamic_cast throws if another dialog class opened, which fails the
                // test.
                auto& dialog = dynamic_cast<Tm_CategoryEditOneDlg&>(window);
                if (seenNames != nullptr)
                    seenNames->push_back(dialog.NameText());
                dialog.SetNameText(name);
                dialog.SetDescriptionText(description);
                return result;
            });
    }

    // env is built before the editor, so its log can catch the editor's error lines.
    lf::test::BookEnvironment env;
    lf::test::ScriptedDialogs dialogs;
    CItemsArray2 items;
    Tm_CategoryEditFrm editor;
};

} // namespace

TEST_F(CategoryeditfrmTest, UnfiledRefusesRenameDeleteAndMoves)
{
    Select(0);
    // The two buttons are disabled, but the handlers are called directly, so each of the four
    // commands still runs and gives one warning.
    AnswerOk(4);
    EXPECT_FALSE(Tool("m_pUpBtn")->isEnabled());
    EXPECT_FALSE(Tool("m_pDownBtn")->isEnabled());
    editor.m_RenameBtnClick();
    editor.m_DeleteBtnClick();
    editor.m_pDownBtnClick();
    editor.m_pUpBtnClick();
    EXPECT_EQ(dialogs.messages,
              (std::vector<SMessage>{
                  {MsgKind::Warning, "You can't rename the default chapter.", MsgButtons::Ok, ""},
                  {MsgKind::Warning, "You can't delete the default chapter.", MsgButtons::Ok, ""},
                  {MsgKind::Warning, "You can't move the Unfiled chapter", MsgButtons::Ok, ""},
                  {MsgKind::Warning, "You can't move the Unfiled chapter", MsgButtons::Ok, ""},
              }));
    // None of the refused commands touched the book.
    EXPECT_FALSE(items.IsModified());

    // The chapter right below "Unfiled" cannot go up; the last one cannot go down.
    Select(1);
    EXPECT_FALSE(Tool("m_pUpBtn")->isEnabled());
    EXPECT_TRUE(Tool("m_pDownBtn")->isEnabled());
    Select(3);
    EXPECT_TRUE(Tool("m_pUpBtn")->isEnabled());
    EXPECT_FALSE(Tool("m_pDownBtn")->isEnabled());
}

// No row is selected after the fixture's FormShow, so each command stops at the same prompt.
TEST_F(CategoryeditfrmTest, CommandsWithoutASelectionAskForOne)
{
    AnswerOk(3);
    editor.m_RenameBtnClick();
    editor.m_DeleteBtnClick();
    editor.m_pDownBtnClick();
    ASSERT_EQ(dialogs.messages.size(), 3u);
    for (const SMessage& message : dialogs.messages)
        EXPECT_EQ(message.text, "Please select a chapter.");
}

TEST_F(CategoryeditfrmTest, NewAsksAgainUntilANameIsGivenAndSelectsTheNewChapter)
{
    std::vector<std::string> seen;
    // The blank name makes the editor open the dialog again, so this answer and the next one are
    // used by one New command.
    AnswerChapterDialog("", "typed info", Tm_CategoryEditOneDlg::kOk, &seen);
    AnswerChapterDialog("Genetics", "Genes", Tm_CategoryEditOneDlg::kOk, &seen);
    editor.m_NewBtnClick();

    // The two windows are the blank try and the named one.
    EXPECT_EQ(dialogs.modalWindows.size(), 2u);
    EXPECT_EQ(ChapterNames(items), (std::vector<std::string>{"Unfiled", "Bio", "Chem", "Phys", "Genetics"}));
    SCategoryInfo info;
    ASSERT_TRUE(items.GetCategoryInfo(ID("Genetics"), info));
    EXPECT_EQ(info.Description, "Genes");
    EXPECT_TRUE(items.IsModified());
    // The new chapter is added after Phys, at row 4, and becomes the selected row.
    EXPECT_EQ(List()->currentRow(), 4);
    EXPECT_EQ(editor.SelectedCategoryID(), ID("Genetics"));

    // Cancel ends the command; a blank name is refused by the book.
    AnswerChapterDialog("", "", Tm_CategoryEditOneDlg::kCancel);
    // Cancel uses one scripted answer and ends the command without a message or a chapter.
    editor.m_NewBtnClick();
    // The dialog accepts a name of spaces, but the book refuses it; that gives one error box,
    // answered by the next line, and the log line checked below.
    AnswerChapterDialog("   ", "", Tm_CategoryEditOneDlg::kOk);
    AnswerOk(1);
    editor.m_NewBtnClick();
    EXPECT_EQ(items.GetCategoryCount(), 5);
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_EQ(dialogs.messages.back(),
              (SMessage{MsgKind::Error, "Error. Can't create the chapter.", MsgButtons::Ok, ""}));
    EXPECT_NE(env.LogText().find("Tm_CategoryEditFrm::m_NewBtnClick() - ERROR, Can't create category!"),
              std::string::npos);
}

TEST_F(CategoryeditfrmTest, RenameWritesOnlyARealChange)
{
    Select(1);
    // The same name with an empty description still leaves the book unmodified.
    AnswerChapterDialog("Bio", "", Tm_CategoryEditOneDlg::kOk);
    editor.m_RenameBtnClick();
    EXPECT_FALSE(items.IsModified());

    // A blank name drops the whole rename, the new description too.
    AnswerChapterDialog("", "gone", Tm_CategoryEditOneDlg::kOk);
    editor.m_RenameBtnClick();
    EXPECT_FALSE(items.IsModified());

    std::vector<std::string> seen;
    AnswerChapterDialog("Biology", "Life", Tm_CategoryEditOneDlg::kOk, &seen);
    editor.m_RenameBtnClick();
    // The dialog opens filled with the chapter's current name.
    EXPECT_EQ(seen, (std::vector<std::string>{"Bio"}));
    EXPECT_TRUE(items.IsModified());
    EXPECT_EQ(List()->item(1)->text(), "Biology");
    EXPECT_EQ(List()->currentRow(), 1);
}

TEST_F(CategoryeditfrmTest, DeleteMovesTheQuestionsToUnfiledAfterYes)
{
    const std::int32_t bio = ID("Bio");
    Select(1);
    // No keeps all four chapters.
    dialogs.AnswerMessage(lf::qt::mrNo);
    editor.m_DeleteBtnClick();
    EXPECT_EQ(items.GetCategoryCount(), 4);

    dialogs.AnswerMessage(lf::qt::mrYes);
    editor.m_DeleteBtnClick();
    EXPECT_EQ(dialogs.messages.back().text,
              "Deleting a chapter name will cause all entries in that chapter \nto "
              "be moved to the Unfiled chapter.\nDo you wish to continue?");
    EXPECT_EQ(dialogs.messages.back().buttons, MsgButtons::YesNo);
    EXPECT_EQ(ChapterNames(items), (std::vector<std::string>{"Unfiled", "Chem", "Phys"}));
    EXPECT_EQ(FindByName(items, "cell")->GetCategoryID(), 0);
    EXPECT_FALSE(items.CategoryExists(bio));
    // Deleting row 1 of four leaves three rows, and the selection lands on row 2.
    EXPECT_EQ(List()->currentRow(), 2); // the last chapter of the list
}

TEST_F(CategoryeditfrmTest, MovesSwapWholeRecordsAndTheSelectionFollows)
{
    const std::int32_t bio = ID("Bio");
    Select(1);
    // A move swaps whole records, so Bio keeps its ID and its questions go with it.
    editor.m_pDownBtnClick();
    EXPECT_EQ(ChapterNames(items), (std::vector<std::string>{"Unfiled", "Chem", "Bio", "Phys"}));
    EXPECT_EQ(ID("Bio"), bio);
    EXPECT_EQ(FindByName(items, "cell")->GetCategoryID(), bio);
    EXPECT_EQ(List()->currentRow(), 2);
    EXPECT_TRUE(items.IsModified());

    // The first Up brings Bio back to row 1; the direct call that follows hits the handler's own
    // guard, although the button is disabled.
    editor.m_pUpBtnClick();
    AnswerOk(1);
    editor.m_pUpBtnClick(); // the row below "Unfiled" cannot go up
    EXPECT_EQ(ChapterNames(items), (std::vector<std::string>{"Unfiled", "Bio", "Chem", "Phys"}));
    EXPECT_EQ(dialogs.messages.back(), (SMessage{MsgKind::Error, "Unknown error.", MsgButtons::Ok, ""}));
    EXPECT_NE(env.LogText().find(
                  "Tm_CategoryEditFrm::m_pUpBtnClick() - Unknown ERROR! m_CategoryList->ItemIndex - 1 < 1"),
              std::string::npos);
}

TEST_F(CategoryeditfrmTest, SelectionIsRememberedBetweenShowingsWhileTheChapterExists)
{
    // Row 2 is Chem.
    Select(2);
    editor.FormShow();
    EXPECT_EQ(List()->currentRow(), 2);

    items.DeleteCategory(ID("Chem"));
    editor.FormShow();
    // Once the remembered chapter is gone, showing the form again selects nothing.
    EXPECT_EQ(List()->currentRow(), -1);
    EXPECT_EQ(editor.SelectedCategoryID(), -1);
}

// The keyboard reaches every command: Enter on the button Tab gave the focus to presses that button (New
// opens the chapter dialog, the editor stays), and Enter elsewhere is Done.
TEST_F(CategoryeditfrmTest, EnterPressesTheButtonTabReachedAndElsewhereIsDone)
{
    editor.show();
    editor.activateWindow();
    // Key clicks reach focused widgets only when the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    List()->setFocus(Qt::TabFocusReason);
    // From the list, Tab goes first to the New button.
    QTest::keyClick(List(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), Tool("m_NewBtn"));
    AnswerChapterDialog("Genetics", "Genes", Tm_CategoryEditOneDlg::kOk);
    // Return goes to whatever has the focus, here the New button, so it opens the scripted dialog
    // instead of closing the editor.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(dialogs.modalWindows, std::vector<std::string>{"m_CategoryEditOneDlg"});
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(ChapterNames(items), (std::vector<std::string>{"Unfiled", "Bio", "Chem", "Phys", "Genetics"}));

    List()->setFocus(Qt::TabFocusReason);
    // Return on a widget that is not a button closes the editor with the Done result.
    QTest::keyClick(List(), Qt::Key_Return);
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(editor.result(), Tm_CategoryEditFrm::kDone);
}
