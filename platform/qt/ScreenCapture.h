// Pictures taken from the screen: the desktop, a rectangle of it, and the window the window system names
// as the one in front. The desktop and rectangles come from QScreen; the window in front is known only
// where the window system tells (X11: the root window's _NET_ACTIVE_WINDOW), elsewhere there is none.
#pragma once

#include <QImage>
#include <QRect>

#include <optional>

namespace lf::qt
{

// The window in front, in screen coordinates: with its frame, and its client area.
struct SForegroundWindow
{
    QRect frame;
    QRect client;
};

// The rectangle of all screens together.
QRect DesktopRect();

// The pixels of a rectangle of the desktop at one pixel a point; a null image for an empty rectangle or
// when no screen shows it.
QImage GrabScreenRect(const QRect& rect);

// The window the window system names as the one in front; none where it does not tell or names none.
std::optional<SForegroundWindow> ForegroundWindow();

} // namespace lf::qt
