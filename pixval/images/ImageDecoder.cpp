#include "images/ImageDecoder.h"

#include "images/ImageToPackedDib.h"
#include "images/PrematureEndWatch.h"

#include "gdi/DibFormat.h"

#include <QImage>
#include <QImageReader>

#include <cstdint>

void ImageDecoder::AllowLargestPicture()
{
    constexpr qint64 kBytes = qint64(gdi::kLargestPictureSide) * gdi::kLargestPictureSide * 8;
    QImageReader::setAllocationLimit(int((kBytes + (1 << 20) - 1) >> 20));
}

std::uint64_t ImageDecoder::AllocationLimit()
{
    const int megabytes = QImageReader::allocationLimit();
    return megabytes > 0 ? std::uint64_t(megabytes) << 20 : UINT64_MAX;
}

namespace {

// A GIF's frames are laid onto its logical screen, whose size the reader does not give: the
// picture decoded is that large.
QSize GifScreenSize(QIODevice &device)
{
    const QByteArray head = device.peek(10);
    if (head.size() < 10 || !head.startsWith("GIF"))
        return {};
    const auto word = [&head](int at) { return int(std::uint8_t(head[at])) | int(std::uint8_t(head[at + 1])) << 8; };
    return {word(6), word(8)};
}

} // namespace

PictureRead ImageDecoder::Decode(QIODevice &device, const QByteArray &format)
{
    if (!device.seek(0))
        return PictureRead::Failed(PictureFault::ReadError);
    const QSize screen = format == "gif" ? GifScreenSize(device) : QSize();
    QImageReader reader(&device, format);
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    reader.setAutoTransform(true);
    if (!reader.canRead())
        return PictureRead::Failed(PictureFault::NotDecoded);
    const QSize size = reader.size().expandedTo(screen);
    if (size.width() > gdi::kLargestPictureSide || size.height() > gdi::kLargestPictureSide)
        return PictureRead::Failed(PictureFault::TooLarge);
    QImage image;
    const PrematureEndWatch watch;
    // A reader that took the header and then stopped met the data's end, or data it cannot read.
    if (!reader.read(&image) || watch.Seen())
        return PictureRead::Failed(PictureFault::DataCut);
    return ImageToPackedDib(image);
}
