#include "images/ClipboardExchange.h"

#include "images/ColorQuantizer.h"
#include "images/ImageDecoder.h"
#include "images/ImageRows.h"
#include "images/ImageToPackedDib.h"
#include "images/NewDib.h"
#include "images/PictureNeed.h"

#include "clipboard/Clipboard.h"
#include "gdi/DibFormat.h"
#include "gdi/Palette.h"

#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <cstring>
#include <vector>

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

PackedDib ClipboardBitmapToPackedDib(const ApproveMemory &approve)
{
    if (!IsClipboardFormatAvailable(CF_BITMAP))
        return {};
    // Decoded by Qt's readers as a loaded file is: Qt's own allocation limit would refuse
    // pictures Load Bitmap opens, and a side above the largest is refused from the header.
    ImageDecoder::AllowLargestPicture();
    QSize tooLarge;
    const auto accept = [&approve](const QImageReader &reader) {
        const QSize size = reader.size();
        return !approve || approve(DecodedImageBytes(reader, size) + DibBytes(size.width(), size.height(), 8));
    };
    const QImage bitmap = GetClipboardBitmap(gdi::kLargestPictureSide, &tooLarge, accept);
    if (tooLarge.isValid())
        return PackedDibHeaderOnly(tooLarge.width(), tooLarge.height(), 8);
    return BitmapToPackedDib(bitmap, 8, nullptr);
}

namespace {

// The picture's pixels as indices of the nearest palette entries, in an 8-bit picture whose colour
// table is the palette.
PackedDib MapToPalette(const QImage &bitmap, std::span<const QRgb> palette)
{
    const std::int32_t width = bitmap.width(), height = bitmap.height();
    PackedDib dib = NewPackedDib(width, height, 8, std::uint32_t(palette.size()));
    if (dib.IsEmpty())
        return {};
    WriteColorTable(dib, palette);
    const std::size_t rowBytes = std::size_t(PackedDibRowBytes(width, 8));
    NearestColor nearest(palette);
    const bool done = ForEachArgbLine(bitmap, [&](int y, const QRgb *pixels) {
        std::uint8_t *row = TopDownRow(dib, y);
        for (std::int32_t x = 0; x < width; ++x)
            row[x] = nearest(OverWhite(pixels[x]));
        std::memset(row + width, 0, rowBytes - std::size_t(width));
        return true;
    });
    return done ? std::move(dib) : PackedDib();
}

} // namespace

PackedDib BitmapToPackedDib(const QImage &bitmap, int bitsPerPixel, const CPalette *palette)
{
    if (bitmap.isNull() || bitsPerPixel != 8)
        return {};
    if (palette != nullptr && palette->HasPalette()) {
        const auto entries = palette->Entries().first(std::min<std::size_t>(palette->Entries().size(), 256));
        std::vector<QRgb> colors;
        for (const PALETTEENTRY &e : entries)
            colors.push_back(qRgb(e.peRed, e.peGreen, e.peBlue));
        return MapToPalette(bitmap, colors);
    }
    // The picture's own colours: all of them when they fit, else 256 chosen from it.
    PictureRead exact = ImageToExactColors(bitmap);
    if (exact.fault != PictureFault::TooManyColors)
        return std::move(exact.dib);
    return MapToPalette(bitmap, MedianCutPalette(bitmap, 256));
}
