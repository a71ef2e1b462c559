#pragma once

#include "images/PackedDib.h"

class QPainter;
namespace gdi {
class DevicePixelCache;
}

// PaintPackedDib on a bare painter: the picture drawn unstretched when both rectangles have
// the same size, stretched (nearest pixel) otherwise; only what the painter can reach is drawn.
// A palette changes nothing on a true-colour display: the picture's own colour table is used.
// The picture is one that passed CheckPicture (every picture the document keeps has), or empty.
// Given a cache, an unstretched paint of an area painted before copies its device pixels.
int PaintPackedDib(QPainter &painter, const DibRect &dest, const PackedDib &dib, const DibRect &source,
                   gdi::DevicePixelCache *cache = nullptr);
