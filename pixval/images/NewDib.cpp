/*
 * Lays out info-header pictures for the decoders to fill, writing each header field at its fixed
 * offset. A new block's table and rows start uninitialised, so the caller has to write both. Row
 * lookup reads width, height, depth and colour count back from the block, so the header must stand
 * before a row is asked for.
 */
#include "images/NewDib.h"

#include <cstring>

namespace {

void Put32(std::uint8_t *p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = std::uint8_t(v >> (8 * i));
}

void PutHeader(std::uint8_t *h, std::int32_t width, std::int32_t height, std::uint16_t bitCount,
               std::uint32_t colorCount, std::uint64_t imageSize)
{
    // The block comes uninitialised, so this clearing is what makes compression and the other
    // fields not set below 0.
    std::memset(h, 0, 40);
    Put32(h, 40);
    Put32(h + 4, std::uint32_t(width));
    Put32(h + 8, std::uint32_t(height));
    h[12] = 1;
    h[14] = std::uint8_t(bitCount);
    Put32(h + 20, std::uint32_t(imageSize));
    Put32(h + 32, colorCount);
}

} // namespace

PackedDib NewPackedDib(std::int32_t width, std::int32_t height, std::uint16_t bitCount, std::uint32_t colorCount,
                       std::size_t slack)
{
    // Multiplied in 64 bits so that a large picture does not wrap. Example: 5 pixels at 24 bits
    // take 16 bytes a row, so 3 rows take 48.
    const std::uint64_t imageSize =
        std::uint64_t(std::uint32_t(PackedDibRowBytes(width, bitCount))) * std::uint32_t(height);
    PackedDib dib = PackedDib::Allocate(40 + 4 * colorCount + imageSize + slack, PackedDib::Fill::Uninitialised);
    if (!dib.IsEmpty())
        PutHeader(dib.Data(), width, height, bitCount, colorCount, imageSize);
    return dib;
}

PackedDib PackedDibHeaderOnly(std::int32_t width, std::int32_t height, std::uint16_t bitCount)
{
    PackedDib dib = PackedDib::Allocate(40, PackedDib::Fill::Uninitialised);
    if (!dib.IsEmpty())
        PutHeader(dib.Data(), width, height, bitCount, 0, 0);
    return dib;
}

void WriteColorTable(PackedDib &dib, std::span<const QRgb> colors)
{
    std::uint8_t *e = dib.Data() + 40;
    for (const QRgb c : colors) {
        e[0] = std::uint8_t(qBlue(c));
        e[1] = std::uint8_t(qGreen(c));
        e[2] = std::uint8_t(qRed(c));
        e[3] = 0;
        e += 4;
    }
}

void SetColorTable(PackedDib &dib, std::span<const QRgb> table)
{
    std::uint8_t *h = dib.Data();
    const std::size_t rows = std::size_t(PackedDibRowBytes(PackedDibWidth(h), 8)) * std::size_t(PackedDibHeight(h));
    const std::uint32_t had = PackedDibColorCount(h);
    // Old and new places may overlap, hence memmove. Going from 256 colours to 2 moves the rows
    // from offset 1064 to 48.
    if (table.size() != had)
        std::memmove(h + 40 + 4 * table.size(), h + 40 + 4 * std::size_t(had), rows);
    Put32(h + 32, std::uint32_t(table.size()));
    WriteColorTable(dib, table);
}

std::uint8_t *TopDownRow(PackedDib &dib, std::int32_t y)
{
    std::uint8_t *h = dib.Data();
    const std::size_t rowBytes = std::size_t(PackedDibRowBytes(PackedDibWidth(h), PackedDibBitCount(h)));
    // The top line is stored last: with height 10, y = 0 is stored row 9.
    return PackedDibBits(h) + std::size_t(PackedDibHeight(h) - 1 - y) * rowBytes;
}
