/*
 * Checks that a reference frame built from the three calibration points alone behaves as the
 * calibration itself. A table of calibrations, from upright axes to degenerate ones, is run over a
 * grid of pixels and compared bit for bit. Positions between pixels have no calibration result to
 * compare with, so they are checked against the mean of their neighbours and by mapping back. The
 * last test checks the calibration points as reference points, with the values they carry and
 * their residuals.
 */
#include "core/FrameFit.h"
#include "core/ReferenceFrame.h"
#include "tests/support/MakeCalibration.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

struct CalibrationCase {
    const char *name;
    CalibrationPoints points;
};

// Two tests below pick entries by index, 1 for the sheared axes and 2 for the turned ones, so new
// entries belong at the end.
const CalibrationCase kCalibrations[] = {
    {"upright",
     {.origin = {100, 400}, .xLimit = {500, 400}, .yLimit = {100, 50}, .xLimitValue = 10, .yLimitValue = 100}},
    {"sheared",
     {.origin = {100, 400}, .xLimit = {500, 380}, .yLimit = {120, 50}, .xLimitValue = 10, .yLimitValue = 100}},
    {"turned",
     {.origin = {100, 400},
      .xLimit = {500, 100},
      .yLimit = {-200, 0},
      .originX = -3,
      .originY = 7,
      .xLimitValue = 0.25,
      .yLimitValue = -40}},
    {"log-log",
     {.origin = {40, 300},
      .xLimit = {340, 290},
      .yLimit = {45, 20},
      .originX = 1,
      .originY = 0.01,
      .xLimitValue = 1e4,
      .yLimitValue = 100,
      .xLog = 1,
      .yLog = 1}},
    // Both limits on one line through the origin: the calibration projects onto each direction.
    {"parallel axes",
     {.origin = {100, 100}, .xLimit = {200, 200}, .yLimit = {300, 300}, .xLimitValue = 1, .yLimitValue = 2}},
    // Limits clicked on the origin, moved 3 pixels by the calibration.
    {"limits on the origin",
     {.origin = {50, 60}, .xLimit = {50, 60}, .yLimit = {50, 60}, .xLimitValue = 3, .yLimitValue = 9}},
};

// Stricter than ==: 0 and -0 differ, while two NaNs with the same bits match.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(ReferenceFrame, ThreePointFrameIsTheCalibrationToTheBit)
{
    for (const CalibrationCase &c : kCalibrations) {
        SCOPED_TRACE(c.name);
        const AxisCalibration cal = MakeCalibration(c.points);
        // Whatever fit is chosen, no added point leaves the calibration in use.
        for (FrameKind choice : {FrameKind::ThreePoints, FrameKind::Affine, FrameKind::Perspective}) {
            const ChosenFrame chosen = ChooseFrame(cal, {}, choice, PictureSize{600, 500});
            ASSERT_EQ(chosen.frame.Kind(), FrameKind::ThreePoints);
            // The grid runs past the 600 x 500 picture on each side, with negative coordinates
            // too, because the frame must agree with the calibration there as well.
            for (int py = -20; py < 520; py += 7)
                for (int px = -250; px < 620; px += 11) {
                    const PixelPoint p{static_cast<std::int16_t>(px), static_cast<std::int16_t>(py)};
                    const GraphValue want = cal.PixelToValue(p);
                    const GraphValue got = chosen.frame.PixelToValue(p);
                    const GraphValue gotF =
                        chosen.frame.PixelToValue(PixelPointF{static_cast<double>(px), static_cast<double>(py)});
                    ASSERT_TRUE(SameBits(got.x, want.x) && SameBits(got.y, want.y)) << px << ", " << py;
                    ASSERT_TRUE(SameBits(gotF.x, want.x) && SameBits(gotF.y, want.y)) << px << ", " << py;
                    // Compared with the calibration's own inverse and not with p: with parallel
                    // axes or after rounding, the way back need not end on the starting pixel.
                    ASSERT_EQ(chosen.frame.ValueToPixel(want.x, want.y), cal.ValueToPixel(want.x, want.y));
                }
        }
    }
}

TEST(ReferenceFrame, ThreePointFrameBetweenPixelsFollowsTheCalibrationsLines)
{
    // The sheared entry has linear axes, so the value halfway between two pixels is the mean of
    // their values. On the log-log entry that would not hold.
    const AxisCalibration cal = MakeCalibration(kCalibrations[1].points);
    const ReferenceFrame frame(cal);
    for (int px = 90; px < 520; px += 37) {
        const PixelPoint a{static_cast<std::int16_t>(px), 230}, b{static_cast<std::int16_t>(px + 1), 230};
        const GraphValue va = cal.PixelToValue(a), vb = cal.PixelToValue(b);
        const GraphValue mid = frame.PixelToValue(PixelPointF{px + 0.5, 230.0});
        EXPECT_NEAR(mid.x, (va.x + vb.x) / 2, 1e-12);
        EXPECT_NEAR(mid.y, (va.y + vb.y) / 2, 1e-12);
        // This inverse must keep the fraction: a result rounded to whole pixels would miss px +
        // 0.5 by half a pixel.
        const auto back = frame.ValueToPixelF(mid.x, mid.y);
        ASSERT_TRUE(back.has_value());
        EXPECT_NEAR(back->x, px + 0.5, 1e-9);
        EXPECT_NEAR(back->y, 230.0, 1e-9);
    }
}

TEST(ReferenceFrame, CalibrationPointsCarryTheValuesTheFrameMeans)
{
    const AxisCalibration cal = MakeCalibration(kCalibrations[2].points);
    const std::vector<ReferencePoint> points = CalibrationReferencePoints(cal);
    ASSERT_EQ(points.size(), 3u);
    // The order is origin, X limit, Y limit. Each limit gives one value itself and takes the other
    // from the origin: the X limit is (0.25, 7), the Y limit (-3, -40).
    EXPECT_EQ(points[1].pixel.x, 500.0);
    EXPECT_EQ(points[1].x, 0.25);
    EXPECT_EQ(points[1].y, 7.0);
    EXPECT_EQ(points[2].pixel.y, 0.0);
    EXPECT_EQ(points[2].x, -3.0);
    EXPECT_EQ(points[2].y, -40.0);
    const ReferenceFrame frame(cal);
    const ResidualSummary s = SummarizeResiduals(frame, points);
    EXPECT_LT(s.largest, 1e-9);
}

} // namespace
