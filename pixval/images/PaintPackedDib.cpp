/*
 * Paints part of a packed picture by splitting its block into header with colour table and rows,
 * then choosing between a one-to-one copy and a stretch.
 */
#include "images/PaintPackedDib.h"

#include "gdi/DibPainter.h"

int PaintPackedDib(QPainter &painter, const DibRect &dest, const PackedDib &dib, const DibRect &source,
                   gdi::DevicePixelCache *cache)
{
    if (dib.IsEmpty())
        return 0;
    const std::uint8_t *header = dib.Data();
    const auto bytes = dib.Bytes();
    const std::uint32_t offset = PackedDibBitsOffset(header);
    const auto info = bytes.first(offset);
    const auto bits = bytes.subspan(offset);
    const std::int32_t height = PackedDibHeight(header);
    // The GDI calls count source lines from the bottom of the picture: for a height of 100 and
    // source.bottom 30, ySrc is 70.
    const std::int32_t ySrc = height - source.bottom;
    // Only this branch uses the cache.
    if (dest.Width() == source.Width() && dest.Height() == source.Height())
        return gdi::SetDIBitsToDevice(painter, dest.left, dest.top, dest.Width(), dest.Height(), source.left, ySrc, 0,
                                      std::uint32_t(height), bits, info, cache);
    return gdi::StretchDIBits(painter, dest.left, dest.top, dest.Width(), dest.Height(), source.left, ySrc,
                              source.Width(), source.Height(), bits, info);
}
