/*
 * Checks how a packed picture, one block of header, colour table and rows, is measured, owned,
 * copied and turned into a palette. Info and Core write headers of the two kinds into byte vectors
 * that leave room for a table, and Block copies the wanted part of such a vector into a PackedDib.
 * The header tests work on the raw bytes, while the palette tests need a block whose size covers
 * table and rows. Expected offsets follow from the header's size, the table's entry size and any
 * colour masks.
 */
#include "images/PackedDib.h"

#include "gdi/Palette.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Stores the low 16 bits, low byte first, whatever the byte order of the machine.
void Put16(std::vector<std::uint8_t> &b, std::size_t at, std::uint32_t v)
{
    b[at] = std::uint8_t(v);
    b[at + 1] = std::uint8_t(v >> 8);
}

void Put32(std::vector<std::uint8_t> &b, std::size_t at, std::uint32_t v)
{
    Put16(b, at, v & 0xFFFF);
    Put16(b, at + 2, v >> 16);
}

// A small info-kind header (any size from 40) followed by room for its table.
std::vector<std::uint8_t> Info(std::uint32_t size, std::int32_t w, std::int32_t h, std::uint16_t bits,
                               std::uint32_t used = 0, std::uint32_t compression = 0)
{
    // 1100 bytes behind the header hold the largest table in the header cases, 256 entries of 4
    // bytes. A longer table needs a vector of its own, as the test with 300 entries makes.
    std::vector<std::uint8_t> b(size + 1100, 0);
    Put32(b, 0, size);
    Put32(b, 4, std::uint32_t(w));
    Put32(b, 8, std::uint32_t(h));
    Put16(b, 12, 1);
    Put16(b, 14, bits);
    Put32(b, 16, compression);
    Put32(b, 32, used);
    return b;
}

// The older header has 16-bit sides and no count of used colours; its table entries take 3 bytes
// instead of 4.
std::vector<std::uint8_t> Core(std::uint32_t size, std::uint16_t w, std::uint16_t h, std::uint16_t bits)
{
    std::vector<std::uint8_t> b(size + 1100, 0);
    Put32(b, 0, size);
    Put16(b, 4, w);
    Put16(b, 6, h);
    Put16(b, 8, 1);
    Put16(b, 10, bits);
    return b;
}

struct HeaderCase {
    const char *name;
    std::vector<std::uint8_t> header;
    std::int32_t width, height;
    std::uint16_t colors, tableSize;
    std::uint32_t bitsOffset;
};

TEST(PackedDibHeader, FieldsByHeaderKind)
{
    // The rows' offset is header plus table: 20 used colours give 40 + 20 * 4 = 120, and a core
    // header at 8 bits gives 12 + 256 * 3 = 780. A core width is read as signed, so 40000 becomes
    // 40000 - 65536 = -25536. Compression 3 puts three 4-byte masks behind a 40-byte header
    // (offset 52), and 6 puts four (56).
    const HeaderCase cases[] = {
        {"info 8 bit", Info(40, 7, 3, 8), 7, 3, 256, 1024, 1064},
        {"info 8 bit, 20 used", Info(40, 7, 3, 8, 20), 7, 3, 20, 80, 120},
        {"info 24 bit", Info(40, 5, 2, 24), 5, 2, 0, 0, 40},
        {"info 4 bit", Info(40, 5, 2, 4), 5, 2, 16, 64, 104},
        {"info 16 bit, used counts", Info(40, 5, 2, 16, 3), 5, 2, 3, 12, 52},
        {"info used, low 16 bits", Info(40, 5, 2, 8, 0x10005), 5, 2, 5, 20, 60},
        {"info, bits 2 has no table", Info(40, 5, 2, 2), 5, 2, 0, 0, 40},
        {"info width 40000", Info(40, 40000, 1, 24), 40000, 1, 0, 0, 40},
        {"info negative height", Info(40, 4, -3, 24), 4, -3, 0, 0, 40},
        {"core 1 bit", Core(12, 9, 4, 1), 9, 4, 2, 6, 18},
        {"core 8 bit", Core(12, 9, 4, 8), 9, 4, 256, 768, 780},
        {"core width 40000", Core(12, 40000, 4, 24), -25536, 4, 0, 0, 12},
        // Newer kinds begin with the 40-byte fields; the table lies behind their real size.
        {"108-byte header", Info(108, 6, 2, 8, 2), 6, 2, 2, 8, 116},
        {"124-byte header", Info(124, 6, 2, 1), 6, 2, 2, 8, 132},
        {"52-byte header", Info(52, 6, 2, 4), 6, 2, 16, 64, 116},
        {"64-byte header, no compression", Info(64, 6, 2, 8), 6, 2, 256, 1024, 1088},
        // Bit-field masks behind a 40-byte header come before the rows.
        {"info bit fields", Info(40, 6, 2, 16, 0, 3), 6, 2, 0, 0, 52},
        {"info alpha bit fields", Info(40, 6, 2, 32, 0, 6), 6, 2, 0, 0, 56},
        {"124-byte bit fields hold masks inside", Info(124, 6, 2, 32, 0, 3), 6, 2, 0, 0, 124},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint8_t *h = c.header.data();
        EXPECT_EQ(PackedDibWidth(h), c.width);
        EXPECT_EQ(PackedDibHeight(h), c.height);
        EXPECT_EQ(PackedDibColorCount(h), c.colors);
        EXPECT_EQ(PackedDibColorTableSize(h), c.tableSize);
        EXPECT_EQ(PackedDibBits(h) - h, std::ptrdiff_t(c.bitsOffset));
    }
}

TEST(PackedDibHeader, RowBytes)
{
    // Widths on both sides of a 32-bit step: 32 pixels of 1 bit fill 4 bytes and 33 need 8; 33
    // pixels of 8 bits are 264 bits, rounded up to 288, or 36 bytes.
    struct {
        std::int32_t width;
        std::uint16_t bits;
        std::int32_t bytes;
    } const cases[] = {{1, 1, 4}, {33, 8, 36}, {5, 24, 16}, {32, 1, 4}, {33, 1, 8},
                       {3, 8, 4}, {0, 8, 0},   {7, 4, 4},   {9, 4, 8},  {3, 32, 12}};
    for (const auto &c : cases)
        EXPECT_EQ(PackedDibRowBytes(c.width, c.bits), c.bytes) << c.width << "x" << c.bits;
}

PackedDib Block(const std::vector<std::uint8_t> &bytes, std::size_t size)
{
    PackedDib dib = PackedDib::Allocate(size);
    // The smaller size wins: a short block cuts the bytes off, and a long one keeps the zeros of
    // Allocate behind them.
    std::memcpy(dib.Data(), bytes.data(), std::min(size, bytes.size()));
    return dib;
}

TEST(PackedDibBlock, AllocateZeroFillsAndEmptyStates)
{
    PackedDib dib = PackedDib::Allocate(100);
    ASSERT_EQ(dib.Size(), 100u);
    for (auto b : dib.Bytes())
        ASSERT_EQ(b, 0);
    EXPECT_TRUE(PackedDib::Allocate(0).IsEmpty());

    PackedDib moved = std::move(dib);
    // Moving hands the block over, so the source must read as empty afterwards and not as a second
    // owner.
    EXPECT_TRUE(dib.IsEmpty());
    EXPECT_EQ(moved.Size(), 100u);
    moved.Reset();
    EXPECT_TRUE(moved.IsEmpty());
}

TEST(PackedDibBlock, DuplicateCopiesTheWholeAllocation)
{
    EXPECT_TRUE(DuplicatePackedDib(PackedDib()).IsEmpty());
    auto header = Info(40, 2, 2, 24);
    // Header 40, two rows of 8 bytes, and 14 spare bytes. Byte 60 lies past the rows, which end at
    // 56, so a copy sized from the header would lose it.
    PackedDib dib = Block(header, 40 + 16 + 14);
    dib.Data()[60] = 0xAB; // in the tail, past the rows
    PackedDib copy = DuplicatePackedDib(dib);
    ASSERT_EQ(copy.Size(), dib.Size());
    EXPECT_NE(copy.Data(), dib.Data());
    EXPECT_EQ(std::memcmp(copy.Data(), dib.Data(), dib.Size()), 0);
}

TEST(PackedDibPalette, FromInfoAndCoreTables)
{
    auto info = Info(40, 2, 2, 8, 3);
    const std::uint8_t bgr[3][4] = {{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}};
    std::memcpy(info.data() + 40, bgr, sizeof bgr);
    CPalette fromInfo;
    // The sizes passed to Block are header, table and rows: 40 + 3 * 4 + 2 rows of 4 bytes. Table
    // entries store blue first and a palette entry red first, so 1, 2, 3 comes out as 3, 2, 1.
    ASSERT_TRUE(CreatePackedDibPalette(Block(info, 40 + 12 + 8), fromInfo));
    ASSERT_EQ(fromInfo.GetEntryCount(), 3);
    EXPECT_EQ(fromInfo.Entries()[0], (PALETTEENTRY{3, 2, 1, 0}));
    EXPECT_EQ(fromInfo.Entries()[2], (PALETTEENTRY{9, 8, 7, 0}));

    auto core = Core(12, 2, 2, 1);
    const std::uint8_t triples[6] = {10, 20, 30, 40, 50, 60};
    std::memcpy(core.data() + 12, triples, sizeof triples);
    CPalette fromCore;
    ASSERT_TRUE(CreatePackedDibPalette(Block(core, 12 + 6 + 8), fromCore));
    ASSERT_EQ(fromCore.GetEntryCount(), 2);
    EXPECT_EQ(fromCore.Entries()[1], (PALETTEENTRY{60, 50, 40, 0}));

    auto v5 = Info(124, 2, 2, 1);
    // A reader that took the table to start at byte 40 would find zeros there and miss this value.
    v5[124] = 0x11; // blue of entry 0, behind the header's real size
    CPalette fromV5;
    ASSERT_TRUE(CreatePackedDibPalette(Block(v5, 124 + 8 + 8), fromV5));
    EXPECT_EQ(fromV5.Entries()[0].peBlue, 0x11);
}

TEST(PackedDibPalette, NoPaletteCases)
{
    CPalette palette;
    EXPECT_FALSE(CreatePackedDibPalette(PackedDib(), palette));
    EXPECT_FALSE(CreatePackedDibPalette(Block(Info(40, 2, 2, 24), 60), palette));
    // Failed calls leave the palette object unused, which lets the next call fill the same one.
    EXPECT_FALSE(palette.HasPalette());
    EXPECT_EQ(palette.GetSafeHandle(), nullptr);
    // A table larger than a palette holds is cut to 256 entries.
    auto big = Info(40, 1, 1, 16, 300);
    // 300 entries take 1200 bytes, more than Info leaves room for, so the header is copied into a
    // larger vector; the last 4 bytes are the single row.
    std::vector<std::uint8_t> bytes(40 + 1200 + 4, 0);
    std::memcpy(bytes.data(), big.data(), 40);
    ASSERT_TRUE(CreatePackedDibPalette(Block(bytes, bytes.size()), palette));
    EXPECT_EQ(palette.GetEntryCount(), 256);
    // A palette object that already holds a palette takes no second one.
    EXPECT_FALSE(CreatePackedDibPalette(Block(bytes, bytes.size()), palette));
}

} // namespace
