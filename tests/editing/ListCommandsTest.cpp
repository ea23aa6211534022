// The commands of the list window's bars on a collection of its own, every dialog scripted: find and
// its fallbacks, Power Search, Delete Rows, Empty Trash, Undo and Redo, Renumber, the font and picture
// tools, Remove Duplicates, the kind menu and the multi-change controls.
#include "editing/FilterExfrm.h"
#include "editing/rules/PowerSearch.h"
#include "model/collection/SearchQueryText.h"
#include "tests/editing/ListWindowTestSupport.h"

#include "model/collection/Itemsarray.h"
#include "model/items/Datatypes.h"
#include "tests/model/BookBuilder.h"
#include "tests/support/qt/ScriptedDialogs.h"
#include "windows/BookReworks.h"
#include "windows/Managerfrm.h"
#include "windows/QuestionCommands.h"
#include "windows/dialogs/MoveToTrashAskDlg.h"
#include "windows/dialogs/Renumberdlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using lf::list::EPowerSearchRow;
using lf::test::BookBuilder;
using lf::test::BookSession;
using lf::test::ScriptedDialogs;

namespace
{

// The main window's reworks, each call written down with its flag.
class RecordingReworks final : public IBookReworks
{
public:
    // Records a bare "fonts", since the font rework takes no selected-only flag; the font and
    // picture test expects it first in the recorded calls.
    void NormalizeFontsOfSelectedItems() override { calls.push_back("fonts"); }
    void ConvertBmpImagesToPng(bool selectedOnly) override { calls.push_back(Call("png", selectedOnly)); }
    // Records "scale selected" or "scale all" and reports success; the tools test highlights rows,
    // so it expects the "selected" form.
    bool ScaleUnscaledImages(bool selectedOnly) override
    {
        calls.push_back(Call("scale", selectedOnly));
        return true;
    }
    bool SymbolsToImages(bool selectedOnly) override
    {
        calls.push_back(Call("symbols", selectedOnly));
        return true;
    }
    // Builds the recorded text from the name and the flag: Call("png", true) gives "png selected"
    // and Call("png", false) gives "png all".
    static std::string Call(const char* name, bool selectedOnly)
    {
        return std::string(name) + (selectedOnly ? " selected" : " all");
    }
    // Holds the calls in the order the list window made them; tests compare the whole vector, so
    // both order and count matter.
    std::vector<std::string> calls;
};

// Adds the scripted dialogs, the recording reworks and small helpers to the list window fixture,
// whose list, items, sent events and probe the tests use directly.
class ListCommandsTest : public lf::test::ListWindowFixture
{
protected:
    // The book in the Edit phase (or the phase given), the main window's reworks behind the list.
    void Open(const std::function<void(BookBuilder&)>& fill, EPhase phase = EPhase::Edit)
    {
        // Attaches the recording reworks after the base Open has set up the list, so a test that
        // opens the book again, as Renumber does once per case, gets them again.
        ListWindowFixture::Open(phase, fill);
        list->SetBookReworks(&reworks);
    }
    // Five questions in chapter One, each with two choices, the first correct, and layer "1.1", so
    // rows 0 to 4 read apple, banana, cherry, damson, elder.
    static void Fruits(BookBuilder& book)
    {
        book.chapter("One");
        for (const char* fruit : {"apple", "banana", "cherry", "damson", "elder"})
            book.multipleChoice(fruit, {"a", "b"}, 0).layer("1.1");
    }
    // Puts the view on a chapter (or the Trash) and reloads the list, as the main window does.
    void View(std::int32_t chapter)
    {
        // Sets the active category first, moves the current question to the first one, and only
        // then reloads the list, so the list shows the new view.
        items.SetActiveCategory(chapter, true);
        items.First();
        list->ReloadAll();
    }

    void Press(const char* button) { Control<QAbstractButton>(button)->click(); }
    std::string Cell(int row, int col) const { return Text(row, col); }
    // Counts the rows the model holds, which are only those of the current view and search, not
    // the whole book.
    int Rows() const { return Probe().Model().rowCount(); }
    // Reads the question column of every shown row, in row order.
    std::vector<std::string> Listed() const
    {
        std::vector<std::string> texts;
        for (int row = 0; row < Rows(); ++row)
            texts.push_back(Cell(row, lf::list::lcQuestion));
        return texts;
    }
    // Highlights the rows in the row-number column: the first alone, the others added with Ctrl.
    void SelectRows(const std::vector<int>& rows)
    {
        // The first click is plain, so it drops any earlier highlight, and each later click adds
        // its row with Ctrl: {1, 3} highlights rows 1 and 3 only.
        bool first = true;
        for (int row : rows)
        {
            Click(row, 0, first ? Qt::KeyboardModifiers() : Qt::ControlModifier);
            first = false;
        }
    }
    // An empty text is also a search: it lists every question of the view again.
    void Find(const char* text)
    {
        Control<QLineEdit>("m_FindStr")->setText(text);
        Press("m_FindBtn");
    }
    // Collects the texts of the messages in the order they were shown, so a test can compare the
    // whole sequence.
    std::vector<std::string> MessageTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& message : dialogs.messages)
            texts.push_back(message.text);
        return texts;
    }

    // Answers that tests queue with AnswerMessage and AnswerModal are used in order;
    // AllAnswersUsed checks that none is left over.
    ScriptedDialogs dialogs;
    RecordingReworks reworks;
};

// The information notice that the find tests and the Power Search test expect when nothing
// matches.
constexpr const char* kNoMatch = "Your search text does not appear in any of the questions.";

// --- Find ---

TEST_F(ListCommandsTest, FindListsTheMatchesAndTellsTheMainWindowToShowTheQuestion)
{
    Open(Fruits);
    // Of the five fruits only banana contains "an", so one row is left, the current question
    // becomes that row, and ShowLast is the only event the main window gets.
    Find("an");
    EXPECT_EQ(Listed(), (std::vector<std::string>{"banana"}));
    EXPECT_EQ(items.GetCurrentItem(), items.GetGridListItem(0));
    EXPECT_EQ(Probe().ActiveRow(), 0);
    EXPECT_EQ(sent, (std::vector<EFormEvent>{EFormEvent::ShowLast}));
    EXPECT_FALSE(Probe().IsLoadingPanelVisible());
    EXPECT_TRUE(dialogs.messages.empty());
    // Enter in the find box runs the same search.
    Control<QLineEdit>("m_FindStr")->setText("er");
    QTest::keyClick(Control<QLineEdit>("m_FindStr"), Qt::Key_Return);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"cherry", "elder"}));
}

TEST_F(ListCommandsTest, FindWithoutAMatchKeepsTheRowsAndPutsTheOldTextBack)
{
    Open(Fruits);
    Find("an");
    ASSERT_EQ(Rows(), 1);
    // The answer is queued before the search, because the no-match notice comes up while Find
    // runs.
    dialogs.AnswerMessage(lf::qt::mrOk);
    Find("zebra");
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{kNoMatch});
    EXPECT_EQ(dialogs.messages[0].kind, lf::qt::MsgKind::Information);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"banana"}));
    // The box holds the text of the search still in force, "an", and not the failed "zebra".
    EXPECT_EQ(Control<QLineEdit>("m_FindStr")->text(), "an");
}

TEST_F(ListCommandsTest, FindInAnEmptyChapterViewSaysSoOnceAndClearsTheSearch)
{
    Open(
        [](BookBuilder& b)
        {
            Fruits(b);
            b.chapter("Empty");
        });
    // An empty chapter: zero rows before any search.
    View(items.GetCategoryIDAt(items.FindCategoryIndexByName("Empty")));
    ASSERT_EQ(Rows(), 0);
    dialogs.AnswerMessage(lf::qt::mrOk);
    // The only-marked box is ticked first, so the test can show that a failed search in an empty
    // view also unticks it and clears markedOnly in the filter.
    Control<QCheckBox>("m_SelectedChek")->setChecked(true);
    Find("apple");
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{kNoMatch});
    EXPECT_EQ(Control<QLineEdit>("m_FindStr")->text(), "");
    EXPECT_FALSE(Control<QCheckBox>("m_SelectedChek")->isChecked());
    EXPECT_EQ(items.GetFilterOptions().searchText, "");
    EXPECT_EQ(items.GetFilterOptions().markedOnly, 0);
}

TEST_F(ListCommandsTest, OnlyMarkedNarrowsTheSearchAndResetSearchListsEverything)
{
    Open(
        [](BookBuilder& b)
        {
            Fruits(b);
            // apple and apricot both contain "ap", and only apricot is marked, so ticking the box
            // leaves apricot alone; after ResetSearch all six questions show again.
            b.multipleChoice("apricot", {"a"}, 0).marked();
        });
    Control<QLineEdit>("m_FindStr")->setText("ap");
    Press("m_SelectedChek"); // ticking the box is the find command
    EXPECT_EQ(Listed(), (std::vector<std::string>{"apricot"}));
    list->ResetSearch(true);
    EXPECT_EQ(Rows(), 6);
    EXPECT_EQ(Control<QLineEdit>("m_FindStr")->text(), "");
    EXPECT_FALSE(Control<QCheckBox>("m_SelectedChek")->isChecked());
}

// Rows highlighted, then a search: the rows it hides lose their highlight, so when they show again they
// come back plain and the commands act on the rows shown highlighted only.
TEST_F(ListCommandsTest, RowsASearchHidComeBackWithoutTheirHighlight)
{
    Open(Fruits);
    // All five rows are highlighted, then "e" hides banana and damson, which both lack an e.
    ASSERT_TRUE(list->SelectAllRows());
    Find("e");
    ASSERT_EQ(Listed(), (std::vector<std::string>{"apple", "cherry", "elder"}));
    EXPECT_EQ(Selected(), "111");
    Find("");
    ASSERT_EQ(Rows(), 5);
    // After the empty search, the highlight is left on rows 0, 2 and 4 only, so Delete Rows with
    // Yes trashes apple, cherry and elder and nothing else.
    EXPECT_EQ(Selected(), "10101");
    dialogs.AnswerModal(TCMoveQuestionToRecycleBinAskDlg::kYes);
    Press("m_DeleteRecordsBtn");
    std::vector<std::string> trashed;
    // Walks every question of the book by index, whether or not it is shown, and keeps the trashed
    // ones.
    for (std::int32_t i = 0; i < items.GetCount(); ++i)
        if (items.GetItem(i)->TestStatus(qsInTrash))
            trashed.push_back(items.GetItem(i)->GetQuestionText());
    EXPECT_EQ(trashed, (std::vector<std::string>{"apple", "cherry", "elder"}));
    EXPECT_TRUE(dialogs.AllAnswersUsed());
}

// After the chapter view changes, the find box shows the search still in force, a Power Search's query
// too: an empty box lists every question of the view, and Search on the box lists what is shown.
TEST_F(ListCommandsTest, TheFindBoxShowsTheSearchInForceAfterTheViewChanges)
{
    // Chapter One holds two (2 choices) and three (3); chapter Two holds four (4) and also two
    // (2); every question has one correct answer.
    Open(
        [](BookBuilder& b)
        {
            b.chapter("One");
            b.multipleChoice("two", {"a", "b"}, 0);
            b.multipleChoice("three", {"a", "b", "c"}, 0);
            b.chapter("Two");
            b.multipleChoice("four", {"a", "b", "c", "d"}, 0);
            b.multipleChoice("also two", {"a", "b"}, 0);
        });
    const std::int32_t two = items.GetCategoryIDAt(items.FindCategoryIndexByName("Two"));
    // Each query with whether it finds anything: choices>2 finds three and four, correct=1 with
    // text two finds two and also two, choices!2 finds three and four, tw finds two and also two.
    const std::pair<const char*, bool> queries[] = {
        {"?number of answer choices>2?", true}, {"?number of correct answers=1?two", true},
        {"?number of answer choices!2?", true}, {"tw", true},
        {"?empty answer choices?", false}, // finds nothing: says so, and no search stays
    };
    for (const auto& [query, finds] : queries)
    {
        SCOPED_TRACE(query);
        // Each query starts from the all-chapters view, so the previous query's chapter view does
        // not carry over.
        View(kAllCategoriesID);
        if (!finds)
            dialogs.AnswerMessage(lf::qt::mrOk);
        Find(query);
        // The view moves to chapter Two and then back to all chapters; each time the box must show
        // the search in force, and searching its text again must list the same rows and leave the
        // box unchanged.
        for (const std::int32_t chapter : {two, kAllCategoriesID})
        {
            View(chapter);
            const std::string box = Control<QLineEdit>("m_FindStr")->text().toStdString();
            const std::vector<std::string> shown = Listed();
            if (box.empty())
            {
                // An empty box means no search is in force, so every question of the view shows.
                EXPECT_EQ(Rows(), items.GetSequenceCount()) << "rows under an empty box";
            }
            Find(box.c_str());
            EXPECT_EQ(Listed(), shown) << box;
            EXPECT_EQ(Control<QLineEdit>("m_FindStr")->text().toStdString(), box);
        }
    }
    EXPECT_TRUE(dialogs.AllAnswersUsed());
}

// The text of the search in force, searched again, is that search.
TEST(SearchQueryText, EachQueryComesBackAsItWasSearched)
{
    // A bare collection with no window: the query text is rebuilt from the filter options alone.
    BookSession session;
    BookBuilder(session.items).chapter("One").multipleChoice("Sun", {"star", "planet"}, 0);
    session.items.SetCurrentMode(EPhase::Edit, true);
    for (const char* query : {"", "sun", "?number of correct answers=1?", "?number of correct answers!0?",
                              "?number of answer choices>1?", "?number of answer choices<3?sun",
                              "?duplicate questions?", "?special characters?", "?empty answer choices?"})
    {
        // After each search, SearchQueryText must give back exactly the query searched, the empty
        // one included.
        session.items.Search(query, false, false, true, true, true, true);
        EXPECT_EQ(SearchQueryText(session.items.GetFilterOptions()), query);
    }
}

// --- Power Search ---

TEST(PowerSearchQuery, EachRowGivesItsQueryText)
{
    // One case per Power Search row: the comparison index, the typed value and the query text
    // expected.
    struct SCase
    {
        EPowerSearchRow row;
        int comparison;
        std::string value;
        std::string query;
    };
    // The cases show the comparison indexes: 0 writes "=", 1 "!", 2 ">", 3 "<", and -1 writes
    // nothing; the empty, duplicate and special character rows ignore the value, as the "9" shows.
    const std::vector<SCase> cases = {
        {EPowerSearchRow::CorrectAnswers, 0, "1", "?number of correct answers=1?"},
        {EPowerSearchRow::CorrectAnswers, 2, "2", "?number of correct answers>2?"},
        {EPowerSearchRow::AnswerChoices, 1, "3", "?number of answer choices!3?"},
        // The value goes as typed; no comparison chosen writes no operator.
        {EPowerSearchRow::AnswerChoices, 3, " x ", "?number of answer choices< x ?"},
        {EPowerSearchRow::CorrectAnswers, -1, "4", "?number of correct answers4?"},
        {EPowerSearchRow::EmptyAnswers, 0, "9", "?empty answer choices?"},
        {EPowerSearchRow::DuplicateQuestions, 0, "", "?duplicate questions?"},
        {EPowerSearchRow::SpecialCharacters, 0, "", "?special characters?"},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(lf::list::PowerSearchQuery(c.row, c.comparison, c.value), c.query) << c.query;
}

TEST_F(ListCommandsTest, PowerSearchPutsTheQueryOfTheChosenRowIntoTheFindBoxAndSearches)
{
    // All four questions have one correct answer; three marked and four are the marked ones, so
    // only-marked narrows every search to those two.
    Open(
        [](BookBuilder& b)
        {
            b.chapter("One");
            b.multipleChoice("two", {"a", "b"}, 0);
            b.multipleChoice("three", {"a", "b", "c"}, 0);
            b.multipleChoice("three marked", {"a", "b", "c"}, 0).marked();
            b.multipleChoice("four", {"a", "b", "c", "d"}, 0).marked();
        });
    struct SCase
    {
        EPowerSearchRow row;
        int comparison;
        const char* value;
        bool onlyMarked;
        std::string query;
        std::vector<std::string> listed;
    };
    // For example, choices!3 lists two and four, and with only-marked just four, while correct<1
    // and special characters match nothing and bring the no-match notice.
    const std::vector<SCase> cases = {
        {EPowerSearchRow::AnswerChoices, 1, "3", false, "?number of answer choices!3?", {"two", "four"}},
        {EPowerSearchRow::AnswerChoices, 1, "3", true, "?number of answer choices!3?", {"four"}},
        {EPowerSearchRow::AnswerChoices,
         2,
         "2",
         false,
         "?number of answer choices>2?",
         {"three", "three marked", "four"}},
        {EPowerSearchRow::CorrectAnswers,
         0,
         "1",
         false,
         "?number of correct answers=1?",
         {"two", "three", "three marked", "four"}},
        {EPowerSearchRow::CorrectAnswers, 3, "1", true, "?number of correct answers<1?", {}},
        {EPowerSearchRow::SpecialCharacters, 0, "", false, "?special characters?", {}},
    };
    for (const SCase& c : cases)
    {
        // Each case starts with no search in force, so one case's filter cannot narrow the next.
        list->ResetSearch(true);
        Control<QCheckBox>("m_SelectedChek")->setChecked(c.onlyMarked);
        // The scripted answer plays the dialog: it clicks the case's row, and for the count rows
        // it picks the comparison, types the value and presses that row's search button.
        dialogs.AnswerModal(
            [&c](QDialog& shown)
            {
                auto& filter = static_cast<Tm_pFilterExFrm&>(shown);
                QRadioButton* button = filter.RadioButtonOf(c.row);
                button->click();
                // A row that searches at once has already set the dialog's result with the click.
                if (lf::list::SearchesAtOnce(c.row))
                    return shown.result(); // one click closed the dialog
                const bool correct = c.row == EPowerSearchRow::CorrectAnswers;
                shown
                    .findChild<QComboBox*>(correct ? "m_pCorrectAnswersTypeComboBox"
                                                   : "m_pAnswerChoicesTypeComboBox")
                    ->setCurrentIndex(c.comparison);
                shown.findChild<QLineEdit*>(correct ? "m_pCorrectAnswersValue" : "m_pAnswerChoicesValue")
                    ->setText(c.value);
                shown.findChild<QPushButton*>(correct ? "m_pCorrectAnswersBtn" : "m_pAnswerChoicesBtn")
                    ->click();
                return shown.result();
            });
        // Only the cases expected to find nothing get an Ok queued for the no-match notice.
        if (c.listed.empty())
            dialogs.AnswerMessage(lf::qt::mrOk);
        Press("m_pFilterExBtn");
        if (c.listed.empty())
        {
            // Nothing matched: the message, the filter before, and its text back in the box.
            EXPECT_EQ(dialogs.messages.back().text, kNoMatch) << c.query;
            EXPECT_EQ(Control<QLineEdit>("m_FindStr")->text(), "") << c.query;
            // The filter stays as it was before, with no problem kind, because ResetSearch cleared
            // it at the start of the case.
            EXPECT_EQ(items.GetFilterOptions().problemKind, 0) << c.query;
            continue;
        }
        EXPECT_EQ(Control<QLineEdit>("m_FindStr")->text().toStdString(), c.query);
        EXPECT_EQ(Listed(), c.listed) << c.query;
    }
    EXPECT_TRUE(dialogs.AllAnswersUsed());
}

TEST_F(ListCommandsTest, PowerSearchCancelChangesNothing)
{
    Open(Fruits);
    Find("an");
    // Inside the dialog: clicking the choices row enables only that row's value field, the result
    // is still 0, and Cancel closes it.
    dialogs.AnswerModal(
        [](QDialog& shown)
        {
            auto& filter = static_cast<Tm_pFilterExFrm&>(shown);
            // Only the count row clicked is open for a value.
            filter.RadioButtonOf(EPowerSearchRow::AnswerChoices)->click();
            EXPECT_TRUE(shown.findChild<QLineEdit*>("m_pAnswerChoicesValue")->isEnabled());
            EXPECT_FALSE(shown.findChild<QLineEdit*>("m_pCorrectAnswersValue")->isEnabled());
            EXPECT_EQ(shown.result(), 0);
            shown.findChild<QPushButton*>("m_pCancelBtn")->click();
            return shown.result();
        });
    // A copy of the events sent so far, so the test can show that Cancel sent nothing to the main
    // window.
    const std::vector<EFormEvent> before = sent;
    Press("m_pFilterExBtn");
    EXPECT_EQ(Control<QLineEdit>("m_FindStr")->text(), "an");
    EXPECT_EQ(Listed(), (std::vector<std::string>{"banana"}));
    EXPECT_EQ(sent, before);
}

TEST(PowerSearchDialog, StartsOnTheCorrectAnswersRowWithEquals)
{
    ScriptedDialogs dialogs;
    // The dialog on its own, outside the list window, checked for its starting state.
    Tm_pFilterExFrm dialog;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Filter preferences");
    // Fixed at 208 high and at least 420 wide; it starts on the correct answers row with "equals",
    // and the choices comparison list holds four entries and is disabled.
    EXPECT_EQ(dialog.height(), 208);
    EXPECT_GE(dialog.width(), 420);
    EXPECT_TRUE(dialog.RadioButtonOf(EPowerSearchRow::CorrectAnswers)->isChecked());
    EXPECT_EQ(dialog.findChild<QComboBox*>("m_pCorrectAnswersTypeComboBox")->currentText(), "equals");
    EXPECT_EQ(dialog.findChild<QComboBox*>("m_pAnswerChoicesTypeComboBox")->count(), 4);
    EXPECT_FALSE(dialog.findChild<QComboBox*>("m_pAnswerChoicesTypeComboBox")->isEnabled());
    // The starting state already gives a full query, equals 1 correct answer.
    EXPECT_EQ(dialog.Query(), "?number of correct answers=1?");
    // Escape closes the dialog with the cancel result.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), Tm_pFilterExFrm::kCancel);
}

// --- Delete Rows, Empty Trash ---

TEST_F(ListCommandsTest, DeleteRowsAsksAndMovesTheSelectedRowsToTheTrash)
{
    Open(Fruits);
    // Rows 1 and 3, banana and damson, are highlighted.
    SelectRows({1, 3});
    // No: nothing moves.
    dialogs.AnswerModal(TCMoveQuestionToRecycleBinAskDlg::kNo);
    Press("m_DeleteRecordsBtn");
    EXPECT_EQ(items.GetTrashCount(), 0);
    EXPECT_TRUE(sent.empty());
    // With Yes both rows go to the Trash and ItemsDeleted is sent once; the two presses opened the
    // modal ask dialog twice.
    dialogs.AnswerModal(TCMoveQuestionToRecycleBinAskDlg::kYes);
    Press("m_DeleteRecordsBtn");
    EXPECT_EQ(items.GetTrashCount(), 2);
    EXPECT_EQ(sent, (std::vector<EFormEvent>{EFormEvent::ItemsDeleted}));
    EXPECT_EQ(dialogs.modalWindows.size(), 2u);
}

TEST_F(ListCommandsTest, DeleteRowsInTheTrashDeletesForGoodAndShowsAllWhenItEmpties)
{
    // Five fruits plus two questions already in the Trash.
    Open(
        [](BookBuilder& b)
        {
            Fruits(b);
            b.multipleChoice("old", {"a"}, 0).trashed();
            b.multipleChoice("older", {"a"}, 0).trashed();
        });
    View(kTrashCategoryID);
    ASSERT_EQ(Rows(), 2);
    SelectRows({0});
    // In the Trash view, Delete Rows asks with a plain message rather than the modal dialog, and
    // Yes deletes for good.
    dialogs.AnswerMessage(lf::qt::mrYes);
    Press("m_DeleteRecordsBtn");
    EXPECT_EQ(dialogs.messages.at(0).text, "Do you want to delete the selected questions?");
    EXPECT_EQ(items.GetTrashCount(), 1);
    EXPECT_EQ(items.GetActiveCategory(), kTrashCategoryID);
    EXPECT_EQ(sent, (std::vector<EFormEvent>{EFormEvent::ItemsDeleted}));
    // The list is reloaded before the second selection, so row 0 is the question still left in the
    // Trash.
    list->ReloadAll();
    SelectRows({0});
    dialogs.AnswerMessage(lf::qt::mrYes);
    Press("m_DeleteRecordsBtn");
    // Once the Trash empties, the view moves to all chapters, where the five fruits remain.
    EXPECT_EQ(items.GetTrashCount(), 0);
    EXPECT_EQ(items.GetActiveCategory(), kAllCategoriesID);
    EXPECT_EQ(items.GetSequenceCount(), 5);
    EXPECT_EQ(sent, (std::vector<EFormEvent>{EFormEvent::ItemsDeleted, EFormEvent::ItemsDeleted}));
}

TEST_F(ListCommandsTest, EmptyTrashSaysWhenEmptyAndEmptiesTwo)
{
    Open(
        [](BookBuilder& b)
        {
            Fruits(b);
            b.multipleChoice("old", {"a"}, 0).trashed();
            b.multipleChoice("older", {"a"}, 0).trashed();
        });
    // The button is enabled while the Trash holds questions and disabled once it is empty.
    auto* button = Control<QAbstractButton>("m_ClearTrush_Btn");
    EXPECT_TRUE(button->isEnabled());
    // Two in the Trash: asked, emptied, said so; the view was not the Trash, so it stays.
    dialogs.AnswerMessage(lf::qt::mrYes);
    dialogs.AnswerMessage(lf::qt::mrOk);
    Press("m_ClearTrush_Btn");
    EXPECT_EQ(MessageTexts(),
              (std::vector<std::string>{"Do you want to empty the trash?", "Trash emptied successfully."}));
    EXPECT_EQ(items.GetTrashCount(), 0);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(sent.empty());
    // The main window's command from another view: asked, and after Yes nothing follows.
    dialogs.AnswerMessage(lf::qt::mrYes);
    list->m_ClearTrush_BtnClick();
    // Three messages in all: only the question was added, with no done notice after Yes.
    EXPECT_EQ(dialogs.messages.size(), 3u);
    // In the empty Trash view: only the notice.
    View(kTrashCategoryID);
    dialogs.AnswerMessage(lf::qt::mrOk);
    // In the Trash view with nothing to empty, only the "Trash is empty" notice shows, and it is
    // an information message.
    list->m_ClearTrush_BtnClick();
    EXPECT_EQ(dialogs.messages.back().text, "Trash is empty");
    EXPECT_EQ(dialogs.messages.back().kind, lf::qt::MsgKind::Information);
    EXPECT_TRUE(dialogs.AllAnswersUsed());
}

TEST_F(ListCommandsTest, EmptyTrashFromTheTrashViewShowsEveryQuestionAfterwards)
{
    Open(
        [](BookBuilder& b)
        {
            Fruits(b);
            b.multipleChoice("old", {"a"}, 0).trashed();
        });
    // Emptying from the Trash view moves the view to all chapters and sends ItemsDeleted, unlike
    // the case above where the view stayed and nothing was sent.
    View(kTrashCategoryID);
    dialogs.AnswerMessage(lf::qt::mrYes);
    dialogs.AnswerMessage(lf::qt::mrOk);
    Press("m_ClearTrush_Btn");
    EXPECT_EQ(items.GetActiveCategory(), kAllCategoriesID);
    EXPECT_EQ(items.GetSequenceCount(), 5);
    EXPECT_EQ(sent, (std::vector<EFormEvent>{EFormEvent::ItemsDeleted}));
}

TEST_F(ListCommandsTest, TrashCommandsOutsideEditPhaseOnlyLog)
{
    // In Review the handler only writes the log line shown, with no message and no event.
    Open(Fruits, EPhase::Review);
    list->m_ClearTrush_BtnClick();
    EXPECT_TRUE(LogHas("Tm_ListFrm::m_DeleteRecordBtnClick - no EditMode!"));
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(sent.empty());
}

// --- Undo and Redo ---

TEST_F(ListCommandsTest, UndoRefillsTheRowOfItsQuestionAfterInsertionsAbove)
{
    Open(Fruits);
    // Keeps the question itself, since its row will change.
    CBaseItem* cherry = items.GetGridListItem(2);
    SelectRows({2});
    dialogs.AnswerModal(
        [](QDialog& shown)
        {
            // Renumbers cherry alone, starting at 9, which gives it layer "9".
            static_cast<Tm_pRenumberDlg&>(shown).m_pStartNum()->setValue(9);
            return Tm_pRenumberDlg::kRenumber;
        });
    Press("m_ReNumber_Btn");
    ASSERT_EQ(cherry->GetLayersStr(), "9");
    // Two questions inserted at the top move cherry two rows down.
    items.AddNewItem(EQuestionType::qtEssay, nullptr, 0, -1);
    items.AddNewItem(EQuestionType::qtEssay, nullptr, 0, -1);
    list->ReloadAll();
    ASSERT_EQ(Probe().RowOfItem(cherry), 4);
    ASSERT_EQ(Cell(4, lf::list::lcLayer), "9");
    // Counts the model's RowsInvalidated signals, so the test can see which row the undo
    // refreshed.
    QSignalSpy refreshed(&Probe().Model(), &CListTableModel::RowsInvalidated);
    Press("m_UndoBtn");
    EXPECT_EQ(cherry->GetLayersStr(), "1.1");
    ASSERT_EQ(refreshed.count(), 1);
    // The refreshed row is 4, where cherry is now, and not row 2, where it was when renumbered.
    EXPECT_EQ(refreshed.at(0).at(0).toInt(), 4);
    EXPECT_EQ(Cell(4, lf::list::lcLayer), "1.1");
    EXPECT_TRUE(Control<QAbstractButton>("m_RedoBtn")->isEnabled());
    // Redo puts "9" back in the same row and ends with the Nothing event.
    Press("m_RedoBtn");
    EXPECT_EQ(Cell(4, lf::list::lcLayer), "9");
    EXPECT_EQ(sent.back(), EFormEvent::Nothing);
}

TEST_F(ListCommandsTest, UndoOfAMoveToTheTrashReloadsTheChapterView)
{
    Open(Fruits);
    SelectRows({0});
    dialogs.AnswerModal(TCMoveQuestionToRecycleBinAskDlg::kYes);
    Press("m_DeleteRecordsBtn");
    // Clears the chapters the main window was asked to show, so only the undo's request is left to
    // check.
    main.chapters.clear();
    Press("m_UndoBtn");
    EXPECT_EQ(items.GetTrashCount(), 0);
    EXPECT_EQ(main.chapters, std::vector<std::int32_t>{kAllCategoriesID});
}

// --- Renumber ---

TEST_F(ListCommandsTest, RenumberGivesTheSelectedRowsPrefixAndCountingNumbers)
{
    struct SCase
    {
        std::vector<int> rows;
        int start;
        int step;
        const char* prefix;
        std::vector<std::string> layers;
    };
    // Three rows counting down from 3 under prefix "2" give 2.3, 2.2, 2.1; a fourth row would
    // reach 0, so it starts again at 1; a prefix ending in a dot gives 1.2.3 and 1.2.4 with no
    // extra dot.
    const std::vector<SCase> cases = {
        {{0, 1, 2}, 3, -1, "2", {"2.3", "2.2", "2.1", "1.1", "1.1"}},
        // A number that would not be positive starts again at 1.
        {{0, 1, 2, 3}, 3, -1, "2", {"2.3", "2.2", "2.1", "2.1", "1.1"}},
        {{1, 4}, 3, 1, "1.2.", {"1.1", "1.2.3", "1.1", "1.1", "1.2.4"}},
    };
    for (const SCase& c : cases)
    {
        // Each case clears the book and the events before opening again, so only that case's
        // LayerChanged is recorded.
        items.Clear();
        sent.clear();
        Open(Fruits);
        SelectRows(c.rows);
        dialogs.AnswerModal(lf::test::RenumberWith(c.start, c.step, c.prefix));
        Press("m_ReNumber_Btn");
        std::vector<std::string> layers;
        for (int row = 0; row < Rows(); ++row)
            layers.push_back(Cell(row, lf::list::lcLayer));
        EXPECT_EQ(layers, c.layers) << c.prefix;
        EXPECT_EQ(sent, (std::vector<EFormEvent>{EFormEvent::LayerChanged})) << c.prefix;
    }
    // Cancel renumbers nothing.
    dialogs.AnswerModal(Tm_pRenumberDlg::kCancel);
    // The backup entry count is kept, so the test can show that Cancel added no entry.
    const std::int32_t entries = items.GetBackupItem().GetCount();
    Press("m_ReNumber_Btn");
    EXPECT_EQ(items.GetBackupItem().GetCount(), entries);
}

// --- Marks ---

TEST_F(ListCommandsTest, MarkAndUnmarkButtonsSetTheMarksOfTheSelectedRowsOnly)
{
    Open(Fruits);
    // Marks apple and cherry: the mark column reads 1, 0, 1, 0, 0, the book is modified, and
    // MarkChanged is sent once.
    SelectRows({0, 2});
    Press("m_SelectBtn");
    std::vector<std::string> marks;
    for (int row = 0; row < Rows(); ++row)
        marks.push_back(Cell(row, lf::list::lcMark));
    EXPECT_EQ(marks, (std::vector<std::string>{"1", "0", "1", "0", "0"}));
    EXPECT_TRUE(items.GetItem(0)->IsMarked());
    EXPECT_FALSE(items.GetItem(1)->IsMarked());
    EXPECT_TRUE(items.GetItem(2)->IsMarked());
    EXPECT_TRUE(items.IsModified());
    EXPECT_EQ(sent, (std::vector<EFormEvent>{EFormEvent::MarkChanged}));

    // Unmarking row 2 alone leaves apple marked.
    SelectRows({2});
    Press("m_UnselectBtn");
    EXPECT_TRUE(items.GetItem(0)->IsMarked());
    EXPECT_FALSE(items.GetItem(2)->IsMarked());
    EXPECT_EQ(Cell(2, lf::list::lcMark), "0");
}

// --- Remove Duplicates ---

TEST_F(ListCommandsTest, RemoveDuplicatesMovesThreeAndSaysWhenThereAreNone)
{
    // Three apples and two cherries in all, so three copies count as duplicates: two apples and
    // one cherry.
    Open(
        [](BookBuilder& b)
        {
            Fruits(b);
            b.multipleChoice("apple", {"a", "b"}, 0).layer("1.1");
            b.multipleChoice("apple", {"a", "b"}, 0).layer("1.1");
            b.multipleChoice("cherry", {"a", "b"}, 0).layer("1.1");
        });
    // The button is enabled by hand before it is pressed.
    list->findChild<QAbstractButton*>("m_pRemoveDuplicatesBtn")->setEnabled(true);
    // No at the question trashes nothing; that question is message 0, so the next run's question
    // and result are messages 1 and 2.
    dialogs.AnswerMessage(lf::qt::mrNo);
    Press("m_pRemoveDuplicatesBtn");
    EXPECT_EQ(items.GetTrashCount(), 0);
    dialogs.AnswerMessage(lf::qt::mrYes);
    dialogs.AnswerMessage(lf::qt::mrOk);
    Press("m_pRemoveDuplicatesBtn");
    EXPECT_EQ(dialogs.messages.at(1).text,
              "All duplicate questions will be moved to the trash.\nDo you wish to continue?");
    EXPECT_EQ(dialogs.messages.at(2).text, "3 - duplicates moved to trash.");
    EXPECT_EQ(items.GetTrashCount(), 3);
    EXPECT_EQ(sent, (std::vector<EFormEvent>{EFormEvent::ItemsDeleted}));
    dialogs.AnswerMessage(lf::qt::mrYes);
    dialogs.AnswerMessage(lf::qt::mrOk);
    // With no duplicates left, the notice says so and no second ItemsDeleted is sent.
    Press("m_pRemoveDuplicatesBtn");
    EXPECT_EQ(dialogs.messages.back().text, "Duplicates not found.");
    EXPECT_EQ(sent, (std::vector<EFormEvent>{EFormEvent::ItemsDeleted}));
}

// --- The font and picture tools, the kind menu, Delete question ---

TEST_F(ListCommandsTest, FontAndPictureToolsRunTheMainWindowsReworksOnTheSelectedRows)
{
    Open(Fruits);
    SelectRows({0, 1});
    // No at the font question calls no rework and sends no event.
    dialogs.AnswerMessage(lf::qt::mrNo);
    Press("m_pNormalizeAllFontSizeBtn");
    EXPECT_TRUE(reworks.calls.empty());
    EXPECT_TRUE(sent.empty());
    dialogs.AnswerMessage(lf::qt::mrYes);
    Press("m_pNormalizeAllFontSizeBtn");
    EXPECT_EQ(dialogs.messages.back().text,
              "Dimensions of all fonts will be changed to the default size.\nDo you want to continue?");
    // The three picture buttons are hidden, their handlers stay: each asks its own question in the main
    // window.
    EXPECT_TRUE(Control<QAbstractButton>("m_pConvertBMPImagesToPNGBtn")->isHidden());
    // The buttons are hidden, but clicking them still runs their handlers, each with "selected"
    // since rows 0 and 1 are highlighted.
    for (const char* button :
         {"m_pConvertBMPImagesToPNGBtn", "m_pChangeImageScaleBtn", "m_pSymbolsToImagesScaleBtn"})
        Press(button);
    EXPECT_EQ(reworks.calls,
              (std::vector<std::string>{"fonts", "png selected", "scale selected", "symbols selected"}));
    // Each ends with Refresh Rows and the no-effect notice.
    EXPECT_EQ(sent, (std::vector<EFormEvent>{EFormEvent::Sort, EFormEvent::Nothing, EFormEvent::Sort,
                                             EFormEvent::Nothing, EFormEvent::Sort, EFormEvent::Nothing,
                                             EFormEvent::Sort, EFormEvent::Nothing}));
}

TEST_F(ListCommandsTest, KindMenuAsksTheMainWindowForANewQuestionOfTheKind)
{
    // Both are set to 3 before Open; with them the new-question menu button is shown, as the next
    // check asserts.
    session.env.prefs.m_ViewMode = 3;
    items.SetQuestionStyle(3);
    Open(Fruits);
    EXPECT_FALSE(Control<QAbstractButton>("m_NewQuestionMenuBtn")->isHidden());
    QMenu* menu = Probe().NewQuestionMenu();
    std::vector<std::string> captions;
    for (QAction* action : menu->actions())
        if (action->isVisible())
            captions.push_back(action->text().toStdString());
    // Every kind the menus show, in their order (the kind table pins the names).
    std::vector<std::string> shown;
    // The expected captions come from the kind table itself, leaving out its hidden rows.
    for (const lf::commands::SKindMenuRow& row : lf::commands::KindMenuRows())
        if (!row.hidden)
            shown.emplace_back(row.caption);
    EXPECT_EQ(captions, shown);
    // Each triggered kind reaches the main window as a NewOfKind event, and the kinds are recorded
    // in order.
    menu->findChild<QAction*>("Essay1")->trigger();
    menu->findChild<QAction*>("TrueFalse1")->trigger();
    EXPECT_EQ(main.kinds, (std::vector<EQuestionType>{EQuestionType::qtEssay, EQuestionType::qtTrueFalse}));
    EXPECT_EQ(sent, (std::vector<EFormEvent>{EFormEvent::NewOfKind, EFormEvent::NewOfKind}));
    // The hidden Delete question button asks the main window to delete its question.
    Press("m_DeleteRecordBtn");
    EXPECT_EQ(sent.back(), EFormEvent::DeleteCurrent);
}

// --- The multi-change controls ---

TEST_F(ListCommandsTest, MultiChangeControlsFollowTheSelectionAndItsCommonChapter)
{
    Open(
        [](BookBuilder& b)
        {
            Fruits(b);
            // fig, in chapter Two, is row 5 after the five fruits.
            b.chapter("Two").multipleChoice("fig", {"a"}, 0);
        });
    auto* target = Control<QComboBox>("m_RecordCategoryList");
    // With no rows highlighted Renumber is off and the single Delete question button is on;
    // highlighting rows turns that over.
    EXPECT_FALSE(Control<QAbstractButton>("m_ReNumber_Btn")->isEnabled());
    EXPECT_TRUE(Control<QAbstractButton>("m_DeleteRecordBtn")->isEnabled());
    SelectRows({0, 1});
    EXPECT_TRUE(Control<QAbstractButton>("m_ReNumber_Btn")->isEnabled());
    EXPECT_TRUE(Control<QAbstractButton>("m_DeleteRecordsBtn")->isEnabled());
    EXPECT_FALSE(Control<QAbstractButton>("m_DeleteRecordBtn")->isEnabled());
    EXPECT_EQ(target->currentText(), "One");
    // Rows of two chapters: no common chapter shown.
    SelectRows({0, 5});
    EXPECT_TRUE(target->isEnabled());
    EXPECT_EQ(target->currentIndex(), -1);
    // Remove Duplicates is off in the Trash view only.
    EXPECT_TRUE(Control<QAbstractButton>("m_pRemoveDuplicatesBtn")->isEnabled());
    View(kTrashCategoryID);
    EXPECT_FALSE(Control<QAbstractButton>("m_pRemoveDuplicatesBtn")->isEnabled());
}

// --- A whole road through the window ---

TEST_F(ListCommandsTest, SearchThenRenumberTheSelectedRowsThenUndoTwice)
{
    Open(
        [](BookBuilder& b)
        {
            Fruits(b);
            // pear and peach carry layers 4 and 5, so the undo steps can be told apart.
            b.multipleChoice("pear", {"a"}, 0).layer("4");
            b.multipleChoice("peach", {"a"}, 0).layer("5");
        });
    // "e" leaves five rows: apple, cherry, elder, pear, peach.
    Find("e");
    ASSERT_EQ(Listed(), (std::vector<std::string>{"apple", "cherry", "elder", "pear", "peach"}));
    // cherry, pear and peach, counting down from 3 under "2", become 2.3, 2.2 and 2.1, while elder
    // in row 2 keeps 1.1.
    SelectRows({1, 3, 4});
    dialogs.AnswerModal(
        [](QDialog& shown)
        {
            auto& renumber = static_cast<Tm_pRenumberDlg&>(shown);
            renumber.m_pStartNum()->setValue(3);
            renumber.m_pStepNum()->setValue(-1);
            renumber.m_pLayerStr()->setText("2");
            return Tm_pRenumberDlg::kRenumber;
        });
    Press("m_ReNumber_Btn");
    EXPECT_EQ(Cell(1, lf::list::lcLayer), "2.3");
    EXPECT_EQ(Cell(2, lf::list::lcLayer), "1.1");
    EXPECT_EQ(Cell(3, lf::list::lcLayer), "2.2");
    EXPECT_EQ(Cell(4, lf::list::lcLayer), "2.1");
    // The rows stay selected for the next command.
    EXPECT_TRUE(Control<QAbstractButton>("m_ReNumber_Btn")->isEnabled());
    // Each undo takes back one question's renumbering, last first: peach returns to 5, then pear
    // to 4, and cherry keeps 2.3; the search stays in force throughout.
    Press("m_UndoBtn");
    Press("m_UndoBtn");
    EXPECT_EQ(Cell(4, lf::list::lcLayer), "5");
    EXPECT_EQ(Cell(3, lf::list::lcLayer), "4");
    EXPECT_EQ(Cell(1, lf::list::lcLayer), "2.3");
    EXPECT_EQ(Listed(), (std::vector<std::string>{"apple", "cherry", "elder", "pear", "peach"}));
}

} // namespace
