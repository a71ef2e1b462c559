/*
 * Tests the way of pictures to and from the clipboard, and the conversion of images to 8-bit
 * blocks. Copying goes through the program's own clipboard calls and is checked from Qt's side;
 * pasting goes the other way, with Offer standing in for another program. The clipboard is shared
 * by the tests, so the fixture closes it after each one. A QGuiApplication must exist before they
 * run, since the clipboard belongs to it.
 */
#include "images/ClipboardExchange.h"
#include "images/PictureCheck.h"

#include "clipboard/Clipboard.h"
#include "gdi/Palette.h"

#include <QBuffer>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Puts data on the clipboard, which takes ownership of it, so callers allocate with new and do not
// delete. The pending events are handled before returning, so that the change is known when the
// test goes on.
void Offer(QMimeData *data)
{
    QGuiApplication::clipboard()->setMimeData(data);
    QCoreApplication::processEvents();
}

// QImage::save needs a device open for writing; the buffer writes straight into bytes.
QByteArray Png(const QImage &img)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return bytes;
}

// A row of three 24-bit pixels has 9 bytes, padded to 12, so the block has 40 + 24 + 14 = 78. The
// rows get differing values, so that a shifted or swapped byte is noticed.
PackedDib SmallDib()
{
    // 3 x 2 at 24 bits, with a 14-byte tail as a block read from a file has.
    PackedDib dib = PackedDib::Allocate(40 + 2 * 12 + 14);
    std::uint8_t *h = dib.Data();
    h[0] = 40;
    h[4] = 3;
    h[8] = 2;
    h[12] = 1;
    h[14] = 24;
    for (int i = 0; i < 24; ++i)
        h[40 + i] = std::uint8_t(i * 7);
    return dib;
}

// Closing in TearDown matters when an ASSERT leaves a test while it holds the clipboard: the next
// test's OpenClipboard would fail otherwise.
class ClipboardExchange : public ::testing::Test {
protected:
    void SetUp() override { StartClipboardWatch(); }
    void TearDown() override { CloseClipboard(); }
};

// Also fixes the order of calls: open, empty, set, close. A second open while the clipboard is
// held fails, and so does setting a picture before emptying.
TEST_F(ClipboardExchange, CopyThenPasteGivesTheSameBytes)
{
    const PackedDib dib = SmallDib();
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_FALSE(OpenClipboard(nullptr)); // held already
    EXPECT_FALSE(SetClipboardPackedDib(dib)) << "not emptied";
    ASSERT_TRUE(EmptyClipboard());
    ASSERT_TRUE(SetClipboardPackedDib(DuplicatePackedDib(dib)));
    ASSERT_TRUE(CloseClipboard());
    QCoreApplication::processEvents();

    EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB));
    const QMimeData *offered = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(offered, nullptr);
    const QByteArray file = offered->data("image/bmp");
    // The file is a 14-byte header before the whole block, tail included: 14 + 78 = 92 bytes.
    ASSERT_EQ(file.size(), qsizetype(14 + dib.Size()));
    EXPECT_TRUE(file.startsWith("BM"));
    EXPECT_EQ(QImage::fromData(file, "BMP").size(), QSize(3, 2)) << "other programs can read it";

    ASSERT_TRUE(OpenClipboard(nullptr));
    const PackedDib pasted = GetClipboardPackedDib();
    CloseClipboard();
    // The tail survives the round trip too: 78 bytes come back, not the 64 of header and rows.
    ASSERT_EQ(pasted.Size(), dib.Size());
    EXPECT_EQ(std::memcmp(pasted.Data(), dib.Data(), dib.Size()), 0);
}

// Availability follows the offered type names: the bytes are a PNG even under image/bmp, and
// CF_DIB is still expected. A BMP alone does not count as CF_BITMAP, nor a PNG as CF_DIB.
TEST_F(ClipboardExchange, OfferedFormats)
{
    const QImage img(4, 4, QImage::Format_RGB32);
    struct {
        const char *name;
        std::vector<const char *> types;
        bool dib, bitmap, text;
    } const cases[] = {
        {"a BMP", {"image/bmp"}, true, false, false},
        {"a PNG", {"image/png"}, false, true, false},
        {"both", {"image/bmp", "image/png"}, true, true, false},
        {"text only", {"text/plain"}, false, false, true},
        {"nothing", {}, false, false, false},
    };
    for (const auto &c : cases) {
        auto *data = new QMimeData;
        for (const char *t : c.types) {
            if (std::strcmp(t, "text/plain") == 0)
                data->setText("1  2");
            else
                data->setData(t, Png(img));
        }
        Offer(data);
        EXPECT_EQ(IsClipboardFormatAvailable(CF_DIB), c.dib) << c.name;
        EXPECT_EQ(IsClipboardFormatAvailable(CF_BITMAP), c.bitmap) << c.name;
        EXPECT_EQ(IsClipboardFormatAvailable(CF_TEXT), c.text) << c.name;
        EXPECT_FALSE(IsClipboardFormatAvailable(CF_PALETTE)) << c.name;
    }
}

TEST_F(ClipboardExchange, BitmapBecomesEightBitsWithExactlyItsColours)
{
    QImage img(3, 2, QImage::Format_ARGB32);
    img.setPixel(0, 0, qRgb(250, 5, 5));
    img.setPixel(1, 0, qRgb(0, 0, 0));
    img.setPixel(2, 0, qRgba(0, 0, 255, 0)); // transparent: white
    img.setPixel(0, 1, qRgb(255, 255, 255));
    img.setPixel(1, 1, qRgb(31, 119, 180));  // a plotting program's blue, not one of any fixed palette
    img.setPixel(2, 1, qRgba(0, 0, 0, 128)); // half black over white
    auto *data = new QMimeData;
    data->setData("image/png", Png(img));
    Offer(data);

    ASSERT_TRUE(OpenClipboard(nullptr));
    // With just a PNG on offer there is no ready block to fetch; the picture has to be converted
    // by the call that follows.
    EXPECT_TRUE(GetClipboardPackedDib().IsEmpty());
    const PackedDib dib = ClipboardBitmapToPackedDib();
    CloseClipboard();
    ASSERT_FALSE(dib.IsEmpty());
    const std::uint8_t *h = dib.Data();
    EXPECT_EQ(PackedDibWidth(h), 3);
    EXPECT_EQ(PackedDibHeight(h), 2);
    EXPECT_EQ(PackedDibBitCount(h), 8);
    // Six pixels give five colours, because the transparent one becomes the same white as the
    // pixel at (0, 1). Half black over white gives 127.
    ASSERT_EQ(PackedDibColorCount(h), 5); // white twice
    EXPECT_EQ(h[20], 8);                  // image size: rows of 4 bytes
    EXPECT_EQ(CheckPicture(dib), PictureCheckResult::Ok);
    // In the order met from the top line: red, black, white, blue, grey; blue, green, red, 0 each.
    const Bytes table(h + 40, h + 60);
    EXPECT_EQ(table, (Bytes{5, 5, 250, 0, 0, 0, 0, 0, 255, 255, 255, 0, 180, 119, 31, 0, 127, 127, 127, 0}));
    const std::uint8_t *rows = PackedDibBits(h);
    // The bottom line is white, blue, grey, or 2, 3, 4; the top line is red, black, white, or 0,
    // 1, 2. A zero pads each row to 4 bytes.
    EXPECT_EQ(Bytes(rows, rows + 8), (Bytes{2, 3, 4, 0, 0, 1, 2, 0})); // bottom line first
}

// A picture of many colours: a smooth field with a thin line and a flat patch.
QImage ManyColours()
{
    QImage img(120, 90, QImage::Format_RGB32);
    // The factors keep the channels below 256: red reaches 238, green at most 178 + 12 = 190, and
    // blue stays under 251.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, qRgb(x * 2, y * 2 + (x * 7) % 13, (x * y) % 251));
    for (int x = 0; x < img.width(); ++x)
        img.setPixel(x, 45, qRgb(214, 39, 40));
    // Drawn last, so the patch covers the field in the top left corner; the line at y = 45 lies
    // clear of it.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            img.setPixel(x, y, qRgb(17, 200, 99));
    return img;
}

// Rebuilds the table from the block, then searches it in full for each pixel and compares with the
// entry the conversion chose. That proves the choice of entry; the mean error at the end judges
// how well the table itself was picked.
TEST_F(ClipboardExchange, ManyColoursBecomeTheirNearestOf256ChosenFromThePicture)
{
    const QImage img = ManyColours();
    const PackedDib dib = BitmapToPackedDib(img, 8, nullptr);
    ASSERT_FALSE(dib.IsEmpty());
    const std::uint8_t *h = dib.Data();
    ASSERT_EQ(PackedDibColorCount(h), 256);
    ASSERT_EQ(CheckPicture(dib), PictureCheckResult::Ok);
    std::vector<QRgb> table;
    // Entries are stored blue, green, red, 0, so red is the byte at 2.
    for (int i = 0; i < 256; ++i)
        table.push_back(qRgb(h[40 + 4 * i + 2], h[40 + 4 * i + 1], h[40 + 4 * i]));
    const auto distance = [](QRgb a, QRgb b) {
        const int dr = qRed(a) - qRed(b), dg = qGreen(a) - qGreen(b), db = qBlue(a) - qBlue(b);
        return dr * dr + dg * dg + db * db;
    };
    const std::size_t rowBytes = std::size_t(PackedDibRowBytes(img.width(), 8));
    long total = 0;
    for (int y = 0; y < img.height(); ++y) {
        const std::uint8_t *row = PackedDibBits(h) + std::size_t(img.height() - 1 - y) * rowBytes;
        for (int x = 0; x < img.width(); ++x) {
            const QRgb want = img.pixel(x, y);
            int best = distance(want, table[0]);
            for (const QRgb c : table)
                best = std::min(best, distance(want, c));
            // Distances are compared, not indexes, because two entries may be equally near and
            // either is right.
            ASSERT_EQ(distance(want, table[row[x]]), best) << x << "," << y; // the nearest, no dithering
            total += std::abs(qRed(want) - qRed(table[row[x]])) + std::abs(qGreen(want) - qGreen(table[row[x]])) +
                     std::abs(qBlue(want) - qBlue(table[row[x]]));
        }
    }
    // The flat patch is one entry throughout, and a line of its own colour keeps it.
    const std::uint8_t *top = PackedDibBits(h) + std::size_t(img.height() - 1) * rowBytes;
    EXPECT_EQ(table[top[0]], qRgb(17, 200, 99));
    for (int x = 1; x < 10; ++x)
        EXPECT_EQ(top[x], top[0]);
    // Three channels of 120 x 90 pixels: the total is shared among 32400 values.
    const double mean = double(total) / (3.0 * img.width() * img.height());
    std::printf("mean difference per channel, many colours in 256: %.2f\n", mean);
    // Colours spread through the cube: 256 boxes are about 40 levels a side, a mean error near 10.
    EXPECT_LT(mean, 12.0);
}

// Entry i is (i, 255 - i, 7), and pixel x has the colour of entry 50x. The indexes must come out
// as 0, 50, 100, 150, 200, which shows that the palette's order is kept and no table is made from
// the picture.
TEST_F(ClipboardExchange, GivenPaletteBecomesTheColourTable)
{
    std::vector<PALETTEENTRY> entries(256);
    for (int i = 0; i < 256; ++i)
        entries[std::size_t(i)] = {std::uint8_t(i), std::uint8_t(255 - i), 7, 0};
    CPalette palette;
    ASSERT_TRUE(palette.CreatePalette(entries));
    QImage img(5, 1, QImage::Format_RGB32);
    for (int x = 0; x < 5; ++x)
        img.setPixel(x, 0, qRgb(x * 50, 255 - x * 50, 7));
    const PackedDib dib = BitmapToPackedDib(img, 8, &palette);
    ASSERT_EQ(PackedDibColorCount(dib.Data()), 256);
    // The red of entry 100: a palette entry starts with red, a table entry with blue.
    EXPECT_EQ(dib.Data()[40 + 4 * 100 + 2], 100);
    const std::uint8_t *rows = PackedDibBits(dib.Data());
    EXPECT_EQ(Bytes(rows, rows + 5), (Bytes{0, 50, 100, 150, 200}));
    EXPECT_TRUE(BitmapToPackedDib(QImage(), 8, nullptr).IsEmpty());
}

TEST_F(ClipboardExchange, RowsBehindAGapComeRightAfterTheTable)
{
    // A BMP another program wrote with its rows 6 bytes behind the header.
    QByteArray file("BM", 2);
    file.append(12, '\0');
    QByteArray dib(40, '\0');
    dib[0] = 40;
    dib[4] = 1;
    dib[8] = 1;
    dib[12] = 1;
    dib[14] = 24;
    // The row is one pixel of 3 bytes and a padding zero; its length is given because a plain
    // string would end at that zero.
    file += dib + QByteArray(6, '\x77') + QByteArray("\x01\x02\x03\x00", 4);
    // The rows start at 60, behind 14 bytes of file header, 40 of bitmap header and the gap.
    file[10] = char(14 + 40 + 6);
    auto *data = new QMimeData;
    data->setData("image/bmp", file);
    Offer(data);
    ASSERT_TRUE(OpenClipboard(nullptr));
    const PackedDib got = GetClipboardPackedDib();
    CloseClipboard();
    // 40 + 4 bytes: the gap is gone, and no 14-byte tail is added as reading a bitmap file does.
    ASSERT_EQ(got.Size(), 44u);
    EXPECT_EQ(Bytes(got.Data() + 40, got.Data() + 44), (Bytes{1, 2, 3, 0}));
}

} // namespace
