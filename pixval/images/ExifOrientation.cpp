/*
 * Finds the orientation tag in an EXIF block and maps pixel positions accordingly. ExifOrientation
 * checks the header, picks the byte order and walks the first directory through a bounds-aware
 * reader; any failed check gives 1, which Orient treats as no change.
 */
#include "images/ExifOrientation.h"

#include <cstring>

namespace {

class TiffBytes {
public:
    TiffBytes(std::span<const std::uint8_t> bytes, bool bigEndian) : m_bytes(bytes), m_bigEndian(bigEndian) {}

    // U16 and U32 do not check their range, so callers must establish it first. Subtracting rather
    // than adding keeps a huge offset from wrapping round.
    bool Has(std::size_t at, std::size_t count) const { return at <= m_bytes.size() && count <= m_bytes.size() - at; }
    std::uint32_t U16(std::size_t at) const
    {
        const std::uint32_t a = m_bytes[at], b = m_bytes[at + 1];
        return m_bigEndian ? a << 8 | b : b << 8 | a;
    }
    std::uint32_t U32(std::size_t at) const
    {
        return m_bigEndian ? U16(at) << 16 | U16(at + 2) : U16(at + 2) << 16 | U16(at);
    }

private:
    std::span<const std::uint8_t> m_bytes;
    bool m_bigEndian;
};

} // namespace

int ExifOrientation(std::span<const std::uint8_t> app1)
{
    constexpr std::size_t kHeader = 6;
    // The 8 bytes cover the byte order, the number 42 and the directory offset read below.
    if (app1.size() < kHeader + 8 || std::memcmp(app1.data(), "Exif\0\0", kHeader) != 0)
        return 1;
    const std::span<const std::uint8_t> tiff = app1.subspan(kHeader);
    const bool big = tiff[0] == 'M' && tiff[1] == 'M';
    if (!big && !(tiff[0] == 'I' && tiff[1] == 'I'))
        return 1;
    const TiffBytes t(tiff, big);
    if (t.U16(2) != 42)
        return 1;
    // Offsets count from the byte order mark, not from the start of the block.
    const std::size_t directory = t.U32(4);
    if (!t.Has(directory, 2))
        return 1;
    const std::uint32_t entries = t.U16(directory);
    for (std::uint32_t i = 0; i < entries; ++i) {
        // A two-byte count precedes twelve-byte entries: with the directory at 8, entry 1 starts
        // at 22.
        const std::size_t entry = directory + 2 + 12 * std::size_t(i);
        if (!t.Has(entry, 12))
            return 1;
        constexpr std::uint32_t kOrientationTag = 0x0112, kShort = 3;
        if (t.U16(entry) == kOrientationTag) {
            // A short fills the first two bytes of the value field in either byte order.
            const std::uint32_t value = t.U16(entry + 8);
            return t.U16(entry + 2) == kShort && value >= 1 && value <= 8 ? int(value) : 1;
        }
    }
    return 1;
}

// Expects x and y inside the stored picture. In a 4 x 3 picture under orientation 6, (0, 0) goes
// to (2, 0), the top right corner of the 3 x 4 result.
OrientedPosition Orient(int orientation, int width, int height, int x, int y)
{
    switch (orientation) {
    case 2:
        return {width - 1 - x, y};
    case 3:
        return {width - 1 - x, height - 1 - y};
    case 4:
        return {x, height - 1 - y};
    case 5:
        return {y, x};
    case 6:
        return {height - 1 - y, x};
    case 7:
        return {height - 1 - y, width - 1 - x};
    case 8:
        return {y, width - 1 - x};
    default:
        return {x, y};
    }
}
