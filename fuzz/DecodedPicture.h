#pragma once

// What the decoder targets ask of every result: a failure keeps no block, and whatever decodes
// is a picture the document keeps (8 or 24 bits, passing the picture check) and is painted.

#include "images/PaintPackedDib.h"
#include "images/PictureCheck.h"
#include "images/PictureFault.h"

#include <QImage>
#include <QPainter>

inline void CheckAndPaintDecoded(const PictureRead &read)
{
    if (!read.Ok()) {
        if (!read.dib.IsEmpty())
            __builtin_trap(); // a failure keeps no block
        return;
    }
    const std::uint8_t *header = read.dib.Data();
    const int bits = PackedDibBitCount(header);
    if ((bits != 8 && bits != 24) || CheckPicture(read.dib) != PictureCheckResult::Ok)
        __builtin_trap();
    const DibRect all{0, 0, std::int16_t(PackedDibWidth(header)), std::int16_t(PackedDibHeight(header))};
    QImage canvas(48, 40, QImage::Format_RGB32);
    QPainter painter(&canvas);
    PaintPackedDib(painter, all, read.dib, all);
}
