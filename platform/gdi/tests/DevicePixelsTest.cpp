#include "gdi/DevicePixels.h"
#include "gdi/DibPainter.h"
#include "gdi/DibRowSource.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// The whole-number count of device columns gives what the click's formula gives, device pixel
// by device pixel, wherever it applies (and the formula itself elsewhere).
TEST(DevicePixels, ColumnsCountedInWholeNumbersMatchTheFormula)
{
    const gdi::DeviceAxis axes[] = {
        {1, 0, 0, 1, 1},       {1, -37, 0, 3, 1}, {2, -74, 0, 1, 2},  {2, 6, 1, 1, 8},  {4, -8, 0, 3, 1},
        {1.5, -19.5, 0, 1, 4}, {1.5, 7, 0, 3, 1}, {1.25, 0, 2, 1, 2}, {2, -3, 0, 1, 1}, {1, 0, -5, 1, 4},
    };
    for (const gdi::DeviceAxis &a : axes) {
        std::vector<std::int64_t> got(300);
        a.PicturesAt(-20, got.size(), got.data());
        for (std::size_t i = 0; i < got.size(); ++i)
            ASSERT_EQ(got[i], a.PictureAt(-20 + std::int64_t(i)))
                << "scale " << a.scale << " offset " << a.offset << " zoom " << a.num << "/" << a.den << " at "
                << -20 + std::int64_t(i);
        // FirstDeviceAt is the inverse the painting bounds rely on.
        for (std::int64_t p = -3; p < 10; ++p) {
            const std::int64_t d = a.FirstDeviceAt(p);
            EXPECT_GE(a.PictureAt(d), p);
            EXPECT_LT(a.PictureAt(d - 1), p);
        }
    }
}

// An 8-bit picture, every pixel its own colour.
struct Picture {
    int w = 300, h = 260;
    std::vector<std::uint8_t> info = std::vector<std::uint8_t>(40 + 1024, 0), bits;
    Picture()
    {
        info[0] = 40;
        info[4] = std::uint8_t(w), info[5] = std::uint8_t(w >> 8);
        info[8] = std::uint8_t(h), info[9] = std::uint8_t(h >> 8);
        info[12] = 1;
        info[14] = 8;
        for (int i = 0; i < 256; ++i) {
            info[40 + 4 * i] = std::uint8_t(i);
            info[41 + 4 * i] = std::uint8_t(255 - i);
            info[42 + 4 * i] = std::uint8_t(i * 7);
        }
        const int row = (w + 3) & ~3;
        bits.resize(std::size_t(row * h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                bits[std::size_t(y * row + x)] = std::uint8_t(x * 3 + y * 11);
    }
};

// Painted in bands on the thread pool, an area comes out as painted on one thread: the same
// rows at the bands' edges, enlarged and reduced.
TEST(DevicePixels, BandsOnThreadsPaintWhatOneThreadPaints)
{
    const Picture pic;
    const auto format = gdi::ParseDibFormat(pic.info);
    ASSERT_TRUE(format);
    for (const auto &[num, den] : {std::pair{1, 1}, std::pair{3, 1}, std::pair{1, 2}}) {
        QImage one(500, 400, QImage::Format_RGB32), banded(500, 400, QImage::Format_RGB32);
        one.fill(Qt::white);
        banded.fill(Qt::white);
        const gdi::DeviceAxis ax{1.5, -30, 0, num, den}, ay{1.5, -15, 0, num, den};
        for (auto [image, threadedFrom] : {std::pair{&one, SIZE_MAX}, std::pair{&banded, std::size_t(0)}}) {
            gdi::DibRowSource rows(*format, pic.info, pic.bits, 0, std::uint32_t(pic.h));
            const gdi::DeviceTarget target{image, 1.5, QPointF(-30, -15), QRegion(image->rect())};
            gdi::PaintDevicePixels(target, ax, ay, 0, pic.w, 0, pic.h, rows, threadedFrom);
        }
        EXPECT_EQ(one, banded) << num << "/" << den;
        EXPECT_NE(one.pixel(100, 100), qRgb(255, 255, 255)) << num << "/" << den;
    }
}

// Rows converted for painting, at every depth and from any first column, hold the pixels the
// picture's own decoding gives (odd widths, so the wide conversions meet their row ends).
TEST(DevicePixels, ConvertedRowsHoldTheDecodedPixelsAtEveryDepth)
{
    for (int bits : {1, 4, 8, 16, 24, 32}) {
        const int w = 45, h = 3, row = (w * bits + 31) / 32 * 4;
        const int colours = bits <= 8 ? 1 << bits : 0;
        std::vector<std::uint8_t> info(40 + 4 * std::size_t(colours), 0), rows(std::size_t(row * h));
        info[0] = 40;
        info[4] = std::uint8_t(w);
        info[8] = std::uint8_t(h);
        info[12] = 1;
        info[14] = std::uint8_t(bits);
        for (std::size_t i = 40; i < info.size(); ++i)
            info[i] = std::uint8_t(i * 37 + 11);
        for (std::size_t i = 0; i < rows.size(); ++i)
            rows[i] = std::uint8_t(i * 101 + 7);
        const auto format = gdi::ParseDibFormat(info);
        ASSERT_TRUE(format) << bits;
        std::vector<std::uint32_t> decoded(std::size_t(w * h));
        ASSERT_TRUE(gdi::ReadDibPixels(info, rows, 0, 0, w, h, decoded.data(), std::size_t(w)));
        for (int first : {0, 1, 3, 7}) {
            QImage image(w - first, h, QImage::Format_RGB32);
            const gdi::DeviceAxis ax{1, double(-first), 0, 1, 1}, ay{1, 0, 0, 1, 1};
            gdi::DibRowSource source(*format, info, rows, 0, std::uint32_t(h));
            gdi::PaintDevicePixels({&image, 1, QPointF(-first, 0), QRegion(image.rect())}, ax, ay, 0, w, 0, h, source);
            for (int y = 0; y < h; ++y)
                for (int x = first; x < w; ++x)
                    ASSERT_EQ(image.pixel(x - first, y), decoded[std::size_t(y * w + x)])
                        << bits << " bits, from column " << first << ", at " << x << "," << y;
        }
    }
}

} // namespace
