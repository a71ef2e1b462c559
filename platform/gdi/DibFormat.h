#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace gdi {

inline constexpr std::uint32_t BI_RGB = 0;
inline constexpr std::uint32_t BI_RLE8 = 1;
inline constexpr std::uint32_t BI_RLE4 = 2;
inline constexpr std::uint32_t BI_BITFIELDS = 3;
inline constexpr std::uint32_t BI_ALPHABITFIELDS = 6;

// The largest width or height a picture of the system may have; larger ones are refused or not
// drawn.
inline constexpr int kLargestPictureSide = 32767;

inline std::uint16_t ReadU16(const std::uint8_t *p) { return std::uint16_t(p[0] | (p[1] << 8)); }
inline std::uint32_t ReadU32(const std::uint8_t *p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

// True for the header sizes that begin with the fields of the 40-byte header: 40, 52, 56, 108
// and 124, and 64 unless its compression is 3 or 4 (which there mean other codings).
bool IsInfoHeaderKind(std::uint32_t headerSize, std::uint32_t compression);

// Bytes of colour masks stored between a 40-byte header and its colour table (12 for bit fields,
// 16 for bit fields with alpha); the larger headers hold their masks inside.
std::uint32_t MaskBytesAfterHeader(std::uint32_t headerSize, std::uint32_t compression);

// One channel of a bit-field mask: value = (pixel & mask) >> shift, scaled from bits to 8 bits.
struct ChannelMask {
    std::uint32_t mask = 0;
    int shift = 0;
    int bits = 0;
};

// A DIB header as the drawing calls read it, with the places of its parts.
struct DibFormat {
    bool core = false;
    std::uint32_t headerSize = 0;
    std::int32_t width = 0;
    std::int32_t height = 0; // negative: rows stored top-down
    std::uint16_t bitCount = 0;
    std::uint32_t compression = BI_RGB;
    ChannelMask red, green, blue, alpha;
    std::uint32_t maskBytes = 0;  // masks stored behind a 40-byte header
    std::uint32_t colorCount = 0; // entries in the colour table
    std::uint32_t colorEntrySize = 4;
    std::uint32_t colorTableOffset = 0;
    std::uint32_t bitsOffset = 0; // where the rows begin when they follow the colour table
    std::uint64_t rowBytes = 0;   // one uncompressed row, padded to 4 bytes

    std::uint32_t AbsHeight() const { return height < 0 ? 0u - std::uint32_t(height) : std::uint32_t(height); }
    bool IsRle() const { return compression == BI_RLE8 || compression == BI_RLE4; }
    // Bytes the uncompressed rows take.
    std::uint64_t ImageBytes() const { return rowBytes * AbsHeight(); }
};

// Reads the header kinds and codings the drawing calls accept: the core header (1, 4, 8, 24 bits)
// and the info header kinds (1, 4, 8, 16, 24, 32 bits; none, RLE8 with 8 bits, RLE4 with 4 bits,
// bit fields with 16 or 32 bits, contiguous masks). The span must hold the header, its masks and
// its colour table; anything else, a negative width or a top-down compressed picture gives nothing.
std::optional<DibFormat> ParseDibFormat(std::span<const std::uint8_t> info);

// The colours of the table as 0xAARRGGBB with alpha 0xFF.
void ReadColorTable(std::span<const std::uint8_t> info, const DibFormat &format, std::uint32_t *out, std::size_t count);

// Walks an RLE stream to its end-of-bitmap mark (or to the end of the last row): the bytes it
// takes, or nothing when the data ends first or an absolute run reaches past it.
std::optional<std::size_t> RleStreamLength(std::span<const std::uint8_t> bits, const DibFormat &format);

// Decodes the memory rows [firstRow, firstRow + rowCount) (row 0 is the first row of the stream,
// the bottom line) and the columns [firstColumn, firstColumn + columns) into one byte per pixel,
// stride `columns`. Pixels the stream skips or never reaches keep index 0. Stops at the end of
// the data; gives false when the stream was cut short.
bool DecodeRleRows(std::span<const std::uint8_t> bits, const DibFormat &format, std::uint32_t firstRow,
                   std::uint32_t rowCount, std::uint32_t firstColumn, std::uint32_t columns, std::uint8_t *out);

} // namespace gdi
