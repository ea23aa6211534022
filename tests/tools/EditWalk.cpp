// Walks the Edit phase as a new user would: every new-question kind with its answer pages, the Edit,
// Insert, Table, Tools and Help menus, the paste and capture drop-downs and the list window, on the sample
// book and on a generated book of many questions. After each step it saves a picture of every window that
// shows, notes windows that leave the screen or cut their controls, and prints the log's new ERROR lines:
// lf_edit_walk <output folder> [question count of the generated book]. Not a test; not part of the program.
#include "bench/GeneratedBook.h"
#include "editing/Listfrm.h"
#include "editing/ListfrmProbe.h"
#include "mainwindow/frame/Application.h"
#include "mainwindow/frame/Mainfrm.h"
#include "mainwindow/frame/MainfrmProbe.h"
#include "model/collection/Itemsarray.h"
#include "model/items/Datatypes.h"
#include "model/storage/Datastorage.h"
#include "model/support/Prefs.h"
#include "model/support/Registry.h"
#include "platform/qt/Dialogs.h"
#include "platform/qt/RichViewEdit.h"
#include "tests/support/ScratchHome.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextCursor>
#include <QToolBar>
#include <QToolButton>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <set>
#include <sstream>
#include <string>

namespace
{

QString g_out;
std::string g_logPath;
std::size_t g_logSeen = 0;
int g_shot = 0;

// Turns a text into a file-name piece: letters and digits are kept, each run of other characters
// becomes one underscore, and leading ones are dropped. Tracing "New: True/False": "New", then ':'
// adds '_', the space is skipped because the last character is already '_', then "True", '/' adds
// '_', then "False", giving "New_True_False". A trailing run still leaves one underscore, so
// "Edit..." gives "Edit_".
std::string Slug(const QString& text)
{
    std::string s;
    for (const QChar c : text)
        if (c.isLetterOrNumber())
            s += static_cast<char>(c.toLatin1());
        else if (!s.empty() && s.back() != '_')
            s += '_';
    return s;
}

void SavePicture(QWidget& widget, const std::string& name)
{
    // Lets pending layout and paint events run, so the grab shows the state the step left behind
    // and not the one before it.
    QApplication::processEvents();
    // The counter is shared by Step and RunModal, so file names sort in the order the pictures
    // were taken. It is padded to at least three digits: the 7th picture is "007", and the 1000th
    // grows to "1000".
    const QString number = QStringLiteral("%1").arg(++g_shot, 3, 10, QLatin1Char('0'));
    const QString path = g_out + "/" + number + "_" + QString::fromStdString(name) + ".png";
    widget.grab().save(path);
    std::cout << "  shot " << path.toStdString() << "\n";
}

// Looks for the faults a user sees at once: a window bigger than the screen or off it, and labels or
// buttons narrower than their text.
void CheckLook(QWidget& window, const std::string& name)
{
    // availableGeometry is the part of the primary screen that the window system leaves free for
    // windows.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect frame = window.frameGeometry();
    // frameGeometry includes the title bar and border, so a window is reported even when only its
    // decoration leaves the free area.
    if (!screen.contains(frame))
        std::cout << "  LOOK " << name << ": window " << frame.x() << "," << frame.y() << " " << frame.width()
                  << "x" << frame.height() << " leaves the screen " << screen.width() << "x"
                  << screen.height() << "\n";
    for (QWidget* child : window.findChildren<QWidget*>())
    {
        // Hidden children and children that are windows of their own are skipped here; a separate
        // window gets its own check when it is pictured.
        if (!child->isVisibleTo(&window) || child->window() != &window)
            continue;
        QString text;
        // Only labels without word wrap and buttons other than tool buttons give a text to
        // measure.
        if (auto* label = qobject_cast<QLabel*>(child); label && !label->wordWrap())
            text = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(child);
                 button && !qobject_cast<QToolButton*>(child))
            text = button->text();
        if (text.isEmpty() || text.startsWith('<'))
            continue;
        // A slack of two pixels applies to both width and height: a control 78 wide with a hint of
        // 80 passes, and one 77 wide is reported.
        const int need = child->minimumSizeHint().width();
        if (child->width() + 2 < need)
            std::cout << "  LOOK " << name << ": '" << text.toStdString() << "' ("
                      << child->objectName().toStdString() << ") is " << child->width() << " wide, needs "
                      << need << "\n";
        if (child->height() + 2 < child->minimumSizeHint().height())
            std::cout << "  LOOK " << name << ": '" << text.toStdString() << "' ("
                      << child->objectName().toStdString() << ") is " << child->height() << " high, needs "
                      << child->minimumSizeHint().height() << "\n";
    }
}

void PrintNewLogLines()
{
    // Binary mode keeps the string length equal to the file's byte count, so g_logSeen stays a
    // byte offset from one call to the next.
    std::ifstream in(g_logPath, std::ios::binary);
    if (!in)
        return;
    std::stringstream all;
    all << in.rdbuf();
    const std::string text = all.str();
    // When nothing was appended, or the log is now shorter than the offset, only the offset moves
    // to the current size and nothing is printed.
    if (text.size() <= g_logSeen)
    {
        g_logSeen = text.size();
        return;
    }
    // Only the text after the offset is split, and each line appended since the last call is
    // printed with a "log" prefix.
    std::istringstream lines(text.substr(g_logSeen));
    g_logSeen = text.size();
    for (std::string line; std::getline(lines, line);)
        std::cout << "  log " << line << "\n";
}

// Answers messages with the first button, cancels file dialogs (or hands over the file set for the next
// one), and pictures each modal window before cancelling it.
class WalkDialogs : public lf::qt::Dialogs
{
public:
    // Only yes/no and yes/no/cancel messages consult answerYes. Every other button set gets mrOk,
    // whatever buttons it offers. Each message is printed with its caption.
    int Message(lf::qt::MsgKind, const std::string& text, lf::qt::MsgButtons buttons,
                const std::string& caption) override
    {
        std::cout << "  message [" << caption << "] " << text << "\n";
        switch (buttons)
        {
        case lf::qt::MsgButtons::YesNo:
        case lf::qt::MsgButtons::YesNoCancel:
            return answerYes ? lf::qt::mrYes : lf::qt::mrNo;
        default:
            return lf::qt::mrOk;
        }
    }
    std::optional<std::string> OpenFile(const lf::qt::SFileDialog& dialog) override
    {
        std::cout << "  open-file dialog '" << dialog.title << "' filter " << dialog.filter << "\n";
        // std::exchange hands the file that was set to this dialog only and clears it, so the next
        // open or save dialog is cancelled unless a new file is set first.
        auto file = std::exchange(nextFile, std::nullopt);
        return file;
    }
    std::optional<std::string> SaveFile(const lf::qt::SFileDialog& dialog) override
    {
        std::cout << "  save-file dialog '" << dialog.title << "' filter " << dialog.filter << "\n";
        return std::exchange(nextFile, std::nullopt);
    }
    // Folder, font, print and paper choices always come back cancelled, so none of these steps
    // waits for a user.
    std::optional<std::string> PickFolder(QWidget*, const std::string& title, const std::string&) override
    {
        std::cout << "  folder dialog '" << title << "'\n";
        return std::nullopt;
    }
    bool ChooseFont(QWidget*, lf::qt::SFontChoice&) override
    {
        std::cout << "  font dialog\n";
        return false;
    }
    bool ChoosePrint(QWidget*, QPrinter&, lf::qt::SPrintChoice&) override { return false; }
    bool ChoosePaper(QWidget*, QPrinter&) override { return false; }
    // The dialog's own event loop is never entered. The dialog is shown without modality,
    // pictured, checked and hidden again, so the walk never blocks. The result comes from modal
    // when it is set, and is mrCancel otherwise.
    int RunModal(QDialog& dialog) override
    {
        // The picture name ties the dialog to the step that opened it, because Walker::Step writes
        // its full name into step before it acts.
        const std::string name = step + "_modal_" + dialog.objectName().toStdString();
        std::cout << "  modal " << dialog.objectName().toStdString() << " '"
                  << dialog.windowTitle().toStdString() << "'\n";
        dialog.show();
        QApplication::processEvents();
        SavePicture(dialog, name);
        CheckLook(dialog, name);
        if (modal)
        {
            const int result = modal(dialog);
            dialog.hide();
            return result;
        }
        dialog.hide();
        return lf::qt::mrCancel;
    }

    // The reply to yes/no questions: false answers No, true answers Yes.
    bool answerYes = false;
    std::optional<std::string> nextFile;
    // When set, it may work the dialog's controls and return the result. main never sets it, so
    // every modal dialog in this program is cancelled.
    std::function<int(QDialog&)> modal;
    std::string step;
};

// Points at the one WalkDialogs that main creates. Step writes the current step name through it,
// so RunModal can name its pictures.
WalkDialogs* g_dialogs = nullptr;

struct Walker
{
    Tm_MainFrm& main;
    Tm_MainFrmProbe probe{main};
    // This is put before every step name: it is empty for the sample book and "big_" for the
    // generated one, so the two runs never overwrite each other's pictures.
    std::string prefix;

    // The top-level windows that show, apart from the main window.
    static std::set<QWidget*> Shown()
    {
        // The main window is in the set whenever it shows. Step leaves it out itself when it looks
        // for new windows.
        std::set<QWidget*> shown;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                shown.insert(w);
        return shown;
    }

    // Runs one step: pictures the main window after it and every window it opened, then closes those.
    void Step(const std::string& name, const std::function<void()>& act, bool keepOpen = false,
              QWidget* also = nullptr)
    {
        // With prefix "big_" and name "open_Generated.lnf", the full name is
        // "big_open_Generated_lnf".
        const std::string full = prefix + Slug(QString::fromStdString(name));
        std::cout << "STEP " << full << "\n";
        g_dialogs->step = full;
        // These are the windows that show before the action. Only windows that appear during the
        // action count as opened by this step.
        const auto before = Shown();
        main.activateWindow();
        act();
        QApplication::processEvents();
        SavePicture(main, full);
        CheckLook(main, full);
        // also is a window kept open across several steps, such as the list window. It is pictured
        // and checked each time, but it is never closed here.
        if (also && also->isVisible())
        {
            SavePicture(*also, full + "_" + also->objectName().toStdString());
            CheckLook(*also, full + "_" + also->objectName().toStdString());
        }
        std::string paging;
        // Reports the paging buttons of the main window. "m_p" is cut off the name and '+' or '-'
        // marks enabled or disabled, so an enabled m_pQuestionGroup2 prints as " QuestionGroup2+".
        for (auto* button : main.findChildren<QAbstractButton*>())
        {
            const QString n = button->objectName();
            if (button->isVisible() && (n.startsWith("m_pQuestionGroup") || n.startsWith("m_pUnitNumber")))
                paging += " " + n.mid(3).toStdString() + (button->isEnabled() ? "+" : "-");
        }
        if (!paging.empty())
            std::cout << "  paging" << paging << "\n";
        // Each new window is printed with its class, pictured under the step's name and checked.
        // It is closed unless keepOpen asks to leave it for later steps.
        for (QWidget* w : Shown())
            if (!before.count(w) && w != &main && w != also)
            {
                const std::string wname = full + "_" + w->objectName().toStdString();
                std::cout << "  window " << w->metaObject()->className() << " "
                          << w->objectName().toStdString() << " '" << w->windowTitle().toStdString() << "'\n";
                SavePicture(*w, wname);
                CheckLook(*w, wname);
                if (!keepOpen)
                    w->close();
            }
        // Lets the closes finish before the log is read, so lines written while closing are
        // printed under this step.
        QApplication::processEvents();
        PrintNewLogLines();
    }

    void FocusEditor()
    {
        // The editor is focused only when it exists and shows. With the cursor at the end,
        // anything the next action inserts goes after the existing text.
        if (auto* editor = probe.DescriptionEditor(); editor && editor->isVisible())
        {
            editor->setFocus();
            editor->moveCursor(QTextCursor::End);
        }
    }

    // Every entry of a menu, with its submenus, triggered in turn.
    void WalkMenu(QMenu& menu, const std::set<std::string>& skip)
    {
        for (QAction* action : menu.actions())
        {
            if (action->isSeparator())
                continue;
            // A submenu is walked even when its own entry is disabled, and the skip set is tested
            // only against leaf entries.
            if (action->menu())
            {
                WalkMenu(*action->menu(), skip);
                continue;
            }
            const std::string name = action->objectName().toStdString();
            if (skip.count(name))
                continue;
            // Disabled or hidden entries are listed with their menu text but are not triggered, so
            // the output shows what the current book left unavailable.
            if (!action->isEnabled() || !action->isVisible())
            {
                std::cout << "STEP " << prefix << name << " (" << action->text().toStdString()
                          << ") disabled or hidden\n";
                continue;
            }
            // The editor is focused before every entry, because the previous step may have moved
            // the focus to another control or window.
            FocusEditor();
            // An entry without an object name is named by its text instead, which Step then slugs.
            Step(name.empty() ? action->text().toStdString() : name, [&] { action->trigger(); });
        }
    }

    // Searches every descendant of the main window by object name and returns null when there is
    // none.
    QMenu* Menu(const char* name) { return main.findChild<QMenu*>(QString::fromLatin1(name)); }

    void Click(const char* name)
    {
        // Only a button whose top-level window is the main window is clicked, so a button of the
        // same name in another window is ignored. When no such button exists, an action found
        // through the probe is triggered instead.
        for (auto* button : main.findChildren<QAbstractButton*>(QString::fromLatin1(name)))
            if (button->window() == &main)
            {
                button->click();
                return;
            }
        if (QAction* action = probe.FindAction(name))
            action->trigger();
        else
            std::cout << "  no control " << name << "\n";
    }

    // The list window beside the Edit phase: rows picked, its buttons and drop-down menus in turn, a search.
    void WalkList()
    {
        // The list window is kept open, because every step up to list_close works inside it.
        Step(
            "list_open", [&] { Click("m_ListBtn"); }, true);
        Tm_ListFrm* list = nullptr;
        // If more than one list window shows, the last one found is used.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<Tm_ListFrm*>(w); found && found->isVisible())
                list = found;
        if (!list)
        {
            std::cout << "  no list window\n";
            return;
        }
        // Clicks the centre of the cell in column 4 of the given row. A plain click on row 1
        // followed by a Ctrl click on row 2 leaves both rows picked.
        const auto clickRow = [list](int row, Qt::KeyboardModifiers modifiers)
        {
            QTableView* view = Tm_ListFrmProbe(*list).TableView();
            const QPoint at = view->visualRect(view->model()->index(row, 4)).center();
            QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, at);
        };
        Step(
            "list_pick_rows",
            [&]
            {
                clickRow(1, {});
                clickRow(2, Qt::ControlModifier);
            },
            false, list);
        // Each visible entry of each menu in the list window is its own step, disabled ones
        // included, which only print "disabled". The list is passed as also, so it stays open.
        for (QMenu* menu : list->findChildren<QMenu*>())
            for (QAction* action : menu->actions())
                if (!action->isSeparator() && action->isVisible())
                    Step(
                        "list_menu_" + menu->objectName().toStdString() + "_" + Slug(action->text()),
                        [&]
                        {
                            if (action->isEnabled())
                                action->trigger();
                            else
                                std::cout << "  disabled\n";
                        },
                        false, list);
        // The search runs only when the find field exists. The find button is clicked only when it
        // is found.
        if (auto* find = list->findChild<QLineEdit*>("m_FindStr"))
            Step(
                "list_search",
                [&]
                {
                    find->setText("planet");
                    if (auto* button = list->findChild<QAbstractButton*>("m_FindBtn"))
                        button->click();
                },
                false, list);
        // Buttons without an object name, the find button (already used above) and hidden buttons
        // are left out.
        for (QAbstractButton* button : list->findChildren<QAbstractButton*>())
        {
            const std::string name = button->objectName().toStdString();
            if (name.empty() || name == "m_FindBtn" || !button->isVisible())
                continue;
            // A plain click on row 0 happens before each button and outside the step, so every
            // button starts from a single picked row whatever the previous button did.
            clickRow(0, {});
            Step(
                "list_button_" + name,
                [&]
                {
                    if (button->isEnabled())
                        button->click();
                    else
                        std::cout << "  disabled\n";
                },
                false, list);
        }
        // m_ListBtn toggles the list window, so the same click closes it here and reopens it in
        // the next step.
        Step("list_close", [&] { Click("m_ListBtn"); });
        Step(
            "list_reopen", [&] { Click("m_ListBtn"); }, true);
        // The user moves and sizes the window; it comes back there.
        list->setGeometry(300, 120, 640, 700);
        // Lets the new geometry take effect before it is read back.
        QApplication::processEvents();
        const QRect placed = list->geometry();
        Step("list_close_again", [&] { Click("m_ListBtn"); });
        Step(
            "list_reopen_moved", [&] { Click("m_ListBtn"); }, true);
        // The two rectangles are only printed, not compared. placed is what the window reported
        // right after setGeometry, and back is what it reports after it is closed and opened
        // again.
        const QRect back = list->geometry();
        std::cout << "  list window placed at " << placed.x() << "," << placed.y() << " " << placed.width()
                  << "x" << placed.height() << ", back at " << back.x() << "," << back.y() << " "
                  << back.width() << "x" << back.height() << "\n";
        Step("list_close_last", [&] { Click("m_ListBtn"); });
    }

    // The buttons of the answer frame that page and add, clicked in turn.
    void WalkAnswerButtons(const std::string& kind)
    {
        // The buttons are collected first and clicked afterwards. Each one is checked again when
        // its turn comes, because earlier clicks may hide it or disable it.
        std::vector<QAbstractButton*> buttons;
        for (auto* button : main.findChildren<QAbstractButton*>())
        {
            const QString n = button->objectName();
            // Buttons in other windows and buttons on tool bars are left out.
            if (!button->isVisible() || button->window() != &main ||
                qobject_cast<QToolBar*>(button->parent()))
                continue;
            // Matching is by substring of the object name. Names such as m_Increase… and
            // m_Decrease… also contain "Inc" or "Dec", so the inner test drops them.
            if (n.contains("Add") || n.contains("Inc") || n.contains("Dec") || n.contains("Calculate") ||
                n.contains("Update") || n.contains("NextPage") || n.contains("PrevPage") ||
                n.contains("Grade"))
                if (!n.startsWith("m_Increase") && !n.startsWith("m_Decrease"))
                    buttons.push_back(button);
        }
        for (QAbstractButton* button : buttons)
            if (button->isVisible() && button->isEnabled())
                Step(kind + "_" + button->objectName().toStdString(), [&] { button->click(); });
    }
};

} // namespace

int main(int argc, char** argv)
{
    // Without an output folder the program prints its usage and exits with 2.
    if (argc < 2)
    {
        std::cerr << "usage: lf_edit_walk <output folder> [question count]\n";
        return 2;
    }
    g_out = QDir(argv[1]).absolutePath();
    // The question count of the generated book is 10000 when no count is given. std::atol gives 0
    // for text that is not a number.
    const long count = argc > 2 ? std::atol(argv[2]) : 10000;
    const auto home = lf::test::EnterScratchHome();
    QApplication app(argc, argv);
    PrepareApplication();
    // The help pages and skins lie beside the program, one folder up from this one.
    QDir::setCurrent(QCoreApplication::applicationDirPath() + "/..");
    // mkpath creates the folder and any missing parents, and does nothing when the folder already
    // exists.
    QDir().mkpath(g_out);
    // QDir::homePath is read after EnterScratchHome, so the books folder lies inside that home.
    const std::string books = QDir::homePath().toStdString() + "/Books/";
    QDir().mkpath(QString::fromStdString(books));
    // QFile::copy does not overwrite, so a copy that already exists in this home is kept as it is.
    QFile::copy(QStringLiteral(LF_SOURCE_DIR "/samples/The Sample Book.lnf"),
                QString::fromStdString(books + "The Sample Book.lnf"));
    {
        // The block releases the generated items and the writer before any window is created.
        CItemsArray2 big;
        lf::bench::BuildBook(big, count);
        CDataStorage writer;
        writer.SaveXML(books + "Generated.lnf", &big, true, true);
    }
    // PrintNewLogLines reads from this path, which is in the same books folder.
    g_logPath = books + "Lernfold.log";
    WriteValueToRegistry2("BooksDirectory", books);
    WriteValueToRegistry("EnabledAutoUpdate", 0);
    WalkDialogs dialogs;
    g_dialogs = &dialogs;
    // From here on every dialog the program asks for goes through dialogs. It is unset only after
    // the windows block has ended, and dialogs outlives that block.
    lf::qt::SetDialogs(&dialogs);
    {
        CApplicationWindows windows;
        Tm_MainFrm& main = windows.MainFrm();
        Walker walk{main, Tm_MainFrmProbe(main), {}};
        walk.probe.SetVersionPage("http://127.0.0.1:9/version", 1500);
        main.FormShow({});
        main.resize(1200, 820);
        main.show();
        PrintNewLogLines();
        CDataStorage& storage = windows.DataStorage();
        // Both books run the same opening steps up to the list window. After that the generated
        // book stops, and the sample book goes on through the question kinds, the list window, the
        // menus and the buttons.
        for (const std::string& book : {std::string("The Sample Book.lnf"), std::string("Generated.lnf")})
        {
            // The "big_" prefix keeps the generated book's pictures apart from the sample book's.
            walk.prefix = book == "Generated.lnf" ? "big_" : "";
            walk.Step("edit_phase", [&] { walk.Click("m_EditBtn"); });
            walk.Step("open_" + book,
                      [&]
                      {
                          // The list is reloaded so that the two files written above are in it.
                          // The index is printed before the book is loaded.
                          storage.ReloadBookList();
                          const int index = storage.GetBookList()->IndexOfBook(book, books);
                          std::cout << "  book index " << index << "\n";
                          walk.probe.LoadBook(index, false);
                          walk.probe.OnUpdateSeesionView();
                      });
            walk.Step("start_session", [&] { walk.Click("m_StartSessionBtn"); });
            walk.Step("answers_view", [&] { walk.Click("m_AnswerBtn"); });
            walk.Step("explain_view", [&] { walk.Click("m_ExplainBtn"); });
            walk.Step("question_view", [&] { walk.Click("m_QuestionBtn"); });
            walk.Step("next", [&] { walk.Click("m_NextBtn"); });
            // The list window opened here stays open. For the sample book the next step closes it
            // with the same toggle, and for the generated book list_window_closed does.
            walk.Step(
                "list_window", [&] { walk.Click("m_ListBtn"); }, true);
            if (book == "Generated.lnf")
            {
                walk.Step("list_window_closed", [&] { walk.Click("m_ListBtn"); });
                continue;
            }
            walk.Step("list_window_again", [&] { walk.Click("m_ListBtn"); });
            // Every kind of new question, its answers page and the buttons of its answer frame, in the style
            // that offers every kind.
            walk.Step("moodle_style", [&] { walk.Click("Moodle1MenuItem"); });
            // Each entry of the new-question menu is walked as one question kind: it is created,
            // then its answers page, the buttons of its answer frame, the explain view and the
            // question view follow. When the menu is missing, this whole part is skipped.
            if (QMenu* kinds = walk.Menu("m_pAddNewQuestionPopupMenu"))
            {
                const auto actions = kinds->actions();
                for (QAction* kind : actions)
                {
                    if (kind->isSeparator())
                        continue;
                    // An entry "True/False" gives the step name "new_True_False".
                    const std::string name = "new_" + Slug(kind->text());
                    walk.Step(name, [&] { kind->trigger(); });
                    walk.Step(name + "_answers", [&] { walk.Click("m_AnswerBtn"); });
                    walk.WalkAnswerButtons(name);
                    walk.Step(name + "_explain", [&] { walk.Click("m_ExplainBtn"); });
                    walk.Step(name + "_question", [&] { walk.Click("m_QuestionBtn"); });
                }
            }
            walk.WalkList();
            walk.Step("new_button", [&] { walk.Click("m_NewRecordBtn"); });
            walk.Step("duplicate_button", [&] { walk.Click("m_DuplicateRecordBtn"); });
            // Each entry of the duplicate and convert menus is one step. Disabled entries only
            // print "disabled", and a missing menu is skipped.
            for (const char* menuName : {"m_pDuplicatePopupMenu", "m_pConvertPopupMenu"})
                if (QMenu* menu = walk.Menu(menuName))
                    for (QAction* kind : menu->actions())
                        if (!kind->isSeparator())
                            walk.Step(std::string(menuName) + "_" + Slug(kind->text()),
                                      [&]
                                      {
                                          if (kind->isEnabled())
                                              kind->trigger();
                                          else
                                              std::cout << "  disabled\n";
                                      });
            walk.Step("delete_record", [&] { walk.Click("m_DeleteRecordBtn"); });
            walk.Step("quick_edit", [&] { walk.Click("m_QuickEditBtn"); });
            walk.WalkMenu(*walk.Menu("Edit1"), {});
            // These four Insert entries are never triggered, and they are left out of the output
            // too.
            walk.WalkMenu(*walk.Menu("Insert1"), {"SelectedRectangle1", "SelectedRange75MenuItem",
                                                  "SelectedRange50MenuItem", "SelectedRange25MenuItem"});
            walk.WalkMenu(*walk.Menu("Table2"), {});
            if (QMenu* paste = walk.Menu("m_pPastePopupMenu"))
                walk.WalkMenu(*paste, {});
            // Tool bar and format buttons are clicked by name, one step each. The editor is
            // focused before each one, so buttons that act on text have a cursor to act on.
            for (const char* name :
                 {"m_pSavePicturesBtn", "m_pTextToWmf", "m_pScaleBtn", "rvActionBold", "rvActionItalic",
                  "rvActionUnderline", "rvActionAlignLeft", "rvActionAlignCenter", "rvActionAlignRight",
                  "ToolButton15", "m_pInsertHyperlinkBtn", "m_pVoiceCaptureBtn", "m_PasteArchiveBtn"})
            {
                walk.FocusEditor();
                walk.Step(name, [&] { walk.Click(name); });
            }
            walk.WalkMenu(*walk.Menu("Tools1"), {});
            walk.WalkMenu(*walk.Menu("Help1"), {});
        }
        // Yes/no questions raised while closing are answered No.
        dialogs.answerYes = false;
        main.close();
        QApplication::processEvents();
        PrintNewLogLines();
    }
    // This runs only after the block has ended and the windows are gone, so no window can still
    // ask for a dialog through it.
    lf::qt::SetDialogs(nullptr);
    return 0;
}
