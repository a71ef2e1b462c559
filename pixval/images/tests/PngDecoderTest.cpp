// PNG pictures of every colour type and depth, made by ImageMagick, decoded by the open
// operation's PNG path and compared pixel for pixel with ImageMagick's own decoding; where Qt's
// reader decoded them before, the picture is the same block byte for byte.
#include "DecoderFixtures.h"

#include "images/ImageToPackedDib.h"
#include "images/PictureFile.h"
#include "images/PngDecoder.h"

#include <QImage>

#include <QImageReader>

#include <gtest/gtest.h>

#include <cstring>

// Runs PNG files made by a shell script through two routes: the whole picture-opening path, and
// PngDecoder alone, which may give no result for a file it leaves to Qt's reader. The decoded
// blocks are measured against reference pictures flattened over white, and for some files also
// against the block built from Qt's own decoding. The script's files are made once and shared by
// the tests. Further tests cut or damage the bytes, or lower the process-wide allocation limit
// around a decode.
void PrintTo(PictureFault fault, std::ostream *os) { *os << PictureFaultText(fault); }

namespace {

using decodertest::DecodeBytes;
using decodertest::LargestDifference;
using decodertest::MadeFiles;

// The function-local static runs the script on the first call and keeps its files for later ones;
// set -e ends the script at the first command that fails.
const MadeFiles &Files()
{
    // Both hand-written pictures are 64 x 40, and their first 39 rows cycle through 256 colours.
    // The last pixel decides: exactly256 repeats colour 0, while late257 ends in (1, 2, 3), a new
    // colour because the one with red 1 is (1, 254, 3).
    static const MadeFiles files(R"(set -e
convert -size 61x37 gradient:'#1f77b4'-'#ff7f0e' -depth 8 g.ppm
convert g.ppm -swirl 90 photo.ppm
python3 -c "
w, h = 64, 40
def colour(i): return bytes((i, 255 - i, i * 3 % 256))
rows = [b''.join(colour((x + w * y) % 256) for x in range(w)) for y in range(h - 1)]
last = colour(0) * (w - 1)
open('exactly256.ppm', 'wb').write(b'P6 %d %d 255\n' % (w, h) + b''.join(rows) + last + colour(0))
open('late257.ppm', 'wb').write(b'P6 %d %d 255\n' % (w, h) + b''.join(rows) + last + bytes((1, 2, 3)))
"
convert photo.ppm -colors 40 PNG8:palette8.png
convert g.ppm -colors 2 -define png:color-type=3 -define png:bit-depth=1 palette1.png
convert g.ppm -colors 12 -alpha set -channel A -fx 'i<30?0.5:1' +channel -define png:color-type=3 -define png:bit-depth=4 palette4alpha.png
convert photo.ppm -colorspace Gray -threshold 50% -define png:color-type=0 -define png:bit-depth=1 grey1.png
convert photo.ppm -colorspace Gray -define png:color-type=0 -define png:bit-depth=8 grey8.png
convert photo.ppm -colorspace Gray -depth 16 -define png:color-type=0 -define png:bit-depth=16 grey16.png
convert photo.ppm -colorspace Gray -alpha set -channel A -fx 'i/w' +channel -define png:color-type=4 greyalpha.png
convert photo.ppm -colorspace Gray -depth 16 -alpha set -channel A -fx 'j/h' +channel -define png:color-type=4 -define png:bit-depth=16 greyalpha16.png
convert photo.ppm -define png:color-type=2 rgb.png
convert photo.ppm -depth 16 -define png:color-type=2 -define png:bit-depth=16 rgb16.png
convert photo.ppm -alpha set -channel A -fx 'i/w' +channel -define png:color-type=6 rgba.png
convert photo.ppm -depth 16 -alpha set -channel A -fx 'j/h' +channel -define png:color-type=6 -define png:bit-depth=16 rgba16.png
convert photo.ppm -colors 200 -define png:color-type=2 few.png
convert exactly256.ppm -define png:color-type=2 exactly256.png
convert late257.ppm -define png:color-type=2 late257.png
convert photo.ppm -interlace PNG -define png:color-type=2 interlaced.png
for f in palette8 palette1 palette4alpha grey1 grey8 grey16 greyalpha greyalpha16 rgb rgb16 rgba rgba16 few exactly256 late257 interlaced; do
  convert $f.png -background white -alpha remove -alpha off -depth 8 $f.ref.ppm
done
convert -size 1100x1000 xc:'#1f77b4' -define png:color-type=2 wide.png
)");
    return files;
}

// Takes the full route, where a PNG that the decoder declines can still go to Qt's reader.
PictureRead OpenAsPictureFile(const QByteArray &bytes)
{
    MemorySource source({reinterpret_cast<const std::uint8_t *>(bytes.constData()), std::size_t(bytes.size())});
    PictureFile file(source);
    return file.Decode();
}

// Adds up header, colour table and rows from the header's fields, so a comparison ends with the
// last row.
std::size_t PictureBytes(const PackedDib &dib)
{
    const std::uint8_t *h = dib.Data();
    return PackedDibBitsOffset(h) +
           std::size_t(PackedDibRowBytes(PackedDibWidth(h), PackedDibBitCount(h))) * std::size_t(PackedDibHeight(h));
}

// Looks at the bytes behind the last pixel of each row. A row of 61 pixels at 24 bits uses 183
// bytes of 184, so one is checked; at 8 bits it uses 61 of 64, so three are.
bool PaddingIsZero(const PackedDib &dib)
{
    const std::uint8_t *h = dib.Data();
    // The division is exact for the 8 and 24 bits met here; with fewer bits it could round down
    // and take a partly used byte for padding.
    const std::size_t used = std::size_t(PackedDibWidth(h)) * PackedDibBitCount(h) / 8;
    const std::size_t rowBytes = std::size_t(PackedDibRowBytes(PackedDibWidth(h), PackedDibBitCount(h)));
    for (int y = 0; y < PackedDibHeight(h); ++y)
        for (std::size_t i = used; i < rowBytes; ++i)
            if (PackedDibBits(h)[rowBytes * std::size_t(y) + i] != 0)
                return false;
    return true;
}

class PngDecoderTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test's body from running, so missing tools show up as
    // this message and the script's log.
    void SetUp() override { ASSERT_TRUE(Files().ok) << "ImageMagick and python3 are needed:\n" << Files().log; }
};

TEST_F(PngDecoderTest, EveryColourTypeAndDepthAsImageMagickDecodesIt)
{
    struct Case {
        const char *name;
        int bits;
        int colours;       // of the colour table; 0 for none or any
        bool sameAsQt;     // the block Qt's reader and ImageToPackedDib made
        int tolerance = 0; // ImageMagick lays transparency over white in 16 bits
    };
    const Case cases[] = {
        {"palette8", 8, 0, true},
        {"palette1", 8, 0, true},
        {"palette4alpha", 8, 0, true, 1},
        {"grey1", 8, 256, false},
        {"grey8", 8, 256, false},
        {"grey16", 8, 256, false, 1}, // 16 bits rounded to 8: ImageMagick rounds some the other way
        {"greyalpha", 8, 256, false, 1},
        {"greyalpha16", 8, 256, false, 1},
        {"rgb", 24, 0, true},
        {"rgb16", 24, 0, false},
        {"rgba", 24, 0, true, 1},
        {"rgba16", 24, 0, false, 1},
        {"few", 8, 0, true}, // at most 256 colours: 8 bits, the colours as met
        {"exactly256", 8, 256, true},
        {"late257", 24, 0, true},    // the 257th colour in the last pixel: widened at the
                                     // end
        {"interlaced", 24, 0, true}, // left to Qt's reader
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = std::string(c.name) + ".png", reference = std::string(c.name) + ".ref.ppm";
        const QByteArray bytes = Files().Bytes(file.c_str());
        ASSERT_FALSE(bytes.isEmpty());
        const PictureRead read = OpenAsPictureFile(bytes);
        ASSERT_EQ(read.fault, PictureFault::None);
        const std::uint8_t *h = read.dib.Data();
        EXPECT_EQ(PackedDibBitCount(h), c.bits);
        if (c.colours != 0) {
            EXPECT_EQ(PackedDibColorCount(h), c.colours);
        }
        EXPECT_LE(LargestDifference(read.dib, Files().Reference(reference.c_str())), c.tolerance);
        EXPECT_TRUE(PaddingIsZero(read.dib));
        if (c.sameAsQt) {
            const PictureRead qt = ImageToPackedDib(QImage::fromData(bytes, "png"));
            ASSERT_EQ(qt.fault, PictureFault::None);
            // The sizes must agree first, or memcmp could read past the shorter block.
            ASSERT_EQ(PictureBytes(qt.dib), PictureBytes(read.dib));
            EXPECT_EQ(std::memcmp(qt.dib.Data(), h, PictureBytes(read.dib)), 0);
        }
    }
    // The same file opened through the full route above, so its picture there did not come from
    // this decoder.
    EXPECT_FALSE(DecodeBytes(Files().Bytes("interlaced.png"), PngDecoder::Decode).has_value());
}

// A PNG cut anywhere is refused: before its last row the decoder stops there, and after it the
// file still has to reach its end chunk.
TEST_F(PngDecoderTest, DataThatEndsEarlyOrIsDamagedIsRefused)
{
    const QByteArray png = Files().Bytes("rgb.png");
    // indexOf finds the chunk's type letters, which follow its four length bytes. Cutting at idat
    // - 4 or iend - 4 therefore ends the data exactly between two chunks.
    const qsizetype idat = png.indexOf("IDAT"), iend = png.indexOf("IEND");
    ASSERT_GT(idat, 0);
    ASSERT_GT(iend, idat);
    QByteArray damaged = png;
    // This is 36 bytes into the chunk's data, behind the four type letters. XOR with a non-zero
    // value changes the byte whatever it was, so the chunk no longer matches its checksum.
    damaged[idat + 40] = char(damaged[idat + 40] ^ 0x55);
    struct Case {
        const char *what;
        QByteArray bytes;
        PictureFault fault;
    };
    const Case cases[] = {
        {"the signature alone", png.left(8), PictureFault::DataCut},
        {"inside the header", png.left(20), PictureFault::DataCut},
        {"before the image data", png.left(idat - 4), PictureFault::DataCut},
        {"inside the image data", png.left(idat + (iend - idat) / 2), PictureFault::DataCut},
        {"three quarters into the image data", png.left(idat + (iend - idat) * 3 / 4), PictureFault::DataCut},
        {"a damaged image data chunk", damaged, PictureFault::DataCut},
        {"a signature cut short", png.left(5), PictureFault::NotDecoded},
        {"without its end chunk", png.left(iend - 4), PictureFault::DataCut},
        {"whole", png, PictureFault::None},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<PictureRead> read = DecodeBytes(c.bytes, PngDecoder::Decode);
        // Even damaged data must give a result: an empty optional would pass the file on to
        // another reader instead of refusing it.
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->fault, c.fault);
        EXPECT_EQ(read->dib.IsEmpty(), c.fault != PictureFault::None);
    }
}

// The limit a fuzz target keeps (Qt's image allocation limit) holds for this decoder too.
TEST_F(PngDecoderTest, APictureBeyondTheAllocationLimitIsRefusedBeforeItIsDecoded)
{
    const QByteArray wide = Files().Bytes("wide.png");
    ASSERT_FALSE(wide.isEmpty());
    const int limit = QImageReader::allocationLimit();
    // 1100 x 1000 pixels of 3 bytes make 3,300,000 bytes, between 3 x 1,048,576 = 3,145,728 and 4
    // x 1,048,576 = 4,194,304.
    QImageReader::setAllocationLimit(3); // megabytes: the picture needs 3.3
    const auto refused = DecodeBytes(wide, PngDecoder::Decode);
    QImageReader::setAllocationLimit(4);
    const auto decoded = DecodeBytes(wide, PngDecoder::Decode);
    // The limit is put back before the assertions, because a failing ASSERT returns at once and
    // would leave the small limit to later tests.
    QImageReader::setAllocationLimit(limit);
    ASSERT_TRUE(refused && decoded);
    EXPECT_EQ(refused->fault, PictureFault::NoMemory);
    EXPECT_EQ(decoded->fault, PictureFault::None);
}

} // namespace
