#pragma once

// The text of the status bar pane that follows the pointer over the picture. The view sets the
// pane to it on every pointer move over the picture, passing the frame in use only while a right
// click would add a data point, and empties the pane when the pointer leaves the picture.

#include "core/ReferenceFrame.h"

#include <string>

// "x, y" in picture pixels, and with a frame the graph values of the same conversion as a
// click, in the "%g" form: "120, 45  X 2.5  Y 16.6667".
std::string PointerReadout(PixelPoint p, const ReferenceFrame *complete);
// The pixel under a position with its fraction, and the values of the position itself.
std::string PointerReadout(PixelPointF at, const ReferenceFrame *complete);

// The magnifier's line under its loupe: with a complete calibration the graph values of the
// position alone, "X 2.5  Y 16.6667"; otherwise the pixel, "120, 45".
std::string MagnifierText(PixelPointF at, const ReferenceFrame *complete);
