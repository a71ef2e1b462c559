/*
 * Tests the reading of bitmap files and the check of the blocks that come out. Input is built from
 * the inside out: Put writes numbers into bytes, Dib makes header, masks, colour table and rows
 * from an Info, and File sets a file header in front. The reader tests pass such bytes through
 * ReadBitmapBytes or a memory source. The table of verdicts skips the reader and makes blocks with
 * FromBytes, so its results do not depend on what the reader lets through.
 */
#include "images/BitmapReader.h"
#include "images/PictureCheck.h"

#include "gdi/DibFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

// Failures name the reason, not its number.
void PrintTo(PictureFault fault, std::ostream *os) { *os << PictureFaultText(fault); }

namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes the low n bytes of v, lowest first: 40000 in 4 bytes becomes 0x40, 0x9C, 0, 0. It
// overwrites and does not grow b, so the n bytes from at must exist.
void Put(Bytes &b, std::size_t at, std::uint32_t v, int n)
{
    for (int i = 0; i < n; ++i)
        b[at + i] = std::uint8_t(v >> (8 * i));
}

// The defaults describe a picture the check accepts once kRows8 follows. The tests' brace lists
// fill the fields in this order, so a field added in the middle would shift their values.
struct Info {
    std::uint32_t size = 40;
    std::int32_t width = 3, height = 2;
    std::uint16_t bits = 8;
    std::uint32_t compression = 0;
    std::uint32_t used = 2;
};

// Header (with room up to its size), colour table of `used` entries, then `rows`.
Bytes Dib(const Info &i, const Bytes &rows, const Bytes &masks = {})
{
    // A stated size below 40 still gets 40 bytes, because the fields written below reach up to
    // byte 36.
    Bytes b(std::max<std::uint32_t>(i.size, 40), 0);
    Put(b, 0, i.size, 4);
    Put(b, 4, std::uint32_t(i.width), 4);
    // A negative height keeps its bit pattern: -2 is written as 0xFFFFFFFE.
    Put(b, 8, std::uint32_t(i.height), 4);
    Put(b, 12, 1, 2);
    Put(b, 14, i.bits, 2);
    Put(b, 16, i.compression, 4);
    Put(b, 32, i.used, 4);
    b.insert(b.end(), masks.begin(), masks.end());
    for (std::uint32_t c = 0; c < i.used; ++c)
        b.insert(b.end(), {std::uint8_t(c), 0x10, 0x20, 0});
    b.insert(b.end(), rows.begin(), rows.end());
    return b;
}

// The file header has 14 bytes: the mark, the file's size at 2 and the offset of the rows at 10.
// With an offset of 0 the rows are expected right behind the colour table.
Bytes File(const Bytes &dib, std::uint32_t offBits = 0)
{
    Bytes f = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    Put(f, 2, std::uint32_t(14 + dib.size()), 4);
    Put(f, 10, offBits, 4);
    f.insert(f.end(), dib.begin(), dib.end());
    return f;
}

Bytes Cut(Bytes b, std::size_t less)
{
    b.resize(b.size() - less);
    return b;
}

PackedDib FromBytes(const Bytes &b)
{
    PackedDib dib = PackedDib::Allocate(b.size());
    // An empty vector may give a null pointer, which memcpy must not get even for 0 bytes.
    if (!b.empty())
        std::memcpy(dib.Data(), b.data(), b.size());
    return dib;
}

// The indexes are 0 and 1, the two entries of Info's default table; the last byte of a row is
// padding.
const Bytes kRows8 = {1, 0, 1, 0, 0, 1, 0, 0}; // 3 x 2 at 8 bits: rows of 4 bytes

TEST(BitmapReader, BlockIsTheBitmapAndFourteenZeroBytes)
{
    const Bytes dib = Dib({}, kRows8);
    // Whatever the file header's size and offset fields say.
    for (std::uint32_t off : {0u, 14u + 40u + 8u, 5u, 0xFFFFFFFFu}) {
        // 62 is where the rows really start; the other offsets are wrong and must lead to the same
        // block.
        Bytes file = File(dib, off);
        Put(file, 2, 12345, 4);
        const PictureRead read = ReadBitmapBytes(file);
        EXPECT_EQ(read.fault, PictureFault::None);
        const PackedDib &got = read.dib;
        // 40 bytes of header, 8 of table and 8 of rows make 56; with 14 zeros the block has 70, as
        // many as the file.
        ASSERT_EQ(got.Size(), file.size()) << off;
        EXPECT_EQ(std::memcmp(got.Data(), dib.data(), dib.size()), 0);
        EXPECT_EQ(Bytes(got.Data() + dib.size(), got.Data() + got.Size()), Bytes(14, 0));
        EXPECT_EQ(CheckPicture(got), PictureCheckResult::Ok);
    }
}

TEST(BitmapReader, RefusesWhatIsNoBitmapFileAndSaysWhy)
{
    Bytes notBm = File(Dib({}, kRows8));
    notBm[1] = 'A';
    const Bytes whole = File(Dib({}, kRows8));
    struct {
        const char *name;
        Bytes file;
        PictureFault why;
    } const cases[] = {
        {"empty", {}, PictureFault::TooShort},
        {"13 bytes", Bytes(whole.begin(), whole.begin() + 13), PictureFault::TooShort},
        {"no BM", notBm, PictureFault::NotBitmap},
    };
    for (const auto &c : cases) {
        const PictureRead read = ReadBitmapBytes(c.file);
        EXPECT_TRUE(read.dib.IsEmpty()) << c.name;
        EXPECT_EQ(read.fault, c.why) << c.name << ": " << PictureFaultText(read.fault);
    }
    // A file that shrinks while it is read: its length promised more than came.
    class Shrinking : public MemorySource {
    public:
        using MemorySource::MemorySource;
        std::uint64_t Length() override { return MemorySource::Length() + 100; }
    };
    for (const std::size_t keep : {std::size_t(20), whole.size() - 1, whole.size()}) {
        // Even with the whole file kept, the source claims 100 bytes more than it gives, so this
        // read has to fail as well.
        Shrinking source(std::span<const std::uint8_t>(whole).first(keep));
        const PictureRead read = ReadBitmap(source);
        EXPECT_TRUE(read.dib.IsEmpty()) << keep;
        EXPECT_EQ(read.fault, PictureFault::CutShort) << keep;
    }
    // Exactly the file header: an empty bitmap, which the check refuses.
    const PictureRead bare = ReadBitmapBytes(Bytes{'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_TRUE(bare.Ok());
    // The read succeeds although no bitmap follows the file header; finding that out is left to
    // the check.
    EXPECT_EQ(FindPictureFault(bare.dib), PictureFault::NoHeader);
    EXPECT_EQ(CheckPicture(bare.dib), PictureCheckResult::Malformed);
}

TEST(BitmapReader, OffsetBehindTheTableIsHonoured)
{
    // 7 bytes between the colour table and the rows; the block still has the rows right behind the table.
    Bytes dib = Dib({}, {});
    const std::size_t tableEnd = dib.size();
    dib.insert(dib.end(), 7, 0xEE);
    dib.insert(dib.end(), kRows8.begin(), kRows8.end());
    const PackedDib got = ReadBitmapBytes(File(dib, std::uint32_t(14 + tableEnd + 7))).dib;
    // 48 bytes up to the end of the table, 8 of rows and 14 zeros: the 7 gap bytes are dropped.
    ASSERT_EQ(got.Size(), tableEnd + kRows8.size() + 14);
    EXPECT_EQ(Bytes(PackedDibBits(got.Data()), PackedDibBits(got.Data()) + 8), kRows8);
    EXPECT_EQ(CheckPicture(got), PictureCheckResult::Ok);

    // An offset the rows would not fit behind is ignored: the rows follow the table.
    const PackedDib ignored = ReadBitmapBytes(File(Dib({}, kRows8), std::uint32_t(14 + tableEnd + 4))).dib;
    // Offset 66 leaves 4 of the file's 70 bytes, but the rows need 8.
    EXPECT_EQ(Bytes(PackedDibBits(ignored.Data()), PackedDibBits(ignored.Data()) + 8), kRows8);
}

TEST(PictureCheck, VerdictsAndTheirReasons)
{
    using F = PictureFault;
    // Pairs of count and index: two pixels of 1, one of 0, then 0 0 ends the line; three pixels of
    // 1, then 0 1 ends the picture. Both rows are full before the end mark, which is why a case
    // below may leave the mark out.
    const Bytes rle8 = {2, 1, 1, 0, 0, 0, 3, 1, 0, 1};
    // These blocks have no 14-byte tail, so a single missing byte shows. A row of 32767 one-bit
    // pixels takes exactly 4096 bytes, and the largest side accepted is 32767. The split mask 0x05
    // has a gap between its bits. The core cases use the 12-byte header with 16-bit sides: 0x40
    // 0x9C is a width of 40000, and two 24-bit pixels need 6 bytes padded to 8, so 7 are too few.
    struct {
        const char *name;
        Bytes dib;
        F want;
    } const cases[] = {
        {"8 bit", Dib({}, kRows8), F::None},
        {"width 0", Dib({40, 0, 2, 8, 0, 2}, {}), F::None},
        {"height 0", Dib({40, 5, 0, 8, 0, 2}, {}), F::None},
        {"width 32767", Dib({40, 32767, 1, 1, 0, 2}, Bytes(4096, 0)), F::None},
        {"width 40000", Dib({40, 40000, 1, 24, 0, 0}, {}), F::TooLarge},
        {"height 32768", Dib({40, 1, 32768, 24, 0, 0}, {}), F::TooLarge},
        {"top-down", Dib({40, 3, -2, 8, 0, 2}, kRows8), F::TooLarge},
        {"rows cut short", Dib({}, {1, 0, 1, 0, 0, 1, 0}), F::RowsCut},
        {"colour table cut short", Cut(Dib({}, {}), 1), F::NotDrawable},
        {"header cut short", Bytes(30, 0), F::NoHeader},
        {"header size 20", Dib({20, 3, 2, 8, 0, 2}, kRows8), F::NoHeader},
        {"header size 0", Dib({0, 3, 2, 8, 0, 2}, kRows8), F::NoHeader},
        {"64-byte header with compression 3", Dib({64, 3, 2, 16, 3, 0}, Bytes(16, 0)), F::NoHeader},
        {"64-byte header with compression 4", Dib({64, 3, 2, 24, 4, 0}, Bytes(24, 0)), F::NoHeader},
        {"2 bits", Dib({40, 3, 2, 2, 0, 0}, kRows8), F::NotDrawable},
        {"JPEG", Dib({40, 3, 2, 24, 4, 0}, kRows8), F::NotDrawable},
        {"RLE8 with 4 bits", Dib({40, 3, 2, 4, 1, 2}, rle8), F::NotDrawable},
        {"RLE8", Dib({40, 3, 2, 8, 1, 2}, rle8), F::None},
        {"RLE8 without its end mark", Dib({40, 3, 2, 8, 1, 2}, {2, 1, 1, 0, 0, 0, 3, 1}), F::None},
        {"RLE8 cut short", Dib({40, 3, 2, 8, 1, 2}, {2, 1, 1, 0, 0, 0}), F::RowsCut},
        {"RLE8 absolute run past the data", Dib({40, 3, 2, 8, 1, 2}, {0, 5, 1, 1}), F::RowsCut},
        {"RLE8 delta cut short", Dib({40, 3, 2, 8, 1, 2}, {0, 2, 1}), F::RowsCut},
        {"RLE4", Dib({40, 3, 2, 4, 2, 2}, {3, 0x10, 0, 0, 0, 3, 0x12, 0x30, 0, 1}), F::None},
        {"bit fields", Dib({40, 2, 1, 16, 3, 0}, {0, 0, 0, 0}, {0, 0xF8, 0, 0, 0xE0, 7, 0, 0, 0x1F, 0, 0, 0}), F::None},
        {"bit fields, masks cut short", Dib({40, 2, 1, 16, 3, 0}, {}, {0, 0xF8, 0, 0, 0xE0, 7, 0, 0}), F::NotDrawable},
        {"bit fields, split mask",
         Dib({40, 2, 1, 16, 3, 0}, {0, 0, 0, 0}, {0x05, 0, 0, 0, 0xE0, 7, 0, 0, 0x1F, 0, 0, 0}), F::NotDrawable},
        {"core 24 bit", Bytes{12, 0, 0, 0, 2, 0, 1, 0, 1, 0, 24, 0, 1, 2, 3, 4, 5, 6, 0, 0}, F::None},
        {"core rows cut short", Bytes{12, 0, 0, 0, 2, 0, 1, 0, 1, 0, 24, 0, 1, 2, 3, 4, 5, 6, 0}, F::RowsCut},
        {"core width 40000", Bytes{12, 0, 0, 0, 0x40, 0x9C, 1, 0, 1, 0, 24, 0}, F::TooLarge},
        {"core 16 bit", Bytes{12, 0, 0, 0, 2, 0, 1, 0, 1, 0, 16, 0, 1, 2, 3, 4}, F::NotDrawable},
    };
    // The check's coarser answer: TooLarge keeps a verdict of its own, and the other faults in the
    // table fold into Malformed. A top-down picture therefore counts as too large, not as
    // malformed.
    const auto verdict = [](F fault) {
        return fault == F::None       ? PictureCheckResult::Ok
               : fault == F::TooLarge ? PictureCheckResult::TooLarge
                                      : PictureCheckResult::Malformed;
    };
    for (const auto &c : cases) {
        const PackedDib dib = FromBytes(c.dib);
        EXPECT_EQ(FindPictureFault(dib), c.want) << c.name << ": " << PictureFaultText(FindPictureFault(dib));
        EXPECT_EQ(CheckPicture(dib), verdict(c.want)) << c.name;
    }
    // A block that was not allocated gets the same answer as one too short for a header.
    EXPECT_EQ(FindPictureFault(PackedDib()), F::NoHeader);
    EXPECT_EQ(CheckPicture(PackedDib()), PictureCheckResult::Malformed);
}

} // namespace
