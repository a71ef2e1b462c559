#pragma once

#include "core/PixelPoint.h"

#include <cmath>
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

    // What both conversions take from the calibration alone, worked out once for many points.
    struct Terms {
        double x0, x1, rX, dX; // origin and limit in axis units, their range, the limit's distance
        double y0, y1, rY, dY;
        double det;
        // The factors of a value's axis units in the numerators, in the order they are multiplied.
        double nXx, nXy, nYy, nYx;
    };
    Terms ConversionTerms() const;
    GraphValue PixelToValue(const Terms &t, PixelPoint p) const;
    std::optional<PixelPoint> ValueToPixel(const Terms &t, double x, double y) const;
};


// Defined here so that loops over many points are compiled as one piece.
namespace axis_detail {


inline double AxisUnits(double v, std::int16_t log)
{
    return log ? std::log10(v) : v;
}

inline double FromAxisUnits(double u, std::int16_t log)
{
    return log ? std::pow(10.0, u) : u;
}

inline std::int16_t Wrap16(long long v)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<unsigned long long>(v) & 0xFFFFu));
}

// Offsets in the frame whose y axis points up, as 16-bit differences: a limit point moved past
// the edge of the 16-bit range still lies 3 pixels from the origin.
inline double Right(PixelPoint from, PixelPoint to)
{
    return static_cast<double>(Wrap16(to.x - from.x));
}

inline double Up(PixelPoint from, PixelPoint to)
{
    return static_cast<double>(Wrap16(from.y - to.y));
}

} // namespace axis_detail

// The whole-number part of v as a 64-bit integer, of which the low 16 bits remain; 0 when v is
// beyond the 64-bit range or not a number.
inline std::int16_t TruncateTo16(double v)
{
    constexpr double limit = 9223372036854775808.0; // 2^63
    if (!(v > -limit && v < limit))
        return 0;
    return axis_detail::Wrap16(static_cast<long long>(v));
}

inline AxisCalibration::Terms AxisCalibration::ConversionTerms() const
{
    using namespace axis_detail;
    Terms t;
    t.x0 = AxisUnits(originX, xLog);
    t.x1 = AxisUnits(xLimitValue, xLog);
    t.rX = t.x1 - t.x0;
    t.dX = cosX * Right(originPixel, xLimitPixel) + sinX * Up(originPixel, xLimitPixel);
    t.y0 = AxisUnits(originY, yLog);
    t.y1 = AxisUnits(yLimitValue, yLog);
    t.rY = t.y1 - t.y0;
    t.dY = cosY * Right(originPixel, yLimitPixel) + sinY * Up(originPixel, yLimitPixel);
    t.det = (cosX * sinY - sinX * cosY) * t.rY * t.rX;
    if (t.det == 0.0)
        t.det = 0.000001;
    t.nXx = sinY * t.dX * t.rY;
    t.nXy = sinX * t.dY * t.rX;
    t.nYy = cosX * t.dY * t.rX;
    t.nYx = cosY * t.dX * t.rY;
    return t;
}

inline GraphValue AxisCalibration::PixelToValue(const Terms &t, PixelPoint p) const
{
    using namespace axis_detail;
    const double dx = Right(originPixel, p);
    const double dy = Up(originPixel, p);
    const double u = (cosX * dx + sinX * dy) / t.dX * t.rX + t.x0;
    const double v = (cosY * dx + sinY * dy) / t.dY * t.rY + t.y0;
    return {FromAxisUnits(u, xLog), FromAxisUnits(v, yLog)};
}

inline std::optional<PixelPoint> AxisCalibration::ValueToPixel(const Terms &t, double x, double y) const
{
    using namespace axis_detail;
    if ((xLog && !(x > 0.0)) || (yLog && !(y > 0.0)))
        return std::nullopt;
    const double uX = AxisUnits(x, xLog) - t.x0;
    const double uY = AxisUnits(y, yLog) - t.y0;
    const double NX = t.nXx * uX - t.nXy * uY;
    const double NY = t.nYy * uY - t.nYx * uX;
    PixelPoint p;
    p.x = Wrap16(originPixel.x + TruncateTo16(NX / t.det + 0.5));
    p.y = Wrap16(originPixel.y - TruncateTo16(NY / t.det + 0.5));
    return p;
}

inline GraphValue AxisCalibration::PixelToValue(PixelPoint p) const
{
    return PixelToValue(ConversionTerms(), p);
}

inline std::optional<PixelPoint> AxisCalibration::ValueToPixel(double x, double y) const
{
    return ValueToPixel(ConversionTerms(), x, y);
}
