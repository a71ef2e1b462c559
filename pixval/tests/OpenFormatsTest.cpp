// Load Bitmap of the picture formats other programs write: files made at test time by
// ImageMagick and gnuplot, opened through the document's open operation and compared pixel for
// pixel with what ImageMagick (for PDF pages, Poppler's pdftoppm) makes of them.
#include "PixvalDoc.h"
#include "PixvalView.h"
#include "Resources.h"
#include "ViewTestPictures.h"

#include "framework/RecentFileList.h"
#include "framework/StringTable.h"
#include "framework/WinApp.h"
#include "framework/testing/ScriptedPrompts.h"
#include "images/PaintPackedDib.h"
#include "images/PictureFile.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

void PrintTo(PictureFault fault, std::ostream *os) { *os << PictureFaultText(fault); }

namespace {

using Bytes = std::vector<std::uint8_t>;
using viewtest::DibBytes;
using viewtest::PngClaiming;
using viewtest::ToPackedDib;

const QString kCouldNotLoad = QStringLiteral("Couldn't load DIB");
const QString kTooLarge = QStringLiteral("DIB is too large");

// Makes the test files once for all tests: ImageMagick's pictures, their decoding as PPM, and
// gnuplot's PDFs.
class Files {
public:
    static Files &Get()
    {
        static Files files;
        return files;
    }
    QString Path(const QString &name) const { return m_dir.filePath(name); }
    bool ok = false;
    QString log;

private:
    Files()
    {
        const char *script = R"(set -e
convert -size 61x37 gradient:'#1f77b4'-'#ff7f0e' -depth 8 g.ppm
convert g.ppm -swirl 90 photo.ppm
convert photo.ppm rgb.png
convert g.ppm -colors 40 -type Palette -depth 8 PNG8:palette.png
convert photo.ppm -colorspace Gray -depth 8 grey.png
convert -size 30x20 xc:none -fill '#d62728' -draw 'rectangle 3,3 20,15' -fill '#2ca02c80' -draw 'circle 20,10 26,10' alpha.png
convert photo.ppm -quality 92 photo.jpg
python3 - <<'PY'
import struct
# photo.jpg with an EXIF block saying "turn a quarter clockwise" (6): ImageMagick's -orient
# writes none.
tiff = b'MM' + struct.pack('>HIH', 42, 8, 1) + struct.pack('>HHIHHI', 0x0112, 3, 1, 6, 0, 0)
body = b'Exif\0\0' + tiff
d = open('photo.jpg', 'rb').read()
open('turned.jpg', 'wb').write(d[:2] + b'\xff\xe1' + struct.pack('>H', len(body) + 2) + body + d[2:])
PY
convert g.ppm -colors 32 frame1.gif
convert -delay 20 frame1.gif photo.ppm -colors 64 anim.gif
convert photo.ppm g.ppm pages.tif
convert photo.ppm -define webp:lossless=true photo.webp
for f in rgb palette grey; do convert $f.png -depth 8 $f.ref.ppm; done
convert alpha.png -background white -alpha remove -depth 8 alpha.ref.ppm
convert photo.jpg -depth 8 photo.jpg.ref.ppm
convert turned.jpg -auto-orient -depth 8 turned.ref.ppm
convert 'anim.gif[0]' -depth 8 anim.ref.ppm
convert 'pages.tif[0]' -depth 8 pages.ref.ppm
convert photo.webp -depth 8 photo.webp.ref.ppm
cat > plot.gp <<'EOF'
set terminal pdfcairo size 2in,1.5in
set output 'one.pdf'
plot sin(x) lw 2 lc rgb '#1f77b4'
set output 'three.pdf'
plot sin(x) lw 2
plot cos(x) lw 2 lc rgb '#d62728'
plot x**2 lw 2
EOF
gnuplot plot.gp
pdftoppm -r 300 -png one.pdf one.ref
pdftoppm -r 72 -f 2 -l 2 -png three.pdf three.ref
qpdf --encrypt secret secret 256 -- one.pdf locked.pdf
python3 -c "
import struct, zlib
w, h = 8200, 8200
def chunk(kind, data): return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
z = zlib.compressobj(); row = b'\\0' + bytes((0x1f, 0x77, 0xb4)) * w
idat = b''.join(z.compress(row) for _ in range(h)) + z.flush()
ihdr = struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0)
open('big.png', 'wb').write(b'\\x89PNG\\r\\n\\x1a\\n' + chunk(b'IHDR', ihdr) + chunk(b'IDAT', idat) + chunk(b'IEND', b''))
"
)";
        QProcess p;
        p.setWorkingDirectory(m_dir.path());
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("sh"), {QStringLiteral("-c"), QString::fromLatin1(script)});
        ok =
            m_dir.isValid() && p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        log = QString::fromLocal8Bit(p.readAll());
    }
    QTemporaryDir m_dir;
};

// A reference picture: ImageMagick's PPM or pdftoppm's PNG (whose file name it chose).
QImage Reference(const QString &name)
{
    QImage image(Files::Get().Path(name));
    if (image.isNull()) // pdftoppm numbers its pages: one.ref-1.png or one.ref-01.png
        for (const QString &n : QDir(Files::Get().Path(QString())).entryList({name + QStringLiteral("-*.png")}))
            image.load(Files::Get().Path(n));
    return image.convertToFormat(QImage::Format_RGB32);
}

// The document's picture as the view paints it.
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

int LargestDifference(const QImage &a, const QImage &b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max(
                {largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

QByteArray Contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class OpenFormatsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Files::Get().ok) << "ImageMagick, gnuplot, poppler-utils and qpdf are needed "
                                        "(deps/debian-packages.txt):\n"
                                     << Files::Get().log.toStdString();
        RegisterPixvalResources();
        m_app.m_appName = QStringLiteral("PIXVAL Windows Application");
        m_app.m_pRecentFileList = std::make_unique<CRecentFileList>(ID_FILE_MRU_FILE1, "Recent File List", "File%d", 4);
        m_doc.AddView(&m_view);
        Reset();
    }
    void TearDown() override { m_doc.RemoveView(&m_view); }

    // A picture and a point from before, to see what each open leaves of them.
    void Reset()
    {
        m_doc.m_picture = ToPackedDib(DibBytes(10, 10, 8));
        m_doc.PreparePicture();
        m_doc.m_xValues = {1};
        m_doc.m_yValues = {2};
        m_doc.m_pixelPoints = {PixelPoint{3, 4}};
        m_doc.SetModifiedFlag(false);
    }
    bool Unchanged() const
    {
        return !m_doc.m_picture.IsEmpty() && PackedDibWidth(m_doc.m_picture.Data()) == 10 &&
               m_doc.m_xValues.size() == 1;
    }
    bool Emptied() const { return m_doc.m_picture.IsEmpty() && m_doc.m_xValues.empty() && m_doc.m_pixelPoints.empty(); }

    QString Write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        EXPECT_TRUE(viewtest::WriteFile(path, bytes));
        return path;
    }

    QTemporaryDir m_dir;
    CWinApp m_app;
    CPixvalDoc m_doc;
    CPixvalView m_view;
};

TEST_F(OpenFormatsTest, EachFormatOpensAsItsOwnDecoderShowsIt)
{
    struct Case {
        const char *file;
        const char *reference;
        int bits;          // of the document's picture
        int tolerance = 0; // per channel, for the decoders' rounding of JPEG
    };
    const Case cases[] = {
        {"rgb.png", "rgb.ref.ppm", 24},
        {"palette.png", "palette.ref.ppm", 8},
        {"grey.png", "grey.ref.ppm", 8},
        {"alpha.png", "alpha.ref.ppm", 8, 1}, // transparency over white, blended in 16 bits there
        {"photo.jpg", "photo.jpg.ref.ppm", 24, 2},
        {"turned.jpg", "turned.ref.ppm", 24, 2}, // the EXIF orientation applied
        {"anim.gif", "anim.ref.ppm", 8},         // the first frame
        {"pages.tif", "pages.ref.ppm", 24},      // the first page
        {"photo.webp", "photo.webp.ref.ppm", 24},
        {"one.pdf", "one.ref", 24}, // a single page at 300 dots per inch, at once
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        Reset();
        ScriptedPrompts prompts;
        const QString path = Files::Get().Path(QString::fromLatin1(c.file));
        ASSERT_TRUE(m_doc.OnOpenDocument(path));
        EXPECT_TRUE(prompts.MessageBoxes().empty()) << prompts.MessageTexts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(prompts.PageDialogs().empty());
        ASSERT_FALSE(m_doc.m_picture.IsEmpty());
        EXPECT_EQ(PackedDibBitCount(m_doc.m_picture.Data()), c.bits);
        EXPECT_EQ(m_doc.m_picturePalette != nullptr, c.bits == 8);
        const QImage want = Reference(QString::fromLatin1(c.reference));
        ASSERT_FALSE(want.isNull());
        const QImage got = Painted(m_doc.m_picture);
        ASSERT_EQ(got.size(), want.size());
        EXPECT_EQ(QSize(m_doc.m_pictureSize.cx, m_doc.m_pictureSize.cy), want.size());
        EXPECT_LE(LargestDifference(got, want), c.tolerance);
        // Then as a bitmap file opens: no points, clean, the origin prompt, a recent file.
        EXPECT_TRUE(m_doc.m_xValues.empty());
        EXPECT_FALSE(m_doc.IsModified());
        ASSERT_NE(m_view.Prompt(), nullptr);
        EXPECT_EQ(m_view.Prompt()->Prompt(), AfxLoadString(IDS_PROMPT_ORIGIN));
        EXPECT_EQ(m_app.m_pRecentFileList->Paths().value(0), path);
    }
}

TEST_F(OpenFormatsTest, APdfOfSeveralPagesAsksForThePageBeforeAnythingChanges)
{
    const QString path = Files::Get().Path(QStringLiteral("three.pdf"));
    {
        ScriptedPrompts prompts;
        prompts.QueuePageCancel();
        EXPECT_FALSE(m_doc.OnOpenDocument(path));
        ASSERT_EQ(prompts.PageDialogs().size(), 1u);
        const PageChoiceRequest &asked = prompts.PageDialogs()[0];
        EXPECT_EQ(asked.pageCount, 3);
        EXPECT_EQ(asked.page, 1);
        EXPECT_EQ(asked.dpi, 300);
        EXPECT_EQ(asked.minDpi, 72);
        EXPECT_EQ(asked.maxDpi, 1200);
        EXPECT_EQ(asked.fileName, QStringLiteral("three.pdf"));
        EXPECT_TRUE(prompts.MessageBoxes().empty());
        EXPECT_TRUE(Unchanged()); // Cancel: picture and points as they were
        EXPECT_EQ(m_view.Prompt(), nullptr);
    }
    ScriptedPrompts prompts;
    prompts.QueuePageChoice({2, 72});
    ASSERT_TRUE(m_doc.OnOpenDocument(path));
    const QImage want = Reference(QStringLiteral("three.ref"));
    const QImage got = Painted(m_doc.m_picture);
    ASSERT_EQ(got.size(), want.size());
    EXPECT_EQ(got.size(), QSize(144, 108)); // 2 x 1.5 inches at 72 dots per inch
    EXPECT_EQ(LargestDifference(got, want), 0);
    EXPECT_TRUE(m_doc.m_xValues.empty());
}

// 8200 x 8200 pixels decode into 269 MB, beyond Qt's own allocation limit of 256 MB.
TEST_F(OpenFormatsTest, PicturesLargerThanQtsOwnLimitOpen)
{
    ScriptedPrompts prompts;
    ASSERT_TRUE(m_doc.OnOpenDocument(Files::Get().Path(QStringLiteral("big.png"))))
        << prompts.MessageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(m_doc.m_pictureSize, (PictureSize{8200, 8200}));
    const std::uint8_t *h = m_doc.m_picture.Data();
    ASSERT_EQ(PackedDibColorCount(h), 1);
    EXPECT_EQ(Bytes(h + 40, h + 44), (Bytes{0xb4, 0x77, 0x1f, 0}));
}

// A PNG whose header claims the given size; its CRC made to match, its pixels never there.
// A GIF of one white pixel at the top left of a logical screen of the given size.
QByteArray GifOnScreen(quint16 width, quint16 height)
{
    QByteArray gif("GIF89a");
    for (const quint16 v : {width, height})
        gif.append(char(v & 0xFF)).append(char(v >> 8));
    gif.append("\x80\x00\x00\x00\x00\x00\xff\xff\xff", 9);   // a table of two colours
    gif.append(",\x00\x00\x00\x00\x01\x00\x01\x00\x00", 10); // one pixel at 0, 0
    gif.append("\x02\x02\x44\x01\x00;", 6);                  // its code stream, the end
    return gif;
}

// A baseline JPEG whose frame header claims the given size.
QByteArray JpegClaiming(QByteArray jpeg, quint16 width, quint16 height)
{
    const qsizetype frame = jpeg.indexOf("\xff\xc0");
    if (frame < 0)
        return {};
    for (const auto &[at, v] : {std::pair{frame + 5, height}, std::pair{frame + 7, width}}) {
        jpeg[at] = char(v >> 8);
        jpeg[at + 1] = char(v & 0xFF);
    }
    return jpeg;
}

// A PDF of one empty page of the given size in points.
QByteArray PdfPage(int width, int height)
{
    const QByteArray objects[] = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + QByteArray::number(width) + " " + QByteArray::number(height) +
            "] >>",
    };
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (int i = 0; i < 3; ++i) {
        offsets << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 4\n0000000000 65535 f \n";
    for (const qsizetype o : offsets)
        pdf += QByteArray::number(o).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size 4 /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

TEST_F(OpenFormatsTest, FilesThatDoNotOpenSayWhyAndLoseNothing)
{
    const QByteArray png = Contents(Files::Get().Path(QStringLiteral("rgb.png")));
    const QByteArray jpeg = Contents(Files::Get().Path(QStringLiteral("photo.jpg")));
    ASSERT_FALSE(jpeg.isEmpty());
    const QByteArray pdf = Contents(Files::Get().Path(QStringLiteral("one.pdf")));
    const QByteArray locked = Contents(Files::Get().Path(QStringLiteral("locked.pdf")));
    ASSERT_FALSE(png.isEmpty());
    ASSERT_FALSE(pdf.isEmpty());
    ASSERT_FALSE(locked.isEmpty());
    const QString pcx = AfxLoadString(IDS_PCX_UNSUPPORTED);
    struct Case {
        const char *name;
        QByteArray bytes;
        QStringList messages;
        PictureFault why; // of the other formats' reader; None where it is not the reader asked
    };
    using F = PictureFault;
    const Case cases[] = {
        {"cut.png", png.left(png.size() / 2), {kCouldNotLoad}, F::CutShort},
        {"cut.jpg", jpeg.left(jpeg.size() / 2), {kCouldNotLoad}, F::CutShort},
        // Beyond the largest side the JPEG library itself takes: still judged by the header.
        {"huge.jpg", JpegClaiming(jpeg, 65535, 65535), {kTooLarge, kCouldNotLoad}, F::TooLarge},
        {"wide.jpg", JpegClaiming(jpeg, 32768, 8), {kTooLarge, kCouldNotLoad}, F::TooLarge},
        {"table.png", QByteArray("x,y\n1,2\n3,4\n"), {kCouldNotLoad}, F::NotDecoded},
        // Bytes that a reader guessing the format takes for a WBMP picture of 8 x 1 pixels.
        {"notes.png",
         QByteArray("\0\0\x08\x01"
                    "A",
                    5),
         {kCouldNotLoad},
         F::NotDecoded},
        {"paper.pdf", QByteArray("%PDF-1.4\nthis is not a document\n%%EOF\n"), {kCouldNotLoad}, F::NotDecoded},
        {"letter.pdf", QByteArray("Dear reader,\nthis is a letter.\n"), {kCouldNotLoad}, F::NotDecoded},
        {"locked.pdf", locked, {kCouldNotLoad}, F::Locked},
        {"cut.pdf", pdf.left(pdf.size() / 3), {kCouldNotLoad}, F::NotDecoded},
        // 7,865 points are 32,768 pixels at 300 dots per inch: refused before it is rendered.
        {"banner.pdf", PdfPage(7865, 100), {kTooLarge, kCouldNotLoad}, F::TooLarge},
        {"wide.png", PngClaiming(png, 40000, 10), {kTooLarge, kCouldNotLoad}, F::TooLarge},
        {"tall.png", PngClaiming(png, 10, 32768), {kTooLarge, kCouldNotLoad}, F::TooLarge},
        // One pixel of a frame on the largest screen a GIF can declare: the picture would be the
        // screen's size, more than any reader may allocate.
        {"screen.gif", GifOnScreen(65535, 65535), {kTooLarge, kCouldNotLoad}, F::TooLarge},
        // A PNG inside a folder named like a PCX file goes to the PCX reader, as any such path.
        {"X.PCX/plot.png", png, {pcx, kCouldNotLoad}, F::None},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        ScriptedPrompts prompts;
        const QString path = Write(QString::fromLatin1(c.name), c.bytes);
        EXPECT_FALSE(m_doc.OnOpenDocument(path));
        EXPECT_EQ(prompts.MessageTexts(), c.messages);
        if (c.why != PictureFault::None) {
            MemorySource source(
                {reinterpret_cast<const std::uint8_t *>(c.bytes.constData()), std::size_t(c.bytes.size())});
            PictureFile file(source);
            EXPECT_EQ(file.Decode().fault, c.why);
        }
        EXPECT_TRUE(prompts.PageDialogs().empty());
        EXPECT_TRUE(Emptied());
        EXPECT_EQ(m_view.Prompt(), nullptr);
        EXPECT_EQ(Contents(path), c.bytes); // the user's file as it was
        EXPECT_EQ(m_app.m_pRecentFileList->GetCount(), 0);
    }
    // Still going: the next file opens, and a page just inside the limit does.
    ScriptedPrompts prompts;
    EXPECT_TRUE(m_doc.OnOpenDocument(Files::Get().Path(QStringLiteral("rgb.png"))));
    EXPECT_TRUE(m_doc.OnOpenDocument(Write(QStringLiteral("strip.pdf"), PdfPage(7864, 10))));
    EXPECT_EQ(m_doc.m_pictureSize, (PictureSize{32767, 42}));
}

TEST_F(OpenFormatsTest, APageOfMoreThanTwoGigabytesAtFourBytesAPixelOpensWhole)
{
    // 32,767 x 16,417 pixels at 300 dots per inch: past what the renderer holds in one piece.
    ScriptedPrompts prompts;
    ASSERT_TRUE(m_doc.OnOpenDocument(Write(QStringLiteral("poster.pdf"), PdfPage(7864, 3940))));
    EXPECT_TRUE(prompts.MessageTexts().isEmpty());
    EXPECT_EQ(m_doc.m_pictureSize, (PictureSize{32767, 16417}));
}

} // namespace
