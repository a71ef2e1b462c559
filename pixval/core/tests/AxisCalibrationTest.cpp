/*
 * Checks the three-point calibration in both directions: pixel to value, with exact results on the
 * axes and at the reference points, and value to pixel, with its rounding, its refusals and its
 * 16-bit wrap. Small functions build upright, logarithmic, sheared, leaning and turned frames, and
 * the tables and loops take them as function pointers. A frame whose limit pixels are changed
 * calls ComputeAxisDirections afterwards, because the stored cosines and sines describe the
 * directions to those pixels.
 */
#include "core/AxisCalibration.h"
#include "tests/support/MakeCalibration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Origin (100, 400), X-axis limit (500, 400), Y-axis limit (100, 50): X 0..10, Y 0..100.
AxisCalibration FirstFrame()
{
    // The X axis is 400 pixels long and the Y axis 350, so one pixel is 0.025 in X and 100 / 350,
    // about 0.286, in Y.
    return MakeCalibration(
        {.origin = {100, 400}, .xLimit = {500, 400}, .yLimit = {100, 50}, .xLimitValue = 10, .yLimitValue = 100});
}

AxisCalibration XLogFrame()
{
    // Only values and the log flag change, so the directions stay valid. Three decades cover 400
    // pixels, and x = 300, half way along, stands for 10 to the power 1.5, about 31.62.
    AxisCalibration c = FirstFrame();
    c.xLog = 1;
    c.originX = 1;
    c.xLimitValue = 1000;
    return c;
}

// X-axis limit (500, 380), Y-axis limit (120, 50): the axes are not at right angles.
AxisCalibration ShearedFrame()
{
    AxisCalibration c = FirstFrame();
    // With y counted upwards the axis vectors are (400, 20) and (20, 350). Their determinant, 400
    // * 350 - 20 * 20 = 139600, is the divisor in the table's sheared cases; pixel (300, 225) has
    // the offset (200, 175), so s = (200 * 350 - 175 * 20) / 139600.
    c.xLimitPixel = {500, 380};
    c.yLimitPixel = {120, 50};
    c.ComputeAxisDirections();
    return c;
}

// The Y axis leans 12 degrees to the right, as on a scan fed in crooked.
AxisCalibration LeaningYFrame()
{
    AxisCalibration c = FirstFrame();
    // The midpoint of this axis is (137, 225), which the table expects at exactly X = 0 and at
    // half the Y range, 50.
    c.yLimitPixel = {174, 50};
    c.ComputeAxisDirections();
    return c;
}

// Turned by atan(3/4), axes still at right angles: X along (400, 300) up, Y along (-300, 400).
AxisCalibration TurnedFrame()
{
    AxisCalibration c = FirstFrame();
    // Both axis vectors are 500 pixels long and their dot product is 400 * -300 + 300 * 400 = 0,
    // so the right angle is exact in whole pixels.
    c.xLimitPixel = {500, 100};
    c.yLimitPixel = {-200, 0};
    c.ComputeAxisDirections();
    return c;
}

// One pixel, the values expected for it within the tolerance (0 asks for equality), and the pixel
// those values lead back to. The last is a separate field because rounding does not return every
// pixel to itself.
struct ConversionCase {
    const char *name;
    AxisCalibration (*frame)();
    PixelPoint pixel;
    double x;
    double y;
    double tolerance;
    PixelPoint back;
};

const ConversionCase kConversions[] = {
    {"both linear", FirstFrame, {300, 225}, 5.0, 50.0, 1e-12, {300, 225}},
    {"X logarithmic", XLogFrame, {300, 225}, 31.6227766016838, 50.0, 1e-9, {300, 225}},
    // s = 66500 / 139600, t = 66000 / 139600
    {"sheared frame", ShearedFrame, {300, 225}, 4.76361031518625, 47.2779369627507, 1e-12, {300, 225}},
    // s = 174600 / 139600, t = 137600 / 139600
    {"sheared frame, beyond the limits", ShearedFrame, {620, 30}, 12.5071633237822, 98.5673352435530, 1e-12, {620, 30}},
    {"leaning Y axis, on it", LeaningYFrame, {137, 225}, 0.0, 50.0, 0.0, {137, 225}},
    {"leaning Y axis, off it", LeaningYFrame, {337, 225}, 5.0, 50.0, 1e-12, {337, 225}},
    {"turned right-angled frame", TurnedFrame, {225, 150}, 5.0, 25.0, 1e-12, {225, 150}},
    {"origin", FirstFrame, {100, 400}, 0.0, 0.0, 0.0, {100, 400}},
    {"X-axis limit point", FirstFrame, {500, 400}, 10.0, 0.0, 0.0, {500, 400}},
    {"Y-axis limit point", FirstFrame, {100, 50}, 0.0, 100.0, 0.0, {100, 50}},
    // Adding one half and truncating moves offsets left of and below the origin one pixel back.
    {"left of and below the origin", FirstFrame, {96, 404}, -0.1, -400.0 / 350.0, 1e-12, {97, 403}},
    {"right of and above the origin", FirstFrame, {433, 17}, 8.325, 109.428571428571, 1e-9, {433, 17}},
};

TEST(AxisCalibration, ConversionTable)
{
    for (const auto &c : kConversions) {
        SCOPED_TRACE(c.name);
        const AxisCalibration cal = c.frame();
        const GraphValue v = cal.PixelToValue(c.pixel);
        EXPECT_NEAR(v.x, c.x, c.tolerance);
        EXPECT_NEAR(v.y, c.y, c.tolerance);
        // The way back starts from the computed values, not from the table's rounded decimals, so
        // those decimals cannot shift the resulting pixel.
        const auto back = cal.ValueToPixel(v.x, v.y);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->x, c.back.x);
        EXPECT_EQ(back->y, c.back.y);
    }
}

TEST(AxisCalibration, PointsOnAnAxisGetTheOriginsOtherValueExactly)
{
    // The points lie at varied multiples of the axis vectors, also beyond the limit and behind the
    // origin: sheared {130, -125} is 1.5 times (20, 350), and turned {160, 480} is -0.2 times
    // (-300, 400).
    const struct {
        const char *name;
        AxisCalibration (*frame)();
        PixelPoint onXAxis; // a point on the line from the origin through the X-axis limit
        PixelPoint onYAxis;
    } frames[] = {
        {"upright", FirstFrame, {300, 400}, {100, 120}},
        {"sheared", ShearedFrame, {300, 390}, {130, -125}},
        {"leaning Y axis", LeaningYFrame, {-20, 400}, {137, 225}},
        {"turned", TurnedFrame, {180, 340}, {160, 480}},
    };
    for (const auto &f : frames) {
        SCOPED_TRACE(f.name);
        AxisCalibration cal = f.frame();
        // Neither 0.3 nor -2.7 is exact in binary and EXPECT_EQ allows no tolerance, so a rounding
        // error that shows in the result fails here.
        cal.originX = 0.3;
        cal.originY = -2.7;
        EXPECT_EQ(cal.PixelToValue(f.onXAxis).y, -2.7);
        EXPECT_EQ(cal.PixelToValue(f.onYAxis).x, 0.3);
        EXPECT_EQ(cal.PixelToValue(cal.xLimitPixel).y, -2.7);
        EXPECT_EQ(cal.PixelToValue(cal.yLimitPixel).x, 0.3);
    }
}

// On axes at right angles, the sum of axis vectors is the perpendicular projection onto each axis.
TEST(AxisCalibration, RightAngledFramesAgreeWithTheProjection)
{
    for (AxisCalibration (*frame)() : {FirstFrame, TurnedFrame}) {
        const AxisCalibration c = frame();
        const double dX = std::hypot(c.xLimitPixel.x - c.originPixel.x, c.xLimitPixel.y - c.originPixel.y);
        const double dY = std::hypot(c.yLimitPixel.x - c.originPixel.x, c.yLimitPixel.y - c.originPixel.y);
        for (int px = -300; px <= 900; px += 37) {
            for (int py = -200; py <= 700; py += 41) {
                // Picture y runs downwards while the sines count upwards, so dy is the origin
                // minus the pixel. The dot product with an axis's unit vector, divided by its
                // length, is then the fraction of that axis.
                const double dx = px - c.originPixel.x, dy = c.originPixel.y - py;
                const double x = (c.cosX * dx + c.sinX * dy) / dX * 10.0;
                const double y = (c.cosY * dx + c.sinY * dy) / dY * 100.0;
                const GraphValue v = c.PixelToValue({static_cast<std::int16_t>(px), static_cast<std::int16_t>(py)});
                ASSERT_NEAR(v.x, x, 10.0 * 1e-12) << px << "," << py;
                ASSERT_NEAR(v.y, y, 100.0 * 1e-12) << px << "," << py;
            }
        }
    }
}

TEST(AxisCalibration, ReferencePointsGiveTheirValuesExactly)
{
    for (AxisCalibration (*frame)() : {FirstFrame, ShearedFrame, LeaningYFrame, TurnedFrame}) {
        const AxisCalibration cal = frame();
        const GraphValue origin = cal.PixelToValue(cal.originPixel);
        EXPECT_EQ(origin.x, cal.originX);
        EXPECT_EQ(origin.y, cal.originY);
        // At a limit point the fraction along the axis is 1, and the stored limit value has to
        // come back without any rounding error.
        EXPECT_EQ(cal.PixelToValue(cal.xLimitPixel).x, cal.xLimitValue);
        EXPECT_EQ(cal.PixelToValue(cal.yLimitPixel).y, cal.yLimitValue);
    }
}

TEST(AxisCalibration, ShearedRoundTripGivesBackEveryPixelRightOfAndAboveBothAxes)
{
    const AxisCalibration cal = ShearedFrame();
    // The ranges keep both axis fractions positive up to their corners: at offset (30, 400) s has
    // the sign of 30 * 350 - 400 * 20 = 2500. Adding one half and truncating is rounding to the
    // nearest only for offsets that are not negative.
    for (int px = 130; px <= 600; px += 7) {
        for (int py = 0; py <= 370; py += 9) {
            const PixelPoint p{static_cast<std::int16_t>(px), static_cast<std::int16_t>(py)};
            const GraphValue v = cal.PixelToValue(p);
            const auto back = cal.ValueToPixel(v.x, v.y);
            ASSERT_TRUE(back.has_value());
            ASSERT_EQ(*back, p) << px << "," << py;
        }
    }
}

TEST(AxisCalibration, ValueToPixelRoundsHalfUpTowardsTheOrigin)
{
    // The x offset -4 becomes T(-3.5) = -3, the y offset -0.35 becomes T(0.15) = 0.
    const auto p = FirstFrame().ValueToPixel(-0.1, -0.1);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(*p, (PixelPoint{97, 400}));
}

TEST(AxisCalibration, RightAngleRoundTripKeepsPixelsRightOfAndAboveTheOrigin)
{
    const AxisCalibration cal = FirstFrame();
    // Starting at the origin's column and ending at its row keeps both offsets at zero or above,
    // where truncation after adding one half cannot lose a pixel.
    for (int px = 100; px <= 600; px += 7) {
        for (int py = 0; py <= 400; py += 9) {
            const PixelPoint p{static_cast<std::int16_t>(px), static_cast<std::int16_t>(py)};
            const GraphValue v = cal.PixelToValue(p);
            const auto back = cal.ValueToPixel(v.x, v.y);
            ASSERT_TRUE(back.has_value());
            ASSERT_EQ(*back, p) << px << "," << py;
        }
    }
}

TEST(AxisCalibration, LimitPointOnTheOriginMovesThreePixels)
{
    AxisCalibration c;
    c.originPixel = {10, 10};
    c.xLimitPixel = {10, 10};
    c.yLimitPixel = {10, 10};
    // Limits on the origin give an axis no direction, so this call has to move them before it sets
    // the cosines and sines: X by three pixels to the right, Y by three down.
    c.ComputeAxisDirections();
    EXPECT_EQ(c.xLimitPixel, (PixelPoint{13, 10}));
    EXPECT_EQ(c.yLimitPixel, (PixelPoint{10, 13}));
    EXPECT_DOUBLE_EQ(c.cosX, 1.0);
    EXPECT_DOUBLE_EQ(c.sinX, 0.0);
    EXPECT_NEAR(c.cosY, 0.0, 1e-15);
    EXPECT_DOUBLE_EQ(c.sinY, -1.0); // the Y axis points down the picture
}

TEST(AxisCalibration, LimitPointMovedPastTheSixteenBitEdgeStaysThreePixelsAway)
{
    AxisCalibration c;
    c.originPixel = {32766, 32766};
    c.xLimitPixel = c.originPixel;
    c.yLimitPixel = c.originPixel;
    c.originX = 0;
    c.xLimitValue = 3;
    c.originY = 0;
    c.yLimitValue = 3;
    c.ComputeAxisDirections();
    // 32766 + 3 = 32769 does not fit in 16 bits and wraps to 32769 - 65536 = -32767.
    EXPECT_EQ(c.xLimitPixel, (PixelPoint{-32767, 32766}));
    EXPECT_EQ(c.yLimitPixel, (PixelPoint{32766, -32767}));
    EXPECT_DOUBLE_EQ(c.cosX, 1.0);
    EXPECT_DOUBLE_EQ(c.sinY, -1.0);
    // The plain difference of the two x coordinates is -65533; only when it wraps back to 3 does
    // the limit pixel give the limit value 3. One pixel is then one unit, as the next check shows.
    EXPECT_EQ(c.PixelToValue(c.xLimitPixel).x, 3.0);
    EXPECT_DOUBLE_EQ(c.PixelToValue({32765, 32766}).x, -1.0);
}

TEST(AxisCalibration, LogYBelowTheOriginStaysPositive)
{
    AxisCalibration c = FirstFrame();
    c.yLog = 1;
    c.originY = 1;
    c.yLimitValue = 100;
    const double y = c.PixelToValue({200, 450}).y;
    EXPECT_GT(y, 0.0);
    EXPECT_LT(y, 1.0);
    // The point is 50 pixels below the origin on an axis with two decades in 350 pixels, so the
    // exponent is about -0.286 and y about 0.518.
    EXPECT_NEAR(y, std::pow(10.0, -50.0 / 350.0 * 2.0), 1e-12);
}

TEST(AxisCalibration, ZeroRangeAxis)
{
    AxisCalibration c = FirstFrame();
    // With equal values at both ends the range is zero, so the pixel's position must not matter,
    // even left of or below the origin.
    c.originX = 7;
    c.xLimitValue = 7;
    for (PixelPoint p : {PixelPoint{0, 0}, PixelPoint{300, 225}, PixelPoint{-500, 900}})
        EXPECT_EQ(c.PixelToValue(p).x, 7.0);
    // det = 1e-6: unchanged values land on the origin, an edited X value far away, wrapped.
    EXPECT_EQ(c.ValueToPixel(7, 50), (PixelPoint{100, 400}));
    // NX = 1 * 400 * 100 * 1 = 40000; 4e10 keeps its low 16 bits 0x9000 = -28672.
    EXPECT_EQ(c.ValueToPixel(8, 0), (PixelPoint{100 - 28672, 400}));
}

TEST(AxisCalibration, ParallelAxesUseTheSmallDeterminant)
{
    AxisCalibration c = FirstFrame();
    c.yLimitPixel = {300, 400}; // along the X axis
    c.ComputeAxisDirections();
    // The axes share one line, and each value is measured along its own axis: 200 pixels are half
    // of the 400-pixel X axis, 5, and the whole 200-pixel Y axis, 100. The 175 pixels above the
    // line add nothing.
    const GraphValue v = c.PixelToValue({300, 225});
    EXPECT_DOUBLE_EQ(v.x, 5.0);
    EXPECT_DOUBLE_EQ(v.y, 100.0);
    // det = 1e-6, NX = 0 * 400 * 100 * 5 - 0 = 0, NY = 1 * 200 * 10 * 100 - 1 * 400 * 100 * 5 = 0.
    EXPECT_EQ(c.ValueToPixel(5, 100), (PixelPoint{100, 400}));
    // NY = 200 * 10 * 50 - 400 * 100 * 5 = -100000, / 1e-6 = -1e11; T(-1e11 + 0.5) keeps 6145.
    EXPECT_EQ(c.ValueToPixel(5, 50), (PixelPoint{100, 400 - 6145}));
}

TEST(AxisCalibration, NoPositionForNonPositiveValuesOnLogAxes)
{
    AxisCalibration c = XLogFrame();
    EXPECT_FALSE(c.ValueToPixel(0.0, 50).has_value());
    EXPECT_FALSE(c.ValueToPixel(-3.0, 50).has_value());
    EXPECT_FALSE(c.ValueToPixel(std::nan(""), 50).has_value());
    EXPECT_TRUE(c.ValueToPixel(1.0, -50).has_value()); // Y is linear
    // A log axis needs a positive origin, so originY moves from 0 to 1 along with the flag.
    c.yLog = 1;
    c.originY = 1;
    c.yLimitValue = 100;
    EXPECT_FALSE(c.ValueToPixel(10.0, 0.0).has_value());
    EXPECT_EQ(c.ValueToPixel(1.0, 1.0), (PixelPoint{100, 400}));
}

TEST(AxisCalibration, TruncationKeepsTheLowSixteenBits)
{
    // The fraction is dropped towards zero first, then the low 16 bits are read as a signed
    // number: 65541 = 65536 + 5 gives 5, and 32768 gives -32768. Inputs of 2^63 or more in size,
    // infinity and NaN are expected to give 0.
    const struct {
        double in;
        std::int16_t out;
    } cases[] = {
        {-2.7, -2},
        {2.7, 2},
        {-0.35 + 0.5, 0},
        {32767.9, 32767},
        {32768.0, -32768},
        {65541.0, 5},
        {-65537.0, -1},
        {1e19, 0},
        {-1e19, 0},
        {9223372036854775808.0, 0},
        {9223372036854774784.0, -1024}, // the largest double below 2^63
        {std::numeric_limits<double>::infinity(), 0},
        {std::nan(""), 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TruncateTo16(c.in), c.out) << c.in;
}

} // namespace
