#include "extract/ColorMatch.h"

#include <algorithm>
#include <cmath>

CColorMatch::CColorMatch(std::uint32_t ink, std::uint32_t background, double tolerance)
    : m_inkRgb(ink & 0xFFFFFFu), m_backgroundRgb(background & 0xFFFFFFu), m_ink(RgbToLab(m_inkRgb)),
      m_tolerance(std::clamp(tolerance, 0.0, 100.0)), m_cache(std::size_t(1) << kCacheBits, kEmpty),
      m_shareCache(std::size_t(1) << kCacheBits, kEmpty)
{
}

namespace {

// Below this difference in luma between ink and background, the share is read off the colour as
// a whole; above it off the luma alone, which compressed pictures keep sharper than the colour
// (JPEG halves the colour's resolution). Luma of the encoded values, not lightness: drawing
// programs blend edges in encoded values, so the luma of an edge grows in step with its ink.
constexpr double kLumaContrast = 25.0;
// How far off the line from background to ink, in tolerances, a faint edge may lie: JPEG blurs
// the colour of edges far more than their luma.
constexpr double kFringeSlack = 2.0;

struct Rgb {
    double r, g, b;
};

Rgb Channels(std::uint32_t rgb) { return {double((rgb >> 16) & 0xFF), double((rgb >> 8) & 0xFF), double(rgb & 0xFF)}; }

double Luma(const Rgb &c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; }

} // namespace

double CColorMatch::ShareOf(std::uint32_t rgb, double &offLine) const
{
    const Rgb c = Channels(rgb), ink = Channels(m_inkRgb), bg = Channels(m_backgroundRgb);
    const Rgb d{ink.r - bg.r, ink.g - bg.g, ink.b - bg.b};
    const double span = d.r * d.r + d.g * d.g + d.b * d.b;
    if (span < 1e-9) {
        offLine = LabDistance(RgbToLab(rgb), m_ink);
        return 1.0;
    }
    const double lumaSpan = Luma(ink) - Luma(bg);
    const double share = std::abs(lumaSpan) >= kLumaContrast
                             ? (Luma(c) - Luma(bg)) / lumaSpan
                             : ((c.r - bg.r) * d.r + (c.g - bg.g) * d.g + (c.b - bg.b) * d.b) / span;
    const double t = std::clamp(share, 0.0, 1.0);
    auto level = [](double v) { return std::uint32_t(std::clamp(std::lround(v), 0L, 255L)); };
    const std::uint32_t onLine = (level(bg.r + t * d.r) << 16) | (level(bg.g + t * d.g) << 8) | level(bg.b + t * d.b);
    offLine = LabDistance(RgbToLab(rgb), RgbToLab(onLine));
    return share;
}

int CColorMatch::Compute(std::uint32_t rgb) const
{
    const LabColor c = RgbToLab(rgb & 0xFFFFFFu);
    if (LabDistance(c, m_ink) > m_tolerance)
        return 0;
    double offLine;
    const double share = ShareOf(rgb, offLine);
    return std::clamp(int(std::lround(share * kFullWeight)), 1, kFullWeight);
}

int CColorMatch::ComputeShare(std::uint32_t rgb) const
{
    double offLine;
    const double share = ShareOf(rgb & 0xFFFFFFu, offLine);
    if (offLine > kFringeSlack * m_tolerance)
        return 0;
    return std::clamp(int(std::lround(share * kFullWeight)), 0, kFullWeight);
}
