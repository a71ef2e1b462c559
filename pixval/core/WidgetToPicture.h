#pragma once

#include "core/PixelPoint.h"
#include "core/Zoom.h"

// The picture pixel under a position in the view: floor((position + scroll) / zoom) in each
// direction. Positions are the view's logical pixels, fractional where the screen has more than
// one device pixel per logical pixel; the scroll position is in the same pixels. The result keeps
// the low 16 bits, as pixel positions do.
PixelPoint WidgetToPicture(double x, double y, double scrollX, double scrollY, Zoom zoom = {});
