#include "core/WidgetToPicture.h"

#include "core/AxisCalibration.h"

namespace {

std::int16_t PictureCoordinate16(double position, double scroll, Zoom zoom)
{
    return axis_detail::Wrap16(PictureCoordinate(position + scroll, zoom));
}

} // namespace

PixelPoint WidgetToPicture(double x, double y, double scrollX, double scrollY, Zoom zoom)
{
    return {PictureCoordinate16(x, scrollX, zoom), PictureCoordinate16(y, scrollY, zoom)};
}
