#include "images/ImageDecoder.h"

#include "images/ImageToPackedDib.h"

#include <QImage>
#include <QImageReader>

void ImageDecoder::AllowLargestPicture()
{
    constexpr qint64 kBytes = qint64(kLargestSide) * kLargestSide * 8;
    QImageReader::setAllocationLimit(int((kBytes + (1 << 20) - 1) >> 20));
}

PictureRead ImageDecoder::Decode(QIODevice &device, const QByteArray &format)
{
    if (!device.seek(0))
        return PictureRead::Failed(PictureFault::ReadError);
    QImageReader reader(&device, format);
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    reader.setAutoTransform(true);
    if (!reader.canRead())
        return PictureRead::Failed(PictureFault::NotDecoded);
    const QSize size = reader.size();
    if (size.width() > kLargestSide || size.height() > kLargestSide)
        return PictureRead::Failed(PictureFault::TooLarge);
    QImage image;
    if (!reader.read(&image))
        return PictureRead::Failed(PictureFault::NotDecoded);
    return ImageToPackedDib(image);
}
