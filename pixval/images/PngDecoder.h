#pragma once

#include "images/PictureFault.h"

#include <optional>

class QIODevice;

// PNG pictures decoded by libpng straight into the rows of the document's picture, one copy of
// the pixels: a palette picture at 8 bits with its own colour table, grey at 8 bits with a grey
// table, colour at 8 bits while it has at most 256 colours, else 24 bits; 16-bit channels rounded
// to 8, transparent pixels laid over white. Its size is read from the header first: a side above
// gdi::kLargestPictureSide gives TooLarge with nothing decoded, a picture beyond
// ImageDecoder::AllocationLimit NoMemory. Bytes that are not a PNG file, or a header that is not
// one, give NotDecoded. Once the header is read, data that ends (before the end chunk) or that
// libpng cannot read gives DataCut, and the rows never decoded are left untouched.
namespace PngDecoder {

// Whether Decode takes the device's picture itself: a PNG that is not interlaced. Looks at the
// header from the device's start without moving it.
bool DecodesItself(QIODevice &device);

// The picture of the device, from its start; nothing for an interlaced picture, whose rows come
// in seven passes over the whole picture: it is left to Qt's reader.
std::optional<PictureRead> Decode(QIODevice &device);

} // namespace PngDecoder
