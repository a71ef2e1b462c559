/*
 * Checks conversions between picture positions with fractions, whole pixels and graph values.
 * Integer reference routines give the expected results for whole pixels, which the conversion in
 * doubles must reproduce bit for bit across a range of frames. Further tests give reference points
 * and clicks fractions and convert them there and back. The last tests take widget coordinates
 * through scroll, zoom and device pixel ratio to a picture position, which must round to the pixel
 * the whole-pixel mapping finds.
 */
#include "core/AxisCalibration.h"
#include "core/WidgetToPicture.h"
#include "tests/support/MakeCalibration.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// The whole-pixel conversion as it was in integers, kept here as the reference the conversion in
// doubles must match to the bit.
GraphValue IntegerPixelToValue(const AxisCalibration &c, PixelPoint p)
{
    using namespace axis_detail;
    // Interpolation is done in axis units, relative to the origin. rX and rY are the spans from
    // the origin's value to each limit's value, and can be zero.
    const double x0 = AxisUnits(c.originX, c.xLog), rX = AxisUnits(c.xLimitValue, c.xLog) - x0;
    const double y0 = AxisUnits(c.originY, c.yLog), rY = AxisUnits(c.yLimitValue, c.yLog) - y0;
    const std::int64_t Xx = Right(c.originPixel, c.xLimitPixel), Xy = Up(c.originPixel, c.xLimitPixel);
    const std::int64_t Yx = Right(c.originPixel, c.yLimitPixel), Yy = Up(c.originPixel, c.yLimitPixel);
    // The determinant of the two axis vectors is zero if they are parallel or one has no length.
    // It needs 64 bits: the last frame in kFrames gives 60000 * 61000 - 60000 * 1000 = 3600000000,
    // too large for a signed 32-bit integer.
    const std::int64_t det = Xx * Yy - Xy * Yx;
    const std::int64_t dx = Right(c.originPixel, p), dy = Up(c.originPixel, p);
    double s, r;
    if (det != 0) {
        // Solves for the fractions s and r along the two axes. With axis vectors (400, 0) and (0,
        // 350), the offset (200, 175) gives s = 200 * 350 / 140000 = 0.5 and r = 400 * 175 /
        // 140000 = 0.5. The products stay integers until the division, so they are exact.
        s = static_cast<double>(dx * Yy - dy * Yx) / static_cast<double>(det);
        r = static_cast<double>(Xx * dy - Xy * dx) / static_cast<double>(det);
    } else {
        // With no usable determinant, the offset is projected onto each axis's stored direction
        // and divided by that axis's projected length.
        const double dX = c.cosX * static_cast<double>(Xx) + c.sinX * static_cast<double>(Xy);
        const double dY = c.cosY * static_cast<double>(Yx) + c.sinY * static_cast<double>(Yy);
        const double fx = static_cast<double>(dx), fy = static_cast<double>(dy);
        s = (c.cosX * fx + c.sinX * fy) / dX;
        r = (c.cosY * fx + c.sinY * fy) / dY;
    }
    // The grouping of these operations matters, because the tests compare bits and another order
    // could round differently.
    return {FromAxisUnits(s * rX + x0, c.xLog), FromAxisUnits(r * rY + y0, c.yLog)};
}

std::optional<PixelPoint> IntegerValueToPixel(const AxisCalibration &c, double x, double y)
{
    using namespace axis_detail;
    // Written as !(x > 0.0) so that NaN is refused on a logarithmic axis along with zero and
    // negative values.
    if ((c.xLog && !(x > 0.0)) || (c.yLog && !(y > 0.0)))
        return std::nullopt;
    const double x0 = AxisUnits(c.originX, c.xLog), rX = AxisUnits(c.xLimitValue, c.xLog) - x0;
    const double y0 = AxisUnits(c.originY, c.yLog), rY = AxisUnits(c.yLimitValue, c.yLog) - y0;
    const std::int64_t Xx = Right(c.originPixel, c.xLimitPixel), Xy = Up(c.originPixel, c.xLimitPixel);
    const std::int64_t Yx = Right(c.originPixel, c.yLimitPixel), Yy = Up(c.originPixel, c.yLimitPixel);
    const std::int64_t det = Xx * Yy - Xy * Yx;
    const double uX = AxisUnits(x, c.xLog) - x0, uY = AxisUnits(y, c.yLog) - y0;
    double ox, oy;
    // This branch divides by both spans, so they must be nonzero as well as the determinant.
    if (det != 0 && rX != 0.0 && rY != 0.0) {
        ox = uX / rX * static_cast<double>(Xx) + uY / rY * static_cast<double>(Yx);
        oy = uX / rX * static_cast<double>(Xy) + uY / rY * static_cast<double>(Yy);
    } else {
        const double dX = c.cosX * static_cast<double>(Xx) + c.sinX * static_cast<double>(Xy);
        const double dY = c.cosY * static_cast<double>(Yx) + c.sinY * static_cast<double>(Yy);
        double projDet = (c.cosX * c.sinY - c.sinX * c.cosY) * rY * rX;
        // Keeps the divisions below from dividing by zero. In the frame whose X origin and limit
        // are both 7, rX is 0 and so is projDet. For x = 7, uX is 0 too, and the offset comes out
        // as 0.
        if (projDet == 0.0)
            projDet = 0.000001;
        ox = (c.sinY * dX * rY * uX - c.sinX * dY * rX * uY) / projDet;
        oy = (c.cosX * dY * rX * uY - c.cosY * dX * rY * uX) / projDet;
    }
    // Half is added to the offset from the origin, not to the final coordinate. For y that happens
    // before the subtraction, so ties are settled in the upward direction.
    return PixelPoint{Wrap16(c.originPixel.x + TruncateTo16(ox + 0.5)),
                      Wrap16(c.originPixel.y - TruncateTo16(oy + 0.5))};
}

// Stricter than ==: it tells 0.0 from -0.0, and it accepts two NaNs with the same bits.
bool SameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

// In order: upright axes, a slight skew with nonzero origin values, rotated axes, both axes
// logarithmic, parallel axes, an X span of zero, all three points on one pixel, and coordinates
// near the 16-bit limits with extreme values.
const CalibrationPoints kFrames[] = {
    {.origin = {100, 400}, .xLimit = {500, 400}, .yLimit = {100, 50}, .xLimitValue = 10, .yLimitValue = 100},
    {.origin = {100, 400},
     .xLimit = {500, 380},
     .yLimit = {120, 50},
     .originX = 0.3,
     .originY = -2.7,
     .xLimitValue = 10,
     .yLimitValue = 100},
    {.origin = {100, 400}, .xLimit = {500, 100}, .yLimit = {-200, 0}, .xLimitValue = 1e-3, .yLimitValue = 7e5},
    {.origin = {37, 611},
     .xLimit = {1210, 598},
     .yLimit = {52, 13},
     .originX = 1,
     .originY = 0.01,
     .xLimitValue = 1e4,
     .yLimitValue = 100,
     .xLog = 1,
     .yLog = 1},
    {.origin = {100, 400}, .xLimit = {500, 400}, .yLimit = {300, 400}, .xLimitValue = 10, .yLimitValue = 100},
    {.origin = {100, 400},
     .xLimit = {500, 400},
     .yLimit = {100, 50},
     .originX = 7,
     .xLimitValue = 7,
     .yLimitValue = 100},
    {.origin = {32766, 32766}, .xLimit = {32766, 32766}, .yLimit = {32766, 32766}, .xLimitValue = 3, .yLimitValue = 3},
    {.origin = {-30000, 30000},
     .xLimit = {30000, -30000},
     .yLimit = {-29000, -31000},
     .originX = -5,
     .xLimitValue = 5e-300,
     .yLimitValue = 1e300},
};

TEST(FractionalPosition, WholePixelsConvertToTheBitAsInIntegers)
{
    for (const CalibrationPoints &f : kFrames) {
        const AxisCalibration c = MakeCalibration(f);
        SCOPED_TRACE(testing::Message() << "origin " << f.origin.x << "," << f.origin.y);
        // The two strides cover the whole 16-bit range with 66 by 65 pixels per frame, including
        // many far outside the axes.
        for (int px = -32768; px <= 32767; px += 997) {
            for (int py = -32768; py <= 32767; py += 1009) {
                const PixelPoint p{static_cast<std::int16_t>(px), static_cast<std::int16_t>(py)};
                const GraphValue want = IntegerPixelToValue(c, p);
                // The whole-pixel overload and the one taking a position must agree when given the
                // same pixel's centre.
                for (const GraphValue got : {c.PixelToValue(p), c.PixelToValue(PixelCentre(p))}) {
                    ASSERT_TRUE(SameBits(got.x, want.x) && SameBits(got.y, want.y))
                        << px << "," << py << ": " << got.x << " " << got.y << " against " << want.x << " " << want.y;
                }
                // Back from values near and far, including ones the round trip moves.
                for (const GraphValue v : {want, GraphValue{want.x * 1.37 - 0.2, want.y * 0.61 + 3.0}}) {
                    ASSERT_EQ(c.ValueToPixel(v.x, v.y), IntegerValueToPixel(c, v.x, v.y)) << px << "," << py;
                }
            }
        }
    }
}

// Reference points with fractions on upright axes: values are the straight interpolation
// between the fractional positions.
TEST(FractionalPosition, FractionalReferencePointsAndClicksInterpolate)
{
    // The setters take positions with fractions, and the whole-pixel fields hold them rounded:
    // 399.625 becomes 400 and 49.875 becomes 50.
    AxisCalibration c;
    c.SetOrigin({100.25, 399.625});
    c.SetXLimit({500.375, 399.625});
    c.SetYLimit({100.25, 49.875});
    c.xLimitValue = 10;
    c.yLimitValue = 100;
    c.ComputeAxisDirections();
    EXPECT_EQ(c.originPixel, (PixelPoint{100, 400}));
    EXPECT_EQ(c.xLimitPixel, (PixelPoint{500, 400}));
    EXPECT_EQ(c.yLimitPixel, (PixelPoint{100, 50}));
    const struct {
        PixelPointF at;
    } clicks[] = {{{100.25, 399.625}}, {{300.4375, 224.5625}}, {{-20.0625, 600.3125}}, {{500.375, 49.875}}};
    for (const auto &k : clicks) {
        // The spans are 500.375 - 100.25 = 400.125 and 399.625 - 49.875 = 349.75. A click at x
        // 300.4375 therefore reads 200.1875 / 400.125 * 10, about 5.0031, not exactly 5.
        const GraphValue v = c.PixelToValue(k.at);
        EXPECT_NEAR(v.x, (k.at.x - 100.25) / 400.125 * 10, 1e-12) << k.at.x;
        EXPECT_NEAR(v.y, (399.625 - k.at.y) / 349.75 * 100, 1e-12) << k.at.y;
        const std::optional<PixelPointF> back = c.ValueToPosition(v.x, v.y);
        ASSERT_TRUE(back.has_value());
        EXPECT_NEAR(back->x, k.at.x, 1e-9);
        EXPECT_NEAR(back->y, k.at.y, 1e-9);
    }
    // The whole-pixel conversion of a pixel is that of its centre, not of the origin's pixel.
    EXPECT_NEAR(c.PixelToValue(PixelPoint{100, 400}).x, -0.25 / 400.125 * 10, 1e-12);
    // The limits' values lead back to (500.375, 49.875), which rounds to this pixel.
    EXPECT_EQ(c.ValueToPixel(10, 100), (PixelPoint{500, 50}));
}

TEST(FractionalPosition, SkewedFramesRoundTripTheirFractions)
{
    // Neither axis is upright and X is logarithmic from 1 to 10000, so both coordinates of a
    // position affect both values.
    AxisCalibration c;
    c.SetOrigin({80.4375, 610.1875});
    c.SetXLimit({1203.0625, 470.8125});
    c.SetYLimit({157.3125, 22.5625});
    c.originX = 1;
    c.xLimitValue = 1e4;
    c.xLog = 1;
    c.yLimitValue = 40;
    c.ComputeAxisDirections();
    // The grid starts outside the picture at negative positions and runs past the X limit, so
    // extrapolation is covered too.
    for (double px = -50.3; px < 1300; px += 91.7) {
        for (double py = -20.9; py < 700; py += 67.1) {
            const GraphValue v = c.PixelToValue(PixelPointF{px, py});
            const auto back = c.ValueToPosition(v.x, v.y);
            ASSERT_TRUE(back.has_value());
            ASSERT_NEAR(back->x, px, 1e-8);
            ASSERT_NEAR(back->y, py, 1e-8);
        }
    }
    // On the X axis the Y value is the origin's exactly, as for whole pixels.
    EXPECT_EQ(c.PixelToValue(c.XLimitPosition()).y, 0.0);
    // Compared without a tolerance: the X limit must give its own value exactly, even through the
    // logarithmic scale.
    EXPECT_EQ(c.PixelToValue(c.XLimitPosition()).x, 1e4);
}

TEST(FractionalPosition, AWholeFieldSetOnItsOwnDropsTheFraction)
{
    AxisCalibration c;
    c.SetOrigin({10.25, 10.375});
    // Both 10.4375 and 9.5625 round to 10, the same pixel as the origin, which would leave the X
    // axis without length.
    c.SetXLimit({10.4375, 9.5625}); // the origin's pixel: moved 3 pixels to the right
    c.SetYLimit({10.125, 90.25});
    c.ComputeAxisDirections();
    EXPECT_EQ(c.xLimitPixel, (PixelPoint{13, 10}));
    // A fraction counts only while the whole-pixel field equals the click's rounded position. The
    // moved limit no longer does, so its position is the whole pixel.
    EXPECT_EQ(c.XLimitPosition(), (PixelPointF{13, 10}));
    EXPECT_EQ(c.OriginPosition(), (PixelPointF{10.25, 10.375}));
    EXPECT_EQ(c.YLimitPosition(), (PixelPointF{10.125, 90.25}));
    c.yLimitPixel = {10, 91}; // typed into the settings
    EXPECT_EQ(c.YLimitPosition(), (PixelPointF{10, 91}));
    c.yLimitPixel = {10, 90}; // typed back: the click's position is its own again
    EXPECT_EQ(c.YLimitPosition(), (PixelPointF{10.125, 90.25}));
}

TEST(FractionalPosition, WholePixelIsTheSquareHoldingThePosition)
{
    // Halves round upward, also below zero: 2.5 gives 3 and -0.5 gives 0. A result of 32768 wraps
    // to -32768, while NaN and 1e300 give 0.
    const struct {
        double v;
        std::int16_t pixel;
    } cases[] = {{3.0, 3},      {3.4999, 3},      {3.5, 4},          {2.5, 3},          {-0.5, 0},
                 {-0.5001, -1}, {32767.4, 32767}, {32767.5, -32768}, {std::nan(""), 0}, {1e300, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(WholePixel({c.v, c.v}), (PixelPoint{c.pixel, c.pixel})) << c.v;
}

TEST(FractionalPosition, ZoomedClicksStandForTheDevicePixelsCentre)
{
    // Zoom 8 on an ordinary screen: the eight screen pixels across picture pixel 5.
    for (int k = 0; k < 8; ++k) {
        // A screen pixel is 1/8 of a picture pixel here, and its centre is used: k = 0 gives 0.5 /
        // 8 - 0.5 = -0.4375 from pixel 5. The extra 0.3 in x must make no difference.
        const PixelPointF p = WidgetToPicturePosition(40 + k + 0.3, 40 + k, 0, 0, {8, 1}, 1.0);
        EXPECT_EQ(p.x, 5 - 0.4375 + 0.125 * k) << k;
        EXPECT_EQ(p.y, 5 - 0.4375 + 0.125 * k) << k;
    }
    // When zoomed in, the position is (device + 0.5) / Z - 0.5, where Z is zoom times ratio; the
    // final half is there because picture pixel n is centred on n. Device pixel 4 at Z = 4.5 would
    // give exactly 0.5 and round to pixel 1, so it is held just below.
    const struct {
        double device; // the device pixel clicked, from the picture's edge
        double scroll;
        Zoom zoom;
        double ratio;
        double position;
    } cases[] = {
        {17, 0, {8, 1}, 2.0, 17.5 / 16 - 0.5},  // Z = 16
        {31, 10, {8, 1}, 2.0, 31.5 / 16 - 0.5}, // scrolled 10 logical pixels = 20 device pixels
        {7, 0, {2, 1}, 1.5, 7.5 / 3 - 0.5},     // Z = 3: logical 4.666...
        {8, 0, {2, 1}, 1.5, 8.5 / 3 - 0.5},
        {13, 0, {4, 1}, 1.5, 13.5 / 6 - 0.5},
        {4, 0, {3, 1}, 1.5, 0.5 - 1.0 / 4096}, // Z = 4.5: the device pixel across pixels 0 and 1 stays in 0
        {5, 0, {3, 1}, 1.5, 5.5 / 4.5 - 0.5},
        {9, 0, {1, 1}, 1.5, 6},  // zoom 1: the whole pixel, logical 6
        {9, 0, {1, 1}, 2.0, 4},  // logical 4.5
        {9, 0, {1, 2}, 1.5, 12}, // logical 6 at half size
        {9, 0, {1, 8}, 1.0, 72},
    };
    for (const auto &c : cases) {
        // Turns a device pixel measured from the picture's edge into a logical widget coordinate:
        // 31 / 2 - 10 = 5.5. The conversion adds the scroll back.
        const double logical = c.device / c.ratio - c.scroll;
        const PixelPointF p = WidgetToPicturePosition(logical, logical, c.scroll, c.scroll, c.zoom, c.ratio);
        EXPECT_EQ(p.x, c.position) << c.device << " at zoom " << c.zoom.Factor() << " ratio " << c.ratio;
        const PixelPoint whole = WidgetToPicture(logical, logical, c.scroll, c.scroll, c.zoom);
        EXPECT_EQ(WholePixel(p), whole) << c.device << " at zoom " << c.zoom.Factor() << " ratio " << c.ratio;
    }
}

TEST(FractionalPosition, EveryDevicePixelLiesInTheWholePixelOfTodaysMapping)
{
    // Ratios of 1.25 and 1.5 can give a fractional number of device pixels per picture pixel,
    // where a device pixel may straddle two picture pixels and the two mappings could disagree.
    for (double ratio : {1.0, 1.25, 1.5, 2.0}) {
        for (int step = 0; step < kZoomStepCount; ++step) {
            const Zoom zoom = ZoomAt(step);
            for (int device = 0; device < 400; ++device) {
                const double logical = device / ratio;
                const PixelPointF p = WidgetToPicturePosition(logical, logical, 3, 3, zoom, ratio);
                const PixelPoint whole = WidgetToPicture(logical, logical, 3, 3, zoom);
                ASSERT_EQ(WholePixel(p), whole) << device << " at " << zoom.Factor() << " ratio " << ratio;
                // At zoom 1 or smaller a click carries no fraction, so the position is exactly the
                // whole pixel's centre.
                if (zoom.num <= zoom.den) {
                    ASSERT_EQ(p, PixelCentre(whole));
                }
            }
        }
    }
}

} // namespace
