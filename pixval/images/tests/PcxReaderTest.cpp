/*
 * Reads PCX files built in memory or written by other programs and checks the packed picture, or
 * the reason for refusing it. Pcx assembles header, encoded lines and an optional palette, and
 * Read and ReadWithReason pass those bytes through a PcxStream to ReadPcx. Row then finds a line
 * in the result, where the file's first line is the last row in memory. The reader accepts one
 * plane of 1 or 8 bits; a strange size can get past it, so several tests run CheckPicture on the
 * result too. The last two tests go through real files with ReadPcxFile.
 */
#include "images/PaintPackedDib.h"
#include "images/PcxReader.h"
#include "images/PictureCheck.h"

#include "gdi/DibFormat.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>
#include <vector>

// Failures name the reason, not its number.
void PrintTo(PictureFault fault, std::ostream *os) { *os << PictureFaultText(fault); }

namespace {

using Bytes = std::vector<std::uint8_t>;

// The window's edges are inclusive: the width is xMax - xMin + 1, so an xMax one below xMin means
// width 0 and not an error in the test.
struct Header {
    std::uint8_t bits = 8;
    std::int16_t xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    std::uint8_t planes = 1;
    std::int16_t bytesPerLine = 0;
};

Bytes Pcx(const Header &h, const Bytes &encoded, bool palette)
{
    Bytes b(128, 0);
    b[0] = 10;
    b[1] = 5;
    b[2] = 1;
    b[3] = h.bits;
    // Low byte first; the cast keeps the bit pattern of negative values, so -4 is stored as FC FF.
    auto put = [&](std::size_t at, std::int16_t v) {
        b[at] = std::uint8_t(v);
        b[at + 1] = std::uint8_t(std::uint16_t(v) >> 8);
    };
    put(4, h.xMin);
    put(6, h.yMin);
    put(8, h.xMax);
    put(10, h.yMax);
    b[65] = h.planes;
    put(66, h.bytesPerLine);
    b.insert(b.end(), encoded.begin(), encoded.end());
    // The palette is the file's last 769 bytes: the marker 12 and 256 red, green, blue triples.
    // Red, green and blue differ for most entries, so a swapped order shows up.
    if (palette) {
        b.push_back(12);
        for (int i = 0; i < 256; ++i)
            b.insert(b.end(), {std::uint8_t(i), std::uint8_t(i / 2), std::uint8_t(100)});
    }
    return b;
}

PictureRead ReadWithReason(const Bytes &file)
{
    PcxStream stream(file);
    return ReadPcx(stream);
}

PackedDib Read(const Bytes &file) { return ReadWithReason(file).dib; }

// Lines of literal bytes below 0xC0, each byte its own unit.
Bytes Literal(const std::vector<Bytes> &lines)
{
    // Bytes go in unchanged, so a caller can also pass run codes from 0xC0 up, as the test of runs
    // does.
    Bytes out;
    for (const auto &l : lines)
        out.insert(out.end(), l.begin(), l.end());
    return out;
}

// Counts rows as they lie in memory: 0 is the bottom line of the picture. The pointer is into the
// block, so the picture must outlive it.
const std::uint8_t *Row(const PackedDib &dib, int memoryRow)
{
    const std::uint8_t *h = dib.Data();
    return PackedDibBits(h) +
           std::size_t(memoryRow) * std::size_t(PackedDibRowBytes(PackedDibWidth(h), PackedDibBitCount(h)));
}

TEST(PcxReader, MonochromeLayout)
{
    // 100 x 50 at 1 bit, 14 bytes a line: rows of 16 bytes, black and white entries.
    Bytes encoded;
    for (int line = 0; line < 50; ++line) {
        // The low six bits of a run code are its length: 0xCD is 13 copies of the next byte. With
        // the 0x3F after it a line has its 14 bytes.
        encoded.insert(encoded.end(), {0xCD, std::uint8_t(line)}); // 13 bytes of the line number
        encoded.push_back(0x3F);
    }
    const PackedDib dib = Read(Pcx({1, 0, 0, 99, 49, 1, 14}, encoded, false));
    // Header 40, two entries of 4 bytes, and 50 rows of 16 bytes: 100 bits are padded to 128.
    ASSERT_EQ(dib.Size(), 848u);
    const std::uint8_t *h = dib.Data();
    EXPECT_EQ(PackedDibWidth(h), 100);
    EXPECT_EQ(PackedDibHeight(h), 50);
    EXPECT_EQ(gdi::ReadU32(h), 40u);
    EXPECT_EQ(PackedDibBitCount(h), 1);
    EXPECT_EQ(gdi::ReadU16(h + 12), 1);
    const Bytes table(h + 40, h + 48);
    EXPECT_EQ(table, (Bytes{0, 0, 0, 0, 255, 255, 255, 0}));
    // The first line of the file is the top of the picture: the last row in memory.
    const std::uint8_t *top = Row(dib, 49);
    EXPECT_EQ(top[0], 0);
    // 100 pixels end inside byte 12, yet the file's 14th byte is copied as well, because the row
    // has room for it; the two bytes behind it stay 0.
    EXPECT_EQ(top[13], 0x3F);
    EXPECT_EQ(top[14], 0);
    EXPECT_EQ(top[15], 0);
    EXPECT_EQ(Row(dib, 0)[5], 49);
    EXPECT_EQ(CheckPicture(dib), PictureCheckResult::Ok);
}

TEST(PcxReader, EightBitPaletteAndRuns)
{
    // 8 x 2: runs C5 20 (five 0x20), a single 3F, C0 xx (nothing), then two more bytes.
    const Bytes line1 = {0xC5, 0x20, 0x3F, 0xC0, 0x99, 0x01, 0x02};
    // 0xC8 repeats 0x07 eight times, so the second line is a single run that ends exactly at the
    // line's end.
    const Bytes line2 = {0xC8, 0x07};
    const PackedDib dib = Read(Pcx({8, 0, 0, 7, 1, 1, 8}, Literal({line1, line2}), true));
    ASSERT_EQ(dib.Size(), 40u + 1024 + 2 * 8);
    EXPECT_EQ(Bytes(Row(dib, 1), Row(dib, 1) + 8), (Bytes{0x20, 0x20, 0x20, 0x20, 0x20, 0x3F, 0x01, 0x02}));
    EXPECT_EQ(Bytes(Row(dib, 0), Row(dib, 0) + 8), Bytes(8, 0x07));
    // Palette entry i is red i, green i / 2, blue 100, stored blue, green, red, 0.
    const std::uint8_t *entry = dib.Data() + 40 + 4 * 200;
    EXPECT_EQ(Bytes(entry, entry + 4), (Bytes{100, 100, 200, 0}));
}

TEST(PcxReader, RowsAtThePicturesOwnRowSize)
{
    // Rows take their size from the width and not from the file's bytes per line: 40 pixels of 1
    // bit need 5 bytes, padded to 8, whether the file stores 6 or 8. With 6, the last two bytes of
    // the row must be 0.
    struct {
        const char *name;
        Header header;
        std::uint32_t rowBytes;
    } const cases[] = {
        {"bytes per line 6, 40 pixels at 1 bit", {1, 0, 0, 39, 0, 1, 6}, 8},
        {"bytes per line 8, 40 pixels at 1 bit", {1, 0, 0, 39, 0, 1, 8}, 8},
        {"bytes per line 320 at 8 bits", {8, 0, 0, 319, 0, 1, 320}, 320},
        // A longer line than the width needs is cut to the row: the picture cannot shear.
        {"bytes per line 12, 6 pixels at 8 bits", {8, 0, 0, 5, 0, 1, 12}, 8},
        {"width 0", {8, 5, 0, 4, 0, 1, 4}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Bytes line;
        // Values run from 1 to 100: below 0xC0, so each byte stands for itself, and above 0, so a
        // copied byte cannot be taken for padding.
        for (int i = 0; i < c.header.bytesPerLine; ++i)
            line.push_back(std::uint8_t(i % 100 + 1));
        const std::uint32_t table = c.header.bits == 8 ? 1024 : 8;
        const PackedDib dib = Read(Pcx(c.header, line, c.header.bits == 8));
        ASSERT_EQ(dib.Size(), 40 + table + c.rowBytes);
        for (std::uint32_t i = 0; i < c.rowBytes; ++i)
            EXPECT_EQ(Row(dib, 0)[i], i < std::uint32_t(c.header.bytesPerLine) ? i % 100 + 1 : 0) << i;
        // Even the picture of width 0, a header and table without row bytes, passes this check.
        EXPECT_EQ(CheckPicture(dib), PictureCheckResult::Ok);
    }
}

TEST(PcxReader, RefusalsAndTheirReasons)
{
    // Eight plain bytes, two lines of 4, so most cases break a single rule of a file that would
    // otherwise read. 40 pixels need 5 bytes a line and get 4; the run 0xC2 starts at the fourth
    // byte and would reach into the next line; y from 5 to 4 gives height 0 and from 5 to 1 gives
    // -3. The huge window asks for 32001 lines from a file of under 1000 bytes and must end as
    // missing data.
    const Bytes twoLines = Literal({{1, 2, 3, 4}, {5, 6, 7, 8}});
    struct {
        const char *name;
        Bytes file;
        PictureFault why;
    } const cases[] = {
        {"header cut short", Bytes(100, 0), PictureFault::TooShort},
        {"2 bits", Pcx({2, 0, 0, 7, 1, 1, 4}, twoLines, false), PictureFault::PcxBitsPerPixel},
        {"4 bits", Pcx({4, 0, 0, 7, 1, 1, 4}, twoLines, false), PictureFault::PcxBitsPerPixel},
        {"24-bit colour in 3 planes", Pcx({8, 0, 0, 3, 1, 3, 4}, Literal({twoLines, twoLines, twoLines}), true),
         PictureFault::PcxPlanes},
        {"16 colours in 4 planes",
         Pcx({1, 0, 0, 31, 1, 4, 4}, Literal({twoLines, twoLines, twoLines, twoLines}), false),
         PictureFault::PcxPlanes},
        {"ends in the last line", Pcx({1, 0, 0, 31, 1, 1, 4}, {1, 2, 3, 4, 5, 6, 7}, false), PictureFault::PcxDataEnds},
        {"a run past the line", Pcx({1, 0, 0, 31, 1, 1, 4}, {1, 2, 3, 0xC2, 9, 6, 7, 8}, false),
         PictureFault::PcxRunPastLine},
        {"bytes per line too small for the width", Pcx({1, 0, 0, 39, 1, 1, 4}, twoLines, false),
         PictureFault::PcxLineTooShort},
        {"bytes per line 0", Pcx({1, 0, 0, 7, 1, 1, 0}, twoLines, false), PictureFault::PcxWindow},
        {"bytes per line negative", Pcx({1, 0, 0, 7, 1, 1, -4}, twoLines, false), PictureFault::PcxWindow},
        {"height 0", Pcx({1, 0, 5, 7, 4, 1, 4}, twoLines, false), PictureFault::PcxWindow},
        {"height negative", Pcx({1, 0, 5, 7, 1, 1, 4}, twoLines, false), PictureFault::PcxWindow},
        {"8 bits, shorter than a palette", Pcx({8, 0, 0, 3, 1, 1, 4}, twoLines, false), PictureFault::PcxNoPalette},
        {"a huge picture in a small file", Pcx({8, 0, 0, 32000, 32000, 1, 32002}, twoLines, true),
         PictureFault::PcxDataEnds},
    };
    for (const auto &c : cases) {
        const PictureRead read = ReadWithReason(c.file);
        EXPECT_TRUE(read.dib.IsEmpty()) << c.name;
        // The reason is compared as well, since an empty picture alone would not show that the
        // intended rule refused the file.
        EXPECT_EQ(read.fault, c.why) << c.name << ": " << PictureFaultText(read.fault);
    }
}

TEST(PcxReader, NegativeWidthIsLeftToTheSizeCheck)
{
    // x max two below x min: width -1, refused as too large, as the window's size says.
    const PackedDib dib = Read(Pcx({1, 5, 0, 3, 1, 1, 4}, Literal({{1, 2, 3, 4}, {5, 6, 7, 8}}), false));
    // 3 - 5 + 1 = -1. The reader still returns a block, so whoever uses its result has to ask
    // CheckPicture before trusting the width.
    ASSERT_FALSE(dib.IsEmpty());
    EXPECT_EQ(PackedDibWidth(dib.Data()), -1);
    EXPECT_EQ(CheckPicture(dib), PictureCheckResult::TooLarge);
}

TEST(PcxReader, EightBitLinesMayRunIntoThePalette)
{
    // The decoder reads on into the palette bytes at the end of a short file.
    const PackedDib dib = Read(Pcx({8, 0, 0, 3, 1, 1, 4}, {1, 2, 3, 4}, true));
    ASSERT_FALSE(dib.IsEmpty());
    // The four bytes of data fill the top line. The second line then takes the palette's marker 12
    // and its first triple 0, 0, 100 as pixels, and the palette itself is still found from the end
    // of the file.
    EXPECT_EQ(Bytes(Row(dib, 0), Row(dib, 0) + 4), (Bytes{12, 0, 0, 100}));
}

bool Shell(const QString &dir, const QString &command)
{
    QProcess p;
    p.setWorkingDirectory(dir);
    p.start("sh", {"-c", command});
    // A command counts as done when it ends within 30 seconds, does not crash and returns 0; the
    // && chain passes on the first failure inside it.
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

std::optional<QImage> ReadPnm(const QString &path)
{
    QImage img;
    if (!img.load(path, "PPM"))
        return std::nullopt;
    // One common format lets the images be compared directly, as the painted canvas is RGB32 too.
    return img.convertToFormat(QImage::Format_RGB32);
}

TEST(PcxReader, FilesOfOtherProgramsPaintAsTheyDecode)
{
    QTemporaryDir dir;
    const QString d = dir.path();
    // p8 and p1 come from netpbm and c8 from ImageMagick, and each is decoded to PPM by the tools
    // of the same package, so the expected pixels do not depend on the reader under test. t24 and
    // i24 hold colour in planes and serve for the refusals at the end.
    ASSERT_TRUE(Shell(d, "convert -size 37x21 gradient:red-blue -depth 8 g.ppm && "
                         "ppmtopcx -8bit g.ppm > p8.pcx 2>/dev/null && pcxtoppm p8.pcx > p8.ppm && "
                         "ppmtopgm g.ppm | pgmtopbm > m.pbm && ppmtopcx m.pbm > p1.pcx 2>/dev/null && "
                         "pcxtoppm p1.pcx > p1.ppm && "
                         "convert g.ppm -type Palette -colors 100 PCX:c8.pcx && convert c8.pcx c8.ppm && "
                         "ppmtopcx -24bit g.ppm > t24.pcx 2>/dev/null && convert g.ppm PCX:i24.pcx"))
        << "ImageMagick and netpbm are needed (deps/debian-packages.txt)";
    for (const char *name : {"p8", "p1", "c8"}) {
        SCOPED_TRACE(name);
        const PackedDib dib = ReadPcxFile((d + "/" + name + ".pcx").toStdString()).dib;
        ASSERT_FALSE(dib.IsEmpty());
        ASSERT_EQ(CheckPicture(dib), PictureCheckResult::Ok);
        const auto want = ReadPnm(d + "/" + name + ".ppm");
        ASSERT_TRUE(want);
        const int w = PackedDibWidth(dib.Data()), h = PackedDibHeight(dib.Data());
        ASSERT_EQ(QSize(w, h), want->size());
        QImage got(w, h, QImage::Format_RGB32);
        // A pixel the painting misses stays magenta and makes the comparison fail.
        got.fill(Qt::magenta);
        {
            // The painter lives in a block of its own so that it has finished with the image
            // before the pixels are compared.
            QPainter p(&got);
            const DibRect all{0, 0, std::int16_t(w), std::int16_t(h)};
            PaintPackedDib(p, all, dib, all);
        }
        EXPECT_TRUE(got == *want);
    }
    // Colour in planes, as other programs write it, is refused.
    EXPECT_EQ(ReadPcxFile((d + "/t24.pcx").toStdString()).fault, PictureFault::PcxPlanes);
    // Both programs' files must give the same reason, so the refusal does not hang on one writer's
    // header.
    EXPECT_EQ(ReadPcxFile((d + "/i24.pcx").toStdString()).fault, PictureFault::PcxPlanes);
}

TEST(PcxReader, OpensThePathAsGiven)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Plot.Pcx");
    {
        // The inner block closes the file, which writes out its buffered bytes before the reader
        // opens it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The smallest useful file: 8 pixels in one line of one byte, 0x55, which is below 0xC0
        // and so stands for itself.
        const Bytes file = Pcx({1, 0, 0, 7, 0, 1, 1}, {0x55}, false);
        f.write(reinterpret_cast<const char *>(file.data()), qint64(file.size()));
    }
    EXPECT_FALSE(ReadPcxFile(path.toStdString()).dib.IsEmpty());
    // On a file system that tells case apart the upper-case path names nothing, so the reader must
    // not search for a name that differs in case.
    EXPECT_EQ(ReadPcxFile(path.toUpper().toStdString()).fault, PictureFault::CannotOpen);
    EXPECT_EQ(ReadPcxFile(dir.path().toStdString()).fault, PictureFault::NotRegularFile); // a directory
}

} // namespace
