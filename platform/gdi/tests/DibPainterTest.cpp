/*
 * Checks SetDIBitsToDevice and StretchDIBits by painting tiny hand-built pictures onto small white
 * images and reading single pixels back. Put and Header assemble the header bytes, tests with
 * palettes append a colour table behind them, and Canvas supplies the image. Each painter lives in
 * an inner scope, so painting has ended before the pixels are compared. The cases cover row order,
 * scaling, missing rows, bad colour indices and refused headers.
 */
#include "gdi/DibPainter.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes the low n bytes of v, least significant first. The bytes must already exist in b, as
// nothing is grown here.
void Put(Bytes &b, std::size_t at, std::uint32_t v, int n)
{
    for (int i = 0; i < n; ++i)
        b[at + i] = std::uint8_t(v >> (8 * i));
}

// Gives the 40 header bytes alone. The colour count at offset 32 stays 0, so tests with a palette
// set it and append their entries. A negative height passes through the unsigned cast as two's
// complement: -3 is stored as FD FF FF FF.
Bytes Header(std::int32_t w, std::int32_t h, std::uint16_t bits, std::uint32_t compression = 0)
{
    Bytes b(40, 0);
    Put(b, 0, 40, 4);
    Put(b, 4, std::uint32_t(w), 4);
    Put(b, 8, std::uint32_t(h), 4);
    Put(b, 12, 1, 2);
    Put(b, 14, bits, 2);
    Put(b, 16, compression, 4);
    return b;
}

// 2 x 3 at 32 bits, bottom-up: rows (bottom first) blue, green, red; the fourth byte 0.
const Bytes kRows32 = {
    0xFF, 0,    0,    0, 0xFF, 0,    0,    0, //
    0,    0xFF, 0,    0, 0,    0xFF, 0,    0, //
    0,    0,    0xFF, 0, 0,    0,    0xFF, 0,
};

// White is a colour none of the test pictures holds, so a white pixel means nothing was drawn
// there.
QImage Canvas(int w, int h, QImage::Format format = QImage::Format_RGB32)
{
    QImage img(w, h, format);
    img.fill(Qt::white);
    return img;
}

TEST(DibPainter, ThirtyTwoBitsPaintOpaqueWhateverTheFourthByte)
{
    const Bytes info = Header(2, 3, 32);
    // The format needs an alpha channel here: a fourth byte of 0 copied as alpha would fail
    // against qRgb, which is opaque.
    QImage img = Canvas(2, 3, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&img);
        EXPECT_EQ(gdi::SetDIBitsToDevice(p, 0, 0, 2, 3, 0, 0, 0, 3, kRows32, info), 3);
    }
    EXPECT_EQ(img.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(1, 1), qRgb(0, 255, 0));
    EXPECT_EQ(img.pixel(1, 2), qRgb(0, 0, 255));
}

TEST(DibPainter, SourceOriginCountsFromTheBottomLine)
{
    const Bytes info = Header(2, 3, 32);
    QImage img = Canvas(2, 1);
    {
        QPainter p(&img);
        // One line from ySrc 1: the middle (green) line.
        gdi::SetDIBitsToDevice(p, 0, 0, 2, 1, 0, 1, 0, 3, kRows32, info);
    }
    EXPECT_EQ(img.pixel(0, 0), qRgb(0, 255, 0));
}

TEST(DibPainter, RowsTheSpanDoesNotHoldAreNotDrawn)
{
    const Bytes info = Header(2, 3, 32);
    // A row is 2 pixels of 4 bytes, so 16 bytes hold two rows, though the call still announces
    // three.
    const Bytes twoRows(kRows32.begin(), kRows32.begin() + 16); // the bottom two lines only
    QImage img = Canvas(2, 3);
    {
        QPainter p(&img);
        gdi::SetDIBitsToDevice(p, 0, 0, 2, 3, 0, 0, 0, 3, twoRows, info);
    }
    EXPECT_EQ(img.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(0, 1), qRgb(0, 255, 0));
    EXPECT_EQ(img.pixel(0, 2), qRgb(0, 0, 255));
}

TEST(DibPainter, StretchTakesTheNearestPixel)
{
    Bytes info = Header(2, 1, 8);
    Put(info, 32, 2, 4);
    // Entries are stored blue, green, red, reserved.
    info.insert(info.end(), {0, 0, 0xFF, 0, 0xFF, 0, 0, 0}); // red, blue
    const Bytes rows = {0, 1, 0, 0};
    QImage img = Canvas(4, 2);
    {
        QPainter p(&img);
        EXPECT_EQ(gdi::StretchDIBits(p, 0, 0, 4, 2, 0, 0, 2, 1, rows, info), 1);
    }
    for (int y = 0; y < 2; ++y) {
        EXPECT_EQ(img.pixel(0, y), qRgb(255, 0, 0));
        EXPECT_EQ(img.pixel(1, y), qRgb(255, 0, 0));
        EXPECT_EQ(img.pixel(2, y), qRgb(0, 0, 255));
        EXPECT_EQ(img.pixel(3, y), qRgb(0, 0, 255));
    }
}

TEST(DibPainter, ShrinkingTakesThePixelNearestEachCentre)
{
    // 2 x 3 at 32 bits shrunk to 1 x 1: the centre pixel (1, 1) of the middle, green line.
    const Bytes info = Header(2, 3, 32);
    QImage img = Canvas(2, 2);
    {
        QPainter p(&img);
        // The centre falls at 0.5 * 2 = 1 across and 0.5 * 3 = 1.5, so 1, down; taking the corner
        // would give red. The result counts the picture's 3 lines, not the one painted.
        EXPECT_EQ(gdi::StretchDIBits(p, 0, 0, 1, 1, 0, 0, 2, 3, kRows32, info), 3);
    }
    EXPECT_EQ(img.pixel(0, 0), qRgb(0, 255, 0));
    EXPECT_EQ(img.pixel(1, 0), qRgb(255, 255, 255));
    EXPECT_EQ(img.pixel(0, 1), qRgb(255, 255, 255));
}

TEST(DibPainter, IndicesPastTheColourTableAreBlack)
{
    Bytes info = Header(2, 1, 8);
    Put(info, 32, 1, 4);
    info.insert(info.end(), {0, 0xFF, 0, 0});
    // Entry 200 would start at byte 40 + 4 * 200 = 840 of a 44-byte block.
    const Bytes rows = {0, 200, 0, 0};
    QImage img = Canvas(2, 1);
    {
        QPainter p(&img);
        gdi::SetDIBitsToDevice(p, 0, 0, 2, 1, 0, 0, 0, 1, rows, info);
    }
    EXPECT_EQ(img.pixel(0, 0), qRgb(0, 255, 0));
    EXPECT_EQ(img.pixel(1, 0), qRgb(0, 0, 0));
}

TEST(DibPainter, RefusedHeadersDrawNothing)
{
    const Bytes rows(64, 0x55);
    Bytes cut = Header(2, 2, 8);
    cut.resize(30);
    // In order: an unsupported depth, RLE8 compression at 24 bits, a negative width, RLE8 with
    // top-down rows, a block too short for a header, and a header cut to 30 bytes.
    const Bytes refused[] = {Header(2, 2, 2),     Header(2, 2, 24, 1), Header(-2, 2, 24),
                             Header(2, -2, 8, 1), Bytes(20, 0),        cut};
    for (const auto &info : refused) {
        QImage img = Canvas(4, 4);
        {
            QPainter p(&img);
            EXPECT_EQ(gdi::SetDIBitsToDevice(p, 0, 0, 2, 2, 0, 0, 0, 2, rows, info), 0);
            EXPECT_EQ(gdi::StretchDIBits(p, 0, 0, 4, 4, 0, 0, 2, 2, rows, info), 0);
        }
        EXPECT_EQ(img, Canvas(4, 4));
    }
}

TEST(DibPainter, TopDownRows)
{
    const Bytes info = Header(2, -3, 32);
    QImage img = Canvas(2, 3);
    {
        QPainter p(&img);
        gdi::SetDIBitsToDevice(p, 0, 0, 2, 3, 0, 0, 0, 3, kRows32, info);
    }
    EXPECT_EQ(img.pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(img.pixel(0, 2), qRgb(255, 0, 0));
}

} // namespace
