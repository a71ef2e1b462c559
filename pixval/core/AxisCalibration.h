#pragma once

#include "core/PixelPoint.h"

#include <cstdint>
#include <optional>

// The three reference points the user marks on the picture, their graph values, the log flags
// and the axis directions derived from the points. Each axis keeps its own direction, so rotated
// scans and axes that are not at right angles convert correctly.
struct AxisCalibration {
    PixelPoint originPixel;
    PixelPoint xLimitPixel;
    PixelPoint yLimitPixel;
    std::int16_t xLog = 0;
    std::int16_t yLog = 0;
    double originX = 0.0;
    double originY = 0.0;
    double xLimitValue = 0.0;
    double yLimitValue = 0.0;
    double cosX = 0.0;
    double sinX = 0.0;
    double cosY = 0.0;
    double sinY = 0.0;

    // Moves a limit point that lies on the origin by 3 pixels (X right, Y down the picture) and
    // derives the directions. Must run after the pixel positions change, before converting.
    void ComputeAxisDirections();

    GraphValue PixelToValue(PixelPoint p) const;

    // No position when a value has no logarithm on a log axis (0 or less).
    std::optional<PixelPoint> ValueToPixel(double x, double y) const;
};

// The whole-number part of v as a 64-bit integer, of which the low 16 bits remain; 0 when v is
// beyond the 64-bit range or not a number.
std::int16_t TruncateTo16(double v);
