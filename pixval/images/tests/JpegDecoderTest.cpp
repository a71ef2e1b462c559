// JPEG pictures made by ImageMagick (colour, grey, CMYK, progressive, each EXIF orientation),
// decoded by the open operation's JPEG path and compared pixel for pixel with ImageMagick's own
// decoding; EXIF blocks read from their bytes; data that ends early.
#include "DecoderFixtures.h"

#include "images/ExifOrientation.h"
#include "images/JpegDecoder.h"

#include <QImageReader>

#include <gtest/gtest.h>

#include <vector>

// Stands outside the unnamed namespace so that googletest finds it through the type of its
// argument; a failed comparison then prints the reason's text.
void PrintTo(PictureFault fault, std::ostream *os) { *os << PictureFaultText(fault); }

namespace {

using decodertest::DecodeBytes;
using decodertest::LargestDifference;
using decodertest::MadeFiles;

const MadeFiles &Files()
{
    // A function's static is made at the first call, so the script runs once and the tests share
    // its files; set -e ends it at the first tool that fails. The raw string hands Python its
    // backslashes untouched. References are decoded from the finished JPEG files, not taken from
    // photo.ppm, so compression loss does not count as a difference. Each EXIF block goes in right
    // behind the two-byte start marker, and its length field counts itself: a body of 32 bytes
    // gives 34.
    static const MadeFiles files(R"(set -e
convert -size 61x37 gradient:'#1f77b4'-'#ff7f0e' -depth 8 g.ppm
convert g.ppm -swirl 90 photo.ppm
convert photo.ppm -quality 92 photo.jpg
convert photo.ppm -quality 92 -sampling-factor 1x1 full.jpg
convert photo.ppm -quality 92 -interlace JPEG progressive.jpg
convert photo.ppm -colorspace Gray -quality 92 grey.jpg
convert photo.ppm -colorspace CMYK -quality 92 cmyk.jpg
for n in 1 2 3 4 5 6 7 8; do
  python3 - $n <<'PY'
import struct, sys
# An APP1 block whose first directory holds the orientation: little-endian for odd ones.
o = int(sys.argv[1]); e = '<' if o % 2 else '>'
tiff = (b'II' if o % 2 else b'MM') + struct.pack(e + 'HIH', 42, 8, 1) + struct.pack(e + 'HHIHHI', 0x0112, 3, 1, o, 0, 0)
body = b'Exif\0\0' + tiff
d = open('photo.jpg', 'rb').read()
open('turned%d.jpg' % o, 'wb').write(d[:2] + b'\xff\xe1' + struct.pack('>H', len(body) + 2) + body + d[2:])
PY
  convert turned$n.jpg -auto-orient -depth 8 turned$n.ref.ppm
done
for f in photo full progressive grey; do convert $f.jpg -depth 8 $f.ref.ppm; done
convert cmyk.jpg -colorspace sRGB -depth 8 cmyk.ref.ppm
convert -size 1100x1000 xc:'#1f77b4' wide.jpg
)");
    return files;
}

class JpegDecoderTest : public ::testing::Test {
protected:
    // A fatal failure here makes googletest skip the test body, so no test goes on to read files
    // that were not made.
    void SetUp() override { ASSERT_TRUE(Files().ok) << "ImageMagick is needed:\n" << Files().log; }
};

TEST_F(JpegDecoderTest, PicturesAsImageMagickDecodesThem)
{
    struct Case {
        const char *name;
        int bits;
        int tolerance = 0;
    };
    // The turned pictures hold photo's own data and differ in the orientation tag alone; 5 to 8
    // exchange the sides, so 61 x 37 becomes 37 x 61.
    const Case
        cases[] =
            {
                {"photo", 24},   {"full", 24},    {"progressive", 24}, {"grey", 8},
                {"cmyk", 24, 1}, // ImageMagick rounds its CMYK conversion in 16 bits
                {"turned1", 24}, {"turned2", 24}, {"turned3", 24},     {"turned4", 24},
                {"turned5", 24}, {"turned6", 24}, {"turned7", 24},     {"turned8", 24},
            };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = std::string(c.name) + ".jpg", reference = std::string(c.name) + ".ref.ppm";
        const PictureRead read = DecodeBytes(Files().Bytes(file.c_str()), JpegDecoder::Decode);
        ASSERT_EQ(read.fault, PictureFault::None);
        EXPECT_EQ(PackedDibBitCount(read.dib.Data()), c.bits);
        // Grey comes out with a full table of 256 entries, colour and CMYK as 24 bits without a
        // table.
        EXPECT_EQ(PackedDibColorCount(read.dib.Data()), c.bits == 8 ? 256 : 0);
        EXPECT_LE(LargestDifference(read.dib, Files().Reference(reference.c_str())), c.tolerance);
    }
}

TEST_F(JpegDecoderTest, DataThatEndsEarlyOrIsNotJpegIsRefused)
{
    const QByteArray photo = Files().Bytes("photo.jpg"), progressive = Files().Bytes("progressive.jpg");
    // FF DA starts the scan. The cuts below are measured from it, so they hold wherever the
    // encoder puts the scan.
    const qsizetype scan = photo.indexOf("\xff\xda");
    ASSERT_GT(scan, 0);
    struct Case {
        const char *what;
        QByteArray bytes;
        PictureFault fault;
    };
    // Two bytes are enough to know a JPEG, so a cut after them is DataCut, while a single byte is
    // NotDecoded like any other foreign data. A missing end marker costs no pixels, hence no
    // fault.
    const Case cases[] = {
        {"the start marker alone", photo.left(2), PictureFault::DataCut},
        {"inside the tables", photo.left(scan / 2), PictureFault::DataCut},
        {"inside the scan", photo.left(scan + (photo.size() - scan) / 2), PictureFault::DataCut},
        {"a progressive picture cut", progressive.left(progressive.size() * 3 / 4), PictureFault::DataCut},
        {"a start marker cut short", photo.left(1), PictureFault::NotDecoded},
        {"text", QByteArray("x,y\n1,2\n"), PictureFault::NotDecoded},
        {"no frame before the scan", photo.left(2) + photo.mid(scan), PictureFault::NotDecoded},
        {"without its end marker", photo.left(photo.size() - 2), PictureFault::None},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const PictureRead read = DecodeBytes(c.bytes, JpegDecoder::Decode);
        EXPECT_EQ(read.fault, c.fault);
        // A fault and a picture exclude each other: a half-decoded picture must not be handed out.
        EXPECT_EQ(read.dib.IsEmpty(), c.fault != PictureFault::None);
    }
}

// An EXIF block of one directory entry, in either byte order.
std::vector<std::uint8_t> Exif(bool bigEndian, std::uint16_t tag, std::uint16_t type, std::uint16_t value)
{
    std::vector<std::uint8_t> b = {'E', 'x', 'i', 'f', 0, 0};
    const auto put16 = [&](std::uint16_t v) {
        b.push_back(std::uint8_t(bigEndian ? v >> 8 : v));
        b.push_back(std::uint8_t(bigEndian ? v : v >> 8));
    };
    // Composes two put16 calls in the block's own order: 8 becomes 08 00 00 00 little-endian and
    // 00 00 00 08 big-endian.
    const auto put32 = [&](std::uint32_t v) {
        put16(std::uint16_t(bigEndian ? v >> 16 : v));
        put16(std::uint16_t(bigEndian ? v : v >> 16));
    };
    b.push_back(bigEndian ? 'M' : 'I');
    b.push_back(bigEndian ? 'M' : 'I');
    put16(42);
    // Offsets count from the byte-order letters, not from the six identifier bytes: 2 + 2 + 4 = 8,
    // so the directory follows at once.
    put32(8);
    put16(1);
    put16(tag);
    put16(type);
    put32(1);
    // A short sits in the first two bytes of the four-byte value field in either byte order; the
    // zero after it fills the field.
    put16(value);
    put16(0);
    return b;
}

TEST(ExifOrientation, TheFirstDirectorysTagOrOne)
{
    std::vector<std::uint8_t> cut = Exif(false, 0x0112, 3, 6);
    // Takes the value field off the end, so the entry keeps its tag, type and count but has no
    // orientation to read.
    cut.resize(cut.size() - 4);
    std::vector<std::uint8_t> farDirectory = Exif(false, 0x0112, 3, 6);
    farDirectory[10] = 0xF0; // the directory's offset past the block
    struct Case {
        const char *what;
        std::vector<std::uint8_t> bytes;
        int orientation;
    };
    const Case cases[] = {
        {"little-endian", Exif(false, 0x0112, 3, 6), 6},
        {"big-endian", Exif(true, 0x0112, 3, 8), 8},
        {"out of range", Exif(false, 0x0112, 3, 9), 1},
        {"not a short", Exif(false, 0x0112, 4, 6), 1},
        {"another tag", Exif(true, 0x0110, 3, 6), 1},
        {"an entry cut short", cut, 1},
        {"a directory past the block", farDirectory, 1},
        {"not EXIF", {'J', 'F', 'I', 'F', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0}, 1},
        {"empty", {}, 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ExifOrientation(c.bytes), c.orientation) << c.what;
}

// The limit a fuzz target keeps (Qt's image allocation limit) holds for this decoder too.
TEST_F(JpegDecoderTest, APictureBeyondTheAllocationLimitIsRefusedBeforeItIsDecoded)
{
    const QByteArray wide = Files().Bytes("wide.jpg");
    ASSERT_FALSE(wide.isEmpty());
    const int limit = QImageReader::allocationLimit();
    // The limit is global to the process, so it is put back before the first check on the results.
    // At 3 bytes a pixel, 1100 x 1000 needs 3,300,000 bytes, which lies between the two limits: 3
    // must refuse it and 4 must let it pass.
    QImageReader::setAllocationLimit(3); // megabytes: the picture needs 3.3
    const auto refused = DecodeBytes(wide, JpegDecoder::Decode);
    QImageReader::setAllocationLimit(4);
    const auto decoded = DecodeBytes(wide, JpegDecoder::Decode);
    QImageReader::setAllocationLimit(limit);
    EXPECT_EQ(refused.fault, PictureFault::NoMemory);
    EXPECT_EQ(decoded.fault, PictureFault::None);
}

} // namespace
