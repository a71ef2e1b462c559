#pragma once

#include "images/PictureFault.h"

#include <QByteArray>

#include <cstdint>

class QIODevice;
class QImageReader;
class QSize;

// What decoding a picture will take, known from its header before anything is decoded.
struct PictureNeed {
    PictureFault fault = PictureFault::None; // NotDecoded, TooLarge or DataCut: nothing to decode
    int width = 0, height = 0;
    std::uint64_t bytes = 0; // at the peak: the picture's DIB and the decoder's own memory
};

// The bytes of a DIB of that size: its header, a table of 256 colours at 8 bits a pixel, rows
// (none for a side below 0).
std::uint64_t DibBytes(int width, int height, int bitsPerPixel);

// The image Qt's reader decodes, of the size given, before it becomes a DIB (twice that when it is
// turned, and an 8-bit copy of one of 1 bit a pixel); nothing for a size the reader did not give.
std::uint64_t DecodedImageBytes(const QImageReader &reader, QSize size);

// The need of the device's picture in one of Qt's formats (those of ImageDecoder::kFormats):
// NotDecoded when that format's reader does not take it, TooLarge when a side is above the
// largest, DataCut when the file's structure shows it ends before the picture does.
PictureNeed MeasurePicture(QIODevice &device, const QByteArray &format);
