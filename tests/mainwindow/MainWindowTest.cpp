// The main window headless: start with and without a book, sizes, closing, the private messages, the
// phases with their session panel and book tree, the save question, the list window's coupling and a
// save that fails where the book lies.
#include "editing/Listfrm.h"
#include "editing/rules/ListCells.h"
#include "mainwindow/dialogs/TreeViewPopup.h"
#include "mainwindow/rules/ToolbarState.h"
#include "model/items/Datatypes.h"
#include "model/support/Folders.h"
#include "platform/richtext/PlainText.h"
#include "tests/mainwindow/MainWindowTestSupport.h"
#include "tests/support/ObeyFilePermissions.h"
#include "ui_Mainfrm.h"

#include "platform/qt/RichView.h"
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QEventLoop>
#include <QLabel>
#include <QScreen>
#include <QSlider>
#include <QStatusBar>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

namespace
{

using lf::test::MainWindowHarness;
using lf::test::OneQuestion;
using lf::test::ThreeQuestions;

// Compared whole with the message texts, so its spaces and the blank line between the two
// sentences must match character for character.
constexpr const char* kTooStrict =
    "Your search was too strict. \n\n Set your filter to All, and then repeat your request.";
// The save error box's text, with its "\r\n" breaks kept as they are; the failed-save tests expect
// it as the first message, before the save question.
constexpr const char* kSaveError =
    "File save error. \r\nYou do not have write permission or enough free space. "
    "\r\nPlease try a different location.";
// The warning a phase gives when the books folder holds no book; the phase is still taken
// afterwards.
constexpr const char* kBooksNotFound =
    "Books are not found. You may need to adjust your preferences to point to the right directory.";

// Each test gets the harness's helpers (Start, Probe, Storage, the scripted dialogs) under gtest's
// set-up and tear-down; ListCouplingTest and FailedSaveTest build on it.
class MainWindowTest : public testing::Test, public MainWindowHarness
{
protected:
    // Top-level node texts of the book tree, children indented.
    std::vector<std::string> TreeLines()
    {
        // Filled in pre-order: a node, then each of its children before the next sibling, so the
        // lines read as the tree shows them.
        std::vector<std::string> lines;
        // A std::function, not a plain auto lambda, because the walk calls itself by name, and a
        // lambda cannot name itself in its own initializer; the reference capture takes in walk as
        // well.
        const std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* item, int depth)
        {
            // Two spaces per level of depth: Math at depth 0 gives "Math", Algebra at depth 1
            // gives "  Algebra", and x at depth 2 gives "    x".
            lines.push_back(std::string(depth * 2, ' ') + item->text(0).toStdString());
            for (int i = 0; i < item->childCount(); ++i)
                walk(item->child(i), depth + 1);
        };
        // The popup's tree is rebuilt for each phase, so the lines describe the phase chosen last.
        QTreeWidget* tree = Probe().TreeViewPopupForm()->m_pTreeView;
        // Only the top-level nodes are walked from here; the recursion reaches everything below
        // them.
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            walk(tree->topLevelItem(i), 0);
        return lines;
    }
};

// --- Errors no handler caught ---

// An error that reaches the top, at the start or from a handler of the event loop, ends the run with an
// error box showing its text; an error of no standard kind shows an empty one.
TEST_F(MainWindowTest, AnErrorNoHandlerCaughtIsShownBeforeTheRunEnds)
{
    // The box the run is expected to show for each error: Error kind, a single Ok button, and the
    // application's title as caption, so the whole structure is compared and not just the text.
    const auto error = [](const std::string& text) {
        return lf::qt::SMessage{lf::qt::MsgKind::Error, text, lf::qt::MsgButtons::Ok, "Korvanta Lernfold"};
    };
    // One Ok queued for each of the three error boxes below, in the order the runs show them.
    for (int i = 0; i < 3; ++i)
        dialogs.AnswerMessage(lf::qt::mrOk);
    // A std::exception's what() text becomes the box's text, and the run still reports 0.
    EXPECT_EQ(RunReportingErrors([] { throw std::runtime_error("No room for the options."); }), 0);
    // An int is no std::exception, so there is no text to show and the box comes out empty.
    EXPECT_EQ(RunReportingErrors([] { throw 42; }), 0);
    EXPECT_EQ(RunReportingErrors(
                  []
                  {
                      // The throw happens inside a running event loop, from a zero-delay timer's
                      // handler, so what is checked is an error raised in the middle of event
                      // handling and not at the start.
                      QEventLoop loop;
                      QTimer::singleShot(0, [] { throw std::runtime_error("A handler failed."); });
                      loop.exec();
                  }),
              0);
    // The order matters: the messages must come in the order of the three runs.
    EXPECT_EQ(dialogs.messages, (std::vector<lf::qt::SMessage>{error("No room for the options."), error(""),
                                                               error("A handler failed.")}));
}

// --- Start ---

TEST_F(MainWindowTest, StartsWithoutABookOnTheIntroScreen)
{
    // No argument, so no book is loaded and the intro screen stays.
    Tm_MainFrm& main = Start();
    EXPECT_EQ(main.windowTitle().toStdString(), "Korvanta Lernfold");
    // The label names are spelled as they are on the form; both version labels carry the same
    // text.
    EXPECT_EQ(Text("m_VersiopnStr"), "Version 4.9");
    EXPECT_EQ(Text("m_VersiopnStr2"), "Version 4.9");
    EXPECT_TRUE(Shows("m_IntroView"));
    EXPECT_FALSE(Shows("m_SessionView") || Shows("m_MainView"));
    EXPECT_EQ(Probe().ActiveView(), EView::Intro);
    EXPECT_EQ(Storage().GetPhase(), EPhase::None);
    // The log carries a longer version number than the labels show.
    EXPECT_TRUE(LogHas("Lernfold, Version 4.9.610"));
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(MainWindowTest, BookOnTheCommandLineOpensInFlashPhaseOnItsFirstQuestion)
{
    // Written inside the books folder, but only after the list's scan, so the start has to add it.
    const std::string path = BookPath("Three.lnf");
    WriteBook(path, ThreeQuestions);
    // The book lies outside the list's scan until it is written, so the start adds it.
    Tm_MainFrm& main = Start(path);
    // A book given on the command line skips the phase choice and opens straight in Flash.
    EXPECT_EQ(Storage().GetPhase(), EPhase::Flash);
    EXPECT_TRUE(Storage().IsBookLoaded());
    // The counter reads current number over the length of the sequence: the first of three.
    EXPECT_EQ(Text("m_CurrentNumStr"), "1/3");
    EXPECT_EQ(main.windowTitle().toStdString(), "Three.lnf (Flash Phase) - Korvanta Lernfold");
    EXPECT_GE(Storage().GetBookList()->IndexOf(path), 0);
    EXPECT_EQ(Probe().ActiveView(), EView::Question);
    EXPECT_TRUE(Shows("m_MainView"));
    EXPECT_FALSE(Shows("m_IntroView"));
    EXPECT_EQ(Probe().QuestionView()->toPlainText().toStdString(), "First?");
    // The start path logs this warning even when it succeeds, and the test requires it.
    EXPECT_TRUE(LogHas("Tm_MainFrm::FormShow - Wrong active mode!"));
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(MainWindowTest, BookFromOutsideTheBooksFolderIsAddedToTheList)
{
    // A temporary folder outside the books folder, so the book can be found only through the
    // command line.
    lf::test::TempDir elsewhere;
    const std::string path = elsewhere.file("Away.lnf");
    WriteBook(path, ThreeQuestions);
    Start(path);
    const int index = Storage().GetBookList()->IndexOf(path);
    ASSERT_GE(index, 0);
    // The list entry added for the argument also becomes the current book.
    EXPECT_EQ(Storage().GetCurrentBookIndex(), index);
    EXPECT_EQ(Text("m_CurrentNumStr"), "1/3");
}

TEST_F(MainWindowTest, BookWithAnEmptyFlashSequenceGivesTheTooStrictWarning)
{
    const std::string path = BookPath("Cloze.lnf");
    // A book whose only question is embedded, which the test expects to leave the Flash sequence
    // empty.
    WriteBook(path, [](lf::test::BookBuilder& book)
              { book.item(EQuestionType::qtEmbedded, "Fill {1:SHORTANSWER:=in} the gap."); });
    // Queued before Start, because the warning comes during start-up.
    dialogs.AnswerMessage(lf::qt::mrOk);
    Start(path);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{kTooStrict});
    EXPECT_EQ(dialogs.messages.at(0).kind, lf::qt::MsgKind::Warning);
    EXPECT_EQ(Storage().GetPhase(), EPhase::Flash);
    // With no question in the sequence, the main view stays hidden although the phase is Flash.
    EXPECT_FALSE(Shows("m_MainView"));
}

TEST_F(MainWindowTest, AnArgumentThatIsNoBookFileIsIgnored)
{
    // Any file that is no book is ignored, even one that lies inside the books folder.
    const std::string path = BookPath("notes.txt");
    lf::test::WriteFile(path, "text");
    Start(path);
    EXPECT_EQ(Storage().GetPhase(), EPhase::None);
    EXPECT_FALSE(Storage().IsBookLoaded());
}

TEST_F(MainWindowTest, WindowKeepsItsMinimumSize)
{
    Tm_MainFrm& main = Start();
    main.showNormal();
    // A request smaller than the minimum size; Qt clamps it, so 680 by 550 are the least sizes
    // kept.
    main.resize(600, 400);
    EXPECT_GE(main.width(), 680);
    EXPECT_GE(main.height(), 550);
}

TEST_F(MainWindowTest, RestoredPlacementIsMovedIntoTheScreen)
{
    // A place kept on this screen (800 by 600 on the test platform) that hangs off its right and bottom.
    for (const auto& [name, value] : std::vector<std::pair<const char*, int>>{
             {"MainFormL", 500}, {"MainFormT", 300}, {"MainFormW", 700}, {"MainFormH", 550}})
        WriteValueToRegistry(name, value);
    Tm_MainFrm& main = Start();
    // availableGeometry leaves out the screen's reserved areas, so the whole frame must lie in the
    // usable part.
    const QRect screen = main.screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(main.frameGeometry()))
        << main.frameGeometry().x() << "," << main.frameGeometry().y() << " " << main.frameGeometry().width()
        << "x" << main.frameGeometry().height();
    // The Next button must be on the screen too, which shows that the window was moved in and not
    // cut off at the edge.
    const QWidget* next = Child<QWidget>("m_NextBtn");
    EXPECT_TRUE(screen.contains(QRect(next->mapToGlobal(QPoint(0, 0)), next->size())));
}

TEST_F(MainWindowTest, WheelLinesComeFromTheSystemWithinOneToTen)
{
    // The global wheel setting is kept here and put back at the end, so later tests see it
    // unchanged.
    const int kept = QApplication::wheelScrollLines();
    // Pairs of the system value and the expected value: 1 and 5 pass through, and 15 is capped at
    // 10.
    for (const auto& [system, lines] : std::vector<std::pair<int, int>>{{1, 1}, {5, 5}, {15, 10}})
    {
        QApplication::setWheelScrollLines(system);
        // Dropping the window set makes each Start build a new main window that reads the system
        // value again.
        windows.reset();
        Start();
        EXPECT_EQ(Probe().WheelScrollLines(), lines) << "system value " << system;
    }
    QApplication::setWheelScrollLines(kept);
}

TEST_F(MainWindowTest, ClosingWritesZoomPlacementsAndTheSessionEnd)
{
    // The zoom step that Start reads.
    WriteValueToRegistry("MainFormFontSize", 5);
    Tm_MainFrm& main = Start();
    // The step read at start is what closing writes back.
    WriteValueToRegistry("MainFormFontSize", 0);
    main.showNormal();
    main.move(40, 30);
    main.resize(820, 640);
    // Lets the move and the resize take effect before close reads the placement.
    QApplication::processEvents();
    EXPECT_TRUE(main.close());
    EXPECT_EQ(ReadValueFromRegistry("MainFormFontSize", -1), 5);
    EXPECT_EQ(ReadValueFromRegistry("MainFormW", 0), 820);
    EXPECT_EQ(ReadValueFromRegistry("MainFormH", 0), 640);
    // A default of 1 for the read means a missing value fails; after showNormal a written 0 is
    // expected.
    EXPECT_EQ(ReadValueFromRegistry("MainFormM", 1), 0);
    EXPECT_TRUE(LogHas("<<<<<<<<<<<<<<<< Session ended at"));
}

TEST_F(MainWindowTest, Message10325ShowsTheSessionPanel)
{
    WriteBook(BookPath("Three.lnf"), ThreeQuestions);
    Start();
    // The phase is set directly through the probe; the session panel still has to be hidden at
    // this point.
    ASSERT_TRUE(Probe().SetPhase(EPhase::Test, true));
    EXPECT_FALSE(Shows("m_SessionView"));
    // Shown on purpose, so that the test can see the message hide it again.
    Child<QFrame>("m_pBookSelectorViewViewPanel")->show();
    Probe().PostMessage(kMsgShowSessionPanel);
    // The message is only queued by PostMessage; nothing changes until events are processed.
    EXPECT_FALSE(Shows("m_SessionView")); // delivered after the current event
    QApplication::processEvents();
    EXPECT_TRUE(Shows("m_SessionView"));
    EXPECT_FALSE(Shows("m_pBookSelectorViewViewPanel"));
    EXPECT_EQ(Text("m_pPhaseLabel"), "Test Phase");
}

// --- Phases and the session panel ---

TEST_F(MainWindowTest, SessionPanelOffersTheListsOfEachPhase)
{
    WriteBook(BookPath("Three.lnf"), ThreeQuestions);
    // Written before Start so that the session panel is built with this view mode.
    WriteValueToRegistry("ViewMode", 3);
    Start();
    // Both boxes are set once, before the loop, and every phase below is checked with them on.
    Child<QCheckBox>("m_pFilterCheckBox")->setChecked(true);
    Child<QCheckBox>("m_pModeCheckBox")->setChecked(true);
    // One row of expectations for each phase: its label, its filter entries, whether the mode and
    // chapter lists show, whether the timer controls show and whether the hint bars show.
    struct Case
    {
        EPhase phase;
        const char* label;
        std::vector<std::string> filters;
        bool mode;
        bool timer;
        bool hints;
    };
    // Run in this order, so each ChoosePhase leaves the phase of the row before it.
    const std::vector<Case> cases = {
        {EPhase::Test, "Test Phase", {"All", "Marked", "Answered", "Unanswered"}, true, true, false},
        {EPhase::Review, "Review Phase", {"All", "Marked", "Correct", "Incorrect"}, true, false, false},
        {EPhase::Flash, "Flash Phase", {"All", "Marked", "Correct", "Incorrect"}, true, false, true},
        {EPhase::Edit, "Edit Phase", {"All", "Marked"}, false, false, false},
    };
    for (const Case& c : cases)
    {
        ASSERT_TRUE(ChoosePhase(c.phase));
        EXPECT_TRUE(Shows("m_SessionView"));
        EXPECT_FALSE(Shows("m_IntroView"));
        EXPECT_EQ(Text("m_pPhaseLabel"), c.label);
        EXPECT_EQ(Entries("m_FilterListSession"), c.filters) << c.label;
        EXPECT_EQ(Shows("m_ModeList"), c.mode) << c.label;
        EXPECT_EQ(Shows("m_TestList"), c.mode) << c.label;
        // The mode list keeps the same four entries in every phase, even where it is hidden.
        EXPECT_EQ(Entries("m_ModeList"), (std::vector<std::string>{"Normal", "Random", "Depth", "Cycle"}));
        EXPECT_EQ(Shows("m_pTimerCheckBox"), c.timer) << c.label;
        EXPECT_EQ(Shows("m_ClearAnswersBtn"), c.timer) << c.label;
        EXPECT_EQ(Shows("m_HintTimeTrBar"), c.hints) << c.label;
        EXPECT_EQ(Shows("m_pDelayBeforeHintTrackBar"), c.hints) << c.label;
        // Only the button of the phase in force is checked.
        EXPECT_TRUE(Child<QAction>("m_TestBtn")->isChecked() == (c.phase == EPhase::Test));
        EXPECT_TRUE(Child<QAction>("m_EditBtn")->isChecked() == (c.phase == EPhase::Edit));
    }
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(MainWindowTest, FlashcardStyleHidesTheHintBars)
{
    WriteBook(BookPath("Three.lnf"), ThreeQuestions);
    Start();
    // Without a ViewMode written, the style in force hides the hint bars that the previous test's
    // Flash row shows.
    ASSERT_TRUE(ChoosePhase(EPhase::Flash));
    EXPECT_FALSE(Shows("m_HintTimeTrBar"));
    // Both sliders keep their range of 30 while they are hidden.
    EXPECT_EQ(Child<QSlider>("m_HintTimeTrBar")->maximum(), 30);
    EXPECT_EQ(Child<QSlider>("m_pDelayBeforeHintTrackBar")->maximum(), 30);
}

TEST_F(MainWindowTest, PhaseWithoutBooksWarnsAndStillChanges)
{
    // The books folder is empty, so the one warning gets its Ok.
    dialogs.AnswerMessage(lf::qt::mrOk);
    Start();
    ASSERT_TRUE(ChoosePhase(EPhase::Review));
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{kBooksNotFound});
    EXPECT_EQ(Storage().GetPhase(), EPhase::Review);
}

TEST_F(MainWindowTest, BookTreeInTestAndEditPhase)
{
    // /b/a.lnf, /b/Math/Algebra/x.lnf with /b/ as the books folder, and /o/c.lnf elsewhere.
    lf::test::TempDir other;
    // BookPath places the files under the books folder, so the Math/Algebra subfolders become
    // folder nodes in the tree.
    WriteBook(BookPath("a.lnf"), ThreeQuestions);
    WriteBook(BookPath("Math/Algebra/x.lnf"), ThreeQuestions);
    WriteBook(other.file("c.lnf"), ThreeQuestions);
    Start();
    // Added after the start, so c.lnf reaches the tree only through the list and shows up under
    // External.
    Storage().GetBookList()->Add(other.file("c.lnf"), false);

    ASSERT_TRUE(ChoosePhase(EPhase::Test));
    EXPECT_EQ(TreeLines(),
              (std::vector<std::string>{"a", "Math", "  Algebra", "    x", "External", "  c", "Browse..."}));
    ASSERT_TRUE(ChoosePhase(EPhase::Edit));
    // The Edit phase puts its create node at the top and keeps the rest of the tree the same.
    EXPECT_EQ(TreeLines(), (std::vector<std::string>{"Create a new book...", "a", "Math", "  Algebra",
                                                     "    x", "External", "  c", "Browse..."}));
}

TEST_F(MainWindowTest, PickingABookInTheTreeLoadsItsChapters)
{
    WriteBook(BookPath("a.lnf"), ThreeQuestions);
    Start();
    ASSERT_TRUE(ChoosePhase(EPhase::Test));
    const int index = Storage().GetBookList()->IndexOf(BookPath("a.lnf"));
    // The book node's data is its index in the list.
    PickTreeNode(index, 0);
    // Picking a book reads only its chapters; the questions wait for the session to start.
    EXPECT_TRUE(Storage().IsCategoriesOnlyLoaded());
    EXPECT_EQ(Probe().BookComboBox()->currentText().toStdString(), "a");
    // All and Unfiled come before the book's own chapters.
    EXPECT_EQ(Entries("m_TestList"), (std::vector<std::string>{"All", "Unfiled", "One", "Two"}));
    EXPECT_TRUE(Child<QPushButton>("m_StartSessionBtn")->isEnabled());
}

TEST_F(MainWindowTest, FolderNodesLoadNothing)
{
    WriteBook(BookPath("Math/x.lnf"), ThreeQuestions);
    Start();
    ASSERT_TRUE(ChoosePhase(EPhase::Test));
    // The folder node carries the data value of the list's first book.
    PickTreeNode(0, 5);
    EXPECT_FALSE(Storage().IsCategoriesOnlyLoaded() || Storage().IsBookLoaded());
    // The close handler must not log an error for the folder node.
    EXPECT_FALSE(LogHas("TreeViewPopupFormClose - ERROR"));
}

TEST_F(MainWindowTest, ClosingThePopupPostsTheTreeMessage)
{
    WriteBook(BookPath("a.lnf"), ThreeQuestions);
    Start();
    ASSERT_TRUE(ChoosePhase(EPhase::Test));
    Probe().BookComboBox()->showPopup();
    ASSERT_TRUE(Probe().TreeViewPopupForm()->isVisible());
    // The node is selected in the open popup, but nothing loads until the popup has closed.
    ASSERT_TRUE(Probe().TreeViewPopupForm()->SelectNode(0, 0));
    Probe().TreeViewPopupForm()->close();
    // Closing only posts the tree message, so the chapters are not loaded yet.
    EXPECT_FALSE(Storage().IsCategoriesOnlyLoaded());
    QApplication::processEvents();
    EXPECT_TRUE(Storage().IsCategoriesOnlyLoaded());
}

TEST_F(MainWindowTest, BrowseNodeRefusesAFileThatIsNoBook)
{
    WriteBook(BookPath("a.lnf"), ThreeQuestions);
    Start();
    ASSERT_TRUE(ChoosePhase(EPhase::Test));
    // Text put into the box so that the refusal can be seen clearing it.
    Probe().BookComboBox()->setEditText("a");
    // The open dialog is answered with a text file and the error box with Ok.
    dialogs.AnswerOpen(BookPath("notes.txt"));
    dialogs.AnswerMessage(lf::qt::mrOk);
    PickTreeNode(kBrowseNodeData, kBrowseNodeImage);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Incorrect file name."});
    EXPECT_TRUE(Probe().BookComboBox()->currentText().isEmpty());
    ASSERT_EQ(dialogs.openRequests.size(), 1u);
    // The open dialog starts in the books folder.
    EXPECT_EQ(dialogs.openRequests[0].initialFolder, BooksFolder());
    // The filter is a sequence of name and pattern pairs, each part separated by '|'.
    EXPECT_EQ(dialogs.openRequests[0].filter, "Lernfold v4|*.lnf|Lernfold v3|*.lnf3|PDB file (*.pdb)|*.pdb");
}

TEST_F(MainWindowTest, CreateNodeGivesANewBookInEditPhase)
{
    WriteBook(BookPath("a.lnf"), ThreeQuestions);
    Tm_MainFrm& main = Start();
    ASSERT_TRUE(ChoosePhase(EPhase::Edit));
    // The create node makes a new book without a file name: one question, titled Unnamed.
    PickTreeNode(kCreateBookNodeData, kCreateNodeImage);
    EXPECT_TRUE(Storage().IsBookLoaded());
    EXPECT_EQ(Storage().GetItemsPtr2()->GetCount(), 1);
    EXPECT_EQ(main.windowTitle().toStdString(), "Unnamed (Edit Phase) - Korvanta Lernfold");
    // An Edit session starts the backup timer, even for a book with no file yet.
    EXPECT_TRUE(Probe().BackupTimer().Enabled());
}

TEST_F(MainWindowTest, CancelledSaveQuestionKeepsTheEditPhase)
{
    const std::string path = BookPath("a.lnf");
    WriteBook(path, ThreeQuestions);
    Start();
    ASSERT_TRUE(ChoosePhase(EPhase::Edit));
    // The book is picked through the tree and the session started, so that the main view is
    // showing.
    PickBook(path);
    Click("m_StartSessionBtn");
    ASSERT_TRUE(Shows("m_MainView"));
    // Flagged as changed so that leaving the phase has to ask.
    Storage().GetItemsPtr2()->SetModified(true);
    const std::string before = lf::test::ReadFile(path);

    dialogs.AnswerMessage(lf::qt::mrCancel);
    // Cancel makes ChoosePhase fail: the phase, the view, the flag and the file all stay as they
    // were.
    EXPECT_FALSE(ChoosePhase(EPhase::Test));
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Do you want to save the changes?"});
    EXPECT_EQ(dialogs.messages.at(0).buttons, lf::qt::MsgButtons::YesNoCancel);
    EXPECT_EQ(Storage().GetPhase(), EPhase::Edit);
    EXPECT_TRUE(Shows("m_MainView"));
    EXPECT_FALSE(Shows("m_SessionView"));
    EXPECT_TRUE(Storage().GetItemsPtr2()->IsModified());
    EXPECT_EQ(lf::test::ReadFile(path), before);
    // The phase buttons show the phase in force, not the one clicked.
    for (const char* button : {"m_TestBtn", "m_RewieBtn", "m_LearnMaterialBtn", "m_EditBtn"})
        EXPECT_EQ(Child<QAction>(button)->isChecked(), std::string(button) == "m_EditBtn") << button;

    // Yes saves and goes on.
    dialogs.AnswerMessage(lf::qt::mrYes);
    // Yes writes the book to its own path, clears the flag and lets the phase change.
    EXPECT_TRUE(ChoosePhase(EPhase::Test));
    EXPECT_EQ(Storage().GetPhase(), EPhase::Test);
    EXPECT_FALSE(Storage().GetItemsPtr2()->IsModified());
    // The status bar names the saved path; the text after the comma is not checked.
    EXPECT_NE(Probe().StatusText().find("Information saved to " + path + ", "), std::string::npos);
}

TEST_F(MainWindowTest, ToolbarsAndMenusFollowThePhase)
{
    WriteBook(BookPath("a.lnf"), ThreeQuestions);
    Tm_MainFrm& main = Start();
    // Before any phase is chosen, the edit toolbar, the Edit menu and Print are all hidden.
    EXPECT_FALSE(Child<QToolBar>("m_pToolbar2Panel")->isVisibleTo(&main));
    EXPECT_FALSE(Child<QMenu>("Edit1")->menuAction()->isVisible());
    EXPECT_FALSE(Child<QAction>("m_PrintBtn")->isVisible());

    ASSERT_TRUE(ChoosePhase(EPhase::Edit));
    PickBook(BookPath("a.lnf"));
    Click("m_StartSessionBtn");
    EXPECT_TRUE(Child<QToolBar>("m_pToolbar2Panel")->isVisibleTo(&main));
    EXPECT_TRUE(Child<QToolBar>("m_pToolbar3Panel")->isVisibleTo(&main));
    EXPECT_TRUE(Child<QMenu>("Edit1")->menuAction()->isVisible());
    EXPECT_TRUE(Child<QAction>("m_NewBtn")->isVisible());
    EXPECT_TRUE(Child<QAction>("m_PrintBtn")->isVisible());
    EXPECT_TRUE(Child<QAction>("Edit2MenuItem")->isChecked());
    EXPECT_FALSE(Child<QAction>("m_ScoreBtn")->isVisible());
    EXPECT_EQ(Child<QPushButton>("m_NextBtn")->toolTip().toStdString(), "Next Question");

    // The book commands of the Edit phase leave with it: the session panels of the other phases, from the
    // phase buttons or the score dialog, show none of them.
    const char* const editOnly[] = {"m_NewBtn",        "m_OpenBookBtn",    "m_SaveBtn",        "m_SaveAsBtn",
                                    "m_DeleteBookBtn", "m_RestoreBookBtn", "m_ImportExportBtn"};
    // Edit sits between the other phases, so the loop checks that the commands come back and then
    // go again.
    for (const EPhase phase : {EPhase::Test, EPhase::Flash, EPhase::Edit, EPhase::Review})
    {
        ASSERT_TRUE(ChoosePhase(phase));
        ASSERT_TRUE(Shows("m_SessionView"));
        for (const char* name : editOnly)
            EXPECT_EQ(Child<QAction>(name)->isVisible(), phase == EPhase::Edit)
                << name << " " << PhaseNumber(phase);
    }
}

// Hints of the form "Short|Long": the short part is the tool tip, the long one the status bar's text; a hint
// without a bar is both.
TEST_F(MainWindowTest, EditControlsCarryTheirHints)
{
    // Only a start is needed, since the hints are set on the form's controls when it is built.
    Start();
    const struct
    {
        const char* name;
        const char* tip;
        const char* status;
    } hints[] = {
        {"m_PasteBtn", "Paste and Parse",
         "Paste from the clipboard. Parse questions in format of question with answer choices ABCDE."},
        {"m_RecordCategoryList", "This will move the question to the chapter you select.",
         "This will move the question to the chapter you select."},
        {"m_MarkChek", "Marked", "Mark the question to find it quickly."},
    };
    for (const auto& h : hints)
    {
        // Read as properties of a plain QObject, so actions and widgets can be checked alike.
        QObject* control = Main().findChild<QObject*>(h.name);
        ASSERT_NE(control, nullptr) << h.name;
        EXPECT_EQ(control->property("toolTip").toString().toStdString(), h.tip) << h.name;
        EXPECT_EQ(control->property("statusTip").toString().toStdString(), h.status) << h.name;
    }
}

TEST_F(MainWindowTest, EveryNameOfTheToolbarTableIsAControlOfTheForm)
{
    Tm_MainFrm& main = Start();
    // 5 phases × 2 states of the main view × 2 styles give 20 inputs, and each one's state is
    // checked separately.
    for (EPhase phase : {EPhase::Test, EPhase::Review, EPhase::Flash, EPhase::Edit, EPhase::None})
        for (bool studying : {false, true})
            for (EQuestionStyle style : {EQuestionStyle::Flashcard, EQuestionStyle::Moodle})
            {
                SToolbarInput input;
                input.phase = phase;
                input.viewMode = style;
                input.mainViewVisible = studying;
                // Kept true in every input, so the names that go with a loaded book are included.
                input.wholeBookLoaded = true;
                const SToolbarState state = ComputeToolbarState(input);
                std::vector<std::string> names;
                // Names from all four maps and from the hints; any name that the form lacks fails
                // with that name.
                for (const auto* map : {&state.visible, &state.enabled, &state.checked, &state.pressed})
                    for (const auto& entry : *map)
                        names.push_back(entry.first);
                for (const auto& entry : state.hints)
                    names.push_back(entry.first);
                for (const std::string& name : names)
                    EXPECT_NE(main.findChild<QObject*>(QString::fromStdString(name)), nullptr) << name;
            }
}

// --- The list window's coupling ---

class ListCouplingTest : public MainWindowTest
{
protected:
    // A session of the phase on a.lnf, started from the book tree with the chapter "All".
    Tm_MainFrm& SessionIn(EPhase phase)
    {
        // Each test gets a fresh a.lnf of three questions before the window starts.
        WriteBook(BookPath("a.lnf"), ThreeQuestions);
        Tm_MainFrm& main = Start();
        EXPECT_TRUE(ChoosePhase(phase));
        PickBook(BookPath("a.lnf"));
        // Index 0 is "All", so the session covers all three questions.
        Child<QComboBox>("m_TestList")->setCurrentIndex(0); // All
        StartSession();
        EXPECT_TRUE(Shows("m_MainView"));
        return main;
    }
    // The list window is held by the harness's window set, next to the main window.
    Tm_ListFrm& List() { return windows->ListFrm(); }
};

TEST_F(ListCouplingTest, SessionMovesThroughItsQuestionsAndViews)
{
    SessionIn(EPhase::Review);
    EXPECT_EQ(Entries("m_CategoryList"), (std::vector<std::string>{"All", "Unfiled", "One", "Two"}));
    EXPECT_EQ(Entries("m_FilterList"), (std::vector<std::string>{"All", "Marked", "Correct", "Incorrect"}));
    // The chapter-moving list belongs to the Edit phase, so a Review session hides it.
    EXPECT_FALSE(Shows("m_RecordCategoryList")); // the Edit phase's own
    Child<QPushButton>("m_NextBtn")->click();
    EXPECT_EQ(Text("m_CurrentNumStr"), "2/3");
    EXPECT_EQ(Probe().QuestionView()->toPlainText().toStdString(), "Second?");
    Child<QPushButton>("m_AnswerBtn")->click();
    EXPECT_EQ(Text("m_ActiveViewModeCaption"), "Answers (Multiple Choice) : ");
    // The Flashcard style shows the correct answer alone.
    ASSERT_NE(Probe().AnswerTable(), nullptr);
    // One row, holding the correct answer alone; its text sits in column 1.
    EXPECT_EQ(Probe().AnswerTable()->RowCount(), 1);
    EXPECT_EQ(lf::RichPlainText(Probe().AnswerTable()->Cell(0, 1).content), "a");
    Child<QPushButton>("m_ExplainBtn")->click();
    EXPECT_EQ(Probe().QuestionView()->toPlainText().toStdString(), "Because.");
    Child<QPushButton>("m_PrevBtn")->click();
    EXPECT_EQ(Text("m_CurrentNumStr"), "1/3");
    EXPECT_EQ(Probe().ActiveView(), EView::Question);
    // Prev on the first question does nothing at all, and the counter stays.
    Child<QPushButton>("m_PrevBtn")->click(); // nothing before the first
    EXPECT_EQ(Text("m_CurrentNumStr"), "1/3");
    // The chapter list of the filter bar narrows the sequence.
    Choose("m_CategoryList", 3);
    EXPECT_EQ(Text("m_CurrentNumStr"), "1/1");
}

TEST_F(ListCouplingTest, EditSessionWritesABackupCopyEveryBackupTime)
{
    SessionIn(EPhase::Edit);
    ASSERT_TRUE(Probe().BackupTimer().Enabled());
    // Five minutes, in milliseconds.
    EXPECT_EQ(Probe().BackupTimer().Interval(), 5 * 60000);
    const std::string backups = BooksFolder() + "Temp/";
    const auto copies = [&]
    {
        // Counts the entries of Temp/, giving 0 while the folder does not exist.
        return std::filesystem::exists(backups)
                   ? std::distance(std::filesystem::directory_iterator(backups), {})
                   : 0;
    };
    // One millisecond short of the interval writes nothing; the last millisecond writes the first
    // copy.
    clock.Advance(5 * 60000 - 1);
    EXPECT_EQ(copies(), 0);
    clock.Advance(1);
    EXPECT_EQ(copies(), 1);
    // Leaving the Edit phase stops the timer.
    ASSERT_TRUE(ChoosePhase(EPhase::Review));
    EXPECT_FALSE(Probe().BackupTimer().Enabled());
    clock.Advance(5 * 60000);
    EXPECT_EQ(copies(), 1);
}

TEST_F(ListCouplingTest, ClipboardChangesReachTheShownListOnceAPhaseWasChosen)
{
    // Cleared before the session, so Paste starts out disabled.
    QApplication::clipboard()->clear();
    SessionIn(EPhase::Edit);
    // The button is a toggle, so it is triggered only when the list is not already shown.
    if (!List().isVisible())
        Child<QAction>("m_ListBtn")->trigger();
    ASSERT_TRUE(List().isVisible());
    // Lets the list finish updating before Paste's state is read.
    QApplication::processEvents();
    auto* paste = List().findChild<QAbstractButton*>("m_PasteBtn");
    ASSERT_NE(paste, nullptr);
    EXPECT_FALSE(paste->isEnabled());
    QApplication::clipboard()->setText("copied");
    // The clipboard change arrives as an event, so it is processed before the archive and Paste
    // are checked.
    QApplication::processEvents();
    // The change is archived as a text entry.
    EXPECT_EQ(Storage().GetClipboardArchive()->GetTextCount(), 1);
    // The list refreshes its buttons: Paste follows the clipboard.
    EXPECT_TRUE(paste->isEnabled());
}

TEST_F(ListCouplingTest, ListViewButtonShowsTheListInFlashAndRemembersIt)
{
    SessionIn(EPhase::Flash);
    EXPECT_TRUE(Child<QAction>("m_ListBtn")->isVisible());
    Child<QAction>("m_ListBtn")->trigger();
    EXPECT_TRUE(List().isVisible());
    EXPECT_TRUE(Child<QAction>("m_ListBtn")->isChecked());
    EXPECT_TRUE(Child<QAction>("m_pListViewMenuItem")->isChecked());
    // In Flash, the choice is kept in the learn-mode preference.
    EXPECT_TRUE(Prefs().m_ShowListForLearnMode);

    // A second trigger undoes all three: the window, the check and the preference.
    Child<QAction>("m_ListBtn")->trigger();
    EXPECT_FALSE(List().isVisible());
    EXPECT_FALSE(Child<QAction>("m_ListBtn")->isChecked());
    EXPECT_FALSE(Prefs().m_ShowListForLearnMode);
}

// The view buttons and their keys move the list's active cell to the column of the view they show.
TEST_F(ListCouplingTest, ViewButtonsAndKeysTakeTheListsActiveCellToTheirColumn)
{
    // The Flashcard styles have no Explanation button; the answers get a pane and a button of their own.
    WriteValueToRegistry("ViewMode", ToNumber(EQuestionStyle::Moodle));
    // Written before the session, together with the Moodle style.
    WriteValueToRegistry("QAX_TYPE_LEARN", 1);
    Tm_MainFrm& main = SessionIn(EPhase::Review);
    Child<QAction>("m_ListBtn")->trigger();
    ASSERT_TRUE(List().isVisible());
    QApplication::processEvents();
    // Returns a step that keeps the key by value and the window by reference; the window has to be
    // active, because the key click goes to its focus widget or to the window itself.
    const auto pressed = [&](int key)
    {
        return [&, key]
        {
            main.activateWindow();
            QApplication::setActiveWindow(&main);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &main;
            QTest::keyClick(target, static_cast<Qt::Key>(key));
        };
    };
    // The name is captured by value, because the step runs after the loop's temporary has gone.
    const auto clicked = [&](const char* name) { return [&, name] { Click(name); }; };
    const struct
    {
        const char* name;
        std::function<void()> act;
        EView view;
        int column;
    } steps[] = {
        {"Answer Choices", clicked("m_AnswerBtn"), EView::Answers, lf::list::lcAnswers},
        {"Explanation", clicked("m_ExplainBtn"), EView::Explanation, lf::list::lcExplanation},
        {"Question", clicked("m_QuestionBtn"), EView::Question, lf::list::lcQuestion},
        {"key A", pressed(Qt::Key_A), EView::Answers, lf::list::lcAnswers},
        {"key Q", pressed(Qt::Key_Q), EView::Question, lf::list::lcQuestion},
        {"key X", pressed(Qt::Key_X), EView::Explanation, lf::list::lcExplanation},
    };
    for (const auto& step : steps)
    {
        step.act();
        // Each step has to move both the main window's view and the list's active column.
        EXPECT_EQ(Probe().ActiveView(), step.view) << step.name;
        EXPECT_EQ(ListProbe().ActiveCol(), step.column) << step.name;
    }
}

TEST_F(ListCouplingTest, TestPhaseHasNoListViewButton)
{
    // A Test session hides both ways to the list.
    SessionIn(EPhase::Test);
    EXPECT_FALSE(Child<QAction>("m_ListBtn")->isVisible());
    EXPECT_FALSE(Child<QAction>("m_pListViewMenuItem")->isVisible());
}

TEST_F(ListCouplingTest, ClosingTheListWindowInReviewForgetsIt)
{
    SessionIn(EPhase::Review);
    Child<QAction>("m_ListBtn")->trigger();
    ASSERT_TRUE(Prefs().m_ShowListForReviewMode);
    EXPECT_TRUE(List().close()); // code 28
    // Closing the window unchecks the button and clears the review preference.
    EXPECT_FALSE(List().isVisible());
    EXPECT_FALSE(Child<QAction>("m_ListBtn")->isChecked());
    EXPECT_FALSE(Prefs().m_ShowListForReviewMode);
}

TEST_F(ListCouplingTest, ChapterCodeSelectsTheChapter)
{
    SessionIn(EPhase::Review);
    // The Reload event takes a pointer to the chapter number; the local has to live until the call
    // returns.
    const std::int32_t two = 2;
    windows->GetFormManager().OnUpdateDate(EFormTarget::MainWindow, EFormEvent::Reload, &two);
    CItemsArray2& items = *Storage().GetItemsPtr2();
    // Chapter 2 becomes active and the sequence narrows to its one question.
    EXPECT_EQ(items.GetActiveCategory(), 2);
    EXPECT_EQ(Text("m_CurrentNumStr"), "1/1");
    EXPECT_EQ(Probe().QuestionView()->toPlainText().toStdString(), "Third?");
}

TEST_F(ListCouplingTest, FieldCodesRedrawOnlyForTheCurrentQuestion)
{
    SessionIn(EPhase::Review);
    CItemsArray2& items = *Storage().GetItemsPtr2();
    CBaseItem* current = items.GetCurrentItem();
    CBaseItem* other = items.GetItem(1);
    ASSERT_NE(current, other);
    // Runs over every field event from NameChanged to MarkChanged, inclusive.
    for (std::uint8_t code = ToNumber(EFormEvent::NameChanged); code <= ToNumber(EFormEvent::MarkChanged);
         ++code)
    {
        const auto field = static_cast<EFormEvent>(code);
        // The label is set to "stale" first, so that a redraw shows by bringing back the real
        // counter.
        Child<QLabel>("m_CurrentNumStr")->setText("stale");
        // An event about any other question must leave the label alone.
        windows->GetFormManager().OnUpdateDate(EFormTarget::MainWindow, field, other);
        EXPECT_EQ(Text("m_CurrentNumStr"), "stale") << int(code);
        windows->GetFormManager().OnUpdateDate(EFormTarget::MainWindow, field, current);
        EXPECT_EQ(Text("m_CurrentNumStr"), "1/3") << int(code);
    }
}

// Sorting changes the order of the questions, so the book counts as modified.
TEST_F(ListCouplingTest, SortCodeSortsAndMarksTheBookModified)
{
    SessionIn(EPhase::Edit);
    CItemsArray2& items = *Storage().GetItemsPtr2();
    ASSERT_FALSE(items.IsModified());
    windows->GetFormManager().OnUpdateDate(EFormTarget::MainWindow, EFormEvent::Sort);
    EXPECT_TRUE(items.IsModified());
    // After the sort the session is on the first question.
    EXPECT_EQ(items.GetCurrentNumber(), 1);
}

TEST_F(ListCouplingTest, NewQuestionCodeMakesAQuestionOfTheKind)
{
    SessionIn(EPhase::Edit);
    const std::int32_t before = Items().GetCount();
    const std::int32_t kind = 2;
    // Kind 2 yields a True/False question, which is appended after the existing ones.
    windows->GetFormManager().OnUpdateDate(EFormTarget::MainWindow, EFormEvent::NewOfKind, &kind);
    ASSERT_EQ(Items().GetCount(), before + 1);
    EXPECT_EQ(Items().GetItem(before)->GetQuestionType(), EQuestionType::qtTrueFalse);
}

// --- A save that fails where the book lies ---

class FailedSaveTest : public MainWindowTest
{
protected:
    // Created before the test writes its book into it.
    FailedSaveTest() { std::filesystem::create_directories(lockedFolder); }
    ~FailedSaveTest() override
    {
        // Write permission comes back before cleanup; the windows are destroyed in the body, and
        // so before obey and the strings are destroyed.
        chmod(lockedFolder.c_str(), 0755);
        windows.reset();
    }

    // A Test session on a book in a folder that cannot be written, with one answer recorded.
    Tm_MainFrm& AnsweredBookInLockedFolder()
    {
        WriteBook(bookPath, ThreeQuestions);
        // The file's bytes before any save, to be compared later.
        original = lf::test::ReadFile(bookPath);
        Tm_MainFrm& main = Start();
        EXPECT_TRUE(ChoosePhase(EPhase::Test));
        PickBook(bookPath);
        Child<QComboBox>("m_TestList")->setCurrentIndex(0);
        Click("m_StartSessionBtn");
        SAnswerItem* answer = nullptr;
        CBaseItem* item = Storage().GetItemsPtr2()->GetCurrentItem();
        EXPECT_TRUE(item && item->GetAnswer(0, answer));
        // The answer is recorded by hand and the flag set, so that closing has something to save.
        answer->UserAnswer = "1";
        Storage().GetItemsPtr2()->SetModified(true);
        // Locked only after the book has been loaded: 0555 keeps reading and listing but takes
        // away writing.
        chmod(lockedFolder.c_str(), 0555);
        return main;
    }

    // Declared before bookPath, which is built from it, so the order of these members matters.
    std::string lockedFolder = books.folder() + "Locked";
    std::string bookPath = lockedFolder + "/Exam.lnf";
    std::string original;
    lf::test::ObeyFilePermissions obey;
};

TEST_F(FailedSaveTest, ErrorThenQuestionAndNoClosesLeavingTheOldBook)
{
    Tm_MainFrm& main = AnsweredBookInLockedFolder();
    // Skipped where the permission bits do not stop this process from writing.
    if (IsFolderWritable(lockedFolder))
        GTEST_SKIP() << "the folder stays writable for this process";
    // Ok answers the save error and No answers the save question that follows it, in that order.
    dialogs.AnswerMessage(lf::qt::mrOk);
    dialogs.AnswerMessage(lf::qt::mrNo);
    EXPECT_TRUE(main.close());
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{kSaveError, "Do you want to save the changes?"}));
    EXPECT_EQ(dialogs.messages.at(0).kind, lf::qt::MsgKind::Error);
    EXPECT_EQ(dialogs.messages.at(1).buttons, lf::qt::MsgButtons::YesNoCancel);
    // No closes the window without saving.
    EXPECT_FALSE(main.isVisible());
    EXPECT_EQ(lf::test::ReadFile(bookPath), original);
    // The locked folder still holds only the book, with no other file left next to it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(lockedFolder), {}), 1);
}

TEST_F(FailedSaveTest, CancelKeepsTheWindowAndYesSavesElsewhere)
{
    Tm_MainFrm& main = AnsweredBookInLockedFolder();
    if (IsFolderWritable(lockedFolder))
        GTEST_SKIP() << "the folder stays writable for this process";
    // Ok for the error and Cancel for the question.
    dialogs.AnswerMessage(lf::qt::mrOk);
    dialogs.AnswerMessage(lf::qt::mrCancel);
    // Cancel keeps the window open and the changes unsaved.
    EXPECT_FALSE(main.close());
    EXPECT_TRUE(main.isVisible());
    EXPECT_TRUE(Storage().GetItemsPtr2()->IsModified());

    const std::string elsewhere = BookPath("Exam copy.lnf");
    // The second close shows the error again; Yes then asks for a new path, which is answered with
    // one in the books folder.
    dialogs.AnswerMessage(lf::qt::mrOk);
    dialogs.AnswerMessage(lf::qt::mrYes);
    dialogs.AnswerSave(elsewhere);
    EXPECT_TRUE(main.close());
    // The save dialog opens in the books folder and not in the locked one.
    EXPECT_EQ(dialogs.saveRequests.at(0).initialFolder, BooksFolder());
    // The copy holds the recorded answer, while the locked book keeps its original bytes.
    EXPECT_NE(lf::test::ReadFile(elsewhere).find("<UserAnswer><![CDATA[1]]></UserAnswer>"),
              std::string::npos);
    EXPECT_EQ(lf::test::ReadFile(bookPath), original);
}

} // namespace
