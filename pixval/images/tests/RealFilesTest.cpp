// Bitmap files written by other programs, read, checked and painted, compared pixel for pixel
// with what ImageMagick decodes from the same file.
#include "images/BitmapReader.h"
#include "images/PaintPackedDib.h"
#include "images/PictureCheck.h"

#include "gdi/DibFormat.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

std::uint32_t U32(const Bytes &b, std::size_t at) { return gdi::ReadU32(b.data() + at); }
void Put32(Bytes &b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = std::uint8_t(v >> (8 * i));
}

bool Shell(const QString &dir, const QString &command)
{
    QProcess p;
    p.setWorkingDirectory(dir);
    p.start("sh", {"-c", command});
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

Bytes ReadAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray a = f.readAll();
    return Bytes(a.begin(), a.end());
}

void WriteAll(const QString &path, const Bytes &b)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char *>(b.data()), qint64(b.size()));
}

// A binary PPM (P6, maxval 255) as ImageMagick writes it.
std::optional<QImage> ReadPpm(const QString &path)
{
    const Bytes b = ReadAll(path);
    std::size_t pos = 0;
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
    ++pos;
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
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if ((got.pixel(x, y) & 0xFFFFFF) != (want.pixel(x, y) & 0xFFFFFF))
                return "pixel " + std::to_string(x) + "," + std::to_string(y) + ": got " +
                       QString::number(got.pixel(x, y) & 0xFFFFFF, 16).toStdString() + " want " +
                       QString::number(want.pixel(x, y) & 0xFFFFFF, 16).toStdString();
    return {};
}

constexpr QRgb kBackground = 0xFFFF00FF;

// Rewrites of files that the programs write, giving header kinds and layouts they do not.
Bytes InfoBitFieldsFromV5(const Bytes &v5) // 40-byte header, masks behind it
{
    const std::uint32_t rowsAt = 14 + 124;
    Bytes out(v5.begin(), v5.begin() + 14 + 40);
    Put32(out, 14, 40);
    out.insert(out.end(), v5.begin() + 14 + 40, v5.begin() + 14 + 52);
    out.insert(out.end(), v5.begin() + rowsAt, v5.end());
    Put32(out, 10, 14 + 52);
    Put32(out, 2, std::uint32_t(out.size()));
    return out;
}

Bytes ShortenV5(const Bytes &v5, std::uint32_t size) // the 52- and 56-byte kinds
{
    Bytes out(v5.begin(), v5.begin() + 14 + size);
    Put32(out, 14, size);
    out.insert(out.end(), v5.begin() + 14 + 124, v5.end());
    Put32(out, 10, 14 + size);
    Put32(out, 2, std::uint32_t(out.size()));
    return out;
}

Bytes Os2Header64(const Bytes &v3) // the 64-byte kind: the 40 fields and 24 bytes more
{
    Bytes out(v3.begin(), v3.begin() + 14 + 40);
    Put32(out, 14, 64);
    out.insert(out.end(), 24, 0);
    out.insert(out.end(), v3.begin() + 14 + 40, v3.end());
    Put32(out, 10, U32(v3, 10) + 24);
    Put32(out, 2, std::uint32_t(out.size()));
    return out;
}

Bytes GapBeforeRows(const Bytes &v3) // rows some bytes behind the colour table, found by the offset
{
    const std::uint32_t off = U32(v3, 10);
    Bytes out(v3.begin(), v3.begin() + off);
    out.insert(out.end(), 10, 0xEE);
    out.insert(out.end(), v3.begin() + off, v3.end());
    Put32(out, 10, off + 10);
    Put32(out, 2, std::uint32_t(out.size()));
    return out;
}

// RLE of an uncompressed 4- or 8-bit file: per row an absolute run of the first pixels (an
// odd count, so the padding shows), runs for the rest, and on row 1 a delta over two pixels.
Bytes RleFrom(const Bytes &plain, int bits)
{
    const std::uint32_t off = U32(plain, 10);
    const int w = int(U32(plain, 18)), h = int(U32(plain, 22));
    const std::size_t rowBytes = ((std::size_t(w) * bits + 31) / 32) * 4;
    auto px = [&](int x, int y) -> std::uint8_t {
        const std::uint8_t *row = plain.data() + off + rowBytes * std::size_t(y);
        return bits == 8 ? row[x] : ((x & 1) ? row[x / 2] & 15 : row[x / 2] >> 4);
    };
    Bytes rle;
    for (int y = 0; y < h; ++y) {
        int x = 0;
        const int absolute = std::min(w, 5);
        rle.insert(rle.end(), {0, std::uint8_t(absolute)});
        std::size_t bytes = 0;
        for (; x < absolute; x += (bits == 8 ? 1 : 2), ++bytes)
            rle.push_back(bits == 8 ? px(x, y) : std::uint8_t((px(x, y) << 4) | (x + 1 < absolute ? px(x + 1, y) : 0)));
        x = absolute;
        if (bytes & 1)
            rle.push_back(0);
        if (y == 1 && x + 2 < w) {
            rle.insert(rle.end(), {0, 2, 2, 0});
            x += 2;
        }
        while (x < w) {
            if (bits == 8) {
                int n = 1;
                while (x + n < w && n < 255 && px(x + n, y) == px(x, y))
                    ++n;
                rle.insert(rle.end(), {std::uint8_t(n), px(x, y)});
                x += n;
            } else {
                const int n = std::min(2, w - x);
                rle.insert(rle.end(), {std::uint8_t(n), std::uint8_t((px(x, y) << 4) | (n > 1 ? px(x + 1, y) : 0))});
                x += n;
            }
        }
        rle.insert(rle.end(), {0, 0});
    }
    rle.insert(rle.end(), {0, 1});
    Bytes out(plain.begin(), plain.begin() + off);
    Put32(out, 14 + 16, bits == 8 ? 1 : 2);
    Put32(out, 14 + 20, std::uint32_t(rle.size()));
    out.insert(out.end(), rle.begin(), rle.end());
    Put32(out, 2, std::uint32_t(out.size()));
    return out;
}

struct FileCase {
    const char *name;
    const char *command; // writes x.bmp from in.ppm (16 colours) or grad.ppm (many)
    std::function<Bytes(const Bytes &)> rewrite;
    std::uint32_t headerSize;
    std::uint16_t bits;
    std::uint32_t compression;
    // ImageMagick reads the 64-byte kind's colour table as a different layout: the pixels are those
    // of the file before the rewrite.
    bool referenceBeforeRewrite = false;
};

// Shown by its name instead of its bytes, which hold addresses.
void PrintTo(const FileCase &c, std::ostream *os) { *os << c.name; }

const FileCase kCases[] = {
    {"1 bit", "convert in.ppm -monochrome BMP3:x.bmp", nullptr, 40, 1, 0},
    {"4 bit", "convert in.ppm -type Palette BMP3:x.bmp", nullptr, 40, 4, 0},
    {"8 bit", "convert grad.ppm -type Palette -compress None BMP3:x.bmp", nullptr, 40, 8, 0},
    {"8 bit RLE", "convert grad.ppm -type Palette -compress RLE BMP3:x.bmp", nullptr, 40, 8, 1},
    {"24 bit", "convert in.ppm BMP3:x.bmp", nullptr, 40, 24, 0},
    {"32 bit", "convert in.ppm -alpha set -define bmp3:alpha=true BMP3:x.bmp", nullptr, 40, 32, 0},
    {"core 1 bit", "convert in.ppm -type Palette -colors 2 BMP2:x.bmp", nullptr, 12, 1, 0},
    {"core 4 bit", "convert in.ppm -type Palette BMP2:x.bmp", nullptr, 12, 4, 0},
    {"core 8 bit (netpbm)", "ppmtobmp -os2 -bpp 8 grad.ppm > x.bmp", nullptr, 12, 8, 0},
    {"core 24 bit", "convert in.ppm BMP2:x.bmp", nullptr, 12, 24, 0},
    {"4 bit (netpbm)", "ppmtobmp -bpp 4 in.ppm > x.bmp", nullptr, 40, 4, 0},
    {"8 bit (netpbm)", "ppmtobmp -bpp 8 grad.ppm > x.bmp", nullptr, 40, 8, 0},
    {"124-byte 24 bit", "convert in.ppm BMP:x.bmp", nullptr, 124, 24, 0},
    {"124-byte 8 bit", "convert grad.ppm -type Palette -colors 200 -compress None BMP:x.bmp", nullptr, 124, 8, 0},
    {"124-byte 16 bit 565", "convert in.ppm -define bmp:subtype=RGB565 BMP:x.bmp", nullptr, 124, 16, 3},
    {"124-byte 16 bit 555", "convert in.ppm -define bmp:subtype=RGB555 BMP:x.bmp", nullptr, 124, 16, 3},
    {"124-byte 32 bit bit fields", "convert in.ppm -alpha on BMP:x.bmp", nullptr, 124, 32, 3},
    {"108-byte", "convert in.ppm -define bmp:format=bmp4 -define bmp:subtype=RGB565 BMP:x.bmp",
     [](const Bytes &b) { return ShortenV5(b, 108); }, 108, 16, 3},
    {"56-byte", "convert in.ppm -alpha on BMP:x.bmp", [](const Bytes &b) { return ShortenV5(b, 56); }, 56, 32, 3},
    {"52-byte", "convert in.ppm -define bmp:subtype=RGB565 BMP:x.bmp", [](const Bytes &b) { return ShortenV5(b, 52); },
     52, 16, 3},
    {"40-byte bit fields", "convert in.ppm -define bmp:subtype=RGB565 BMP:x.bmp", InfoBitFieldsFromV5, 40, 16, 3},
    {"64-byte", "convert grad.ppm -type Palette -compress None BMP3:x.bmp", Os2Header64, 64, 8, 0, true},
    {"offset behind the table", "convert in.ppm -type Palette BMP3:x.bmp", GapBeforeRows, 40, 4, 0},
    {"RLE8 with absolute runs and a delta", "convert grad.ppm -type Palette -compress None BMP3:x.bmp",
     [](const Bytes &b) { return RleFrom(b, 8); }, 40, 8, 1},
    {"RLE4", "convert in.ppm -type Palette BMP3:x.bmp", [](const Bytes &b) { return RleFrom(b, 4); }, 40, 4, 2},
};

class RealFiles : public ::testing::TestWithParam<FileCase> {
protected:
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        // 13 x 7 in 16 colours (rows need padding at every depth) and a 40 x 30 gradient.
        Bytes ppm = {'P', '6', '\n', '1', '3', ' ', '7', '\n', '2', '5', '5', '\n'};
        const std::uint8_t colours[16][3] = {{255, 0, 0},   {0, 255, 0},     {0, 0, 255},   {255, 255, 0},
                                             {0, 0, 0},     {255, 255, 255}, {128, 64, 32}, {10, 200, 150},
                                             {90, 90, 90},  {200, 10, 90},   {30, 30, 200}, {250, 128, 0},
                                             {0, 128, 128}, {128, 0, 128},   {60, 160, 60}, {220, 220, 220}};
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 13; ++x)
                for (int c = 0; c < 3; ++c)
                    ppm.push_back(colours[(x * 3 + y * 5 + x / 4) % 16][c]);
        WriteAll(s_dir->filePath("in.ppm"), ppm);
        s_tools = Shell(s_dir->path(), "convert -size 40x30 gradient:red-blue -depth 8 grad.ppm && ppmtobmp -version");
    }
    static void TearDownTestSuite() { delete s_dir; }

    static QTemporaryDir *s_dir;
    static bool s_tools;
};
QTemporaryDir *RealFiles::s_dir = nullptr;
bool RealFiles::s_tools = false;

// An RGB32 canvas takes the picture's pixels directly; an ARGB32 one goes through Qt's drawing.
QImage Paint(const PackedDib &dib, int w, int h, const QRect &clip, const QPoint &scroll,
             QImage::Format format = QImage::Format_RGB32)
{
    QImage img(w, h, format);
    img.fill(kBackground);
    QPainter p(&img);
    p.setClipRect(clip);
    p.translate(-scroll);
    const DibRect all{0, 0, std::int16_t(w), std::int16_t(h)};
    EXPECT_EQ(PaintPackedDib(p, all, dib, all), h);
    return img;
}

TEST_P(RealFiles, PaintsAsTheWriterDecodes)
{
    ASSERT_TRUE(s_tools) << "ImageMagick and netpbm are needed (deps/debian-packages.txt)";
    const FileCase &c = GetParam();
    const QString dir = s_dir->filePath(QString::number(qHash(QString(c.name))));
    ASSERT_TRUE(QDir().mkpath(dir));
    ASSERT_TRUE(Shell(s_dir->path(), QString("cd '%1' && cp ../in.ppm ../grad.ppm . && %2").arg(dir, c.command)));
    Bytes file = ReadAll(dir + "/x.bmp");
    if (c.referenceBeforeRewrite) {
        ASSERT_TRUE(Shell(dir, "convert x.bmp -depth 8 ref.ppm"));
    }
    if (c.rewrite) {
        file = c.rewrite(file);
        WriteAll(dir + "/x.bmp", file);
    }
    if (!c.referenceBeforeRewrite) {
        ASSERT_TRUE(Shell(dir, "convert x.bmp -depth 8 ref.ppm"));
    }
    const auto want = ReadPpm(dir + "/ref.ppm");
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
    for (char ch : std::string(param.param.name))
        n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return n;
});

} // namespace
