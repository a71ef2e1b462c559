// Any bytes as a PCX file: decoded, checked, and when kept, painted.
#include "images/PaintPackedDib.h"
#include "images/PcxReader.h"
#include "images/PictureCheck.h"

#include <QImage>
#include <QPainter>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    PcxStream stream({data, size});
    const PackedDib dib = ReadPcx(stream).dib;
    // Refused input is a normal outcome; the header is read below only for a block that passed the
    // check.
    if (dib.IsEmpty() || CheckPicture(dib) != PictureCheckResult::Ok)
        return 0;
    const DibRect all{0, 0, std::int16_t(PackedDibWidth(dib.Data())), std::int16_t(PackedDibHeight(dib.Data()))};
    // The canvas keeps this size whatever the picture's, so larger pictures run past its edges.
    QImage canvas(48, 40, QImage::Format_RGB32);
    QPainter painter(&canvas);
    PaintPackedDib(painter, all, dib, all);
    return 0;
}
