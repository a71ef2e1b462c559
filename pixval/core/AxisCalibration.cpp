#include "core/AxisCalibration.h"

#include <cmath>

namespace {

// Offsets in the frame whose y axis points up.
double Right(PixelPoint from, PixelPoint to)
{
    return static_cast<double>(to.x - from.x);
}

double Up(PixelPoint from, PixelPoint to)
{
    return static_cast<double>(from.y - to.y);
}

double AxisUnits(double v, std::int16_t log)
{
    return log ? std::log10(v) : v;
}

double FromAxisUnits(double u, std::int16_t log)
{
    return log ? std::pow(10.0, u) : u;
}

std::int16_t Wrap16(long long v)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<unsigned long long>(v) & 0xFFFFu));
}

} // namespace

std::int16_t TruncateTo16(double v)
{
    constexpr double limit = 9223372036854775808.0; // 2^63
    if (!(v > -limit && v < limit))
        return 0;
    return Wrap16(static_cast<long long>(v));
}

void AxisCalibration::ComputeAxisDirections()
{
    if (xLimitPixel == originPixel)
        xLimitPixel.x = Wrap16(originPixel.x + 3);
    const double aX = std::atan2(Up(originPixel, xLimitPixel), Right(originPixel, xLimitPixel));
    cosX = std::cos(aX);
    sinX = std::sin(aX);

    if (yLimitPixel == originPixel)
        yLimitPixel.y = Wrap16(originPixel.y + 3);
    const double aY = std::atan2(Up(originPixel, yLimitPixel), Right(originPixel, yLimitPixel));
    cosY = std::cos(aY);
    sinY = std::sin(aY);
}

GraphValue AxisCalibration::PixelToValue(PixelPoint p) const
{
    const double dx = Right(originPixel, p);
    const double dy = Up(originPixel, p);

    const double x0 = AxisUnits(originX, xLog);
    const double x1 = AxisUnits(xLimitValue, xLog);
    const double nX = cosX * dx + sinX * dy;
    const double dX = cosX * Right(originPixel, xLimitPixel) + sinX * Up(originPixel, xLimitPixel);
    const double u = nX / dX * (x1 - x0) + x0;

    const double y0 = AxisUnits(originY, yLog);
    const double y1 = AxisUnits(yLimitValue, yLog);
    const double nY = cosY * dx + sinY * dy;
    const double dY = cosY * Right(originPixel, yLimitPixel) + sinY * Up(originPixel, yLimitPixel);
    const double v = nY / dY * (y1 - y0) + y0;

    return {FromAxisUnits(u, xLog), FromAxisUnits(v, yLog)};
}

std::optional<PixelPoint> AxisCalibration::ValueToPixel(double x, double y) const
{
    if ((xLog && !(x > 0.0)) || (yLog && !(y > 0.0)))
        return std::nullopt;

    const double rX = AxisUnits(xLimitValue, xLog) - AxisUnits(originX, xLog);
    const double uX = AxisUnits(x, xLog) - AxisUnits(originX, xLog);
    const double rY = AxisUnits(yLimitValue, yLog) - AxisUnits(originY, yLog);
    const double uY = AxisUnits(y, yLog) - AxisUnits(originY, yLog);

    const double Xx = Right(originPixel, xLimitPixel);
    const double Xy = Up(originPixel, xLimitPixel);
    const double Yx = Right(originPixel, yLimitPixel);
    const double Yy = Up(originPixel, yLimitPixel);
    const double DX = cosX * Xx + sinX * Xy;
    const double DY = cosY * Yx + sinY * Yy;

    double det = (cosX * sinY - sinX * cosY) * rY * rX;
    if (det == 0.0)
        det = 0.000001;
    const double NX = sinY * DX * rY * uX - sinX * DY * rX * uY;
    const double NY = cosX * DY * rX * uY - cosY * DX * rY * uX;

    PixelPoint p;
    p.x = Wrap16(originPixel.x + TruncateTo16(NX / det + 0.5));
    p.y = Wrap16(originPixel.y - TruncateTo16(NY / det + 0.5));
    return p;
}
