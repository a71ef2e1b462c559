#include "gdi/DibZoom.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

void Put(Bytes &b, std::size_t at, std::uint32_t v, int n)
{
    for (int i = 0; i < n; ++i)
        b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}

// An 8-bit picture whose pixel (x, y) (y from the top) has index 16 * y + x and the colour
// table a grey ramp plus a marker in red, so every pixel is told apart.
struct Picture8 {
    int w, h;
    bool topDown;
    Bytes info, bits;

    Picture8(int width, int height, bool down = false) : w(width), h(height), topDown(down), info(40 + 1024, 0)
    {
        Put(info, 0, 40, 4);
        Put(info, 4, std::uint32_t(w), 4);
        Put(info, 8, std::uint32_t(down ? -h : h), 4);
        Put(info, 12, 1, 2);
        Put(info, 14, 8, 2);
        for (int i = 0; i < 256; ++i)
            Put(info, 40 + 4 * std::size_t(i), Colour(i) & 0xFFFFFF, 4);
        const int row = (w + 3) & ~3;
        bits.assign(std::size_t(row * h), 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                bits[std::size_t((down ? y : h - 1 - y) * row + x)] = std::uint8_t(Index(x, y));
    }
    static int Index(int x, int y) { return (16 * y + x) & 0xFF; }
    static std::uint32_t Colour(int i) { return 0xFF000000u | (std::uint32_t(i) << 16) | std::uint32_t(255 - i); }
    QRgb At(int x, int y) const { return Colour(Index(x, y)); }
};

struct EnlargeCase {
    int zoom;
    QImage::Format canvas; // RGB32 is drawn straight into, RGB888 through Qt's scaling
    bool topDown;
};

TEST(DibZoom, EnlargedPixelsAreSharpSquaresAtTheirPlace)
{
    const EnlargeCase cases[] = {
        {1, QImage::Format_RGB32, false}, {2, QImage::Format_RGB32, false},   {3, QImage::Format_RGB32, true},
        {4, QImage::Format_RGB32, false}, {16, QImage::Format_RGB32, false},  {2, QImage::Format_RGB888, false},
        {3, QImage::Format_RGB888, true}, {12, QImage::Format_RGB888, false},
    };
    const QPoint origin(3, 2);
    for (const EnlargeCase &c : cases) {
        const Picture8 pic(5, 4, c.topDown);
        gdi::ReducedDibCache cache;
        QImage canvas(5 * c.zoom + 7, 4 * c.zoom + 5, c.canvas);
        canvas.fill(Qt::white);
        {
            QPainter p(&canvas);
            EXPECT_EQ(gdi::PaintDibZoomed(p, origin, c.zoom, 1, pic.bits, pic.info, cache), 4);
        }
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x) {
                const int px = (x - origin.x()) / c.zoom, py = (y - origin.y()) / c.zoom;
                const bool inside = x >= origin.x() && y >= origin.y() && px < 5 && py < 4;
                const QRgb want = inside ? pic.At(px, py) : qRgb(255, 255, 255);
                ASSERT_EQ(canvas.pixel(x, y), want)
                    << "zoom " << c.zoom << " format " << c.canvas << " at " << x << "," << y;
            }
    }
}

// On a display of device-pixel ratio 2 a picture pixel at zoom z covers 2z x 2z device pixels.
TEST(DibZoom, EnlargedPixelsOnAScaledDisplay)
{
    const Picture8 pic(5, 4);
    for (int zoom : {1, 2, 3}) {
        gdi::ReducedDibCache cache;
        QImage canvas(2 * (5 * zoom + 3), 2 * (4 * zoom + 3), QImage::Format_RGB32);
        canvas.setDevicePixelRatio(2);
        canvas.fill(Qt::white);
        {
            QPainter p(&canvas);
            gdi::PaintDibZoomed(p, QPoint(1, 2), zoom, 1, pic.bits, pic.info, cache);
        }
        const int side = 2 * zoom;
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x) {
                const int px = (x - 2) / side, py = (y - 4) / side;
                const bool inside = x >= 2 && y >= 4 && px < 5 && py < 4;
                ASSERT_EQ(canvas.pixel(x, y), inside ? pic.At(px, py) : qRgb(255, 255, 255))
                    << "zoom " << zoom << " at device pixel " << x << "," << y;
            }
    }
}

TEST(DibZoom, EnlargedPaintStaysInsideTheClip)
{
    const Picture8 pic(40, 30);
    gdi::ReducedDibCache cache;
    QImage canvas(160, 120, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    const QRect clip(37, 21, 50, 9); // not on a pixel's square
    {
        QPainter p(&canvas);
        p.setClipRect(clip);
        p.translate(-10, -6); // a scroll position
        gdi::PaintDibZoomed(p, QPoint(0, 0), 4, 1, pic.bits, pic.info, cache);
    }
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            const QRgb want = clip.contains(x, y) ? pic.At((x + 10) / 4, (y + 6) / 4) : qRgb(255, 255, 255);
            ASSERT_EQ(canvas.pixel(x, y), want) << x << "," << y;
        }
}

TEST(DibZoom, ReductionAveragesEachBlock)
{
    // 5 x 3 at 1/2: blocks of 2 x 2, the last column and line hold fewer pixels.
    const Picture8 pic(5, 3);
    gdi::ReducedDibCache cache;
    QImage canvas(4, 3, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    {
        QPainter p(&canvas);
        EXPECT_EQ(gdi::PaintDibZoomed(p, QPoint(1, 0), 1, 2, pic.bits, pic.info, cache), 3);
    }
    // Each channel is averaged and rounded on its own: red carries the index, blue 255 - index.
    auto average = [&](int x0, int y0, bool inverse) {
        int sum = 0, n = 0;
        for (int y = y0; y < std::min(y0 + 2, 3); ++y)
            for (int x = x0; x < std::min(x0 + 2, 5); ++x, ++n)
                sum += inverse ? 255 - Picture8::Index(x, y) : Picture8::Index(x, y);
        return (sum + n / 2) / n;
    };
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(canvas.pixel(1 + i, j), qRgb(average(2 * i, 2 * j, false), 0, average(2 * i, 2 * j, true)))
                << i << "," << j;
    EXPECT_EQ(canvas.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(canvas.pixel(1, 2), qRgb(255, 255, 255));
}

// Blocks mixing two colours come out between them: the reduction is smoothed, not sampled.
TEST(DibZoom, ReductionIsSmoothAtEveryFactor)
{
    for (int factor : {2, 4, 8}) {
        Picture8 pic(64, 64);
        const int row = 64;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                pic.bits[std::size_t(y * row + x)] = (x + y) % 2 == 0 ? 0 : 200; // a checkerboard
        gdi::ReducedDibCache cache;
        QImage canvas(64 / factor, 64 / factor, QImage::Format_RGB32);
        {
            QPainter p(&canvas);
            gdi::PaintDibZoomed(p, QPoint(0, 0), 1, factor, pic.bits, pic.info, cache);
        }
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x)
                ASSERT_EQ(canvas.pixel(x, y), Picture8::Colour(100)) << "1/" << factor << " at " << x << "," << y;
    }
}

TEST(DibZoom, CacheStaysUnderItsLimitAndStillPaintsEveryTile)
{
    // 1200 x 900 at 1/2 takes 3 x 2 tiles; the store holds two.
    const Picture8 pic(1200, 900);
    const std::size_t tileBytes = std::size_t(gdi::ReducedDibCache::kTile) * gdi::ReducedDibCache::kTile * 4;
    gdi::ReducedDibCache cache(2 * tileBytes);
    QImage canvas(600, 450, QImage::Format_RGB32);
    for (int pass = 0; pass < 2; ++pass) {
        canvas.fill(Qt::white);
        {
            QPainter p(&canvas);
            gdi::PaintDibZoomed(p, QPoint(0, 0), 1, 2, pic.bits, pic.info, cache);
        }
        EXPECT_LE(cache.Bytes(), 2 * tileBytes);
        EXPECT_GT(cache.Bytes(), 0u);
        for (QPoint at : {QPoint(0, 0), QPoint(300, 10), QPoint(599, 449), QPoint(257, 300)}) {
            // Picture pixel (2x, 2y) and its block have indices 16 * 2y + 2x + {0, 1, 16, 17}.
            const int mean = (4 * Picture8::Index(2 * at.x(), 2 * at.y()) + 34 + 2) / 4;
            const QRgb got = canvas.pixel(at);
            if (Picture8::Index(2 * at.x(), 2 * at.y()) <= 238) { // no wrap of the index inside the block
                EXPECT_EQ(qRed(got), mean) << "pass " << pass << " at " << at.x() << "," << at.y();
            }
            EXPECT_NE(got, qRgb(255, 255, 255)) << "pass " << pass;
        }
    }
}

TEST(DibZoom, CacheFollowsAChangedPicture)
{
    Picture8 a(16, 16), b(16, 16);
    for (auto &v : b.bits)
        v = 7;
    gdi::ReducedDibCache cache;
    QImage canvas(8, 8, QImage::Format_RGB32);
    {
        QPainter p(&canvas);
        gdi::PaintDibZoomed(p, QPoint(0, 0), 1, 2, a.bits, a.info, cache);
    }
    EXPECT_NE(canvas.pixel(3, 3), Picture8::Colour(7));
    {
        QPainter p(&canvas);
        gdi::PaintDibZoomed(p, QPoint(0, 0), 1, 2, b.bits, b.info, cache);
    }
    EXPECT_EQ(canvas.pixel(3, 3), Picture8::Colour(7));
}

// A picture whose rows stop short (its bottom lines only) is drawn as far as its rows go, at
// every kind of step, and nothing past the rows is read.
TEST(DibZoom, RowsTheBlockDoesNotHoldAreLeftOut)
{
    const Picture8 whole(8, 8);
    const Bytes bottomHalf(whole.bits.begin(), whole.bits.begin() + 4 * 8);
    for (const auto &[num, den] : {std::pair{1, 1}, std::pair{3, 1}, std::pair{1, 2}}) {
        gdi::ReducedDibCache cache;
        QImage canvas(24, 24, QImage::Format_RGB32);
        canvas.fill(Qt::white);
        {
            QPainter p(&canvas);
            gdi::PaintDibZoomed(p, QPoint(0, 0), num, den, bottomHalf, whole.info, cache);
        }
        const int side = num / den > 0 ? num : 1;     // screen pixels a picture line takes (at 1/2: half a one)
        const int topLines = den == 1 ? 4 * side : 2; // screen lines of the missing top half
        EXPECT_EQ(canvas.pixel(0, 0), qRgb(255, 255, 255)) << num << "/" << den;
        EXPECT_EQ(canvas.pixel(0, topLines - 1), qRgb(255, 255, 255)) << num << "/" << den;
        EXPECT_NE(canvas.pixel(0, topLines), qRgb(255, 255, 255)) << num << "/" << den;
        if (den == 1) {
            EXPECT_EQ(canvas.pixel(0, topLines), whole.At(0, 4)) << num;
        }
    }
}

TEST(DibZoom, StepsThatAreNotWholeAreRefused)
{
    const Picture8 pic(4, 4);
    gdi::ReducedDibCache cache;
    QImage canvas(8, 8, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter p(&canvas);
    EXPECT_EQ(gdi::PaintDibZoomed(p, QPoint(0, 0), 3, 2, pic.bits, pic.info, cache), 0);
    EXPECT_EQ(gdi::PaintDibZoomed(p, QPoint(0, 0), 0, 1, pic.bits, pic.info, cache), 0);
    EXPECT_EQ(gdi::PaintDibZoomed(p, QPoint(0, 0), 2, 1, pic.bits, Bytes(10, 0), cache), 0);
    p.end();
    EXPECT_EQ(canvas.pixel(1, 1), qRgb(255, 255, 255));
}

} // namespace
