/*
 * Tests how images become packed blocks: which bit depth and table they get, and whether the
 * colours survive. The blocks are judged by painting them: Painted draws one back into an image,
 * OverWhite works out on its own what should be seen, and the two are compared pixel by pixel. The
 * refusals then set apart the two conversions, which differ in what they do with large sides and
 * many colours.
 */
#include "images/ImageToPackedDib.h"
#include "images/PaintPackedDib.h"
#include "images/PictureCheck.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>

// Lets a failed comparison print the reason as text. It stands outside the unnamed namespace
// because the test library finds it by the namespace of PictureFault.
void PrintTo(PictureFault fault, std::ostream *os) { *os << PictureFaultText(fault); }

namespace {

// The magenta ground makes a pixel the painting missed stand out against the expected picture.
// Sides must fit in 16 bits, as DibRect is filled with such values.
QImage Painted(const PackedDib &dib)
{
    const int w = PackedDibWidth(dib.Data()), h = PackedDibHeight(dib.Data());
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter p(&image);
    const DibRect all{0, 0, std::int16_t(w), std::int16_t(h)};
    PaintPackedDib(p, all, dib, all);
    return image;
}

// Colours are set in ARGB32 first and converted at the end, so one function of x and y serves
// formats that setPixel could not fill as exactly.
QImage Filled(QSize size, QImage::Format format, const std::function<QRgb(int x, int y)> &colour)
{
    QImage image(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, colour(x, y));
    return image.convertToFormat(format);
}

// What the picture should show: every pixel laid over white.
QImage OverWhite(const QImage &image)
{
    QImage out(image.size(), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            const int a = qAlpha(c);
            // Adding 127 rounds to the nearest: black at alpha 128 gives (0 + 255 * 127 + 127) /
            // 255 = 127, while alpha 0 gives 255 and alpha 255 gives v itself.
            const auto mix = [a](int v) { return (v * a + 255 * (255 - a) + 127) / 255; };
            out.setPixel(x, y, qRgb(mix(qRed(c)), mix(qGreen(c)), mix(qBlue(c))));
        }
    return out;
}

// Up to 256 colours are expected as 8 bits with a table, more as 24 bits without one, whatever
// format the image came in.
TEST(ImageToPackedDib, BitDepthAndColoursByWhatThePictureHolds)
{
    QImage indexed(5, 3, QImage::Format_Indexed8);
    // Over white these entries become the blue itself, white, and a grey of 127, so the table
    // keeps three distinct entries.
    indexed.setColorTable({qRgb(31, 119, 180), qRgba(255, 0, 0, 0), qRgba(0, 0, 0, 128)});
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            indexed.setPixel(x, y, uint((x + y) % 3));
    QImage mono(9, 2, QImage::Format_Mono);
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    mono.fill(0);
    mono.setPixel(3, 1, 1);
    struct Case {
        const char *name;
        QImage image;
        int bits;
        int colours; // in the table (8 bits)
    };
    // The counts follow from the formulas: x * 16 + y over 16 x 16 pixels meets each grey from 0
    // to 255 once, and alpha in steps of 51 over six columns gives six blends. The 30 x 20
    // pictures have 600 pixels and go past 256 colours.
    const Case cases[] = {
        {"indexed keeps its table, alpha over white", indexed, 8, 3},
        {"mono", mono, 8, 2},
        {"grey",
         Filled({16, 16}, QImage::Format_Grayscale8,
                [](int x, int y) { return qRgb(x * 16 + y, x * 16 + y, x * 16 + y); }),
         8, 256},
        {"few colours in 24 bits",
         Filled({7, 4}, QImage::Format_RGB32, [](int x, int) { return qRgb(x * 30, 0, 200); }), 8, 7},
        {"few colours with alpha",
         Filled({6, 2}, QImage::Format_ARGB32, [](int x, int) { return qRgba(200, 10, 10, x * 51); }), 8, 6},
        {"many colours",
         Filled({30, 20}, QImage::Format_RGB32, [](int x, int y) { return qRgb(x * 8, y * 12, x ^ y); }), 24, 0},
        {"many colours with alpha",
         Filled({30, 20}, QImage::Format_ARGB32, [](int x, int y) { return qRgba(x * 8, y * 12, 90, 255 - x); }), 24,
         0},
        {"16 bits a channel",
         Filled({30, 20}, QImage::Format_RGBA64, [](int x, int y) { return qRgba(x * 8, y * 12, 7, 200); }), 24, 0},
        {"premultiplied",
         Filled({30, 20}, QImage::Format_ARGB32_Premultiplied, [](int x, int y) { return qRgba(x * 8, y, 70, 128); }),
         24, 0},
        // Big enough for the rows to be shared out, of an odd height, straight and through bands.
        {"many colours, a million pixels",
         Filled({1031, 1029}, QImage::Format_RGB32, [](int x, int y) { return qRgb(x & 255, y & 255, (x + y) >> 3); }),
         24, 0},
        {"many colours, a million pixels of 24 bits",
         Filled({1031, 1029}, QImage::Format_RGB888, [](int x, int y) { return qRgb(y & 255, x & 255, (x ^ y) >> 2); }),
         24, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const PictureRead read = ImageToPackedDib(c.image);
        ASSERT_EQ(read.fault, PictureFault::None);
        // Checked before painting, so that a block with a bad header or missing rows is reported
        // as such and not as wrong colours.
        ASSERT_EQ(FindPictureFault(read.dib), PictureFault::None);
        const std::uint8_t *h = read.dib.Data();
        EXPECT_EQ(PackedDibBitCount(h), c.bits);
        EXPECT_EQ(PackedDibColorCount(h), c.colours);
        // 16-bit channels and premultiplied alpha round on their way to 8 bits.
        const int tolerance =
            c.image.format() == QImage::Format_RGBA64 || c.image.format() == QImage::Format_ARGB32_Premultiplied ? 2
                                                                                                                 : 0;
        const QImage want = OverWhite(c.image.convertToFormat(QImage::Format_ARGB32));
        const QImage got = Painted(read.dib);
        ASSERT_EQ(got.size(), want.size());
        for (int y = 0; y < want.height(); ++y)
            for (int x = 0; x < want.width(); ++x) {
                const QRgb g = got.pixel(x, y), w = want.pixel(x, y);
                // The differences of three channels are added up, so a tolerance of 2 allows 6 for
                // the pixel, and 0 demands equality.
                ASSERT_LE(std::abs(qRed(g) - qRed(w)) + std::abs(qGreen(g) - qGreen(w)) + std::abs(qBlue(g) - qBlue(w)),
                          3 * tolerance)
                    << x << "," << y;
            }
    }
}

TEST(ImageToPackedDib, Refusals)
{
    EXPECT_EQ(ImageToPackedDib(QImage()).fault, PictureFault::NotDecoded);
    // One pixel beyond the largest side, 32767, which the edge case below still accepts. The
    // pixels are left unset because the size alone decides.
    EXPECT_EQ(ImageToPackedDib(QImage(32768, 1, QImage::Format_RGB32)).fault, PictureFault::TooLarge);
    EXPECT_EQ(ImageToPackedDib(QImage(1, 32768, QImage::Format_Indexed8)).fault, PictureFault::TooLarge);
    QImage edge(32767, 1, QImage::Format_RGB32);
    edge.fill(Qt::red);
    EXPECT_EQ(ImageToPackedDib(edge).fault, PictureFault::None);
    // 20 x 20 pixels with a colour each make 400, more than a table of 256 can hold exactly.
    const QImage many = Filled({20, 20}, QImage::Format_RGB32, [](int x, int y) { return qRgb(x, y, 0); });
    EXPECT_EQ(ImageToExactColors(many).fault, PictureFault::TooManyColors);
    // A pasted picture of any size becomes a block, for the picture check to refuse.
    QImage wide(32768, 1, QImage::Format_RGB32);
    wide.fill(Qt::blue);
    const PictureRead pasted = ImageToExactColors(wide);
    ASSERT_EQ(pasted.fault, PictureFault::None);
    EXPECT_EQ(FindPictureFault(pasted.dib), PictureFault::TooLarge);
    EXPECT_TRUE(ImageToExactColors(many).dib.IsEmpty());
}

} // namespace
