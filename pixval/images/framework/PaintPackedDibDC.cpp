/*
 * Borrows the painter behind a device context for one painting, with the palette selected just
 * around it.
 */
#include "images/framework/PaintPackedDibDC.h"

#include "images/PaintPackedDib.h"

#include "framework/DC.h"

int PaintPackedDib(CDC &dc, const DibRect &dest, const PackedDib &dib, const DibRect &source, CPalette *palette,
                   gdi::DevicePixelCache *cache)
{
    if (dib.IsEmpty() || dc.GetPainter() == nullptr)
        return 0;
    CPalette *previous = palette != nullptr ? dc.SelectPalette(palette, true) : nullptr;
    const int lines = PaintPackedDib(*dc.GetPainter(), dest, dib, source, cache);
    // Tests palette, not previous, since the selection before may itself have been null.
    if (palette != nullptr)
        dc.SelectPalette(previous, true);
    return lines;
}
