/*
 * Checks that a packed block holds its header and colour table, then passes these and the rows to
 * the zoom painter, whose result it returns.
 */
#include "images/PaintPackedDibZoomed.h"

#include "gdi/DibFormat.h"
#include "gdi/DibZoom.h"

int PaintPackedDibZoomed(QPainter &painter, QPoint origin, const PackedDib &dib, int num, int den,
                         gdi::ReducedDibCache &cache, gdi::DevicePixelCache *devicePixels)
{
    if (dib.Size() < 4)
        return 0;
    const std::uint32_t headerSize = gdi::ReadU32(dib.Data());
    if (dib.Size() < (headerSize == kBitmapInfoHeaderSize ? kBitmapInfoHeaderSize : kBitmapCoreHeaderSize))
        return 0;
    // The rows follow the colour table directly.
    const std::uint32_t offset = PackedDibBitsOffset(dib.Data());
    // An offset equal to the size passes and gives empty rows; a larger one would make first and
    // subspan undefined.
    if (offset > dib.Size())
        return 0;
    const auto bytes = dib.Bytes();
    return gdi::PaintDibZoomed(painter, origin, num, den, bytes.subspan(offset), bytes.first(offset), cache,
                               devicePixels);
}
