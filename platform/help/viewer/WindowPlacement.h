#pragma once

// Where a window the program places itself opens: whole, inside the available area of its screen.

#include <QRect>
#include <QSize>

namespace help {

// The room a window manager's frame takes around a window's client area, which is not known
// before the window is first shown: a title bar and borders of the usual sizes, with some to
// spare.
inline constexpr QSize kFrameRoom{32, 64};

// The window's client size and the top-left of its frame for a window that would like the client
// size `wanted`, centred in `area` (a screen's available area): no larger than the area leaves
// after `frameRoom`, so that window and frame lie inside the area.
QRect PlaceInArea(QSize wanted, QSize frameRoom, const QRect &area);

} // namespace help
