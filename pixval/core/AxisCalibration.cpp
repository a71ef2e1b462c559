/*
 * Stores each clicked reference point as a whole pixel plus its exact position, and turns the
 * three points into the cosine and sine of both axis directions.
 */
#include "core/AxisCalibration.h"

#include <cmath>

using axis_detail::RightF;
using axis_detail::Split;
using axis_detail::SplitPosition;
using axis_detail::UpF;
using axis_detail::Wrap16;

void AxisCalibration::SetOrigin(PixelPointF p)
{
    originPixel = WholePixel(p);
    originClicked = p;
}

void AxisCalibration::SetXLimit(PixelPointF p)
{
    xLimitPixel = WholePixel(p);
    xLimitClicked = p;
}

void AxisCalibration::SetYLimit(PixelPointF p)
{
    yLimitPixel = WholePixel(p);
    yLimitClicked = p;
}

void AxisCalibration::ComputeAxisDirections()
{
    if (xLimitPixel == originPixel) {
        // Near the 16-bit edge the sum wraps, 32766 + 3 giving -32767, yet RightF's 16-bit
        // difference still reads 3.
        xLimitPixel.x = Wrap16(originPixel.x + 3);
        xLimitClicked = PixelCentre(xLimitPixel);
    }
    if (yLimitPixel == originPixel) {
        yLimitPixel.y = Wrap16(originPixel.y + 3);
        yLimitClicked = PixelCentre(yLimitPixel);
    }
    const SplitPosition o = Split(OriginPosition());
    const SplitPosition xl = Split(XLimitPosition());
    const SplitPosition yl = Split(YLimitPosition());
    // UpF counts upwards, so a Y limit straight above the origin gives 90 degrees.
    const double aX = std::atan2(UpF(o, xl), RightF(o, xl));
    cosX = std::cos(aX);
    sinX = std::sin(aX);
    const double aY = std::atan2(UpF(o, yl), RightF(o, yl));
    cosY = std::cos(aY);
    sinY = std::sin(aY);
}
