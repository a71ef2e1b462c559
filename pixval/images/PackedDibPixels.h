#pragma once

#include "core/MarkerSnap.h"
#include "images/PackedDib.h"

// The picture's pixels in the rectangle, as 0xFFRRGGBB from its own colours, whatever its depth
// and coding; the rectangle narrowed to the picture. Empty (no area) when the header is refused.
PicturePixels PackedDibPixels(const PackedDib &dib, PixelRect area);

// Snap to Marker on a picture: the centre of the marker the click lands on or lies within
// `reach` picture pixels of, reading only the pixels around the click.
std::optional<PixelPointF> SnapToPictureMarker(const PackedDib &dib, PixelPointF click, double reach);
