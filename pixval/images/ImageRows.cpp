/*
 * Feeds a picture's lines to a callback, directly from the image when its format allows, else
 * through converted bands. Band memory is released as the loop moves on, so a callback must not
 * keep the pixel pointer.
 */
#include "images/ImageRows.h"

#include <algorithm>

bool ForEachArgbLine(const QImage &image, const std::function<bool(int y, const QRgb *pixels)> &line)
{
    return ForEachArgbLine(image, 0, image.height(), line);
}

bool ForEachArgbLine(const QImage &image, int top, int bottom,
                     const std::function<bool(int y, const QRgb *pixels)> &line)
{
    // Limits outside the picture are cut to it; an empty range gives true without a call.
    top = std::max(top, 0);
    bottom = std::min(bottom, image.height());
    const QImage::Format format = image.format();
    if (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32) {
        for (int y = top; y < bottom; ++y)
            if (!line(y, reinterpret_cast<const QRgb *>(image.constScanLine(y))))
                return false;
        return true;
    }
    constexpr int kBand = 64;
    for (int first = top; first < bottom; first += kBand) {
        // The last band may be shorter: 150 lines make bands of 64, 64 and 22.
        const int rows = std::min(kBand, bottom - first);
        const QImage band = image.copy(0, first, image.width(), rows).convertToFormat(QImage::Format_ARGB32);
        if (band.isNull())
            return false;
        for (int y = 0; y < rows; ++y)
            if (!line(first + y, reinterpret_cast<const QRgb *>(band.constScanLine(y))))
                return false;
    }
    return true;
}
