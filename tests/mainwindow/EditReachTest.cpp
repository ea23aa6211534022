// Every control of the Edit phase, its chapter row, its question header and the frame of each kind and
// pane, shows in the window or can be scrolled into view, on small screens and at twice the scale, with the
// list window beside the main window or not.
#include "tests/mainwindow/MainWindowTestSupport.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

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

// The controls a user clicks or types into.
bool IsControl(const QWidget& widget)
{
    return qobject_cast<const QAbstractButton*>(&widget) || qobject_cast<const QLineEdit*>(&widget) ||
           qobject_cast<const QComboBox*>(&widget) || qobject_cast<const QAbstractSpinBox*>(&widget) ||
           (qobject_cast<const QAbstractScrollArea*>(&widget) && !qobject_cast<const QScrollArea*>(&widget));
}

// Whether the widget is a part of a control (a combo box's field) or content of a view that scrolls by its
// own rules (a table's cell editor): the control or the view is checked itself.
bool PartOfAnother(const QWidget& widget, const QWidget& top)
{
    for (const QWidget* up = widget.parentWidget(); up && up != &top; up = up->parentWidget())
        if (qobject_cast<const QComboBox*>(up) || qobject_cast<const QAbstractSpinBox*>(up) ||
            (qobject_cast<const QAbstractScrollArea*>(up) && !qobject_cast<const QScrollArea*>(up)))
            return true;
    return false;
}

// Brings the span [from, to] of a scroll area's content within a viewport of the given length, as far as
// a scroll bar the user can reach goes; the span where it shows then, in viewport coordinates.
std::pair<int, int> ScrolledInto(int from, int to, int current, int length, const QScrollBar& bar,
                                 bool usable)
{
    if (!usable || !bar.isVisible() || bar.maximum() <= 0)
        return {from - current, to - current};
    from = std::max(from, 0);
    to = std::min(to, bar.maximum() + length - 1);
    const int place = std::clamp(from, 0, bar.maximum());
    return {from - place, to - place};
}

QRect ReachablePart(const QWidget& control, const QWidget& window);

// Whether the whole scroll bar shows in the window, where the user can drag it: inside the widgets it
// lies in and under no other, from end to end. A frame area too tall for its pane used to lie with its
// scroll bars under the editor, or below the pane's edge.
bool Usable(const QScrollBar& bar, const QWidget& window)
{
    if (!bar.isVisible() || ReachablePart(bar, window).size() != bar.size())
        return false;
    const QRect r = bar.rect();
    for (const QPoint at : {r.topLeft(), r.center(), r.bottomRight()})
    {
        const QWidget* shown = window.childAt(bar.mapTo(&window, at));
        if (shown != &bar && !bar.isAncestorOf(shown))
            return false;
    }
    return true;
}

// What of the control the window shows, after each scroll area it lies in has been scrolled to it by its
// scroll bars on show: its rectangle clipped by each widget up to the window.
QRect ReachablePart(const QWidget& control, const QWidget& window)
{
    QRect part = control.rect();
    for (const QWidget* at = &control; at != &window; at = at->parentWidget())
    {
        const QWidget* parent = at->parentWidget();
        const auto* area = parent ? qobject_cast<const QScrollArea*>(parent->parentWidget()) : nullptr;
        if (area && parent == area->viewport() && area->widget() == at)
        {
            const QRect inContent = part.translated(at->pos());
            const QPoint place(-at->x(), -at->y());
            const QSize room = parent->size();
            const auto [left, right] = ScrolledInto(
                inContent.left() + place.x(), inContent.right() + place.x(), place.x(), room.width(),
                *area->horizontalScrollBar(), Usable(*area->horizontalScrollBar(), window));
            const auto [top, bottom] = ScrolledInto(
                inContent.top() + place.y(), inContent.bottom() + place.y(), place.y(), room.height(),
                *area->verticalScrollBar(), Usable(*area->verticalScrollBar(), window));
            part = QRect(QPoint(left, top), QPoint(right, bottom));
        }
        else
            part.translate(at->pos());
        part &= parent->rect();
        if (part.isEmpty())
            return {};
    }
    return part;
}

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

INSTANTIATE_TEST_SUITE_P(Screens, EditReach, ::testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace lf::test
