// Curves drawn from known functions: a point at each X step where the curve is, on the curve.
#include "extract/FindPoints.h"
#include "tests/support/plots/DrawnPlot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

const QColor kBlue(30, 60, 200);
const QColor kRed(210, 40, 30);

// Stays between 15 and 85, and over X 0 ... 10 passes through more than one full period, so
// rising, falling and flat parts are all met.
double Wave(double x) { return 50 + 35 * std::sin(x * 0.9); }

// One drawn curve and what is expected of it. With minPoints or maxPoints at 0 the count from
// StepsInside takes its place, so a case that sets neither demands exactly that many points.
struct CurveCase {
    const char *name;
    std::function<double(double)> f;
    std::vector<std::pair<double, double>> pieces; // X intervals drawn
    int bits = 24;
    double dash = 0;     // dash length in pixels
    int jpegQuality = 0; // 0: not compressed
    double degrees = 0;
    bool yLog = false;
    bool crossing = false; // a red curve drawn over the blue one
    int minPoints = 0, maxPoints = 0;
    double tolerance = 0.15; // percent of the Y range (of the decades on a log axis)
};

// Counts the default steps, 0.2 apart on X 0 ... 10, that fall on a drawn piece. The margin of
// 0.05 leaves out steps too near an end to be certain: a piece from 0.1 to 9.9 holds 0.2 ... 9.8,
// 49 steps, and the two pieces of the Gap case hold 19 each.
int StepsInside(const CurveCase &c)
{
    int n = 0;
    for (int k = 0; k <= 50; ++k)
        for (const auto &[a, b] : c.pieces)
            n += k * 0.2 > a + 0.05 && k * 0.2 < b - 0.05;
    return n;
}

class CurveTest : public ::testing::TestWithParam<CurveCase> {};

// Draws the pieces, converts the image to the case's bit depth, runs the curve search with the
// default step, then checks the number of points, their order and their distance from the
// function.
TEST_P(CurveTest, GivesAPointOnTheCurveAtEachStep)
{
    const CurveCase &c = GetParam();
    CDrawnPlot plot(640, 480, c.degrees, c.yLog);
    // A picture of 1 bit has only two colours, so the curve is drawn in black and black is
    // searched for.
    const QColor ink = c.bits == 1 ? QColor(Qt::black) : kBlue;
    for (const auto &[a, b] : c.pieces)
        plot.DrawCurve(c.f, a, b, ink, 2.0, c.dash);
    // Drawn after the blue curve and so over it, hiding some of its ink where they cross; that
    // case therefore accepts 47 points instead of 49.
    if (c.crossing)
        plot.DrawCurve([](double x) { return 95 - 9 * x; }, 0.1, 9.9, kRed);
    const QImage image = c.jpegQuality ? JpegRoundTrip(plot.Image(), c.jpegQuality) : plot.Image();
    const PackedDib dib = DibFromImage(image, c.bits);
    ASSERT_FALSE(dib.IsEmpty());

    FindPointsOptions options;
    options.mode = FindMode::Curve;
    // As Pick takes it, from the picture: JPEG pales the thin line.
    const QPointF pick = plot.At(c.pieces.front().first + 0.5, c.f(c.pieces.front().first + 0.5));
    options.color =
        c.jpegQuality ? PictureColorAt(dib, {std::int16_t(std::lround(pick.x())), std::int16_t(std::lround(pick.y()))})
                            .value_or(0)
                      : ink.rgb() & 0xFFFFFF;
    // Compression spreads the ink's colours, so the match has to be wider than for a clean
    // drawing.
    options.tolerance = c.jpegQuality ? 35 : 20;
    const FindPointsResult found = FindPoints(dib, plot.Calibration(), options);
    ASSERT_EQ(found.status, FindPointsStatus::Ok);
    const int expected = StepsInside(c);
    EXPECT_GE(int(found.points.size()), c.minPoints ? c.minPoints : expected);
    EXPECT_LE(int(found.points.size()), c.maxPoints ? c.maxPoints : expected);
    // Below the axis start at X 0, so the first point passes the order check.
    double previousX = -1;
    for (const PixelPointF &p : found.points) {
        const QPointF v = plot.ValuesAt({p.x, p.y});
        EXPECT_GE(v.x(), previousX);
        previousX = v.x();
        bool onPiece = false;
        // A point may lie slightly past the end of a piece, but one inside a gap fails.
        for (const auto &[a, b] : c.pieces)
            onPiece = onPiece || (v.x() > a - 0.02 && v.x() < b + 0.02);
        EXPECT_TRUE(onPiece) << "X " << v.x();
        // On a log axis the error is in hundredths of a decade, so a tolerance of 0.15 allows a
        // factor of about 1.0035; otherwise it is in Y units.
        const double error = c.yLog ? (std::log10(v.y()) - std::log10(c.f(v.x()))) * 100 : v.y() - c.f(v.x());
        EXPECT_LE(std::abs(error), c.tolerance) << "at X " << v.x() << " Y " << v.y();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Drawn, CurveTest,
    ::testing::Values(
        CurveCase{.name = "Smooth24", .f = Wave, .pieces = {{0.1, 9.9}}},
        CurveCase{.name = "Smooth8", .f = Wave, .pieces = {{0.1, 9.9}}, .bits = 8},
        CurveCase{.name = "BlackWhite1", .f = Wave, .pieces = {{0.1, 9.9}}, .bits = 1},
        CurveCase{.name = "Gap", .f = Wave, .pieces = {{0.1, 3.9}, {6.1, 9.9}}},
        CurveCase{.name = "Crossing",
                  .f = [](double x) { return 5 + 9 * x; },
                  .pieces = {{0.1, 9.9}},
                  .crossing = true,
                  .minPoints = 47},
        CurveCase{.name = "Dashed", .f = Wave, .pieces = {{0.1, 9.9}}, .dash = 8, .minPoints = 15},
        CurveCase{.name = "Turned5", .f = Wave, .pieces = {{0.1, 9.9}}, .degrees = 5},
        CurveCase{
            .name = "LogY", .f = [](double x) { return 1.2 + 0.08 * x * x; }, .pieces = {{0.1, 9.9}}, .yLog = true},
        CurveCase{.name = "Jpeg75", .f = Wave, .pieces = {{0.1, 9.9}}, .jpegQuality = 75, .tolerance = 0.2}),
    [](const auto &test) { return std::string(test.param.name); });

// A steep rise: the points follow the stroke up, none is left in the middle of it.
TEST(Curve, SteepPartsAreFollowedNotHalved)
{
    CDrawnPlot plot(640, 480);
    // Rises from about 10 to 90 around X 5.1. At the middle the slope is 240 Y units per X unit,
    // which at 3.84 and 51.2 pixels per unit is 18 pixels up for each pixel across.
    const auto f = [](double x) { return 50 + 40 * std::tanh(6 * (x - 5.1)); };
    plot.DrawCurve(f, 0.1, 9.9, kBlue);
    const PackedDib dib = DibFromImage(plot.Image(), 24);
    FindPointsOptions options;
    options.mode = FindMode::Curve;
    options.color = kBlue.rgb() & 0xFFFFFF;
    const FindPointsResult found = FindPoints(dib, plot.Calibration(), options);
    int inRise = 0;
    for (const PixelPointF &p : found.points) {
        const QPointF v = plot.ValuesAt({p.x, p.y});
        // Measured across the stroke: its distance to the curve, in pixels, along X.
        const double x = 5.1 + std::atanh(std::clamp((v.y() - 50) / 40, -0.999999, 0.999999)) / 6;
        // The smaller of the vertical and horizontal distances, both in pixels: on the steep part
        // a tiny shift in X is a large error in Y, and on the flat parts it is the reverse. The
        // clamp above keeps atanh finite where the curve levels out.
        const double distance = std::min(std::abs(v.y() - f(v.x())) * 3.84, std::abs(v.x() - x) * 51.2);
        EXPECT_LE(distance, 0.3) << "at X " << v.x() << " Y " << v.y();
        inRise += v.y() > 20 && v.y() < 80;
    }
    // Steps 0.2 apart put only X 5.0 and 5.2 in the rise, at Y of about 28.5 and 71.5, so a third
    // point shows that the stroke is followed between steps.
    EXPECT_GE(inRise, 3);
}

TEST(Curve, StepsAreInXUnitsAndLogStepsInDecades)
{
    CDrawnPlot plot(640, 480);
    plot.DrawCurve(Wave, 0.1, 9.9, kBlue);
    const PackedDib dib = DibFromImage(plot.Image(), 24);
    FindPointsOptions options;
    options.mode = FindMode::Curve;
    options.color = kBlue.rgb() & 0xFFFFFF;
    options.xStep = 0.5;
    const FindPointsResult found = FindPoints(dib, plot.Calibration(), options);
    ASSERT_EQ(found.points.size(), 19u); // 0.5 ... 9.5
    // The curve starts at X 0.1, so the step at 0 finds nothing and point i belongs to step i + 1.
    for (std::size_t i = 0; i < found.points.size(); ++i)
        EXPECT_NEAR(plot.ValuesAt({found.points[i].x, found.points[i].y}).x(), 0.5 * double(i + 1), 0.01);

    // The same picture read with X from 1 to 1000: the pixels stay as they are, and only the
    // step's size within the frame changes, to 3 decades over its width.
    AxisCalibration logX = plot.Calibration();
    logX.xLog = 1;
    logX.originX = 1;
    logX.xLimitValue = 1000;
    EXPECT_DOUBLE_EQ(DefaultXStep(logX), 3.0 / 50);
    options.xStep = 0.5; // decades: X 10^0.5, 10, 10^1.5 ... lie a sixth of the frame apart
    const FindPointsResult onLog = FindPoints(dib, logX, options);
    // Steps lie at sixths of the frame, and the curve covers 0.01 to 0.99 of it, so the two ends
    // drop out and five remain.
    ASSERT_EQ(onLog.points.size(), 5u);
    EXPECT_NEAR(onLog.points[1].x - onLog.points[0].x, 512.0 / 6, 0.01);
    // Some three billion steps across the frame, which must be refused before the search starts.
    options.xStep = 1e-9;
    EXPECT_EQ(FindPoints(dib, logX, options).status, FindPointsStatus::BadStep);
}

} // namespace
