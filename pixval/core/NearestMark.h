#pragma once

// Which data mark lies under the pointer, for deleting the point it stands for.

#include "core/PixelPoint.h"
#include "core/Zoom.h"

#include <cstddef>
#include <optional>
#include <vector>

// How far from the pointer, in screen pixels, a mark's centre may be to count as under it.
inline constexpr int kMarkPickRadius = 8;

// The index of the point whose mark is centred nearest the pointer, within `radius` screen pixels
// (a circle), at the given zoom. The pointer is in content pixels (the view's position plus the
// scroll position), fractional on a scaled screen; the screen pixel under it is what counts. Of
// marks equally near, the newest, which is drawn over the others. None beyond the radius, and
// never a point without a position.
std::optional<std::size_t> NearestDataMark(const std::vector<std::optional<PixelPoint>> &points, double pointerX,
                                           double pointerY, Zoom zoom, int radius = kMarkPickRadius);
