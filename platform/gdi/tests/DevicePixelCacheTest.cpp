#include "gdi/DevicePixelCache.h"
#include "gdi/DibPainter.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace {

// An 8-bit picture whose neighbouring pixels differ, so a pixel taken from the wrong place shows.
struct Picture {
    int w = 300, h = 260;
    std::vector<std::uint8_t> info = std::vector<std::uint8_t>(40 + 1024, 0), bits;
    explicit Picture(int seed)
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
                bits[std::size_t(y * row + x)] = std::uint8_t(x * 3 + y * 11 + seed);
    }
};

// One paint of a view onto the picture: its logical size, device-pixel ratio, scroll position,
// zoom and the area exposed (the whole view when none).
struct Paint {
    const char *what;
    QSize size;
    double ratio;
    QPoint scroll;
    int zoom;
    std::optional<QRect> exposed;
    bool copiesAll; // every exposed device row comes from the cache
};

QImage Painted(const Paint &p, const Picture &pic, gdi::DevicePixelCache *cache)
{
    QImage image(p.size * p.ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(p.ratio);
    image.fill(qRgb(1, 2, 3));
    QPainter painter(&image);
    if (p.exposed)
        painter.setClipRect(*p.exposed);
    painter.translate(-p.scroll);
    gdi::StretchDIBits(painter, 0, 0, pic.w * p.zoom, pic.h * p.zoom, 0, 0, pic.w, pic.h, pic.bits, pic.info, cache);
    return image;
}

// A view painted through the cache, step after step, shows exactly what it shows painted without
// one; the steps that repaint an area painted before copy all of it.
TEST(DevicePixelCache, PaintsWhatConvertingPaints)
{
    const QSize view(200, 150), wider(240, 170);
    const Paint paints[] = {
        {"first paint", view, 1, {10, 20}, 1, {}, false},
        {"the same area again", view, 1, {10, 20}, 1, {}, true},
        {"a part of it exposed", view, 1, {10, 20}, 1, QRect(30, 40, 50, 60), true},
        {"a resize uncovers a strip", wider, 1, {10, 20}, 1, QRect(200, 0, 40, 170), false},
        {"the larger window shown again", wider, 1, {10, 20}, 1, {}, false},
        {"and again", wider, 1, {10, 20}, 1, {}, true},
        {"scrolled down: the strip", wider, 1, {10, 50}, 1, QRect(0, 140, 240, 30), false},
        {"scrolled down: all of it", wider, 1, {10, 50}, 1, {}, false},
        {"scrolled down: all again", wider, 1, {10, 50}, 1, {}, true},
        {"scrolled across: the strip", wider, 1, {40, 50}, 1, QRect(210, 0, 30, 170), false},
        {"scrolled across: all of it", wider, 1, {40, 50}, 1, {}, false},
        {"a smaller window over the same place", {150, 100}, 1, {40, 50}, 1, {}, true},
        {"a small window elsewhere", {40, 30}, 1, {0, 0}, 1, {}, false},
        {"a small window elsewhere again", {40, 30}, 1, {0, 0}, 1, {}, false},
        {"a small window elsewhere a third time", {40, 30}, 1, {0, 0}, 1, {}, true},
        {"zoomed in", wider, 1, {100, 90}, 3, {}, false},
        {"zoomed in again", wider, 1, {100, 90}, 3, {}, true},
        {"twice the device pixels", view, 2, {10, 20}, 1, {}, false},
        {"twice again", view, 2, {10, 20}, 1, {}, true},
        {"one and a half", view, 1.5, {7, 3}, 2, {}, false},
        {"one and a half again", view, 1.5, {7, 3}, 2, {}, true},
    };
    const Picture pic(0);
    gdi::DevicePixelCache cache;
    for (const Paint &p : paints) {
        const std::size_t copiedBefore = cache.RowsCopied();
        const QImage cached = Painted(p, pic, &cache);
        EXPECT_EQ(cached, Painted(p, pic, nullptr)) << p.what;
        const int exposedRows = int(std::lround((p.exposed ? p.exposed->height() : p.size.height()) * p.ratio));
        if (p.copiesAll)
            EXPECT_EQ(cache.RowsCopied() - copiedBefore, std::size_t(exposedRows)) << p.what;
        else
            EXPECT_LT(cache.RowsCopied() - copiedBefore, std::size_t(exposedRows)) << p.what;
    }
    EXPECT_GT(cache.Bytes(), 0u);
    // No more than the largest area painted, the view at twice the device pixels.
    EXPECT_LE(cache.Bytes(), std::size_t(view.width() * 2) * std::size_t(view.height() * 2) * 4);
}

// A change of the colour table in place, or another picture in the same block, is painted anew.
TEST(DevicePixelCache, FollowsThePicture)
{
    const Paint p{"view", {200, 150}, 1, {10, 20}, 1, {}, false};
    Picture pic(0);
    gdi::DevicePixelCache cache;
    const QImage first = Painted(p, pic, &cache);
    for (const char *change : {"palette", "pixels"}) {
        if (change == std::string_view("palette"))
            for (int i = 0; i < 256; ++i)
                pic.info[41 + 4 * i] = std::uint8_t(i ^ 0x5A);
        else
            pic.bits = Picture(17).bits;
        const std::size_t copiedBefore = cache.RowsCopied();
        const QImage cached = Painted(p, pic, &cache);
        EXPECT_EQ(cached, Painted(p, pic, nullptr)) << change;
        EXPECT_NE(cached, first) << change;
        EXPECT_EQ(cache.RowsCopied(), copiedBefore) << change;
    }
}

// An area larger than the limit is painted without the cache and keeps nothing.
TEST(DevicePixelCache, KeepsNothingAboveItsLimit)
{
    const Paint p{"view", {200, 150}, 1, {0, 0}, 1, {}, false};
    const Picture pic(0);
    gdi::DevicePixelCache cache(200 * 150 * 4 - 1);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(Painted(p, pic, &cache), Painted(p, pic, nullptr));
    EXPECT_EQ(cache.Bytes(), 0u);
    EXPECT_EQ(cache.RowsCopied(), 0u);
}

} // namespace
