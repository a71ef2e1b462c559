/*
 * Checks that appending a data point changes the parallel lists together or not at all. Plain
 * vectors cover ordinary appends and the upper limit. For running out of memory, one list takes an
 * allocator that reads a shared flag: the test fills that list to its capacity, sets the flag,
 * appends once and clears the flag. The lists must then still have equal lengths, since an index
 * stands for the same point in each.
 */
#include "core/PixelPoint.h"
#include "core/PointLists.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using Pixel = std::optional<PixelPoint>;

// An allocator that fails once the test says so, as a full heap would.
struct Budget {
    bool exhausted = false;
};
Budget g_budget;

template <class T>
struct FailingAllocator {
    using value_type = T;
    FailingAllocator() = default;
    // A container may rebind its allocator to another element type and convert between the two, so
    // this constructor has to exist even though there is no state to copy.
    template <class U>
    FailingAllocator(const FailingAllocator<U> &) noexcept
    {
    }
    T *allocate(std::size_t n)
    {
        if (g_budget.exhausted)
            throw std::bad_alloc();
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T *p, std::size_t n) noexcept { std::allocator<T>().deallocate(p, n); }
    // With no state per object, memory obtained through one instance can be released through any
    // other.
    friend bool operator==(const FailingAllocator &, const FailingAllocator &) { return true; }
};

TEST(PointLists, AppendsToAllThree)
{
    std::vector<double> xs, ys;
    std::vector<Pixel> pixels;
    EXPECT_EQ(AppendDataPoint(xs, ys, pixels, 1.5, 2.5, Pixel(PixelPoint{3, 4})), AppendResult::Added);
    EXPECT_EQ(AppendDataPoint(xs, ys, pixels, 7, 8, Pixel()), AppendResult::Added);
    EXPECT_EQ(xs, (std::vector<double>{1.5, 7}));
    EXPECT_EQ(ys, (std::vector<double>{2.5, 8}));
    ASSERT_EQ(pixels.size(), 2u);
    EXPECT_EQ(pixels[0], (PixelPoint{3, 4}));
    EXPECT_FALSE(pixels[1].has_value());
}

TEST(PointLists, StopsAtTheSixteenBitLimit)
{
    std::vector<double> xs, ys;
    std::vector<Pixel> pixels;
    // Fills to exactly the limit, 32767 points, so the next append is the first to be refused, and
    // it must leave the three lengths unchanged.
    for (std::size_t i = 0; i < kMaxDataPoints; ++i)
        ASSERT_EQ(AppendDataPoint(xs, ys, pixels, 1, 2, Pixel(PixelPoint{1, 1})), AppendResult::Added);
    EXPECT_EQ(xs.size(), 32767u);
    EXPECT_EQ(AppendDataPoint(xs, ys, pixels, 1, 2, Pixel(PixelPoint{1, 1})), AppendResult::TooManyPoints);
    EXPECT_EQ(xs.size(), 32767u);
    EXPECT_EQ(ys.size(), 32767u);
    EXPECT_EQ(pixels.size(), 32767u);
}

TEST(PointLists, OutOfMemoryLeavesTheListsTheSameLength)
{
    std::vector<double, FailingAllocator<double>> xs;
    std::vector<double> ys;
    std::vector<Pixel> pixels;
    // Fill until the X list is full to its capacity, so the next append must allocate for it
    // after the pixel list already has room.
    do {
        // The body runs before the test because an empty vector may have size and capacity both 0,
        // which would end a plain while loop with nothing appended.
        ASSERT_EQ(AppendDataPoint(xs, ys, pixels, 1, 2, Pixel()), AppendResult::Added);
    } while (xs.size() < xs.capacity());
    const std::size_t before = xs.size();
    g_budget.exhausted = true;
    const AppendResult result = AppendDataPoint(xs, ys, pixels, 1, 2, Pixel());
    // Cleared before the checks, as the flag is global and the append at the end needs memory
    // again.
    g_budget.exhausted = false;
    EXPECT_EQ(result, AppendResult::OutOfMemory);
    EXPECT_EQ(xs.size(), before);
    EXPECT_EQ(ys.size(), before);
    EXPECT_EQ(pixels.size(), before);
    EXPECT_EQ(AppendDataPoint(xs, ys, pixels, 1, 2, Pixel()), AppendResult::Added);
    EXPECT_EQ(pixels.size(), before + 1);
}

// The clicked positions are a fourth list of the same length: a failure to grow it, after the
// pixel list has grown, appends to none.
TEST(PointLists, TheClickedListGrowsWithTheOthersOrNotAtAll)
{
    std::vector<double> xs, ys;
    std::vector<Pixel> pixels;
    // Only this list can fail to grow; the other three use the ordinary heap, so a length that
    // differs afterwards means a partial append.
    std::vector<PixelPointF, FailingAllocator<PixelPointF>> clicked;
    ASSERT_EQ(AppendDataPoint(xs, ys, pixels, clicked, 1.5, 2.5, Pixel(PixelPoint{3, 4}), PixelPointF{3.125, 3.75}),
              AppendResult::Added);
    ASSERT_EQ(clicked.size(), 1u);
    EXPECT_EQ(clicked[0], (PixelPointF{3.125, 3.75}));
    EXPECT_EQ(pixels[0], (PixelPoint{3, 4}));
    while (clicked.size() < clicked.capacity())
        ASSERT_EQ(AppendDataPoint(xs, ys, pixels, clicked, 1, 2, Pixel(), PixelPointF{}), AppendResult::Added);
    const std::size_t before = clicked.size();
    g_budget.exhausted = true;
    const AppendResult result = AppendDataPoint(xs, ys, pixels, clicked, 1, 2, Pixel(), PixelPointF{});
    g_budget.exhausted = false;
    EXPECT_EQ(result, AppendResult::OutOfMemory);
    EXPECT_EQ(xs.size(), before);
    EXPECT_EQ(ys.size(), before);
    EXPECT_EQ(pixels.size(), before);
    EXPECT_EQ(clicked.size(), before);
}

} // namespace
