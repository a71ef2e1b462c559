#pragma once

#include "core/AxisCalibration.h"

#include <optional>

// The part of the picture searched, and frame coordinates over it: a position is origin +
// s * (X limit - origin) + t * (Y limit - origin). The frame's region is s >= 0 and t >= 0 (the
// parallelogram of the reference points, open towards the picture's far edges), with half a
// pixel to spare so that a marker on an axis is not cut; the whole picture is every pixel.
class CFrameRegion {
public:
    // Nothing when the reference points do not span a frame (on one line).
    static std::optional<CFrameRegion> Make(const AxisCalibration &calibration, int width, int height,
                                            bool wholePicture);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // The pixels [x0, x1) of row y inside the region; x0 >= x1 when none.
    void RowSpan(int y, int &x0, int &x1) const;
    bool Contains(double x, double y) const;

    PixelPointF FromFrame(double s, double t) const;
    void ToFrame(PixelPointF p, double &s, double &t) const;
    // The picture vectors of one unit of s and of t.
    PixelPointF AxisX() const { return m_ax; }
    PixelPointF AxisY() const { return m_ay; }
    // The range of s over the region's corners.
    void SRange(double &sMin, double &sMax) const;

private:
    CFrameRegion() = default;

    PixelPointF m_origin, m_ax, m_ay;
    double m_det = 0.0;
    double m_sMin = 0.0, m_tMin = 0.0;
    bool m_whole = false;
    int m_width = 0, m_height = 0;
};
