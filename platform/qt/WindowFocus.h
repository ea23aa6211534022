// Giving a top-level window the keyboard back after it was hidden for a moment and shown again, once the
// window system has it on the screen.
#pragma once

class QWidget;

namespace lf::qt
{

// Call while window (a top-level widget that was the active window) is hidden, before it is shown again.
// When the window system first exposes it again, the window asks to be activated, and its focus widget
// takes the keyboard. Hiding the active window deactivates its widgets at once, whereas the window system
// reports its own focus change only later. On X11 Qt takes a focus-out followed quickly by a focus-in on the
// same window for no change at all, so when the report of the hiding comes together with the showing again
// the widgets are never activated again: the window is then activated here, once it is exposed and Qt still
// holds the focus on it.
void ActivateWhenShownAgain(QWidget& window);

} // namespace lf::qt
