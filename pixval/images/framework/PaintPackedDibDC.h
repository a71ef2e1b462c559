#pragma once

#include "images/PackedDib.h"

class CDC;
class CPalette;
namespace gdi {
class DevicePixelCache;
}

// Paints the picture into the framework's device context with the picture's palette selected:
// unstretched when both rectangles have the same size, stretched otherwise. Gives the number of
// scan lines drawn; 0 for the empty block. Given a cache, an area painted before is copied from it.
int PaintPackedDib(CDC &dc, const DibRect &dest, const PackedDib &dib, const DibRect &source, CPalette *palette,
                   gdi::DevicePixelCache *cache = nullptr);
