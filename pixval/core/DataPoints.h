#pragma once

#include "core/PixelPoint.h"
#include "core/PointsTable.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

class ReferenceFrame;

// Counts and indices of points are signed 16-bit: a document holds at most this many.
inline constexpr std::size_t kMaxDataPoints = 32767;

enum class AppendResult { Added, TooManyPoints, OutOfMemory };

// The digitized points: each one's graph values, the pixel its mark goes on and where it was
// clicked. The four lists always have the same length; every change goes through here.
class DataPoints {
public:
    const std::vector<double> &XValues() const { return m_xValues; }
    const std::vector<double> &YValues() const { return m_yValues; }
    // No position for a point whose value has no logarithm on a log axis (edited to 0 or less):
    // it keeps its values and gets no mark.
    const std::vector<std::optional<PixelPoint>> &PixelPoints() const { return m_pixelPoints; }
    // Where each point was clicked, with the fraction a zoomed click keeps; after an edit, the
    // position its values give. None for a point given without one.
    const std::vector<std::optional<PixelPointF>> &ClickedPoints() const { return m_clickedPoints; }
    std::size_t Size() const { return m_xValues.size(); }
    bool Empty() const { return m_xValues.empty(); }

    // Appends one point, or nothing: beyond kMaxDataPoints, or when memory runs out.
    AppendResult Append(double x, double y, std::optional<PixelPoint> pixel,
                        std::optional<PixelPointF> clicked = std::nullopt);
    // False when there is no point i.
    bool Remove(std::size_t i);
    void Clear();
    // New values (the shorter list decides the count), with no positions until rebuilt.
    void SetValues(std::vector<double> xValues, std::vector<double> yValues);
    // New values for point i, its positions kept; false when there is no point i.
    bool SetValue(std::size_t i, double x, double y);

    // Both positions of every point anew from its values.
    void RebuildPositions(const ReferenceFrame &frame);
    // The values of every point anew from where it was clicked; a point with no clicked position
    // keeps its values.
    void RecomputeValues(const ReferenceFrame &frame);

    // The data file's text and the table's, one line per point.
    std::string DataFileText() const;
    std::string TableText(TableSeparator separator) const;

private:
    std::vector<double> m_xValues;
    std::vector<double> m_yValues;
    std::vector<std::optional<PixelPoint>> m_pixelPoints;
    std::vector<std::optional<PixelPointF>> m_clickedPoints;
};
