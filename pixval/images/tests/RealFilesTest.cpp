// Bitmap files written by other programs, read, checked and painted, compared pixel for pixel
// with what ImageMagick decodes from the same file. The files and those decodings are in data/,
// made once by data/make-real-files.py, so the cases do not change with the installed tools.
#include "images/BitmapReader.h"
#include "images/PaintPackedDib.h"
#include "images/PictureCheck.h"

#include "gdi/DibFormat.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ReadAll(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened gives the same empty result as an empty file, so the failure
    // shows up later, when the bytes are decoded.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray a = f.readAll();
    return Bytes(a.begin(), a.end());
}

// A binary PPM (P6, maxval 255) as ImageMagick writes it.
std::optional<QImage> ReadPpm(const QString &path)
{
    const Bytes b = ReadAll(path);
    std::size_t pos = 0;
    // Skips white space, then collects one word and stops on the white space behind it without
    // consuming it.
    auto field = [&]() {
        while (pos < b.size() && std::isspace(b[pos]))
            ++pos;
        std::string s;
        while (pos < b.size() && !std::isspace(b[pos]))
            s += char(b[pos++]);
        return s;
    };
    if (field() != "P6")
        return std::nullopt;
    const int w = std::stoi(field()), h = std::stoi(field());
    if (field() != "255")
        return std::nullopt;
    // Exactly one white space byte separates the header from the pixels. Skipping more, as field
    // does, could swallow pixel bytes that happen to have a white space value.
    ++pos;
    // Checked before the loop, which reads 3 bytes a pixel without looking at the end.
    if (b.size() < pos + std::size_t(w) * h * 3)
        return std::nullopt;
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x, pos += 3)
            img.setPixel(x, y, qRgb(b[pos], b[pos + 1], b[pos + 2]));
    return img;
}

// The first difference between two pictures inside area, as text; empty when they agree.
std::string Compare(const QImage &got, const QImage &want, const QRect &area)
{
    // QRect's bottom and right are inclusive, hence the <=. The masks leave out the top byte, so
    // RGB32 and ARGB32 images compare by colour alone.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if ((got.pixel(x, y) & 0xFFFFFF) != (want.pixel(x, y) & 0xFFFFFF))
                return "pixel " + std::to_string(x) + "," + std::to_string(y) + ": got " +
                       QString::number(got.pixel(x, y) & 0xFFFFFF, 16).toStdString() + " want " +
                       QString::number(want.pixel(x, y) & 0xFFFFFF, 16).toStdString();
    return {};
}

// Opaque magenta, a colour absent from the 16 used for in.ppm, so unpainted pixels stand out
// there.
constexpr QRgb kBackground = 0xFFFF00FF;

struct FileCase {
    const char *name; // data/<name in lower case, words joined by '-'>.bmp and .ppm
    std::uint32_t headerSize;
    std::uint16_t bits;
    std::uint32_t compression;
};

// Shown by its name instead of its bytes, which hold addresses.
void PrintTo(const FileCase &c, std::ostream *os) { *os << c.name; }

// What the writers give (see make-real-files.py for each command), and rewrites of their files
// for the header kinds and layouts they do not write.
const FileCase kCases[] = {
    {"1 bit", 40, 1, 0},
    {"4 bit", 40, 4, 0},
    {"8 bit", 40, 8, 0},
    {"8 bit RLE", 40, 8, 1},
    {"24 bit", 40, 24, 0},
    {"32 bit", 40, 32, 0},
    {"core 1 bit", 12, 1, 0},
    {"core 4 bit", 12, 4, 0},
    {"core 8 bit (netpbm)", 12, 8, 0},
    {"core 24 bit", 12, 24, 0},
    {"4 bit (netpbm)", 40, 4, 0},
    {"8 bit (netpbm)", 40, 8, 0},
    {"124-byte 24 bit", 124, 24, 0},
    {"124-byte 8 bit", 124, 8, 0},
    {"124-byte 16 bit 565", 124, 16, 3},
    {"124-byte 16 bit 555", 124, 16, 3},
    {"124-byte 32 bit bit fields", 124, 32, 3},
    {"108-byte", 108, 16, 3},
    {"56-byte", 56, 32, 3},
    {"52-byte", 52, 16, 3},
    {"40-byte bit fields", 40, 16, 3},
    {"64-byte", 64, 8, 0},
    {"offset behind the table", 40, 4, 0},
    {"RLE8 with absolute runs and a delta", 40, 8, 1},
    {"RLE4", 40, 4, 2},
};

// The files' name: "core 8 bit (netpbm)" is data/core-8-bit-netpbm.
QString DataPath(const char *name)
{
    std::string stem;
    for (const char ch : std::string(name)) {
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c))
            stem += char(std::tolower(c));
        else if (!stem.empty() && stem.back() != '-')
            stem += '-';
    }
    while (!stem.empty() && stem.back() == '-')
        stem.pop_back();
    return QStringLiteral(PIXVAL_TEST_DATA_DIR "/") + QString::fromStdString(stem);
}

class RealFiles : public ::testing::TestWithParam<FileCase> {};

// An RGB32 canvas takes the picture's pixels directly; an ARGB32 one goes through Qt's drawing.
QImage Paint(const PackedDib &dib, int w, int h, const QRect &clip, const QPoint &scroll,
             QImage::Format format = QImage::Format_RGB32)
{
    QImage img(w, h, format);
    img.fill(kBackground);
    QPainter p(&img);
    // Set before the translation, so the clip is in canvas coordinates, like an exposed part of a
    // window. In the other order it would move along with the scrolled picture.
    p.setClipRect(clip);
    p.translate(-scroll);
    const DibRect all{0, 0, std::int16_t(w), std::int16_t(h)};
    // The result is the full height even when the clip hides part of the picture.
    EXPECT_EQ(PaintPackedDib(p, all, dib, all), h);
    return img;
}

TEST_P(RealFiles, PaintsAsTheWriterDecodes)
{
    const FileCase &c = GetParam();
    const Bytes file = ReadAll(DataPath(c.name) + ".bmp");
    ASSERT_FALSE(file.empty()) << "no file for the case";
    const auto want = ReadPpm(DataPath(c.name) + ".ppm");
    ASSERT_TRUE(want);

    const PackedDib dib = ReadBitmapBytes(file).dib;
    ASSERT_FALSE(dib.IsEmpty());
    const std::uint8_t *h = dib.Data();
    ASSERT_EQ(gdi::ReadU32(h), c.headerSize);
    ASSERT_EQ(PackedDibBitCount(h), c.bits);
    if (c.headerSize != 12) {
        ASSERT_EQ(gdi::ReadU32(h + 16), c.compression);
    }
    ASSERT_EQ(CheckPicture(dib), PictureCheckResult::Ok);
    const int w = PackedDibWidth(h), ht = PackedDibHeight(h);
    ASSERT_EQ(QSize(w, ht), want->size());

    EXPECT_EQ(Compare(Paint(dib, w, ht, QRect(0, 0, w, ht), {}), *want, QRect(0, 0, w, ht)), "");
    EXPECT_EQ(Compare(Paint(dib, w, ht, QRect(0, 0, w, ht), {}, QImage::Format_ARGB32), *want, QRect(0, 0, w, ht)), "")
        << "through Qt's drawing";

    // Scrolled by (3, 2) with only a band exposed: the band shows the right part, nothing else changes.
    const QRect exposed(2, 1, w / 2, ht / 2);
    const QImage part = Paint(dib, w, ht, exposed, QPoint(3, 2));
    const QImage shifted = want->copy(3, 2, w, ht);
    EXPECT_EQ(Compare(part, shifted, exposed), "");
    EXPECT_EQ(Compare(Paint(dib, w, ht, exposed, QPoint(3, 2), QImage::Format_ARGB32), shifted, exposed), "")
        << "through Qt's drawing";
    QImage outside = part;
    QPainter(&outside).fillRect(exposed, kBackground);
    QImage background(outside.size(), outside.format());
    background.fill(kBackground);
    EXPECT_TRUE(outside == background) << "painted outside the exposed area";
}

INSTANTIATE_TEST_SUITE_P(Writers, RealFiles, ::testing::ValuesIn(kCases), [](const auto &param) {
    std::string n;
    // Test names may hold only letters, digits and underscores, so "4 bit (netpbm)" becomes
    // "4_bit__netpbm_". The names must still differ after this change. The cast keeps isalnum away
    // from negative values.
    for (char ch : std::string(param.param.name))
        n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return n;
});

} // namespace
