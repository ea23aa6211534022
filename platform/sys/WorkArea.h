// Window places on a screen, in the window system's units: a window's placement, the screen's work area,
// the frame a window manager puts around a window, and the fitting of a placement into a work area, which
// every window of the program goes through as it opens.
#pragma once

#include <cstdint>

// One window's place on the screen.
struct SWindowPlacement
{
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    bool Maximized = false;

    friend bool operator==(const SWindowPlacement&, const SWindowPlacement&) = default;
};

// The screen's work area (the screen less the desktop's panels).
struct SWorkArea
{
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Width = 1024;
    std::int32_t Height = 768;

    friend bool operator==(const SWorkArea&, const SWorkArea&) = default;
};

// The room a window manager's frame takes around a window's client area: its width beside it, its height
// above and below it.
struct SFrameExtent
{
    std::int32_t Width = 0;
    std::int32_t Height = 0;
};

// A placement moved and shrunk so that the window, its frame included, lies wholly inside the work area.
// The maximized flag is kept.
SWindowPlacement FitIntoWorkArea(SWindowPlacement placement, const SWorkArea& area, SFrameExtent frame);
