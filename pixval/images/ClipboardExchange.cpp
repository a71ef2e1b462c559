/*
 * Moves bitmaps between packed blocks and the clipboard, and turns images into 8-bit packed
 * blocks. CF_DIB data is copied byte for byte both ways, while a CF_BITMAP goes through
 * BitmapToPackedDib with the default palette. That conversion writes a 40-byte header, the colour
 * table and then the rows, each pixel being the index of its nearest palette colour. Reading and
 * converting give an empty block on failure.
 */
#include "images/ClipboardExchange.h"

#include "clipboard/Clipboard.h"
#include "gdi/Palette.h"
#include "gdi/StockPalette.h"

#include <QByteArray>
#include <QImage>

#include <algorithm>
#include <cstring>
#include <unordered_map>

bool SetClipboardPackedDib(const PackedDib &dib)
{
    if (dib.IsEmpty())
        return false;
    return SetClipboardData(CF_DIB, QByteArray(reinterpret_cast<const char *>(dib.Data()), qsizetype(dib.Size())));
}

PackedDib GetClipboardPackedDib()
{
    const QByteArray bytes = GetClipboardData(CF_DIB);
    if (bytes.isEmpty())
        return {};
    PackedDib dib = PackedDib::Allocate(std::size_t(bytes.size()), PackedDib::Fill::Uninitialised);
    if (!dib.IsEmpty())
        std::memcpy(dib.Data(), bytes.constData(), dib.Size());
    return dib;
}

PackedDib ClipboardBitmapToPackedDib()
{
    if (!IsClipboardFormatAvailable(CF_BITMAP))
        return {};
    return BitmapToPackedDib(GetClipboardBitmap(), 8, nullptr);
}

namespace {

// Writes the low byte first, whatever the machine's own byte order.
void Put32(std::uint8_t *p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = std::uint8_t(v >> (8 * i));
}

std::uint8_t Nearest(std::span<const PALETTEENTRY> entries, QRgb c)
{
    std::uint8_t best = 0;
    // -1 means nothing has been compared yet. On equal distances the lower index stays.
    long bestDistance = -1;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const long dr = long(entries[i].peRed) - qRed(c);
        const long dg = long(entries[i].peGreen) - qGreen(c);
        const long db = long(entries[i].peBlue) - qBlue(c);
        const long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = std::uint8_t(i);
        }
    }
    return best;
}

} // namespace

PackedDib BitmapToPackedDib(const QImage &bitmap, int bitsPerPixel, const CPalette *palette)
{
    if (bitmap.isNull() || bitsPerPixel != 8)
        return {};
    const CPalette &used = palette != nullptr && palette->HasPalette() ? *palette : DefaultPalette();
    // A pixel is one byte, so entries past 256 could not be addressed.
    const auto entries = used.Entries().first(std::min<std::size_t>(used.Entries().size(), 256));
    const std::int32_t width = bitmap.width(), height = bitmap.height();
    const std::int32_t rowBytes = PackedDibRowBytes(width, 8);
    const std::uint32_t imageSize = std::uint32_t(rowBytes) * std::uint32_t(height);
    const std::size_t table = entries.size() * 4;
    PackedDib dib = PackedDib::Allocate(40 + table + imageSize, PackedDib::Fill::Uninitialised);
    if (dib.IsEmpty())
        return {};
    std::uint8_t *h = dib.Data();
    std::memset(h, 0, 40);
    Put32(h, 40);
    Put32(h + 4, std::uint32_t(width));
    Put32(h + 8, std::uint32_t(height));
    h[12] = 1;
    h[14] = 8;
    Put32(h + 20, imageSize);
    Put32(h + 32, std::uint32_t(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        std::uint8_t *e = h + 40 + 4 * i;
        e[0] = entries[i].peBlue;
        e[1] = entries[i].peGreen;
        e[2] = entries[i].peRed;
        e[3] = 0;
    }
    const QImage rgb = bitmap.convertToFormat(QImage::Format_RGB32);
    if (rgb.isNull())
        return {}; // no memory for the converted rows
    // Remembers each colour's index, so the palette is searched once per distinct colour and not
    // per pixel.
    std::unordered_map<QRgb, std::uint8_t> matched;
    std::uint8_t *rows = h + 40 + table;
    for (std::int32_t y = 0; y < height; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        std::uint8_t *row = rows + std::size_t(height - 1 - y) * std::size_t(rowBytes);
        for (std::int32_t x = 0; x < width; ++x) {
            const QRgb c = line[x] & 0xFFFFFF;
            auto it = matched.find(c);
            if (it == matched.end())
                it = matched.emplace(c, Nearest(entries, c)).first;
            row[x] = it->second;
        }
        // The block was allocated uninitialised, so the padding must be cleared. A width of 5
        // takes 8 bytes, 3 of them padding.
        std::memset(row + width, 0, std::size_t(rowBytes - width));
    }
    return dib;
}
