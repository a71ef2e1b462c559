#include "core/NearestMark.h"

#include <gtest/gtest.h>

namespace {

using Points = std::vector<std::optional<PixelPoint>>;

TEST(NearestMark, NearestWithinEightScreenPixels)
{
    const Points points = {PixelPoint{100, 100}, PixelPoint{114, 100}, std::nullopt, PixelPoint{100, 100},
                           PixelPoint{10, 10}};
    const struct {
        double x, y;
        Zoom zoom;
        std::optional<std::size_t> expected;
    } cases[] = {
        {100, 100, {1, 1}, 3}, // two marks on the same pixel: the newer, drawn on top
        {107, 100, {1, 1}, 3}, // seven from both: the newest
        {108, 100, {1, 1}, 1},
        {92, 100, {1, 1}, 3}, // eight pixels: still within
        {91, 100, {1, 1}, std::nullopt},
        {95, 94, {1, 1}, 3},            // 5² + 6² = 61 ≤ 64
        {94, 94, {1, 1}, std::nullopt}, // 6² + 6² = 72: outside the circle, inside its square
        {92.9, 100.5, {1, 1}, 3},       // a fraction: the pixel under the pointer, 92
        {91.9, 100, {1, 1}, std::nullopt},
        {-5, -5, {1, 1}, std::nullopt},
        // At 2x a mark sits on its square's centre pixel: picture pixel 10 at 21, 114 at 229.
        {21, 21, {2, 1}, 4},
        {29, 21, {2, 1}, 4},
        {30, 21, {2, 1}, std::nullopt},
        {236, 201, {2, 1}, 1},
        // At 1/2 the radius stays eight screen pixels: picture pixels 100 and 114 at 50 and 57.
        {50, 50, {1, 2}, 3},
        {54, 50, {1, 2}, 1},
        {65, 50, {1, 2}, 1},
        {66, 50, {1, 2}, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NearestDataMark(points, c.x, c.y, c.zoom), c.expected)
            << c.x << ", " << c.y << " at " << c.zoom.num << "/" << c.zoom.den;
}

TEST(NearestMark, NoPointsNoMark)
{
    EXPECT_EQ(NearestDataMark({}, 0, 0, Zoom{}), std::nullopt);
    EXPECT_EQ(NearestDataMark({std::nullopt}, 0, 0, Zoom{}), std::nullopt);
}

} // namespace
