// The region's row spans and the one-pass blob labelling, on small fixtures.
#include "extract/BlobFinder.h"
#include "images/NewDib.h"
#include "tests/support/MakeCalibration.h"

#include <gtest/gtest.h>

#include <QRgb>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct RegionCase {
    const char *name;
    CalibrationPoints frame;
};

class RegionTest : public ::testing::TestWithParam<RegionCase> {};

TEST_P(RegionTest, RowSpansHoldExactlyThePixelsInside)
{
    const AxisCalibration c = MakeCalibration(GetParam().frame);
    const auto region = CFrameRegion::Make(c, 120, 90, false);
    ASSERT_TRUE(region);
    int inside = 0;
    for (int y = 0; y < 90; ++y) {
        int x0, x1;
        region->RowSpan(y, x0, x1);
        for (int x = 0; x < 120; ++x) {
            const bool spanned = x >= x0 && x < x1;
            EXPECT_EQ(spanned, region->Contains(x, y)) << x << ", " << y;
            inside += spanned;
        }
    }
    EXPECT_GT(inside, 0);
    EXPECT_LT(inside, 120 * 90);
    // The origin's own pixel and the pixel beyond both limits are inside.
    EXPECT_TRUE(region->Contains(c.originPixel.x, c.originPixel.y));
    const PixelPointF far = region->FromFrame(1.05, 1.05);
    if (far.x > 0 && far.y > 0 && far.x < 119 && far.y < 89) {
        EXPECT_TRUE(region->Contains(far.x, far.y));
    }
    const PixelPointF behind = region->FromFrame(-0.1, 0.5);
    EXPECT_FALSE(region->Contains(behind.x, behind.y));
}

INSTANTIATE_TEST_SUITE_P(
    Frames, RegionTest,
    ::testing::Values(
        RegionCase{"Upright",
                   {.origin = {10, 80}, .xLimit = {100, 80}, .yLimit = {10, 10}, .xLimitValue = 1, .yLimitValue = 1}},
        RegionCase{"Turned",
                   {.origin = {20, 70}, .xLimit = {100, 55}, .yLimit = {5, 10}, .xLimitValue = 1, .yLimitValue = 1}},
        RegionCase{"Sheared",
                   {.origin = {20, 80}, .xLimit = {100, 80}, .yLimit = {40, 10}, .xLimitValue = 1, .yLimitValue = 1}},
        RegionCase{"YAxisDownXAxisLeft",
                   {.origin = {100, 10}, .xLimit = {10, 10}, .yLimit = {100, 80}, .xLimitValue = 1, .yLimitValue = 1}}),
    [](const auto &test) { return std::string(test.param.name); });

// A picture of black pixels where the rows have '#', white elsewhere, 8 bits a pixel.
PackedDib Mask(const std::vector<std::string> &rows)
{
    const int w = int(rows[0].size()), h = int(rows.size());
    PackedDib dib = NewPackedDib(w, h, 8, 2);
    const QRgb table[2] = {qRgb(255, 255, 255), qRgb(0, 0, 0)};
    WriteColorTable(dib, table);
    for (int y = 0; y < h; ++y) {
        std::uint8_t *row = TopDownRow(dib, y);
        for (int x = 0; x < w; ++x)
            row[x] = rows[std::size_t(y)][std::size_t(x)] == '#' ? 1 : 0;
    }
    return dib;
}

std::vector<BlobStats> BlobsOf(const std::vector<std::string> &rows)
{
    const PackedDib dib = Mask(rows);
    const auto pixels = CDibPixels::Open(dib);
    CColorMatch match(0x000000, 0xFFFFFF, 20);
    CInkReader ink(*pixels, match);
    const AxisCalibration c =
        MakeCalibration({.origin = {0, 0}, .xLimit = {1, 0}, .yLimit = {0, 1}, .xLimitValue = 1, .yLimitValue = 1});
    auto blobs = FindBlobs(ink, *CFrameRegion::Make(c, pixels->Width(), pixels->Height(), true));
    std::sort(blobs.begin(), blobs.end(), [](const BlobStats &a, const BlobStats &b) { return a.pixels > b.pixels; });
    return blobs;
}

TEST(Blobs, ArmsThatMeetLowerDownAreOneBlob)
{
    const auto blobs = BlobsOf({"#...#...#", // three arms: the first two meet at the bottom,
                                "#...#...#", // the third only touches them corner to corner
                                "#...#..#.", "#####....", "........."});
    ASSERT_EQ(blobs.size(), 2u);
    EXPECT_EQ(blobs[0].pixels, 11);
    EXPECT_EQ(blobs[0].left, 0);
    EXPECT_EQ(blobs[0].right, 4);
    EXPECT_EQ(blobs[0].bottom, 3);
    EXPECT_EQ(blobs[1].pixels, 3);
}

TEST(Blobs, CornersJoinAndGapsSeparate)
{
    const auto blobs = BlobsOf({"#.....#.#", ".#.......", "..#...###", "........#"});
    // The hook, the diagonal, and the two pixels above the hook that a blank row parts from it.
    ASSERT_EQ(blobs.size(), 4u);
    EXPECT_EQ(blobs[0].pixels, 4);
    EXPECT_EQ(blobs[1].pixels, 3);
    EXPECT_DOUBLE_EQ(blobs[1].Centroid().x, 1.0);
    EXPECT_DOUBLE_EQ(blobs[1].Centroid().y, 1.0);
}

TEST(Blobs, ARingOfLateJoinsKeepsItsSums)
{
    // Runs that are labelled apart and joined several rows later, twice over.
    const auto blobs = BlobsOf({"#.#.#.#", "#.#.#.#", "#######"});
    ASSERT_EQ(blobs.size(), 1u);
    EXPECT_EQ(blobs[0].pixels, 15);
    EXPECT_NEAR(blobs[0].Centroid().x, 3.0, 1e-12);
    EXPECT_NEAR(blobs[0].Centroid().y, (4 * 0 + 4 * 1 + 7 * 2) / 15.0, 1e-12);
}

} // namespace
