// Answering in the main window on a real book file, headless: recording clicks in the Test phase (choices,
// true/false, matching through the selector list, the Flashcard styles), the Flash hints and click
// feedback on the manual clock, storing what the user typed and the question style switch.
#include "mainwindow/dialogs/Helpfrm.h"
#include "mainwindow/dialogs/Scalefrm.h"
#include "mainwindow/dialogs/Scoredlg.h"
#include "mainwindow/dialogs/Selectorlistfrm.h"
#include "mainwindow/rules/AnswerTables.h"
#include "mainwindow/rules/QuestionPane.h"
#include "model/collection/Itemsarray.h"
#include "model/items/Datatypes.h"
#include "model/items/Datatypes_Kinds.h"
#include "platform/qt/QtFormat.h"
#include "platform/qt/RichViewEdit.h"
#include "platform/richtext/PlainText.h"
#include "tests/mainwindow/MainWindowTestSupport.h"
#include "tests/model/ItemBuilder.h"
#include "tests/support/TestSupport.h"
#include "tests/support/qt/ManualClock.h"
#include "tests/support/qt/ScriptedDialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace lf::display;
using lf::test::MultipleChoice;

namespace
{

using ItemList = std::vector<std::unique_ptr<CBaseItem>>;

// Pushes the items in argument order through a fold over the comma operator, moving each one in;
// an empty pack gives an empty list, so a book with no questions can be asked for.
template <class... T> ItemList MakeItems(std::unique_ptr<T>... items)
{
    ItemList list;
    (list.push_back(std::move(items)), ...);
    return list;
}

// Fixture for every case in this file: a main window on the manual clock with a fresh book per
// case; the helpers below turn rows, cells and labels of the shown answer table into plain values
// the cases compare.
class Answering : public testing::Test, public lf::test::MainWindowHarness
{
protected:
    // Preferences are set after Start() and before any book opens, so each Open() sees the Moodle
    // style and a separate answers pane unless a case changes them first.
    Answering() : MainWindowHarness(EClock::Fake)
    {
        Start();
        Prefs().m_ViewMode = ToNumber(EQuestionStyle::Moodle);
        Prefs().m_QAX_TYPE_LEARN = 1; // the answers have a pane of their own
        Prefs().m_AuthorId = "tester";
        // Gives the answer table room for a few rows without a scroll bar; the scrolling case
        // shrinks the window again for the opposite.
        Main().resize(1100, 800);
    }
    // The window goes before the editing services and the frame a case handed it.
    ~Answering() override { windows.reset(); }

    using MainWindowHarness::Click;
    CItemsArray2& Book() { return Items(); }
    CBaseItem* Current() { return Book().GetCurrentItem(); }
    lf::qt::RichView& View() { return *Probe().QuestionView(); }

    // Writes the questions as a book, opens it in the phase and starts a session on the first question.
    void Open(ItemList items, EPhase phase)
    {
        // The builder lambda captures a shared pointer because a lambda holding the move-only list
        // itself could not be copied; the items are moved out of the list once, when the book is
        // written.
        auto shared = std::make_shared<ItemList>(std::move(items));
        OpenBook(
            [shared](lf::test::BookBuilder& book)
            {
                for (auto& item : *shared)
                    book.add(std::move(item));
            },
            phase);
        // The session must start before Current() is read: without it there is no current question
        // and the assertion below ends the case.
        StartSession();
        ASSERT_NE(Current(), nullptr);
    }
    // Opens a book of the books folder in the phase and starts a session on its first question.
    void OpenFile(const std::string& name, EPhase phase)
    {
        OpenBookFile(name, phase);
        StartSession();
        ASSERT_NE(Current(), nullptr);
    }
    void ShowAnswers() { Click("m_AnswerBtn"); }

    // Column 1 is the default because that is where the answer rows take a click; the Flash
    // matching case passes 0 to click the sub-question side.
    void Click(int row, int col = 1) { ClickAnswerRow(row, col); }
    // The image index of the first piece of content in the row's column 0 cell; the cases compare
    // it against fixed indices to see which tick or cross state a row is drawn in.
    int Picture(int row) { return Table().Cell(row, 0).content.items.at(0).imageIndex; }
    // Column 1 holds a matching row's chosen or revealed partner, read back as plain text.
    std::string Partner(int row) { return lf::RichPlainText(Table().Cell(row, 1).content); }
    // The colour the click feedback is painted in, read from the label's palette rather than its
    // text.
    QColor LabelColour() { return Child<QLabel>("m_TimeStr")->palette().color(QPalette::WindowText); }
};

// Builds a multiple-choice question whose first answer has grade "1" and every other "0";
// letMultiple goes straight to SetLetMultipleAnswers. With count 3 the answers are "choice 0" to
// "choice 2", and the rows match that order in the cases that click by row.
std::unique_ptr<CMultipleChoiceItem> Choices(int letMultiple, int count = 3)
{
    lf::test::ItemBuilder<CMultipleChoiceItem> builder;
    builder.question("Pick.");
    for (int i = 0; i < count; ++i)
        builder.answer("choice " + std::to_string(i), i == 0 ? "1" : "0");
    auto item = builder.build();
    item->SetLetMultipleAnswers(letMultiple);
    return item;
}

// ---------------------------------------------------------------------------------------------------------
// Recording in Test phase

TEST_F(Answering, OneAnswerQuestionKeepsOnlyTheLastChoiceAndTogglesIt)
{
    Open(MakeItems(Choices(0)), EPhase::Test);
    ShowAnswers();
    ASSERT_EQ(Table().RowCount(), 3);
    // Showing the answers alone must leave the book unmodified; only a recorded choice changes it.
    EXPECT_FALSE(Book().IsModified());
    Click(0);
    Click(2);
    // One answer only: the click on row 2 clears the earlier choice of row 0, so the answers read
    // 0,0,1 instead of 1,0,1.
    EXPECT_EQ(lf::test::UserAnswers(*Current()), "0,0,1");
    EXPECT_EQ(Picture(0), 21);
    EXPECT_EQ(Picture(2), 33);
    // The highlight moved with the click.
    EXPECT_EQ(Probe().HighlightedRow(), 2);
    EXPECT_EQ(Colour(2), kHighlightColor);
    EXPECT_EQ(Colour(0), lf::kNoColor);
    // The book counts as modified only after a real choice; the IsModified check before the clicks
    // guards that.
    EXPECT_TRUE(Book().IsModified());
    // A second click on the already chosen row takes the choice back, leaving every answer at 0
    // and row 2 with another picture.
    Click(2);
    EXPECT_EQ(Picture(2), 23);
    EXPECT_EQ(lf::test::UserAnswers(*Current()), "0,0,0");
}

TEST_F(Answering, SeveralAnswersStayTickedTogether)
{
    Open(MakeItems(Choices(1)), EPhase::Test);
    ShowAnswers();
    Click(0);
    Click(1);
    EXPECT_EQ(Picture(0), 11);
    EXPECT_EQ(Picture(1), 12);
    EXPECT_EQ(Picture(2), 3);
    // The third answer was never clicked and stays empty, which is why the list ends in a bare
    // comma instead of a 0.
    EXPECT_EQ(lf::test::UserAnswers(*Current()), "1,1,");
}

TEST_F(Answering, TrueFalseFalseRowSetsTheChoiceAndBothPictures)
{
    Open(MakeItems(lf::test::TrueFalse("1")), EPhase::Test);
    ShowAnswers();
    // Row 1 is the false row: clicking it stores "0" in the single answer and redraws both rows,
    // not just the one clicked.
    Click(1);
    EXPECT_EQ(Picture(0), 21);
    EXPECT_EQ(Picture(1), 32);
    SAnswerItem* answer = nullptr;
    ASSERT_TRUE(Current()->GetAnswer(0, answer));
    EXPECT_EQ(answer->UserAnswer, "0");
    EXPECT_TRUE(Book().IsModified());
}

TEST_F(Answering, MatchingPartnerComesFromTheSelectorListOrStaysOnCancel)
{
    Open(MakeItems(lf::test::Matching()
                       .question("Capitals.")
                       .answer("France", "Paris")
                       .answer("Italy", "Rome")
                       .build()),
         EPhase::Test);
    ShowAnswers();
    // The row of an answer is looked up instead of assumed, since matching rows need not follow
    // the answer order.
    const int franceRow = RowOfAnswer(0);
    ASSERT_GE(franceRow, 0);
    EXPECT_EQ(Partner(franceRow), kNotSetTest);

    std::vector<std::string> offered;
    // The scripted modal replaces the user: it lists what the selector offers, picks Paris and
    // confirms with Return, and its result is what the window's click sees.
    dialogs.AnswerModal(
        [&](QDialog& window)
        {
            auto& selector = dynamic_cast<Tm_pSelectorListFrm&>(window);
            selector.FormShow();
            auto* list = selector.findChild<QListWidget*>("m_pListBox");
            for (int i = 0; i < list->count(); ++i)
                offered.push_back(list->item(i)->text().toStdString());
            list->setCurrentItem(list->findItems("Paris", Qt::MatchExactly).at(0));
            selector.HandleKey(Qt::Key_Return);
            return selector.result();
        });
    Click(franceRow);
    // Sorted because only the set of offered partners is checked, not the order the list shows
    // them in.
    std::sort(offered.begin(), offered.end());
    EXPECT_EQ(offered, (std::vector<std::string>{"Paris", "Rome"}));
    SAnswerItem* pair = nullptr;
    ASSERT_TRUE(Current()->GetAnswer(0, pair));
    EXPECT_EQ(pair->UserAnswer, "Paris");
    EXPECT_EQ(Partner(franceRow), "Paris");
    EXPECT_TRUE(Book().IsModified());

    // Cleared so that the Escape case below proves a cancelled selector writes nothing.
    Book().SetModified(false);
    dialogs.AnswerModal(
        [](QDialog& window)
        {
            auto& selector = dynamic_cast<Tm_pSelectorListFrm&>(window);
            selector.FormShow();
            // Escape leaves the selector with no choice; the stored partner from the first round
            // has to survive it.
            selector.HandleKey(Qt::Key_Escape);
            EXPECT_EQ(selector.GetChoice(), "");
            return selector.result();
        });
    Click(franceRow);
    EXPECT_EQ(pair->UserAnswer, "Paris");
    EXPECT_FALSE(Book().IsModified());
    // Both scripted modals must have been consumed, proving each click opened the selector exactly
    // once.
    EXPECT_TRUE(dialogs.AllAnswersUsed());
}

TEST_F(Answering, MatchingWithoutPartnersSaysSoAndChangesNothing)
{
    Open(MakeItems(lf::test::Matching().answer("France", "").answer("Italy", "").build()), EPhase::Test);
    ShowAnswers();
    // The warning is answered before the click so the window does not wait on it.
    dialogs.AnswerMessage(lf::qt::mrOk);
    Click(0);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "There is no matching answer.");
    EXPECT_EQ(dialogs.messages[0].kind, lf::qt::MsgKind::Warning);
    EXPECT_FALSE(Book().IsModified());
}

TEST_F(Answering, LinkInAMatchingSubQuestionIsFollowedBeforeTheListOpens)
{
    std::vector<std::string> events;
    Open(MakeItems(lf::test::Matching()
                       .answer("<a href=\"bell.wav\">Hear it</a>", "bell")
                       .answer("Quiet", "none")
                       .build()),
         EPhase::Test);
    ShowAnswers();
    const int row = RowOfAnswer(0);
    // The book has no bell.wav: the link is followed and refused (logged) before the list opens.
    dialogs.AnswerModal(
        [&](QDialog&)
        {
            // The log is read inside the modal callback, so the entry is recorded only if the link
            // was already followed when the selector opened; that is how the expected order is
            // proven.
            if (LogHas("the link was not opened: bell.wav"))
                events.push_back("jump bell.wav");
            events.push_back("selector");
            return lf::qt::mrCancel;
        });
    const QRect cell = View().CellRect(TableItem(), row, 0);
    // Twelve pixels into column 0 lands on the link text of the sub-question rather than on the
    // row's empty margin.
    PressAt(QPoint(cell.left() + 12, cell.center().y()));
    EXPECT_EQ(events, (std::vector<std::string>{"jump bell.wav", "selector"}));
}

TEST_F(Answering, FlashcardStyleTogglesTheShownAnswerWithoutChangingTheBook)
{
    Prefs().m_ViewMode = ToNumber(EQuestionStyle::Flashcard);
    Open(MakeItems(Choices(1)), EPhase::Test);
    ShowAnswers();
    // The Flashcard style shows one row, not one per answer; clicking it reveals or hides the
    // answer.
    ASSERT_EQ(Table().RowCount(), 1);
    Click(0);
    EXPECT_EQ(Picture(0), 10);
    // Revealing sets the first, graded, answer to 1 and the others to 0; the second click puts
    // them all back to 0.
    EXPECT_EQ(lf::test::UserAnswers(*Current()), "1,0,0");
    Click(0);
    EXPECT_EQ(Picture(0), 0);
    EXPECT_EQ(lf::test::UserAnswers(*Current()), "0,0,0");
    // Toggling what is shown is not an answer, so the book stays unmodified through both clicks.
    EXPECT_FALSE(Book().IsModified());
}

TEST_F(Answering, ClickOnTheQuestionTextChangesNothing)
{
    Prefs().m_QAX_TYPE_LEARN = 0; // the answers under the question
    Open(MakeItems(Choices(0)), EPhase::Test);
    // With answers under the question, the table follows the question text in the same view, so
    // its item index must be above 0.
    ASSERT_GT(TableItem(), 0);
    PressAt(View().ItemRect(0).center());
    EXPECT_EQ(lf::test::UserAnswers(*Current()), ",,");
    EXPECT_FALSE(Book().IsModified());
    // The highlight stays on row 0 where it started, so the press on the question text moved
    // nothing.
    EXPECT_EQ(Probe().HighlightedRow(), 0);
    EXPECT_EQ(Colour(0), kHighlightColor);
}

TEST_F(Answering, ScrollingKeepsTheHighlightedRowInSight)
{
    Main().resize(700, 300);
    Open(MakeItems(Choices(0, 9)), EPhase::Test);
    ShowAnswers();
    ASSERT_TRUE(View().IsVScrollBarVisible());
    // A row counts as in sight when its top lies within the client height below the scroll offset,
    // with one small step of slack above; the offset in pixels is the scroll position times the
    // small step, e.g. position 3 with a 20-pixel step puts the top at 60.
    const auto inSight = [&](int row)
    {
        const QRect cell = View().CellRect(TableItem(), row, 0);
        const int top = View().VScrollPos() * View().VSmallStep();
        return cell.top() >= top - View().VSmallStep() && cell.top() < top + View().ClientHeight();
    };
    // Nine choices in a 300-pixel window push the last row below the visible part before any
    // scrolling.
    EXPECT_FALSE(inSight(8));
    Probe().HighlightAnswerRow({0, TableItem(), 8, 1, {}, false});
    EXPECT_GT(View().VScrollPos(), 0);
    EXPECT_TRUE(inSight(8));
    Probe().HighlightAnswerRow({0, TableItem(), 0, 1, {}, false});
    EXPECT_TRUE(inSight(0));

    Probe().ScrollViewToTop(&View());
    EXPECT_EQ(View().VScrollPos(), 0);
    // Scrolling up at the top must clamp at 0 instead of going negative.
    Probe().ScrollViewUp(&View()); // at the top already
    EXPECT_EQ(View().VScrollPos(), 0);
    Probe().ScrollViewDown(&View());
    // One step down moves by the wheel's line count, the same unit VScrollPos counts in.
    EXPECT_EQ(View().VScrollPos(), Probe().WheelScrollLines());
}

// ---------------------------------------------------------------------------------------------------------
// Flash hints and feedback

class FlashHints : public Answering
{
protected:
    // Starts a Flash session with the answers in the question view, delay and hint time given as
    // the preferences hold them, and restarts the hint timers on the manual clock so each case
    // measures from zero.
    void StartFlash(int delay, int hintTenths, ItemList items)
    {
        Prefs().m_QAX_TYPE_LEARN = 0;
        Prefs().m_DelayBeforeHintDelayForLearnMode = delay;
        Prefs().m_HintDelayForLearnMode = hintTenths;
        Open(std::move(items), EPhase::Flash);
        // The session panel's bars carry the values into the session; put them back as the test wants.
        Prefs().m_DelayBeforeHintDelayForLearnMode = delay;
        Prefs().m_HintDelayForLearnMode = hintTenths;
        // Stopping first drops whatever timers the session start armed, so only the hint started
        // on the next line runs with the values just restored.
        Probe().StopHintTimers();
        Probe().StartCorrectAnswerHint(EView::Question, EViewPart::Pane, true);
    }
    // Answer 0 is the right one in every question these cases build, so its row is the one the
    // hint paints.
    lf::RichColor RightRowColour() { return Colour(RowOfAnswer(0)); }
};

TEST_F(FlashHints, NoDelayAndNoHintTimeKeepTheHintUntilTheNextQuestion)
{
    StartFlash(0, 0, MakeItems(Choices(0)));
    EXPECT_EQ(RightRowColour(), kCorrectColor);
    EXPECT_EQ(Colour(RowOfAnswer(1)), lf::kNoColor);
    // With both values 0 there is no timer to end the hint: a minute later it is still shown.
    clock.Advance(60000);
    EXPECT_EQ(RightRowColour(), kCorrectColor);
    EXPECT_TRUE(Probe().IsHintShown());
}

TEST_F(FlashHints, DelayThenHintForItsTimeThenPlainAgain)
{
    // Delay 2 and 15 tenths give a hint from 2000 ms to 3500 ms; the steps check one millisecond
    // either side of each edge.
    StartFlash(2, 15, MakeItems(Choices(0)));
    const struct
    {
        int at;
        lf::RichColor colour;
    } steps[] = {{1999, lf::kNoColor}, {2000, kCorrectColor}, {3499, kCorrectColor}, {3500, lf::kNoColor}};
    std::int64_t now = 0;
    for (const auto& step : steps)
    {
        // Advances only by the gap since the previous step, so the clock reaches each step's time
        // exactly.
        clock.Advance(step.at - now);
        now = step.at;
        EXPECT_EQ(RightRowColour(), step.colour) << step.at << " ms";
    }
    EXPECT_FALSE(Probe().IsHintShown());
}

TEST_F(FlashHints, WrongClickSaysNopeForHalfASecondAndTheHintStillComes)
{
    StartFlash(2, 15, MakeItems(Choices(0)));
    const int wrong = RowOfAnswer(1);
    Click(wrong);
    EXPECT_EQ(Label(), "Nope.");
    EXPECT_EQ(LabelColour(), lf::qt::ToQColor(0x0000FF));
    EXPECT_EQ(Colour(wrong), kWrongClickColor);
    EXPECT_EQ(Probe().FlashAnswerRow(), wrong);
    // The Nope feedback lasts 500 ms: still shown at 499, gone at 500 along with the row colour
    // and the flash row.
    clock.Advance(499);
    EXPECT_EQ(Label(), "Nope.");
    clock.Advance(1);
    EXPECT_EQ(Label(), "");
    EXPECT_EQ(Colour(wrong), lf::kNoColor);
    EXPECT_EQ(Probe().FlashAnswerRow(), -1);
    // The delay before the hint kept running.
    clock.Advance(1500);
    EXPECT_EQ(RightRowColour(), kCorrectColor);
}

TEST_F(FlashHints, RightClickSaysCorrectForASecondAndStopsTheHint)
{
    StartFlash(2, 15, MakeItems(Choices(0)));
    const int right = RowOfAnswer(0);
    Click(right);
    EXPECT_EQ(Label(), "Correct!");
    EXPECT_EQ(LabelColour(), lf::qt::ToQColor(0xFF0000));
    EXPECT_EQ(Colour(right), kCorrectColor);
    // A right click ends the delay before the hint, unlike a wrong one.
    EXPECT_FALSE(Probe().DelayBeforeHintTimer().Running());
    clock.Advance(999);
    EXPECT_EQ(Label(), "Correct!");
    clock.Advance(1);
    EXPECT_EQ(Label(), "");
    // Correct lasts 1000 ms; the 10000 ms after show no hint ever comes and no timer is left
    // armed.
    clock.Advance(10000);
    EXPECT_EQ(RightRowColour(), lf::kNoColor);
    EXPECT_EQ(clock.ArmedCount(), 0);
}

// One rule decides a right answer: the verdict of a click, the hint and the Review colours agree on every
// grade, a penalty never being right and an empty grade always.
TEST_F(FlashHints, ClickVerdictHintAndReviewColoursAgreeOnEveryGrade)
{
    // Each grade with the verdict it must give: "1", "0.5" and the empty grade are right; "0",
    // "-0.5" and "-1" are not.
    const struct
    {
        const char* grade;
        bool right;
    } grades[] = {{"1", true}, {"0", false}, {"", true}, {"-0.5", false}, {"0.5", true}, {"-1", false}};
    // A factory because the same question is opened twice, once in Flash and once in Review, and
    // each book takes its own item.
    const auto question = [&]
    {
        lf::test::ItemBuilder<CMultipleChoiceItem> builder;
        builder.question("Pick.");
        for (const auto& g : grades)
            builder.answer(std::string("graded ") + g.grade, g.grade);
        auto item = builder.build();
        item->SetLetMultipleAnswers(1);
        return item;
    };
    const auto shown = [](bool right) { return right ? kCorrectColor : lf::kNoColor; };

    // No delay and no hint time show the hint at once and keep it, so every row's colour can be
    // read straight away.
    StartFlash(0, 0, MakeItems(question()));
    for (int i = 0; i < std::ssize(grades); ++i)
        EXPECT_EQ(Colour(RowOfAnswer(i)), shown(grades[i].right)) << "hint, grade " << grades[i].grade;
    for (int i = 0; i < std::ssize(grades); ++i)
    {
        Click(RowOfAnswer(i));
        EXPECT_EQ(Label(), grades[i].right ? "Correct!" : "Nope.") << "click, grade " << grades[i].grade;
        // One second outlasts both the 500 ms Nope and the 1000 ms Correct feedback, so each
        // click's label is read fresh.
        clock.Advance(1000);
    }

    Open(MakeItems(question()), EPhase::Review);
    ShowAnswers();
    for (int i = 0; i < std::ssize(grades); ++i)
        EXPECT_EQ(Colour(RowOfAnswer(i)), shown(grades[i].right)) << "Review, grade " << grades[i].grade;
}

TEST_F(FlashHints, MatchingClickRevealsThePartnerAndIsAlwaysRight)
{
    // A 5-second delay keeps the hint away, so a partner shown can only come from the click.
    StartFlash(5, 0,
               MakeItems(lf::test::Matching().answer("France", "Paris").answer("Italy", "Rome").build()));
    const int italy = RowOfAnswer(1);
    EXPECT_EQ(Partner(italy), "");
    Click(italy, 0);
    EXPECT_EQ(Partner(italy), "Rome");
    // Only the clicked row reveals its partner; France's stays empty.
    EXPECT_EQ(Partner(RowOfAnswer(0)), "");
    EXPECT_EQ(Label(), "Correct!");
}

TEST_F(FlashHints, ClickOutsideTheTableChangesNothing)
{
    StartFlash(2, 15, MakeItems(Choices(0)));
    // The press lands on the question text, not in the table: no feedback, no flash row, and the
    // delay timer still runs.
    PressAt(View().ItemRect(0).center());
    EXPECT_EQ(Label(), "");
    EXPECT_EQ(Probe().FlashAnswerRow(), -1);
    EXPECT_TRUE(Probe().DelayBeforeHintTimer().Running());
}

TEST_F(FlashHints, AnIndexOutsideTheAnswersIsNotRight)
{
    StartFlash(2, 15, MakeItems(Choices(0)));
    // The cell's hint is set to 7, past the three answers, and the click is then judged wrong
    // rather than read out of range.
    Table().Cell(0, 0).hint = "7";
    Click(0);
    EXPECT_EQ(Label(), "Nope.");
}

TEST_F(FlashHints, ShortAnswerCardShowsItsAnswerWithoutEverBeingAnswered)
{
    Prefs().m_QAX_TYPE_LEARN = 1;
    Prefs().m_DelayBeforeHintDelayForLearnMode = 0;
    Prefs().m_HintDelayForLearnMode = 0;
    Open(MakeItems(lf::test::ShortAnswer().question("Capital of France?").answer("Paris", "1").build()),
         EPhase::Flash);
    ShowAnswers();
    // A press near the top left of the window reveals the card's answer; the Correct label
    // follows, yet no user answer is stored.
    PressAt(QPoint(20, 10));
    EXPECT_EQ(lf::RichPlainText(View().Document().content), "Paris");
    EXPECT_EQ(Label(), "Correct!");
    EXPECT_TRUE(Current()->GetCommonUserAnswerInfo().UserAnswer.empty());
}

// ---------------------------------------------------------------------------------------------------------
// Storing what the user typed

TEST_F(Answering, MarkedThenNextStampsTheQuestion)
{
    Open(MakeItems(Choices(0), Choices(0)), EPhase::Test);
    CBaseItem* first = Current();
    // The time is set before Next, since the stamp is taken when the marked question is left.
    System().utcSeconds = 1'800'000'000;
    Child<QCheckBox>("m_MarkChek")->setChecked(true);
    Click("m_NextBtn");
    EXPECT_TRUE(first->TestStatus(qsMarked));
    EXPECT_EQ(first->GetModifierStr(), "tester");
    EXPECT_EQ(first->GetLastModified(), 1'800'000'000);
    EXPECT_TRUE(Book().IsModified());
    EXPECT_NE(Current(), first);
}

TEST_F(Answering, SetToTrashAndBack)
{
    Open(MakeItems(Choices(0)), EPhase::Edit);
    CBaseItem* item = Current();
    const std::int32_t chapter = item->GetCategoryID();
    QComboBox* setTo = Child<QComboBox>("m_RecordCategoryList");
    // The category list must offer the -10 entry; choosing it and storing gives the item that
    // category and the trash status.
    ASSERT_GE(setTo->findData(-10), 0);
    setTo->setCurrentIndex(setTo->findData(-10));
    bool changed = false;
    ASSERT_TRUE(Probe().OnStorageData(&changed));
    EXPECT_TRUE(changed);
    EXPECT_EQ(item->GetCategoryID(), -10);
    EXPECT_TRUE(item->TestStatus(qsInTrash));
    setTo->setCurrentIndex(setTo->findData(chapter));
    ASSERT_TRUE(Probe().OnStorageData(&changed));
    EXPECT_EQ(item->GetCategoryID(), chapter);
    EXPECT_FALSE(item->TestStatus(qsInTrash));
    // Nothing differs any more: nothing is written.
    ASSERT_TRUE(Probe().OnStorageData(&changed));
    EXPECT_FALSE(changed);
}

TEST_F(Answering, FlashcardAnswerTypedIntoAQuestionWithoutAnswers)
{
    Prefs().m_ViewMode = ToNumber(EQuestionStyle::Flashcard);
    Open(MakeItems(MultipleChoice().question("Capital of Germany?").build()), EPhase::Edit);
    ShowAnswers();
    // The question has no answers, so the text typed into the Flashcard pane becomes a new, single
    // answer graded "1".
    Probe().DescriptionEditor()->InsertText("Berlin");
    bool changed = false;
    ASSERT_TRUE(Probe().OnStorageData(&changed));
    EXPECT_TRUE(changed);
    ASSERT_EQ(Current()->GetAnswerCount(), 1);
    SAnswerItem* answer = nullptr;
    ASSERT_TRUE(Current()->GetAnswer(0, answer));
    EXPECT_EQ(answer->Correct, "1");
    lf::RichDocument scratch;
    std::string plain;
    // The stored text is rich XML; it is compared by its plain text only.
    GetPlainTextFromXML(answer->AnswerText, scratch, plain, true);
    EXPECT_EQ(plain, "Berlin");
}

// A penalty answer before the right one is never taken for it: both Flashcard styles show the right one in
// a study phase, and their editor loads and stores into it, the penalty answer keeping its text and grade.
TEST_F(Answering, FlashcardStylesShowAndStoreTheRightAnswerPastAPenaltyOne)
{
    auto plainOf = [](const std::string& stored)
    {
        lf::RichDocument scratch;
        std::string plain;
        GetPlainTextFromXML(stored, scratch, plain, true);
        return plain;
    };
    // Rome is graded -0.5 and comes first; Paris, graded 1, is the one both styles must show and
    // edit.
    auto penaltyFirst = [] { return MultipleChoice().answer("Rome", "-0.5").answer("Paris", "1").build(); };
    for (const EQuestionStyle style : {EQuestionStyle::Flashcard, EQuestionStyle::FlashcardPlus})
    {
        // The style number labels any failure with the style it came from.
        SCOPED_TRACE(static_cast<int>(style));
        Prefs().m_ViewMode = ToNumber(style);
        Open(MakeItems(penaltyFirst()), EPhase::Flash);
        ShowAnswers();
        EXPECT_NE(View().toPlainText().toStdString().find("Paris"), std::string::npos);
        // The penalty answer must not show at all, not just rank below the right one.
        EXPECT_EQ(View().toPlainText().toStdString().find("Rome"), std::string::npos);

        Open(MakeItems(penaltyFirst()), EPhase::Edit);
        ShowAnswers();
        lf::qt::RichViewEdit* editor = Probe().DescriptionEditor();
        EXPECT_EQ(lf::RichPlainText(editor->Document().content), "Paris");
        // The expected result is "Paris, France", so the insertion lands at the end of the shown
        // text.
        editor->SetCaret({0, 6});
        editor->InsertText(", France");
        // Passing no flag is allowed; the store still has to succeed.
        ASSERT_TRUE(Probe().OnStorageData(nullptr));
        SAnswerItem* penalty = nullptr;
        SAnswerItem* right = nullptr;
        ASSERT_TRUE(Current()->GetAnswer(0, penalty));
        ASSERT_TRUE(Current()->GetAnswer(1, right));
        EXPECT_EQ(plainOf(penalty->AnswerText), "Rome");
        EXPECT_EQ(penalty->Correct, "-0.5");
        EXPECT_EQ(plainOf(right->AnswerText), "Paris, France");
        EXPECT_EQ(right->Correct, "1");
    }
}

// The answers pane edits the answer it shows: the first credited one, even without a text, and with none
// credited the first, which keeps its text and becomes credited.
TEST_F(Answering, FlashcardEditorStoresIntoTheAnswerItShowed)
{
    Prefs().m_ViewMode = ToNumber(EQuestionStyle::Flashcard);
    // The first question's first answer is credited but has no text; the second question credits
    // none of its answers.
    Open(MakeItems(MultipleChoice().answer("", "1").answer("Paris", "1").build(),
                   MultipleChoice().answer("Rome", "0").answer("Oslo", "0").build()),
         EPhase::Edit);
    auto plainOf = [](const std::string& stored)
    {
        lf::RichDocument scratch;
        std::string plain;
        GetPlainTextFromXML(stored, scratch, plain, true);
        return plain;
    };
    auto answerText = [&](int i)
    {
        SAnswerItem* answer = nullptr;
        EXPECT_TRUE(Current()->GetAnswer(i, answer));
        // An answer not found gives an empty pair, so a failed lookup shows in the comparison
        // instead of crashing.
        return answer ? std::pair{plainOf(answer->AnswerText), answer->Correct}
                      : std::pair<std::string, std::string>{};
    };
    ShowAnswers();
    Probe().DescriptionEditor()->InsertText("Berlin");
    bool changed = false;
    ASSERT_TRUE(Probe().OnStorageData(&changed));
    // Berlin goes into the first credited answer even though it was empty; Paris, credited too, is
    // untouched.
    EXPECT_EQ(answerText(0), (std::pair<std::string, std::string>{"Berlin", "1"}));
    EXPECT_EQ(answerText(1), (std::pair<std::string, std::string>{"Paris", "1"}));

    // A question without a right answer says so once and credits its first answer.
    dialogs.AnswerMessage(lf::qt::mrOk);
    Click("m_NextBtn");
    ShowAnswers();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    // Exactly one message: opening the second question warns once, not again when the answers are
    // shown or stored.
    EXPECT_EQ(dialogs.messages[0].text, "There are no right answers.");
    ASSERT_TRUE(Probe().OnStorageData(&changed));
    // Rome keeps its text and becomes credited; Oslo stays at 0.
    EXPECT_EQ(answerText(0), (std::pair<std::string, std::string>{"Rome", "1"}));
    EXPECT_EQ(answerText(1), (std::pair<std::string, std::string>{"Oslo", "0"}));
}

TEST_F(Answering, MoodleHeaderFillsAnEmptyGradeAndPenalty)
{
    // Grade 2 and penalty 0.5 are set on the item so the header shows non-default values before
    // they are cleared.
    Open(MakeItems(MultipleChoice()
                       .with(
                           [](CBaseItem& item)
                           {
                               item.SetDefaultQuestionGrade("2");
                               item.SetPenaltyFactor("0.5");
                           })
                       .build()),
         EPhase::Edit);
    // The Moodle style docks the header frame above the question; its fields emptied store the defaults.
    auto* header = Child<QLineEdit>("m_pDefaultQuestionGrade");
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->text(), "2");
    header->clear();
    Child<QLineEdit>("m_pPenaltyFactor")->clear();
    Child<QLineEdit>("m_pQuestionNameStr")->clear();
    bool changed = false;
    ASSERT_TRUE(Probe().OnStorageData(&changed));
    EXPECT_TRUE(changed);
    // Emptied fields store defaults: grade "1", penalty "0.1" and the name "Unnamed".
    EXPECT_EQ(Current()->GetDefaultQuestionGrade(), "1");
    EXPECT_EQ(Current()->GetPenaltyFactor(), "0.1");
    EXPECT_EQ(Current()->GetName(), "Unnamed");
    Child<QLineEdit>("m_pQuestionNameStr")->setText("Q7");
    Child<QLineEdit>("m_pImageStr")->setText("map.png");
    ASSERT_TRUE(Probe().OnStorageData(&changed));
    EXPECT_EQ(Current()->GetName(), "Q7");
    // A second store picks up fields set after the first, so the header is read afresh each time.
    EXPECT_EQ(Current()->GetImageToDisplay(), "map.png");
}

// An answer written in one line takes no line break. Enter confirms it: the answer is stored and the
// keyboard leaves the field for the answers' button, from where N goes on; Ctrl+Enter adds nothing, and a
// pasted text comes in as one line. An essay keeps the line breaks typed and pasted into it.
TEST_F(Answering, EnterConfirmsAOneLineAnswerWhichTakesNoLineBreakWhileAnEssayKeepsItsLines)
{
    Open(MakeItems(lf::test::ShortAnswer().question("Earth's satellite?").answer("Moon", "1").build(),
                   lf::test::Numerical().question("Planets?").answer("8", "1").build(),
                   lf::test::ItemBuilder<CCalculatedItem>().question("Twice {x}?").build(),
                   lf::test::ItemBuilder<CEssayItem>().question("Why seasons?").build()),
         EPhase::Test);
    lf::qt::RichViewEdit* field = Probe().DescriptionEditor();
    const struct
    {
        const char* typed;
        const char* pasted;
        const char* shown; // the field's one line, stored as the answer
    } oneLine[] = {{"Mo", "on\r\n", "Moon"}, {"", "\n8\n\n", "8"}, {"1", "2\n3", "12 3"}};
    for (const auto& [typed, pasted, shown] : oneLine)
    {
        CBaseItem* question = Current();
        SCOPED_TRACE(QuestionTypeCode(question->GetQuestionType()));
        // Saved to prove that Enter stores the answer without moving to another question.
        const std::string counter = Text("m_CurrentNumStr");
        // A opens the answer field and gives it the keyboard.
        Press(Qt::Key_A);
        ASSERT_EQ(QApplication::focusWidget(), field);
        QTest::keyClicks(field, typed);
        QGuiApplication::clipboard()->setText(pasted);
        Press(Qt::Key_V, Qt::ControlModifier);
        // Ctrl+Enter must change neither the text, the block count nor the focus.
        Press(Qt::Key_Return, Qt::ControlModifier);
        EXPECT_EQ(field->toPlainText().toStdString(), shown);
        EXPECT_EQ(field->document()->blockCount(), 1);
        EXPECT_EQ(QApplication::focusWidget(), field);
        // Plain Enter confirms: the line is stored as the user answer and the focus moves to the
        // answers' button, from where N goes to the next question.
        Press(Qt::Key_Return);
        EXPECT_EQ(field->toPlainText().toStdString(), shown);
        EXPECT_EQ(field->document()->blockCount(), 1);
        EXPECT_EQ(question->GetCommonUserAnswerInfo().UserAnswer, shown);
        EXPECT_EQ(Text("m_CurrentNumStr"), counter);
        EXPECT_EQ(QApplication::focusWidget(), Child<QWidget>("m_AnswerBtn"));
        Press(Qt::Key_N);
        ASSERT_NE(Current(), question);
    }
    // The short answer Moon and the numerical 8 both match their credited answers, so each scores
    // 1.
    EXPECT_EQ(Book().GetItem(0)->GetResult(), 1);
    EXPECT_EQ(Book().GetItem(1)->GetResult(), 1);

    ASSERT_EQ(Current()->GetQuestionType(), EQuestionType::qtEssay);
    Press(Qt::Key_A);
    ASSERT_EQ(QApplication::focusWidget(), field);
    QTest::keyClicks(field, "tilt");
    // In an essay Enter adds a line break instead of confirming, so the pasted lines follow on new
    // lines.
    Press(Qt::Key_Return);
    QGuiApplication::clipboard()->setText("of the\naxis");
    Press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field->toPlainText().toStdString(), "tilt\nof the\naxis");
    EXPECT_EQ(QApplication::focusWidget(), field);
    // Cleared so the text pasted here does not reach later cases.
    QGuiApplication::clipboard()->clear();
}

TEST_F(Answering, TabAndShiftTabLeaveTheOneLineAnswerFieldAndTypeNothing)
{
    Open(MakeItems(lf::test::ShortAnswer().question("Earth's satellite?").answer("Moon", "1").build(),
                   Choices(0)),
         EPhase::Test);
    CBaseItem* typed = Current();
    ShowAnswers();
    lf::qt::RichViewEdit* field = Probe().DescriptionEditor();
    ASSERT_TRUE(field->isVisibleTo(&Main()));
    // The window must be active for key focus to work; the wait below fails the case if it never
    // becomes so.
    Main().activateWindow();
    QApplication::setActiveWindow(&Main());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Main()));
    for (const Qt::KeyboardModifiers modifiers :
         {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ShiftModifier)})
    {
        field->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(field->hasFocus());
        // Text is typed only on the first pass, so the second pass proves Shift+Tab does not add
        // to or clear it.
        if (modifiers == Qt::NoModifier)
            QTest::keyClicks(field, "Moon");
        Press(Qt::Key_Tab, modifiers);
        EXPECT_FALSE(field->hasFocus()) << "modifiers " << modifiers.toInt();
        EXPECT_EQ(field->toPlainText().toStdString(), "Moon");
    }
    Click("m_NextBtn");
    EXPECT_EQ(typed->GetCommonUserAnswerInfo().UserAnswer, "Moon");
    // The answer typed before Tab is still stored when Next is clicked, and it scores 1.
    EXPECT_EQ(typed->GetResult(), 1);
}

// An essay's answer keeps the tabs typed into it; Ctrl+Tab and Ctrl+Shift+Tab leave it, so that a keyboard
// alone gets on to Next.
TEST_F(Answering, CtrlTabLeavesTheEssayFieldWhichKeepsItsTabs)
{
    Open(MakeItems(lf::test::ItemBuilder<CEssayItem>().question("Why seasons?").build(), Choices(0)),
         EPhase::Test);
    ShowAnswers();
    lf::qt::RichViewEdit* field = Probe().DescriptionEditor();
    ASSERT_TRUE(field->isVisibleTo(&Main()));
    field->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(field->hasFocus());
    QTest::keyClicks(field, "tilt");
    // A plain Tab inside an essay is typed as a tab and keeps the focus.
    Press(Qt::Key_Tab);
    ASSERT_TRUE(field->hasFocus());
    EXPECT_EQ(field->toPlainText().toStdString(), "tilt\t");
    for (const Qt::KeyboardModifiers modifiers :
         {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::ControlModifier | Qt::ShiftModifier})
    {
        field->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(field->hasFocus());
        Press(Qt::Key_Tab, modifiers);
        EXPECT_FALSE(field->hasFocus()) << "modifiers " << modifiers.toInt();
        EXPECT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(field->toPlainText().toStdString(), "tilt\t");
    }
}

TEST_F(Answering, NothingIsStoredWhileTheWindowUpdates)
{
    Open(MakeItems(Choices(0)), EPhase::Test);
    std::vector<std::pair<bool, bool>> during;
    QObject::connect(Probe().QuestionView(), &QTextEdit::textChanged, &Main(),
                     [&]
                     {
                         // Starts as true so the check below can tell an untouched flag from one
                         // the store cleared.
                         bool changed = true; // left as it is while the window updates
                         during.emplace_back(Probe().OnStorageData(&changed), changed);
                     });
    Child<QCheckBox>("m_MarkChek")->setChecked(true);
    // Updating the pane rewrites the question view, which fires the text signal while the window
    // is updating; each store attempted then must fail and leave the flag alone.
    Probe().OnUpdateForm(EViewPart::Pane, false);
    ASSERT_FALSE(during.empty());
    for (const auto& [result, changed] : during)
    {
        EXPECT_FALSE(result);
        EXPECT_TRUE(changed);
    }
}

TEST_F(Answering, QuestionPaneStoreNamesOnlyAnUnnamedQuestion)
{
    Prefs().m_ViewMode = ToNumber(EQuestionStyle::Flashcard);
    // The first question is named Capital; the second has no name.
    Open(MakeItems(MultipleChoice().name("Capital").build(), MultipleChoice().build()), EPhase::Edit);
    bool changed = true;
    ASSERT_TRUE(Probe().OnStorageData(&changed));
    EXPECT_EQ(Current()->GetName(), "Capital");
    EXPECT_FALSE(changed);
    Click("m_NextBtn");
    ASSERT_TRUE(Probe().OnStorageData(&changed));
    // An unnamed question is named Unnamed on storing, yet the flag stays false and the book
    // unmodified.
    EXPECT_EQ(Current()->GetName(), "Unnamed");
    EXPECT_FALSE(changed);
    EXPECT_FALSE(Book().IsModified());
}

TEST_F(Answering, EditPaneRewritesOnlyAnEditedText)
{
    Open(MakeItems(MultipleChoice().question("Plain words, <b>one bold</b>.").name("Q").build()),
         EPhase::Edit);
    const std::string stored = Current()->GetQuestionText();
    bool changed = true;
    // With no edit the stored rich text stays exactly as it was, so the bold markup is not
    // rewritten.
    ASSERT_TRUE(Probe().OnStorageData(&changed));
    EXPECT_FALSE(changed);
    EXPECT_EQ(Current()->GetQuestionText(), stored);
    EXPECT_FALSE(Book().IsModified());
    Probe().DescriptionEditor()->InsertText(" More.");
    ASSERT_TRUE(Probe().OnStorageData(&changed));
    EXPECT_TRUE(changed);
    lf::RichDocument scratch;
    std::string plain;
    // After an edit only the plain text is checked, since the rich form may be rewritten.
    GetPlainTextFromXML(Current()->GetQuestionText(), scratch, plain, true);
    EXPECT_NE(plain.find("More."), std::string::npos);
}

// ---------------------------------------------------------------------------------------------------------
// Question style

TEST_F(Answering, StyleFacesAndMenusSetTheStyle)
{
    Prefs().m_ViewMode = ToNumber(EQuestionStyle::Flashcard);
    Click("m_pViewModeBtn");
    // From Flashcard, the style button switches to the multiple-choice style; the Moodle button
    // click that follows still leaves it there.
    EXPECT_EQ(Prefs().GetQuestionStyle(), EQuestionStyle::MultipleChoice);
    Click("m_MoodleModeBtn");
    EXPECT_EQ(Prefs().GetQuestionStyle(), EQuestionStyle::MultipleChoice);
    const struct
    {
        const char* name;
        int style;
    } entries[] = {{"FlashcardMenuItem", 0},  {"FlashcardPlusMenuItem", 1},
                   {"MoodleMenuItem", 3},     {"MultipleChoiceMenuItem", 2},
                   {"Flashcard1MenuItem", 0}, {"Flashcard1PlusMenuItem", 1},
                   {"Moodle1MenuItem", 3},    {"MultipleChoice1MenuItem", 2}};
    for (const auto& entry : entries)
    {
        QAction* action = Main().findChild<QAction*>(entry.name);
        ASSERT_NE(action, nullptr) << entry.name;
        action->trigger();
        EXPECT_EQ(Prefs().GetViewMode(), entry.style) << entry.name;
    }
    // The style button of the main toolbar drops the menu down.
    bool dropsDown = false;
    // The toolbar holding the action is found by searching every toolbar; the last one holding it
    // decides the result.
    for (QToolBar* bar : Main().findChildren<QToolBar*>())
        if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(Child<QAction>("m_pViewModeBtn"))))
            dropsDown = button->menu() == Probe().ViewModePopupMenu();
    EXPECT_TRUE(dropsDown);
}

TEST_F(Answering, StyleChangeStoresTheTypedAnswerAndShowsOnlyChoicesInChoiceStyles)
{
    Open(MakeItems(lf::test::ShortAnswer().question("Capital?").answer("Paris", "1").build(), Choices(0)),
         EPhase::Test);
    ShowAnswers();
    Probe().DescriptionEditor()->InsertText("Paris");
    // The style change must store the short answer typed before it, even though that question
    // leaves the sequence.
    Trigger("MultipleChoiceMenuItem");
    CBaseItem* typed = nullptr;
    for (int i = 0; i < Book().GetCount(); ++i)
        if (Book().GetItem(i)->GetQuestionType() == EQuestionType::qtShortAnswer)
            typed = Book().GetItem(i);
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->GetCommonUserAnswerInfo().UserAnswer, "Paris");
    // In the choice style only the one multiple-choice question remains in the sequence.
    EXPECT_EQ(Book().GetSequenceCount(), 1);
    EXPECT_EQ(Current()->GetQuestionType(), EQuestionType::qtMultipleChoice);
    EXPECT_EQ(Probe().ActiveView(), EView::Question);
}

TEST_F(Answering, StyleChangeOnTheSessionPanelRefreshesItWithoutOpeningAQuestion)
{
    Open(MakeItems(Choices(0)), EPhase::Test);
    Click("CloseBook1");
    // Closing the book and choosing the phase again leaves the session panel on screen, which the
    // style change must not replace with the question view.
    ChoosePhase(EPhase::Test);
    ASSERT_TRUE(Child<QFrame>("m_SessionView")->isVisibleTo(&Main()));
    Trigger("FlashcardMenuItem");
    EXPECT_EQ(Prefs().GetQuestionStyle(), EQuestionStyle::Flashcard);
    EXPECT_TRUE(Child<QFrame>("m_SessionView")->isVisibleTo(&Main()));
    EXPECT_FALSE(Child<QFrame>("m_MainView")->isVisibleTo(&Main()));
}

TEST_F(Answering, HelpAndScaleWindowsAreMadeOnceAndKeepTheirState)
{
    Tm_pHelpFrm& help = Probe().HelpFrm();
    EXPECT_EQ(help.windowTitle().toStdString(), "Help");
    help.RichView().Document().content.AddText("Test Phase", 0, 0, true);
    // Closing the help window keeps it: the next call returns the same object with the text added
    // before.
    lf::test::Named<QPushButton>(Probe().HelpFrm(), "m_pCloseBtn")->click();
    EXPECT_EQ(&Probe().HelpFrm(), &help);
    EXPECT_EQ(lf::RichPlainText(Probe().HelpFrm().RichView().Document().content), "Test Phase");
    // The scale window likewise keeps what it was set to.
    Probe().ScaleFrm().SetScale(150, false, false, {});
    int percent = 0;
    bool checked = false;
    Probe().ScaleFrm().GetScale(percent, checked);
    EXPECT_EQ(percent, 150);
}

// ---------------------------------------------------------------------------------------------------------
// The whole loop on the sample book

TEST_F(Answering, SampleBookFromTestThroughReviewAndFlashToTheSavedFile)
{
    std::filesystem::copy_file(lf::test::SampleBookPath(), MainWindowHarness::books.file("Sample.lnf"));
    OpenFile("Sample.lnf", EPhase::Test);
    const int count = Book().GetSequenceCount();
    // The loop below relies on the sample book holding twenty questions.
    ASSERT_EQ(count, 20);

    std::set<std::string> answeredWrong;
    std::map<std::string, std::string> typed;
    std::string markedName;
    for (int q = 0;; ++q)
    {
        ASSERT_LT(q, count) << "Next did not reach the last question";
        CBaseItem& item = *Current();
        const std::string name = item.GetName();
        // Every third question from the second on is answered wrongly, e.g. questions 1, 4 and 7;
        // essays are not counted as wrong.
        const bool wrong = q % 3 == 1;
        std::string text;
        AnswerCurrentQuestion(wrong, &text);
        // Typed text is kept by question name so the reread file can be checked against it; essays
        // are checked apart below.
        if (!text.empty() && item.GetQuestionType() != EQuestionType::qtEssay)
            typed[name] = text;
        if (wrong && item.GetQuestionType() != EQuestionType::qtEssay)
            answeredWrong.insert(name);
        // The fifth question is marked, the same one answered wrong at q 4, and its name is kept
        // for the file check.
        if (q == 4)
        {
            Child<QCheckBox>("m_MarkChek")->setChecked(true);
            markedName = name;
        }
        // Stops on the last question instead of clicking Next, since Next past it opens the score
        // dialog handled below.
        if (Book().GetCurrentNumber() == count)
            break;
        Click("m_NextBtn");
    }
    EXPECT_TRUE(dialogs.AllAnswersUsed());

    // Past the last question the score dialog offers the incorrect ones for Review.
    dialogs.AnswerModal(Tm_ScoreDlg::kIncorrect);
    Click("m_NextBtn");
    ASSERT_EQ(Storage().GetPhase(), EPhase::Review);
    // The session panel may show first; its start button then opens the first question.
    if (Child<QFrame>("m_SessionView")->isVisibleTo(&Main()))
        Click("m_StartSessionBtn");
    std::set<std::string> reviewed;
    for (int q = 0;; ++q)
    {
        ASSERT_LT(q, count) << "Next did not reach the last question";
        reviewed.insert(Current()->GetName());
        EXPECT_EQ(Label(), "Incorrect") << Current()->GetName();
        if (Book().GetCurrentNumber() == Book().GetSequenceCount())
            break;
        Click("m_NextBtn");
    }
    // Review must visit exactly the questions answered wrong, neither more nor fewer.
    EXPECT_EQ(reviewed, answeredWrong);

    // Review's end goes on to Flash with every question; the first card shows its answer as the hint.
    Child<QSlider>("m_pDelayBeforeHintTrackBar")->setValue(0);
    Child<QSlider>("m_HintTimeTrBar")->setValue(10);
    dialogs.AnswerModal(Tm_ScoreDlg::kAll);
    Click("m_NextBtn");
    ASSERT_EQ(Storage().GetPhase(), EPhase::Flash);
    if (Child<QFrame>("m_SessionView")->isVisibleTo(&Main()))
    {
        Child<QSlider>("m_pDelayBeforeHintTrackBar")->setValue(0);
        Child<QSlider>("m_HintTimeTrBar")->setValue(10);
        Click("m_StartSessionBtn");
    }
    ShowAnswers();
    ASSERT_EQ(Current()->GetQuestionType(), EQuestionType::qtMultipleChoice);
    // With no delay the first card's first credited answer is coloured as the hint at once.
    EXPECT_EQ(Colour(RowOfAnswer(lf::test::FirstAnswer(*Current(), true))), kCorrectColor);

    // Saved and read again, the answers and the mark are in the file.
    Probe().SaveBook(false, false);
    EXPECT_FALSE(Book().IsModified());
    CItemsArray2 reread;
    ASSERT_TRUE(Storage().LoadXML(MainWindowHarness::books.file("Sample.lnf"), &reread, 0, true, false));
    int wrongInFile = 0;
    for (int i = 0; i < reread.GetCount(); ++i)
    {
        CBaseItem& item = *reread.GetItem(i);
        SCOPED_TRACE(item.GetName());
        // Only the question marked during Test carries a mark in the file.
        EXPECT_EQ(item.IsMarked(), item.GetName() == markedName);
        if (item.GetQuestionType() == EQuestionType::qtEssay)
        {
            lf::RichDocument scratch;
            std::string plain;
            GetPlainTextFromXML(item.GetCommonUserAnswerInfo().UserAnswer, scratch, plain, true);
            // Every essay in the sample book is answered with the same sentence by
            // AnswerCurrentQuestion.
            EXPECT_EQ(plain, "Because of the tilt of its axis.");
            continue;
        }
        EXPECT_TRUE(item.IsAnswered());
        if (typed.count(item.GetName()))
        {
            EXPECT_EQ(item.GetCommonUserAnswerInfo().UserAnswer, typed[item.GetName()]);
        }
        // A result other than 1 counts as wrong, and the count must match the questions answered
        // wrong during Test.
        wrongInFile += item.GetResult() != 1;
    }
    EXPECT_EQ(wrongInFile, static_cast<int>(answeredWrong.size()));
}

// ---------------------------------------------------------------------------------------------------------
// The answer keys through the window

TEST_F(Answering, AltDigitHighlightsARowAndCtrlDigitOrLetterChoosesIt)
{
    Open(MakeItems(Choices(0)), EPhase::Test);
    ShowAnswers();
    ASSERT_EQ(Table().RowCount(), 3);
    // Alt with a digit only highlights row digit minus one; nothing is chosen and the book stays
    // unmodified.
    Press(Qt::Key_3, Qt::AltModifier);
    EXPECT_EQ(Probe().HighlightedRow(), 2);
    EXPECT_EQ(Colour(2), kHighlightColor);
    EXPECT_EQ(lf::test::UserAnswers(*Current()), ",,");
    EXPECT_FALSE(Book().IsModified());

    const struct
    {
        int key;
        Qt::KeyboardModifiers modifiers;
        int row;
        const char* answers;
    } presses[] = {{Qt::Key_2, Qt::ControlModifier, 1, "0,1,0"},
                   {Qt::Key_C, Qt::NoModifier, 2, "0,0,1"},
                   {Qt::Key_3, Qt::ControlModifier, 2, "0,0,0"}}; // the same row again takes it back
    for (const auto& press : presses)
    {
        Press(press.key, press.modifiers);
        EXPECT_EQ(Probe().HighlightedRow(), press.row) << press.answers;
        EXPECT_EQ(lf::test::UserAnswers(*Current()), press.answers);
    }
    EXPECT_TRUE(Book().IsModified());
}

TEST_F(FlashHints, CtrlDigitOfTheRightRowSaysCorrectAndOfAWrongOneNope)
{
    StartFlash(2, 15, MakeItems(Choices(0)));
    // Key_1 plus the row gives the digit of that row, e.g. row 0 is Ctrl+1.
    Press(Qt::Key_1 + RowOfAnswer(1), Qt::ControlModifier);
    EXPECT_EQ(Label(), "Nope.");
    // Waits out the 500 ms Nope so the next label read comes from the second press.
    clock.Advance(500);
    Press(Qt::Key_1 + RowOfAnswer(0), Qt::ControlModifier);
    EXPECT_EQ(Label(), "Correct!");
    EXPECT_EQ(Colour(RowOfAnswer(0)), kCorrectColor);
    // Flash feedback records nothing, so the book stays unmodified after both presses.
    EXPECT_FALSE(Book().IsModified());
}

} // namespace
