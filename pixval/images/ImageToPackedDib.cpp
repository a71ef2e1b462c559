#include "images/ImageToPackedDib.h"

#include "images/ColorIndex.h"
#include "images/ImageRows.h"
#include "images/NewDib.h"

#include "gdi/DibFormat.h"

#include <QImage>

#include <algorithm>
#include <cstring>
#include <functional>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace {

using gdi::kLargestPictureSide;

// The image's own colour table and its rows as they are. An index beyond the table shows black,
// as the painter shows it.
PictureRead FromIndexed(const QImage &indexed)
{
    const int width = indexed.width(), height = indexed.height();
    const int count = std::min(int(indexed.colorCount()), 256);
    PackedDib dib = NewPackedDib(width, height, 8, std::uint32_t(count));
    if (dib.IsEmpty())
        return PictureRead::Failed(PictureFault::NoMemory);
    std::vector<QRgb> table;
    for (int i = 0; i < count; ++i)
        table.push_back(OverWhite(indexed.color(i)));
    WriteColorTable(dib, table);
    const std::size_t rowBytes = std::size_t(PackedDibRowBytes(width, 8));
    for (int y = 0; y < height; ++y) {
        std::uint8_t *row = TopDownRow(dib, y);
        std::memcpy(row, indexed.constScanLine(y), std::size_t(width));
        std::memset(row + width, 0, rowBytes - std::size_t(width));
    }
    return {std::move(dib), PictureFault::None};
}

// The colours as indices into a table of at most 256, written while they are met; the table
// is sized when the count is known, the rows moved up behind it.
PictureRead ToEightBits(const QImage &image)
{
    const int width = image.width(), height = image.height();
    PackedDib dib = NewPackedDib(width, height, 8, 256);
    if (dib.IsEmpty())
        return PictureRead::Failed(PictureFault::NoMemory);
    const std::size_t rowBytes = std::size_t(PackedDibRowBytes(width, 8));
    ColorIndex colors;
    const bool fits = ForEachArgbLine(image, [&](int y, const QRgb *pixels) {
        std::uint8_t *row = TopDownRow(dib, y);
        for (int x = 0; x < width; ++x) {
            const int index = colors.IndexOf(OverWhite(pixels[x]));
            if (index < 0)
                return false;
            row[x] = std::uint8_t(index);
        }
        std::memset(row + width, 0, rowBytes - std::size_t(width));
        return true;
    });
    if (!fits)
        return PictureRead::Failed(colors.Colors().size() == 256 ? PictureFault::TooManyColors
                                                                 : PictureFault::NoMemory);
    std::vector<QRgb> table = colors.Colors();
    if (table.empty())
        table.push_back(qRgb(255, 255, 255)); // 0 colours used would mean 256
    SetColorTable(dib, table);
    return {std::move(dib), PictureFault::None};
}

inline void PutBgr(std::uint8_t *p, QRgb c)
{
    p[0] = std::uint8_t(c);
    p[1] = std::uint8_t(c >> 8);
    p[2] = std::uint8_t(c >> 16);
}

// Opaque pixels as B, G, R bytes, four pixels to three words (0xAARRGGBB is B, G, R, A in memory
// on this little-endian platform).
void PutOpaqueLine(std::uint8_t *p, const QRgb *pixels, int width)
{
    int x = 0;
    for (; x + 4 <= width; x += 4, p += 12) {
        const std::uint32_t a = pixels[x], b = pixels[x + 1], c = pixels[x + 2], d = pixels[x + 3];
        const std::uint32_t words[3] = {(a & 0xFFFFFFu) | (b << 24), ((b >> 8) & 0xFFFFu) | (c << 16),
                                        ((c >> 16) & 0xFFu) | (d << 8)};
        std::memcpy(p, words, sizeof words);
    }
    for (; x < width; ++x, p += 3)
        PutBgr(p, pixels[x]);
}

// Whether the picture has more than 256 colours: read only, and only up to the 257th.
bool MoreThan256Colours(const QImage &image)
{
    ColorIndex colors;
    const int width = image.width();
    const bool opaque = !image.hasAlphaChannel();
    bool more = false;
    ForEachArgbLine(image, [&](int, const QRgb *pixels) {
        for (int x = 0; x < width; ++x) {
            if (x > 0 && pixels[x] == pixels[x - 1])
                continue; // runs of one colour, the paper of a page above all
            if (colors.IndexOf(opaque ? pixels[x] : OverWhite(pixels[x])) < 0) {
                more = true;
                return false;
            }
        }
        return true;
    });
    return more;
}

// A big picture's rows are independent of each other: two threads take half of them each.
// False when either half gives false.
bool InHalves(int height, std::size_t pixels, const std::function<bool(int top, int bottom)> &rows)
{
    constexpr std::size_t kWorthASecondThread = std::size_t{1} << 20;
    if (pixels < kWorthASecondThread || height < 2 || std::thread::hardware_concurrency() < 2)
        return rows(0, height);
    const int half = height / 2;
    bool lower = false;
    std::thread second;
    try {
        second = std::thread([&] {
            try {
                lower = rows(half, height);
            } catch (const std::bad_alloc &) {
                lower = false; // reported as no memory, as on the first half
            }
        });
    } catch (const std::system_error &) {
        return rows(0, height);
    }
    const bool upper = rows(0, half);
    second.join();
    return upper && lower;
}

PictureRead ToTrueColor(const QImage &image)
{
    const bool opaque = !image.hasAlphaChannel();
    const int width = image.width(), height = image.height();
    PackedDib dib = NewPackedDib(width, height, 24, 0);
    if (dib.IsEmpty())
        return PictureRead::Failed(PictureFault::NoMemory);
    const std::size_t rowBytes = std::size_t(PackedDibRowBytes(width, 24));
    const auto convert = [&](int top, int bottom) {
        return ForEachArgbLine(image, top, bottom, [&](int y, const QRgb *pixels) {
            std::uint8_t *p = TopDownRow(dib, y);
            if (opaque)
                PutOpaqueLine(p, pixels, width);
            else
                for (int x = 0; x < width; ++x)
                    PutBgr(p + 3 * x, OverWhite(pixels[x]));
            std::memset(p + 3 * std::size_t(width), 0, rowBytes - std::size_t(width) * 3);
            return true;
        });
    };
    if (!InHalves(height, std::size_t(width) * std::size_t(height), convert))
        return PictureRead::Failed(PictureFault::NoMemory);
    return {std::move(dib), PictureFault::None};
}

bool TooLarge(const QImage &image)
{
    return image.width() > kLargestPictureSide || image.height() > kLargestPictureSide;
}

} // namespace

PictureRead ImageToExactColors(const QImage &image)
{
    if (image.isNull())
        return PictureRead::Failed(PictureFault::NotDecoded);
    return ToEightBits(image);
}

PictureRead ImageToPackedDib(const QImage &image)
{
    if (image.isNull())
        return PictureRead::Failed(PictureFault::NotDecoded);
    if (TooLarge(image))
        return PictureRead::Failed(PictureFault::TooLarge);
    if (image.format() == QImage::Format_Indexed8 && image.colorCount() > 0)
        return FromIndexed(image);
    if (image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB) {
        const QImage indexed = image.convertToFormat(QImage::Format_Indexed8);
        return indexed.isNull() ? PictureRead::Failed(PictureFault::NoMemory) : ImageToPackedDib(indexed);
    }
    // Counted first, so that the rows are written once, at the depth they keep.
    return MoreThan256Colours(image) ? ToTrueColor(image) : ToEightBits(image);
}
