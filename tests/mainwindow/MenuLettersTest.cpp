// The letters of the main window's menus: Alt with a menu's letter opens that menu, and an item's letter
// runs one command, whatever the phase, the screen and the question style, in the menu bar, its menus and
// submenus and the drop-down menus of the window.
#include "tests/mainwindow/MainWindowTestSupport.h"

#include "platform/sys/SystemServices.h"

#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace lf::test
{
namespace
{

// The key an item's letter gives, as Qt reads it from the caption; 0 for a caption without a letter.
int LetterOf(const QString& caption)
{
    const QKeySequence mnemonic = QKeySequence::mnemonic(caption);
    return mnemonic.isEmpty() ? 0 : static_cast<int>(mnemonic[0].key());
}

// The items of a menu (or of the menu bar) that a letter reaches: visible, neither separators nor widgets.
std::vector<QAction*> ShownItems(const QWidget& menu)
{
    std::vector<QAction*> shown;
    for (QAction* item : menu.actions())
        if (item->isVisible() && !item->isSeparator())
            shown.push_back(item);
    return shown;
}

// "Save Book &as... / &Append Book..." for every letter that two items or more of the menu share.
std::vector<std::string> SharedLetters(const QWidget& menu)
{
    std::map<int, QStringList> byLetter;
    for (QAction* item : ShownItems(menu))
        if (const int letter = LetterOf(item->text()); letter != 0)
            byLetter[letter] << item->text();
    std::vector<std::string> shared;
    for (const auto& [letter, captions] : byLetter)
        if (captions.size() > 1)
            shared.push_back(captions.join(QStringLiteral(" / ")).toStdString());
    return shared;
}

class MenuLetters : public ::testing::Test, public MainWindowHarness
{
protected:
    // The letters two items share in any menu of the window as it stands, each with the menu's name.
    std::vector<std::string> Clashes(const std::string& where)
    {
        std::vector<std::string> found;
        const auto note = [&](const QWidget& menu, const QString& name)
        {
            for (const std::string& clash : SharedLetters(menu))
                found.push_back(where + ", " + name.toStdString() + ": " + clash);
        };
        QMenuBar* bar = Main().menuBar();
        note(*bar, QStringLiteral("menu bar"));
        // Alt with a menu's letter opens it: no key of the window's own takes the letter first.
        for (QAction* item : ShownItems(*bar))
            if (const int letter = LetterOf(item->text()); letter != 0 && item->menu())
            {
                OpenByLetter(letter);
                if (QApplication::activePopupWidget() != item->menu())
                    found.push_back(where + ", menu bar: Alt+" +
                                    QKeySequence(letter).toString().toStdString() + " does not open " +
                                    item->text().toStdString());
                if (QWidget* open = QApplication::activePopupWidget())
                    open->close();
            }
        // The menu bar's menus and their submenus, and every drop-down menu of the window.
        std::set<const QMenu*> seen;
        const QList<QMenu*> children = Main().findChildren<QMenu*>();
        std::vector<QMenu*> menus(children.begin(), children.end());
        for (QAction* item : ShownItems(*bar))
            if (item->menu())
                menus.push_back(item->menu());
        for (std::size_t i = 0; i < menus.size(); ++i)
        {
            QMenu* menu = menus[i];
            if (!seen.insert(menu).second)
                continue;
            note(*menu, menu->title().isEmpty() ? menu->objectName() : menu->title());
            for (QAction* item : ShownItems(*menu))
                if (item->menu())
                    menus.push_back(item->menu());
            ++menusLookedAt;
        }
        for (QAction* item : Main().findChildren<QAction*>())
            if (item->isVisible() && item->associatedObjects().size() > 0)
                shownItems.insert(item->objectName().toStdString());
        return found;
    }

    // Alt with the letter, pressed where the focus is in the active main window.
    void OpenByLetter(int letter)
    {
        Main().activateWindow();
        QApplication::setActiveWindow(&Main());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Main()));
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &Main();
        QTest::keyClick(target, static_cast<Qt::Key>(letter), Qt::AltModifier);
    }

    int menusLookedAt = 0;
    std::set<std::string> shownItems; // every item name shown in some state
};

// Every phase, on its session panel and with a question on show (a Test also against a limit), in each
// question style: no menu offers two items on one letter.
TEST_F(MenuLetters, NoMenuOffersTwoItemsOnOneLetter)
{
    const struct
    {
        const char* name;
        const char* item;
    } styles[] = {{"Flashcard", "Flashcard1MenuItem"},
                  {"Flashcard+", "Flashcard1PlusMenuItem"},
                  {"Multiple Choice", "MultipleChoice1MenuItem"},
                  {"Moodle", "Moodle1MenuItem"}};
    const struct
    {
        const char* name;
        EPhase phase;
        bool limit;
    } phases[] = {{"Test", EPhase::Test, false},
                  {"Test against a limit", EPhase::Test, true},
                  {"Review", EPhase::Review, false},
                  {"Flash", EPhase::Flash, false},
                  {"Edit", EPhase::Edit, false}};
    Start();
    std::vector<std::string> clashes = Clashes("intro");
    for (const auto& style : styles)
        for (const auto& phase : phases)
        {
            const std::string where = std::string(phase.name) + ", " + style.name;
            OpenBook(ThreeQuestions, phase.phase);
            Trigger(style.item);
            if (phase.limit)
                Items().SetTimer(true, false, lf::sys::Services().TickCount(), 600);
            for (const std::string& clash : Clashes(where + ", session panel"))
                clashes.push_back(clash);
            StartSession();
            ASSERT_TRUE(Shows("m_MainView")) << where;
            for (const std::string& clash : Clashes(where + ", question on show"))
                clashes.push_back(clash);
            Items().StopTimer();
        }
    EXPECT_EQ(clashes, std::vector<std::string>{});
    // The states looked at show the items that once shared a letter, and the menus that change by style.
    for (const char* item : {"AppendBook1", "SaveBookas1", "Saveindefault1", "Back1", "Pause1", "EndSession1",
                             "NewQuestion1", "MultiplePaste1", "Score1", "ClearAnswers1"})
        EXPECT_TRUE(shownItems.count(item)) << item;
    EXPECT_GT(menusLookedAt, 0);
}

} // namespace
} // namespace lf::test
