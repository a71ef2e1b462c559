#pragma once

// The light lines of constant X and of constant Y that show how a complete calibration fits the
// whole plot. The view asks for them once the calibration is complete (after the directions
// are computed) and draws them under the marks, mapping each end point with the zoom.

#include "core/AxisCalibration.h"
#include "core/ReferenceFrame.h"

#include <vector>

// A line between two points in picture pixel coordinates (pixel centres at whole numbers).
struct GridLine {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct AxisGridLines {
    std::vector<GridLine> constantX;
    std::vector<GridLine> constantY;
};

// The values an axis gets lines at: eleven in ten even steps from the origin's value to the
// limit value; on a log axis every whole decade in the range, or 1 to 9 times each decade when
// the range spans less than two decades. Nothing on a log axis whose values are not positive.
std::vector<double> AxisGridValues(double originValue, double limitValue, bool log);

// Each line placed with ValueToPixel and extended across the picture (width x height pixels),
// clipped to it; a line that misses the picture, or whose two placed points coincide, is left
// out. A calibration with a zero range on either axis gets no lines.
AxisGridLines MakeAxisGrid(const AxisCalibration &calibration, int pictureWidth, int pictureHeight);
// The same values placed by a frame fitted over more reference points. Its lines stay straight:
// a projective map takes lines to lines.
AxisGridLines MakeAxisGrid(const AxisCalibration &calibration, const ReferenceFrame &frame, int pictureWidth,
                           int pictureHeight);
