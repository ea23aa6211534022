// The chapter dialog: its fields, the 200-character name, and the Copy and Paste buttons on the clipboard.
#include "editing/Categoryeditonedlg.h"

#include "platform/sys/Clipboard.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

// Each test gets its own in-memory clipboard, so the dialog's Copy and Paste read and write a text
// the test sets and checks, never the desktop's.
class CategoryeditonedlgTest : public ::testing::Test
{
protected:
    // The clipboard is installed before any dialog is built. The destructor body runs before the
    // member is destroyed, so the pointer is cleared while the clipboard still exists.
    CategoryeditonedlgTest() { lf::sys::SetClipboard(&clipboard); }
    ~CategoryeditonedlgTest() override { lf::sys::SetClipboard(nullptr); }

    // Looks a control up by its object name, so the tests rest on the names the dialog gives its
    // widgets; a renamed widget yields a null pointer here.
    template <class T> T* Control(Tm_CategoryEditOneDlg& dialog, const char* name)
    {
        return dialog.findChild<T*>(QString::fromLatin1(name));
    }
    std::string ClipboardText() { return clipboard.Data(lf::sys::kClipboardText); }

    lf::sys::MemoryClipboard clipboard;
};

} // namespace

TEST_F(CategoryeditonedlgTest, PasteButtonsFollowTheClipboardFromTheStart)
{
    Tm_CategoryEditOneDlg empty;
    EXPECT_FALSE(Control<QToolButton>(empty, "m_PasteBtn")->isEnabled());
    EXPECT_FALSE(Control<QToolButton>(empty, "m_Paste2Btn")->isEnabled());

    // The first dialog learns of the new text only through OnClipboardChange. The second is built
    // after the text is set, so it starts with Paste enabled, and only Clear plus the call
    // disables it.
    clipboard.SetData(lf::sys::kClipboardText, "Genetics");
    empty.OnClipboardChange();
    EXPECT_TRUE(Control<QToolButton>(empty, "m_PasteBtn")->isEnabled());
    EXPECT_TRUE(Control<QToolButton>(empty, "m_Paste2Btn")->isEnabled());

    Tm_CategoryEditOneDlg withText;
    EXPECT_TRUE(Control<QToolButton>(withText, "m_PasteBtn")->isEnabled());
    clipboard.Clear();
    withText.OnClipboardChange();
    EXPECT_FALSE(Control<QToolButton>(withText, "m_Paste2Btn")->isEnabled());
}

TEST_F(CategoryeditonedlgTest, CopyTakesTheSelectionOrTheWholeFieldAndLeavesNothingSelected)
{
    Tm_CategoryEditOneDlg dialog;
    dialog.SetNameText("Cell biology");
    dialog.SetDescriptionText("Line one\nLine two");
    auto* name = Control<QLineEdit>(dialog, "m_NameStr");
    auto* memo = Control<QPlainTextEdit>(dialog, "m_DescriptionStr");

    // Position 5 and length 7 select "biology" out of "Cell biology".
    name->setSelection(5, 7);
    dialog.m_CopyBtnClick();
    EXPECT_EQ(ClipboardText(), "biology");

    // With nothing selected, Copy takes the whole field whatever the cursor position, then leaves
    // the cursor at the start with no selection.
    name->deselect();
    name->setCursorPosition(4);
    dialog.m_CopyBtnClick();
    EXPECT_EQ(ClipboardText(), "Cell biology");
    EXPECT_FALSE(name->hasSelectedText());
    EXPECT_EQ(name->cursorPosition(), 0);

    dialog.m_Copy2BtnClick();
    EXPECT_EQ(ClipboardText(), "Line one\nLine two");
    EXPECT_FALSE(memo->textCursor().hasSelection());
    EXPECT_EQ(memo->textCursor().position(), 0);
}

TEST_F(CategoryeditonedlgTest, PasteReplacesTheSelectionAndKeepsTheNameWithin200Characters)
{
    Tm_CategoryEditOneDlg dialog;
    auto* name = Control<QLineEdit>(dialog, "m_NameStr");
    dialog.SetNameText("Old name");
    // Selecting "Old" (0, 3) lets the pasted "New" replace it and keep " name".
    name->setSelection(0, 3);
    clipboard.SetData(lf::sys::kClipboardText, "New");
    dialog.m_PasteBtnClick();
    EXPECT_EQ(dialog.NameText(), "New name");

    // Of the 10 pasted characters only 5 fit after the 195, reaching the 200 limit; SetNameText
    // cuts 250 characters to 200 as well.
    dialog.SetNameText(std::string(195, 'a'));
    name->setCursorPosition(195);
    clipboard.SetData(lf::sys::kClipboardText, "0123456789");
    dialog.m_PasteBtnClick();
    EXPECT_EQ(dialog.NameText(), std::string(195, 'a') + "01234");
    dialog.SetNameText(std::string(250, 'b'));
    EXPECT_EQ(dialog.NameText().size(), 200u);

    dialog.SetDescriptionText("Info");
    auto* memo = Control<QPlainTextEdit>(dialog, "m_DescriptionStr");
    QTextCursor end = memo->textCursor();
    end.movePosition(QTextCursor::End);
    memo->setTextCursor(end);
    clipboard.SetData(lf::sys::kClipboardText, " more");
    dialog.m_Paste2BtnClick();
    EXPECT_EQ(dialog.DescriptionText(), "Info more");
}

TEST_F(CategoryeditonedlgTest, OkWithAnEmptyNameAnswersOkAndCloseBoxAnswersCancel)
{
    Tm_CategoryEditOneDlg dialog;
    dialog.SetCaption("Rename Chapter");
    EXPECT_EQ(dialog.windowTitle(), "Rename Chapter");
    // An empty name is no reason to refuse OK; reject, the path the close box takes, gives
    // kCancel.
    Control<QPushButton>(dialog, "m_OkBtn")->click();
    EXPECT_EQ(dialog.result(), Tm_CategoryEditOneDlg::kOk);
    EXPECT_EQ(dialog.NameText(), "");
    dialog.reject();
    EXPECT_EQ(dialog.result(), Tm_CategoryEditOneDlg::kCancel);
}

TEST_F(CategoryeditonedlgTest, TabLeavesTheInformationAndEnterInTheNameIsOk)
{
    Tm_CategoryEditOneDlg dialog;
    dialog.SetDescriptionText("Cells");
    dialog.show();
    dialog.activateWindow();
    auto* name = Control<QLineEdit>(dialog, "m_NameStr");
    auto* memo = Control<QPlainTextEdit>(dialog, "m_DescriptionStr");
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // Focus is set and the cursor moved to the end, so a Tab typed into the field instead of
    // moving focus would change "Cells".
    memo->setFocus(Qt::MouseFocusReason);
    memo->moveCursor(QTextCursor::End);
    ASSERT_EQ(QApplication::focusWidget(), memo);

    // Tab goes on to the next control and types nothing; OK follows the information within a few Tabs.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(dialog.DescriptionText(), "Cells");
    EXPECT_NE(QApplication::focusWidget(), memo);
    // tabs counts the first Tab, already pressed; the loop stops at 6 so a missing OK cannot hang
    // the test, and OK must come within 3.
    int tabs = 1;
    while (QApplication::focusWidget() != Control<QPushButton>(dialog, "m_OkBtn") && tabs < 6)
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ++tabs;
    }
    EXPECT_LE(tabs, 3);
    // Shift+Tab comes back to the information without typing into it either.
    memo->setFocus(Qt::MouseFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), memo);
    QTest::keyClick(memo, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_NE(QApplication::focusWidget(), memo);
    EXPECT_EQ(dialog.DescriptionText(), "Cells");

    name->setFocus(Qt::MouseFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), name);
    QTest::keyClicks(name, "Genetics");
    // Return in the name field accepts the dialog: it hides and answers kOk with the typed name.
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), Tm_CategoryEditOneDlg::kOk);
    EXPECT_EQ(dialog.NameText(), "Genetics");
}

// The dialog opens in the name, and Tab goes on to the information, so what is typed after the name lands
// there; OK and Cancel follow, and the Copy and Paste buttons come last, where no Tab taken for the next
// field reaches them (Space on Copy would replace the clipboard). Shift+Tab walks the same way back.
TEST_F(CategoryeditonedlgTest, TabGoesFromTheNameToTheInformationThenTheButtonsAndCopyAndPasteLast)
{
    // The clipboard holds "kept" so any press of Copy shows: "About genes" holds a space, which
    // would click a Copy button if Tab had landed on one.
    clipboard.SetData(lf::sys::kClipboardText, "kept");
    Tm_CategoryEditOneDlg dialog;
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    auto* name = Control<QLineEdit>(dialog, "m_NameStr");
    ASSERT_EQ(QApplication::focusWidget(), name);

    QTest::keyClicks(name, "Genetics");
    QTest::keyClick(name, Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), "About genes");
    EXPECT_EQ(dialog.NameText(), "Genetics");
    EXPECT_EQ(dialog.DescriptionText(), "About genes");
    EXPECT_EQ(ClipboardText(), "kept");

    const std::vector<std::string> order = {"m_NameStr", "m_DescriptionStr", "m_OkBtn",    "m_CancelBtn",
                                            "m_CopyBtn", "m_PasteBtn",       "m_Copy2Btn", "m_Paste2Btn"};
    const auto focused = [] { return QApplication::focusWidget()->objectName().toStdString(); };
    // Each direction starts in the name and presses the key 8 times, once per control, so focus
    // must wrap back to the name; backwards the expected walk is the name, m_Paste2Btn, m_Copy2Btn
    // and so on down to m_DescriptionStr, then the name again.
    for (const bool forwards : {true, false})
    {
        name->setFocus(Qt::TabFocusReason);
        std::vector<std::string> walked = {focused()};
        for (std::size_t i = 0; i < order.size(); ++i)
        {
            QTest::keyClick(QApplication::focusWidget(), forwards ? Qt::Key_Tab : Qt::Key_Backtab,
                            forwards ? Qt::NoModifier : Qt::ShiftModifier);
            walked.push_back(focused());
        }
        std::vector<std::string> expected = order;
        if (!forwards)
            std::reverse(expected.begin() + 1, expected.end());
        expected.push_back("m_NameStr");
        EXPECT_EQ(walked, expected) << (forwards ? "Tab" : "Shift+Tab");
    }
    EXPECT_EQ(dialog.DescriptionText(), "About genes");
    EXPECT_EQ(ClipboardText(), "kept");
}
