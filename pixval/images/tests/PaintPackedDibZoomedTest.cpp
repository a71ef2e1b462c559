// The document's picture at a zoom: the rows are found behind either header kind and its colour
// table, and a block too short for its header draws nothing.
#include "images/PaintPackedDibZoomed.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A 4-bit, 3 x 2 picture: top line entries 1 2 3, bottom line 4 5 6; entry i is (20 i, 0, 0).
PackedDib FourBit(bool core)
{
    const std::size_t header = core ? 12 : 40, entry = core ? 3 : 4;
    PackedDib dib = PackedDib::Allocate(header + 16 * entry + 2 * 4);
    std::uint8_t *p = dib.Data();
    p[0] = std::uint8_t(header);
    if (core) {
        p[4] = 3;
        p[6] = 2;
        p[8] = 1;
        p[10] = 4;
    } else {
        p[4] = 3;
        p[8] = 2;
        p[12] = 1;
        p[14] = 4;
    }
    for (std::size_t i = 0; i < 16; ++i)
        p[header + i * entry + 2] = std::uint8_t(20 * i);
    std::uint8_t *rows = p + header + 16 * entry;
    const std::uint8_t bottom[] = {0x45, 0x60}, top[] = {0x12, 0x30};
    std::memcpy(rows, bottom, 2);
    std::memcpy(rows + 4, top, 2);
    return dib;
}

TEST(PaintPackedDibZoomed, BothHeaderKindsAtTwoAndAtAHalf)
{
    for (bool core : {false, true}) {
        const PackedDib dib = FourBit(core);
        gdi::ReducedDibCache cache;
        QImage canvas(8, 6, QImage::Format_RGB32);
        canvas.fill(Qt::white);
        {
            QPainter p(&canvas);
            EXPECT_EQ(PaintPackedDibZoomed(p, QPoint(1, 1), dib, 2, 1, cache), 2);
        }
        EXPECT_EQ(canvas.pixel(1, 1), qRgb(20, 0, 0)) << core;
        EXPECT_EQ(canvas.pixel(6, 2), qRgb(60, 0, 0)) << core;
        EXPECT_EQ(canvas.pixel(2, 4), qRgb(80, 0, 0)) << core;
        EXPECT_EQ(canvas.pixel(6, 4), qRgb(120, 0, 0)) << core;
        EXPECT_EQ(canvas.pixel(7, 5), qRgb(255, 255, 255)) << core;
        canvas.fill(Qt::white);
        {
            QPainter p(&canvas);
            EXPECT_EQ(PaintPackedDibZoomed(p, QPoint(0, 0), dib, 1, 2, cache), 2);
        }
        // Each screen pixel shows the picture pixel under its corner: top line entries 1 and 3.
        EXPECT_EQ(canvas.pixel(0, 0), qRgb(20, 0, 0)) << core;
        EXPECT_EQ(canvas.pixel(1, 0), qRgb(60, 0, 0)) << core;
        EXPECT_EQ(canvas.pixel(2, 0), qRgb(255, 255, 255)) << core;
    }
}

TEST(PaintPackedDibZoomed, EmptyOrShortBlocksDrawNothing)
{
    gdi::ReducedDibCache cache;
    QImage canvas(4, 4, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter p(&canvas);
    EXPECT_EQ(PaintPackedDibZoomed(p, QPoint(0, 0), PackedDib(), 2, 1, cache), 0);
    PackedDib shortInfo = PackedDib::Allocate(20);
    shortInfo.Data()[0] = 40;
    EXPECT_EQ(PaintPackedDibZoomed(p, QPoint(0, 0), shortInfo, 2, 1, cache), 0);
    PackedDib noTable = FourBit(false);
    PackedDib cut = PackedDib::Allocate(50); // the header but not its colour table
    std::memcpy(cut.Data(), noTable.Data(), 50);
    EXPECT_EQ(PaintPackedDibZoomed(p, QPoint(0, 0), cut, 2, 1, cache), 0);
    p.end();
    EXPECT_EQ(canvas.pixel(0, 0), qRgb(255, 255, 255));
}

} // namespace
