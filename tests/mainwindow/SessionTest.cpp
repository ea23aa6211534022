// The study loop of the main window on a real book file: Start Session with its checks, the moves, the
// end of a chapter with the score dialog scripted, the phase cycle, chapter choices and the Test clock
// on the manual clock.
#include "tests/mainwindow/MainWindowTestSupport.h"

#include "mainwindow/dialogs/Categoryeditfrm.h"
#include "mainwindow/dialogs/Scoredlg.h"
#include "mainwindow/dialogs/Timerfrm.h"
#include "model/collection/Itemsarray.h"
#include "model/items/Datatypes.h"
#include "platform/qt/RichView.h"
#include "tests/model/BookBuilder.h"
#include "tests/support/TestSupport.h"
#include "tests/support/qt/ManualClock.h"
#include "tests/support/qt/ScriptedDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeySequence>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using lf::qt::MsgButtons;
using lf::qt::MsgKind;
using lf::test::BookBuilder;

namespace
{

// Chapter "Planets" with three multiple-choice questions (answer 0 is right) and an empty chapter "Moons".
void Planets(BookBuilder& book)
{
    book.chapter("Planets")
        .multipleChoice("q1", {"right", "wrong"}, 0)
        .multipleChoice("q2", {"right", "wrong"}, 0)
        .multipleChoice("q3", {"right", "wrong"}, 0)
        .chapter("Moons");
}

class SessionTest : public ::testing::Test, public lf::test::MainWindowHarness
{
protected:
    SessionTest() : MainWindowHarness(EClock::Fake) { Start(); }

    std::string BookPath() const { return MainWindowHarness::BookPath("Quiz.lnf"); }

    void ChooseTestChapter(std::int32_t id)
    {
        auto* chapters = Child<QComboBox>("m_TestList");
        chapters->setCurrentIndex(chapters->findData(id));
    }
    void ChooseMode(int position)
    {
        auto* box = Child<QCheckBox>("m_pModeCheckBox");
        box->setChecked(true);
        emit box->clicked(true);
        ChooseTestChapter(kAllCategoriesID);
        Child<QComboBox>("m_ModeList")->setCurrentIndex(position);
    }
    // The window on screen in the Multiple Choice style, where the answer table is laid out and shows
    // every choice to click (the default Flashcard style shows only the right one).
    void ShowEveryChoice()
    {
        Prefs().m_ViewMode = ToNumber(EQuestionStyle::MultipleChoice);
        Main().resize(1100, 800);
        Main().show();
    }
    // Marks the right (or a wrong) choice of the current question as the user does: the Answers button,
    // then a click on the choice's row of the answer table.
    void AnswerCurrent(bool right)
    {
        Click("m_AnswerBtn");
        const int row = RowOfAnswer(right ? 0 : 1);
        ASSERT_GE(row, 0) << "no answer row";
        ClickAnswerRow(row);
        ASSERT_TRUE(Items().IsModified()) << "the click recorded no choice";
    }
    void AnswerOk() { dialogs.AnswerMessage(lf::qt::mrOk); }
    void NextTo(std::int32_t number)
    {
        while (Items().GetCurrentNumber() < number)
        {
            const std::int32_t before = Items().GetCurrentNumber();
            Click("m_NextBtn");
            ASSERT_NE(Items().GetCurrentNumber(), before) << "Next did not move on";
        }
    }
    // A step of the question-number bar as the user makes it.
    void Scroll(QAbstractSlider::SliderAction action)
    {
        Child<QScrollBar>("m_QuestionScroll")->triggerAction(action);
    }
    void DragThumbTo(int position) { Child<QScrollBar>("m_QuestionScroll")->setSliderPosition(position); }
    QAction* Action(const char* name) { return Probe().FindAction(name); }
};

} // namespace

TEST_F(SessionTest, StartShowsTheFirstQuestionOfTheChosenChapter)
{
    OpenBook(Planets, EPhase::Test);
    Click("m_StartSessionBtn");
    EXPECT_EQ(Probe().ActiveView(), EView::Question);
    EXPECT_EQ(Items().GetCurrentNumber(), 1);
    EXPECT_EQ(Items().GetSequenceCount(), 3);
    EXPECT_TRUE(Shows("m_MainView"));
    EXPECT_FALSE(Shows("m_SessionView"));
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(SessionTest, StartWithoutBookOrChapterAsksForThem)
{
    OpenBook(Planets, EPhase::Test);
    Child<QComboBox>("m_TestList")->setCurrentIndex(-1);
    AnswerOk();
    Click("m_StartSessionBtn");
    Storage().CloseBook();
    AnswerOk();
    Click("m_StartSessionBtn");
    EXPECT_EQ(MessageTexts(),
              (std::vector<std::string>{"Please select a chapter.", "Please select a book."}));
    EXPECT_EQ(dialogs.messages.back().kind, MsgKind::Information);
    EXPECT_TRUE(Shows("m_SessionView"));
}

TEST_F(SessionTest, NextAtTheLastQuestionOfATestOpensTheScore)
{
    struct Case
    {
        int result;
        EPhase phase;      // afterwards
        std::int32_t view; // the view filter afterwards
        bool filterBox;    // the filter box afterwards
        bool panel;        // the session panel shows
    };
    const Case cases[] = {
        {Tm_ScoreDlg::kContinue, EPhase::Test, 0, false, false},
        {Tm_ScoreDlg::kAll, EPhase::Review, 0, false, true},
        {Tm_ScoreDlg::kIncorrect, EPhase::Review, 3, true, true},
    };
    ShowEveryChoice();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.result);
        OpenBook(Planets, EPhase::Test);
        Click("m_StartSessionBtn");
        AnswerCurrent(false);
        NextTo(3);
        std::string buttons;
        AnswerScore(c.result, &buttons);
        Click("m_NextBtn");
        EXPECT_EQ(buttons, "Continue Test|Review All|Review Incorrect");
        EXPECT_EQ(Storage().GetPhase(), c.phase);
        EXPECT_EQ(Items().GetCurrentView(), c.view);
        EXPECT_EQ(Child<QCheckBox>("m_pFilterCheckBox")->isChecked(), c.filterBox);
        EXPECT_EQ(Shows("m_SessionView"), c.panel);
        EXPECT_EQ(Shows("m_MainView"), !c.panel);
        if (!c.panel)
        {
            EXPECT_EQ(Items().GetCurrentNumber(), 3);
        }
        EXPECT_TRUE(dialogs.AllAnswersUsed());
    }
}

TEST_F(SessionTest, ScoreButtonInFlashOffersNoIncorrectAndAllLeadsToTest)
{
    OpenBook(Planets, EPhase::Flash);
    Click("m_StartSessionBtn");
    std::string buttons;
    AnswerScore(Tm_ScoreDlg::kAll, &buttons);
    Click("m_ScoreBtn");
    EXPECT_EQ(buttons, "Continue Flash|Test All|");
    EXPECT_EQ(Storage().GetPhase(), EPhase::Test);
    EXPECT_EQ(Items().GetCurrentView(), 0);
    EXPECT_TRUE(Shows("m_SessionView"));
}

TEST_F(SessionTest, NextAtTheLastQuestionInEditDoesNothingAndPreviousStopsAtTheFirst)
{
    OpenBook(Planets, EPhase::Edit);
    Click("m_StartSessionBtn");
    Click("m_PrevBtn");
    EXPECT_EQ(Items().GetCurrentNumber(), 1);
    NextTo(3);
    Click("m_NextBtn");
    EXPECT_EQ(Items().GetCurrentNumber(), 3);
    EXPECT_TRUE(dialogs.modalWindows.empty());
}

TEST_F(SessionTest, EditStartOnAnEmptySequenceAddsAQuestion)
{
    OpenBook([](BookBuilder& book) { book.chapter("Empty"); }, EPhase::Edit);
    Click("m_StartSessionBtn");
    EXPECT_EQ(Items().GetSequenceCount(), 1);
    EXPECT_EQ(Items().GetCount(), 1);
    EXPECT_EQ(Probe().ActiveView(), EView::Question);
}

TEST_F(SessionTest, CycleModeWithEverythingRightAsksToClearTheAnswers)
{
    const auto allRight = [](BookBuilder& book)
    {
        book.chapter("Planets")
            .multipleChoice("q1", {"right", "wrong"}, 0)
            .answered(true)
            .multipleChoice("q2", {"right", "wrong"}, 0)
            .answered(true);
    };
    // Yes: the answers go and the session starts.
    OpenBook(allRight, EPhase::Test);
    ChooseMode(3);
    dialogs.AnswerMessage(lf::qt::mrYes);
    Click("m_StartSessionBtn");
    EXPECT_EQ(MessageTexts(),
              (std::vector<std::string>{"Your search was too strict. \n\n Clear your answer choices?"}));
    EXPECT_EQ(Probe().ActiveView(), EView::Question);
    EXPECT_EQ(Items().GetSequenceCount(), 2);
    EXPECT_FALSE(Items().GetCurrentItem()->IsAnswered());
    EXPECT_TRUE(Items().GetCycleMode());

    // No: the modes come back from the list and the command ends after one question.
    dialogs.messages.clear();
    OpenBook(allRight, EPhase::Test);
    ChooseMode(3);
    dialogs.AnswerMessage(lf::qt::mrNo);
    Click("m_StartSessionBtn");
    EXPECT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(Items().GetCycleMode());
    EXPECT_TRUE(Shows("m_SessionView"));
    EXPECT_TRUE(Items().GetItem(0)->IsAnswered());
}

TEST_F(SessionTest, CycleTestEndsWithTheScoreOnceOnlyQuestionsNobodyCanAnswerRightAreLeft)
{
    Prefs().m_ViewMode = ToNumber(EQuestionStyle::Moodle);
    Main().resize(1100, 800);
    Main().show();
    OpenBook(
        [](BookBuilder& book) {
            book.chapter("Planets").multipleChoice("q1", {"right", "wrong"}, 0).description("Read this.");
        },
        EPhase::Test);
    ChooseMode(3);
    Click("m_StartSessionBtn");
    AnswerCurrent(true);
    NextTo(2);
    std::string buttons;
    AnswerScore(Tm_ScoreDlg::kAll, &buttons);
    Click("m_NextBtn");
    ASSERT_TRUE(dialogs.AllAnswersUsed()) << "the rounds went on with only the text left";
    EXPECT_EQ(buttons, "|Review All|") << "as when no question is left, there is nothing to continue";
    EXPECT_EQ(Storage().GetPhase(), EPhase::Review);
}

TEST_F(SessionTest, ThumbDraggedPastTheEndStopsAtTheLastQuestion)
{
    OpenBook(Planets, EPhase::Review);
    Click("m_StartSessionBtn");
    DragThumbTo(10);
    EXPECT_EQ(Items().GetCurrentNumber(), 3);
    EXPECT_EQ(Child<QScrollBar>("m_QuestionScroll")->sliderPosition(), 3);
    DragThumbTo(2);
    EXPECT_EQ(Items().GetCurrentNumber(), 2);
    Scroll(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(Items().GetCurrentNumber(), 3);
    EXPECT_TRUE(dialogs.modalWindows.empty());
}

TEST_F(SessionTest, EndSessionAsksFirstAndHomeClosesTheBook)
{
    OpenBook(Planets, EPhase::Test);
    Click("m_StartSessionBtn");
    dialogs.AnswerMessage(lf::qt::mrNo);
    Click("m_EndSessionBtn");
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"Do you want to end the chapter?"}));
    EXPECT_TRUE(dialogs.modalWindows.empty());
    EXPECT_EQ(Probe().ActiveView(), EView::Question);

    dialogs.AnswerMessage(lf::qt::mrYes);
    AnswerScore(Tm_ScoreDlg::kHome);
    Click("m_EndSessionBtn");
    EXPECT_FALSE(Storage().IsBookLoaded());
    EXPECT_EQ(Probe().ActiveView(), EView::Intro);
    EXPECT_EQ(Storage().GetPhase(), EPhase::None);
}

TEST_F(SessionTest, HomeAfterATestKeepsTheAnswers)
{
    ShowEveryChoice();
    OpenBook(Planets, EPhase::Test);
    Click("m_StartSessionBtn");
    AnswerCurrent(true);
    Click("m_NextBtn");
    AnswerCurrent(false);
    NextTo(3);
    AnswerScore(Tm_ScoreDlg::kHome);
    Click("m_NextBtn");
    ASSERT_FALSE(Storage().IsBookLoaded());

    CDataStorage& storage = Storage();
    ASSERT_TRUE(storage.OpenBook(BookPath()));
    CItemsArray2& items = *storage.GetItemsPtr2();
    ASSERT_EQ(items.GetCount(), 3);
    EXPECT_TRUE(items.GetItem(0)->IsAnswered());
    EXPECT_EQ(items.GetItem(0)->GetResult(), 1);
    EXPECT_TRUE(items.GetItem(1)->IsAnswered());
    EXPECT_EQ(items.GetItem(1)->GetResult(), 0);
    EXPECT_FALSE(items.GetItem(2)->IsAnswered());
}

TEST_F(SessionTest, ChoosingAnEmptyChapter)
{
    // Review: a warning, and the chapter filter goes back to what it was.
    OpenBook(Planets, EPhase::Review);
    Click("m_StartSessionBtn");
    auto* chapters = Child<QComboBox>("m_TestList");
    const std::int32_t moons = Items().GetCategoryIDAt(Items().FindCategoryIndexByName("Moons"));
    chapters->setCurrentIndex(chapters->findData(moons));
    AnswerOk();
    emit chapters->activated(chapters->currentIndex());
    EXPECT_EQ(MessageTexts().back(),
              "There are currently no questions in this chapter.\nYou can go to Edit phase to create one.");
    EXPECT_EQ(Items().GetActiveCategory(), kAllCategoriesID);
    EXPECT_EQ(chapters->currentData().toInt(), kAllCategoriesID);
    EXPECT_EQ(Items().GetSequenceCount(), 3);

    // Edit: Yes makes a question in that chapter.
    OpenBook(Planets, EPhase::Edit);
    Click("m_StartSessionBtn");
    auto* editChapters = Child<QComboBox>("m_CategoryList");
    editChapters->setCurrentIndex(editChapters->findData(moons));
    dialogs.AnswerMessage(lf::qt::mrYes);
    emit editChapters->activated(editChapters->currentIndex());
    EXPECT_EQ(MessageTexts().back(),
              "There are no questions in this chapter. Do you want create a new question?");
    EXPECT_EQ(Items().GetSequenceCount(), 1);
    ASSERT_NE(Items().GetCurrentItem(), nullptr);
    EXPECT_EQ(Items().GetCurrentItem()->GetCategoryID(), moons);
    EXPECT_EQ(Items().GetCount(), 4);
}

TEST_F(SessionTest, EditChaptersEntryOpensTheChapterEditor)
{
    OpenBook(Planets, EPhase::Edit);
    Click("m_StartSessionBtn");
    auto* chapters = Child<QComboBox>("m_CategoryList");
    EXPECT_EQ(chapters->itemText(chapters->count() - 1), "Edit Chapters...");
    chapters->setCurrentIndex(chapters->count() - 1);
    dialogs.AnswerModal(Tm_CategoryEditFrm::kDone);
    emit chapters->activated(chapters->currentIndex());
    ASSERT_EQ(dialogs.modalWindows.size(), 1u);
    EXPECT_EQ(dialogs.modalWindows[0], "Tm_CategoryEditFrm");
    EXPECT_EQ(chapters->currentData().toInt(), Items().GetActiveCategory());
}

// --- The Test clock ---

TEST_F(SessionTest, PauseAndResumeMoveTheClockStartByThePause)
{
    OpenBook(Planets, EPhase::Test);
    Items().SetTimer(true, false, System().tick, 600);
    Click("m_StartSessionBtn");
    EXPECT_TRUE(Probe().TestTimer().Enabled());
    clock.Advance(10'000);
    EXPECT_EQ(Items().GetTimerText(false), "0:09:50");

    Click("m_PauseBtn");
    EXPECT_TRUE(Probe().IsClockPaused());
    EXPECT_FALSE(Probe().TestTimer().Enabled());
    EXPECT_TRUE(Shows("m_SessionView"));
    clock.Advance(90'000);
    Probe().OnUpdateSeesionView();
    ChooseTestChapter(kAllCategoriesID);
    Click("m_StartSessionBtn");
    EXPECT_FALSE(Probe().IsClockPaused());
    EXPECT_TRUE(Probe().TestTimer().Enabled());
    // The 90 seconds of the pause are not counted.
    EXPECT_EQ(Items().GetTimerText(false), "0:09:50");
}

TEST_F(SessionTest, PauseInReviewLeavesTheClockAlone)
{
    OpenBook(Planets, EPhase::Review);
    Click("m_StartSessionBtn");
    Click("m_PauseBtn");
    EXPECT_FALSE(Probe().IsClockPaused());
    EXPECT_TRUE(Shows("m_SessionView"));
    EXPECT_EQ(Storage().GetPhase(), EPhase::Review);
}

TEST_F(SessionTest, RunOutOpensTheScoreOnlyAtTheNextMove)
{
    OpenBook(Planets, EPhase::Test);
    Items().SetTimer(true, false, System().tick, 60);
    Click("m_StartSessionBtn");
    clock.Advance(61'000);
    EXPECT_TRUE(Items().IsTimeUp());
    EXPECT_TRUE(dialogs.modalWindows.empty());
    EXPECT_EQ(Items().GetCurrentNumber(), 1);

    AnswerScore(Tm_ScoreDlg::kContinue);
    Click("m_NextBtn");
    EXPECT_EQ(dialogs.modalWindows.size(), 1u);
    EXPECT_FALSE(Items().IsTimerOn());
    EXPECT_EQ(Items().GetCurrentNumber(), 1);
    // The limit is off: the tick stops the clock and the next move is an ordinary one.
    clock.Advance(200);
    EXPECT_FALSE(Probe().TestTimer().Enabled());
    Click("m_NextBtn");
    EXPECT_EQ(Items().GetCurrentNumber(), 2);
}

// A Test its clock ended goes Home through the score dialog alone: what the session changed is saved
// without a question waiting on the user.
TEST_F(SessionTest, HomeAfterTheClockRanOutSavesWithoutAQuestion)
{
    OpenBook(Planets, EPhase::Test);
    Items().SetTimer(true, false, System().tick, 60);
    Click("m_StartSessionBtn");
    const std::int32_t id = Items().GetCurrentItem()->GetID();
    Child<QCheckBox>("m_MarkChek")->setChecked(true);
    clock.Advance(61'000);
    AnswerScore(Tm_ScoreDlg::kHome);
    Click("m_NextBtn");
    EXPECT_EQ(dialogs.modalWindows, std::vector<std::string>{"Tm_ScoreDlg"});
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_FALSE(Storage().IsBookLoaded());
    EXPECT_EQ(Probe().ActiveView(), EView::Intro);

    ASSERT_TRUE(Storage().OpenBook(BookPath()));
    CItemsArray2& items = *Storage().GetItemsPtr2();
    ASSERT_GT(items.GetCount(), 0);
    EXPECT_EQ(items.GetItem(0)->GetID(), id);
    EXPECT_TRUE(items.GetItem(0)->TestStatus(qsMarked));
}

// Every move key, backwards too, ends a chapter whose time has run out before it moves: the question on
// show stays the current one and no answer can be changed after the time.
TEST_F(SessionTest, MoveKeysAfterTheRunOutOpenTheScoreWithoutMoving)
{
    OpenBook(Planets, EPhase::Test);
    Items().SetTimer(true, false, System().tick, 60);
    Click("m_StartSessionBtn");
    Click("m_NextBtn");
    clock.Advance(61'000);
    ASSERT_TRUE(Items().IsTimeUp());
    Main().activateWindow();
    QApplication::setActiveWindow(&Main());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Main()));
    std::size_t scores = 0;
    for (const int key : {Qt::Key_P, Qt::Key_O, Qt::Key_K, Qt::Key_N, Qt::Key_J, Qt::Key_U})
    {
        AnswerScore(Tm_ScoreDlg::kContinue);
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &Main();
        QTest::keyClick(target, static_cast<Qt::Key>(key));
        EXPECT_EQ(dialogs.modalWindows.size(), ++scores) << QKeySequence(key).toString().toStdString();
        EXPECT_EQ(Items().GetCurrentNumber(), 2) << QKeySequence(key).toString().toStdString();
        EXPECT_EQ(Text("m_CurrentNumStr"), "2/3") << QKeySequence(key).toString().toStdString();
    }
}

TEST_F(SessionTest, ScrollStepStopsAfterTheScoreChangedThePhase)
{
    OpenBook(Planets, EPhase::Test);
    Items().SetTimer(true, false, System().tick, 5);
    Click("m_StartSessionBtn");
    clock.Advance(6'000);
    AnswerScore(Tm_ScoreDlg::kAll);
    Scroll(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(Storage().GetPhase(), EPhase::Review);
    EXPECT_TRUE(Shows("m_SessionView"));
    EXPECT_FALSE(Shows("m_MainView"));
    EXPECT_EQ(dialogs.modalWindows.size(), 1u);
}

TEST_F(SessionTest, TimerButtonArmsARestartOnlyAfterOk)
{
    OpenBook(Planets, EPhase::Test);
    dialogs.AnswerModal(Tm_TimerFrm::kCancel);
    Click("m_TimerBtn");
    EXPECT_FALSE(Items().IsTimerOn());
    EXPECT_FALSE(Probe().RestartClock());

    dialogs.AnswerModal(
        [](QDialog& window)
        {
            auto& timer = dynamic_cast<Tm_TimerFrm&>(window);
            timer.FormShow();
            timer.findChild<QSpinBox*>("m_minute")->setValue(5);
            lf::test::Named<QPushButton>(timer, "m_OkBtn")->click();
            return timer.result();
        });
    Click("m_TimerBtn");
    EXPECT_TRUE(Items().IsTimerOn());
    EXPECT_TRUE(Probe().RestartClock());

    // Start Session starts the clock afresh from the moment it runs.
    clock.Advance(30'000);
    Click("m_StartSessionBtn");
    EXPECT_FALSE(Probe().RestartClock());
    EXPECT_EQ(Items().GetTimerText(true), "0:05:00");
    EXPECT_TRUE(Probe().TestTimer().Enabled());
}

TEST_F(SessionTest, TickWithoutALimitStopsAndResetsThePanelCaption)
{
    OpenBook(Planets, EPhase::Test);
    auto* button = Child<QPushButton>("m_TimerSeesoinBtn");
    button->setText("0:00:12");
    Probe().TestTimer().SetEnabled(true);
    clock.Advance(200);
    EXPECT_FALSE(Probe().TestTimer().Enabled());
    EXPECT_EQ(button->text(), "Timer");
}

// --- Keys of the session ---

// Every way from the question on show back to the session panel has a key, which the tool tip of its
// toolbar button and its item of the Session menu name: Escape is Back in the study phases, and Pause
// (the clock stands still until Start Session) while a Test runs against a limit; an answer typed when it
// is pressed is kept.
TEST_F(SessionTest, EscapeGoesBackToTheSessionPanelFromEveryStudyPhase)
{
    const struct
    {
        const char* name;
        EPhase phase;
        bool limit;
        const char* button; // on the toolbar
        const char* toolTip;
        const char* item; // in the Session menu
    } cases[] = {
        {"Test", EPhase::Test, false, "m_BackToolBarBtn", "Go Back (Esc)", "Back1"},
        {"TestAgainstALimit", EPhase::Test, true, "m_PauseBtn", "Pause (Esc)", "Pause1"},
        {"Review", EPhase::Review, false, "m_BackToolBarBtn", "Go Back (Esc)", "Back1"},
        {"Flash", EPhase::Flash, false, "m_BackToolBarBtn", "Go Back (Esc)", "Back1"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        OpenBook(
            [](BookBuilder& book) {
                book.chapter("Words")
                    .shortAnswer("Say hello.", {{"hello", "1"}})
                    .multipleChoice("q", {"a", "b"}, 0);
            },
            c.phase);
        // The style where a short answer takes part in every phase.
        Trigger("Moodle1MenuItem");
        if (c.limit)
            Items().SetTimer(true, false, System().tick, 600);
        Click("m_StartSessionBtn");
        ASSERT_TRUE(Shows("m_MainView"));
        EXPECT_EQ(Action(c.button)->toolTip().toStdString(), c.toolTip);
        EXPECT_TRUE(Action(c.item)->isVisible());
        EXPECT_EQ(Action(c.item)->shortcut(), QKeySequence(Qt::Key_Escape));
        // In Test the key of the answers' pane puts the keyboard into the typed answer.
        Press(Qt::Key_A);
        if (c.phase == EPhase::Test)
        {
            ASSERT_EQ(QApplication::focusWidget(), Probe().DescriptionEditor());
            QTest::keyClicks(Probe().DescriptionEditor(), "hello");
        }
        clock.Advance(10'000);

        Press(Qt::Key_Escape);
        EXPECT_TRUE(Shows("m_SessionView"));
        EXPECT_FALSE(Shows("m_MainView"));
        EXPECT_EQ(Storage().GetPhase(), c.phase);
        EXPECT_EQ(Probe().IsClockPaused(), c.phase == EPhase::Test);
        if (c.phase == EPhase::Test)
        {
            EXPECT_TRUE(Items().GetItem(0)->IsAnswered());
        }
        // Back on the panel nothing is left to go back from.
        EXPECT_FALSE(Action(c.item)->isVisible());
        if (c.limit)
        {
            clock.Advance(90'000);
            Probe().OnUpdateSeesionView();
            ChooseTestChapter(kAllCategoriesID);
            Click("m_StartSessionBtn");
            EXPECT_EQ(Items().GetTimerText(false), "0:09:50");
        }
    }
}

// Ctrl+W is Stop in a Test: it asks before it ends the chapter; Escape and Ctrl+W have no say in the
// Edit phase, whose fields take Escape, and Back there has no key.
TEST_F(SessionTest, CtrlWStopsATestAfterAskingAndTheEditPhaseKeepsEscape)
{
    OpenBook(Planets, EPhase::Test);
    Click("m_StartSessionBtn");
    EXPECT_EQ(Action("m_EndSessionBtn")->toolTip().toStdString(), "Stop (Ctrl+W)");
    EXPECT_EQ(Action("EndSession1")->shortcut(), QKeySequence(QStringLiteral("Ctrl+W")));
    dialogs.AnswerMessage(lf::qt::mrNo);
    Press(Qt::Key_W, Qt::ControlModifier);
    ASSERT_EQ(MessageTexts(), std::vector<std::string>{"Do you want to end the chapter?"});
    EXPECT_TRUE(Shows("m_MainView"));
    AnswerScore(Tm_ScoreDlg::kHome);
    dialogs.AnswerMessage(lf::qt::mrYes);
    Press(Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(dialogs.modalWindows, std::vector<std::string>{"Tm_ScoreDlg"});
    EXPECT_FALSE(Shows("m_MainView"));

    OpenBook(Planets, EPhase::Edit);
    Click("m_StartSessionBtn");
    ASSERT_TRUE(Shows("m_MainView"));
    EXPECT_EQ(Action("m_BackToolBarBtn")->toolTip().toStdString(), "Go Back");
    EXPECT_TRUE(Action("Back1")->isVisible());
    EXPECT_TRUE(Action("Back1")->shortcut().isEmpty());
    EXPECT_FALSE(Action("EndSession1")->isVisible());
    Press(Qt::Key_Escape);
    EXPECT_TRUE(Shows("m_MainView"));
}

// The clock's tick, which runs in every phase while a limit is on, leaves the label beside the text size
// buttons to the phase that shows it: Flash's verdict of a click and Review's of the stored answer.
TEST_F(SessionTest, TheClockTickLeavesTheVerdictsOfFlashAndReviewInPlace)
{
    ShowEveryChoice();
    OpenBook(Planets, EPhase::Test);
    Items().SetTimer(true, false, System().tick, 600);
    Click("m_StartSessionBtn");
    AnswerCurrent(false);
    clock.Advance(1'000);
    EXPECT_EQ(Label(), "0:09:59");

    // To Flash by the toolbar, the limit still on.
    ASSERT_TRUE(ChoosePhase(EPhase::Flash));
    ChooseTestChapter(kAllCategoriesID);
    Click("m_StartSessionBtn");
    ASSERT_TRUE(Items().IsTimerOn());
    ASSERT_TRUE(Probe().TestTimer().Enabled());
    EXPECT_EQ(Label(), "");
    Click("m_AnswerBtn");
    ClickAnswerRow(RowOfAnswer(0));
    EXPECT_EQ(Label(), "Correct!");
    clock.Advance(400);
    EXPECT_EQ(Label(), "Correct!");
    clock.Advance(600);
    EXPECT_EQ(Label(), "");
    ClickAnswerRow(RowOfAnswer(1));
    clock.Advance(400);
    EXPECT_EQ(Label(), "Nope.");

    ASSERT_TRUE(ChoosePhase(EPhase::Review));
    ChooseTestChapter(kAllCategoriesID);
    Click("m_StartSessionBtn");
    ASSERT_TRUE(Probe().TestTimer().Enabled());
    EXPECT_EQ(Label(), "Incorrect");
    clock.Advance(1'000);
    EXPECT_EQ(Label(), "Incorrect");
}
// The panel of the phase switched to starts on Start Session, as when it first shows; a control of the
// panel the user stands on keeps the keyboard only while the new phase shows it too.
TEST_F(SessionTest, APhaseChangeLeavesTheKeyboardOnStartSessionOrOnAControlStillShown)
{
    const struct
    {
        const char* focused;
        const char* phaseItem;
        const char* expected;
    } cases[] = {
        {"m_TestList", "Edit2MenuItem", "m_StartSessionBtn"},
        {"m_pFilterCheckBox", "Edit2MenuItem", "m_StartSessionBtn"},
        {"m_pModeCheckBox", "Edit2MenuItem", "m_StartSessionBtn"},
        {"m_pBookComboBox", "Edit2MenuItem", "m_pBookComboBox"},
        {"m_TestList", "Test1MenuItem", "m_TestList"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.focused) + " " + c.phaseItem);
        OpenBook(Planets, EPhase::Flash);
        Main().show();
        QApplication::setActiveWindow(&Main());
        ASSERT_TRUE(Shows("m_SessionView"));
        Child<QWidget>(c.focused)->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), Child<QWidget>(c.focused));
        Trigger(c.phaseItem);
        QApplication::processEvents();
        ASSERT_TRUE(Shows("m_SessionView"));
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        EXPECT_EQ(focused->objectName().toStdString(), c.expected);
    }
    // Enter on the Edit phase's panel starts the session.
    OpenBook(Planets, EPhase::Flash);
    Child<QWidget>("m_TestList")->setFocus(Qt::TabFocusReason);
    Trigger("Edit2MenuItem");
    Press(Qt::Key_Return);
    EXPECT_TRUE(Shows("m_MainView"));
    EXPECT_EQ(Storage().GetPhase(), EPhase::Edit);
}
