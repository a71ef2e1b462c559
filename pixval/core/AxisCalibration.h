#pragma once

#include "core/PixelPoint.h"

#include <cmath>
#include <cstdint>
#include <optional>

// The three reference points the user marks on the picture, their graph values, the log flags
// and the axis directions derived from the points. A click's offset from the origin is read as a
// sum of the two axis vectors, so rotated scans and axes that are not at right angles convert
// correctly.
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
        double x0, x1, rX; // origin and limit in axis units and their range
        double y0, y1, rY;
        // The limit points' offsets from the origin (y up) and their determinant, exact.
        std::int64_t Xx, Xy, Yx, Yy, det;
        // Parallel axes: each click is projected onto its axis direction instead.
        double dX, dY;  // the limit points' distances along their own directions
        double projDet; // never 0
        double nXx, nXy, nYy, nYx;
    };
    Terms ConversionTerms() const;
    GraphValue PixelToValue(const Terms &t, PixelPoint p) const;
    std::optional<PixelPoint> ValueToPixel(const Terms &t, double x, double y) const;
};

// Defined here so that loops over many points are compiled as one piece.
namespace axis_detail {

inline double AxisUnits(double v, std::int16_t log) { return log ? std::log10(v) : v; }

inline double FromAxisUnits(double u, std::int16_t log) { return log ? std::pow(10.0, u) : u; }

inline std::int16_t Wrap16(long long v)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<unsigned long long>(v) & 0xFFFFu));
}

// Offsets in the frame whose y axis points up, as 16-bit differences: a limit point moved past
// the edge of the 16-bit range still lies 3 pixels from the origin.
inline std::int64_t Right(PixelPoint from, PixelPoint to) { return Wrap16(to.x - from.x); }

inline std::int64_t Up(PixelPoint from, PixelPoint to) { return Wrap16(from.y - to.y); }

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
    t.y0 = AxisUnits(originY, yLog);
    t.y1 = AxisUnits(yLimitValue, yLog);
    t.rY = t.y1 - t.y0;
    t.Xx = Right(originPixel, xLimitPixel);
    t.Xy = Up(originPixel, xLimitPixel);
    t.Yx = Right(originPixel, yLimitPixel);
    t.Yy = Up(originPixel, yLimitPixel);
    t.det = t.Xx * t.Yy - t.Xy * t.Yx;
    t.dX = cosX * static_cast<double>(t.Xx) + sinX * static_cast<double>(t.Xy);
    t.dY = cosY * static_cast<double>(t.Yx) + sinY * static_cast<double>(t.Yy);
    t.projDet = (cosX * sinY - sinX * cosY) * t.rY * t.rX;
    if (t.projDet == 0.0)
        t.projDet = 0.000001;
    t.nXx = sinY * t.dX * t.rY;
    t.nXy = sinX * t.dY * t.rX;
    t.nYy = cosX * t.dY * t.rX;
    t.nYx = cosY * t.dX * t.rY;
    return t;
}

// The click's offset written as s times the X limit's offset plus t times the Y limit's, so a
// point on one axis gets exactly the origin's value on the other.
inline GraphValue AxisCalibration::PixelToValue(const Terms &t, PixelPoint p) const
{
    using namespace axis_detail;
    const std::int64_t dx = Right(originPixel, p);
    const std::int64_t dy = Up(originPixel, p);
    double s, r;
    if (t.det != 0) {
        s = static_cast<double>(dx * t.Yy - dy * t.Yx) / static_cast<double>(t.det);
        r = static_cast<double>(t.Xx * dy - t.Xy * dx) / static_cast<double>(t.det);
    } else {
        const double fx = static_cast<double>(dx), fy = static_cast<double>(dy);
        s = (cosX * fx + sinX * fy) / t.dX;
        r = (cosY * fx + sinY * fy) / t.dY;
    }
    const double u = s * t.rX + t.x0;
    const double v = r * t.rY + t.y0;
    return {FromAxisUnits(u, xLog), FromAxisUnits(v, yLog)};
}

inline std::optional<PixelPoint> AxisCalibration::ValueToPixel(const Terms &t, double x, double y) const
{
    using namespace axis_detail;
    if ((xLog && !(x > 0.0)) || (yLog && !(y > 0.0)))
        return std::nullopt;
    const double uX = AxisUnits(x, xLog) - t.x0;
    const double uY = AxisUnits(y, yLog) - t.y0;
    double ox, oy;
    if (t.det != 0 && t.rX != 0.0 && t.rY != 0.0) {
        const double fx = uX / t.rX;
        const double fy = uY / t.rY;
        ox = fx * static_cast<double>(t.Xx) + fy * static_cast<double>(t.Yx);
        oy = fx * static_cast<double>(t.Xy) + fy * static_cast<double>(t.Yy);
    } else {
        ox = (t.nXx * uX - t.nXy * uY) / t.projDet;
        oy = (t.nYy * uY - t.nYx * uX) / t.projDet;
    }
    PixelPoint p;
    p.x = Wrap16(originPixel.x + TruncateTo16(ox + 0.5));
    p.y = Wrap16(originPixel.y - TruncateTo16(oy + 0.5));
    return p;
}

inline GraphValue AxisCalibration::PixelToValue(PixelPoint p) const { return PixelToValue(ConversionTerms(), p); }

inline std::optional<PixelPoint> AxisCalibration::ValueToPixel(double x, double y) const
{
    return ValueToPixel(ConversionTerms(), x, y);
}
