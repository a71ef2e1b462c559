// Any bytes as a bitmap file: read, checked, and when kept, its palette made and painted.
#include "images/BitmapReader.h"
#include "images/PaintPackedDib.h"
#include "images/PictureCheck.h"

#include "gdi/Palette.h"

#include <QImage>
#include <QPainter>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const PackedDib dib = ReadBitmapBytes({data, size}).dib;
    if (dib.IsEmpty() || CheckPicture(dib) != PictureCheckResult::Ok)
        return 0;
    CPalette palette;
    CreatePackedDibPalette(dib, palette);
    const DibRect all{0, 0, std::int16_t(PackedDibWidth(dib.Data())), std::int16_t(PackedDibHeight(dib.Data()))};
    QImage canvas(48, 40, QImage::Format_RGB32);
    QPainter painter(&canvas);
    painter.translate(-3, -2);
    PaintPackedDib(painter, all, dib, all);
    return 0;
}
