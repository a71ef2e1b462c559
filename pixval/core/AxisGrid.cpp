#include "core/AxisGrid.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

std::vector<double> LinearValues(double from, double to)
{
    std::vector<double> values;
    for (int k = 0; k <= 10; ++k)
        values.push_back(k == 10 ? to : from + (to - from) * k / 10.0);
    return values;
}

std::vector<double> DecadeValues(double from, double to)
{
    const double low = std::min(from, to), high = std::max(from, to);
    const double logLow = std::log10(low), logHigh = std::log10(high);
    // A value that prints as the range's end counts as inside it.
    const double slack = 1e-9;
    const bool fine = logHigh - logLow < 2.0;
    std::vector<double> values;
    for (auto d = int(std::floor(logLow - slack)); d <= int(std::floor(logHigh + slack)); ++d) {
        for (int m = 1; m <= (fine ? 9 : 1); ++m) {
            const double v = m * std::pow(10.0, d);
            const double lv = std::log10(v);
            if (lv >= logLow - slack && lv <= logHigh + slack)
                values.push_back(v);
        }
    }
    return values;
}

// The part of the line through a and b inside [0, w - 1] x [0, h - 1], if any (Liang-Barsky on
// the unbounded line).
std::optional<GridLine> ClipLine(double ax, double ay, double bx, double by, int w, int h)
{
    const double dx = bx - ax, dy = by - ay;
    double t0 = -INFINITY, t1 = INFINITY;
    auto edge = [&](double p, double q) {
        // p * t <= q must hold.
        if (p == 0.0)
            return q >= 0.0;
        const double t = q / p;
        if (p < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        return true;
    };
    const double right = w - 1, bottom = h - 1;
    if (!edge(-dx, ax) || !edge(dx, right - ax) || !edge(-dy, ay) || !edge(dy, bottom - ay) || t0 > t1)
        return std::nullopt;
    // The ends lie on the edges; rounding must not put them a hair outside.
    auto x = [&](double t) { return std::clamp(ax + t * dx, 0.0, right); };
    auto y = [&](double t) { return std::clamp(ay + t * dy, 0.0, bottom); };
    return GridLine{x(t0), y(t0), x(t1), y(t1)};
}

template <typename Place>
std::vector<GridLine> Lines(const std::vector<double> &values, Place place, int w, int h)
{
    std::vector<GridLine> lines;
    for (double v : values) {
        const auto [a, b] = place(v);
        if (!a || !b || *a == *b)
            continue;
        if (auto line = ClipLine(a->x, a->y, b->x, b->y, w, h))
            lines.push_back(*line);
    }
    return lines;
}

} // namespace

std::vector<double> AxisGridValues(double originValue, double limitValue, bool log)
{
    if (!log)
        return LinearValues(originValue, limitValue);
    if (!(originValue > 0.0) || !(limitValue > 0.0))
        return {};
    return DecadeValues(originValue, limitValue);
}

AxisGridLines MakeAxisGrid(const AxisCalibration &c, int pictureWidth, int pictureHeight)
{
    return MakeAxisGrid(c, ReferenceFrame(c), pictureWidth, pictureHeight);
}

AxisGridLines MakeAxisGrid(const AxisCalibration &c, const ReferenceFrame &frame, int pictureWidth, int pictureHeight)
{
    AxisGridLines grid;
    // With a zero range every line of that axis is the same and the other axis has no direction.
    if (pictureWidth <= 0 || pictureHeight <= 0 || c.originX == c.xLimitValue || c.originY == c.yLimitValue)
        return grid;
    // A line of constant X runs through its points at the two Y reference values, and the other
    // way round: the two ends of the frame are far apart, so the rounding of a placed pixel
    // hardly turns the line.
    auto constantX = [&](double x) {
        return std::pair{frame.ValueToPixel(x, c.originY), frame.ValueToPixel(x, c.yLimitValue)};
    };
    auto constantY = [&](double y) {
        return std::pair{frame.ValueToPixel(c.originX, y), frame.ValueToPixel(c.xLimitValue, y)};
    };
    grid.constantX =
        Lines(AxisGridValues(c.originX, c.xLimitValue, c.xLog != 0), constantX, pictureWidth, pictureHeight);
    grid.constantY =
        Lines(AxisGridValues(c.originY, c.yLimitValue, c.yLog != 0), constantY, pictureWidth, pictureHeight);
    return grid;
}
