#include "help/viewer/WindowPlacement.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowPlacement, WholeAndCentredInTheAvailableArea)
{
    const QSize wanted(560, 480);
    const QSize frame(32, 64);
    const struct {
        QRect area;
        QRect expected; // the frame's top-left and the client size
    } cases[] = {
        {{0, 0, 1920, 1080}, {664, 268, 560, 480}},
        {{0, 27, 1920, 1053}, {664, 281, 560, 480}},    // below a top panel
        {{1920, 0, 1280, 1024}, {2264, 240, 560, 480}}, // a second screen on the right
        {{0, 0, 800, 500}, {104, 0, 560, 436}},         // too low: shortened to fit with its frame
        {{0, 0, 400, 300}, {0, 0, 368, 236}},
    };
    for (const auto &c : cases) {
        const QRect placed = help::PlaceInArea(wanted, frame, c.area);
        EXPECT_EQ(placed, c.expected) << c.area.x() << "," << c.area.y() << " " << c.area.width() << "x"
                                      << c.area.height();
        EXPECT_TRUE(c.area.contains(QRect(placed.topLeft(), placed.size() + frame)));
    }
}

} // namespace
