#pragma once

// A whole DIB painted at a zoom of num / den screen pixels per picture pixel, its top-left corner
// at origin (the painter's logical coordinates): above 1 (den 1) every picture pixel is a sharp
// square, at 1 the picture as it stands, below 1 (num 1) sampled through the cache. Wherever the
// painter's device can be written into, each device pixel shows the picture pixel under its
// top-left corner, the one a click there gives. Only what the painter can reach is converted, so the cost follows the
// area shown and memory does not grow with the zoom. The view calls it from its paint with the scroll offset already in
// the painter. Given a device pixel cache, an area painted before at 1 or above is copied from it.

#include "gdi/ReducedDibCache.h"

#include <QPoint>

#include <cstdint>
#include <span>

class QPainter;

namespace gdi {

class DevicePixelCache;

// Gives the picture's lines, or 0 when the header is refused or the zoom is not such a step.
int PaintDibZoomed(QPainter &painter, QPoint origin, int num, int den, std::span<const std::uint8_t> bits,
                   std::span<const std::uint8_t> info, ReducedDibCache &cache,
                   DevicePixelCache *devicePixels = nullptr);

} // namespace gdi
