// Any bytes through the Png decoder, as the open operation hands it a file: whatever decodes
// is a picture the document keeps (8 or 24 bits, within the largest side, passing the picture
// check) and is painted; whatever does not leaves no picture behind. The chunks' checksums are
// made to match first, so that changed bytes reach the decoder instead of libpng's CRC check.
#include "fuzz/DecodedPicture.h"
#include "images/PngDecoder.h"
#include "images/SourceDevice.h"

#include <QImageReader>

#include <vector>

#include <zlib.h>

namespace {

void MatchChecksums(std::vector<std::uint8_t> &png)
{
    std::size_t at = 8;
    while (png.size() >= 12 && at <= png.size() - 12) {
        const std::size_t length =
            std::size_t(png[at]) << 24 | std::size_t(png[at + 1]) << 16 | std::size_t(png[at + 2]) << 8 | png[at + 3];
        if (length > png.size() - 12 - at)
            return;
        const uLong crc = crc32(0, png.data() + at + 4, uInt(length + 4));
        for (int i = 0; i < 4; ++i)
            png[at + 8 + length + std::size_t(i)] = std::uint8_t(crc >> (24 - 8 * i));
        at += 12 + length;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The decoders keep to Qt's allocation limit: a header may claim any size.
    QImageReader::setAllocationLimit(64);
    std::vector<std::uint8_t> png(data, data + size);
    MatchChecksums(png);
    MemorySource source(png);
    SourceDevice device(source);
    const auto decoded = PngDecoder::Decode(device);
    if (!decoded)
        return 0; // interlaced: Qt's reader, which the picture_file target covers
    const PictureRead &read = *decoded;
    CheckAndPaintDecoded(read);
    return 0;
}
