/*
 * Owns a bitmap block and reads its layout from the header at its start. The readers first tell an
 * info header from a core header, because field offsets, field widths and the size of a table
 * entry (4 bytes or 3) depend on it. The rows then begin after the header, its mask bytes if it
 * has them, and the colour table. These readers take a bare pointer and check no length, whereas
 * palette creation and duplication start from the whole block and turn an empty one away.
 */
#include "images/PackedDib.h"

#include "gdi/DibFormat.h"
#include "gdi/Palette.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

// The size is zeroed along with the pointer because IsEmpty looks at the size alone; a moved-from
// block would otherwise claim bytes it no longer has.
PackedDib::PackedDib(PackedDib &&other) noexcept
    : m_bytes(std::move(other.m_bytes)), m_size(std::exchange(other.m_size, 0))
{
}

PackedDib &PackedDib::operator=(PackedDib &&other) noexcept
{
    if (this != &other) {
        m_bytes = std::move(other.m_bytes);
        m_size = std::exchange(other.m_size, 0);
    }
    return *this;
}

PackedDib PackedDib::Allocate(std::size_t size, Fill fill)
{
    PackedDib dib;
    if (size == 0)
        return dib;
    // The trailing () zeroes the array, and nothrow turns a failed allocation into a null pointer,
    // so the caller gets an empty block instead of an exception.
    auto *bytes = fill == Fill::Zero ? new (std::nothrow) std::uint8_t[size]() : new (std::nothrow) std::uint8_t[size];
    if (bytes == nullptr)
        return dib;
    dib.m_bytes.reset(bytes);
    dib.m_size = size;
    return dib;
}

void PackedDib::Reset() noexcept
{
    m_bytes.reset();
    m_size = 0;
}

namespace {

std::uint32_t HeaderSize(const std::uint8_t *header) { return gdi::ReadU32(header); }
std::uint32_t Compression(const std::uint8_t *header) { return gdi::ReadU32(header + 16); }

std::uint32_t ColorTableOffset(const std::uint8_t *header)
{
    const std::uint32_t size = HeaderSize(header) & 0xFFFF;
    // A core header has no mask bytes, so its table follows the header directly.
    if (!PackedDibIsInfoHeader(header))
        return size;
    return size + gdi::MaskBytesAfterHeader(HeaderSize(header), Compression(header));
}

} // namespace

bool PackedDibIsInfoHeader(const std::uint8_t *header)
{
    const std::uint32_t size = HeaderSize(header);
    // The size test comes first so that a 12-byte core header is never read at offset 16, where
    // the compression field lies.
    return size != kBitmapCoreHeaderSize && gdi::IsInfoHeaderKind(size, Compression(header));
}

std::int32_t PackedDibWidth(const std::uint8_t *header)
{
    if (PackedDibIsInfoHeader(header))
        return std::int32_t(gdi::ReadU32(header + 4));
    // Core sizes are 16-bit fields, widened with their sign: 0xFFFF gives -1.
    return std::int16_t(gdi::ReadU16(header + 4));
}

std::int32_t PackedDibHeight(const std::uint8_t *header)
{
    if (PackedDibIsInfoHeader(header))
        return std::int32_t(gdi::ReadU32(header + 8));
    return std::int16_t(gdi::ReadU16(header + 6));
}

std::uint16_t PackedDibBitCount(const std::uint8_t *header)
{
    return gdi::ReadU16(header + (PackedDibIsInfoHeader(header) ? 14 : 10));
}

std::uint16_t PackedDibColorCount(const std::uint8_t *header)
{
    if (PackedDibIsInfoHeader(header)) {
        const std::uint32_t used = gdi::ReadU32(header + 32);
        // A stored count wins at any depth, so a 24-bit picture can have a table too; 0 means the
        // full table of the depth.
        if (used != 0)
            return std::uint16_t(used & 0xFFFF);
    }
    switch (PackedDibBitCount(header)) {
    case 1:
        return 2;
    case 4:
        return 16;
    case 8:
        return 256;
    default:
        return 0;
    }
}

std::uint16_t PackedDibColorTableSize(const std::uint8_t *header)
{
    return std::uint16_t(PackedDibColorCount(header) * (PackedDibIsInfoHeader(header) ? 4 : 3));
}

std::uint32_t PackedDibBitsOffset(const std::uint8_t *header)
{
    const std::uint32_t entry = PackedDibIsInfoHeader(header) ? 4 : 3;
    // A 40-byte header without masks and with 256 colours puts the rows at 40 + 1024 = 1064.
    return ColorTableOffset(header) + std::uint32_t(PackedDibColorCount(header)) * entry;
}

const std::uint8_t *PackedDibBits(const std::uint8_t *header) { return header + PackedDibBitsOffset(header); }

std::uint8_t *PackedDibBits(std::uint8_t *header) { return header + PackedDibBitsOffset(header); }

std::int32_t PackedDibRowBytes(std::int32_t width, std::uint16_t bitsPerPixel)
{
    const std::uint32_t bits = std::uint32_t(width) * bitsPerPixel;
    // Rounds up to whole 4-byte units: 3 pixels at 24 bits are 72 bits, which gives 12 bytes.
    return std::int32_t(((bits + 31) / 32) * 4);
}

bool CreatePackedDibPalette(const PackedDib &dib, CPalette &palette)
{
    if (dib.IsEmpty())
        return false;
    const std::uint8_t *header = dib.Data();
    const std::uint16_t count = PackedDibColorCount(header);
    if (count == 0)
        return false;
    const bool info = PackedDibIsInfoHeader(header);
    const std::size_t entry = info ? 4 : 3;
    const std::size_t table = ColorTableOffset(header);
    // The table is cut to the palette's 256 entries and to what the block holds.
    const std::size_t held = dib.Size() > table ? (dib.Size() - table) / entry : 0;
    // A 100-byte block whose 4-byte entries start at 40 yields 15 of them, whatever count the
    // header states.
    const std::size_t n = std::min<std::size_t>({count, CPalette::kMaxEntries, held});
    std::vector<PALETTEENTRY> entries(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t *p = header + table + entry * i;
        // The table stores blue, green, red, while a palette entry begins with red.
        entries[i] = PALETTEENTRY{p[2], p[1], p[0], 0};
    }
    return palette.CreatePalette(entries);
}

PackedDib DuplicatePackedDib(const PackedDib &dib)
{
    if (dib.IsEmpty())
        return {};
    PackedDib copy = PackedDib::Allocate(dib.Size(), PackedDib::Fill::Uninitialised);
    if (copy.IsEmpty())
        return {};
    std::memcpy(copy.Data(), dib.Data(), dib.Size());
    return copy;
}
