// The entry points over the framework's file object and device context.
#include "images/framework/BitmapFile.h"
#include "images/framework/PcxFile.h"
#include "images/framework/PaintPackedDibDC.h"

#include "framework/DC.h"
#include "framework/File.h"
#include "gdi/Palette.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// 2 x 1 at 24 bits: a red and a blue pixel.
const Bytes kFile = {'B', 'M', 62,   0,    0, 0, 0, 0, 0, 0, 54, 0, 0, 0,                                //
                     40,  0,   0,    0,    2, 0, 0, 0, 1, 0, 0,  0, 1, 0, 24, 0, 0, 0, 0, 0, 0, 0, 0, 0, //
                     0,   0,   0,    0,    0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0,  0,                         //
                     0,   0,   0xFF, 0xFF, 0, 0, 0, 0};

// The file is closed when f goes out of scope, so its bytes are written out before a test opens
// the path.
QString WriteFile(const QTemporaryDir &dir)
{
    const QString path = dir.filePath("plot.bmp");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(reinterpret_cast<const char *>(kFile.data()), qint64(kFile.size()));
    return path;
}

TEST(BitmapFile, ReadsFromAnOpenFile)
{
    QTemporaryDir dir;
    CFile file(WriteFile(dir), CFile::modeRead | CFile::shareDenyWrite);
    const PackedDib dib = ReadBitmapFile(file).dib;
    // Dropping the 14-byte file header and adding 14 zeros behind the rows leaves the size
    // unchanged at 62.
    ASSERT_EQ(dib.Size(), kFile.size());
    EXPECT_EQ(std::memcmp(dib.Data(), kFile.data() + 14, kFile.size() - 14), 0);
}

// Reports a length that promises data and throws on the first read, so the error comes up in the
// middle of the reader's work.
class FailingFile : public CFile {
public:
    UINT Read(void *, UINT) override { throw CFileException(CFileException::hardIO); }
    long GetLength() const override { return 1000; }
};

TEST(BitmapFile, FileErrorsPassThrough)
{
    FailingFile file;
    try {
        ReadBitmapFile(file);
        FAIL() << "no error raised";
    } catch (const CFileException &e) {
        EXPECT_EQ(e.m_cause, CFileException::hardIO);
    }
}

// A 1-bit PCX file of 8 x 1 pixels: one literal byte.
Bytes PcxFile()
{
    // The header has 128 bytes: 1 bit a pixel at 3, the last column at 8, one plane at 65 and one
    // byte a line at 66. Columns 0 to 7 make a width of 8, and the zeros left for the first and
    // last line make a height of 1.
    Bytes b(128, 0);
    b[0] = 10;
    b[3] = 1;
    b[8] = 7;
    b[65] = 1;
    b[66] = 1;
    // The top two bits of 0x55 are not both set, so it is a pixel byte and not a run count.
    b.push_back(0x55);
    return b;
}

TEST(PcxFile, ReadsFromAnOpenFileWithoutReopeningIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("plot.pcx");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const Bytes pcx = PcxFile();
        f.write(reinterpret_cast<const char *>(pcx.data()), qint64(pcx.size()));
    }
    // Opened after the block above has closed the written file, so the bytes are there to read.
    CFile file(path, CFile::modeRead | CFile::shareDenyWrite);
    // Gone by its name: only the open file can still give the picture.
    ASSERT_TRUE(QFile::remove(path));
    const PictureRead read = ReadPcxFile(file);
    ASSERT_TRUE(read.Ok()) << PictureFaultText(read.fault);
    EXPECT_EQ(PackedDibWidth(read.dib.Data()), 8);
    EXPECT_EQ(PackedDibBits(read.dib.Data())[0], 0x55);
}

// Unlike the bitmap entry, which lets the exception out, this one reports it in the result.
TEST(PcxFile, AFileErrorIsAFailureOfTheReader)
{
    FailingFile file;
    const PictureRead read = ReadPcxFile(file);
    EXPECT_TRUE(read.dib.IsEmpty());
    EXPECT_EQ(read.fault, PictureFault::ReadError);
}

TEST(PaintPackedDibDC, PaintsAndSelectsThePreviousPaletteBack)
{
    QTemporaryDir dir;
    CFile file(WriteFile(dir), CFile::modeRead);
    const PackedDib dib = ReadBitmapFile(file).dib;
    QImage img(3, 2, QImage::Format_RGB32);
    img.fill(Qt::white);
    CPalette before, picture;
    {
        QPainter painter(&img);
        CDC dc(&painter);
        // The origin moves the picture one pixel right and down, so the pixels at (1, 1) and (2,
        // 1) show that the context's mapping is applied, and (0, 0) stays white.
        dc.SetViewportOrg(QPoint(1, 1));
        dc.SelectPalette(&before, false);
        const DibRect area{0, 0, 2, 1};
        EXPECT_EQ(PaintPackedDib(dc, area, dib, area, &picture), 1);
        // Selecting returns the palette selected until then, which must be the one from before the
        // painting.
        EXPECT_EQ(dc.SelectPalette(nullptr, false), &before);
        EXPECT_EQ(PaintPackedDib(dc, area, PackedDib(), area, nullptr), 0);
    }
    EXPECT_EQ(img.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(1, 1), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(2, 1), qRgb(0, 0, 255));
}

} // namespace
