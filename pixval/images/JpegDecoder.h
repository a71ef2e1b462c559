#pragma once

#include "images/PictureFault.h"

class QIODevice;

// JPEG pictures decoded by libjpeg straight into the rows of the document's picture, one copy of
// the pixels: colour at 24 bits, grey at 8 bits with a grey table, turned as the EXIF
// orientation says. The size is read from the header first: a side above
// ImageDecoder::kLargestSide (also one beyond what libjpeg takes) gives TooLarge with nothing
// decoded; a picture, or a decoder's working memory, beyond ImageDecoder::AllocationLimit gives
// NoMemory. Data that ends before the last row gives CutShort and leaves the rows never decoded
// untouched; damaged data gives NotDecoded, as do bytes that are not a JPEG file.
namespace JpegDecoder {

PictureRead Decode(QIODevice &device);

} // namespace JpegDecoder
