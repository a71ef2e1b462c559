/*
 * Converts sRGB colours to L*a*b* and measures the straight-line distance between two of them. A
 * colour goes from 8-bit levels to linear light, then to XYZ relative to the white point, then
 * through the cube-root curve.
 */
#include "extract/LabColor.h"

#include <array>
#include <cmath>

namespace {

// sRGB's transfer curve undone, one entry per 8-bit level.
const std::array<double, 256> &LinearLevels()
{
    // Built on the first call and kept, so that later conversions need no pow.
    static const std::array<double, 256> levels = [] {
        std::array<double, 256> v{};
        for (int i = 0; i < 256; ++i) {
            const double c = i / 255.0;
            v[std::size_t(i)] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        }
        return v;
    }();
    return levels;
}

double LabCurve(double t)
{
    constexpr double e = 216.0 / 24389.0;
    constexpr double k = 24389.0 / 27.0;
    // Both branches meet at e with the value 6/29; the straight part gives 16/116 at zero, which
    // makes L* 0 for black.
    return t > e ? std::cbrt(t) : (k * t + 16.0) / 116.0;
}

} // namespace

LabColor RgbToLab(std::uint32_t rgb)
{
    const auto &lin = LinearLevels();
    const double r = lin[(rgb >> 16) & 0xFF];
    const double g = lin[(rgb >> 8) & 0xFF];
    const double b = lin[rgb & 0xFF];
    const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
    const double fx = LabCurve(x), fy = LabCurve(y), fz = LabCurve(z);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

double LabDistance(const LabColor &p, const LabColor &q)
{
    const double dL = p.L - q.L, da = p.a - q.a, db = p.b - q.b;
    return std::sqrt(dL * dL + da * da + db * db);
}
