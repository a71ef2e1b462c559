/*
 * Decides whether a packed picture may be kept, going from header to size, format and rows. Each
 * step relies on the one before: the dimensions are read only once the header is known to fit, and
 * the rows are measured only from a parsed format. The second function folds the detailed fault
 * into three verdicts.
 */
#include "images/PictureCheck.h"

#include "gdi/DibFormat.h"

namespace {

bool HoldsHeader(const PackedDib &dib)
{
    if (dib.Size() < 4)
        return false;
    const std::uint32_t size = gdi::ReadU32(dib.Data());
    if (size == kBitmapCoreHeaderSize)
        return dib.Size() >= kBitmapCoreHeaderSize;
    // The size tests come first, so the field at byte 16 is read only when the block holds it.
    return dib.Size() >= kBitmapInfoHeaderSize && dib.Size() >= size &&
           gdi::IsInfoHeaderKind(size, gdi::ReadU32(dib.Data() + 16));
}

} // namespace

PictureFault FindPictureFault(const PackedDib &dib)
{
    if (!HoldsHeader(dib))
        return PictureFault::NoHeader;
    const std::uint8_t *header = dib.Data();
    // As unsigned, a negative side becomes huge (-1 is 4294967295), so one comparison refuses both
    // cases.
    if (std::uint32_t(PackedDibWidth(header)) > std::uint32_t(gdi::kLargestPictureSide) ||
        std::uint32_t(PackedDibHeight(header)) > std::uint32_t(gdi::kLargestPictureSide))
        return PictureFault::TooLarge;
    const auto format = gdi::ParseDibFormat(dib.Bytes());
    if (!format || format->bitsOffset != PackedDibBitsOffset(header))
        return PictureFault::NotDrawable;
    const auto rows = dib.Bytes().subspan(format->bitsOffset);
    // A compressed picture's length can't be computed from its dimensions, so its stream is walked
    // instead.
    if (format->IsRle())
        return gdi::RleStreamLength(rows, *format) ? PictureFault::None : PictureFault::RowsCut;
    return format->ImageBytes() <= rows.size() ? PictureFault::None : PictureFault::RowsCut;
}

PictureCheckResult CheckPicture(const PackedDib &dib)
{
    switch (FindPictureFault(dib)) {
    case PictureFault::None:
        return PictureCheckResult::Ok;
    case PictureFault::TooLarge:
        return PictureCheckResult::TooLarge;
    default:
        return PictureCheckResult::Malformed;
    }
}
