// Any bytes through the Jpeg decoder, as the open operation hands it a file: whatever decodes
// is a picture the document keeps (8 or 24 bits, within the largest side, passing the picture
// check) and is painted; whatever does not leaves no picture behind.
#include "fuzz/DecodedPicture.h"
#include "images/JpegDecoder.h"
#include "images/SourceDevice.h"

#include <QImageReader>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The decoders keep to Qt's allocation limit: a header may claim any size.
    QImageReader::setAllocationLimit(64);
    MemorySource source({data, size});
    SourceDevice device(source);
    const auto decoded = JpegDecoder::Decode(device);
    const PictureRead &read = decoded;
    CheckAndPaintDecoded(read);
    return 0;
}
