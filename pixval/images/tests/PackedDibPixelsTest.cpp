/*
 * Builds small pictures byte by byte from a brightness function, then checks two readers of packed
 * pictures against that same function. Picture writes header, colour table and bottom-up rows, so
 * a test can work out the expected colour of a pixel without decoding anything. One test reads an
 * area that reaches over the picture's edge at each depth. The other draws a disc with a known
 * centre, some with soft edges from DiscCover, and asks for that centre from a point beside it.
 */
#include "images/PackedDibPixels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

namespace {

void Put32(std::uint8_t *p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = std::uint8_t(v >> (8 * i));
}

// A bottom-up picture of 1, 8 (a grey ramp) or 24 bits whose pixel (x, y) from the top has the
// level `shade(x, y)` of 0..255 (1 bit: dark below 128), or for 24 bits the colour between
// `dark` and `light` at that level.
PackedDib Picture(int width, int height, int bits, const std::function<int(int, int)> &shade,
                  std::uint32_t dark = 0x000000, std::uint32_t light = 0xFFFFFF)
{
    // 2 entries for 1 bit, 256 for 8 bits, none for 24.
    const int colours = bits == 24 ? 0 : 1 << bits;
    // Rows are padded to whole 32-bit units: 30 pixels of 24 bits are 720 bits, (720 + 31) / 32 =
    // 23 units, 92 bytes.
    const int rowBytes = ((width * bits + 31) / 32) * 4;
    // The code below relies on a zero-filled block: it skips header fields that stay 0 and sets
    // single bits in 1-bit rows without clearing them first.
    PackedDib dib = PackedDib::Allocate(std::size_t(40 + 4 * colours + rowBytes * height));
    std::uint8_t *p = dib.Data();
    Put32(p, 40);
    Put32(p + 4, std::uint32_t(width));
    Put32(p + 8, std::uint32_t(height));
    p[12] = 1;
    p[14] = std::uint8_t(bits);
    for (int i = 0; i < colours; ++i) {
        // At 8 bits entry i is grey i, so a pixel's index is also its level; at 1 bit the entries
        // are black and white.
        const auto v = std::uint8_t(bits == 1 ? i * 255 : i);
        p[40 + 4 * i] = p[41 + 4 * i] = p[42 + 4 * i] = v;
    }
    std::uint8_t *rows = p + 40 + 4 * colours;
    for (int y = 0; y < height; ++y) {
        // The top line, y = 0, goes into the last row in memory.
        std::uint8_t *row = rows + std::size_t(height - 1 - y) * std::size_t(rowBytes);
        for (int x = 0; x < width; ++x) {
            const int v = shade(x, y);
            if (bits == 1) {
                // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1.
                if (v >= 128)
                    row[x / 8] |= std::uint8_t(0x80 >> (x % 8));
            } else if (bits == 8) {
                row[x] = std::uint8_t(v);
            } else {
                // c = 0 is blue, the lowest byte of the colour and the first of the three in
                // memory.
                for (int c = 0; c < 3; ++c) {
                    const int d = int((dark >> (8 * c)) & 0xFF), l = int((light >> (8 * c)) & 0xFF);
                    row[3 * x + c] = std::uint8_t(std::lround(d + (l - d) * v / 255.0));
                }
            }
        }
    }
    return dib;
}

// A disc of the given radius: the share of each pixel it covers, sampled 32 x 32.
double DiscCover(double cx, double cy, double r, int x, int y)
{
    // Whole coordinates are pixel centres here, so pixel x reaches from x - 0.5 to x + 0.5; the
    // snapped centres are checked on the same scale.
    int hits = 0;
    for (int j = 0; j < 32; ++j)
        for (int i = 0; i < 32; ++i)
            hits += std::hypot(x - 0.5 + (i + 0.5) / 32 - cx, y - 0.5 + (j + 0.5) / 32 - cy) <= r ? 1 : 0;
    return hits / 1024.0;
}

TEST(PackedDibPixels, ReadsEveryDepthInItsOwnColoursInsideThePicture)
{
    const auto shade = [](int x, int y) { return (x * 37 + y * 11) % 256; };
    for (int bits : {1, 8, 24}) {
        const PackedDib dib = Picture(30, 20, bits, shade, 0x102030, 0xF0E0D0);
        // Columns 25 to 34 are cut to 25 to 29 and rows -3 to 4 to 0 to 4, which leaves 5 x 5
        // pixels. At still takes coordinates of the whole picture, not of the area.
        const PicturePixels p = PackedDibPixels(dib, {25, -3, 10, 8});
        EXPECT_EQ(p.area.left, 25) << bits;
        EXPECT_EQ(p.area.top, 0) << bits;
        EXPECT_EQ(p.area.width, 5) << bits;
        EXPECT_EQ(p.area.height, 5) << bits;
        ASSERT_EQ(p.rgb.size(), 25u) << bits;
        // Both far corners and an inner pixel; their levels are 157, 93 and 253, so the 1-bit
        // picture shows white, black, white.
        for (auto [x, y] : {std::pair{25, 0}, std::pair{29, 4}, std::pair{27, 2}}) {
            const int v = shade(x, y);
            std::uint32_t want = 0;
            if (bits == 1)
                want = v >= 128 ? 0xFFFFFFFFu : 0xFF000000u;
            else if (bits == 8)
                want = 0xFF000000u | std::uint32_t(v * 0x010101);
            else
                want = 0xFF000000u | std::uint32_t(std::lround(0x10 + (0xF0 - 0x10) * v / 255.0)) << 16 |
                       std::uint32_t(std::lround(0x20 + (0xE0 - 0x20) * v / 255.0)) << 8 |
                       std::uint32_t(std::lround(0x30 + (0xD0 - 0x30) * v / 255.0));
            EXPECT_EQ(p.At(x, y), want) << bits << " bits at " << x << "," << y;
        }
    }
    EXPECT_EQ(PackedDibPixels(PackedDib(), {0, 0, 5, 5}).rgb.size(), 0u);
}

TEST(PackedDibPixels, SnapsToMarkersOnBlackAndWhiteGreyAndColourPictures)
{
    const struct {
        int bits;
        double cx, cy;
        bool lightOnDark;
    } cases[] = {
        {1, 60.5, 45.5, false}, // sharp, symmetric about its centre
        {8, 60.37, 45.81, false},
        {24, 60.63, 45.22, false},
        {24, 60.13, 45.56, true},
    };
    for (const auto &c : cases) {
        const auto shade = [&](int x, int y) {
            const double ink =
                c.bits == 1 ? (std::hypot(x - c.cx, y - c.cy) <= 4.5 ? 1.0 : 0.0) : DiscCover(c.cx, c.cy, 4.5, x, y);
            return int(std::lround(255 * (c.lightOnDark ? ink : 1 - ink)));
        };
        const PackedDib dib = Picture(200, 120, c.bits, shade, 0x301810, 0xE0F0FF);
        // The starting point is about 3.6 pixels from the centre, off it but still on the disc of
        // radius 4.5. The later point, 10 pixels away, is 5.5 outside the edge and must find
        // nothing.
        const auto centre = SnapToPictureMarker(dib, {c.cx + 3.5, c.cy + 1}, 3.0);
        ASSERT_TRUE(centre.has_value()) << c.bits;
        EXPECT_NEAR(centre->x, c.cx, c.bits == 1 ? 0.01 : 0.05) << c.bits;
        EXPECT_NEAR(centre->y, c.cy, c.bits == 1 ? 0.01 : 0.05) << c.bits;
        EXPECT_FALSE(SnapToPictureMarker(dib, {c.cx + 10, c.cy}, 3.0).has_value()) << c.bits;
    }
}

} // namespace
