#include "core/ZoomAnchor.h"

#include <algorithm>
#include <cmath>

std::int64_t AnchoredScroll(double widgetPos, std::int64_t scroll, Zoom from, Zoom to, std::int64_t contentLength,
                            std::int64_t viewportLength)
{
    // The picture position under the point, exactly as a fraction: (widgetPos + scroll) / from.
    const double picture = (widgetPos + double(scroll)) * from.den / from.num;
    // Its screen pixel at the new zoom; the point's own whole pixel goes onto it, so the point's
    // fraction keeps it inside that screen pixel and therefore inside the picture pixel's square.
    const auto target = std::int64_t(std::floor(picture * to.num / to.den));
    const std::int64_t wanted = target - std::int64_t(std::floor(widgetPos));
    return std::clamp<std::int64_t>(wanted, 0, std::max<std::int64_t>(contentLength - viewportLength, 0));
}
