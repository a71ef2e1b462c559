#include "core/WidgetToPicture.h"

#include "core/AxisCalibration.h"

#include <algorithm>
#include <cmath>

namespace {

std::int16_t PictureCoordinate16(double position, double scroll, Zoom zoom)
{
    return axis_detail::Wrap16(PictureCoordinate(position + scroll, zoom));
}

// Logical positions are device pixels divided by the ratio, which may round just below a whole
// device pixel.
constexpr double kDeviceRounding = 1e-6;
// How far inside its pixel's upper edge a clamped position stays, so that rounding it to a
// pixel cannot reach the next one.
constexpr double kInsideEdge = 1.0 / 4096;

double PicturePosition(double position, double scroll, Zoom zoom, double ratio)
{
    const std::int64_t whole = PictureCoordinate(position + scroll, zoom);
    const double wrapped = axis_detail::Wrap16(whole);
    if (zoom.num <= zoom.den || !(ratio > 0.0))
        return wrapped;
    const double z = zoom.Factor() * ratio;
    const double d = std::floor((position + scroll) * ratio + kDeviceRounding);
    const double centre = double(whole);
    // A device pixel across the edge of two picture pixels at a ratio such as 1.5 belongs to
    // the one the whole-pixel mapping gives.
    const double f = std::clamp((d + 0.5) / z - 0.5, centre - 0.5, centre + 0.5 - kInsideEdge);
    return wrapped + (f - centre);
}

} // namespace

PixelPoint WidgetToPicture(double x, double y, double scrollX, double scrollY, Zoom zoom)
{
    return {PictureCoordinate16(x, scrollX, zoom), PictureCoordinate16(y, scrollY, zoom)};
}

PixelPointF WidgetToPicturePosition(double x, double y, double scrollX, double scrollY, Zoom zoom,
                                    double devicePixelRatio)
{
    return {PicturePosition(x, scrollX, zoom, devicePixelRatio), PicturePosition(y, scrollY, zoom, devicePixelRatio)};
}
