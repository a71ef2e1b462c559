#pragma once

#include "images/PictureFault.h"

#include <QByteArray>

#include <cstdint>

class QIODevice;

// Pictures in the formats Qt's image readers decode, tried in turn, each as that format alone:
// no reader guesses the format from the content, so that formats such as TGA or WBMP, whose
// readers take almost any bytes, never "decode" a text file.
namespace ImageDecoder {

// The formats tried, in order.
inline const char *const kFormats[] = {"png", "jpeg", "gif", "tiff", "webp"};

// Raises Qt's image allocation limit to fit the largest picture allowed, in the widest pixel
// format Qt decodes into (8 bytes a pixel). The open operation calls it before decoding; other
// callers (a fuzz target) may keep a lower limit.
void AllowLargestPicture();

// The most bytes a decoder may take for one picture: Qt's image allocation limit, which
// AllowLargestPicture raises. The PNG and JPEG decoders keep to it as Qt's readers do.
std::uint64_t AllocationLimit();

// The picture of the device, from its start, in the given format: its size is read from the
// header first, and a side above gdi::kLargestPictureSide gives TooLarge with nothing decoded.
// JPEG pictures are turned as their EXIF orientation says; of GIF and TIFF the first frame or
// page is taken.
// NotDecoded when the format's reader does not take the bytes, DataCut when it stops early.
PictureRead Decode(QIODevice &device, const QByteArray &format);

} // namespace ImageDecoder
