#include "core/AxisCalibration.h"

#include <cmath>

using axis_detail::Right;
using axis_detail::Up;
using axis_detail::Wrap16;

void AxisCalibration::ComputeAxisDirections()
{
    if (xLimitPixel == originPixel)
        xLimitPixel.x = Wrap16(originPixel.x + 3);
    const double aX = std::atan2(static_cast<double>(Up(originPixel, xLimitPixel)),
                                 static_cast<double>(Right(originPixel, xLimitPixel)));
    cosX = std::cos(aX);
    sinX = std::sin(aX);

    if (yLimitPixel == originPixel)
        yLimitPixel.y = Wrap16(originPixel.y + 3);
    const double aY = std::atan2(static_cast<double>(Up(originPixel, yLimitPixel)),
                                 static_cast<double>(Right(originPixel, yLimitPixel)));
    cosY = std::cos(aY);
    sinY = std::sin(aY);
}
