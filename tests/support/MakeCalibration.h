#pragma once

// A calibration as the three right clicks and their dialogs leave it, directions derived:
//     MakeCalibration({.origin = {100, 400}, .xLimit = {500, 400}, .yLimit = {100, 50},
//                      .xLimitValue = 10, .yLimitValue = 100})

#include "core/AxisCalibration.h"

#include <cstdint>

struct CalibrationPoints {
    PixelPoint origin;
    PixelPoint xLimit;
    PixelPoint yLimit;
    double originX = 0.0;
    double originY = 0.0;
    double xLimitValue = 0.0;
    double yLimitValue = 0.0;
    std::int16_t xLog = 0;
    std::int16_t yLog = 0;
};

inline AxisCalibration MakeCalibration(const CalibrationPoints &p)
{
    AxisCalibration c;
    c.originPixel = p.origin;
    c.xLimitPixel = p.xLimit;
    c.yLimitPixel = p.yLimit;
    c.originX = p.originX;
    c.originY = p.originY;
    c.xLimitValue = p.xLimitValue;
    c.yLimitValue = p.yLimitValue;
    c.xLog = p.xLog;
    c.yLog = p.yLog;
    c.ComputeAxisDirections();
    return c;
}
