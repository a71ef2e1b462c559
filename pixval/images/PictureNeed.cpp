#include "images/PictureNeed.h"

#include "images/GifLayout.h"
#include "images/JpegLayout.h"
#include "images/PackedDib.h"
#include "images/PngDecoder.h"
#include "images/WebpLayout.h"

#include "gdi/DibFormat.h"

#include <QImage>
#include <QImageReader>

#include <algorithm>

namespace {

bool Fits(std::int64_t width, std::int64_t height)
{
    return width <= gdi::kLargestPictureSide && height <= gdi::kLargestPictureSide;
}

// What the format's own structure says before Qt's reader is asked: a size above the largest,
// data cut short, or the extra memory its decoder keeps. NotDecoded when it is not that format.
PictureNeed FromStructure(QIODevice &device, const QByteArray &format, QSize &screen)
{
    PictureNeed need;
    if (format == "jpeg") {
        const JpegLayout jpeg = ReadJpegLayout(device);
        if (jpeg.jpeg && !Fits(jpeg.width, jpeg.height))
            need.fault = PictureFault::TooLarge;
        else if (jpeg.jpeg && !jpeg.complete)
            need.fault = PictureFault::DataCut;
        need.bytes = jpeg.coefficientBytes;
    } else if (format == "gif") {
        const GifLayout gif = ReadGifLayout(device);
        screen = QSize(gif.screenWidth, gif.screenHeight);
        if (gif.gif && !Fits(gif.screenWidth, gif.screenHeight))
            need.fault = PictureFault::TooLarge;
        else if (gif.gif && !gif.firstFrameComplete)
            need.fault = PictureFault::DataCut;
    } else if (format == "webp") {
        const WebpLayout webp = ReadWebpLayout(device);
        if (webp.webp && !Fits(webp.canvasWidth, webp.canvasHeight))
            need.fault = PictureFault::TooLarge;
        else if (webp.webp && !webp.complete)
            need.fault = PictureFault::DataCut;
    }
    return need;
}

// The bits a pixel of the image the reader decodes; 32 when it does not say (a reader that could
// not read the header may give a format that is none).
int DecodedDepth(const QImageReader &reader)
{
    const int format = int(reader.imageFormat());
    if (format <= int(QImage::Format_Invalid) || format >= int(QImage::NImageFormats))
        return 32;
    return QImage::toPixelFormat(QImage::Format(format)).bitsPerPixel();
}

int DibBitsFor(const QImageReader &reader) { return DecodedDepth(reader) <= 8 ? 8 : 24; }

} // namespace

std::uint64_t DecodedImageBytes(const QImageReader &reader, QSize size)
{
    // A reader may take a header whose size it cannot give: what it decodes is known only then.
    size = size.expandedTo(QSize(0, 0));
    const int depth = DecodedDepth(reader);
    const std::uint64_t line = (std::uint64_t(size.width()) * std::uint64_t(depth) + 31) / 32 * 4;
    std::uint64_t bytes = line * std::uint64_t(size.height());
    if (reader.transformation() != QImageIOHandler::TransformationNone)
        bytes *= 2;
    if (depth == 1)
        bytes += std::uint64_t(size.width()) * std::uint64_t(size.height());
    return bytes;
}

std::uint64_t DibBytes(int width, int height, int bitsPerPixel)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    const std::uint64_t table = bitsPerPixel <= 8 ? 4 * 256 : 0;
    return 40 + table + std::uint64_t(PackedDibRowBytes(width, std::uint16_t(bitsPerPixel))) * std::uint64_t(height);
}

PictureNeed MeasurePicture(QIODevice &device, const QByteArray &format)
{
    QSize screen;
    PictureNeed need = FromStructure(device, format, screen);
    if (need.fault != PictureFault::None || !device.seek(0))
        return need;
    // PNG (but an interlaced one) and JPEG are decoded straight into the DIB: no image on the way.
    const bool straight = format == "jpeg" || (format == "png" && PngDecoder::DecodesItself(device));
    QImageReader reader(&device, format);
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    reader.setAutoTransform(true);
    if (!reader.canRead()) {
        need.fault = PictureFault::NotDecoded;
        return need;
    }
    const QSize size = reader.size().expandedTo(screen);
    if (!Fits(size.width(), size.height())) {
        need.fault = PictureFault::TooLarge;
        return need;
    }
    need.width = std::max(size.width(), 0);
    need.height = std::max(size.height(), 0);
    const int bits = DibBitsFor(reader);
    need.bytes += DibBytes(need.width, need.height, bits);
    if (!straight)
        need.bytes += DecodedImageBytes(reader, size);
    else if (format == "png" && bits == 24)
        need.bytes += DibBytes(need.width, need.height, 8); // its rows at 8 bits while the colours fit
    return need;
}
