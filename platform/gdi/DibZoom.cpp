/*
 * Splits a zoom in two: 1 / den goes to the cache of reduced copies, and num / 1 becomes one
 * stretch of the whole picture to num times its size.
 */
#include "gdi/DibZoom.h"

#include "gdi/DibFormat.h"
#include "gdi/DibPainter.h"

namespace gdi {

int PaintDibZoomed(QPainter &painter, QPoint origin, int num, int den, std::span<const std::uint8_t> bits,
                   std::span<const std::uint8_t> info, ReducedDibCache &cache, DevicePixelCache *devicePixels)
{
    if (num == 1 && den > 1)
        return cache.Paint(painter, origin, den, bits, info);
    const auto f = ParseDibFormat(info);
    // What is left must be a whole enlargement, so a zoom such as 2 / 3 is refused here.
    if (!f || den != 1 || num < 1 || f->width > kLargestPictureSide ||
        f->AbsHeight() > std::uint32_t(kLargestPictureSide))
        return 0;
    const int w = f->width, h = int(f->AbsHeight());
    if (w == 0 || h == 0)
        return h;
    StretchDIBits(painter, origin.x(), origin.y(), w * num, h * num, 0, 0, w, h, bits, info, devicePixels);
    return h;
}

} // namespace gdi
