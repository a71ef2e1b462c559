#include "images/ImageRows.h"

#include <algorithm>

bool ForEachArgbLine(const QImage &image, const std::function<bool(int y, const QRgb *pixels)> &line)
{
    const QImage::Format format = image.format();
    if (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32) {
        for (int y = 0; y < image.height(); ++y)
            if (!line(y, reinterpret_cast<const QRgb *>(image.constScanLine(y))))
                return false;
        return true;
    }
    constexpr int kBand = 64;
    for (int top = 0; top < image.height(); top += kBand) {
        const int rows = std::min(kBand, image.height() - top);
        const QImage band = image.copy(0, top, image.width(), rows).convertToFormat(QImage::Format_ARGB32);
        if (band.isNull())
            return false;
        for (int y = 0; y < rows; ++y)
            if (!line(top + y, reinterpret_cast<const QRgb *>(band.constScanLine(y))))
                return false;
    }
    return true;
}
