/*
 * Decides whether a block can be kept as a picture, from the outside in: header length and kind,
 * then dimensions, then format and rows. Each step relies on the one before, as the header
 * functions check no length themselves.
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
    return dib.Size() >= kBitmapInfoHeaderSize && dib.Size() >= size &&
           gdi::IsInfoHeaderKind(size, gdi::ReadU32(dib.Data() + 16));
}

} // namespace

PictureCheckResult CheckPicture(const PackedDib &dib)
{
    if (!HoldsHeader(dib))
        return PictureCheckResult::Malformed;
    const std::uint8_t *header = dib.Data();
    // The unsigned cast catches negative values with the same comparison: -2 becomes 4294967294.
    if (std::uint32_t(PackedDibWidth(header)) > 32767 || std::uint32_t(PackedDibHeight(header)) > 32767)
        return PictureCheckResult::TooLarge;
    const auto format = gdi::ParseDibFormat(dib.Bytes());
    // The parser and the header functions must agree on where the rows begin.
    if (!format || format->bitsOffset != PackedDibBitsOffset(header))
        return PictureCheckResult::Malformed;
    const auto rows = dib.Bytes().subspan(format->bitsOffset);
    if (format->IsRle())
        return gdi::RleStreamLength(rows, *format) ? PictureCheckResult::Ok : PictureCheckResult::Malformed;
    return format->ImageBytes() <= rows.size() ? PictureCheckResult::Ok : PictureCheckResult::Malformed;
}
