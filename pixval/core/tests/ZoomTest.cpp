/*
 * Checks the zoom table, the mapping between picture and screen pixels, and the scroll that holds
 * a point still while the zoom changes. A zoom is a fraction num/den, and the code passes around
 * an index into the table, which ZoomAt turns into the fraction. Lengths round up, so a partly
 * covered screen pixel counts, while coordinates round down. The anchor tests rely on that
 * mapping: they look up the picture pixel before and after the change and compare.
 */
#include "core/Zoom.h"
#include "core/ZoomAnchor.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ZoomSteps, TableInOrderAndActualSizeInTheMiddle)
{
    const std::vector<Zoom> expected{{1, 8}, {1, 4}, {1, 2}, {1, 1},  {2, 1}, {3, 1},
                                     {4, 1}, {6, 1}, {8, 1}, {12, 1}, {16, 1}};
    ASSERT_EQ(int(expected.size()), kZoomStepCount);
    for (int i = 0; i < kZoomStepCount; ++i)
        EXPECT_EQ(ZoomAt(i), expected[std::size_t(i)]) << "step " << i;
    EXPECT_EQ(ZoomAt(ActualSizeStep()), (Zoom{1, 1}));
}

TEST(ZoomSteps, InAndOutWalkTheTableAndStopAtItsEnds)
{
    // Each value is stored before stepping. From actual size at index 3, eight entries reach 16,
    // and the ninth shows that a further step in stays there.
    std::vector<double> in;
    for (int s = ActualSizeStep(), k = 0; k < 9; ++k, s = ZoomIn(s))
        in.push_back(ZoomAt(s).Factor());
    EXPECT_EQ(in, (std::vector<double>{1, 2, 3, 4, 6, 8, 12, 16, 16}));
    std::vector<double> out;
    for (int s = ActualSizeStep(), k = 0; k < 5; ++k, s = ZoomOut(s))
        out.push_back(ZoomAt(s).Factor());
    EXPECT_EQ(out, (std::vector<double>{1, 0.5, 0.25, 0.125, 0.125}));
    for (int s = 0; s < kZoomStepCount; ++s) {
        // At an end of the table the step does nothing, so the way back would land one step short;
        // the two guards leave those cases out.
        if (s + 1 < kZoomStepCount) {
            EXPECT_EQ(ZoomOut(ZoomIn(s)), s);
        }
        if (s > 0) {
            EXPECT_EQ(ZoomIn(ZoomOut(s)), s);
        }
    }
}

TEST(ZoomSteps, FitWindowPicksTheLargestStepThatShowsTheWholePicture)
{
    struct Case {
        int pw, ph, vw, vh;
        Zoom expected;
    };
    // The sizes sit on either side of a limit. A picture 6399 wide at 1/4 needs 1599.75, rounded
    // up to 1600, and fits; 6401 needs 1601 and drops to 1/8. Height can decide as well: 84 rows
    // at 12 take 1008 of the 1000 available.
    const Case cases[] = {
        {8000, 6000, 1600, 1000, {1, 8}}, // 2000 x 1500 at 1/4 is too wide
        {1600, 1000, 1600, 1000, {1, 1}}, {1601, 1000, 1600, 1000, {1, 2}},
        {800, 500, 1600, 1000, {2, 1}},   {801, 500, 1600, 1000, {1, 1}},
        {100, 50, 1600, 1000, {16, 1}},   {101, 50, 1600, 1000, {12, 1}}, // 1616 at 16
        {100, 84, 1600, 1000, {8, 1}},                                    // 1008 high at 12 (and 16)
        {6399, 100, 1600, 1000, {1, 4}},                                  // 1600 at 1/4
        {6401, 100, 1600, 1000, {1, 8}},  // a partly covered screen pixel counts: 1601 at 1/4
        {12801, 100, 1600, 1000, {1, 8}}, // fits at no step: the smallest
        {32767, 32767, 640, 480, {1, 8}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ZoomAt(FitWindowStep(c.pw, c.ph, c.vw, c.vh)), c.expected)
            << c.pw << "x" << c.ph << " in " << c.vw << "x" << c.vh;
}

TEST(ZoomSteps, PercentTextsOfEveryStep)
{
    const char *expected[kZoomStepCount] = {"12.5 %", "25 %",  "50 %",  "100 %",  "200 %", "300 %",
                                            "400 %",  "600 %", "800 %", "1200 %", "1600 %"};
    for (int i = 0; i < kZoomStepCount; ++i)
        EXPECT_EQ(ZoomPercentText(ZoomAt(i)), expected[i]) << "step " << i;
}

TEST(ZoomMapping, ScreenLengthsAndMarkCentres)
{
    struct Case {
        Zoom z;
        std::int64_t length, screenLength;
        std::int64_t p, square, centre;
    };
    // Length rounds up and position rounds down: at 1/2, 7 pixels take 4 screen pixels, but pixel
    // 37 starts at 18. The centre adds half of num, rounded down, to the square's start: 148 + 2
    // at 4x, 111 + 1 at 3x, and nothing at 1/2.
    const Case cases[] = {
        {{1, 1}, 8000, 8000, 37, 37, 37}, {{2, 1}, 8000, 16000, 37, 74, 75},     {{3, 1}, 7, 21, 37, 111, 112},
        {{4, 1}, 7, 28, 37, 148, 150},    {{16, 1}, 8000, 128000, 37, 592, 600}, {{1, 2}, 7, 4, 37, 18, 18},
        {{1, 8}, 8001, 1001, 37, 4, 4},   {{1, 8}, 8000, 1000, 0, 0, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ScreenLength(c.length, c.z), c.screenLength) << c.z.num << "/" << c.z.den;
        EXPECT_EQ(ScreenCoordinate(c.p, c.z), c.square) << c.z.num << "/" << c.z.den;
        EXPECT_EQ(MarkCentre(c.p, c.z), c.centre) << c.z.num << "/" << c.z.den;
    }
}

TEST(ZoomMapping, EveryScreenPositionInAPixelsSquareGivesThatPixel)
{
    // Starts at actual size, because in a reduction several picture pixels share one screen pixel
    // and the way back is not unique.
    for (int s = ActualSizeStep(); s < kZoomStepCount; ++s) {
        const Zoom z = ZoomAt(s);
        for (std::int64_t p = 0; p < 40; ++p) {
            const auto first = double(ScreenCoordinate(p, z));
            // The square ends one before the next one starts: at 3x pixel 5 covers 15 to 17, and
            // 17.999 must still give 5.
            const auto last = double(ScreenCoordinate(p + 1, z)) - 1; // the lower right screen pixel
            for (double offset : {0.0, 0.25, 0.5, 0.75, 0.999})
                for (double pos : {first + offset, last + offset})
                    ASSERT_EQ(PictureCoordinate(pos, z), p) << "zoom " << z.num << " at " << pos;
        }
    }
}

TEST(ZoomMapping, PictureCoordinateFloors)
{
    struct Case {
        Zoom z;
        double screen;
        std::int64_t picture;
    };
    // The fraction of the position counts before the rounding: at 1/2, 3.5 is picture pixel 7,
    // where dropping the half first would give 6.
    const Case cases[] = {
        {{1, 1}, 4.75, 4}, {{1, 1}, -0.25, -1}, {{2, 1}, 1.5, 0}, {{2, 1}, 2.0, 1}, {{3, 1}, 8.99, 2},
        {{3, 1}, 9.0, 3},  {{1, 2}, 3.0, 6},    {{1, 2}, 3.5, 7}, {{1, 8}, 1.0, 8}, {{12, 1}, 23.9, 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PictureCoordinate(c.screen, c.z), c.picture) << c.z.num << "/" << c.z.den << " " << c.screen;
}

TEST(ZoomAnchor, ThePicturePixelUnderThePointStaysThere)
{
    constexpr std::int64_t kHuge = std::int64_t(1) << 40; // far from both ends: no clamping
    for (int from = 0; from < kZoomStepCount; ++from) {
        for (int to = 0; to < kZoomStepCount; ++to) {
            const Zoom a = ZoomAt(from), b = ZoomAt(to);
            for (double pos : {0.0, 0.5, 17.25, 333.75, 799.0}) {
                // Large enough that going from 16x to 1/8 stays clear of 0: 1048576 / 128 is 8192,
                // more than the largest position, 799.
                for (std::int64_t scroll : {1 << 20, (1 << 20) + 1, (1 << 20) + 250, 3000001}) {
                    const std::int64_t before = PictureCoordinate(pos + double(scroll), a);
                    const std::int64_t next = AnchoredScroll(pos, scroll, a, b, kHuge, 800);
                    const std::int64_t after = PictureCoordinate(pos + double(next), b);
                    if (b.den == 1)
                        ASSERT_EQ(after, before)
                            << a.Factor() << " -> " << b.Factor() << " at " << pos << "+" << scroll;
                    else // a reduction keeps the screen pixel that holds it
                        ASSERT_EQ(after / b.den, before / b.den) << a.Factor() << " -> " << b.Factor();
                }
            }
        }
    }
}

TEST(ZoomAnchor, ScrollStaysInsideTheContent)
{
    struct Case {
        double pos;
        std::int64_t scroll;
        Zoom from, to;
        std::int64_t content, viewport, expected;
    };
    // The content length is the one at the new zoom, and the scroll ends at content minus
    // viewport. In the fifth case, 14500 at 2x is pixel 7250, which asks for 7150 and is held to
    // 8000 - 1600 = 6400. In the fourth, pixel 7 under position 10 asks for -3 and gets 0.
    const Case cases[] = {
        {100, 0, {1, 1}, {2, 1}, 16000, 1600, 100},     // picture pixel 100 moves to 200
        {1.5, 0, {1, 1}, {2, 1}, 16000, 1600, 2},       // pixel 1: screen 3 under position 1.5
        {800, 7000, {2, 1}, {1, 1}, 8000, 1600, 3100},  // pixel 3900 to 3900 - 800
        {10, 5, {2, 1}, {1, 1}, 8000, 1600, 0},         // would be negative
        {100, 14400, {2, 1}, {1, 1}, 8000, 1600, 6400}, // would pass the end
        {500, 300, {1, 1}, {1, 2}, 4000, 4000, 0},      // the reduced picture fits
    };
    for (const Case &c : cases)
        EXPECT_EQ(AnchoredScroll(c.pos, c.scroll, c.from, c.to, c.content, c.viewport), c.expected)
            << c.pos << "+" << c.scroll;
}

} // namespace
