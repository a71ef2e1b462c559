#pragma once

#include "images/PackedDib.h"

#include "gdi/DevicePixelCache.h"
#include "gdi/ReducedDibCache.h"

#include <QPoint>

class QPainter;

// The whole picture at num / den screen pixels per picture pixel with its top-left corner at
// origin: sharp squares above 1, sampled through the view's cache below 1 (each device pixel the
// picture pixel a click on it gives), only the part the painter can reach. The view calls it in
// place of PaintPackedDib when it shows a zoom other than actual size. Gives the picture's
// lines; 0 for the empty block or a refused header.
int PaintPackedDibZoomed(QPainter &painter, QPoint origin, const PackedDib &dib, int num, int den,
                         gdi::ReducedDibCache &cache, gdi::DevicePixelCache *devicePixels = nullptr);
