#pragma once

#include "core/PixelPoint.h"
#include "core/Zoom.h"

// The picture pixel under a position in the view: floor((position + scroll) / zoom) in each
// direction. Positions are the view's logical pixels, fractional where the screen has more than
// one device pixel per logical pixel; the scroll position is in the same pixels. The result keeps
// the low 16 bits, as pixel positions do.
PixelPoint WidgetToPicture(double x, double y, double scrollX, double scrollY, Zoom zoom = {});

// The same position with the fraction a zoomed click keeps. Above zoom 1, where a picture pixel
// covers Z = zoom x devicePixelRatio device pixels, a click stands for the centre of the device
// pixel d under it, counted from the picture's edge: (d + 0.5) / Z - 0.5, always inside the
// pixel WidgetToPicture gives. At zoom 1 and below it is that whole pixel.
PixelPointF WidgetToPicturePosition(double x, double y, double scrollX, double scrollY, Zoom zoom,
                                    double devicePixelRatio);
