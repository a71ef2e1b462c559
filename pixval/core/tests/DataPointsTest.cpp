/*
 * Checks a point list held as four parallel lists: X values, Y values, whole pixels and clicked
 * positions. Every change must leave them equally long, because one index addresses the same point
 * in all four. Values are recomputed from clicked positions, and positions are rebuilt from
 * values, through a shared reference frame. The file also replaces the global allocator so that a
 * test can make a chosen allocation fail.
 */
#include "core/DataPoints.h"
#include "core/ReferenceFrame.h"
#include "tests/support/MakeCalibration.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <new>
#include <optional>
#include <vector>

namespace {

// Allocations still allowed before the heap counts as full; negative for no limit.
int g_allocationsLeft = -1;

} // namespace

// This replaces operator new for the whole test program, so the limit counts every allocation made
// through it, not only those of the point lists.
void *operator new(std::size_t size)
{
    if (g_allocationsLeft == 0)
        throw std::bad_alloc();
    if (g_allocationsLeft > 0)
        --g_allocationsLeft;
    // malloc(0) may return null, which would look like a full heap, so an empty request asks for
    // one byte.
    if (void *p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

// Memory comes from malloc above, so both forms of delete must hand it to free.
void operator delete(void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }

namespace {

// x = (px - 100) / 40, y = (400 - py) / 3.5.
const ReferenceFrame kFrame(MakeCalibration(
    {.origin = {100, 400}, .xLimit = {500, 400}, .yLimit = {100, 50}, .xLimitValue = 10, .yLimitValue = 100}));

void ExpectSameLengths(const DataPoints &points, std::size_t expected)
{
    EXPECT_EQ(points.Size(), expected);
    EXPECT_EQ(points.XValues().size(), expected);
    EXPECT_EQ(points.YValues().size(), expected);
    EXPECT_EQ(points.PixelPoints().size(), expected);
    EXPECT_EQ(points.ClickedPoints().size(), expected);
}

struct Step {
    const char *what;
    std::function<void(DataPoints &)> change;
    std::size_t size;
};

TEST(DataPoints, EveryChangeKeepsTheFourListsTheSameLength)
{
    // The steps run in order on one list, and each expected size builds on the step before.
    const Step steps[] = {
        {"append a clicked point",
         [](DataPoints &p) {
             EXPECT_EQ(p.Append(5, 50, PixelPoint{300, 225}, PixelPointF{300.25, 225}), AppendResult::Added);
         },
         1},
        {"append one without positions",
         [](DataPoints &p) { EXPECT_EQ(p.Append(7, 8, std::nullopt), AppendResult::Added); }, 2},
        {"remove the first", [](DataPoints &p) { EXPECT_TRUE(p.Remove(0)); }, 1},
        {"remove one that is not there", [](DataPoints &p) { EXPECT_FALSE(p.Remove(1)); }, 1},
        {"values of unequal lengths",
         [](DataPoints &p) {
             // Three X values meet two Y values: the surplus 0 is dropped and two points remain.
             p.SetValues({5, 10, 0}, {50, 100});
         },
         2},
        {"rebuild", [](DataPoints &p) { p.RebuildPositions(kFrame); }, 2},
        {"set one value", [](DataPoints &p) { EXPECT_FALSE(p.SetValue(2, 1, 1)); }, 2},
        {"recompute", [](DataPoints &p) { p.RecomputeValues(kFrame); }, 2},
        {"clear", [](DataPoints &p) { p.Clear(); }, 0},
    };
    DataPoints points;
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        step.change(points);
        ExpectSameLengths(points, step.size);
    }
}

TEST(DataPoints, RebuildAndRecomputeConvertEachWay)
{
    DataPoints points;
    // The whole pixel deliberately disagrees with the clicked position. Recomputing from 300.5
    // gives (300.5 - 100) / 40 = 5.0125, while pixel 1 would give -2.475.
    ASSERT_EQ(points.Append(0, 0, PixelPoint{1, 1}, PixelPointF{300.5, 225}), AppendResult::Added);
    ASSERT_EQ(points.Append(9, 9, PixelPoint{2, 2}), AppendResult::Added);
    points.RecomputeValues(kFrame);
    EXPECT_DOUBLE_EQ(points.XValues()[0], 5.0125);
    EXPECT_DOUBLE_EQ(points.YValues()[0], 50);
    // No clicked position: the values stay.
    EXPECT_EQ(points.XValues()[1], 9);
    EXPECT_EQ(points.PixelPoints()[0], (PixelPoint{1, 1}));

    points.SetValues({5, 10}, {50, 100});
    // New values discard the old positions, which stay empty until the rebuild. Then X 5 gives
    // pixel 100 + 5 * 40 = 300 and Y 50 gives 400 - 50 * 3.5 = 225.
    EXPECT_FALSE(points.PixelPoints()[0].has_value());
    points.RebuildPositions(kFrame);
    EXPECT_EQ(points.PixelPoints()[0], (PixelPoint{300, 225}));
    EXPECT_EQ(points.PixelPoints()[1], (PixelPoint{500, 50}));
    ASSERT_TRUE(points.ClickedPoints()[1].has_value());
    EXPECT_DOUBLE_EQ(points.ClickedPoints()[1]->x, 500);
    EXPECT_EQ(points.DataFileText(), "5  50\r\n10  100\r\n");
}

TEST(DataPoints, StopsAtTheSixteenBitLimit)
{
    DataPoints points;
    for (std::size_t i = 0; i < kMaxDataPoints; ++i)
        ASSERT_EQ(points.Append(1, 2, PixelPoint{1, 1}, PixelPointF{1, 1}), AppendResult::Added);
    EXPECT_EQ(points.Size(), 32767u);
    EXPECT_EQ(points.Append(1, 2, PixelPoint{1, 1}), AppendResult::TooManyPoints);
    ExpectSameLengths(points, 32767);
    // Values set in bulk are cut to the same limit: five too many still leave 32767 points.
    points.SetValues(std::vector<double>(kMaxDataPoints + 5, 1.0), std::vector<double>(kMaxDataPoints + 5, 2.0));
    ExpectSameLengths(points, 32767);
}

// Running out of memory while any one of the four lists grows appends to none of them.
TEST(DataPoints, OutOfMemoryLeavesTheListsAsTheyWere)
{
    // Allowing 0, 1, 2 or 3 allocations makes the first, second, third or fourth list to grow the
    // one that fails.
    for (int allowed = 0; allowed < 4; ++allowed) {
        SCOPED_TRACE(allowed);
        DataPoints points;
        // Fills the X list to its capacity so that the next append has to allocate. The other
        // lists take the same appends and are expected to be full as well.
        do {
            ASSERT_EQ(points.Append(1, 2, std::nullopt), AppendResult::Added);
        } while (points.XValues().size() < points.XValues().capacity());
        const std::size_t before = points.Size();
        g_allocationsLeft = allowed;
        const AppendResult result = points.Append(1, 2, PixelPoint{3, 4}, PixelPointF{3, 4});
        // The limit is lifted before any check runs, since the checks may allocate too.
        g_allocationsLeft = -1;
        EXPECT_EQ(result, AppendResult::OutOfMemory);
        ExpectSameLengths(points, before);
        EXPECT_EQ(points.Append(1, 2, std::nullopt), AppendResult::Added);
        ExpectSameLengths(points, before + 1);
    }
}

} // namespace
