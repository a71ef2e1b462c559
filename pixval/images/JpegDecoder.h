#pragma once

#include "images/PictureFault.h"

class QIODevice;

// JPEG pictures decoded by libjpeg straight into the rows of the document's picture, one copy of
// the pixels: colour at 24 bits, grey at 8 bits with a grey table, turned as the EXIF
// orientation says. The size is read from the header first: a side above
// gdi::kLargestPictureSide (also one beyond what libjpeg takes) gives TooLarge with nothing
// decoded; a picture, or a decoder's working memory, beyond ImageDecoder::AllocationLimit gives
// NoMemory. Bytes that are not a JPEG file, or tables it cannot read, give NotDecoded. Data that
// ends before the last row (also where an end marker follows a cut), or a scan libjpeg stops in,
// gives DataCut, and the rows never decoded are left untouched.
namespace JpegDecoder {

PictureRead Decode(QIODevice &device);

} // namespace JpegDecoder
