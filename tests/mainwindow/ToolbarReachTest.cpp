// Every command of the main window's toolbars stays in reach when the list window takes half the screen:
// the main window at the narrowest size the list placement gives, in each skin shipped and each question
// style, shows each button on its bar or offers it through the bar's overflow button, which must be drawn
// where the user can see it.
#include "editing/Listfrm.h"
#include "mainwindow/dialogs/Skins.h"
#include "mainwindow/rules/WindowMetrics.h"
#include "tests/mainwindow/MainWindowTestSupport.h"

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <filesystem>
#include <map>
#include <utility>
#include <vector>

namespace lf::test
{
namespace
{

struct SToolbarCase
{
    const char* name;
    const char* skin; // a skin file under resources/Skins, or nullptr for the built-in look
    EQuestionStyle style;
};

std::ostream& operator<<(std::ostream& out, const SToolbarCase& c)
{
    return out << c.name;
}

const SToolbarCase kCases[] = {
    {"BuiltInSkinMoodle", nullptr, EQuestionStyle::Moodle},
    {"BuiltInSkinMultipleChoice", nullptr, EQuestionStyle::MultipleChoice},
    {"GraphiteFlashcard", "Graphite.ssk", EQuestionStyle::Flashcard},
    {"SandstoneMoodle", "Sandstone/Sandstone.ssk", EQuestionStyle::Moodle},
};

// The toolbar's overflow button, which Qt makes for every toolbar.
QToolButton* OverflowButton(QToolBar& bar)
{
    return bar.findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
}

// The lightest and the darkest gray of the control's face as it is drawn.
std::pair<int, int> Tones(QWidget& control)
{
    control.ensurePolished();
    const QImage face = control.grab().toImage();
    int lightest = 0;
    int darkest = 255;
    for (int y = 0; y < face.height(); ++y)
        for (int x = 0; x < face.width(); ++x)
        {
            const int gray = qGray(face.pixel(x, y));
            lightest = std::max(lightest, gray);
            darkest = std::min(darkest, gray);
        }
    return face.isNull() ? std::pair(0, 0) : std::pair(lightest, darkest);
}

// Whether the button shows something on its face: some pixel well darker than the face's lightest tone
// (an arrow). A skin's padding used to leave the narrow overflow button an empty strip.
bool DrawsSomething(QWidget& button)
{
    const auto [lightest, darkest] = Tones(button);
    return lightest - darkest > 60;
}

QMenu* OpenMenu()
{
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// Whether the menu offers the action: as an item, or in a submenu named after it that holds the action
// or an item of the same name (the menu of a split button that starts with the button's own command).
bool Offers(const QMenu& menu, QAction* action)
{
    for (QAction* item : menu.actions())
    {
        if (item == action)
            return true;
        if (!item->menu() || item->text() != action->text())
            continue;
        for (QAction* inside : item->menu()->actions())
            if (inside == action || inside->text() == action->text())
                return true;
    }
    return false;
}

// The commands that the menu, or a submenu of it, offers more than once: by their captions, a drop-down
// arrow's "Paste ▾" being the command "Paste" too.
QStringList CaptionsShownTwice(const QMenu& menu)
{
    QStringList seen;
    QStringList twice;
    for (const QAction* item : menu.actions())
    {
        if (item->isSeparator() || !item->isVisible())
            continue;
        const QString caption =
            QString(item->text()).remove(QLatin1Char('&')).remove(QStringLiteral("▾")).trimmed();
        (seen.contains(caption) ? twice : seen) << caption;
        if (item->menu())
            twice << CaptionsShownTwice(*item->menu());
    }
    return twice;
}

// Whether the action's button lies wholly on the bar, clear of the overflow button.
bool ShownOnBar(QToolBar& bar, QAction* action)
{
    QWidget* button = bar.widgetForAction(action);
    if (!button || !button->isVisible())
        return false;
    QToolButton* overflow = OverflowButton(bar);
    const int end = overflow && overflow->isVisible() ? overflow->x() : bar.width();
    return button->x() >= 0 && button->geometry().right() < end;
}

class ToolbarReach : public MainWindowHarness, public ::testing::TestWithParam<SToolbarCase>
{
protected:
    void OpenSampleInEditBesideTheList()
    {
        const SToolbarCase& c = GetParam();
        WriteValueToRegistry("ViewMode", static_cast<int>(c.style));
        std::string skinFile;
        if (c.skin)
        {
            skinFile = (std::filesystem::path(SampleBookPath()).parent_path().parent_path() / "resources" /
                        "Skins" / c.skin)
                           .string();
            WriteValueToRegistry("EnableSkin", 1);
            WriteValueToRegistry("UseDefaultSkin", 0);
            WriteValueToRegistry2("ExternalSkinPath", skinFile);
        }
        Start();
        ASSERT_EQ(qApp->styleSheet().toStdString(), c.skin ? ReadFile(skinFile) : BuiltInSkin());
        // The narrowest place beside the list: half of a small screen's width, raised to 560.
        Prefs().m_MainFormExtPlacement = {0, 0, 560, 700, false};
        std::filesystem::copy_file(SampleBookPath(), BookPath("The Sample Book.lnf"));
        OpenBookFile("The Sample Book.lnf", EPhase::Edit);
        StartSession();
        if (!windows->ListFrm().isVisible())
            Click("m_ListBtn");
        ASSERT_TRUE(windows->ListFrm().isVisible());
    }
    // The Edit bar's overflow button, when it shows, with the main window active for its keys.
    QToolButton* ShownEditBarOverflow()
    {
        QToolButton* overflow = OverflowButton(*Child<QToolBar>("m_pToolbar2Panel"));
        if (!overflow || !overflow->isVisible())
            return nullptr;
        Main().activateWindow();
        QApplication::setActiveWindow(&Main());
        return overflow;
    }
};

TEST_P(ToolbarReach, EveryButtonIsOnItsBarOrBehindAVisibleOverflowButton)
{
    OpenSampleInEditBesideTheList();
    // The main window keeps to its side of the list window, whatever its smallest width.
    EXPECT_LT(Main().frameGeometry().right(), windows->ListFrm().frameGeometry().left());

    int cutOff = 0;
    for (const char* name : {"m_pToolbar1Panel", "m_pToolbar2Panel", "m_pToolbar3Panel", "m_pToolbar4Panel"})
    {
        QToolBar& bar = *Child<QToolBar>(name);
        ASSERT_TRUE(bar.isVisible()) << name;
        std::vector<QAction*> hidden;
        for (QAction* action : bar.actions())
            if (action->isVisible() && !action->isSeparator() && !ShownOnBar(bar, action))
                hidden.push_back(action);
        if (hidden.empty())
            continue;
        cutOff += static_cast<int>(hidden.size());

        QToolButton* overflow = OverflowButton(bar);
        ASSERT_NE(overflow, nullptr) << name;
        ASSERT_TRUE(overflow->isVisible()) << name;
        EXPECT_GE(overflow->width(), 8) << name;
        EXPECT_TRUE(DrawsSomething(*overflow)) << name << ": the overflow button shows nothing";
        // The overflow button opens a menu of the actions cut off.
        QTest::mouseClick(overflow, Qt::LeftButton);
        QMenu* menu = OpenMenu();
        ASSERT_NE(menu, nullptr) << name;
        for (QAction* action : hidden)
            EXPECT_TRUE(Offers(*menu, action)) << action->objectName().toStdString();
        menu->close();
    }
    // Beside the list the main window cannot show all of its Edit toolbars.
    EXPECT_GT(cutOff, 0);

    // The parse commands that only the Paste button's menu offers come with the button.
    QToolBar& editBar = *Child<QToolBar>("m_pToolbar2Panel");
    auto* paste = qobject_cast<QToolButton*>(editBar.widgetForAction(Probe().FindAction("m_PasteBtn")));
    ASSERT_NE(paste, nullptr);
    ASSERT_NE(paste->menu(), nullptr);
    for (const char* parse : {"ParseWithPreview21", "ParseDescriptions1", "ParseDescriptionWithPreview1",
                              "m_pParseQuestionsandAnswersMBEMenuItem"})
        EXPECT_TRUE(paste->menu()->actions().contains(Probe().FindAction(parse))) << parse;
}

// A split button cut off the row brings its menu into the overflow menu; a command the menu starts with
// (the Paste menu's own "Paste") is not offered a second time beside it. In the list window, as narrow as
// a small screen makes it, a command and the drop-down arrow beside it are one entry too.
TEST_P(ToolbarReach, NoOverflowMenuOrSubmenuOffersACommandTwice)
{
    OpenSampleInEditBesideTheList();
    Tm_ListFrm& list = windows->ListFrm();
    list.setMinimumWidth(0);
    list.resize(320, list.height());
    QApplication::processEvents();
    std::vector<std::pair<QWidget*, const char*>> bars;
    for (const char* name : {"m_pToolbar1Panel", "m_pToolbar2Panel", "m_pToolbar3Panel", "m_pToolbar4Panel"})
        bars.emplace_back(&Main(), name);
    for (const char* name : {"m_pChapterBar", "m_pCommandBar", "m_pFindBar"})
        bars.emplace_back(&list, name);
    std::map<QWidget*, QStringList> withMenu; // the commands offered with a menu beside them, by window
    for (const auto& [window, name] : bars)
    {
        auto* bar = window->findChild<QToolBar*>(name);
        ASSERT_NE(bar, nullptr) << name;
        QToolButton* overflow = OverflowButton(*bar);
        if (!overflow || !overflow->isVisible())
            continue;
        QTest::mouseClick(overflow, Qt::LeftButton);
        QMenu* menu = OpenMenu();
        ASSERT_NE(menu, nullptr) << name;
        EXPECT_EQ(CaptionsShownTwice(*menu).join(", ").toStdString(), "") << name;
        for (QAction* item : menu->actions())
            if (item->menu())
                withMenu[window] << item->text();
        menu->close();
    }
    // The cases the rule is for: the Paste button with its menu, cut off beside the list; in the list
    // Copy and Paste with their arrows.
    EXPECT_TRUE(withMenu[&Main()].contains("Paste"));
    for (const char* command : {"Copy", "Paste"})
        EXPECT_TRUE(withMenu[&list].contains(command))
            << command << " in " << withMenu[&list].join(", ").toStdString();
}

// A command of the list window's bar that cannot be used now looks so in every skin: Renumber, which
// works on the highlighted rows, is drawn paler while no row is highlighted than once one is.
TEST_P(ToolbarReach, AListCommandThatCannotBeUsedNowLooksSo)
{
    OpenSampleInEditBesideTheList();
    auto* renumber = windows->ListFrm().findChild<QToolButton*>("m_ReNumber_Btn");
    ASSERT_NE(renumber, nullptr);
    // From the moment the list shows, and once its table is built.
    EXPECT_FALSE(renumber->isEnabled());
    QApplication::processEvents();
    ASSERT_FALSE(renumber->isEnabled());
    const int idle = Tones(*renumber).second;
    // A click on a row number highlights the row.
    QTableView* table = ListProbe().TableView();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualRect(ListProbe().Model().index(1, 0)).center());
    ASSERT_TRUE(renumber->isEnabled());
    EXPECT_GT(idle - Tones(*renumber).second, 60) << "idle " << idle;
}

TEST_P(ToolbarReach, TheOverflowMenuOpensByKeyboardAndClosesOnEscapeLeavingTheRowsInPlace)
{
    OpenSampleInEditBesideTheList();
    QToolBar& bar = *Child<QToolBar>("m_pToolbar2Panel");
    const QRect before = bar.geometry();
    QToolButton* overflow = ShownEditBarOverflow();
    ASSERT_NE(overflow, nullptr);
    overflow->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), overflow);
    QTest::keyClick(overflow, Qt::Key_Down);
    QMenu* menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    // The first command that can be used is chosen for the arrows and Enter; Escape closes the menu.
    QAction* firstUsable = nullptr;
    for (QAction* item : menu->actions())
        if (!firstUsable && item->isEnabled() && !item->isSeparator())
            firstUsable = item;
    EXPECT_EQ(menu->activeAction(), firstUsable);
    QTest::keyClick(menu, Qt::Key_Escape);
    EXPECT_EQ(OpenMenu(), nullptr);
    // No row opened out over the rows below.
    EXPECT_EQ(bar.geometry(), before);
    EXPECT_FALSE(bar.geometry().intersects(Child<QToolBar>("m_pToolbar3Panel")->geometry()));
}

// Tab reaches the overflow button after the row's last control, and the button shows that it has the
// focus, its arrow still on it: a focused button drawn as an idle one left Enter, Space and Down acting on
// a button the user could not see was chosen.
TEST_P(ToolbarReach, TabReachesTheOverflowButtonAndItShowsItHasTheFocus)
{
    OpenSampleInEditBesideTheList();
    QToolButton* overflow = ShownEditBarOverflow();
    ASSERT_NE(overflow, nullptr);
    const QImage idle = overflow->grab().toImage();
    QWidget* before = overflow->previousInFocusChain();
    while (before != overflow &&
           (!(before->focusPolicy() & Qt::TabFocus) || !before->isVisible() || !before->isEnabled()))
        before = before->previousInFocusChain();
    ASSERT_NE(before, overflow);
    before->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), overflow);
    EXPECT_TRUE(overflow->grab().toImage() != idle) << "the focused button looks idle";
    EXPECT_TRUE(DrawsSomething(*overflow));
}

// The overflow button opens one and the same menu of the commands cut off by Enter, Space, Down and a
// click, from every pane of the Edit phase, and Escape, a click outside and a resize close it; the row
// never opens out over the toolbar below.
TEST_P(ToolbarReach, TheOverflowOpensTheSameMenuByEveryKeyAndClickAndEveryWayOutClosesIt)
{
    OpenSampleInEditBesideTheList();
    QToolBar& bar = *Child<QToolBar>("m_pToolbar2Panel");
    QToolBar& below = *Child<QToolBar>("m_pToolbar3Panel");
    const QRect before = bar.geometry();
    QToolButton* overflow = ShownEditBarOverflow();
    ASSERT_NE(overflow, nullptr);
    const auto captions = [](const QMenu& menu)
    {
        QStringList all;
        for (const QAction* item : menu.actions())
            all << item->text();
        return all;
    };
    const auto rowInPlace = [&]
    {
        EXPECT_EQ(bar.geometry(), before);
        EXPECT_FALSE(bar.geometry().intersects(below.geometry()));
    };
    QTest::mouseClick(overflow, Qt::LeftButton);
    ASSERT_NE(OpenMenu(), nullptr);
    const QStringList expected = captions(*OpenMenu());
    ASSERT_FALSE(expected.isEmpty());
    OpenMenu()->close();

    enum class EWayOut
    {
        Escape,
        ClickOutside,
        Resize
    };
    for (const char* pane : {"m_QuestionBtn", "m_AnswerBtn", "m_ExplainBtn"})
    {
        Click(pane);
        for (const Qt::Key key :
             {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_Down, Qt::Key_unknown})
            for (const EWayOut out : {EWayOut::Escape, EWayOut::ClickOutside, EWayOut::Resize})
            {
                SCOPED_TRACE(std::string(pane) + " key " + std::to_string(key) + " way out " +
                             std::to_string(static_cast<int>(out)));
                // The offscreen platform leaves a closed menu the active window; a window manager gives
                // the activation back.
                QApplication::setActiveWindow(&Main());
                overflow->setFocus(Qt::TabFocusReason);
                ASSERT_EQ(QApplication::focusWidget(), overflow);
                if (key == Qt::Key_unknown)
                    QTest::mouseClick(overflow, Qt::LeftButton);
                else
                    QTest::keyClick(overflow, key);
                QMenu* menu = OpenMenu();
                ASSERT_NE(menu, nullptr);
                EXPECT_EQ(captions(*menu), expected);
                rowInPlace();
                if (out == EWayOut::Escape)
                    QTest::keyClick(menu, Qt::Key_Escape);
                else if (out == EWayOut::ClickOutside)
                {
                    QWidget* pane = Child<QWidget>("m_MainView");
                    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                                      menu->mapFromGlobal(pane->mapToGlobal(pane->rect().center())));
                }
                else
                {
                    Main().resize(Main().width() + 40, Main().height());
                    QApplication::processEvents();
                }
                EXPECT_EQ(OpenMenu(), nullptr);
                EXPECT_FALSE(menu->isVisible());
                if (out == EWayOut::Resize)
                {
                    Main().resize(Main().width() - 40, Main().height());
                    QApplication::processEvents();
                }
                rowInPlace();
            }
    }
}

INSTANTIATE_TEST_SUITE_P(SkinsAndStyles, ToolbarReach, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace lf::test
