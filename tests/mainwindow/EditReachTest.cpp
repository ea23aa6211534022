// Every control of the Edit phase, its chapter row, its question header and the frame of each kind and
// pane, shows in the window or can be scrolled into view, on small screens and at twice the scale, with the
// list window beside the main window or not.
#include "tests/mainwindow/MainWindowTestSupport.h"
#include "tests/mainwindow/Reach.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace lf::test
{
namespace
{

struct SScreenCase
{
    const char* name;
    QSize window; // the main window's size on that screen
    bool listOpen;
};

std::ostream& operator<<(std::ostream& out, const SScreenCase& c)
{
    return out << c.name;
}

// The window's room on each screen, less the window manager's title bar; at twice the scale every size
// is halved. The program's toolbars, with their icons, leave the pane at twice the scale beside the list
// some 90 points high: the last case gives the pane that height.
const SScreenCase kScreens[] = {
    {"At800x600BesideTheList", {400, 570}, true},
    {"At800x600", {800, 570}, false},
    {"At1024x768BesideTheList", {512, 730}, true},
    {"At1024x768", {1024, 730}, false},
    {"AtScale2On1600x1000BesideTheList", {400, 475}, true},
    {"AtScale2On1600x1000", {800, 475}, false},
    {"AtScale2BesideTheListWithAShortPane", {400, 400}, true},
};

class EditReach : public MainWindowHarness, public ::testing::TestWithParam<SScreenCase>
{
protected:
    void OpenSampleInEdit()
    {
        WriteValueToRegistry("ViewMode", ToNumber(EQuestionStyle::Moodle));
        Start();
        std::filesystem::copy_file(SampleBookPath(), BookPath("The Sample Book.lnf"));
        OpenBookFile("The Sample Book.lnf", EPhase::Edit);
        StartSession();
        if (windows->ListFrm().isVisible() != GetParam().listOpen)
            Click("m_ListBtn");
        ASSERT_EQ(windows->ListFrm().isVisible(), GetParam().listOpen);
        // On a screen that small the window's smallest size gives way, as a placement fitted to it does.
        const QSize room = GetParam().window;
        Main().setMinimumSize(Main().minimumSize().boundedTo(room));
        Main().resize(room);
        QApplication::processEvents();
        ASSERT_EQ(Main().size(), room)
            << "the window does not fit the screen: " << Main().width() << "x" << Main().height();
    }

    // The controls of the Edit phase that cannot be reached, by name and kind.
    std::string Unreachable()
    {
        QWidget& main = Main();
        QWidget* view = Child<QWidget>("m_MainView");
        std::ostringstream out;
        for (QWidget* control : view->findChildren<QWidget*>())
        {
            if (!control->isVisibleTo(&main) || !IsControl(*control) || PartOfAnother(*control, *view))
                continue;
            const QRect shown = ReachablePart(*control, main);
            // Enough of it to click: all of it, or a corner of a wide or tall one.
            if (shown.width() < std::min(control->width(), 12) ||
                shown.height() < std::min(control->height(), 12))
                out << " " << control->metaObject()->className() << " '"
                    << control->objectName().toStdString() << "'";
        }
        return out.str();
    }
};

// Each question of the sample, a question of each kind, in each pane its view buttons show.
TEST_P(EditReach, EveryControlOfEachKindsFramesShowsOrScrollsIntoView)
{
    OpenSampleInEdit();
    const int count = Items().GetSequenceCount();
    ASSERT_GT(count, 5);
    for (int question = 0; question < count; ++question)
    {
        for (const char* pane : {"m_QuestionBtn", "m_AnswerBtn", "m_ExplainBtn"})
        {
            if (!Shows(pane))
                continue;
            Click(pane);
            QApplication::processEvents();
            EXPECT_EQ(Unreachable(), "") << "question " << question + 1 << " in " << pane << " of "
                                         << Items().GetCurrentItem()->GetQuestionTypeName();
        }
        Click("m_NextBtn");
    }
}

// Shift+Tab from View Chapter reaches the size box and then the font box, in each question style and each
// view of the pane, whatever the kind's frame adds to the Tab chain.
class FontBoxesBeforeViewChapter : public MainWindowHarness, public ::testing::Test
{
};

TEST_F(FontBoxesBeforeViewChapter, ShiftTabFromViewChapterReachesTheSizeBoxThenTheFontBox)
{
    Start();
    std::filesystem::copy_file(SampleBookPath(), BookPath("The Sample Book.lnf"));
    OpenBookFile("The Sample Book.lnf", EPhase::Edit);
    StartSession();
    Main().resize(1400, 900);
    QApplication::setActiveWindow(&Main());
    QApplication::processEvents();
    const auto focusIn = [](QWidget* box)
    {
        QWidget* focus = QApplication::focusWidget();
        return focus == box || (focus && box->isAncestorOf(focus));
    };
    for (const char* style :
         {"Moodle1MenuItem", "MultipleChoice1MenuItem", "Flashcard1MenuItem", "Flashcard1PlusMenuItem"})
    {
        Trigger(style);
        for (const char* view : {"m_QuestionBtn", "m_AnswerBtn", "m_ExplainBtn"})
        {
            if (!Shows(view))
                continue;
            Click(view);
            QApplication::processEvents();
            const std::string where = std::string(style) + " " + view;
            auto* chapters = Child<QComboBox>("m_CategoryList");
            auto* size = Child<QComboBox>("cmbFontSize");
            auto* font = Child<QComboBox>("cmbFont");
            ASSERT_TRUE(size->isVisible() && font->isVisible()) << where;
            chapters->setFocus(Qt::TabFocusReason);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
            EXPECT_TRUE(focusIn(size))
                << where << ": the focus went to " << QApplication::focusWidget()->objectName().toStdString();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
            EXPECT_TRUE(focusIn(font))
                << where << ": the focus went to " << QApplication::focusWidget()->objectName().toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, EditReach, ::testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace lf::test
