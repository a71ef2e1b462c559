// Any bytes as a picture's block (as the clipboard may hand one over): whatever the check
// keeps, the header operations, the palette and the painter read only inside the block.
#include "images/PaintPackedDib.h"
#include "images/PictureCheck.h"

#include "gdi/Palette.h"

#include <QImage>
#include <QPainter>

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    PackedDib dib = PackedDib::Allocate(size, PackedDib::Fill::Uninitialised);
    if (dib.IsEmpty())
        return 0;
    std::memcpy(dib.Data(), data, size);
    if (CheckPicture(dib) != PictureCheckResult::Ok)
        return 0;
    const std::uint8_t *header = dib.Data();
    (void)PackedDibColorTableSize(header);
    CPalette palette;
    CreatePackedDibPalette(dib, palette);
    const auto w = std::int16_t(PackedDibWidth(header)), h = std::int16_t(PackedDibHeight(header));
    QImage canvas(40, 32, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&canvas);
    const DibRect all{0, 0, w, h};
    PaintPackedDib(painter, all, dib, all);
    // Stretched into the canvas, and a part of it scrolled.
    PaintPackedDib(painter, DibRect{0, 0, 40, 32}, dib, all);
    painter.translate(-std::min<int>(w / 2, 500), -std::min<int>(h / 2, 500));
    PaintPackedDib(painter, all, dib, all);
    // A canvas the painter cannot write into directly goes through Qt's drawing.
    QImage other(24, 20, QImage::Format_ARGB32);
    QPainter viaQt(&other);
    viaQt.translate(-1, -1);
    PaintPackedDib(viaQt, all, dib, all);
    return 0;
}
