/*
 * Fits a placement into a work area: the size is first cut to the room the frame leaves, then the
 * left and top are clamped so the frame's right and bottom edges stay inside; 64-bit sums keep an
 * edge plus a size from overflowing.
 */
#include "platform/sys/WorkArea.h"

#include <algorithm>

SWindowPlacement FitIntoWorkArea(SWindowPlacement placement, const SWorkArea& area, SFrameExtent frame)
{
    const std::int64_t roomWidth = std::max<std::int64_t>(1, std::int64_t{area.Width} - frame.Width);
    const std::int64_t roomHeight = std::max<std::int64_t>(1, std::int64_t{area.Height} - frame.Height);
    placement.Width = static_cast<std::int32_t>(std::clamp<std::int64_t>(placement.Width, 1, roomWidth));
    placement.Height = static_cast<std::int32_t>(std::clamp<std::int64_t>(placement.Height, 1, roomHeight));
    // The left and top are the frame's; the frame's right and bottom edges end inside the area.
    const std::int64_t right = std::int64_t{area.Left} + area.Width - frame.Width - placement.Width;
    const std::int64_t bottom = std::int64_t{area.Top} + area.Height - frame.Height - placement.Height;
    // With area left 0 and width 1024, frame width 16 and a window 2000 wide at left 300: the
    // width became 1008, right is 0, so left moves to 0.
    placement.Left = static_cast<std::int32_t>(std::clamp<std::int64_t>(placement.Left, area.Left, right));
    placement.Top = static_cast<std::int32_t>(std::clamp<std::int64_t>(placement.Top, area.Top, bottom));
    return placement;
}
