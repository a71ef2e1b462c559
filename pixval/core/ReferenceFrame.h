#pragma once

// The frame that converts between picture positions and graph values: the three-point
// calibration itself, or a map fitted over more reference points (affine or projective), with
// the residual of each point.

#include "core/AxisCalibration.h"
#include "core/PixelPoint.h"

#include <array>
#include <concepts>
#include <cstdint>
#include <optional>
#include <vector>

enum class FrameKind { ThreePoints, Affine, Perspective };

// A picture position the user clicked, with the graph values it stands for.
struct ReferencePoint {
    PixelPointF pixel;
    double x = 0.0;
    double y = 0.0;
};

class ReferenceFrame {
public:
    // Row-major 3 x 3: axis units (log10 of the value on a log axis) to picture positions, in
    // homogeneous coordinates.
    using Matrix = std::array<double, 9>;

    // The calibration's own conversion, to the bit.
    explicit ReferenceFrame(const AxisCalibration &calibration);
    // A fitted map; `toPixel` must be invertible.
    ReferenceFrame(FrameKind kind, const Matrix &toPixel, std::int16_t xLog, std::int16_t yLog);

    FrameKind Kind() const { return m_kind; }

    GraphValue PixelToValue(PixelPoint p) const;
    // A template only so that a braced pair such as {300, 225} still means a whole pixel.
    template <std::same_as<PixelPointF> Position>
    GraphValue PixelToValue(Position p) const
    {
        return PositionToValue(p);
    }
    // No position for a value with no logarithm on a log axis, or one beyond the horizon.
    std::optional<PixelPointF> ValueToPixelF(double x, double y) const;
    // The whole pixel, rounded as the calibration rounds for the three-point frame.
    std::optional<PixelPoint> ValueToPixel(double x, double y) const;

    // Distance in picture pixels between where the point was clicked and where this frame puts
    // its values; infinite when it puts them nowhere.
    double Residual(const ReferencePoint &point) const;

private:
    GraphValue PositionToValue(PixelPointF p) const;

    FrameKind m_kind;
    AxisCalibration m_calibration;
    AxisCalibration::Terms m_terms{};
    Matrix m_toPixel{};
    Matrix m_toValue{};
    std::int16_t m_xLog = 0;
    std::int16_t m_yLog = 0;
};

// The calibration's three points as reference points: the origin with both values, the X-axis
// limit with its X value and the origin's Y, the Y-axis limit with its Y value and the origin's X.
std::vector<ReferencePoint> CalibrationReferencePoints(const AxisCalibration &calibration);

struct ResidualSummary {
    double largest = 0.0;
    double rms = 0.0;
};
ResidualSummary SummarizeResiduals(const ReferenceFrame &frame, const std::vector<ReferencePoint> &points);
