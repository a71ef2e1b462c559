#include "core/WidgetToPicture.h"

#include "core/AxisCalibration.h"

#include <cmath>

namespace {

std::int16_t FloorTo16(double position, double scroll, double zoom)
{
    return TruncateTo16(std::floor((position + scroll) / zoom));
}

} // namespace

PixelPoint WidgetToPicture(double x, double y, double scrollX, double scrollY, double zoom)
{
    return {FloorTo16(x, scrollX, zoom), FloorTo16(y, scrollY, zoom)};
}
