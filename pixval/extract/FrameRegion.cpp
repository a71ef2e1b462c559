/*
 * Maps between picture pixels and frame coordinates (s, t), and tells which pixels belong to the
 * searched region. Make derives the axis vectors, their determinant and the half-pixel margins
 * once; the other methods only read them. Contains tests a single position, while RowSpan solves
 * the same two inequalities for a whole row, so a change to one must be matched in the other.
 */
#include "extract/FrameRegion.h"

#include <algorithm>
#include <cmath>
#include <limits>

std::optional<CFrameRegion> CFrameRegion::Make(const AxisCalibration &calibration, int width, int height,
                                               bool wholePicture)
{
    CFrameRegion r;
    r.m_origin = calibration.OriginPosition();
    const PixelPointF x = calibration.XLimitPosition(), y = calibration.YLimitPosition();
    r.m_ax = {x.x - r.m_origin.x, x.y - r.m_origin.y};
    r.m_ay = {y.x - r.m_origin.x, y.y - r.m_origin.y};
    // The signed area of the parallelogram on the two axes. ToFrame divides by it, so a value near
    // zero, from reference points on one line, is refused below.
    r.m_det = r.m_ax.x * r.m_ay.y - r.m_ax.y * r.m_ay.x;
    r.m_whole = wholePicture;
    r.m_width = std::max(width, 0);
    r.m_height = std::max(height, 0);
    if (std::abs(r.m_det) < 1e-9)
        return std::nullopt;
    // Half a pixel measured across each axis.
    r.m_sMin = -0.5 * std::hypot(r.m_ay.x, r.m_ay.y) / std::abs(r.m_det);
    // With upright axes 90 and 70 pixels long this is -0.5 * 90 / 6300 = -0.5 / 70, half a pixel
    // along Y.
    r.m_tMin = -0.5 * std::hypot(r.m_ax.x, r.m_ax.y) / std::abs(r.m_det);
    return r;
}

PixelPointF CFrameRegion::FromFrame(double s, double t) const
{
    return {m_origin.x + s * m_ax.x + t * m_ay.x, m_origin.y + s * m_ax.y + t * m_ay.y};
}

void CFrameRegion::ToFrame(PixelPointF p, double &s, double &t) const
{
    const double dx = p.x - m_origin.x, dy = p.y - m_origin.y;
    s = (dx * m_ay.y - dy * m_ay.x) / m_det;
    t = (m_ax.x * dy - m_ax.y * dx) / m_det;
}

bool CFrameRegion::Contains(double x, double y) const
{
    // Pixel centres lie on whole coordinates, so the picture reaches half a pixel beyond its first
    // and last centres.
    if (!(x > -0.5 && y > -0.5 && x < m_width - 0.5 && y < m_height - 0.5))
        return false;
    if (m_whole)
        return true;
    double s, t;
    ToFrame({x, y}, s, t);
    return s >= m_sMin && t >= m_tMin;
}

namespace {

// Narrows [lo, hi] to the x where a * x + b >= 0.
void KeepAtLeast(double a, double b, double &lo, double &hi)
{
    // Dividing by a negative a turns the inequality round, so it bounds hi instead of lo. With a
    // at zero, x has no influence and a negative b empties the interval.
    if (a > 0)
        lo = std::max(lo, -b / a);
    else if (a < 0)
        hi = std::min(hi, -b / a);
    else if (b < 0)
        hi = lo - 1;
}

} // namespace

void CFrameRegion::RowSpan(int y, int &x0, int &x1) const
{
    x0 = 0;
    x1 = m_width;
    if (m_whole || y < 0 || y >= m_height)
        return;
    double lo = 0, hi = m_width - 1;
    const double dy = y - m_origin.y;
    // s = (dx * ay.y - dy * ay.x) / det, t = (ax.x * dy - ax.y * dx) / det, dx = x - origin.x.
    const double sa = m_ay.y / m_det, sb = (-m_origin.x * m_ay.y - dy * m_ay.x) / m_det - m_sMin;
    // Along one row s and t are linear in x, so each limit becomes a * x + b >= 0 with the margin
    // already taken into b.
    const double ta = -m_ax.y / m_det, tb = (m_ax.x * dy + m_origin.x * m_ax.y) / m_det - m_tMin;
    KeepAtLeast(sa, sb, lo, hi);
    KeepAtLeast(ta, tb, lo, hi);
    if (!(lo <= hi)) {
        x1 = 0;
        return;
    }
    // The 1e-9 keeps a pixel whose bound rounding has pushed just past it: 10.0000000001 still
    // starts at 10. Clamping comes before the cast because a nearly level edge can give a bound
    // too large for int.
    x0 = int(std::clamp(std::ceil(lo - 1e-9), 0.0, double(m_width)));
    x1 = int(std::clamp(std::floor(hi + 1e-9) + 1, 0.0, double(m_width)));
}

void CFrameRegion::SRange(double &sMin, double &sMax) const
{
    sMin = std::numeric_limits<double>::infinity();
    sMax = -sMin;
    // s is linear over the picture, so its extremes lie at the corners of the rectangle.
    for (const PixelPointF corner : {PixelPointF{-0.5, -0.5}, PixelPointF{m_width - 0.5, -0.5},
                                     PixelPointF{-0.5, m_height - 0.5}, PixelPointF{m_width - 0.5, m_height - 0.5}}) {
        double s, t;
        ToFrame(corner, s, t);
        sMin = std::min(sMin, s);
        sMax = std::max(sMax, s);
    }
    if (!m_whole)
        sMin = std::max(sMin, m_sMin);
}
