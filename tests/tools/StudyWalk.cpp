// Walks the study side of the program as a new user would, with the program's own dialogs on screen, and
// saves a picture of the whole screen at each step, so the look can be checked by eye:
// lf_study_walk <output folder> [part...]. Parts: intro, sample, big, study, panel, clock, file, view,
// placement (all when none is named). Every modal window that opens is pictured and answered by the
// walk's script; one the script did not expect is pictured, named and closed. Each new log line with
// "ERROR" is printed after the step that wrote it. Not a test; not part of the program.
#include "bench/GeneratedBook.h"
#include "editing/Listfrm.h"
#include "editing/ListfrmProbe.h"
#include "mainwindow/dialogs/TreeViewPopup.h"
#include "mainwindow/frame/Application.h"
#include "mainwindow/frame/Mainfrm.h"
#include "mainwindow/frame/MainfrmProbe.h"
#include "model/collection/Itemsarray.h"
#include "model/items/Datatypes.h"
#include "model/storage/Datastorage.h"
#include "model/support/Prefs.h"
#include "model/support/Registry.h"
#include "platform/qt/RichView.h"
#include "tests/support/ScratchHome.h"
#include "tests/support/TestSupport.h"
#include "tests/support/qt/ManualClock.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <set>
#include <string>

namespace
{

// Folder that Shot writes its pictures into; main sets it to the absolute form of the first
// argument before any part runs.
QString g_out;
// Count of pictures taken across all parts; Shot increments it before use, so the first file is
// numbered 001 and file names sort in the order the pictures were taken.
int g_shot = 0;
// Path of the program's log file; while it is empty CheckLog does nothing.
std::string g_log;
// Byte offset in the log already read by CheckLog, so each call prints only the lines written
// since the previous call.
std::uintmax_t g_logPos = 0;

// Runs the Qt event loop a few times so that events posted while an earlier one was handled, such
// as layout and repaint requests, are also handled before the walk goes on.
void Pump(int rounds = 3)
{
    for (int i = 0; i < rounds; ++i)
        QApplication::processEvents();
}

// The whole screen, as the user sees it.
void Shot(const QString& name)
{
    Pump();
    QTest::qWait(60); // the window system draws what was laid out
    Pump();
    // For example, the fifth picture named "intro_no_book" becomes "<out>/005_intro_no_book.png";
    // the number is padded to three digits with zeros.
    const QString path = g_out + QString("/%1_%2.png").arg(++g_shot, 3, 10, QChar('0')).arg(name);
    // grabWindow(0) captures the whole primary screen rather than one widget, so menus, popups and
    // modal windows are in the picture with the main window.
    QGuiApplication::primaryScreen()->grabWindow(0).save(path);
    std::cout << "shot " << path.toStdString() << "\n";
}

// New log lines with ERROR since the last look.
void CheckLog(const std::string& step)
{
    // Returns without a message when no log path is set or when the program has not created the
    // file yet.
    if (g_log.empty() || !std::filesystem::exists(g_log))
        return;
    std::ifstream in(g_log, std::ios::binary);
    // Starts reading where the previous call stopped, so older lines are not printed again.
    in.seekg(static_cast<std::streamoff>(g_logPos));
    std::string line;
    // A line is printed when it contains either substring; the step name in front tells which part
    // of the walk came just before it.
    while (std::getline(in, line))
        if (line.find("ERROR") != std::string::npos || line.find("rror") != std::string::npos)
            std::cout << "LOG after [" << step << "]: " << line << "\n";
    // The next start is the file's current size, so the next call begins after everything present
    // at this moment.
    g_logPos = std::filesystem::file_size(g_log);
}

// Answers for the modal windows to come, in order.
struct SAnswer
{
    // Name used for the picture taken just before the answer and for the NOT SHOWN message when no
    // window comes.
    std::string label;
    // Acts on the modal window and should close it by clicking a button, accepting or rejecting; a
    // window still open afterwards is reported by ModalWatcher about three seconds later.
    std::function<void(QWidget&)> act;
};
// Used from the front by ModalWatcher::Look, one entry per modal window; WaitAnswered empties it
// when a window fails to appear, so a missing window cannot shift answers onto later windows.
std::deque<SAnswer> g_answers;

// Gives the message of a QMessageBox for the log line; any other kind of window gives an empty
// string.
QString TextOf(QWidget& modal)
{
    if (auto* box = qobject_cast<QMessageBox*>(&modal))
        return box->text();
    return {};
}

// Queues an answer; the next modal window that ModalWatcher takes up gets this action, whatever
// window that turns out to be.
void Expect(const std::string& label, std::function<void(QWidget&)> act)
{
    g_answers.push_back({label, std::move(act)});
}
// A message box answered with the button of that text ("OK", "Yes", "No", "Cancel").
void ExpectButton(const std::string& label, const QString& button)
{
    Expect(label,
           [button](QWidget& modal)
           {
               // Matches by prefix after dropping '&' mnemonics, so "&Yes" matches "Yes"; only
               // visible buttons count, and the first match in findChildren order is clicked.
               for (auto* b : modal.findChildren<QAbstractButton*>())
                   if (b->isVisible() && b->text().remove('&').startsWith(button))
                   {
                       b->click();
                       return;
                   }
               // When no button matches, the mismatch is printed and a dialog is rejected, as if
               // closed with Escape.
               std::cout << "  no button " << button.toStdString() << ", rejecting\n";
               if (auto* dialog = qobject_cast<QDialog*>(&modal))
                   dialog->reject();
           });
}
// Answers a file dialog the way a user types a name: the path goes into the name box, which is
// found by the object name of Qt's widget-based file dialog, and Return confirms it.
void ExpectFile(const std::string& label, const QString& path)
{
    Expect(label,
           [path](QWidget& modal)
           {
               auto* dialog = qobject_cast<QFileDialog*>(&modal);
               if (!dialog)
               {
                   std::cout << "  not a file dialog\n";
                   qobject_cast<QDialog*>(&modal)->reject();
                   return;
               }
               auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
               if (!edit)
               {
                   std::cout << "  no file name box\n";
                   dialog->reject();
                   return;
               }
               edit->setText(path);
               QTest::keyClick(edit, Qt::Key_Return);
           });
}

// Looks for a modal window every 50 ms; pictures it once it has had time to draw, then answers it.
class ModalWatcher : public QObject
{
public:
    // A modal dialog runs its own event loop inside exec(), which blocks the walk's code that
    // opened it; the timer keeps firing inside that nested loop, and that is how answers reach the
    // window.
    ModalWatcher()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] { Look(); });
        // With the three looks required below, a window is pictured and answered about 150 to 200
        // ms after it first appears.
        m_timer.start(50);
    }

private:
    void Look()
    {
        // activeModalWidget gives the topmost modal window, so a window opened from another modal
        // window is handled before its parent.
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
        {
            // Forgetting the last window when none is open means that a window shown again later
            // counts as newly seen.
            m_seen = nullptr;
            return;
        }
        // A window seen for the first time only restarts the count; nothing is done to it this
        // round, so it has time to lay out and draw.
        if (modal != m_seen)
        {
            m_seen = modal;
            m_rounds = 0;
            return;
        }
        ++m_rounds;
        // The walkAnswered property marks a window that already got its answer, so a window is
        // never answered twice even while it stays open.
        if (modal->property("walkAnswered").toBool())
        {
            // After 61 further looks, about three seconds, an answered window that is still open
            // is printed and rejected; resetting the count repeats this every three seconds while
            // the window stays open.
            if (m_rounds > 60)
            {
                std::cout << "  STILL OPEN after its answer: " << modal->windowTitle().toStdString()
                          << ", rejected" << std::endl;
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->reject();
                m_rounds = 0;
            }
            return;
        }
        // The answer comes on the third look after the first sighting, as m_rounds goes 1, 2, 3
        // over about 150 ms.
        if (m_rounds < 3)
            return;
        // Marked before anything else, because the answer may open a further window and run a
        // nested event loop, during which Look runs again from the same timer.
        modal->setProperty("walkAnswered", true);
        m_rounds = 0;
        const QString title = modal->windowTitle();
        std::cout << "modal \"" << title.toStdString() << "\" " << modal->metaObject()->className() << " "
                  << modal->geometry().x() << "," << modal->geometry().y() << " " << modal->width() << "x"
                  << modal->height() << ": " << TextOf(*modal).toStdString() << "\n";
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // Reports a window whose frame, border included, is not wholly inside the primary screen.
        if (!screen.contains(modal->frameGeometry()))
            std::cout << "  OFF SCREEN\n";
        if (g_answers.empty())
        {
            // Spaces in the title become underscores for the file name; a title "Save Book" gives
            // the picture "UNEXPECTED_Save_Book".
            Shot("UNEXPECTED_" + title.simplified().replace(' ', '_'));
            std::cout << "  UNEXPECTED modal, rejected\n";
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
            return;
        }
        // Copied out and popped before the action runs, so an answer that leads to another modal
        // window hands the next entry to that window and not this one again.
        SAnswer answer = g_answers.front();
        g_answers.pop_front();
        // Pictured before the action, so the picture shows the window as the user first meets it.
        Shot(QString::fromStdString("modal_" + answer.label));
        answer.act(*modal);
    }

    QTimer m_timer;
    QWidget* m_seen = nullptr;
    int m_rounds = 0;
};

// Waits up to ms, 3000 by default, for ModalWatcher to use every queued answer, running the event
// loop in 20 ms steps so the timer can fire. When the step opened its window with a blocking exec,
// the answers are already used and the loop ends at once; the wait covers windows that open later
// or without blocking. Answers left over are printed and dropped.
void WaitAnswered(int ms = 3000)
{
    QElapsedTimer t;
    t.start();
    while (!g_answers.empty() && t.elapsed() < ms)
        QTest::qWait(20);
    if (!g_answers.empty())
    {
        std::cout << "NOT SHOWN: expected modal " << g_answers.front().label << "\n";
        g_answers.clear();
    }
    Pump();
}

// Drives the main window by object name as a user would: controls and actions are found through
// the main window and its probe, and the book's state, read from the items array, decides when
// loops stop.
class Walker
{
public:
    // probe is built from main, which works because members are initialised in declaration order
    // and main is declared before probe.
    Walker(CApplicationWindows& w) : windows(w), main(w.MainFrm()), probe(main) {}

    // Returns the first child of that name whose top-level window is not a dialog, so a control
    // with the same name inside an open dialog is skipped; prints the name and returns null when
    // there is none.
    template <class T = QWidget> T* Child(const char* name)
    {
        for (T* child : main.findChildren<T*>(QString::fromLatin1(name)))
            if (!qobject_cast<QDialog*>(static_cast<QWidget*>(child)->window()))
                return child;
        std::cout << "NO CONTROL " << name << "\n";
        return nullptr;
    }
    // A disabled action is reported but triggered anyway, so the printout shows which steps the
    // user could not have taken.
    void Trigger(const char* name)
    {
        if (QAction* action = probe.FindAction(name))
        {
            if (!action->isEnabled())
                std::cout << "  action " << name << " is disabled\n";
            action->trigger();
        }
        else
            std::cout << "NO ACTION " << name << "\n";
        Pump();
    }
    // Clicks, with the mouse, a button of that name whose top-level window is the main window
    // itself; a hidden one is left alone, as a user could not press it. When no such button exists
    // the name is tried as an action.
    void Click(const char* name)
    {
        for (auto* button : main.findChildren<QAbstractButton*>(QString::fromLatin1(name)))
            if (button->window() == &main)
            {
                if (!button->isVisible())
                    return; // the user cannot click it
                QTest::mouseClick(button, Qt::LeftButton);
                Pump();
                return;
            }
        Trigger(name);
    }
    // Emits activated by hand because setCurrentIndex alone emits only currentIndexChanged, while
    // activated is the signal that a choice by the user gives.
    void Choose(const char* combo, int index)
    {
        auto* box = Child<QComboBox>(combo);
        box->setCurrentIndex(index);
        emit box->activated(index);
        Pump();
    }
    // Activates the main window first, then sends the key to the widget that has focus, or to the
    // main window when nothing does, so the key reaches the same place a real keypress would.
    void Key(int key, Qt::KeyboardModifiers mods = {})
    {
        QApplication::setActiveWindow(&main);
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &main;
        QTest::keyClick(target, static_cast<Qt::Key>(key), mods);
        Pump();
    }
    // The answer row clicked with the mouse, as the user does.
    bool ClickRow(int row)
    {
        lf::qt::RichView* view = probe.QuestionView();
        if (!view->isVisible())
            return false;
        const lf::RichDocument& doc = view->Document();
        for (int i = 0; i < doc.ItemCount(); ++i)
            if (doc.content.items[static_cast<std::size_t>(i)].IsTable())
            {
                const QPoint at =
                    view->CellRect(i, row, 1).center() - QPoint(0, view->verticalScrollBar()->value());
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
                Pump();
                return true;
            }
        return false;
    }
    // Opens the book box's tree popup and clicks the node whose first column equals the name; when
    // several match, the last one in tree order is used. The popup is closed when no node matches
    // or when the click left it open.
    void PickBook(const std::string& displayName)
    {
        probe.BookComboBox()->showPopup();
        Pump();
        QTreeWidget* tree = probe.TreeViewPopupForm()->m_pTreeView;
        QTreeWidgetItem* found = nullptr;
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->text(0).toStdString() == displayName)
                found = *it;
        if (!found)
        {
            std::cout << "NO BOOK NODE " << displayName << "\n";
            probe.TreeViewPopupForm()->close();
            return;
        }
        // Made current before the picture, so the picture shows the chosen node highlighted before
        // it is clicked.
        tree->setCurrentItem(found);
        Shot("book_tree_" + QString::fromStdString(displayName).replace(' ', '_'));
        const QRect r = tree->visualItemRect(found);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, r.center());
        Pump();
        if (probe.TreeViewPopupForm()->isVisible())
        {
            std::cout << "  tree popup still open after click; closing\n";
            probe.TreeViewPopupForm()->close();
        }
        Pump();
    }
    // The loaded book's items in the data storage, used for the current question number and the
    // sequence count.
    CItemsArray2& Items() { return *windows.DataStorage().GetItemsPtr2(); }
    std::string Title() { return main.windowTitle().toStdString(); }

    CApplicationWindows& windows;
    Tm_MainFrm& main;
    Tm_MainFrmProbe probe;
};

// Creates a fresh set of program windows and loads the book at the given path; the intro part
// passes an empty path and pictures the window without a book. The main window is shown and made
// active so that key presses and focus go to it. The returned pointer owns the windows, which are
// destroyed when the part returns.
std::unique_ptr<CApplicationWindows> StartProgram(const std::string& book)
{
    auto windows = std::make_unique<CApplicationWindows>();
    windows->MainFrm().FormShow(book);
    windows->MainFrm().show();
    Pump();
    QApplication::setActiveWindow(&windows->MainFrm());
    Pump();
    return windows;
}

// Pops up the menu-bar menu whose text, without '&', equals the title, just below its entry. It is
// pictured and hidden without choosing anything; popup does not block, so the walk can take the
// picture.
void ShowMenu(Walker& w, const char* title, const QString& name)
{
    for (QAction* a : w.main.menuBar()->actions())
        if (a->text().remove('&') == title && a->menu())
        {
            QMenu* menu = a->menu();
            menu->popup(w.main.mapToGlobal(w.main.menuBar()->actionGeometry(a).bottomLeft()));
            Pump();
            Shot(name);
            menu->hide();
            return;
        }
    std::cout << "NO MENU " << title << "\n";
}

// The four arrays are read in parallel: style i uses kStyleActions[i] and the name kStyleNames[i];
// phase j (0 test, 1 review, 2 flash) uses kPhaseButtons[j] and kPhaseNames[j].
const char* const kStyleActions[] = {"MultipleChoice1MenuItem", "Flashcard1MenuItem",
                                     "Flashcard1PlusMenuItem", "Moodle1MenuItem"};
const char* const kStyleNames[] = {"mc", "flashcard", "flashcardplus", "moodle"};
const char* const kPhaseButtons[] = {"m_TestBtn", "m_RewieBtn", "m_LearnMaterialBtn"};
const char* const kPhaseNames[] = {"test", "review", "flash"};

// One session of a phase in a style: the panel, every question's views once per kind, answers by mouse
// and keys, and the end of the chapter.
void StudySession(Walker& w, int phase, int style)
{
    // Phase 1 with style 2 gives the tag "review_flashcardplus", the prefix of every picture taken
    // in this session.
    const QString tag = QString("%1_%2").arg(kPhaseNames[phase], kStyleNames[style]);
    w.Trigger(kStyleActions[style]);
    w.Click(kPhaseButtons[phase]);
    w.PickBook("The Sample Book");
    Shot(tag + "_panel");
    w.Click("m_StartSessionBtn");
    CheckLog(tag.toStdString() + " start");
    // Kinds already pictured; only the first question of each kind gets pictures, which keeps the
    // number of files small even for long books.
    std::set<EQuestionType> kinds;
    int n = 0;
    bool viaKeys = false;
    do
    {
        CBaseItem* item = w.Items().GetCurrentItem();
        if (!item)
            break;
        const EQuestionType kind = item->GetQuestionType();
        // The second member of insert's result is true only when the kind was not yet in the set.
        const bool first = kinds.insert(kind).second;
        // The third question of session "test_mc" gives a name like "test_mc_q3_kind" followed by
        // the kind's code.
        const QString k = tag + QString("_q%1_kind%2").arg(++n).arg(QuestionTypeCode(kind));
        if (first)
            Shot(k + "_question");
        w.Click("m_AnswerBtn");
        if (first)
            Shot(k + "_answers");
        // Answer: the mouse on the second row, or keys (B, Ctrl+2 in Flash) every other question.
        if (phase != 1)
        {
            // Flips on every question answered in test or flash, typed kinds included, so choice
            // questions alternate between keys and a mouse click on the second row.
            viaKeys = !viaKeys;
            // These kinds are answered by typing: in the test phase the text goes into the
            // description editor when it is visible; in the flash phase nothing is entered.
            if (kind == EQuestionType::qtShortAnswer || kind == EQuestionType::qtNumerical ||
                kind == EQuestionType::qtCalculated || kind == EQuestionType::qtEssay)
            {
                if (phase == 0 && w.probe.DescriptionEditor()->isVisible())
                {
                    w.probe.DescriptionEditor()->setFocus();
                    QTest::keyClicks(w.probe.DescriptionEditor(), "Mercury 42");
                }
            }
            else if (viaKeys)
                w.Key(phase == 0 ? Qt::Key_B : Qt::Key_2,
                      phase == 0 ? Qt::KeyboardModifiers{} : Qt::ControlModifier);
            else
                w.ClickRow(1);
            if (first)
                Shot(k + "_answered");
        }
        w.Click("m_ExplainBtn");
        if (first)
            Shot(k + "_explanation");
        CheckLog(k.toStdString());
        // Stops after at most 41 questions, so a long book cannot keep the session going.
        if (n > 40)
            break;
        // Next; at the last question the score dialog opens: Continue, then Home at the end of the walk.
        if (w.Items().GetCurrentNumber() >= w.Items().GetSequenceCount())
            break;
        w.Click("m_NextBtn");
    } while (true);
    // Previous, then Next, brings the walk back to the last question; the Next after that is the
    // one expected to open the score window, so its answer is queued just before it.
    w.Click("m_PrevBtn");
    Shot(tag + "_after_previous");
    w.Click("m_NextBtn");
    ExpectButton(tag.toStdString() + "_score_continue", "Continue");
    w.Click("m_NextBtn");
    WaitAnswered();
    Shot(tag + "_after_continue");
    CheckLog(tag.toStdString() + " end");
}

void PartIntro(const std::string& books)
{
    std::cout << "== intro\n";
    auto windows = StartProgram({});
    Walker w(*windows);
    // A fixed size gives pictures of the same size in every run.
    w.main.resize(1100, 760);
    Shot("intro_no_book");
    std::cout << "title: " << w.Title() << "\n";
    ShowMenu(w, "File", "intro_menu_file");
    ShowMenu(w, "Session", "intro_menu_session");
    ShowMenu(w, "View", "intro_menu_view");
    CheckLog("intro");
    (void)books;
}

void PartSample(const std::string& sample)
{
    std::cout << "== sample from the command line\n";
    auto windows = StartProgram(sample);
    Walker w(*windows);
    std::cout << "title: " << w.Title() << "\n";
    Shot("sample_cmdline");
    CheckLog("sample cmdline");
    // Moves three questions ahead before the list button, which is pressed twice to open the list
    // window and then close it again.
    for (int i = 0; i < 3; ++i)
        w.Click("m_NextBtn");
    Shot("sample_after_3_next");
    w.Click("m_ListBtn");
    Shot("sample_list_window_flash");
    w.Click("m_ListBtn");
    CheckLog("sample");
}

void PartBig(const std::string& big)
{
    std::cout << "== generated book\n";
    QElapsedTimer t;
    t.start();
    // Time from creating the windows to a shown main window with the 10000-question book loaded.
    auto windows = StartProgram(big);
    std::cout << "started on the big book in " << t.elapsed() << " ms\n";
    Walker w(*windows);
    std::cout << "title: " << w.Title() << ", sequence " << w.Items().GetSequenceCount() << "\n";
    Shot("big_cmdline");
    w.Click("m_NextBtn");
    w.Click("m_AnswerBtn");
    Shot("big_q2_answers");
    t.restart();
    // Timed from the keypress until the events it caused have been pumped.
    w.Key(Qt::Key_U);
    std::cout << "U (100 on) took " << t.elapsed() << " ms\n";
    Shot("big_after_U");
    auto* scroll = w.Child<QScrollBar>("m_QuestionScroll");
    t.restart();
    // The position is set between pressing and releasing the slider, as in a drag; the current
    // number printed afterwards shows where the program moved to.
    scroll->setSliderDown(true);
    scroll->setSliderPosition(9000);
    scroll->setSliderDown(false);
    Pump();
    std::cout << "scroll to 9000 took " << t.elapsed() << " ms; now at " << w.Items().GetCurrentNumber()
              << "\n";
    Shot("big_scrolled_9000");
    t.restart();
    w.Click("m_ListBtn");
    std::cout << "list window opened in " << t.elapsed() << " ms\n";
    // Three looks 300 ms apart show whether the list table's row count, scroll position and active
    // row settle after the window opens.
    for (int i = 0; i < 3; ++i)
    {
        QTableView* table = Tm_ListFrmProbe(windows->ListFrm()).TableView();
        std::cout << "  list rows " << table->model()->rowCount() << " default height "
                  << table->verticalHeader()->defaultSectionSize() << " scroll "
                  << table->verticalScrollBar()->value() << " of " << table->verticalScrollBar()->maximum()
                  << " active row " << Tm_ListFrmProbe(windows->ListFrm()).ActiveRow() << " top row "
                  << table->rowAt(0) << std::endl;
        QTest::qWait(300);
    }
    Shot("big_list_window");
    w.Click("m_ListBtn");
    CheckLog("big");
    w.Click("m_RewieBtn");
    Shot("big_review_panel");
    t.restart();
    w.Click("m_StartSessionBtn");
    std::cout << "review start took " << t.elapsed() << " ms\n";
    Shot("big_review_first");
    CheckLog("big review");
}

void PartStudy(const std::string& sample)
{
    std::cout << "== study phases in each style\n";
    auto windows = StartProgram({});
    Walker w(*windows);
    w.main.resize(1100, 760);
    // Four styles by three phases gives twelve sessions, all in one program run; each session
    // picks the sample book itself.
    for (int style = 0; style < 4; ++style)
        for (int phase = 0; phase < 3; ++phase)
            StudySession(w, phase, style);
    (void)sample;
}

void PartPanel()
{
    std::cout << "== session panel controls\n";
    auto windows = StartProgram({});
    Walker w(*windows);
    w.main.resize(1100, 760);
    w.Trigger("Moodle1MenuItem");
    w.Click("m_LearnMaterialBtn");
    Shot("panel_flash_moodle_empty");
    w.PickBook("The Sample Book");
    Shot("panel_flash_moodle_book");
    w.Click("m_pFilterCheckBox");
    w.Click("m_pModeCheckBox");
    Shot("panel_flash_filter_mode_on");
    // Filter entry 3 and mode 1 are chosen together with the two dials; a message box answered
    // with OK is expected when a session is started with these settings.
    w.Choose("m_FilterListSession", 3);
    w.Choose("m_ModeList", 1);
    w.Child<QSlider>("m_HintTimeTrBar")->setValue(10);
    w.Child<QSlider>("m_pDelayBeforeHintTrackBar")->setValue(2);
    Shot("panel_flash_incorrect_random_dials");
    ExpectButton("flash_incorrect_too_strict", "OK");
    w.Click("m_StartSessionBtn");
    WaitAnswered(1500);
    Shot("panel_flash_after_start_incorrect");
    // With the filter back at entry 0, Start is pressed again and the session is pictured after it
    // starts.
    w.Choose("m_FilterListSession", 0);
    w.Click("m_StartSessionBtn");
    Shot("panel_flash_started_random");
    w.Click("m_AnswerBtn");
    // Waits 2.5 seconds so that a hint shown only after a delay can appear before the picture.
    QTest::qWait(2500);
    Shot("panel_flash_hint_after_delay");
    w.Click("m_BackToolBarBtn");
    Shot("panel_flash_back_toolbar");
    w.Click("m_BackBtn");
    Shot("panel_back_to_intro");
    CheckLog("flash panel");

    w.Click("m_TestBtn");
    w.PickBook("The Sample Book");
    w.Click("m_pTimerCheckBox");
    Shot("panel_test_timer_on");
    // The timer window's spin boxes are listed by name, then the window is rejected so the timer
    // settings stay as they were.
    Expect("timer_dialog",
           [](QWidget& modal)
           {
               for (auto* spin : modal.findChildren<QSpinBox*>())
                   std::cout << "  spin " << spin->objectName().toStdString() << "\n";
               qobject_cast<QDialog*>(&modal)->reject();
           });
    w.Click("m_TimerSeesoinBtn");
    WaitAnswered();
    w.Click("m_ClearAnswersBtn");
    w.Click("m_ClearMarksBtn");
    Shot("panel_test_cleared");
    Expect("browse_dialog",
           [](QWidget& modal)
           {
               auto* dialog = qobject_cast<QFileDialog*>(&modal);
               std::cout << "  browse starts in " << (dialog ? dialog->directory().path().toStdString() : "?")
                         << "\n";
               qobject_cast<QDialog*>(&modal)->reject();
           });
    w.Click("m_pBrowseBtn");
    WaitAnswered();
    // The books filter window is rejected; the following picture shows the panel after the cancel.
    Expect("books_filter", [](QWidget& modal) { qobject_cast<QDialog*>(&modal)->reject(); });
    w.Click("m_pFilterBtn");
    WaitAnswered();
    Shot("panel_test_after_filter_cancel");
    w.Click("m_StartSessionBtn");
    Shot("panel_test_started");
    // Two answers are queued in the order the windows come: Yes to the end-of-session question,
    // then Home in the score window.
    ExpectButton("end_session_confirm", "Yes");
    ExpectButton("end_session_score_home", "Home");
    w.Click("m_EndSessionBtn");
    WaitAnswered();
    Shot("panel_test_after_end_home");
    CheckLog("test panel");
}

void PartClock(const std::string& sample)
{
    std::cout << "== test clock running out\n";
    lf::test::FakeSystem system;
    // Session time is moved forward by hand with clock.Advance instead of waiting in real time.
    lf::test::ManualClock clock(&system);
    auto windows = StartProgram({});
    Walker w(*windows);
    w.main.resize(1100, 760);
    w.Click("m_TestBtn");
    w.PickBook("The Sample Book");
    w.Click("m_pTimerCheckBox");
    // Sets the spin box named m_minute to 1 and every other spin box to 0, picks the down radio
    // button when there is one, pictures the window, then clicks OK or accepts.
    Expect("timer_set_1_minute",
           [](QWidget& modal)
           {
               auto spins = modal.findChildren<QSpinBox*>();
               for (auto* spin : spins)
                   std::cout << "  spin " << spin->objectName().toStdString() << " = " << spin->value()
                             << "\n";
               for (auto* spin : spins)
                   spin->setValue(spin->objectName() == "m_minute" ? 1 : 0);
               if (auto* down = modal.findChild<QRadioButton*>("m_pDownRadioButton"))
                   down->click();
               Pump();
               Shot("timer_set");
               for (auto* b : modal.findChildren<QAbstractButton*>())
                   if (b->text().remove('&') == "OK")
                   {
                       b->click();
                       return;
                   }
               qobject_cast<QDialog*>(&modal)->accept();
           });
    w.Click("m_TimerSeesoinBtn");
    WaitAnswered();
    Shot("clock_panel_after_timer");
    w.Click("m_StartSessionBtn");
    // The advances while running add up to 400 + 30000 + 31000 = 61400, against a timer set to one
    // minute; the 90000 in between falls while the session is paused.
    clock.Advance(400);
    Shot("clock_running");
    clock.Advance(30000);
    Shot("clock_half");
    w.Click("m_PauseBtn");
    clock.Advance(90000);
    Shot("clock_paused_panel");
    w.Click("m_StartSessionBtn");
    clock.Advance(31000);
    Shot("clock_time_up");
    // After the time runs out, Next is expected to open the score window, answered with Continue.
    ExpectButton("clock_score", "Continue");
    w.Click("m_NextBtn");
    WaitAnswered();
    Shot("clock_after_score");
    CheckLog("clock");
    (void)sample;
}

void PartFile(const std::string& books, const std::string& sample)
{
    std::cout << "== file menu\n";
    auto windows = StartProgram(sample);
    Walker w(*windows);
    w.main.resize(1100, 760);
    ShowMenu(w, "File", "file_menu_flash");
    // Print with its settings and preview.
    ExpectButton("print_settings", "Print");
    Expect("print_preview",
           [](QWidget& modal)
           {
               modal.resize(1000, 760);
               Pump();
               Shot("print_preview_sized");
               qobject_cast<QDialog*>(&modal)->reject();
           });
    w.Trigger("Print1");
    WaitAnswered(5000);
    CheckLog("print");
    // New book: Edit phase with one question; Save asks for a name.
    w.Trigger("NewBook1");
    Shot("file_new_book");
    std::cout << "title: " << w.Title() << "\n";
    ShowMenu(w, "File", "file_menu_edit_new");
    // Saving a new book asks for a file; the path is typed, and the printout shows the title and
    // whether the file now exists.
    ExpectFile("save_new_as", QString::fromStdString(books + "Walk New.lnf"));
    w.Trigger("SaveBook1");
    WaitAnswered();
    std::cout << "title after save: " << w.Title() << ", exists "
              << std::filesystem::exists(books + "Walk New.lnf") << "\n";
    Shot("file_saved_new");
    ExpectFile("save_as_copy", QString::fromStdString(books + "Walk Copy.lnf"));
    w.Trigger("SaveBookas1");
    WaitAnswered();
    std::cout << "title after save as: " << w.Title() << "\n";
    // The save-in-default window is rejected after printing the folder it starts in.
    Expect("save_in_default",
           [](QWidget& modal)
           {
               auto* dialog = qobject_cast<QFileDialog*>(&modal);
               std::cout << "  save in default starts in "
                         << (dialog ? dialog->directory().path().toStdString() : "?") << "\n";
               qobject_cast<QDialog*>(&modal)->reject();
           });
    w.Trigger("Saveindefault1");
    WaitAnswered();
    // The sample is appended to the current book through a file window, and the question count
    // printed afterwards shows the result.
    ExpectFile("append_sample", QString::fromStdString(sample));
    w.Trigger("AppendBook1");
    WaitAnswered();
    std::cout << "after append: " << w.Items().GetSequenceCount() << " questions\n";
    Shot("file_after_append");
    // Delete Book: confirmation and the trash.
    ExpectButton("delete_confirm", "Yes");
    ExpectButton("delete_done", "OK");
    w.Trigger("DeleteBook1");
    WaitAnswered();
    Shot("file_after_delete");
    std::cout << "after delete, title " << w.Title() << "\n";
    // Open Book > Open, Open in Default.
    ExpectFile("open_other", QString::fromStdString(books + "Walk New.lnf"));
    w.Trigger("OtherBook1");
    WaitAnswered();
    Shot("file_open_other");
    std::cout << "title: " << w.Title() << "\n";
    Expect("open_default",
           [](QWidget& modal)
           {
               auto* dialog = qobject_cast<QFileDialog*>(&modal);
               std::cout << "  open in default starts in "
                         << (dialog ? dialog->directory().path().toStdString() : "?") << "\n";
               qobject_cast<QDialog*>(&modal)->reject();
           });
    w.Trigger("OpenDefBookMenuItem");
    WaitAnswered();
    Shot("file_after_open_default_cancel");
    // Edit something, then Exit asks the close question.
    w.Trigger("m_EditBtn");
    w.PickBook("Walk Copy");
    w.Click("m_StartSessionBtn");
    w.Items().SetModified(true);
    // Cancel on Exit keeps the program open, which the visible flag printed next shows.
    ExpectButton("exit_close_question", "Cancel");
    w.Trigger("Exit1");
    WaitAnswered();
    std::cout << "after Exit+Cancel visible " << w.main.isVisible() << "\n";
    // Close Book asks the same question; No drops the change.
    ExpectButton("close_book_question", "No");
    w.Trigger("CloseBook1");
    WaitAnswered();
    Shot("file_closed");
    std::cout << "after close, title " << w.Title() << "\n";
    CheckLog("file");
}

void PartView(const std::string& sample)
{
    std::cout << "== view menu and toolbars\n";
    auto windows = StartProgram(sample);
    Walker w(*windows);
    w.main.resize(1100, 760);
    ShowMenu(w, "View", "view_menu_flash");
    ShowMenu(w, "Session", "session_menu_flash");
    // The first trigger turns the standard toolbar off for the picture; the second turns it back
    // on.
    w.Trigger("Standard1");
    Shot("view_standard_off");
    w.Trigger("Standard1");
    // The presets run in this order, and the last one, 100, leaves the view at that zoom for the
    // rest of the part.
    for (const int preset : {50, 75, 150, 200, 100})
    {
        Expect("zoom_" + std::to_string(preset),
               [preset](QWidget& modal)
               {
                   // Clicks the radio button whose text is the preset with a percent sign, for
                   // example "150%" for 150, then OK, or accepts when no OK button is found.
                   for (auto* radio : modal.findChildren<QRadioButton*>())
                       if (radio->text().remove('&') == QString("%1%").arg(preset))
                           radio->click();
                   for (auto* b : modal.findChildren<QAbstractButton*>())
                       if (b->text().remove('&') == "OK")
                       {
                           b->click();
                           return;
                       }
                   qobject_cast<QDialog*>(&modal)->accept();
               });
        w.Trigger("Zoom1");
        WaitAnswered();
        Shot(QString("view_zoom_%1").arg(preset));
        std::cout << "zoom " << preset << " step " << w.probe.FontSizeStep() << "\n";
    }
    // For each phase a session is started, its toolbar pictured, and the print action's
    // visibility, its toolbar button's visibility (-1 when no toolbar holds one) and whether a
    // book is loaded are printed.
    for (int phase = 0; phase < 3; ++phase)
    {
        w.Click(kPhaseButtons[phase]);
        w.Click("m_StartSessionBtn");
        Shot(QString("view_toolbar_%1").arg(kPhaseNames[phase]));
        {
            QAction* print = w.probe.FindAction("m_PrintBtn");
            QWidget* button = nullptr;
            for (QToolBar* bar : w.main.findChildren<QToolBar*>())
                if (QWidget* b = bar->widgetForAction(print))
                    button = b;
            std::cout << "print action visible " << print->isVisible() << " button "
                      << (button ? button->isVisible() : -1) << " loaded "
                      << w.windows.DataStorage().IsBookLoaded() << "\n";
        }
        ShowMenu(w, "Session", QString("session_menu_%1").arg(kPhaseNames[phase]));
    }
    // The score window opened from the menu is answered with Continue.
    ExpectButton("score_menu_continue", "Continue");
    w.Trigger("Score1");
    WaitAnswered();
    w.Trigger("m_pListViewMenuItem");
    Shot("view_list_flash_menu");
    CheckLog("view");
}

void PartPlacement(const std::string& sample)
{
    std::cout << "== placement across a restart\n";
    // Kept outside the blocks because each block's windows are destroyed at its end, before the
    // next start.
    QRect before, listBefore;
    {
        auto windows = StartProgram(sample);
        Walker w(*windows);
        // The first run places both windows at known positions and closes the main window; the
        // second run prints them beside the positions that came back.
        w.main.setGeometry(120, 90, 1000, 700);
        Pump();
        before = w.main.geometry();
        w.Click("m_ListBtn");
        windows->ListFrm().setGeometry(700, 200, 600, 500);
        Pump();
        listBefore = windows->ListFrm().geometry();
        std::cout << "main beside list " << w.main.geometry().x() << "," << w.main.geometry().y() << " "
                  << w.main.width() << "x" << w.main.height() << "\n";
        // Closed as a user would, before the windows are destroyed at the end of the block.
        w.main.close();
        Pump();
    }
    {
        auto windows = StartProgram(sample);
        Walker w(*windows);
        Shot("placement_after_restart");
        const QRect after = w.main.geometry();
        std::cout << "main before " << before.x() << "," << before.y() << " " << before.width() << "x"
                  << before.height() << " after " << after.x() << "," << after.y() << " " << after.width()
                  << "x" << after.height() << "\n";
        w.Click("m_ListBtn");
        const QRect list = windows->ListFrm().geometry();
        std::cout << "list before " << listBefore.x() << "," << listBefore.y() << " " << listBefore.width()
                  << "x" << listBefore.height() << " after " << list.x() << "," << list.y() << " "
                  << list.width() << "x" << list.height() << "\n";
        Shot("placement_list_after_restart");
        w.Click("m_ListBtn");
        // A place kept from a larger screen, or a screen no longer there.
        w.main.setGeometry(2600, 1700, 1000, 700);
        Pump();
        w.main.close();
        Pump();
    }
    auto windows = StartProgram(sample);
    Walker w(*windows);
    // The frame geometry, border included, is tested for overlap with the primary screen after the
    // start that follows the far-off placement.
    const QRect far = w.main.frameGeometry();
    std::cout << "main kept off screen: " << far.x() << "," << far.y() << " " << far.width() << "x"
              << far.height()
              << (QGuiApplication::primaryScreen()->geometry().intersects(far) ? " (on screen)"
                                                                               : " OFF SCREEN")
              << "\n";
    Shot("placement_after_far_restart");
    CheckLog("placement");
}

} // namespace

int main(int argc, char** argv)
{
    // Without an output folder the usage is printed and the exit code is 2.
    if (argc < 2)
    {
        std::cerr << "usage: lf_study_walk <output folder> [part...]\n";
        return 2;
    }
    g_out = QDir(argv[1]).absolutePath();
    // unitbuf flushes cout after every output, so lines come out in order with the program's own
    // output and are not lost if the walk crashes.
    std::cout.setf(std::ios::unitbuf);
    std::set<std::string> parts;
    for (int i = 2; i < argc; ++i)
        parts.insert(argv[i]);
    // With no parts named, every part runs.
    const auto wants = [&parts](const char* part) { return parts.empty() || parts.count(part) != 0; };
    // Entered before the application object is built and before QDir::homePath is read, so the
    // books folder made below lies under the scratch home.
    const auto home = lf::test::EnterScratchHome();
    QApplication app(argc, argv);
    PrepareApplication();
    QDir().mkpath(g_out);
    // The current directory is set to the executable's folder, so paths relative to it resolve the
    // same however the walk is launched.
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    const std::string books = QDir::homePath().toStdString() + "/Books/";
    QDir().mkpath(QString::fromStdString(books));
    const std::string sample = books + "The Sample Book.lnf";
    // QFile::copy does not overwrite an existing file, so a sample already in the folder is kept.
    QFile::copy(QString(LF_SOURCE_DIR) + "/samples/The Sample Book.lnf", QString::fromStdString(sample));
    WriteValueToRegistry2("BooksDirectory", books);
    WriteValueToRegistry("EnabledAutoUpdate", 0);
    g_log = books + "Lernfold.log";
    const std::string big = books + "Generated 10000.lnf";
    // The 10000-question book is written only when the big part will run.
    if (wants("big"))
    {
        CItemsArray2 items;
        lf::bench::BuildBook(items, 10000);
        CDataStorage writer;
        writer.SaveXML(big, &items, true, true);
    }
    // Created before any part, so every modal window in every part is watched; it lives until main
    // returns.
    ModalWatcher watcher;
    if (wants("intro"))
        PartIntro(books);
    if (wants("sample"))
        PartSample(sample);
    if (wants("big"))
        PartBig(big);
    if (wants("study"))
        PartStudy(sample);
    if (wants("panel"))
        PartPanel();
    if (wants("clock"))
        PartClock(sample);
    if (wants("file"))
        PartFile(books, sample);
    if (wants("view"))
        PartView(sample);
    if (wants("placement"))
        PartPlacement(sample);
    CheckLog("end");
    // The scratch home is left only after the final log check.
    lf::test::LeaveScratchHome(home);
    return 0;
}
