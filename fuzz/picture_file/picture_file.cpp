// Any bytes as a picture file that is neither PCX nor BMP, on the open operation's road: the
// other formats tried in turn, a PDF's second page when it has several, and whatever decodes
// checked and painted.
#include "images/PaintPackedDib.h"
#include "images/PictureCheck.h"
#include "images/PictureFile.h"

#include "gdi/Palette.h"

#include <QImage>
#include <QImageReader>
#include <QPainter>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Qt's own limit, well inside the fuzzer's memory limit: a header may claim any size.
    QImageReader::setAllocationLimit(256);
    MemorySource source({data, size});
    PictureFile file(source);
    if (file.StartsWithBm())
        return 0; // the bitmap reader's own target covers these
    if (file.PdfPageCount() > 1)
        file.ChoosePage(2, 72);
    else
        file.ChoosePage(1, 72); // a page at the smallest resolution keeps each run short
    const PictureRead read = file.Decode();
    if (!read.Ok() || CheckPicture(read.dib) != PictureCheckResult::Ok)
        return 0;
    const std::uint8_t *header = read.dib.Data();
    if (PackedDibBitCount(header) != 8 && PackedDibBitCount(header) != 24)
        __builtin_trap(); // the document's pictures are 8 or 24 bits
    CPalette palette;
    CreatePackedDibPalette(read.dib, palette);
    const DibRect all{0, 0, std::int16_t(PackedDibWidth(header)), std::int16_t(PackedDibHeight(header))};
    QImage canvas(48, 40, QImage::Format_RGB32);
    QPainter painter(&canvas);
    PaintPackedDib(painter, all, read.dib, all);
    return 0;
}
