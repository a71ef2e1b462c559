#include "gdi/DibZoom.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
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

struct ReduceCase {
    int factor;
    double ratio;  // device pixels per logical pixel
    QPoint origin; // the picture's corner
    QPoint scroll; // the painter's translation, negated
};

// Each device pixel shows the picture pixel under its top-left corner, floor((d / ratio + scroll -
// origin) * factor), with no blend of its neighbours; past the picture nothing is drawn.
TEST(DibZoom, ReductionShowsThePixelUnderEachDevicePixel)
{
    const ReduceCase cases[] = {
        {2, 1, {1, 0}, {0, 0}},   {4, 1, {0, 1}, {1, 0}},   {8, 1, {0, 0}, {0, 0}},
        {2, 2, {1, 1}, {0, 0}},   {4, 2, {0, 0}, {1, 1}},   {8, 2, {2, 0}, {0, 0}},
        {2, 1.5, {0, 0}, {1, 0}}, {4, 1.5, {1, 0}, {0, 1}}, {2, 1.25, {0, 0}, {0, 0}},
    };
    const Picture8 pic(13, 11); // odd sizes: the last column and line are partly covered
    for (const ReduceCase &c : cases) {
        gdi::ReducedDibCache cache;
        QImage canvas(int(std::ceil(12 * c.ratio)), int(std::ceil(10 * c.ratio)), QImage::Format_RGB32);
        canvas.setDevicePixelRatio(c.ratio);
        canvas.fill(Qt::white);
        {
            QPainter p(&canvas);
            p.translate(-c.scroll);
            EXPECT_EQ(gdi::PaintDibZoomed(p, c.origin, 1, c.factor, pic.bits, pic.info, cache), 11);
        }
        for (int j = 0; j < canvas.height(); ++j)
            for (int i = 0; i < canvas.width(); ++i) {
                const auto at = [&](int d, int scroll, int origin) {
                    return int(std::floor((d / c.ratio + scroll - origin) * c.factor));
                };
                const int x = at(i, c.scroll.x(), c.origin.x()), y = at(j, c.scroll.y(), c.origin.y());
                const bool inside = x >= 0 && y >= 0 && x < 13 && y < 11;
                ASSERT_EQ(canvas.pixel(i, j), inside ? pic.At(x, y) : qRgb(255, 255, 255))
                    << "1/" << c.factor << " at ratio " << c.ratio << ", device pixel " << i << "," << j;
            }
    }
}

// A painter whose device cannot be written into (here a transformed one) gets the same pixels.
TEST(DibZoom, ReductionThroughAnImageOnAnyPainter)
{
    const Picture8 pic(12, 8);
    gdi::ReducedDibCache cache;
    QImage canvas(8, 6, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        QPainter p(&canvas);
        p.setOpacity(0.999); // not plain opaque drawing: no direct writes
        gdi::PaintDibZoomed(p, QPoint(1, 1), 1, 2, pic.bits, pic.info, cache);
    }
    for (int j = 1; j < 5; ++j)
        for (int i = 1; i < 7; ++i) {
            const QRgb got = canvas.pixel(i, j), want = pic.At(2 * (i - 1), 2 * (j - 1));
            EXPECT_LE(std::abs(qRed(got) - qRed(want)) + std::abs(qBlue(got) - qBlue(want)), 2) << i << "," << j;
        }
    EXPECT_EQ(canvas.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(canvas.pixel(7, 5), qRgb(255, 255, 255));
}

// Once a factor's copy is made, painting at that factor reads the copy, not the picture: a
// change to the picture's pixels in place is not seen until the cache is cleared. The copies stay
// under the limit but for the newest, and 8-bit pictures are copied as one byte a pixel.
TEST(DibZoom, CacheKeepsACopyPerFactorWithinItsLimit)
{
    Picture8 pic(1200, 900);
    const std::size_t half = 600 * 450, quarter = 300 * 225;
    gdi::ReducedDibCache cache(half + quarter - 1);
    QImage canvas(300, 200, QImage::Format_RGB32);
    auto paint = [&](int factor) {
        QPainter p(&canvas);
        p.translate(-100, -50); // a scroll position
        gdi::PaintDibZoomed(p, QPoint(0, 0), 1, factor, pic.bits, pic.info, cache);
    };
    paint(2);
    EXPECT_EQ(cache.Factors(), std::vector<int>{2});
    EXPECT_EQ(cache.Bytes(), half);
    EXPECT_EQ(canvas.pixel(10, 20), pic.At(220, 140));
    std::fill(pic.bits.begin(), pic.bits.end(), std::uint8_t(7));
    paint(2);
    EXPECT_EQ(canvas.pixel(10, 20), Picture8::Colour(Picture8::Index(220, 140))) << "the picture was read again";
    paint(4); // both copies do not fit: the older goes
    EXPECT_EQ(cache.Factors(), std::vector<int>{4});
    EXPECT_EQ(cache.Bytes(), quarter);
    EXPECT_EQ(canvas.pixel(10, 20), Picture8::Colour(7));

    gdi::ReducedDibCache small(1000); // a copy larger than the limit is still kept, alone
    {
        QPainter p(&canvas);
        gdi::PaintDibZoomed(p, QPoint(0, 0), 1, 2, pic.bits, pic.info, small);
    }
    EXPECT_EQ(small.Factors(), std::vector<int>{2});
    EXPECT_EQ(small.Bytes(), half);
}

// The same picture as RLE8 (runs of two, one run a pixel pair) paints as its uncompressed rows
// do, at every kind of step and on a scaled device, whether through a reduced copy or not.
TEST(DibZoom, RlePicturesPaintAsTheirRowsDo)
{
    const Picture8 plain(37, 29);
    Bytes info = plain.info, rle;
    Put(info, 16, 1, 4); // BI_RLE8
    const int row = (37 + 3) & ~3;
    for (int memoryRow = 0; memoryRow < 29; ++memoryRow) {
        for (int x = 0; x < 37; x += 2) {
            const int n = std::min(2, 37 - x);
            rle.push_back(std::uint8_t(n));
            rle.push_back(plain.bits[std::size_t(memoryRow * row + x)]);
            if (n == 2 && plain.bits[std::size_t(memoryRow * row + x + 1)] != rle.back()) {
                rle.back() = plain.bits[std::size_t(memoryRow * row + x)];
                rle[rle.size() - 2] = 1;
                rle.push_back(1);
                rle.push_back(plain.bits[std::size_t(memoryRow * row + x + 1)]);
            }
        }
        rle.insert(rle.end(), {0, 0});
    }
    rle.back() = 1; // the last end of line becomes the end of the picture
    struct Step {
        int num, den;
        double ratio;
    };
    for (const Step &c :
         {Step{1, 1, 1.0}, Step{3, 1, 1.0}, Step{1, 2, 1.0}, Step{1, 4, 2.0}, Step{1, 2, 1.5}, Step{2, 1, 1.5}}) {
        auto paint = [&](const Bytes &bits, const Bytes &header) {
            QImage canvas(90, 90, QImage::Format_RGB32);
            canvas.setDevicePixelRatio(c.ratio);
            canvas.fill(Qt::white);
            gdi::ReducedDibCache cache;
            QPainter p(&canvas);
            EXPECT_EQ(gdi::PaintDibZoomed(p, QPoint(1, 2), c.num, c.den, bits, header, cache), 29);
            p.end();
            return canvas;
        };
        const QImage a = paint(plain.bits, plain.info), b = paint(rle, info);
        EXPECT_EQ(a, b) << c.num << "/" << c.den << " at ratio " << c.ratio;
        EXPECT_NE(a.pixel(10, 10), qRgb(255, 255, 255));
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
