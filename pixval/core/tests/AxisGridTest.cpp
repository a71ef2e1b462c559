/*
 * Checks the grid laid over a calibrated picture: which values get a line, where the lines meet
 * the picture's edges, and how they run on tilted and perspective frames. The tests build a
 * calibration with Frame, pass it to MakeAxisGrid and compare the lines with positions worked out
 * by hand, or turn pixels on a line back into values. Several tests pair line k with value k,
 * which holds only while no line falls outside the picture. The last test covers the pointer's
 * readout text.
 */
#include "core/AxisGrid.h"
#include "core/FrameFit.h"
#include "core/PointerReadout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>
#include <vector>

namespace {

AxisCalibration Frame(PixelPoint origin, PixelPoint xLimit, PixelPoint yLimit, double x0, double x1, double y0,
                      double y1)
{
    AxisCalibration c;
    c.originPixel = origin;
    c.xLimitPixel = xLimit;
    c.yLimitPixel = yLimit;
    c.originX = x0;
    c.xLimitValue = x1;
    c.originY = y0;
    c.yLimitValue = y1;
    // Comes after the three pixels are set, since the directions are derived from them. Tests that
    // later change only values or log flags need no second call.
    c.ComputeAxisDirections();
    return c;
}

// One X unit is 40 pixels and ten Y units are 35, the spacings the upright tests expect.
AxisCalibration Upright() { return Frame({100, 400}, {500, 400}, {100, 50}, 0, 10, 0, 100); }

TEST(AxisGridValues, StepsAndDecades)
{
    struct Case {
        double origin, limit;
        bool log;
        std::vector<double> expected;
    };
    // A linear range of 10 is stepped by 1 and one of 20 by 2, running from origin to limit even
    // when that descends; log values ascend in either case. The log ranges of three decades or
    // more get powers of ten only, the shorter ones the multiples between as well. A log axis
    // starting at 0 gets nothing, as 0 has no logarithm.
    const Case cases[] = {
        {0, 10, false, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {10, -10, false, {10, 8, 6, 4, 2, 0, -2, -4, -6, -8, -10}},
        {1, 1000, true, {1, 10, 100, 1000}},
        {1000, 1, true, {1, 10, 100, 1000}},
        {0.5, 2000, true, {1, 10, 100, 1000}},
        {1, 10, true, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {2, 50, true, {2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 30, 40, 50}},
        {0.03, 0.2, true, {0.03, 0.04, 0.05, 0.06, 0.07, 0.08, 0.09, 0.1, 0.2}},
        {0, 100, true, {}},
    };
    for (const Case &c : cases) {
        const std::vector<double> got = AxisGridValues(c.origin, c.limit, c.log);
        ASSERT_EQ(got.size(), c.expected.size()) << c.origin << ".." << c.limit;
        // The tolerance has a fixed part besides the relative one, because the relative part
        // vanishes where the expected value is 0.
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.expected[i], 1e-12 * std::abs(c.expected[i]) + 1e-12) << c.origin << ".." << c.limit;
    }
}

TEST(AxisGrid, UprightFrameGivesEvenVerticalAndHorizontalLinesAcrossThePicture)
{
    const AxisGridLines grid = MakeAxisGrid(Upright(), 600, 500);
    ASSERT_EQ(grid.constantX.size(), 11u);
    ASSERT_EQ(grid.constantY.size(), 11u);
    for (std::size_t k = 0; k < 11; ++k) {
        const GridLine &v = grid.constantX[k];
        EXPECT_DOUBLE_EQ(v.x1, 100 + 40.0 * double(k));
        EXPECT_DOUBLE_EQ(v.x2, v.x1);
        // A set compares the two ends without fixing which comes first. The lines end on the last
        // pixel row, 499 in a picture 500 high, not on its height.
        EXPECT_EQ(std::set<double>({v.y1, v.y2}), (std::set<double>{0, 499}));
        const GridLine &h = grid.constantY[k];
        EXPECT_DOUBLE_EQ(h.y1, 400 - 35.0 * double(k));
        EXPECT_DOUBLE_EQ(h.y2, h.y1);
        EXPECT_EQ(std::set<double>({h.x1, h.x2}), (std::set<double>{0, 599}));
    }
}

TEST(AxisGrid, LinesOutsideThePictureAreLeftOut)
{
    const AxisGridLines grid = MakeAxisGrid(Upright(), 200, 200);
    std::vector<double> xs, ys;
    for (const GridLine &l : grid.constantX)
        xs.push_back(l.x1);
    for (const GridLine &l : grid.constantY)
        ys.push_back(l.y1);
    // The picture ends at pixel 199: the next X line would be at 220, and the Y lines start at k =
    // 6, where 400 - 35 * 6 = 190, because k = 5 gives 225.
    EXPECT_EQ(xs, (std::vector<double>{100, 140, 180}));
    EXPECT_EQ(ys, (std::vector<double>{190, 155, 120, 85, 50}));
}

TEST(AxisGrid, LogAxisGetsALinePerDecade)
{
    AxisCalibration c = Upright();
    c.xLog = 1;
    c.originX = 1;
    c.xLimitValue = 1000;
    const AxisGridLines grid = MakeAxisGrid(c, 600, 500);
    ASSERT_EQ(grid.constantX.size(), 4u);
    const double expected[] = {100, 233, 367, 500}; // a third of 400 pixels a decade, rounded
    for (std::size_t k = 0; k < 4; ++k)
        EXPECT_DOUBLE_EQ(grid.constantX[k].x1, expected[k]);
}

TEST(AxisGrid, ZeroRangeGivesNoGrid)
{
    // Only the Y range is zero here, yet the lines of constant X are expected to be missing too.
    const AxisGridLines grid = MakeAxisGrid(Frame({100, 400}, {500, 400}, {100, 50}, 0, 10, 5, 5), 600, 500);
    EXPECT_TRUE(grid.constantX.empty());
    EXPECT_TRUE(grid.constantY.empty());
}

// On rotated and sheared frames every line of constant X runs through pixels whose X value is
// that constant, reaches the picture's edges, and the lines of one axis are parallel.
TEST(AxisGrid, TiltedFramesKeepEachLineOnItsValue)
{
    struct Case {
        const char *name;
        AxisCalibration c;
    };
    // The rotated frame's axis vectors, (396, 56) and (-49, 347) with y upwards, both turn by
    // about 8 degrees; their dot product is 28, as near to a right angle as these whole pixels
    // come.
    const Case cases[] = {
        {"sheared", Frame({100, 400}, {500, 380}, {120, 50}, 0, 10, 0, 100)},
        {"rotated", Frame({100, 400}, {496, 344}, {51, 53}, 0, 10, 0, 100)},
        {"sheared 12 degrees", Frame({80, 420}, {520, 420}, {154, 72}, -5, 5, 1, 1000)},
    };
    constexpr int kW = 640, kH = 480;
    for (const Case &t : cases) {
        AxisCalibration c = t.c;
        // A Y origin of 1 marks the case meant to be logarithmic; the other cases start Y at 0.
        // The flag is set on a copy because the table is const.
        if (t.c.originY == 1)
            c.yLog = 1;
        const AxisGridLines grid = MakeAxisGrid(c, kW, kH);
        const std::vector<double> xValues = AxisGridValues(c.originX, c.xLimitValue, false);
        const std::vector<double> yValues = AxisGridValues(c.originY, c.yLimitValue, c.yLog != 0);
        // Equal counts let the check below pair line k with value k, and stop the test before it
        // could read past the end of the values.
        ASSERT_EQ(grid.constantX.size(), xValues.size()) << t.name;
        ASSERT_EQ(grid.constantY.size(), yValues.size()) << t.name;
        const double xPixel = 10.0 / 400, yPixel = 0.02; // an X or Y value a pixel or two covers here
        auto onEdge = [&](double x, double y) {
            return std::abs(x) < 1e-9 || std::abs(y) < 1e-9 || std::abs(x - (kW - 1)) < 1e-9 ||
                   std::abs(y - (kH - 1)) < 1e-9;
        };
        auto check = [&](const std::vector<GridLine> &lines, const std::vector<double> &values, bool isX) {
            double direction = 0;
            for (std::size_t k = 0; k < lines.size(); ++k) {
                const GridLine &l = lines[k];
                EXPECT_TRUE(onEdge(l.x1, l.y1) && onEdge(l.x2, l.y2)) << t.name << " line " << k;
                for (double f : {0.0, 0.5, 1.0}) {
                    // Both ends and the middle of the line are rounded to whole pixels, up to half
                    // a pixel off in each direction, so the values read there are compared with a
                    // tolerance. For X that is 0.05, two pixels of a 400-pixel axis.
                    const PixelPoint p{std::int16_t(std::lround(l.x1 + f * (l.x2 - l.x1))),
                                       std::int16_t(std::lround(l.y1 + f * (l.y2 - l.y1)))};
                    const GraphValue v = c.PixelToValue(p);
                    if (isX)
                        EXPECT_NEAR(v.x, values[k], 2 * xPixel) << t.name << " X line " << k << " at " << f;
                    else if (c.yLog)
                        EXPECT_NEAR(std::log10(v.y), std::log10(values[k]), 2 * 3.0 / 350) << t.name << " Y line " << k;
                    else
                        EXPECT_NEAR(v.y, values[k], 2 * 100 * yPixel) << t.name << " Y line " << k;
                }
                const double d = std::atan2(l.y2 - l.y1, l.x2 - l.x1);
                // A line has the same direction whichever end comes first, so angles are folded
                // into [0, pi). Adding 2 pi first keeps the argument of fmod positive, as atan2
                // goes down to -pi.
                const double folded = std::fmod(d + 2 * M_PI, M_PI);
                // The first line sets the direction for the rest. The sine of the difference is
                // compared because nearly parallel lines can fold to just above 0 and just below
                // pi, where the plain difference is large but the sine is near 0.
                if (k == 0)
                    direction = folded;
                else
                    EXPECT_NEAR(std::sin(folded - direction), 0.0, 0.01) << t.name << " line " << k;
            }
        };
        check(grid.constantX, xValues, true);
        check(grid.constantY, yValues, false);
    }
}

// On the sheared frame of origin (100, 400), X-axis limit (500, 380) and Y-axis limit (120, 50),
// a line of constant X runs along the Y axis and one of constant Y along the X axis.
TEST(AxisGrid, ShearedFrameLinesRunAlongTheOtherAxis)
{
    const AxisCalibration c = Frame({100, 400}, {500, 380}, {120, 50}, 0, 10, 0, 100);
    const AxisGridLines grid = MakeAxisGrid(c, 640, 480);
    ASSERT_EQ(grid.constantX.size(), 11u);
    ASSERT_EQ(grid.constantY.size(), 11u);
    // The cross product divided by both lengths is the sine of the angle between the line and the
    // given vector, 0 when they are parallel in either sense.
    auto cross = [](const GridLine &l, double ax, double ay) {
        const double dx = l.x2 - l.x1, dy = l.y2 - l.y1;
        return (dx * ay - dy * ax) / std::hypot(dx, dy) / std::hypot(ax, ay);
    };
    // The vectors are in picture coordinates with y downwards, so the Y axis is (20, -350) and the
    // X axis (400, -20).
    for (const GridLine &l : grid.constantX)
        EXPECT_NEAR(cross(l, 20, -350), 0.0, 1e-12);
    for (const GridLine &l : grid.constantY)
        EXPECT_NEAR(cross(l, 400, -20), 0.0, 1e-12);
    // X = 5 goes through (300, 390) and (320, 40); it meets the bottom and top edges here:
    const GridLine &x5 = grid.constantX[5];
    // The bottom row 479 is 89 pixels below (300, 390) and the top row 390 above it; the line
    // moves 20 pixels sideways for every 350 of height.
    EXPECT_NEAR(std::min(x5.x1, x5.x2), 300 - 20.0 * 89 / 350, 1e-9);
    EXPECT_NEAR(std::max(x5.x1, x5.x2), 300 + 20.0 * 390 / 350, 1e-9);
    EXPECT_EQ(std::set<double>({x5.y1, x5.y2}), (std::set<double>{0, 479}));
    // Y = 50 goes through (110, 225) and (510, 205): from the left edge to the right one.
    const GridLine &y50 = grid.constantY[5];
    EXPECT_EQ(std::set<double>({y50.x1, y50.x2}), (std::set<double>{0, 639}));
    // Picks the end on the left edge, whichever way the line is stored. It is 110 pixels left of
    // (110, 225), where a fall of 20 in 400 gives y = 230.5.
    EXPECT_NEAR(y50.x1 == 0 ? y50.y1 : y50.y2, 225 + 20.0 * 110 / 400, 1e-9);
}

// A perspective frame fitted over a keystone (the top edge from (100, 60) to (682, 60), the bottom
// one from (100, 500) to (700, 500)) places each line through the frame's own positions of its
// values: X = 10 along the right edge, X = 5 through the two edges' middles.
TEST(AxisGrid, APerspectiveFramesLinesFollowTheKeystone)
{
    const AxisCalibration c = Frame({100, 500}, {700, 500}, {100, 60}, 0, 10, 0, 100);
    // The calibration supplies three corners of the keystone; this fourth one, 18 pixels left of
    // where upright axes would put it, brings in the perspective.
    const std::vector<ReferencePoint> added = {{PixelPointF{682, 60}, 10, 100}};
    const ReferenceFrame frame = ChooseFrame(c, added, FrameKind::Perspective, PictureSize{800, 600}).frame;
    ASSERT_EQ(frame.Kind(), FrameKind::Perspective);
    const AxisGridLines grid = MakeAxisGrid(c, frame, 800, 600);
    ASSERT_EQ(grid.constantX.size(), 11u);
    auto distance = [](const GridLine &l, double x, double y) {
        const double dx = l.x2 - l.x1, dy = l.y2 - l.y1;
        return std::fabs(dx * (y - l.y1) - dy * (x - l.x1)) / std::hypot(dx, dy);
    };
    // The top and bottom edges are parallel, so their middles remain middles under the
    // perspective: (100 + 700) / 2 = 400 and (100 + 682) / 2 = 391.
    for (auto [line, x, y] : {std::tuple{10, 700.0, 500.0}, {10, 682.0, 60.0}, {5, 400.0, 500.0}, {5, 391.0, 60.0}})
        EXPECT_LT(distance(grid.constantX[std::size_t(line)], x, y), 0.5) << line << " at " << x << ", " << y;
    // The calibration alone would have drawn X = 10 upright through (700, 60).
    EXPECT_GT(distance(MakeAxisGrid(c, 800, 600).constantX[10], 682, 60), 15);
}

TEST(PointerReadout, PixelsAndWithACompleteCalibrationTheValues)
{
    // The Y axis is 300 pixels long here, so 50 pixels up is 100 / 6, which shows the rounding to
    // six significant digits: 16.6667.
    const ReferenceFrame thirds(Frame({100, 400}, {500, 400}, {100, 100}, 0, 10, 0, 100));
    // These ranges push the numbers into exponent form, expected with three exponent digits: 40 of
    // 400 pixels on 1e7 is 1e+006, and half way from -1e-5 to 0 is -5e-006.
    const ReferenceFrame large(Frame({100, 400}, {500, 400}, {100, 100}, 0, 1e7, -1e-5, 0));
    struct Case {
        PixelPoint p;
        const ReferenceFrame *c;
        const char *text;
    };
    const Case cases[] = {
        {{12, 34}, nullptr, "12, 34"},
        {{0, 0}, nullptr, "0, 0"},
        {{200, 350}, &thirds, "200, 350  X 2.5  Y 16.6667"},
        {{100, 400}, &thirds, "100, 400  X 0  Y 0"},
        {{60, 430}, &thirds, "60, 430  X -1  Y -10"},
        {{140, 250}, &large, "140, 250  X 1e+006  Y -5e-006"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PointerReadout(c.p, c.c), c.text);
}

} // namespace
