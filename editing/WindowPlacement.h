// Window placements as the options keep them, read from a top-level window and applied to it: the main
// window's and the list window's. Every placement applied is fitted into the screen it opens on.
#pragma once

#include "model/support/Prefs.h"

class QWidget;

// Where the window stands: its position and size unless it is maximized or minimized (then those of
// placement stay), and whether it is maximized.
SWindowPlacement PlacementOf(const QWidget& window, SWindowPlacement placement);
// The available area (the screen less the desktop's panels) of the screen the placement lies on: the one
// holding its centre, else the window's own screen.
SWorkArea AvailableAreaFor(const QWidget& window, const SWindowPlacement& placement);
// The room the window manager's frame takes around the window; before the window was first framed, that
// of another framed window of the program, else an estimate of a title bar and borders.
SFrameExtent FrameExtentOf(const QWidget& window);
// Moves and sizes the window to a kept placement, maximized when it was; nothing for a placement without
// a size. correctSize, when given, may change the size first (the main window's smallest size). The
// placement is then fitted into the available area of its screen, and a smallest size of the window that
// would not fit there is lowered to what fits.
void ApplyPlacement(QWidget& window, const SWindowPlacement& placement,
                    void (*correctSize)(int& width, int& height) = nullptr);
