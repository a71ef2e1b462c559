/*
 * Converts between picture positions and graph values in one of two ways, chosen by the frame's
 * kind. A three-point frame hands each conversion to its calibration, with terms computed once in
 * the constructor. A fitted frame multiplies axis units by a 3 x 3 matrix and divides by the third
 * homogeneous coordinate, and uses the inverse matrix for the way back. Residuals are measured in
 * the value-to-pixel direction, and the summary is built from them.
 */
#include "core/ReferenceFrame.h"

#include <cmath>
#include <limits>

using axis_detail::AxisUnits;
using axis_detail::FromAxisUnits;

namespace {

using Matrix = ReferenceFrame::Matrix;

std::optional<Matrix> Inverse(const Matrix &m)
{
    // The first row's cofactors serve twice: they give the determinant and, divided by it, the
    // first column of the inverse.
    const double c00 = m[4] * m[8] - m[5] * m[7];
    const double c01 = m[5] * m[6] - m[3] * m[8];
    const double c02 = m[3] * m[7] - m[4] * m[6];
    const double det = m[0] * c00 + m[1] * c01 + m[2] * c02;
    if (!std::isfinite(det) || det == 0.0)
        return std::nullopt;
    const double k = 1.0 / det;
    return Matrix{c00 * k, (m[2] * m[7] - m[1] * m[8]) * k, (m[1] * m[5] - m[2] * m[4]) * k,
                  c01 * k, (m[0] * m[8] - m[2] * m[6]) * k, (m[2] * m[3] - m[0] * m[5]) * k,
                  c02 * k, (m[1] * m[6] - m[0] * m[7]) * k, (m[0] * m[4] - m[1] * m[3]) * k};
}

} // namespace

ReferenceFrame::ReferenceFrame(const AxisCalibration &calibration)
    : m_kind(FrameKind::ThreePoints), m_calibration(calibration), m_terms(calibration.ConversionTerms()),
      m_xLog(calibration.xLog), m_yLog(calibration.yLog)
{
}

ReferenceFrame::ReferenceFrame(FrameKind kind, const Matrix &toPixel, std::int16_t xLog, std::int16_t yLog)
    : m_kind(kind), m_toPixel(toPixel), m_xLog(xLog), m_yLog(yLog)
{
    m_toValue = Inverse(toPixel).value_or(Matrix{});
}

GraphValue ReferenceFrame::PixelToValue(PixelPoint p) const
{
    if (m_kind == FrameKind::ThreePoints)
        return m_calibration.PixelToValue(m_terms, p);
    return PositionToValue(PixelCentre(p));
}

GraphValue ReferenceFrame::PositionToValue(PixelPointF p) const
{
    if (m_kind == FrameKind::ThreePoints)
        return m_calibration.PixelToValue(m_terms, p);
    const Matrix &m = m_toValue;
    // With a last row of 0, 0, 1 this divisor is 1 and the map is affine; otherwise it changes
    // with the position, which makes the perspective.
    const double w = m[6] * p.x + m[7] * p.y + m[8];
    const double u = (m[0] * p.x + m[1] * p.y + m[2]) / w;
    const double v = (m[3] * p.x + m[4] * p.y + m[5]) / w;
    return {FromAxisUnits(u, m_xLog), FromAxisUnits(v, m_yLog)};
}

std::optional<PixelPointF> ReferenceFrame::ValueToPixelF(double x, double y) const
{
    if (m_kind == FrameKind::ThreePoints)
        return m_calibration.ValueToPosition(m_terms, x, y);
    // Written as !(x > 0.0) so that NaN is refused together with zero and negative values.
    if ((m_xLog && !(x > 0.0)) || (m_yLog && !(y > 0.0)))
        return std::nullopt;
    const double u = AxisUnits(x, m_xLog), v = AxisUnits(y, m_yLog);
    const Matrix &m = m_toPixel;
    // A fitted frame's matrix is scaled so that the picture's side of the horizon has w > 0.
    const double w = m[6] * u + m[7] * v + m[8];
    // At w = 0 the point is on the horizon, and below it the division would give a mirrored
    // position; NaN fails this test too.
    if (!(w > 0.0))
        return std::nullopt;
    const PixelPointF p{(m[0] * u + m[1] * v + m[2]) / w, (m[3] * u + m[4] * v + m[5]) / w};
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
        return std::nullopt;
    return p;
}

std::optional<PixelPoint> ReferenceFrame::ValueToPixel(double x, double y) const
{
    if (m_kind == FrameKind::ThreePoints)
        return m_calibration.ValueToPixel(m_terms, x, y);
    const auto p = ValueToPixelF(x, y);
    if (!p)
        return std::nullopt;
    return WholePixel(*p);
}

double ReferenceFrame::Residual(const ReferencePoint &point) const
{
    const auto p = ValueToPixelF(point.x, point.y);
    if (!p)
        return std::numeric_limits<double>::infinity();
    return std::hypot(p->x - point.pixel.x, p->y - point.pixel.y);
}

std::vector<ReferencePoint> CalibrationReferencePoints(const AxisCalibration &c)
{
    return {{c.OriginPosition(), c.originX, c.originY},
            {c.XLimitPosition(), c.xLimitValue, c.originY},
            {c.YLimitPosition(), c.originX, c.yLimitValue}};
}

ResidualSummary SummarizeResiduals(const ReferenceFrame &frame, const std::vector<ReferencePoint> &points)
{
    ResidualSummary s;
    double squares = 0.0;
    for (const ReferencePoint &p : points) {
        // A point the frame cannot place has an infinite residual, which makes both the largest
        // and the rms infinite.
        const double r = frame.Residual(p);
        s.largest = std::max(s.largest, r);
        squares += r * r;
    }
    // An empty list keeps the rms at 0 instead of dividing by zero. Residuals 3 and 4 give sqrt(25
    // / 2), about 3.54.
    if (!points.empty())
        s.rms = std::sqrt(squares / static_cast<double>(points.size()));
    return s;
}
