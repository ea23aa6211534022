// The list window's clipboard on a collection of its own, with a real book storage, an in-memory
// clipboard and scripted dialogs: copies in every format, pastes of question sets, spreadsheet rows (as
// LibreOffice Calc puts them on the clipboard) and delimited lines, the messages before them, and the
// hand-off of rich text to the question parser.
#include "editing/Clipboarddelimiterfrm.h"
#include "editing/ListTable.h"
#include "editing/Listfrm.h"
#include "tests/editing/ListWindowTestSupport.h"
#include "windows/parserdialogs/Clipboardarchivefrm.h"

#include "interchange/DelimitedText.h"
#include "interchange/ExchangeFormats.h"
#include "model/collection/Itemsarray.h"
#include "model/items/Datatypes.h"
#include "model/storage/ClipboardArchive.h"
#include "model/storage/Datastorage.h"
#include "model/support/Utils.h"
#include "platform/richtext/RichDocument.h"
#include "platform/sys/Clipboard.h"
#include "tests/model/BookBuilder.h"
#include "tests/support/qt/ScriptedDialogs.h"
#include "windows/ListPasteHost.h"
#include "windows/Managerfrm.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using lf::qt::MsgKind;
using lf::test::BookBuilder;
using lf::test::BookSession;

namespace
{

// The main window's parser as the list sees it: every parse is counted.
class CountingParser final : public IListPasteHost
{
public:
    // Counts each call and reports success every time without reading the clipboard.
    bool ParsePasteQuestion() override
    {
        ++parses;
        return true;
    }
    lf::RichDocument& ScratchDocument() override { return scratch; }
    // Reports false on every call and leaves scratch untouched.
    bool PasteClipboardIntoScratchEditor() override { return false; }
    int parses = 0;
    lf::RichDocument scratch;
};

std::string ReadFixture(const std::string& name)
{
    // Binary mode keeps the fixtures' \r\n line ends as written; a missing or empty file gives a
    // non-fatal failure naming it and an empty string.
    std::ifstream in(std::string(LF_TEST_DATA_DIR) + "/clipboard/calc/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_FALSE(text.str().empty()) << name;
    return text.str();
}

// The DIF header a spreadsheet puts on the clipboard for a table of columns x rows.
std::string DifOf(int columns, int rows)
{
    // Only the VECTORS (columns) and TUPLES (rows) counts vary; DifOf(3, 2) writes 0,3 after
    // VECTORS and 0,2 after TUPLES, while the data holds one empty cell, so the cells themselves
    // come from the text format set beside it.
    return "TABLE\n0,1\n\"sheet\"\nVECTORS\n0," + std::to_string(columns) + "\n\"\"\nTUPLES\n0," +
           std::to_string(rows) + "\n\"\"\nDATA\n0,0\n\"\"\n-1,0\nEOD\n";
}

// Builds on ListWindowFixture, whose items, list, manager, sent, Click and Probe the tests use.
class ListClipboardTest : public lf::test::ListWindowFixture
{
protected:
    // The memory clipboard is installed process-wide and the storage gets its exchange formats
    // before any list is opened.
    ListClipboardTest()
    {
        lf::sys::SetClipboard(&clipboard);
        storage.SetExchangeFormats(formats.get());
    }
    // The list is detached and destroyed while the storage and clipboard it uses still exist; the
    // global clipboard pointer is cleared before the member clipboard goes away.
    ~ListClipboardTest() override
    {
        manager.SetListWindow(nullptr);
        list.reset();
        storage.SetExchangeFormats(nullptr);
        lf::sys::SetClipboard(nullptr);
    }

    // Questions Q1..Qn in chapter "One", chapter "Two" empty, in Edit phase, the list shown with the
    // storage and the parser.
    void Open(int count)
    {
        ListWindowFixture::Open(EPhase::Edit,
                                [count](BookBuilder& book)
                                {
                                    book.chapter("One");
                                    for (int i = 1; i <= count; ++i)
                                        book.multipleChoice("Q" + std::to_string(i), {"a", "b"}, 0)
                                            .explanation("X" + std::to_string(i));
                                    book.chapter("Two");
                                });
        // Set after Open because the list is created inside it.
        list->SetClipboardServices(&storage, &parser);
        ASSERT_TRUE(Probe().HasTable());
    }
    void Button(const char* name) { list->findChild<QAbstractButton*>(name)->click(); }
    // trigger runs the action without its menu being shown.
    void MenuItem(const char* name) { list->findChild<QAction*>(name)->trigger(); }
    // The question texts of the book's questions that are not deleted, in book order.
    std::vector<std::string> BookTexts() const
    {
        std::vector<std::string> texts;
        for (std::int32_t i = 0; i < items.GetCount(); ++i)
            if (!items.GetItem(i)->TestStatus(qsDeleted))
                texts.push_back(items.GetItem(i)->GetQuestionText());
        return texts;
    }
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> texts;
        // Message texts only, in the order the dialogs were asked.
        for (const lf::qt::SMessage& message : dialogs.messages)
            texts.push_back(message.text);
        return texts;
    }
    // The main window tells the list of every clipboard change.
    void ClipboardChanged() { manager.OnUpdateDate(EFormTarget::ListWindow, EFormEvent::ClipboardChanged); }
    void SetSpreadsheet(const std::string& dif, const std::string& text)
    {
        // Clearing first keeps formats from an earlier test step out of the clipboard the list
        // inspects.
        clipboard.Clear();
        clipboard.SetData(lf::sys::kClipboardDif, dif);
        clipboard.SetData(lf::sys::kClipboardText, text);
        // The list re-reads the clipboard only when told, as the main window tells it.
        ClipboardChanged();
    }
    void SetText(const std::string& text)
    {
        clipboard.Clear();
        // Plain text only, without a spreadsheet table, so items that need one refuse it.
        clipboard.SetData(lf::sys::kClipboardText, text);
        ClipboardChanged();
    }
    // The delimiter dialog answered: a separator chosen (nullptr: Tab), the custom text, then OK; Cancel
    // when OK refused or cancel is set.
    void AnswerDelimiter(const char* choice, const char* custom = ";", bool cancel = false)
    {
        dialogs.AnswerModal(
            [choice, custom, cancel](QDialog& dialog)
            {
                // The queued modal is the delimiter dialog, hence the cast.
                auto& form = static_cast<TCClipboardDelimiterFrm&>(dialog);
                if (cancel)
                    return static_cast<int>(lf::qt::mrCancel);
                if (choice && std::string(choice) == "Comma")
                    form.m_pCommaRadioButton()->setChecked(true);
                else if (choice && std::string(choice) == "Custom")
                    form.m_pCustomRadioButton()->setChecked(true);
                // The custom text is set whatever the choice; it counts only when Custom is
                // checked.
                form.m_pCustomEdit()->setText(custom);
                form.m_pOkBtnClick();
                // A refused OK leaves the result other than mrOk, so the dialog is answered as
                // cancelled; the blank-separator case relies on this.
                return form.result() == lf::qt::mrOk ? static_cast<int>(lf::qt::mrOk)
                                                     : static_cast<int>(lf::qt::mrCancel);
            });
    }

    std::unique_ptr<IExchangeFormats> formats = lf::MakeExchangeFormats();
    CDataStorage storage;
    lf::sys::MemoryClipboard clipboard;
    lf::test::ScriptedDialogs dialogs;
    CountingParser parser;
};

// --- Our own question sets ---

TEST_F(ListClipboardTest, CopiedQuestionsPasteBeforeTheActiveRowsQuestionEachWithItsUndoEntry)
{
    Open(4);
    const std::int32_t one = items.GetCategoryIDAt(items.FindCategoryIndexByName("One"));
    // A plain click on the first row, then a Ctrl click on the second, highlights both.
    Click(0, 0);
    Click(1, 0, Qt::ControlModifier);
    Button("m_CopyBtn");
    // The paste commands see the new content only after the notice.
    ClipboardChanged();
    // The copy is the program's own question-set markup in the plain-text format.
    EXPECT_NE(clipboard.Data(lf::sys::kClipboardText).find("<Lernfold"), std::string::npos);
    EXPECT_EQ(BookTexts(), (std::vector<std::string>{"Q1", "Q2", "Q3", "Q4"}));

    Click(2, 6); // the third question is the active row's
    // Cleared so only events caused by the paste are compared.
    sent.clear();
    const std::int32_t undoBefore = items.GetBackupItem().GetCount();
    Button("m_PasteBtn");
    // Both copies go in before Q3, in their copied order, and into Q3's chapter.
    EXPECT_EQ(BookTexts(), (std::vector<std::string>{"Q1", "Q2", "Q1", "Q2", "Q3", "Q4"}));
    EXPECT_EQ(items.GetItem(2)->GetCategoryID(), one);
    EXPECT_EQ(items.GetItem(3)->GetCategoryID(), one);
    // One undo entry per pasted question, so two Undo calls below remove both.
    EXPECT_EQ(items.GetBackupItem().GetCount(), undoBefore + 2);
    EXPECT_EQ(sent, (std::vector<EFormEvent>{EFormEvent::Refilter}));
    EXPECT_TRUE(dialogs.messages.empty());

    for (int i = 0; i < 2; ++i)
    {
        std::int32_t record = -1;
        bool refreshAll = false;
        ASSERT_TRUE(items.Undo(record, refreshAll));
    }
    EXPECT_EQ(BookTexts(), (std::vector<std::string>{"Q1", "Q2", "Q3", "Q4"}));
}

TEST_F(ListClipboardTest, PasteIntoGoesToTheViewedChapterAndPasteCopiesFromTheArchive)
{
    Open(2);
    const std::int32_t two = items.GetCategoryIDAt(items.FindCategoryIndexByName("Two"));
    Click(0, 0);
    Button("m_CopyBtn");
    const std::string set = clipboard.Data(lf::sys::kClipboardText);
    // Makes chapter Two the viewed one, where the paste-into command puts the questions.
    items.SetActiveCategory(two, true);
    MenuItem("Pasteinto1");
    EXPECT_EQ(BookTexts(), (std::vector<std::string>{"Q1", "Q2", "Q1"}));
    EXPECT_EQ(items.GetItem(2)->GetCategoryID(), two);

    // The archive is empty: the message, nothing pasted.
    dialogs.AnswerMessage(lf::qt::mrOk);
    MenuItem("m_pPasteFormArchiveMenuItem");
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Clipboard archive is empty!"}));
    // The archive entry carries the set copied above; clearing the clipboard next makes the
    // archive the only possible source.
    storage.GetClipboardArchive()->AddItem(SClipboardArchiveItem{"Q1", set, 1, 0.0, 1});
    clipboard.Clear();
    dialogs.AnswerModal(
        [](QDialog& dialog)
        {
            auto& archive = static_cast<Tm_pClipboardArchiveFrm&>(dialog);
            archive.FormShow();
            // The scripted dialog selects the first archive entry and answers OK.
            archive.ListView().setCurrentItem(archive.ListView().topLevelItem(0));
            return static_cast<int>(lf::qt::mrOk);
        });
    MenuItem("m_pPasteFormArchiveMenuItem");
    EXPECT_EQ(BookTexts(), (std::vector<std::string>{"Q1", "Q2", "Q1", "Q1"}));
    // Both queued answers, the message and the archive dialog, were consumed.
    EXPECT_TRUE(dialogs.AllAnswersUsed());
}

// --- Copies for other programs ---

TEST_F(ListClipboardTest, CopyAsSpreadsheetLinesIsExactAndCalcReadsTheSameCells)
{
    BookBuilder(items)
        .multipleChoice("He said \"hi\"", {"Yes", "No"}, 0)
        .explanation("line1\nline2")
        .multipleChoice("Capital of France?", {"Paris", "Rome"}, 0)
        .explanation("It lies on the Seine.");
    Open(0);
    Click(0, 0);
    Click(1, 0, Qt::ControlModifier);
    Button("m_CopyDropDownBtn");
    // Answered Yes to the confirmation about what this layout leaves out.
    dialogs.AnswerMessage(lf::qt::mrYes); // the other choices stay behind
    MenuItem("m_pEXCEL3MenuItem");
    Probe().CutCopyMenu()->hide();
    const std::string copy = clipboard.Data(lf::sys::kClipboardText);
    // The first line shows the quoting: the field with quotes is wrapped and its quotes doubled,
    // the explanation's line break stays inside quotes, and the row ends in \r\n.
    EXPECT_EQ(copy.substr(0, copy.find("\r\n") + 2), "\"He said \"\"hi\"\"\"\tYes\t\"line1\nline2\"\r\n");
    EXPECT_EQ(copy, ReadFixture("qax-copy.csv"));

    // The same text as Calc read it (kept as Calc wrote it back as comma-separated text).
    const CStringArray lines = SplitTextLines(ReadFixture("qax-copy-calc.csv"));
    std::vector<std::vector<std::string>> cells;
    for (std::int32_t i = 0; i < lines.GetSize(); ++i)
    {
        // Blank lines between rows carry no cells.
        if (lines[i].empty())
            continue;
        CStringArray fields;
        // The whole line array and index are passed so a quoted cell spanning lines comes back as
        // one field, here line1\r\nline2.
        ASSERT_TRUE(ParceCSVLine2(lines[i], lines, i, ",", &fields));
        cells.emplace_back();
        for (std::int32_t f = 0; f < fields.GetSize(); ++f)
            cells.back().push_back(fields[f]);
    }
    EXPECT_EQ(cells, (std::vector<std::vector<std::string>>{
                         {"He said \"hi\"", "Yes", "line1\r\nline2"},
                         {"Capital of France?", "Paris", "It lies on the Seine."}}));
}

struct CopyAsCase
{
    const char* item;
    const char* line;
};

TEST_F(ListClipboardTest, CopyAsItemsWriteTheirLayout)
{
    BookBuilder(items).multipleChoice("Q, \"one\"", {"A1", "B"}, 0).explanation("two\nlines");
    Open(0);
    Click(0, 0);
    // The two- and three-column items quote cells that hold commas, quotes or line breaks;
    // m_pFlashCardExchangeMenuItem writes them bare and turns the line break into two spaces.
    const CopyAsCase cases[] = {
        {"m_pEXCEL2MenuItem", "\"Q, \"\"one\"\"\"\tA1\r\n"},
        {"m_pEXCEL3MenuItem", "\"Q, \"\"one\"\"\"\tA1\t\"two\nlines\"\r\n"},
        {"m_pFlashCardExchangeMenuItem", "Q, \"one\"\tA1\ttwo  lines\r\n"},
        {"m_pQuizletMenuItem", "Q, \"one\"\tA1\r\n"},
    };
    for (const CopyAsCase& c : cases)
    {
        clipboard.Clear();
        // Answer B cannot go into any layout, so every item asks first.
        dialogs.AnswerMessage(lf::qt::mrYes); // answer B stays behind
        MenuItem(c.item);
        EXPECT_EQ(clipboard.Data(lf::sys::kClipboardText), c.line) << c.item;
    }
    // Copying leaves the book as it was.
    EXPECT_EQ(BookTexts().size(), 1u);
}

// A copy for another program says first what its lines cannot hold of the highlighted rows, counted as
// the export of the same layout counts it: No leaves the clipboard as it was, Yes copies.
TEST_F(ListClipboardTest, CopyAsItemsSayFirstWhatTheyLeaveOut)
{
    BookBuilder(items)
        .multipleChoice("Pick", {"right", "wrong"}, 0)
        .explanation("because")
        .trueFalse("Flat?", false)
        .multipleChoice("Alone", {"only"}, 0)
        .trueFalse("Not highlighted", true);
    Open(0);
    Click(0, 0);
    Click(1, 0, Qt::ControlModifier);
    Click(2, 0, Qt::ControlModifier);
    // losesExplanation is true for the two-column layouts, which have no cell for it.
    const struct
    {
        const char* item;
        bool losesExplanation;
        const char* copied;
    } cases[] = {
        {"m_pEXCEL2MenuItem", true, "Pick\tright\r\nAlone\tonly\r\n"},
        {"m_pEXCEL3MenuItem", false, "Pick\tright\tbecause\r\nAlone\tonly\t\r\n"},
        {"m_pFlashCardExchangeMenuItem", false, "Pick\tright\tbecause\r\nAlone\tonly\t\r\n"},
        {"m_pQuizletMenuItem", true, "Pick\tright\r\nAlone\tonly\r\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.item);
        // Known clipboard content, to show that No leaves it alone.
        SetText("before");
        dialogs.messages.clear();
        dialogs.AnswerMessage(lf::qt::mrNo);
        MenuItem(c.item);
        ASSERT_EQ(dialogs.messages.size(), 1u);
        const lf::qt::SMessage& asked = dialogs.messages[0];
        EXPECT_EQ(asked.kind, MsgKind::Confirmation);
        EXPECT_EQ(asked.buttons, lf::qt::MsgButtons::YesNo);
        // The True/False question of the row that is not highlighted is not counted.
        EXPECT_NE(asked.text.find("1 question left out: 1 True/False."), std::string::npos) << asked.text;
        EXPECT_NE(asked.text.find("1 question keeps only its first right answer, no other choice."),
                  std::string::npos)
            << asked.text;
        EXPECT_EQ(asked.text.find("1 question loses its explanation.") != std::string::npos,
                  c.losesExplanation)
            << asked.text;
        EXPECT_EQ(clipboard.Data(lf::sys::kClipboardText), "before");

        dialogs.AnswerMessage(lf::qt::mrYes);
        MenuItem(c.item);
        EXPECT_EQ(dialogs.messages.size(), 2u);
        EXPECT_EQ(clipboard.Data(lf::sys::kClipboardText), c.copied);
    }

    // A row that loses nothing is copied without a word.
    items.GetItem(2)->SetLayersStr("");
    // Ctrl clicks take rows 0 and 1 off the highlight, leaving only Alone, whose single answer and
    // missing explanation fit two columns.
    Click(0, 0, Qt::ControlModifier);
    Click(1, 0, Qt::ControlModifier);
    dialogs.messages.clear();
    MenuItem("m_pQuizletMenuItem");
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(clipboard.Data(lf::sys::kClipboardText), "Alone\tonly\r\n");
    EXPECT_TRUE(dialogs.AllAnswersUsed());
}

// Rows of which no line can be made (questions in the Trash, descriptions): each copy item says so and the
// clipboard keeps what it held; nothing is asked.
TEST_F(ListClipboardTest, CopyAsItemsOfRowsNoneOfWhichCanBeCopiedSaySoAndKeepTheClipboard)
{
    BookBuilder(items)
        .description("Read this first")
        .multipleChoice("Thrown away", {"right", "wrong"}, 0)
        .trashed()
        .multipleChoice("Kept", {"right", "wrong"}, 0);
    Open(0);
    const auto highlight = [this](std::int32_t chapter, const std::vector<int>& rows)
    {
        // Shows the chapter from its first row; the first click replaces any earlier highlight and
        // later ones add with Ctrl.
        items.SetActiveCategory(chapter, true);
        items.First();
        list->ReloadAll();
        bool first = true;
        for (int row : rows)
        {
            Click(row, 0, first ? Qt::KeyboardModifiers() : Qt::ControlModifier);
            first = false;
        }
    };
    const struct
    {
        const char* view;
        std::int32_t chapter;
        std::function<std::vector<int>()> rows;
        const char* leftOut;
    } views[] = {
        {"Trash", kTrashCategoryID, [] { return std::vector<int>{0}; },
         "1 question left out: 1 in the Trash."},
        {"descriptions", kAllCategoriesID, [] { return std::vector<int>{0}; },
         "1 question left out: 1 Description."},
    };
    for (const auto& v : views)
        for (const char* item :
             {"m_pEXCEL2MenuItem", "m_pEXCEL3MenuItem", "m_pFlashCardExchangeMenuItem", "m_pQuizletMenuItem"})
        {
            SCOPED_TRACE(std::string(v.view) + " " + item);
            highlight(v.chapter, v.rows());
            ASSERT_TRUE(items.GetGridListItem(0)->TestStatus(qsSelected));
            SetText("held before");
            dialogs.messages.clear();
            // Ok answers the information message.
            dialogs.AnswerMessage(lf::qt::mrOk);
            MenuItem(item);
            ASSERT_EQ(dialogs.messages.size(), 1u);
            const lf::qt::SMessage& told = dialogs.messages[0];
            EXPECT_EQ(told.kind, MsgKind::Information);
            EXPECT_EQ(told.buttons, lf::qt::MsgButtons::Ok);
            // rfind from position 0 is a starts-with test.
            EXPECT_EQ(told.text.rfind("Nothing was copied", 0), 0u) << told.text;
            EXPECT_NE(told.text.find(v.leftOut), std::string::npos) << told.text;
            EXPECT_EQ(clipboard.Data(lf::sys::kClipboardText), "held before");
        }
    EXPECT_TRUE(dialogs.AllAnswersUsed());
}

// Each copy item's lines come back as questions through the Paste button's delimiter dialog (Tab), as
// the README says; the Paste menu's spreadsheet items take a spreadsheet's own table only.
TEST_F(ListClipboardTest, CopyAsLinesComeBackThroughThePasteButtonsDelimiterDialog)
{
    BookBuilder(items)
        .chapter("One")
        .multipleChoice("Capital of France?", {"Paris", "Rome"}, 0)
        .explanation("It is on the Seine.");
    Open(0);
    const struct
    {
        const char* item;
        bool explanation;
    } cases[] = {
        {"m_pEXCEL2MenuItem", false},
        {"m_pEXCEL3MenuItem", true},
        {"m_pFlashCardExchangeMenuItem", true},
        {"m_pQuizletMenuItem", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.item);
        Click(0, 0);
        dialogs.AnswerMessage(lf::qt::mrYes); // what the lines leave out is said first
        MenuItem(c.item);
        // The copy reaches the paste commands only after the notice.
        ClipboardChanged();
        dialogs.messages.clear();
        dialogs.AnswerMessage(lf::qt::mrOk);
        // The two-column spreadsheet item refuses the copy, which holds lines but no spreadsheet
        // table.
        MenuItem("m_pExcel2PasteMenuItem");
        EXPECT_EQ(Messages(), std::vector<std::string>{"Incorrect clipboard format."});
        // Pointers from before the paste identify the new question wherever it was inserted.
        std::vector<const CBaseItem*> before;
        for (std::int32_t i = 0; i < items.GetCount(); ++i)
            before.push_back(items.GetItem(i));
        AnswerDelimiter(nullptr);
        Button("m_PasteBtn");
        ASSERT_EQ(items.GetCount(), static_cast<std::int32_t>(before.size()) + 1);
        CBaseItem* pasted = nullptr;
        for (std::int32_t i = 0; i < items.GetCount(); ++i)
            if (std::find(before.begin(), before.end(), items.GetItem(i)) == before.end())
                pasted = items.GetItem(i);
        ASSERT_NE(pasted, nullptr);
        EXPECT_EQ(pasted->GetQuestionText(), "Capital of France?");
        SAnswerItem* answer = nullptr;
        ASSERT_TRUE(pasted->GetAnswer(0, answer));
        EXPECT_EQ(answer->AnswerText, "Paris");
        // Only the three-column layouts carry the explanation back.
        EXPECT_EQ(pasted->GetGeneralFeedback(), c.explanation ? "It is on the Seine." : "");
        // Reloaded so the next round clicks on the current rows.
        list->ReloadAll();
    }
    EXPECT_TRUE(dialogs.AllAnswersUsed());
}

// --- Spreadsheet rows ---

TEST_F(ListClipboardTest, CalcRowsOfThreeColumnsPasteAsQuestionsBeforeTheActiveRow)
{
    Open(2);
    // Column 6 of row 1 makes Q2 the active row, so the three rows go in before it.
    Click(1, 6);
    sent.clear();
    SetSpreadsheet(ReadFixture("rows3.dif"), ReadFixture("rows3.txt"));
    Button("m_PasteBtn");
    EXPECT_EQ(BookTexts(),
              (std::vector<std::string>{"Q1", "Capital of France?", "He said \"hi\"", "2+2?", "Q2"}));
    CBaseItem* quoted = items.GetItem(2);
    // The explanation quoted over two lines keeps its \r\n.
    EXPECT_EQ(quoted->GetGeneralFeedback(), "line1\r\nline2");
    SAnswerItem* answer = nullptr;
    ASSERT_TRUE(quoted->GetAnswer(0, answer));
    EXPECT_EQ(answer->AnswerText, "Yes");
    EXPECT_EQ(items.GetItem(3)->GetGeneralFeedback(), "Arithmetic");
    EXPECT_EQ(sent, (std::vector<EFormEvent>{EFormEvent::Refilter}));
    EXPECT_TRUE(dialogs.messages.empty());
}

// A spreadsheet ends a row whose last cell is empty with the separator: the row is a question with an
// empty answer (or explanation), not a row of one field that makes nothing.
TEST_F(ListClipboardTest, SpreadsheetRowsWithAnEmptyLastCellPasteAsQuestions)
{
    Open(1);
    // The second row ends with the separator after an empty cell.
    SetSpreadsheet(DifOf(2, 2), "Sun?\tStar\nMoon?\t\n");
    Button("m_PasteBtn");
    std::vector<std::string> texts = BookTexts();
    // Sorted because this test checks which questions exist, not where they went.
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"Moon?", "Q1", "Sun?"}));
    for (std::int32_t i = 0; i < items.GetCount(); ++i)
        if (items.GetItem(i)->GetQuestionText() == "Moon?")
        {
            SAnswerItem* answer = nullptr;
            ASSERT_TRUE(items.GetItem(i)->GetAnswer(0, answer));
            EXPECT_EQ(answer->AnswerText, "");
        }
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(ListClipboardTest, FullRowsPasteFromTheirMenuItemAndFromThePasteButton)
{
    for (const char* command : {"m_pExcelLFDdV3PasteMenuItem", "m_PasteBtn"})
    {
        // Detached before destruction, as in the destructor, so each command gets a fresh list and
        // book.
        manager.SetListWindow(nullptr);
        list.reset();
        items.Clear();
        Open(1);
        SetSpreadsheet(ReadFixture("rows15.dif"), ReadFixture("rows15.txt"));
        if (std::string(command) == "m_PasteBtn")
            Button(command);
        else
            MenuItem(command);
        EXPECT_EQ(BookTexts(), (std::vector<std::string>{"Which are metals?", "Largest planet?", "Q1"}))
            << command;
        CBaseItem* metals = items.GetItem(0);
        // Layers, explanation, chapter and the third answer's right flag all come from the row's
        // columns.
        EXPECT_EQ(metals->GetLayersStr(), "1.1");
        EXPECT_EQ(metals->GetGeneralFeedback(), "Iron copper and tin are metals.");
        EXPECT_EQ(metals->GetCategoryID(), items.GetCategoryIDAt(items.FindCategoryIndexByName("Chemistry")));
        SAnswerItem* third = nullptr;
        ASSERT_TRUE(metals->GetAnswer(2, third));
        EXPECT_EQ(third->AnswerText, "Copper");
        EXPECT_EQ(third->Correct, "1");
        // The pasted rows create chapters by name when the book lacks them.
        EXPECT_GE(items.FindCategoryIndexByName("Space"), 0);
        EXPECT_TRUE(dialogs.messages.empty()) << command;
    }
}

TEST_F(ListClipboardTest, RowsPastedWithoutAnActiveRowAreAppendedInTheirOrder)
{
    Open(1);
    items.SetActiveCategory(items.GetCategoryIDAt(items.FindCategoryIndexByName("Two")), true);
    list->ReloadAll();
    // The empty chapter has no table, hence no active row.
    ASSERT_FALSE(Probe().HasTable());
    SetText("A?;1\nB?;2\nC?;3\n");
    AnswerDelimiter("Custom");
    MenuItem("m_pQuizletPasteMenuItem");
    EXPECT_EQ(BookTexts(), (std::vector<std::string>{"Q1", "A?", "B?", "C?"}));
}

struct MessageCase
{
    const char* name;
    const char* command;
    // More than 0 puts a DIF header of that width beside the text; textColumns is how many cells
    // each text row holds.
    int difColumns; // 0: plain text only
    int textColumns;
    const char* message;
};

class ListClipboardMessages : public ListClipboardTest, public ::testing::WithParamInterface<MessageCase>
{
};

TEST_P(ListClipboardMessages, NameTheMismatchAndPasteNothing)
{
    const MessageCase& c = GetParam();
    Open(1);
    std::string text;
    // Two identical rows; textColumns 3 gives c0\tc1\tc2\n twice.
    for (int row = 0; row < 2; ++row)
    {
        for (int col = 0; col < c.textColumns; ++col)
            text += (col ? "\tc" : "c") + std::to_string(col);
        text += "\n";
    }
    if (c.difColumns > 0)
        SetSpreadsheet(DifOf(c.difColumns, 2), text);
    else
        SetText(text);
    dialogs.AnswerMessage(lf::qt::mrOk);
    if (std::string(c.command) == "m_PasteBtn")
        Button(c.command);
    else
        MenuItem(c.command);
    EXPECT_EQ(Messages(), (std::vector<std::string>{c.message}));
    EXPECT_EQ(dialogs.messages.at(0).kind, MsgKind::Information);
    EXPECT_EQ(BookTexts(), (std::vector<std::string>{"Q1"}));
    // No event was sent, so nothing was pasted or refiltered.
    EXPECT_TRUE(sent.empty());
}

// Each case's name field becomes the test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListClipboardMessages,
    ::testing::Values(
        MessageCase{"QAXWithTwoColumns", "m_pExcel3PasteMenuItem", 2, 2,
                    "Incorrect column count. Use the correct column count."},
        MessageCase{"QAWithThreeColumns", "m_pExcel2PasteMenuItem", 3, 3,
                    "Incorrect column count. Use the correct column count."},
        MessageCase{"FullRowsWithThreeColumns", "m_pExcelLFDdV3PasteMenuItem", 3, 3,
                    "Incorrect column count. Look at the example file - Lernfold_Excel_Import_Format.xls for "
                    "the Lernfold v3 format"},
        MessageCase{"QAFromPlainText", "m_pExcel2PasteMenuItem", 0, 2, "Incorrect clipboard format."},
        MessageCase{"PasteItemFromPlainText", "m_pPasteMenuItem", 0, 2, "Incorrect clipboard format."},
        MessageCase{"PasteIntoFromASpreadsheet", "Pasteinto1", 2, 2, "Incorrect clipboard format."},
        MessageCase{"QuizletFromASpreadsheet", "m_pQuizletPasteMenuItem", 2, 2,
                    "Incorrect clipboard format."},
        MessageCase{"PasteButtonWithFourColumns", "m_PasteBtn", 4, 4, "Unknown clipboard format."}),
    [](const ::testing::TestParamInfo<MessageCase>& info) { return std::string(info.param.name); });

// --- Delimited lines ---

struct DelimitedCase
{
    const char* name;
    const char* command;
    const char* text;
    // Queues the delimiter dialog's answer before the command runs.
    std::function<void(ListClipboardTest&)> answer;
    std::vector<std::string> book;
    std::vector<std::string> messages;
};

class ListDelimitedPaste : public ListClipboardTest, public ::testing::WithParamInterface<DelimitedCase>
{
public:
    using ListClipboardTest::AnswerDelimiter;
};

TEST_P(ListDelimitedPaste, SplitsLinesAtTheChosenSeparator)
{
    const DelimitedCase& c = GetParam();
    Open(1);
    SetText(c.text);
    c.answer(*this);
    // One Ok answer per message the case expects.
    for (std::size_t i = 0; i < c.messages.size(); ++i)
        dialogs.AnswerMessage(lf::qt::mrOk);
    if (std::string(c.command) == "m_PasteBtn")
        Button(c.command);
    else
        MenuItem(c.command);
    EXPECT_EQ(BookTexts(), c.book);
    EXPECT_EQ(Messages(), c.messages);
    EXPECT_TRUE(dialogs.AllAnswersUsed());
}

// The first line has three fields, the second two.
const char* const kSemicolonLines = "Sun?;Star;Hot\nMoon?;Satellite\n";

// Tab splits nothing in these lines and gives one field per line; a cancel or refused blank
// separator from the Paste button ends in the unknown-format message, while
// m_pQuizletPasteMenuItem stays silent on cancel; a custom separator is used with its blanks.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListDelimitedPaste,
    ::testing::Values(
        DelimitedCase{"CustomSemicolon",
                      "m_PasteBtn",
                      kSemicolonLines,
                      [](ListClipboardTest& t)
                      { static_cast<ListDelimitedPaste&>(t).AnswerDelimiter("Custom"); },
                      {"Sun?", "Moon?", "Q1"},
                      {}},
        DelimitedCase{"TabFindsOneField",
                      "m_PasteBtn",
                      kSemicolonLines,
                      [](ListClipboardTest& t)
                      { static_cast<ListDelimitedPaste&>(t).AnswerDelimiter(nullptr); },
                      {"Q1"},
                      {"Unknown clipboard format."}},
        DelimitedCase{"CancelFromPaste",
                      "m_PasteBtn",
                      kSemicolonLines,
                      [](ListClipboardTest& t)
                      { static_cast<ListDelimitedPaste&>(t).AnswerDelimiter(nullptr, ";", true); },
                      {"Q1"},
                      {"Unknown clipboard format."}},
        DelimitedCase{"CancelFromQuizletSaysNothing",
                      "m_pQuizletPasteMenuItem",
                      kSemicolonLines,
                      [](ListClipboardTest& t)
                      { static_cast<ListDelimitedPaste&>(t).AnswerDelimiter(nullptr, ";", true); },
                      {"Q1"},
                      {}},
        DelimitedCase{"TwoBlanksRefused",
                      "m_PasteBtn",
                      kSemicolonLines,
                      [](ListClipboardTest& t)
                      { static_cast<ListDelimitedPaste&>(t).AnswerDelimiter("Custom", "  "); },
                      {"Q1"},
                      {"Custom delimiter is empty!", "Unknown clipboard format."}},
        DelimitedCase{"BlanksAroundACustomSeparatorAreKept",
                      "m_pQuizletPasteMenuItem",
                      "Sun? ; Star\n",
                      [](ListClipboardTest& t)
                      { static_cast<ListDelimitedPaste&>(t).AnswerDelimiter("Custom", " ; "); },
                      {"Sun?", "Q1"},
                      {}},
        DelimitedCase{"CommaQuizlet",
                      "m_pQuizletPasteMenuItem",
                      "Sun?,Star\n",
                      [](ListClipboardTest& t)
                      { static_cast<ListDelimitedPaste&>(t).AnswerDelimiter("Comma"); },
                      {"Sun?", "Q1"},
                      {}}),
    [](const ::testing::TestParamInfo<DelimitedCase>& info) { return std::string(info.param.name); });

TEST_F(ListClipboardTest, DelimiterDialogShowsTheClipboardAndRefusesABlankCustomSeparator)
{
    SetText("a;b\n");
    // Built directly with no parent and no list, to check its own defaults and checks.
    TCClipboardDelimiterFrm dialog(nullptr);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Clipboard content");
    EXPECT_EQ(dialog.size(), QSize(504, 433));
    EXPECT_TRUE(dialog.m_pTabRadioButton()->isChecked());
    EXPECT_EQ(dialog.m_pCustomEdit()->text().toStdString(), ";");
    // Tab is checked by default, so the separator is a tab even though the custom box holds ;.
    EXPECT_EQ(dialog.Separator(), "\t");
    dialog.show();
    EXPECT_EQ(dialog.m_pClipboardMemo()->toPlainText().toStdString(), "a;b\n");
    EXPECT_TRUE(dialog.m_pClipboardMemo()->isReadOnly());
    dialog.m_pCustomRadioButton()->setChecked(true);
    dialog.m_pCustomEdit()->setText("  ");
    dialogs.AnswerMessage(lf::qt::mrOk);
    // A blank custom separator is refused with a warning and the dialog stays open.
    dialog.m_pOkBtnClick();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Custom delimiter is empty!"}));
    EXPECT_EQ(dialogs.messages.at(0).kind, MsgKind::Warning);
    dialog.m_pCustomEdit()->setText(" ; ");
    // Blanks around the separator are kept, not trimmed.
    EXPECT_EQ(dialog.Separator(), " ; ");
    dialog.m_pOkBtnClick();
    EXPECT_EQ(dialog.result(), lf::qt::mrOk);
    EXPECT_FALSE(dialog.isVisible());
}

// --- Rich text ---

TEST_F(ListClipboardTest, ParseHandsRichTextToTheMainWindowsParser)
{
    Open(1);
    MenuItem("m_pParsePasteMenuItem");
    // With no rich text on the clipboard nothing reaches the parser.
    EXPECT_EQ(parser.parses, 0); // nothing on the clipboard
    clipboard.SetData(lf::sys::kClipboardHtml, "<p>1. Q?</p>");
    MenuItem("m_pParsePasteMenuItem");
    EXPECT_EQ(parser.parses, 1);
    // A cancelled preview parses nothing; an accepted one parses once.
    dialogs.AnswerModal(lf::qt::mrCancel);
    MenuItem("m_pParsePasteWithPreviewMenuItem");
    EXPECT_EQ(parser.parses, 1);
    dialogs.AnswerModal(lf::qt::mrOk);
    MenuItem("m_pParsePasteWithPreviewMenuItem");
    EXPECT_EQ(parser.parses, 2);
    EXPECT_EQ(dialogs.modalWindows.size(), 2u);
    EXPECT_TRUE(dialogs.messages.empty());
}

// --- Without a storage the commands only log ---

TEST_F(ListClipboardTest, CommandsWithoutAStorageOnlyLog)
{
    Open(1);
    // Both services removed, so the cut below has nothing to write to.
    list->SetClipboardServices(nullptr, nullptr);
    Click(0, 0);
    Button("m_CutBtn");
    EXPECT_EQ(BookTexts(), (std::vector<std::string>{"Q1"}));
    EXPECT_NE(session.env.LogText().find("Tm_ListFrm - the clipboard commands have no book storage"),
              std::string::npos);
}

} // namespace
