#pragma once

#include "core/PixelPoint.h"

#include <cmath>
#include <concepts>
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
    // Where each reference point was clicked, with the fraction a zoomed click keeps. A position
    // counts only while its whole pixel is the whole-pixel field beside it: a field set on its
    // own (typed in, moved off the origin) stands for its pixel's centre.
    PixelPointF originClicked;
    PixelPointF xLimitClicked;
    PixelPointF yLimitClicked;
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

    // A reference point clicked at a fractional position: its whole pixel and the position.
    void SetOrigin(PixelPointF p);
    void SetXLimit(PixelPointF p);
    void SetYLimit(PixelPointF p);
    // The reference points' positions that the conversions use.
    PixelPointF OriginPosition() const;
    PixelPointF XLimitPosition() const;
    PixelPointF YLimitPosition() const;

    // Moves a limit point that lies on the origin's pixel by 3 pixels (X right, Y down the
    // picture; the fraction it was clicked with dropped) and derives the directions. Must run
    // after the pixel positions change, before converting.
    void ComputeAxisDirections();

    GraphValue PixelToValue(PixelPoint p) const;
    // A template only so that a braced pair such as {300, 225} still means a whole pixel.
    template <std::same_as<PixelPointF> Position>
    GraphValue PixelToValue(Position p) const
    {
        return PositionToValue(ConversionTerms(), p);
    }

    // No position when a value has no logarithm on a log axis (0 or less).
    std::optional<PixelPoint> ValueToPixel(double x, double y) const;
    // The same position with its fraction, not rounded to a pixel nor wrapped to 16 bits.
    std::optional<PixelPointF> ValueToPosition(double x, double y) const;

    // What both conversions take from the calibration alone, worked out once for many points.
    struct Terms {
        double x0, x1, rX; // origin and limit in axis units and their range
        double y0, y1, rY;
        // The origin's position beyond its whole pixel.
        double oFx, oFy;
        // The limit points' offsets from the origin (y up) and their determinant; exact for
        // whole-pixel positions.
        double Xx, Xy, Yx, Yy, det;
        // Parallel axes: each click is projected onto its axis direction instead.
        double dX, dY;  // the limit points' distances along their own directions
        double projDet; // never 0
        double nXx, nXy, nYy, nYx;
    };
    Terms ConversionTerms() const;
    GraphValue PixelToValue(const Terms &t, PixelPoint p) const;
    template <std::same_as<PixelPointF> Position>
    GraphValue PixelToValue(const Terms &t, Position p) const
    {
        return PositionToValue(t, p);
    }
    std::optional<PixelPoint> ValueToPixel(const Terms &t, double x, double y) const;
    std::optional<PixelPointF> ValueToPosition(const Terms &t, double x, double y) const;

private:
    GraphValue PositionToValue(const Terms &t, PixelPointF p) const;
    // The click's offset from the origin (y up) converted.
    GraphValue OffsetToValue(const Terms &t, double dx, double dy) const;
    // The value's offset from the origin (y up); none where a log axis has no logarithm.
    std::optional<PixelPointF> ValueToOffset(const Terms &t, double x, double y) const;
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

// The pixel whose square holds p (its centre rounded half up), keeping the low 16 bits as pixel
// positions do; 0 where p is beyond the 64-bit range or not a number.
inline PixelPoint WholePixel(PixelPointF p)
{
    return {TruncateTo16(std::floor(p.x + 0.5)), TruncateTo16(std::floor(p.y + 0.5))};
}

namespace axis_detail {

// A position as its whole pixel and the part beyond it, so that offsets between positions keep
// the 16-bit differences of their whole pixels.
struct SplitPosition {
    PixelPoint whole;
    double fx = 0.0, fy = 0.0;
};

inline double Beyond(double v)
{
    const double f = v - std::floor(v + 0.5);
    return std::isfinite(f) ? f : 0.0;
}

inline SplitPosition Split(PixelPointF p) { return {WholePixel(p), Beyond(p.x), Beyond(p.y)}; }

// The position a reference point was clicked at while it still belongs to its whole pixel.
inline PixelPointF ClickedOrCentre(PixelPoint whole, PixelPointF clicked)
{
    return WholePixel(clicked) == whole ? clicked : PixelCentre(whole);
}

inline double RightF(const SplitPosition &from, const SplitPosition &to)
{
    return static_cast<double>(Right(from.whole, to.whole)) + (to.fx - from.fx);
}

inline double UpF(const SplitPosition &from, const SplitPosition &to)
{
    return static_cast<double>(Up(from.whole, to.whole)) + (from.fy - to.fy);
}

} // namespace axis_detail

inline PixelPointF AxisCalibration::OriginPosition() const
{
    return axis_detail::ClickedOrCentre(originPixel, originClicked);
}

inline PixelPointF AxisCalibration::XLimitPosition() const
{
    return axis_detail::ClickedOrCentre(xLimitPixel, xLimitClicked);
}

inline PixelPointF AxisCalibration::YLimitPosition() const
{
    return axis_detail::ClickedOrCentre(yLimitPixel, yLimitClicked);
}

// Whole-pixel positions give whole offsets below 2^17, whose products and differences doubles
// hold exactly: the same numbers as integer arithmetic.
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
    const SplitPosition o = Split(OriginPosition());
    const SplitPosition xl = Split(XLimitPosition());
    const SplitPosition yl = Split(YLimitPosition());
    t.oFx = o.fx;
    t.oFy = o.fy;
    t.Xx = RightF(o, xl);
    t.Xy = UpF(o, xl);
    t.Yx = RightF(o, yl);
    t.Yy = UpF(o, yl);
    t.det = t.Xx * t.Yy - t.Xy * t.Yx;
    t.dX = cosX * t.Xx + sinX * t.Xy;
    t.dY = cosY * t.Yx + sinY * t.Yy;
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
inline GraphValue AxisCalibration::OffsetToValue(const Terms &t, double dx, double dy) const
{
    using namespace axis_detail;
    double s, r;
    if (t.det != 0.0) {
        s = (dx * t.Yy - dy * t.Yx) / t.det;
        r = (t.Xx * dy - t.Xy * dx) / t.det;
    } else {
        s = (cosX * dx + sinX * dy) / t.dX;
        r = (cosY * dx + sinY * dy) / t.dY;
    }
    const double u = s * t.rX + t.x0;
    const double v = r * t.rY + t.y0;
    return {FromAxisUnits(u, xLog), FromAxisUnits(v, yLog)};
}

inline GraphValue AxisCalibration::PixelToValue(const Terms &t, PixelPoint p) const
{
    using namespace axis_detail;
    return OffsetToValue(t, static_cast<double>(Right(originPixel, p)) - t.oFx,
                         static_cast<double>(Up(originPixel, p)) + t.oFy);
}

inline GraphValue AxisCalibration::PositionToValue(const Terms &t, PixelPointF p) const
{
    using namespace axis_detail;
    const SplitPosition at = Split(p);
    return OffsetToValue(t, static_cast<double>(Right(originPixel, at.whole)) + (at.fx - t.oFx),
                         static_cast<double>(Up(originPixel, at.whole)) + (t.oFy - at.fy));
}

inline std::optional<PixelPointF> AxisCalibration::ValueToOffset(const Terms &t, double x, double y) const
{
    using namespace axis_detail;
    if ((xLog && !(x > 0.0)) || (yLog && !(y > 0.0)))
        return std::nullopt;
    const double uX = AxisUnits(x, xLog) - t.x0;
    const double uY = AxisUnits(y, yLog) - t.y0;
    if (t.det != 0.0 && t.rX != 0.0 && t.rY != 0.0) {
        const double fx = uX / t.rX;
        const double fy = uY / t.rY;
        return PixelPointF{fx * t.Xx + fy * t.Yx, fx * t.Xy + fy * t.Yy};
    }
    return PixelPointF{(t.nXx * uX - t.nXy * uY) / t.projDet, (t.nYy * uY - t.nYx * uX) / t.projDet};
}

// Offsets are rounded half up from the origin's position and kept to 16 bits.
inline std::optional<PixelPoint> AxisCalibration::ValueToPixel(const Terms &t, double x, double y) const
{
    using namespace axis_detail;
    const std::optional<PixelPointF> o = ValueToOffset(t, x, y);
    if (!o)
        return std::nullopt;
    PixelPoint p;
    p.x = Wrap16(originPixel.x + TruncateTo16((t.oFx + o->x) + 0.5));
    p.y = Wrap16(originPixel.y - TruncateTo16((o->y - t.oFy) + 0.5));
    return p;
}

inline std::optional<PixelPointF> AxisCalibration::ValueToPosition(const Terms &t, double x, double y) const
{
    const std::optional<PixelPointF> o = ValueToOffset(t, x, y);
    if (!o)
        return std::nullopt;
    return PixelPointF{originPixel.x + (t.oFx + o->x), originPixel.y - (o->y - t.oFy)};
}

inline GraphValue AxisCalibration::PixelToValue(PixelPoint p) const { return PixelToValue(ConversionTerms(), p); }

inline std::optional<PixelPoint> AxisCalibration::ValueToPixel(double x, double y) const
{
    return ValueToPixel(ConversionTerms(), x, y);
}

inline std::optional<PixelPointF> AxisCalibration::ValueToPosition(double x, double y) const
{
    return ValueToPosition(ConversionTerms(), x, y);
}
