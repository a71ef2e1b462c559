/*
 * Tries right, left, below and above the pointer in that order and takes the first side with room,
 * then falls back to a corner.
 */
#include "core/MagnifierPlacement.h"

#include <algorithm>

namespace {

// The start of a length placed at `at` within [first, first + room), moved inside.
int Inside(int at, int length, int first, int room) { return std::max(first, std::min(at, first + room - length)); }

} // namespace

// For a 200-wide window in an area from 0 to 1000, px 700 would need 1100 on the right, so the
// window goes left at x 300.
WindowPosition PlaceBesidePointer(int px, int py, int width, int height, ScreenArea area)
{
    const int keepOut = width;
    const int right = area.left + area.width;
    const int bottom = area.top + area.height;
    const int besideY = Inside(py - height / 2, height, area.top, area.height);
    if (px + keepOut + width <= right)
        return {px + keepOut, besideY};
    if (px - keepOut - width >= area.left)
        return {px - keepOut - width, besideY};
    const int besideX = Inside(px - width / 2, width, area.left, area.width);
    if (py + keepOut + height <= bottom)
        return {besideX, py + keepOut};
    if (py - keepOut - height >= area.top)
        return {besideX, py - keepOut - height};
    // Each axis picks the edge farther from the pointer; a tie goes to the right or bottom.
    const int x = px - area.left > right - px ? area.left : right - width;
    const int y = py - area.top > bottom - py ? area.top : bottom - height;
    return {Inside(x, width, area.left, area.width), Inside(y, height, area.top, area.height)};
}
