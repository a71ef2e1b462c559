#include "core/WidgetToPicture.h"

#include <gtest/gtest.h>

namespace {

TEST(WidgetToPicture, FloorsThePositionPlusScrollOverZoom)
{
    const struct {
        double position, scroll;
        Zoom zoom;
        std::int16_t pixel;
    } cases[] = {
        {10.0, 0, {1, 1}, 10},       {10.75, 0, {1, 1}, 10}, // rounding would give the next pixel
        {10.999, 0, {1, 1}, 10},     {-0.25, 0, {1, 1}, -1}, // left of the view's edge: floored, not truncated
        {10.5, 300, {1, 1}, 310},    {23.0, 0, {4, 1}, 5},   // the last screen pixel of picture pixel 5 at 4x
        {24.0, 0, {4, 1}, 6},        {3.5, 17, {2, 1}, 10},  // half a screen pixel into the second half, scrolled
        {7.0, 0, {1, 8}, 56},        {7.9, 0, {1, 8}, 63},         {5.0, 0, {3, 1}, 1},
        {32767.0, 0, {1, 1}, 32767}, {32768.0, 0, {1, 1}, -32768}, // the low 16 bits, as pixel positions keep them
    };
    for (const auto &c : cases) {
        const PixelPoint p = WidgetToPicture(c.position, c.position, c.scroll, c.scroll, c.zoom);
        EXPECT_EQ(p.x, c.pixel) << c.position << " + " << c.scroll << " at " << c.zoom.Factor();
        EXPECT_EQ(p.y, c.pixel) << c.position << " + " << c.scroll << " at " << c.zoom.Factor();
    }
    EXPECT_EQ(WidgetToPicture(1.5, 9.5, 0, 0), (PixelPoint{1, 9}));
}

} // namespace
