#include "core/MagnifierPlacement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kWidth = 248;
constexpr int kHeight = 268;

// How near the window comes to the pointer.
double Distance(int px, int py, WindowPosition at)
{
    const int dx = std::max({at.x - px, 0, px - (at.x + kWidth)});
    const int dy = std::max({at.y - py, 0, py - (at.y + kHeight)});
    return std::hypot(dx, dy);
}

bool Inside(WindowPosition at, ScreenArea a)
{
    return at.x >= a.left && at.y >= a.top && at.x + kWidth <= a.left + a.width && at.y + kHeight <= a.top + a.height;
}

TEST(MagnifierPlacement, BesideThePointerFlippedAtTheEdges)
{
    const ScreenArea screen{0, 0, 1280, 1024};
    // A second screen right of a first one, below a panel.
    const ScreenArea second{1920, 32, 1920, 1048};
    const struct {
        int px, py;
        ScreenArea area;
        WindowPosition expected;
    } cases[] = {
        {400, 500, screen, {400 + 248, 500 - 134}},
        {784, 500, screen, {784 + 248, 366}}, // just fits on the right
        {785, 500, screen, {785 - 248 - 248, 366}},
        {1279, 500, screen, {1279 - 496, 366}},
        {400, 20, screen, {648, 0}}, // centred on the pointer's height, moved inside
        {400, 1020, screen, {648, 1024 - 268}},
        {2000, 600, second, {2000 + 248, 600 - 134}},
        {3830, 40, second, {3830 - 496, 32}},
    };
    for (const auto &c : cases) {
        const WindowPosition at = PlaceBesidePointer(c.px, c.py, kWidth, kHeight, c.area);
        EXPECT_EQ(at, c.expected) << c.px << ", " << c.py;
        EXPECT_TRUE(Inside(at, c.area)) << c.px << ", " << c.py;
        EXPECT_GE(Distance(c.px, c.py, at), kWidth) << c.px << ", " << c.py;
    }
}

// An area too narrow for either side: below the pointer, else above it, else the far corner.
TEST(MagnifierPlacement, BelowOrAboveWhereNeitherSideHasRoom)
{
    const ScreenArea narrow{0, 0, 700, 1024};
    const struct {
        int px, py;
        WindowPosition expected;
    } cases[] = {
        {350, 100, {350 - 124, 100 + 248}},
        {350, 900, {350 - 124, 900 - 248 - 268}},
        {250, 100, {126, 348}},
        {450, 900, {326, 384}},
    };
    for (const auto &c : cases) {
        const WindowPosition at = PlaceBesidePointer(c.px, c.py, kWidth, kHeight, narrow);
        EXPECT_EQ(at, c.expected) << c.px << ", " << c.py;
        EXPECT_TRUE(Inside(at, narrow));
        EXPECT_GE(Distance(c.px, c.py, at), kWidth);
    }
    // Too small for any room around the pointer: the corner farthest from it, still inside.
    const ScreenArea small{0, 0, 700, 700};
    EXPECT_EQ(PlaceBesidePointer(300, 300, kWidth, kHeight, small), (WindowPosition{700 - 248, 700 - 268}));
    EXPECT_EQ(PlaceBesidePointer(450, 450, kWidth, kHeight, small), (WindowPosition{0, 0}));
    // Smaller than the window itself: from the area's top-left.
    EXPECT_EQ(PlaceBesidePointer(50, 50, kWidth, kHeight, ScreenArea{10, 20, 200, 200}), (WindowPosition{10, 20}));
}

} // namespace
