// Window placements read from a top-level window and applied to it: the main window's and the list
// window's as the options keep them, and the place each other window opens at. Every placement applied is
// fitted into the screen the window opens on.
#pragma once

#include "platform/sys/WorkArea.h"

class QWidget;

// Where the window stands: its position and size unless it is maximized or minimized (then those of
// placement stay), and whether it is maximized.
SWindowPlacement PlacementOf(const QWidget& window, SWindowPlacement placement);
// The available area (the screen less the desktop's panels) of the screen the placement lies on: the one
// holding its centre, else the window's own screen.
SWorkArea AvailableAreaFor(const QWidget& window, const SWindowPlacement& placement);
// The room the window manager's frame takes around the window; before the window was first framed, that
// of another framed window of the program, else an estimate of a title bar and borders. A window without
// a frame takes none.
SFrameExtent FrameExtentOf(const QWidget& window);
// Moves and sizes the window to a kept placement, maximized when it was; nothing for a placement without
// a size. correctSize, when given, may change the size first (the main window's smallest size). The
// placement is then fitted into the available area of its screen, and a smallest size of the window that
// would not fit there is lowered to what fits.
void ApplyPlacement(QWidget& window, const SWindowPlacement& placement,
                    void (*correctSize)(int& width, int& height) = nullptr);
// A window about to open (a dialog, a window of its own) fitted into the screen it opens on as a kept
// placement is: as large as it is (its size hint when nothing sized it yet), where it was put, or else
// centred over its owner's window (over its screen when it has none), then moved and shrunk into that
// screen's available area, its smallest size lowered to what fits. Its layout decides how the content
// gives way (a view that scrolls, a part that shrinks).
void FitToScreen(QWidget& window);
