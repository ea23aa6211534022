// Whether a control of a window can be reached: what of it the window shows once each scroll area it lies
// in has been scrolled to it by a scroll bar the user can reach. The walks of the Edit frames and of the
// program's windows on small screens ask it of every control.
#pragma once

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace lf::test
{

// The controls a user clicks or types into.
inline bool IsControl(const QWidget& widget)
{
    return qobject_cast<const QAbstractButton*>(&widget) || qobject_cast<const QLineEdit*>(&widget) ||
           qobject_cast<const QComboBox*>(&widget) || qobject_cast<const QAbstractSpinBox*>(&widget) ||
           (qobject_cast<const QAbstractScrollArea*>(&widget) && !qobject_cast<const QScrollArea*>(&widget));
}

// Whether the widget is a part of a control (a combo box's field) or content of a view that scrolls by its
// own rules (a table's cell editor): the control or the view is checked itself.
inline bool PartOfAnother(const QWidget& widget, const QWidget& top)
{
    for (const QWidget* up = widget.parentWidget(); up && up != &top; up = up->parentWidget())
        if (qobject_cast<const QComboBox*>(up) || qobject_cast<const QAbstractSpinBox*>(up) ||
            (qobject_cast<const QAbstractScrollArea*>(up) && !qobject_cast<const QScrollArea*>(up)))
            return true;
    return false;
}

// Brings the span [from, to] of a scroll area's content within a viewport of the given length, as far as
// a scroll bar the user can reach goes; the span where it shows then, in viewport coordinates.
inline std::pair<int, int> ScrolledInto(int from, int to, int current, int length, const QScrollBar& bar,
                                        bool usable)
{
    if (!usable || !bar.isVisible() || bar.maximum() <= 0)
        return {from - current, to - current};
    from = std::max(from, 0);
    to = std::min(to, bar.maximum() + length - 1);
    const int place = std::clamp(from, 0, bar.maximum());
    return {from - place, to - place};
}

inline QRect ReachablePart(const QWidget& control, const QWidget& window);

// Whether the whole scroll bar shows in the window, where the user can drag it: inside the widgets it
// lies in and under no other, from end to end. A frame area too tall for its pane used to lie with its
// scroll bars under the editor, or below the pane's edge.
inline bool Usable(const QScrollBar& bar, const QWidget& window)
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
inline QRect ReachablePart(const QWidget& control, const QWidget& window)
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

} // namespace lf::test
