#include "images/ImageToPackedDib.h"

#include "images/ColorIndex.h"
#include "images/ImageRows.h"
#include "images/NewDib.h"

#include <QImage>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int kLargestSide = 32767;

PictureRead FromIndexed(const QImage &indexed)
{
    const int width = indexed.width(), height = indexed.height();
    // Indices beyond the image's table show black, as they would in the painter.
    int used = std::max(1, int(indexed.colorCount()));
    for (int y = 0; y < height && width > 0; ++y) {
        const uchar *line = indexed.constScanLine(y);
        used = std::max(used, int(*std::max_element(line, line + width)) + 1);
    }
    std::vector<QRgb> table(std::size_t(used), qRgb(0, 0, 0));
    for (int i = 0; i < indexed.colorCount(); ++i)
        table[std::size_t(i)] = OverWhite(indexed.color(i));
    PackedDib dib = NewPackedDib(width, height, 8, std::uint32_t(used));
    if (dib.IsEmpty())
        return PictureRead::Failed(PictureFault::NoMemory);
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
        return PictureRead::Failed(colors.Colors().size() == 256 ? PictureFault::TooManyColors : PictureFault::NoMemory);
    std::vector<QRgb> table = colors.Colors();
    if (table.empty())
        table.push_back(qRgb(255, 255, 255)); // 0 colours used would mean 256
    std::uint8_t *h = dib.Data();
    std::memmove(h + 40 + 4 * table.size(), h + 40 + 4 * 256, rowBytes * std::size_t(height));
    const auto count = std::uint32_t(table.size());
    for (int i = 0; i < 4; ++i)
        h[32 + i] = std::uint8_t(count >> (8 * i));
    WriteColorTable(dib, table);
    return {std::move(dib), PictureFault::None};
}

PictureRead ToTrueColor(const QImage &image)
{
    const int width = image.width(), height = image.height();
    PackedDib dib = NewPackedDib(width, height, 24, 0);
    if (dib.IsEmpty())
        return PictureRead::Failed(PictureFault::NoMemory);
    const std::size_t rowBytes = std::size_t(PackedDibRowBytes(width, 24));
    const bool done = ForEachArgbLine(image, [&](int y, const QRgb *pixels) {
        std::uint8_t *row = TopDownRow(dib, y);
        std::uint8_t *p = row;
        for (int x = 0; x < width; ++x, p += 3) {
            const QRgb c = OverWhite(pixels[x]);
            p[0] = std::uint8_t(qBlue(c));
            p[1] = std::uint8_t(qGreen(c));
            p[2] = std::uint8_t(qRed(c));
        }
        std::memset(p, 0, rowBytes - std::size_t(width) * 3);
        return true;
    });
    if (!done)
        return PictureRead::Failed(PictureFault::NoMemory);
    return {std::move(dib), PictureFault::None};
}

bool TooLarge(const QImage &image) { return image.width() > kLargestSide || image.height() > kLargestSide; }

} // namespace

PictureRead ImageToExactColors(const QImage &image)
{
    if (image.isNull())
        return PictureRead::Failed(PictureFault::NotDecoded);
    if (TooLarge(image))
        return PictureRead::Failed(PictureFault::TooLarge);
    return ToEightBits(image);
}

PictureRead ImageToPackedDib(const QImage &image)
{
    if (image.isNull())
        return PictureRead::Failed(PictureFault::NotDecoded);
    if (TooLarge(image))
        return PictureRead::Failed(PictureFault::TooLarge);
    if (image.format() == QImage::Format_Indexed8)
        return FromIndexed(image);
    if (image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB) {
        const QImage indexed = image.convertToFormat(QImage::Format_Indexed8);
        return indexed.isNull() ? PictureRead::Failed(PictureFault::NoMemory) : FromIndexed(indexed);
    }
    PictureRead eight = ToEightBits(image);
    if (eight.fault != PictureFault::TooManyColors)
        return eight;
    return ToTrueColor(image);
}
