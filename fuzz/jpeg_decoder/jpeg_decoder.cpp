// Any bytes through the Jpeg decoder, as the open operation hands it a file: whatever decodes
// is a picture the document keeps (8 or 24 bits, within the largest side, passing the picture
// check) and is painted; whatever does not leaves no picture behind.
#include "images/JpegDecoder.h"
#include "images/PaintPackedDib.h"
#include "images/PictureCheck.h"
#include "images/SourceDevice.h"

#include <QImage>
#include <QImageReader>
#include <QPainter>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The decoders keep to Qt's allocation limit: a header may claim any size.
    QImageReader::setAllocationLimit(64);
    MemorySource source({data, size});
    SourceDevice device(source);
    const auto decoded = JpegDecoder::Decode(device);
    const PictureRead &read = decoded;
    if (!read.Ok()) {
        if (!read.dib.IsEmpty())
            __builtin_trap(); // a failure keeps no block
        return 0;
    }
    const std::uint8_t *header = read.dib.Data();
    const int bits = PackedDibBitCount(header);
    if ((bits != 8 && bits != 24) || CheckPicture(read.dib) != PictureCheckResult::Ok)
        __builtin_trap();
    const DibRect all{0, 0, std::int16_t(PackedDibWidth(header)), std::int16_t(PackedDibHeight(header))};
    QImage canvas(48, 40, QImage::Format_RGB32);
    QPainter painter(&canvas);
    PaintPackedDib(painter, all, read.dib, all);
    return 0;
}
