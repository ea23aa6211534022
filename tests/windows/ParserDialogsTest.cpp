// The parse preview and Multiple Paste dialogs: the options written on every rebuild, the preview of the
// clipboard's question, the clipboard's text when it holds none, and the archive's rows.
#include "interchange/parsers/ScratchPaste.h"
#include "model/storage/ClipboardArchive.h"
#include "platform/qt/Dialogs.h"
#include "platform/qt/QtClipboard.h"
#include "platform/qt/RichViewEdit.h"
#include "tests/interchange/parsers/PasteTestSupport.h"
#include "tests/support/qt/SystemClipboard.h"
#include "windows/parserdialogs/Clipboardarchivefrm.h"
#include "windows/parserdialogs/Parsepreviewfrm.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace lf::test
{
namespace
{

// The dialog over the window system's clipboard, on a book of its own.
class ParsePreviewTest : public ::testing::Test
{
protected:
    // Installs the Qt clipboard wrapper as the program's clipboard and sets the parser options, so
    // each test starts from the same settings. Numbering type 1 with format 0 gives the "A."
    // answer labels of the first test, and feedback is on with separator 1.
    ParsePreviewTest()
    {
        // The destructor sets this back to nullptr before the member clipboard is destroyed, so no
        // pointer to a dead object outlives the fixture.
        lf::sys::SetClipboard(&clipboard);
        prefs.m_ParserNumberingType = 1;
        prefs.m_ParserNumberingFormat = 0;
        prefs.m_ParserFeedbackExist = true;
        prefs.m_ParserFeedbackSeparator = 1;
    }
    ~ParsePreviewTest() override
    {
        // Empties the window system's clipboard so a later test never reads this test's text.
        QGuiApplication::clipboard()->clear();
        lf::sys::SetClipboard(nullptr);
    }
    // The callback is how the dialog rereads the clipboard: it pastes the clipboard into the
    // scratch document, and the dialog builds the preview from that. With exam true the dialog
    // previews a whole exam instead of one question. processEvents runs pending events so the
    // preview is in place before a test reads it.
    std::unique_ptr<Tm_pParsePreviewFrm> Make(bool exam = false)
    {
        auto dialog = std::make_unique<Tm_pParsePreviewFrm>(
            prefs, book.items, scratch, [this] { return PasteClipboardIntoScratch(scratch, {}, false); },
            nullptr);
        dialog->PreviewExam(exam);
        dialog->show();
        QApplication::processEvents();
        return dialog;
    }
    // The preview's paragraphs.
    std::vector<std::string> Lines(Tm_pParsePreviewFrm& dialog)
    {
        // Serialises the preview document and turns it to plain text with '|' between paragraphs.
        // The appended bar ends the last paragraph, so "a||b" splits into "a", "", "b" and empty
        // paragraphs survive as "".
        std::string xml;
        GetXMLFormRE(xml, dialog.Preview().Document());
        std::vector<std::string> lines;
        std::string plain = Plain(xml) + "|";
        for (std::size_t at = 0, bar; (bar = plain.find('|', at)) != std::string::npos; at = bar + 1)
            lines.push_back(plain.substr(at, bar - at));
        return lines;
    }
    // Looks a child up by its object name. A missing name fails the test with the name in the
    // message, and nullptr is still returned.
    template <class T> T* Control(QWidget& dialog, const char* name)
    {
        T* control = dialog.findChild<T*>(name);
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    // Qt's activated signal comes only from user interaction, not from setCurrentIndex. Emitting
    // it by hand runs the dialog's handler as a user's pick would.
    static void Choose(QComboBox* combo, int index)
    {
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }

    lf::qt::QtClipboard clipboard;
    ParserBook book;
    // A reference into the book's own preferences, so options the dialog writes can be read here.
    // It is declared after book, so book is built first.
    CPrefs& prefs = book.session.env.prefs;
    lf::RichDocument scratch;
};

// A number, a question, two answers, an empty line and an explanation: one of each part the
// preview labels.
const char* kCapital =
    "12. What is the capital of France?\na. Lyon\nb. Paris\n\nParis has been the capital since ...";

TEST_F(ParsePreviewTest, PreviewShowsEachPartUnderItsLabel)
{
    // Puts the text on the window system's clipboard, where the dialog's callback reads it.
    CopyText(kCapital);
    auto dialog = Make();
    EXPECT_EQ(Lines(*dialog),
              (std::vector<std::string>{"[#] 12", "[Q] What is the capital of France?", "[A.] Lyon",
                                        "[B.] Paris", "", "[X] Paris has been the capital since ..."}));
    // No question enters the book.
    EXPECT_EQ(book.items.GetCount(), 0);
    // The undo history stays empty too; the preview touches only the scratch document.
    EXPECT_EQ(book.items.GetBackupItem().GetCount(), 0);

    // Separator 2: two empty paragraphs before the explanation (the text has them too).
    CopyText("1. Q?\na. x\n\n\nWhy.");
    // Picking a separator rebuilds from the clipboard as it is now, so the new text is shown under
    // the new option in one step.
    Choose(Control<QComboBox>(*dialog, "m_pFeedBackSeparatorComboBox"), 2);
    EXPECT_EQ(Lines(*dialog), (std::vector<std::string>{"[#] 1", "[Q] Q?", "[A.] x", "", "", "[X] Why."}));
    // The dialog writes the option into the preferences at once, without Paste being pressed.
    EXPECT_EQ(prefs.GetParserFeedbackSeparator(), 2);
}

// For a whole exam (Parse With Preview 2) the preview shows every paragraph with the role the paste of many
// questions gives it, the text in front and what it leaves out too, after what it adds and leaves out; no
// question enters the book.
TEST_F(ParsePreviewTest, ExamPreviewShowsEachParagraphsRole)
{
    // Text before the first question, a question with a line after its last answer, a question
    // with numbered statements, and an answer key at the end.
    CopyText("Biology test\n1. Q?\na. x\nb. y\nAnswer: b\n\n2. Which are true?\n1) one\n2) two\na. both\n\n"
             "Answer Key\n1. b");
    // Feedback is off here; the expected lines show "Answer: b" left out rather than read as an
    // explanation.
    prefs.m_ParserFeedbackExist = false;
    auto dialog = Make(true);
    EXPECT_EQ(
        Lines(*dialog),
        (std::vector<std::string>{
            "2 questions will be added. 3 paragraphs will be left out: the text after the last answer of "
            "question 1, an answer key.",
            "", "[text in front] Biology test", "[Q 1] 1. Q?", "[Q 1 A.] a. x", "[Q 1 B.] b. y",
            "[left out: the text after the last answer of question 1] Answer: b", "",
            "[Q 2] 2. Which are true?", "[Q 2 statement] 1) one", "[Q 2 statement] 2) two",
            "[Q 2 A.] a. both", "", "[left out: an answer key] Answer Key",
            "[left out: an answer key] 1. b"}));
    EXPECT_EQ(book.items.GetCount(), 0);
}

TEST_F(ParsePreviewTest, QuestionWithoutNumberShowsTheMarkAlone)
{
    CopyText("Which?\na) one\nb) two");
    // Format 1 gives ")" labels; the question has no number, so the "[#] " line is empty after the
    // mark.
    prefs.m_ParserNumberingFormat = 1;
    prefs.m_ParserFeedbackExist = false;
    auto dialog = Make();
    EXPECT_EQ(Lines(*dialog), (std::vector<std::string>{"[#] ", "[Q] Which?", "[A)] one", "[B)] two"}));
}

TEST_F(ParsePreviewTest, SwitchingToNumbersKeepsTheFormat)
{
    CopyText("1. Q?\n1) one\n2) two");
    prefs.m_ParserNumberingFormat = 1;
    prefs.m_ParserFeedbackExist = false;
    auto dialog = Make();
    auto* format = Control<QComboBox>(*dialog, "m_pNumberingFormatComboBox");
    EXPECT_EQ(format->currentText().toStdString(), "A)");
    // Index 0 of the numbering box is numbers. The format stays at index 1, so "A)" becomes "1)"
    // and the list still holds three formats.
    Choose(Control<QComboBox>(*dialog, "m_pNumberingComboBox"), 0);
    EXPECT_EQ(format->currentText().toStdString(), "1)");
    EXPECT_EQ(format->count(), 3);
    EXPECT_EQ(prefs.GetParserNumberingType(), 0);
    EXPECT_EQ(prefs.GetParserNumberingFormat(), 1);
    EXPECT_EQ(Lines(*dialog), (std::vector<std::string>{"[#] 1", "[Q] Q?", "[1)] one", "[2)] two"}));
}

TEST_F(ParsePreviewTest, UncheckingFeedbackHidesTheSeparatorAndTheExplanation)
{
    CopyText(kCapital);
    auto dialog = Make();
    auto* label = Control<QLabel>(*dialog, "m_pFeedBackSeparatorLabel");
    auto* separator = Control<QComboBox>(*dialog, "m_pFeedBackSeparatorComboBox");
    EXPECT_TRUE(label->isVisible());
    // Clicking the box (not setting it) runs the handler that hides the separator controls and
    // rebuilds.
    Control<QCheckBox>(*dialog, "m_pFeedbackExistCheckBox")->click();
    EXPECT_FALSE(label->isVisible());
    EXPECT_FALSE(separator->isVisible());
    EXPECT_FALSE(prefs.m_ParserFeedbackExist);
    const std::vector<std::string> lines = Lines(*dialog);
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("[X]"); }),
        0);
    // The explanation is still there as the last paragraph, but unlabelled, since it is no longer
    // read as feedback.
    EXPECT_EQ(lines.back(), "Paris has been the capital since ...");
}

TEST_F(ParsePreviewTest, CancelKeepsTheChangedOptions)
{
    CopyText(kCapital);
    auto dialog = Make();
    // Format 2 is the one shown as "(A)" by the second dialog below.
    Choose(Control<QComboBox>(*dialog, "m_pNumberingFormatComboBox"), 2);
    QTest::mouseClick(Control<QPushButton>(*dialog, "m_pCancelBtn"), Qt::LeftButton);
    // Cancel leaves the options written on each rebuild in place; nothing is rolled back.
    EXPECT_EQ(dialog->result(), lf::qt::mrCancel);
    EXPECT_EQ(prefs.GetParserNumberingFormat(), 2);
    // A new dialog shows the options as they were left.
    auto again = Make();
    EXPECT_EQ(Control<QComboBox>(*again, "m_pNumberingFormatComboBox")->currentText().toStdString(), "(A)");
}

TEST_F(ParsePreviewTest, PasteAnswersOkWithTheOptions)
{
    CopyText(kCapital);
    auto dialog = Make();
    QTest::mouseClick(Control<QPushButton>(*dialog, "m_pPasteBtn"), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), lf::qt::mrOk);
}

TEST_F(ParsePreviewTest, UnreadableClipboardShowsItsText)
{
    // Text with no numbered question and no answers, which the parser cannot read with these
    // options.
    CopyText("Nothing to parse here.");
    auto dialog = Make();
    EXPECT_EQ(Lines(*dialog),
              (std::vector<std::string>{"The question could not be parsed with the current settings.",
                                        "Text sources for parsing is:", "", "Nothing to parse here."}));
    // The caret is placed on the first paragraph of the failure text.
    EXPECT_EQ(dialog->Preview().Caret().item, 0);

    // A clipboard of no kind the parsers read: the failure text alone.
    auto* data = new QMimeData;
    data->setData("application/x-unknown", "x");
    QGuiApplication::clipboard()->setMimeData(data);
    // The clipboard change reaches the dialog only as an event, so it must be processed before
    // Lines is read.
    QApplication::processEvents();
    // No text could be taken from the clipboard, so only the failure heading and its empty line
    // remain.
    EXPECT_EQ(Lines(*dialog),
              (std::vector<std::string>{"The question could not be parsed with the current settings.",
                                        "Text sources for parsing is:", ""}));
}

TEST_F(ParsePreviewTest, NewClipboardContentRebuildsThePreview)
{
    CopyText("Nothing yet.");
    auto dialog = Make();
    ASSERT_EQ(Lines(*dialog).front(), "The question could not be parsed with the current settings.");
    // No option changes here; the new clipboard content alone has to trigger the rebuild.
    CopyText("5. New?\na. yes");
    QApplication::processEvents();
    EXPECT_EQ(Lines(*dialog).front(), "[#] 5");
}

// --- Multiple Paste ---

SClipboardArchiveItem Entry(const std::string& text, std::uint8_t kind, std::int32_t rows = 0)
{
    SClipboardArchiveItem entry;
    entry.Text = text;
    entry.Kind = kind;
    entry.RowCount = rows;
    // The same fixed time in every entry; the tests check only that the time column is not empty.
    entry.Time = 46000.5;
    return entry;
}

// Reads the four columns of one row: number, type or row count, time, and text.
std::vector<std::string> Row(QTreeWidget& list, int row)
{
    std::vector<std::string> cells;
    for (int c = 0; c < 4; ++c)
        cells.push_back(list.topLevelItem(row)->text(c).toStdString());
    return cells;
}

TEST(MultiplePaste, TextViewListsEveryEntryWithItsKind)
{
    CClipboardArchive archive;
    archive.AddTextItem(Entry("plain", 3));
    archive.AddTextItem(Entry("rich", 6));
    // A question set, added with AddItem rather than AddTextItem. The text view lists only the two
    // text entries.
    archive.AddItem(Entry("set", 1, 4));
    Tm_pClipboardArchiveFrm dialog(archive, nullptr);
    dialog.SetTextView();
    dialog.show();
    QTreeWidget& list = dialog.ListView();
    ASSERT_EQ(list.topLevelItemCount(), 2);
    EXPECT_EQ(list.headerItem()->text(1).toStdString(), "Type");
    // Rows are numbered from 1 while SelectedArchiveIndex counts from 0.
    EXPECT_EQ(Row(list, 0)[0], "1");
    EXPECT_EQ(Row(list, 0)[1], "Text");
    EXPECT_EQ(Row(list, 0)[3], "plain");
    EXPECT_EQ(Row(list, 1)[1], "RTF");
    // The time column is filled from the entry's time; its exact text is not checked.
    EXPECT_FALSE(Row(list, 0)[2].empty());
    EXPECT_EQ(dialog.SelectedArchiveIndex(), 0);
}

TEST(MultiplePaste, QuestionSetViewAndDoubleClick)
{
    CClipboardArchive archive;
    archive.AddItem(Entry("first set", 1, 4));
    archive.AddItem(Entry("second set", 1, 2));
    Tm_pClipboardArchiveFrm dialog(archive, nullptr);
    // Without SetTextView the dialog shows the question sets, with their row count in column 1.
    dialog.show();
    QTreeWidget& list = dialog.ListView();
    ASSERT_EQ(list.topLevelItemCount(), 2);
    EXPECT_EQ(list.headerItem()->text(1).toStdString(), "Rows");
    // Column 2, the time, is compared with itself, so only the number, the row count and the text
    // are checked. For this row the number and the row count are both 2.
    EXPECT_EQ(Row(list, 1), (std::vector<std::string>{"2", "2", Row(list, 1)[2], "second set"}));
    QTreeWidgetItem* second = list.topLevelItem(1);
    list.setCurrentItem(second);
    // Emitted by hand as a double-click would; it closes the dialog with Ok and keeps the current
    // row.
    emit list.itemDoubleClicked(second, 0);
    EXPECT_EQ(dialog.result(), lf::qt::mrOk);
    EXPECT_EQ(dialog.SelectedArchiveIndex(), 1);
}

TEST(MultiplePaste, EnterCancels)
{
    CClipboardArchive archive;
    archive.AddTextItem(Entry("plain", 3));
    Tm_pClipboardArchiveFrm dialog(archive, nullptr);
    dialog.SetTextView();
    dialog.show();
    dialog.ListView().setFocus();
    // Return in the list closes the dialog with Cancel, not Ok.
    QTest::keyClick(&dialog.ListView(), Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), lf::qt::mrCancel);
}

TEST(MultiplePaste, EmptyArchiveGivesNoRowToRead)
{
    CClipboardArchive archive;
    Tm_pClipboardArchiveFrm dialog(archive, nullptr);
    dialog.SetTextView();
    dialog.show();
    EXPECT_EQ(dialog.ListView().topLevelItemCount(), 0);
    // With no rows, -1 stands for no entry to read.
    EXPECT_EQ(dialog.SelectedArchiveIndex(), -1);
}

} // namespace
} // namespace lf::test
