/*
 * Scans the points once, comparing squared distances in 64-bit integers, so no square root is
 * needed.
 */
#include "core/NearestMark.h"

#include <cmath>
#include <cstdint>

std::optional<std::size_t> NearestDataMark(const std::vector<std::optional<PixelPoint>> &points, double pointerX,
                                           double pointerY, Zoom zoom, int radius)
{
    // Floor before the cast: -0.5 lies in pixel -1, but truncation would give 0.
    const auto px = static_cast<std::int64_t>(std::floor(pointerX));
    const auto py = static_cast<std::int64_t>(std::floor(pointerY));
    const std::int64_t limit = std::int64_t(radius) * radius;
    std::optional<std::size_t> nearest;
    std::int64_t best = limit + 1;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!points[i])
            continue;
        const std::int64_t dx = MarkCentre(points[i]->x, zoom) - px;
        const std::int64_t dy = MarkCentre(points[i]->y, zoom) - py;
        const std::int64_t d = dx * dx + dy * dy;
        // Accepting equality lets the later index win ties; at radius 8, offset (8, 0) gives 64
        // and counts, (6, 6) gives 72 and doesn't.
        if (d <= best && d <= limit) {
            best = d;
            nearest = i;
        }
    }
    return nearest;
}
