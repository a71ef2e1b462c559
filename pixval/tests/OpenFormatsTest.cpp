// Load Bitmap of the picture formats other programs write: files made at test time by
// ImageMagick and gnuplot, opened through the document's open operation and compared pixel for
// pixel with what ImageMagick (for PDF pages, Poppler's pdftoppm) makes of them.
#include "PixvalDoc.h"
#include "PdfPasswordDlg.h"
#include "PixvalView.h"
#include "Resources.h"
#include "ViewTestPictures.h"

#include "framework/RecentFileList.h"
#include "framework/StringTable.h"
#include "framework/WinApp.h"
#include "framework/testing/ScriptedPrompts.h"
#include "images/PaintPackedDib.h"
#include "images/PictureFile.h"
#include "tests/support/AvailableMemory.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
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
convert photo.ppm -quality 92 -interlace JPEG progressive.jpg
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
convert photo.ppm -quality 80 lossy.webp
convert photo.ppm photo.tif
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
qpdf --encrypt 'open sesame' owner 256 -- three.pdf userlocked.pdf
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
        m_doc.m_points.Clear();
        m_doc.m_points.Append(1, 2, PixelPoint{3, 4});
        m_doc.SetModifiedFlag(false);
    }
    bool Unchanged() const
    {
        return !m_doc.m_picture.IsEmpty() && PackedDibWidth(m_doc.m_picture.Data()) == 10 &&
               m_doc.m_points.XValues().size() == 1;
    }
    bool Emptied() const
    {
        return m_doc.m_picture.IsEmpty() && m_doc.m_points.XValues().empty() && m_doc.m_points.PixelPoints().empty();
    }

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
        EXPECT_TRUE(m_doc.m_points.XValues().empty());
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
    EXPECT_TRUE(m_doc.m_points.XValues().empty());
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

// The JPEG with its frame claiming the given size: what data it has is far too little for it.
QByteArray JpegClaiming(QByteArray jpeg, quint16 width, quint16 height)
{
    for (qsizetype at = 2; at + 9 < jpeg.size();) {
        const int marker = quint8(jpeg[at + 1]);
        if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2) {
            jpeg[at + 5] = char(height >> 8);
            jpeg[at + 6] = char(height);
            jpeg[at + 7] = char(width >> 8);
            jpeg[at + 8] = char(width);
            return jpeg;
        }
        at += 2 + (quint8(jpeg[at + 2]) << 8 | quint8(jpeg[at + 3]));
    }
    return {};
}

// An extended WebP whose canvas is the given size, holding the picture of a simple one.
QByteArray WebpOnCanvas(const QByteArray &webp, quint32 width, quint32 height)
{
    const auto le = [](quint32 v, int bytes) {
        QByteArray b;
        for (int i = 0; i < bytes; ++i)
            b.append(char(v >> (8 * i)));
        return b;
    };
    const QByteArray chunks = "VP8X" + le(10, 4) + le(0, 4) + le(width - 1, 3) + le(height - 1, 3) + webp.mid(12);
    return "RIFF" + le(quint32(chunks.size() + 4), 4) + "WEBP" + chunks;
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
    const QByteArray pdf = Contents(Files::Get().Path(QStringLiteral("one.pdf")));
    const QByteArray locked = Contents(Files::Get().Path(QStringLiteral("locked.pdf")));
    const QByteArray jpeg = Contents(Files::Get().Path(QStringLiteral("photo.jpg")));
    const QByteArray webp = Contents(Files::Get().Path(QStringLiteral("photo.webp")));
    ASSERT_FALSE(png.isEmpty());
    ASSERT_FALSE(jpeg.isEmpty());
    ASSERT_FALSE(webp.isEmpty());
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
        // Sizes the decoders themselves refuse, read from the header first.
        {"huge.jpg", JpegClaiming(jpeg, 65535, 65535), {kTooLarge, kCouldNotLoad}, F::TooLarge},
        {"canvas.webp", WebpOnCanvas(webp, 16777215, 16777215), {kTooLarge, kCouldNotLoad}, F::TooLarge},
        // A few kilobytes claiming 30,000 x 30,000 pixels: too little data for so many blocks.
        {"bomb.jpg", JpegClaiming(jpeg, 30000, 30000), {kCouldNotLoad}, F::DataCut},
        // A PNG inside a folder named like a PCX file goes to the PCX reader, as any such path.
        {"X.PCX/plot.png", png, {pcx, kCouldNotLoad}, F::None},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        ScriptedPrompts prompts;
        if (c.why == F::Locked) // its password is asked for, and not given
            prompts.QueueDialogAction([](CDialog &d) { d.EndDialog(IDCANCEL); });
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

// The question's text, and the megabytes it says.
bool IsMemoryQuestion(const QString &text, long *megabytes)
{
    static const QString head = QStringLiteral("This picture needs "),
                         tail = QStringLiteral(" MB of memory. Open it anyway?");
    if (!text.startsWith(head) || !text.endsWith(tail))
        return false;
    bool ok = false;
    *megabytes = text.mid(head.size(), text.size() - head.size() - tail.size()).toLong(&ok);
    return ok;
}

// What a picture needs (its DIB and the decoder's memory) against the memory available: more than
// half is refused, above a gigabyte the user is asked, No the default, and No leaves the document
// as it was. The pictures only claim their sizes: nothing large is decoded here.
TEST_F(OpenFormatsTest, PicturesAreJudgedByTheMemoryTheyNeedBeforeDecoding)
{
    const QByteArray png = Contents(Files::Get().Path(QStringLiteral("rgb.png")));
    const QByteArray grey = Contents(Files::Get().Path(QStringLiteral("grey.png")));
    ASSERT_FALSE(png.isEmpty());
    ASSERT_FALSE(grey.isEmpty());
    constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
    struct Case {
        const char *name;
        QByteArray bytes;
        std::uint64_t available;
        int answer;        // to the question, when one is asked
        long leastMb;      // the question's megabytes at least (the DIB alone), 0 when none is asked
        QStringList after; // the messages after the question
        bool unchanged;
    };
    // 20,000 x 20,000 pixels: a DIB of 1,144 MB at 3 bytes a pixel, or 381 MB at one (and the
    // colour one's rows at 8 bits beside it while it is decoded: 1,526 MB).
    const QByteArray large = PngClaiming(png, 20000, 20000), largeGrey = PngClaiming(grey, 20000, 20000);
    const Case cases[] = {
        {"refused.png", large, 2 * AvailableMemory::kGiB, 0, 0, {kTooLarge, kCouldNotLoad}, false},
        {"grey refused.png", largeGrey, 512 * kMiB, 0, 0, {kTooLarge, kCouldNotLoad}, false},
        // Within the memory, below a gigabyte: decoded without a word (and found cut).
        {"grey.png", largeGrey, 64 * AvailableMemory::kGiB, 0, 0, {kCouldNotLoad}, false},
        {"no.png", large, 64 * AvailableMemory::kGiB, IDNO, 1144, {}, true},
        {"yes.png", large, 64 * AvailableMemory::kGiB, IDYES, 1144, {kCouldNotLoad}, false},
        {"default.png", large, 64 * AvailableMemory::kGiB, IDCANCEL, 1144, {}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        const AvailableMemory memory(c.available);
        ScriptedPrompts prompts;
        if (c.answer != 0)
            prompts.QueueMessageBoxAnswer(c.answer);
        EXPECT_FALSE(m_doc.OnOpenDocument(Write(QString::fromLatin1(c.name), c.bytes)));
        QStringList texts = prompts.MessageTexts();
        if (c.leastMb > 0) {
            ASSERT_FALSE(texts.isEmpty());
            long megabytes = 0;
            EXPECT_TRUE(IsMemoryQuestion(texts.takeFirst(), &megabytes))
                << prompts.MessageTexts().join('|').toStdString();
            EXPECT_GE(megabytes, c.leastMb);
            EXPECT_LE(megabytes, 4 * c.leastMb);
            EXPECT_EQ(prompts.MessageBoxes()[0].type & 0xF0F, UINT(MB_YESNO | MB_DEFBUTTON2));
        }
        EXPECT_EQ(texts, c.after);
        EXPECT_EQ(Unchanged(), c.unchanged);
        EXPECT_EQ(c.unchanged, !Emptied());
    }
}

// A PDF's page is judged at the resolution chosen for it, before it is rendered.
TEST_F(OpenFormatsTest, APdfPageIsJudgedAtTheChosenResolution)
{
    const QString path = Write(QStringLiteral("posters.pdf"), PdfPage(7864, 3940));
    const QString two = m_dir.filePath(QStringLiteral("two.pdf"));
    ASSERT_EQ(QProcess::execute(QStringLiteral("qpdf"), {QStringLiteral("--empty"), QStringLiteral("--pages"), path,
                                                         path, QStringLiteral("--"), two}),
              0);
    const AvailableMemory memory(64 * AvailableMemory::kGiB);
    {
        // 32,767 x 16,417 pixels at 300 dots per inch: asked, and No keeps the document.
        ScriptedPrompts prompts;
        prompts.QueuePageChoice({2, 300});
        prompts.QueueMessageBoxAnswer(IDNO);
        EXPECT_FALSE(m_doc.OnOpenDocument(two));
        long megabytes = 0;
        ASSERT_EQ(prompts.MessageTexts().size(), 1);
        EXPECT_TRUE(IsMemoryQuestion(prompts.MessageTexts()[0], &megabytes));
        EXPECT_GE(megabytes, 32767L * 16417 * 3 >> 20);
        EXPECT_TRUE(Unchanged());
    }
    // 7,864 x 3,940 pixels at 72: rendered without a question.
    ScriptedPrompts prompts;
    prompts.QueuePageChoice({2, 72});
    ASSERT_TRUE(m_doc.OnOpenDocument(two));
    EXPECT_TRUE(prompts.MessageTexts().isEmpty());
    EXPECT_EQ(m_doc.m_pictureSize, (PictureSize{7864, 3940}));
}

// A PDF protected by a user password asks for it in its dialog, three times at most; Cancel, or
// three wrong ones, end as before, with the document's message.
TEST_F(OpenFormatsTest, AProtectedPdfAsksForItsPassword)
{
    const QString path = Files::Get().Path(QStringLiteral("userlocked.pdf"));
    struct Case {
        const char *name;
        std::vector<const char *> typed; // nullptr: Cancel
        bool opened;
    };
    const Case cases[] = {
        {"right at once", {"open sesame"}, true},
        {"right the third time", {"sesame", "", "open sesame"}, true},
        {"three wrong", {"sesame", "open", "Open Sesame"}, false},
        {"cancelled", {nullptr}, false},
        {"cancelled after a wrong one", {"sesame", nullptr}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        ScriptedPrompts prompts;
        for (const char *typed : c.typed)
            prompts.QueueDialogAction([typed](CDialog &d) {
                EXPECT_EQ(d.GetTemplateId(), IDD_PDF_PASSWORD);
                auto *edit = qobject_cast<QLineEdit *>(d.GetDlgItem(IDC_PDF_PASSWORD));
                ASSERT_NE(edit, nullptr);
                EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
                const QList<QLabel *> labels = d.findChildren<QLabel *>();
                EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](const QLabel *l) {
                    return l->text() == QStringLiteral("The PDF file is protected. Password:");
                }));
                if (typed == nullptr) {
                    d.EndDialog(IDCANCEL);
                    return;
                }
                edit->setText(QString::fromLatin1(typed));
                d.OnOK();
            });
        if (c.opened)
            prompts.QueuePageChoice({2, 72});
        EXPECT_EQ(m_doc.OnOpenDocument(path), c.opened);
        EXPECT_EQ(prompts.DialogsRun(), int(c.typed.size()));
        EXPECT_EQ(prompts.DialogsLeftOpen(), 0);
        if (c.opened) {
            // Then its pages, as any PDF of several pages.
            EXPECT_TRUE(prompts.MessageTexts().isEmpty());
            ASSERT_EQ(prompts.PageDialogs().size(), 1u);
            EXPECT_EQ(prompts.PageDialogs()[0].pageCount, 3);
            EXPECT_EQ(LargestDifference(Painted(m_doc.m_picture), Reference(QStringLiteral("three.ref"))), 0);
        } else {
            EXPECT_EQ(prompts.MessageTexts(), QStringList{kCouldNotLoad});
            EXPECT_TRUE(prompts.PageDialogs().empty());
            EXPECT_TRUE(Emptied());
        }
    }
}

// A PDF file above a gigabyte is not read at all: the reader would hold all of it.
TEST_F(OpenFormatsTest, APdfFileAboveAGigabyteIsRefusedUnread)
{
    const QString path = Write(QStringLiteral("huge.pdf"), PdfPage(100, 100));
    ASSERT_TRUE(QFile::resize(path, (qint64(1) << 30) + 1)); // sparse: nothing written
    ScriptedPrompts prompts;
    EXPECT_FALSE(m_doc.OnOpenDocument(path));
    EXPECT_EQ(prompts.MessageTexts(),
              (QStringList{QStringLiteral("The PDF file is larger than 1 GB and cannot be opened."), kCouldNotLoad}));
    EXPECT_TRUE(Emptied());
    PathSource source;
    ASSERT_EQ(source.Open(path.toStdString()), PathSource::OpenResult::Opened);
    EXPECT_EQ(PictureFile(source).Decode().fault, PictureFault::FileTooLarge);
    // Just below, the same page opens.
    ASSERT_TRUE(QFile::resize(path, qint64(1) << 30));
    EXPECT_TRUE(m_doc.OnOpenDocument(path));
}

// A picture whose data ends before its last row is no picture of the plot: refused as a cut
// bitmap file is, whichever format it is in and wherever it is cut.
TEST_F(OpenFormatsTest, CutPicturesOfEachFormatDoNotOpen)
{
    // The end marker of the format put back after the cut (the end-of-picture marker, the IEND
    // chunk, the trailer) hides the cut from the file's structure: the decoder has to notice.
    const struct {
        const char *name;
        int endBytes;
    } files[] = {{"rgb.png", 12},   {"palette.png", 12}, {"photo.jpg", 2},  {"progressive.jpg", 2},
                 {"frame1.gif", 1}, {"photo.tif", 0},    {"photo.webp", 0}, {"lossy.webp", 0}};
    for (const auto &[name, endBytes] : files) {
        const QByteArray whole = Contents(Files::Get().Path(QString::fromLatin1(name)));
        ASSERT_GT(whole.size(), 100) << name;
        std::vector<QByteArray> cuts;
        for (const double kept : {0.5, 0.75, 0.95}) {
            cuts.push_back(whole.left(qsizetype(whole.size() * kept)));
            if (endBytes > 0)
                cuts.push_back(cuts.back() + whole.right(endBytes));
        }
        for (const QByteArray &bytes : cuts) {
            SCOPED_TRACE(std::string(name) + " cut to " + std::to_string(bytes.size()) + " of " +
                         std::to_string(whole.size()) + " bytes");
            Reset();
            ScriptedPrompts prompts;
            const QString path = Write(QStringLiteral("cut-") + QString::fromLatin1(name), bytes);
            EXPECT_FALSE(m_doc.OnOpenDocument(path));
            EXPECT_EQ(prompts.MessageTexts(), QStringList{kCouldNotLoad});
            MemorySource source({reinterpret_cast<const std::uint8_t *>(bytes.constData()), std::size_t(bytes.size())});
            PictureFile file(source);
            EXPECT_EQ(file.Decode().fault, PictureFault::DataCut);
            EXPECT_TRUE(Emptied());
            EXPECT_EQ(Contents(path), bytes);
            EXPECT_FALSE(m_app.m_pRecentFileList->Paths().contains(path));
        }
        // Whole, the same file opens.
        ScriptedPrompts prompts;
        EXPECT_TRUE(m_doc.OnOpenDocument(Files::Get().Path(QString::fromLatin1(name)))) << name;
    }
}

TEST_F(OpenFormatsTest, APageOfMoreThanTwoGigabytesAtFourBytesAPixelOpensWhole)
{
    // 32,767 x 16,417 pixels at 300 dots per inch: past what the renderer holds in one piece, and
    // more than a gigabyte, so asked about first.
    const AvailableMemory memory(64 * AvailableMemory::kGiB);
    ScriptedPrompts prompts;
    prompts.QueueMessageBoxAnswer(IDYES);
    ASSERT_TRUE(m_doc.OnOpenDocument(Write(QStringLiteral("poster.pdf"), PdfPage(7864, 3940))));
    EXPECT_EQ(prompts.MessageTexts().size(), 1);
    EXPECT_EQ(m_doc.m_pictureSize, (PictureSize{32767, 16417}));
}

} // namespace
