/*
 * Turns the raw bytes of a DIB header into a checked DibFormat, and reads the colour tables and
 * RLE streams that such a header describes. ParseDibFormat picks a reader by the header's size
 * field, then works out where the table ends and how long a padded row is. The table and RLE
 * functions take that finished format and rely on its offsets, counts and compression. Both RLE
 * entry points share one walker and differ in what they do with a run and where they stop. No
 * state is kept between calls.
 */
#include "gdi/DibFormat.h"

#include <algorithm>
#include <bit>

namespace gdi {

namespace {

// A zero mask succeeds with shift and bits left at 0, so an absent channel is not an error.
std::optional<ChannelMask> MakeMask(std::uint32_t mask)
{
    ChannelMask m;
    m.mask = mask;
    if (mask == 0)
        return m;
    m.shift = std::countr_zero(mask);
    m.bits = std::popcount(mask);
    // Computed in 64 bits because a full 32-bit mask would otherwise shift by the width of the
    // type. 0x7C00 gives shift 10 and 5 bits, and 0x7C00 >> 10 is the expected 31; 0x0500 has 2
    // bits but shifts down to 5 instead of 3 and is refused.
    const std::uint64_t expected = (std::uint64_t(1) << m.bits) - 1;
    if ((std::uint64_t(mask) >> m.shift) != expected)
        return std::nullopt; // the drawing calls take only contiguous masks
    return m;
}

bool ValidCoding(std::uint16_t bits, std::uint32_t compression)
{
    switch (compression) {
    case BI_RGB:
        return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    case BI_RLE8:
        return bits == 8;
    case BI_RLE4:
        return bits == 4;
    case BI_BITFIELDS:
    case BI_ALPHABITFIELDS:
        return bits == 16 || bits == 32;
    default:
        return false;
    }
}

std::optional<DibFormat> ParseCore(std::span<const std::uint8_t> info)
{
    if (info.size() < 12)
        return std::nullopt;
    DibFormat f;
    f.core = true;
    f.headerSize = 12;
    // Read as signed 16-bit values, so sizes from 0x8000 up turn negative and are refused below.
    f.width = std::int16_t(ReadU16(info.data() + 4));
    f.height = std::int16_t(ReadU16(info.data() + 6));
    f.bitCount = ReadU16(info.data() + 10);
    if (f.width < 0 || f.height < 0)
        return std::nullopt;
    if (f.bitCount != 1 && f.bitCount != 4 && f.bitCount != 8 && f.bitCount != 24)
        return std::nullopt;
    // This header has no count field, so the table is taken as full: 4 bits give 16 entries of 3
    // bytes, which puts the rows at 12 + 48 = 60.
    f.colorCount = f.bitCount <= 8 ? 1u << f.bitCount : 0;
    f.colorEntrySize = 3;
    f.colorTableOffset = 12;
    return f;
}

// Needs headerSize, compression, bitCount and maskBytes filled in first. A 32-bit BI_RGB picture
// leaves its masks at zero, which the painter takes as the plain layout.
bool ReadMasks(std::span<const std::uint8_t> info, DibFormat &f)
{
    if (f.compression == BI_RGB) {
        if (f.bitCount == 16) {
            f.red = *MakeMask(0x7C00);
            f.green = *MakeMask(0x03E0);
            f.blue = *MakeMask(0x001F);
        }
        return true;
    }
    if (f.compression != BI_BITFIELDS && f.compression != BI_ALPHABITFIELDS)
        return true;
    std::uint32_t masks[4] = {0, 0, 0, 0};
    if (f.headerSize == 40) {
        const std::uint32_t count = f.maskBytes / 4;
        // ParseInfo has checked the header's own bytes but not the masks stored behind a 40-byte
        // header.
        if (info.size() < 40 + std::size_t(f.maskBytes))
            return false;
        for (std::uint32_t i = 0; i < count; ++i)
            masks[i] = ReadU32(info.data() + 40 + 4 * i);
    } else {
        for (std::uint32_t i = 0; i < 3; ++i)
            masks[i] = ReadU32(info.data() + 40 + 4 * i);
        if (f.headerSize >= 56)
            masks[3] = ReadU32(info.data() + 52);
    }
    auto r = MakeMask(masks[0]), g = MakeMask(masks[1]), b = MakeMask(masks[2]), a = MakeMask(masks[3]);
    if (!r || !g || !b || !a)
        return false;
    f.red = *r;
    f.green = *g;
    f.blue = *b;
    f.alpha = *a;
    return true;
}

std::optional<DibFormat> ParseInfo(std::span<const std::uint8_t> info, std::uint32_t headerSize)
{
    if (info.size() < 40)
        return std::nullopt;
    DibFormat f;
    f.headerSize = headerSize;
    // Read ahead of the other fields because whether a 64-byte header is accepted depends on it.
    f.compression = ReadU32(info.data() + 16);
    if (!IsInfoHeaderKind(headerSize, f.compression) || info.size() < headerSize)
        return std::nullopt;
    f.width = std::int32_t(ReadU32(info.data() + 4));
    f.height = std::int32_t(ReadU32(info.data() + 8));
    f.bitCount = ReadU16(info.data() + 14);
    if (f.width < 0 || !ValidCoding(f.bitCount, f.compression))
        return std::nullopt;
    if (f.height < 0 && f.compression != BI_RGB && f.compression != BI_BITFIELDS && f.compression != BI_ALPHABITFIELDS)
        return std::nullopt;
    f.maskBytes = MaskBytesAfterHeader(headerSize, f.compression);
    if (!ReadMasks(info, f))
        return std::nullopt;
    // The low 16 bits bound the table to 65535 entries, so the 32-bit offsets built from it cannot
    // overflow. A field of 0 means a full table for up to 8 bits per pixel and none above that.
    const std::uint32_t used = ReadU32(info.data() + 32) & 0xFFFF;
    f.colorCount = ReadU32(info.data() + 32) != 0 ? used : (f.bitCount <= 8 ? 1u << f.bitCount : 0);
    f.colorEntrySize = 4;
    f.colorTableOffset = headerSize + f.maskBytes;
    return f;
}

} // namespace

bool IsInfoHeaderKind(std::uint32_t headerSize, std::uint32_t compression)
{
    switch (headerSize) {
    case 40:
    case 52:
    case 56:
    case 108:
    case 124:
        return true;
    case 64:
        return compression != 3 && compression != 4;
    default:
        return false;
    }
}

std::uint32_t MaskBytesAfterHeader(std::uint32_t headerSize, std::uint32_t compression)
{
    if (headerSize != 40)
        return 0;
    if (compression == BI_BITFIELDS)
        return 12;
    if (compression == BI_ALPHABITFIELDS)
        return 16;
    return 0;
}

std::optional<DibFormat> ParseDibFormat(std::span<const std::uint8_t> info)
{
    if (info.size() < 4)
        return std::nullopt;
    const std::uint32_t headerSize = ReadU32(info.data());
    auto f = headerSize == 12 ? ParseCore(info) : ParseInfo(info, headerSize);
    if (!f)
        return std::nullopt;
    // With a 40-byte header, 8 bits and a full table this is 40 + 256 * 4 = 1064.
    f->bitsOffset = f->colorTableOffset + f->colorCount * f->colorEntrySize;
    if (info.size() < f->bitsOffset)
        return std::nullopt;
    // Rounds up to whole 32-bit words, in 64 bits so wide rows cannot overflow: 5 pixels of 24
    // bits are 120 bits, so 4 words or 16 bytes.
    f->rowBytes = ((std::uint64_t(std::uint32_t(f->width)) * f->bitCount + 31) / 32) * 4;
    return f;
}

void ReadColorTable(std::span<const std::uint8_t> info, const DibFormat &format, std::uint32_t *out, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = format.colorTableOffset + i * format.colorEntrySize;
        // Fills `count` entries even when the table is shorter; the missing ones become opaque
        // black, so callers can index the result without a range check.
        if (i >= format.colorCount || at + 3 > info.size()) {
            out[i] = 0xFF000000u;
            continue;
        }
        const std::uint8_t *p = info.data() + at;
        // Entries are stored blue, green, red; the fourth byte of a 4-byte entry is ignored.
        out[i] = 0xFF000000u | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
    }
}

namespace {

// Runs the RLE stream; `emit(row, x, count, a, b)` receives each run of `count` pixels starting
// at column x whose values alternate a, b (equal for RLE8 runs); absolute runs come one pixel
// at a time. Gives the bytes read, or nothing when the data ends first.
template <typename Emit>
std::optional<std::size_t> WalkRle(std::span<const std::uint8_t> bits, const DibFormat &f, std::uint64_t stopRow,
                                   Emit &&emit)
{
    const std::uint8_t *b = bits.data();
    const std::size_t n = bits.size();
    const bool four = f.compression == BI_RLE4;
    const std::uint64_t rows = f.AbsHeight();
    std::size_t pos = 0;
    std::uint64_t x = 0, y = 0;
    while (true) {
        // Tested before each code is read, so reaching the last wanted row ends the walk without
        // needing the data behind it.
        if (y >= rows || y >= stopRow)
            return pos;
        if (pos + 2 > n) {
            // Data that ends cleanly in the last row lacks only its end marks.
            if (pos == n && y + 1 >= rows && x > 0)
                return pos;
            return std::nullopt;
        }
        const std::uint8_t c = b[pos], v = b[pos + 1];
        pos += 2;
        // Encoded run: c pixels from one byte. In RLE4 the high nibble comes first, so 05 37 gives
        // 3, 7, 3, 7, 3. x is not held to the picture width here; clipping is left to emit.
        if (c > 0) {
            if (four)
                emit(y, x, c, std::uint8_t(v >> 4), std::uint8_t(v & 15));
            else
                emit(y, x, c, v, v);
            x += c;
            continue;
        }
        switch (v) {
        case 0:
            x = 0;
            ++y;
            break;
        case 1:
            return pos;
        case 2:
            // A delta moves right and onward in rows without emitting, so the skipped pixels keep
            // what the output held before.
            if (pos + 2 > n)
                return std::nullopt;
            x += b[pos];
            y += b[pos + 1];
            pos += 2;
            break;
        default: {
            // Absolute run of v pixels, at least 3 since 0 to 2 are escapes. Five RLE4 pixels take
            // 3 bytes plus 1 of padding.
            const std::size_t bytes = four ? (std::size_t(v) + 1) / 2 : v;
            if (pos + bytes > n)
                return std::nullopt;
            for (std::uint32_t i = 0; i < v; ++i) {
                const std::uint8_t px = four ? ((i & 1) ? b[pos + i / 2] & 15 : b[pos + i / 2] >> 4) : b[pos + i];
                emit(y, x + i, 1, px, px);
            }
            x += v;
            // The padding byte may be missing at the very end of the data, so the position is
            // capped at n.
            pos = std::min(n, pos + bytes + (bytes & 1));
            break;
        }
        }
    }
}

} // namespace

std::optional<std::size_t> RleStreamLength(std::span<const std::uint8_t> bits, const DibFormat &format)
{
    if (!format.IsRle())
        return std::nullopt;
    return WalkRle(bits, format, UINT64_MAX,
                   [](std::uint64_t, std::uint64_t, std::uint32_t, std::uint8_t, std::uint8_t) {});
}

bool DecodeRleRows(std::span<const std::uint8_t> bits, const DibFormat &format, std::uint32_t firstRow,
                   std::uint32_t rowCount, std::uint32_t firstColumn, std::uint32_t columns, std::uint8_t *out)
{
    if (!format.IsRle())
        return false;
    // Cleared up front because the walk writes nothing for skipped or unreached pixels.
    std::fill_n(out, std::size_t(rowCount) * columns, std::uint8_t(0));
    const std::uint64_t endRow = std::uint64_t(firstRow) + rowCount;
    const std::uint64_t endColumn =
        std::min<std::uint64_t>(std::uint64_t(firstColumn) + columns, std::uint32_t(format.width));
    auto emit = [&](std::uint64_t y, std::uint64_t x, std::uint32_t count, std::uint8_t a, std::uint8_t b) {
        if (y < firstRow || y >= endRow)
            return;
        const std::uint64_t from = std::max<std::uint64_t>(x, firstColumn);
        const std::uint64_t to = std::min<std::uint64_t>(x + count, endColumn);
        if (from >= to)
            return;
        std::uint8_t *row = out + std::size_t(y - firstRow) * columns;
        if (a == b) {
            std::fill(row + (from - firstColumn), row + (to - firstColumn), a);
            return;
        }
        // The alternation counts from the start of the run, not from the clipped start: a run at
        // column 4 clipped to begin at 7 starts with b.
        for (std::uint64_t i = from; i < to; ++i)
            row[i - firstColumn] = ((i - x) & 1) ? b : a;
    };
    // Earlier rows must be walked too, since only the codes tell where a row starts. Reaching
    // endRow counts as success whatever follows.
    return WalkRle(bits, format, endRow, emit).has_value();
}

} // namespace gdi
