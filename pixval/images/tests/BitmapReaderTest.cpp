/*
 * Checks the reading of bitmap files and the verdicts on picture blocks, using bitmaps put
 * together byte by byte. Small builders make a header with colour table and rows, wrap it in a
 * file header, or shorten it, so that a case differs from a good bitmap in the one thing it tries.
 * The reader tests compare the resulting block with the bytes that went in; the verdict test runs
 * a table of blocks straight through the check.
 */
#include "images/BitmapReader.h"
#include "images/PictureCheck.h"

#include "gdi/DibFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes the low n bytes of v, lowest first: 0x1234 with n = 2 gives 34 12. The vector must
// already reach to at + n.
void Put(Bytes &b, std::size_t at, std::uint32_t v, int n)
{
    for (int i = 0; i < n; ++i)
        b[at + i] = std::uint8_t(v >> (8 * i));
}

// The defaults describe the 3 x 2 picture with two colours that goes with kRows8. The cases below
// fill the fields by position, so their order must stay: {40, 5, 0, 8, 0, 2} is size 40, width 5,
// height 0, 8 bits, compression 0, 2 colours.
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
    // At least 40 bytes even when the size field claims 0 or 20, so that the writes below stay
    // inside the vector; a claim of 64 gets its 64.
    Bytes b(std::max<std::uint32_t>(i.size, 40), 0);
    Put(b, 0, i.size, 4);
    Put(b, 4, std::uint32_t(i.width), 4);
    Put(b, 8, std::uint32_t(i.height), 4);
    Put(b, 12, 1, 2);
    Put(b, 14, i.bits, 2);
    Put(b, 16, i.compression, 4);
    Put(b, 32, i.used, 4);
    // Masks go between the header and the colour table.
    b.insert(b.end(), masks.begin(), masks.end());
    for (std::uint32_t c = 0; c < i.used; ++c)
        b.insert(b.end(), {std::uint8_t(c), 0x10, 0x20, 0});
    b.insert(b.end(), rows.begin(), rows.end());
    return b;
}

// The size field counts the 14 bytes of the file header too; offBits goes in as given, right or
// wrong.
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
    if (!b.empty())
        std::memcpy(dib.Data(), b.data(), b.size());
    return dib;
}

// The bottom line comes first; the fourth byte of each row is padding.
const Bytes kRows8 = {1, 0, 1, 0, 0, 1, 0, 0}; // 3 x 2 at 8 bits: rows of 4 bytes

TEST(BitmapReader, BlockIsTheBitmapAndFourteenZeroBytes)
{
    const Bytes dib = Dib({}, kRows8);
    // Whatever the file header's size and offset fields say.
    for (std::uint32_t off : {0u, 14u + 40u + 8u, 5u, 0xFFFFFFFFu}) {
        Bytes file = File(dib, off);
        Put(file, 2, 12345, 4);
        const PackedDib got = ReadBitmapBytes(file);
        // The bitmap has 40 + 8 + 8 = 56 bytes and the file 70. The block is as long as the file:
        // the 56 bytes move to the front and 14 zeros follow.
        ASSERT_EQ(got.Size(), file.size()) << off;
        EXPECT_EQ(std::memcmp(got.Data(), dib.data(), dib.size()), 0);
        EXPECT_EQ(Bytes(got.Data() + dib.size(), got.Data() + got.Size()), Bytes(14, 0));
        EXPECT_EQ(CheckPicture(got), PictureCheckResult::Ok);
    }
}

TEST(BitmapReader, RefusesWhatIsNoBitmapFile)
{
    EXPECT_TRUE(ReadBitmapBytes({}).IsEmpty());
    Bytes thirteen = File(Dib({}, kRows8));
    thirteen.resize(13);
    EXPECT_TRUE(ReadBitmapBytes(thirteen).IsEmpty());
    Bytes notBm = File(Dib({}, kRows8));
    notBm[1] = 'A';
    EXPECT_TRUE(ReadBitmapBytes(notBm).IsEmpty());
    // Exactly the file header: an empty bitmap, which the check refuses.
    const PackedDib bare = ReadBitmapBytes(Bytes{'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(CheckPicture(bare), PictureCheckResult::Malformed);
}

TEST(BitmapReader, OffsetBehindTheTableIsHonoured)
{
    // 7 bytes between the colour table and the rows; the block still has the rows right behind the table.
    Bytes dib = Dib({}, {});
    // 40 bytes of header and two entries of 4 bytes: 48.
    const std::size_t tableEnd = dib.size();
    dib.insert(dib.end(), 7, 0xEE);
    dib.insert(dib.end(), kRows8.begin(), kRows8.end());
    const PackedDib got = ReadBitmapBytes(File(dib, std::uint32_t(14 + tableEnd + 7)));
    // 48 + 8 + 14 = 70: the 7 bytes of the gap are not in the block.
    ASSERT_EQ(got.Size(), tableEnd + kRows8.size() + 14);
    EXPECT_EQ(Bytes(PackedDibBits(got.Data()), PackedDibBits(got.Data()) + 8), kRows8);
    EXPECT_EQ(CheckPicture(got), PictureCheckResult::Ok);

    // An offset the rows would not fit behind is ignored: the rows follow the table.
    const PackedDib ignored = ReadBitmapBytes(File(Dib({}, kRows8), std::uint32_t(14 + tableEnd + 4)));
    EXPECT_EQ(Bytes(PackedDibBits(ignored.Data()), PackedDibBits(ignored.Data()) + 8), kRows8);
}

// Dimensions are judged before rows, so the oversized cases can do without pixel data and still
// give TooLarge. A top-down bitmap lands there as well, its height of -2 being huge as an unsigned
// number. The widest accepted picture, 32767 pixels at 1 bit, needs (32767 + 31) / 32 * 4 = 4096
// bytes for its single row.
TEST(PictureCheck, Verdicts)
{
    using R = PictureCheckResult;
    // Two pixels of 1 and one of 0 fill the first line, 0 0 ends it, three pixels of 1 fill the
    // second, and 0 1 ends the bitmap.
    const Bytes rle8 = {2, 1, 1, 0, 0, 0, 3, 1, 0, 1};
    struct {
        const char *name;
        Bytes dib;
        R want;
    } const cases[] = {
        {"8 bit", Dib({}, kRows8), R::Ok},
        {"width 0", Dib({40, 0, 2, 8, 0, 2}, {}), R::Ok},
        {"height 0", Dib({40, 5, 0, 8, 0, 2}, {}), R::Ok},
        {"width 32767", Dib({40, 32767, 1, 1, 0, 2}, Bytes(4096, 0)), R::Ok},
        {"width 40000", Dib({40, 40000, 1, 24, 0, 0}, {}), R::TooLarge},
        {"height 32768", Dib({40, 1, 32768, 24, 0, 0}, {}), R::TooLarge},
        {"top-down", Dib({40, 3, -2, 8, 0, 2}, kRows8), R::TooLarge},
        {"rows cut short", Dib({}, {1, 0, 1, 0, 0, 1, 0}), R::Malformed},
        {"colour table cut short", Cut(Dib({}, {}), 1), R::Malformed},
        {"header cut short", Bytes(30, 0), R::Malformed},
        {"header size 20", Dib({20, 3, 2, 8, 0, 2}, kRows8), R::Malformed},
        {"header size 0", Dib({0, 3, 2, 8, 0, 2}, kRows8), R::Malformed},
        {"64-byte header with compression 3", Dib({64, 3, 2, 16, 3, 0}, Bytes(16, 0)), R::Malformed},
        {"64-byte header with compression 4", Dib({64, 3, 2, 24, 4, 0}, Bytes(24, 0)), R::Malformed},
        {"2 bits", Dib({40, 3, 2, 2, 0, 0}, kRows8), R::Malformed},
        {"JPEG", Dib({40, 3, 2, 24, 4, 0}, kRows8), R::Malformed},
        {"RLE8 with 4 bits", Dib({40, 3, 2, 4, 1, 2}, rle8), R::Malformed},
        {"RLE8", Dib({40, 3, 2, 8, 1, 2}, rle8), R::Ok},
        {"RLE8 without its end mark", Dib({40, 3, 2, 8, 1, 2}, {2, 1, 1, 0, 0, 0, 3, 1}), R::Ok},
        {"RLE8 cut short", Dib({40, 3, 2, 8, 1, 2}, {2, 1, 1, 0, 0, 0}), R::Malformed},
        {"RLE8 absolute run past the data", Dib({40, 3, 2, 8, 1, 2}, {0, 5, 1, 1}), R::Malformed},
        {"RLE8 delta cut short", Dib({40, 3, 2, 8, 1, 2}, {0, 2, 1}), R::Malformed},
        {"RLE4", Dib({40, 3, 2, 4, 2, 2}, {3, 0x10, 0, 0, 0, 3, 0x12, 0x30, 0, 1}), R::Ok},
        {"bit fields", Dib({40, 2, 1, 16, 3, 0}, {0, 0, 0, 0}, {0, 0xF8, 0, 0, 0xE0, 7, 0, 0, 0x1F, 0, 0, 0}), R::Ok},
        {"bit fields, masks cut short", Dib({40, 2, 1, 16, 3, 0}, {}, {0, 0xF8, 0, 0, 0xE0, 7, 0, 0}), R::Malformed},
        {"bit fields, split mask", Dib({40, 2, 1, 16, 3, 0}, {0, 0, 0, 0}, {0x05, 0, 0, 0, 0xE0, 7, 0, 0, 0x1F, 0, 0, 0}), R::Malformed},
        {"core 24 bit", Bytes{12, 0, 0, 0, 2, 0, 1, 0, 1, 0, 24, 0, 1, 2, 3, 4, 5, 6, 0, 0}, R::Ok},
        {"core rows cut short", Bytes{12, 0, 0, 0, 2, 0, 1, 0, 1, 0, 24, 0, 1, 2, 3, 4, 5, 6, 0}, R::Malformed},
        {"core width 40000", Bytes{12, 0, 0, 0, 0x40, 0x9C, 1, 0, 1, 0, 24, 0}, R::TooLarge},
        {"core 16 bit", Bytes{12, 0, 0, 0, 2, 0, 1, 0, 1, 0, 16, 0, 1, 2, 3, 4}, R::Malformed},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CheckPicture(FromBytes(c.dib)), c.want) << c.name;
    // The empty block has no four bytes to read a header size from, so it fails at the first test.
    EXPECT_EQ(CheckPicture(PackedDib()), R::Malformed);
}

} // namespace
