/*
 * Reads a top-level window's placement and applies a kept one, fitted into the available area of
 * the screen the placement lies on. PlacementOf takes position and size only in the normal state.
 * AvailableAreaFor picks the screen by the placement's centre, and FrameExtentOf measures the
 * window manager's frame; ApplyPlacement hands both to FitIntoWorkArea. FitToScreen builds a
 * placement from a window about to open and passes it through ApplyPlacement.
 */
#include "platform/qt/WindowPlacement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace
{

// Frame size less client size; both differences are zero while frameGeometry equals geometry, as
// before the window manager frames it.
SFrameExtent FrameOf(const QWidget& window)
{
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    return {frame.width() - client.width(), frame.height() - client.height()};
}

bool Framed(const SFrameExtent& frame)
{
    return frame.Width > 0 || frame.Height > 0;
}

} // namespace

SWindowPlacement PlacementOf(const QWidget& window, SWindowPlacement placement)
{
    // A maximized or minimized geometry is not one to restore, so the given placement keeps its
    // last normal position and size.
    if (!window.isMaximized() && !window.isMinimized())
    {
        placement.Left = window.x();
        placement.Top = window.y();
        placement.Width = window.width();
        placement.Height = window.height();
    }
    placement.Maximized = window.isMaximized();
    return placement;
}

SWorkArea AvailableAreaFor(const QWidget& window, const SWindowPlacement& placement)
{
    // Integer halves: Left 100 and Width 801 give a centre x of 500.
    const QPoint centre(placement.Left + placement.Width / 2, placement.Top + placement.Height / 2);
    const QScreen* screen = QGuiApplication::screenAt(centre);
    // A centre off every screen falls back to the window's screen, then the primary one; with no
    // screen at all the area stays default.
    if (!screen)
        screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    SWorkArea area;
    if (screen)
    {
        const QRect rect = screen->availableGeometry();
        area = {rect.x(), rect.y(), rect.width(), rect.height()};
    }
    return area;
}

SFrameExtent FrameExtentOf(const QWidget& window)
{
    if (window.windowFlags() & Qt::FramelessWindowHint)
        return {};
    if (const SFrameExtent own = FrameOf(window); Framed(own))
        return own;
    // Another visible, framed top-level window is taken to carry the same decorations.
    for (const QWidget* other : QApplication::topLevelWidgets())
        if (other != &window && other->isVisible() && !(other->windowFlags() & Qt::FramelessWindowHint))
            if (const SFrameExtent frame = FrameOf(*other); Framed(frame))
                return frame;
    // Not framed yet and no framed window to go by: a title bar and thin borders.
    const int border = 4;
    const int title = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    return {2 * border, title + 2 * border};
}

void ApplyPlacement(QWidget& window, const SWindowPlacement& placement, void (*correctSize)(int&, int&))
{
    if (placement.Width <= 0 || placement.Height <= 0)
        return;
    // Leaving the maximized state first makes the move and resize below set the normal geometry.
    if (window.isMaximized())
        window.showNormal();
    SWindowPlacement fitted = placement;
    if (correctSize)
        correctSize(fitted.Width, fitted.Height);
    // The screen is chosen by the kept placement, not the size correctSize gave.
    fitted = FitIntoWorkArea(fitted, AvailableAreaFor(window, placement), FrameExtentOf(window));
    // A window's smallest size gives way to the screen: all of it stays in reach.
    if (window.minimumWidth() > fitted.Width || window.minimumHeight() > fitted.Height)
        window.setMinimumSize(std::min(window.minimumWidth(), fitted.Width),
                              std::min(window.minimumHeight(), fitted.Height));
    window.move(fitted.Left, fitted.Top);
    window.resize(fitted.Width, fitted.Height);
    // Maximizing last keeps the fitted geometry as the one restored.
    if (placement.Maximized)
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

void FitToScreen(QWidget& window)
{
    // The layout sets the window's smallest size only once it is activated.
    if (QLayout* layout = window.layout())
        layout->activate();
    // Without WA_Resized nothing sized the window yet, so it takes its size hint.
    if (!window.testAttribute(Qt::WA_Resized))
        window.adjustSize();
    const bool placed = window.testAttribute(Qt::WA_Moved);
    QPoint at = window.pos();
    if (!placed)
    {
        const QWidget* owner = window.parentWidget() ? window.parentWidget()->window() : nullptr;
        const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
        const QRect over = owner && owner->isVisible() ? owner->frameGeometry()
                           : screen                    ? screen->availableGeometry()
                                                       : QRect();
        // An owner frame at 0,0 of 1000×800 has centre (499,399), so a 400×300 window goes to
        // (299,249).
        at = over.center() - QPoint(window.width() / 2, window.height() / 2);
    }
    ApplyPlacement(window, {at.x(), at.y(), window.width(), window.height(), false});
}
