#include "PixvalDoc.h"
#include "PixvalView.h"
#include "Resources.h"
#include "ViewTestPictures.h"

#include "clipboard/Clipboard.h"
#include "framework/testing/ScriptedPrompts.h"
#include "tests/support/AvailableMemory.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QSet>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

using viewtest::BmpFile;
using viewtest::DibBytes;
using viewtest::PngClaiming;
using viewtest::ToPackedDib;

QByteArray Png(QColor colour, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    // QBuffer writes into the array it is given, so bytes holds the encoded file once save() has
    // returned.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// An empty array leaves its format out altogether, so Offer({}, {}) replaces the clipboard
// contents with data that has no formats.
void Offer(const QByteArray &bmp, const QByteArray &png)
{
    auto *mime = new QMimeData;
    if (!bmp.isEmpty())
        mime->setData(QStringLiteral("image/bmp"), bmp);
    if (!png.isEmpty())
        mime->setData(QStringLiteral("image/png"), png);
    // The clipboard takes ownership of mime, so it must not be deleted here. Processing events
    // delivers pending notifications before the caller queries or sends a command.
    QGuiApplication::clipboard()->setMimeData(mime);
    QApplication::processEvents();
}

QByteArray PictureBytes(const PackedDib &dib, std::size_t count)
{
    // The count is clamped to the block, so a block that is too short gives a shorter array and a
    // failed comparison, not a read past its end. The bytes are copied, so the result stays valid
    // after the picture is replaced.
    return QByteArray(reinterpret_cast<const char *>(dib.Data()), qsizetype(std::min(count, dib.Size())));
}

class ClipboardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterPixvalResources();
        StartClipboardWatch();
        m_doc.SetTitle(QStringLiteral("PLOT.BMP"));
        m_doc.AddView(&m_view);
        m_view.resize(200, 150);
        m_doc.m_picture = ToPackedDib(DibBytes(40, 30, 8, 7));
        m_doc.PreparePicture();
        m_doc.m_points.Clear();
        m_doc.m_points.Append(1, 2, PixelPoint{3, 4});
        m_doc.SetModifiedFlag(false);
        m_view.OnInitialUpdate();
    }
    void TearDown() override
    {
        m_doc.RemoveView(&m_view);
        QGuiApplication::clipboard()->clear();
        QApplication::processEvents();
    }

    bool Enabled(UINT id)
    {
        CCmdUI ui(id);
        // The query goes through the view's command routing. An id that nobody handles fails here
        // and is not mistaken for a disabled command.
        EXPECT_TRUE(m_view.OnCmdMsg(id, &ui));
        return ui.m_bEnabled;
    }

    // What a paste that went through leaves: the points gone, modified, the origin prompt, the
    // scroll range of the new picture, the title of the last opened file.
    void ExpectPasted(QSize size)
    {
        EXPECT_TRUE(m_doc.m_points.XValues().empty() && m_doc.m_points.PixelPoints().empty());
        EXPECT_TRUE(m_doc.IsModified());
        ASSERT_NE(m_view.Prompt(), nullptr);
        EXPECT_EQ(m_view.Prompt()->Prompt(),
                  QStringLiteral("Click with the RIGHT mouse button on the origin of your plot."));
        EXPECT_EQ(m_view.GetTotalSize(), size);
        EXPECT_EQ(m_doc.GetTitle(), QStringLiteral("PLOT.BMP"));
    }

    CPixvalDoc m_doc;
    CPixvalView m_view;
};

TEST_F(ClipboardTest, PasteIsEnabledByTheOfferedFormats)
{
    const QByteArray bmp = BmpFile(DibBytes(3, 2, 24));
    const QByteArray png = Png(Qt::red, {3, 2});
    struct Case {
        const char *name;
        QByteArray bmp, png;
        bool enabled;
    };
    for (const Case &c : {Case{"bmp", bmp, {}, true}, Case{"png", {}, png, true}, Case{"both", bmp, png, true},
                          Case{"neither", {}, {}, false}}) {
        SCOPED_TRACE(c.name);
        Offer(c.bmp, c.png);
        EXPECT_EQ(Enabled(ID_EDIT_PASTE), c.enabled);
    }
    // Text replaces the last offer: the clipboard is not empty, yet Paste must be disabled because
    // neither picture format is there.
    auto *text = new QMimeData;
    text->setText(QStringLiteral("1  2"));
    QGuiApplication::clipboard()->setMimeData(text);
    QApplication::processEvents();
    EXPECT_FALSE(Enabled(ID_EDIT_PASTE));
}

TEST_F(ClipboardTest, CopyIsEnabledExactlyWhileThereIsAPicture)
{
    EXPECT_TRUE(Enabled(ID_EDIT_COPY));
    m_doc.m_picture.Reset();
    EXPECT_FALSE(Enabled(ID_EDIT_COPY));
}

TEST_F(ClipboardTest, PasteTakesTheDeviceIndependentBitmapFirst)
{
    const QByteArray dib = DibBytes(5, 3, 24, 0x40);
    // The two offers differ in size, 5 by 3 against 9 by 9, so the resulting size also shows which
    // one was taken.
    Offer(BmpFile(dib), Png(Qt::red, {9, 9}));
    m_view.SendCommand(ID_EDIT_PASTE);
    ASSERT_FALSE(m_doc.m_picture.IsEmpty());
    // A byte-for-byte match means the 24-bit block is kept as it came, without reduction to 8
    // bits, and no palette is made for it.
    EXPECT_EQ(PictureBytes(m_doc.m_picture, std::size_t(dib.size())), dib);
    EXPECT_EQ(m_doc.m_picturePalette, nullptr);
    ExpectPasted({5, 3});
}

// A screenshot of a line plot: white, grey axes, and lines in a plotting program's colours,
// antialiased against white (a few dozen colours in all).
QImage LinePlot()
{
    QImage image(160, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(128, 128, 128), 1));
    p.drawLine(10, 90, 150, 90);
    p.drawLine(10, 10, 10, 90);
    p.setPen(QPen(QColor(31, 119, 180), 2));
    p.drawLine(10, 80, 150, 20);
    p.setPen(QPen(QColor(255, 127, 14), 2));
    p.drawLine(10, 30, 150, 70);
    return image;
}

// Every pixel a step between two colours: more than 256 colours, all on one line.
QImage Gradient()
{
    QImage image(1024, 8, QImage::Format_RGB32);
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            image.setPixel(x, y, qRgb(20 + x * 210 / 1023, 40 + x * 80 / 1023, 200 - x * 170 / 1023));
    return image;
}

// Smooth shading in all three channels with fine texture, as a photograph has.
QImage PhotoLike()
{
    QImage image(320, 240, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y,
                           qRgb((x * 255 / 319 + (y * 13) % 17) % 256, y * 255 / 239, (x + y) * 255 / 558 ^ (x % 5)));
    return image;
}

QByteArray PngOf(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QSet<QRgb> ColoursOf(const QImage &image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    return colours;
}

double MeanDifference(const QImage &a, const QImage &b)
{
    double total = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            total += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return total / (3.0 * a.width() * a.height());
}

TEST_F(ClipboardTest, OtherPicturesKeepTheirColoursThroughPasteAndCopy)
{
    struct Case {
        const char *name;
        QImage image;
        bool exact;           // at most 256 colours: each kept exactly
        double maxDifference; // otherwise the mean difference per channel allowed; < 0: printed only
    };
    const Case cases[] = {
        {"line plot", LinePlot(), true, 0},
        {"gradient between two colours", Gradient(), false, 3},
        {"photo-like", PhotoLike(), false, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(ColoursOf(c.image).size() <= 256, c.exact);
        Offer({}, PngOf(c.image));
        m_view.SendCommand(ID_EDIT_PASTE);
        ASSERT_FALSE(m_doc.m_picture.IsEmpty());
        const std::uint8_t *h = m_doc.m_picture.Data();
        EXPECT_EQ(PackedDibBitCount(h), 8);
        if (c.exact)
            EXPECT_EQ(PackedDibColorCount(h), ColoursOf(c.image).size());
        else // chosen from the picture: fewer when its colours fill fewer boxes
            EXPECT_TRUE(PackedDibColorCount(h) > 16 && PackedDibColorCount(h) <= 256) << PackedDibColorCount(h);
        EXPECT_NE(m_doc.m_picturePalette, nullptr);
        ExpectPasted(c.image.size());

        // Back out through Copy Bitmap, as another program would take it: the BMP and the PNG.
        m_view.SendCommand(ID_EDIT_COPY);
        QApplication::processEvents();
        const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
        ASSERT_NE(mime, nullptr);
        const QImage viaBmp =
            QImage::fromData(mime->data(QStringLiteral("image/bmp")), "BMP").convertToFormat(QImage::Format_RGB32);
        const QImage viaPng =
            QImage::fromData(mime->data(QStringLiteral("image/png")), "PNG").convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(viaBmp.size(), c.image.size());
        EXPECT_TRUE(viaPng == viaBmp);
        const double mean = MeanDifference(c.image, viaBmp);
        if (c.exact) {
            EXPECT_TRUE(viaBmp == c.image.convertToFormat(QImage::Format_RGB32));
            EXPECT_TRUE(ColoursOf(viaBmp).contains(qRgb(31, 119, 180)));
            EXPECT_TRUE(ColoursOf(viaBmp).contains(qRgb(255, 127, 14)));
        } else if (c.maxDifference >= 0) {
            EXPECT_LE(mean, c.maxDifference);
        }
        std::printf("%s: %lld colours, mean difference per channel after paste and copy %.2f\n", c.name,
                    static_cast<long long>(ColoursOf(c.image).size()), mean);
        m_doc.SetModifiedFlag(false);
    }
}

// A JPEG file as a camera writes it: the pixels as the sensor lay, an EXIF orientation saying how
// to turn them.
QByteArray JpegWithOrientation(const QImage &image, int orientation)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 100);
    const char tiff[] = {'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0, 0x12, 0x01, 3, 0, 1, 0, 0, 0, char(orientation),
                         0,   0,   0,  0, 0, 0, 0};
    const QByteArray exif = QByteArray("Exif\0\0", 6) + QByteArray(tiff, sizeof tiff);
    const QByteArray segment = QByteArray("\xff\xe1", 2) + char((exif.size() + 2) >> 8) + char(exif.size() + 2) + exif;
    return jpeg.insert(2, segment);
}

// A picture file on the clipboard is shown as Load Bitmap shows the same file: turned upright.
TEST_F(ClipboardTest, APastedJpegIsTurnedAsItsOrientationSays)
{
    QImage sensor(40, 20, QImage::Format_RGB32); // red left, blue right
    sensor.fill(Qt::blue);
    QPainter(&sensor).fillRect(0, 0, 20, 20, Qt::red);
    struct Case {
        int orientation;
        QSize size;
        QPoint red; // where the red half lies after turning
    };
    const Case cases[] = {
        {1, {40, 20}, {5, 10}},
        {3, {40, 20}, {35, 10}},
        {6, {20, 40}, {10, 5}}, // a quarter turn clockwise
        {8, {20, 40}, {10, 35}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.orientation);
        SetUp();
        auto *mime = new QMimeData;
        mime->setData(QStringLiteral("image/jpeg"), JpegWithOrientation(sensor, c.orientation));
        QGuiApplication::clipboard()->setMimeData(mime);
        QApplication::processEvents();
        m_view.SendCommand(ID_EDIT_PASTE);
        ASSERT_FALSE(m_doc.m_picture.IsEmpty());
        ExpectPasted(c.size);
        m_view.SendCommand(ID_EDIT_COPY);
        QApplication::processEvents();
        const QImage shown =
            QImage::fromData(QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("image/bmp")), "BMP");
        ASSERT_EQ(shown.size(), c.size);
        const QRgb red = shown.pixel(c.red);
        EXPECT_GT(qRed(red), 200);
        EXPECT_LT(qBlue(red), 60);
        m_doc.SetModifiedFlag(false);
    }
}

TEST_F(ClipboardTest, PasteWithNothingOfferedChangesNothing)
{
    Offer({}, {});
    m_view.SendCommand(ID_EDIT_PASTE);
    ASSERT_FALSE(m_doc.m_picture.IsEmpty());
    EXPECT_EQ(PackedDibWidth(m_doc.m_picture.Data()), 40);
    EXPECT_EQ(m_doc.m_points.XValues().size(), 1u);
    EXPECT_FALSE(m_doc.IsModified());
    EXPECT_EQ(m_view.Prompt(), nullptr);
}

TEST_F(ClipboardTest, CopyThenPasteGivesBackTheSameBytes)
{
    const QByteArray before = PictureBytes(m_doc.m_picture, m_doc.m_picture.Size());
    m_view.SendCommand(ID_EDIT_COPY);
    QApplication::processEvents();
    EXPECT_EQ(PictureBytes(m_doc.m_picture, m_doc.m_picture.Size()), before);
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    EXPECT_EQ(mime->formats(), (QStringList{QStringLiteral("image/bmp"), QStringLiteral("image/png")}));
    EXPECT_TRUE(Enabled(ID_EDIT_PASTE));
    m_view.SendCommand(ID_EDIT_PASTE);
    const QByteArray dib = DibBytes(40, 30, 8, 7);
    EXPECT_EQ(PictureBytes(m_doc.m_picture, std::size_t(dib.size())), dib);
    ExpectPasted({40, 30});
}

TEST_F(ClipboardTest, PasteOnAModifiedDocumentAsksFirst)
{
    m_doc.SetModifiedFlag();
    Offer(BmpFile(DibBytes(5, 5, 8)), {});
    ScriptedPrompts prompts;
    prompts.QueueMessageBoxAnswer(IDCANCEL);
    m_view.SendCommand(ID_EDIT_PASTE);
    EXPECT_EQ(prompts.MessageTexts(), QStringList{QStringLiteral("Save Changes to PLOT.BMP?")});
    ASSERT_FALSE(m_doc.m_picture.IsEmpty());
    EXPECT_EQ(PackedDibWidth(m_doc.m_picture.Data()), 40);
    EXPECT_EQ(m_doc.m_points.XValues().size(), 1u);
    EXPECT_EQ(m_view.Prompt(), nullptr);

    prompts.QueueMessageBoxAnswer(IDNO);
    m_view.SendCommand(ID_EDIT_PASTE);
    ASSERT_FALSE(m_doc.m_picture.IsEmpty());
    EXPECT_EQ(PackedDibWidth(m_doc.m_picture.Data()), 5);
    ExpectPasted({5, 5});
}

// Pictures Load Bitmap opens paste too, though they decode beyond Qt's own allocation limit (128
// or 256 MB, by version; 8200 x 8200 pixels at 4 bytes each are 269 MB), before any file was
// ever opened.
TEST_F(ClipboardTest, PastedPicturesAsLargeAsLoadedOnesArrive)
{
    ScriptedPrompts prompts;
    m_doc.SetModifiedFlag();
    prompts.QueueMessageBoxAnswer(IDNO);
    Offer({}, Png(QColor(0x1f, 0x77, 0xb4), {8200, 8200}));
    m_view.SendCommand(ID_EDIT_PASTE);
    EXPECT_EQ(prompts.MessageTexts(), QStringList{QStringLiteral("Save Changes to PLOT.BMP?")});
    ASSERT_FALSE(m_doc.m_picture.IsEmpty());
    EXPECT_EQ(m_doc.m_pictureSize, (PictureSize{8200, 8200}));
    const std::uint8_t *h = m_doc.m_picture.Data();
    ASSERT_EQ(PackedDibColorCount(h), 1);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(h + 40), 4), QByteArray("\xb4\x77\x1f\x00", 4));
    ExpectPasted({8200, 8200});
}

// A pasted picture is judged by the memory it needs before it is decoded, as an opened one: more
// than half of what is available is refused, above a gigabyte the user is asked, and either way
// the document stays as it was, not even asked to be saved.
TEST_F(ClipboardTest, PastedPicturesAreJudgedByTheMemoryTheyNeed)
{
    // 20,000 x 20,000 pixels claimed: decoded at 4 bytes a pixel, kept at one, about 1.9 GB.
    const QByteArray png = PngClaiming(Png(Qt::red, {4, 4}), 20000, 20000);
    const QString question = QStringLiteral("This picture needs 1908 MB of memory. Open it anyway?");
    struct Case {
        const char *name;
        std::uint64_t available;
        int answer;
        QStringList messages;
    };
    const Case cases[] = {
        {"refused", 2 * AvailableMemory::kGiB, 0, {QStringLiteral("DIB is too large")}},
        {"declined", 64 * AvailableMemory::kGiB, IDNO, {question}},
        // Taken: decoded, and found to hold no rows.
        {"taken", 64 * AvailableMemory::kGiB, IDYES, {question, QStringLiteral("Couldn't load DIB")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        m_doc.SetModifiedFlag();
        const AvailableMemory memory(c.available);
        ScriptedPrompts prompts;
        if (c.answer != 0)
            prompts.QueueMessageBoxAnswer(c.answer);
        Offer({}, png);
        m_view.SendCommand(ID_EDIT_PASTE);
        EXPECT_EQ(prompts.MessageTexts(), c.messages);
        ASSERT_FALSE(m_doc.m_picture.IsEmpty());
        EXPECT_EQ(PackedDibWidth(m_doc.m_picture.Data()), 40);
        EXPECT_EQ(m_doc.m_points.XValues().size(), 1u);
        EXPECT_TRUE(m_doc.IsModified());
    }
}

// A pasted picture goes through the same check as a file: too large is refused with its
// message, and the paste still ends as one (modified, prompt shown); a block the painter
// could not show is not taken at all, not even asked about, and says so.
TEST_F(ClipboardTest, PastedPicturesGoThroughTheBlockCheck)
{
    ScriptedPrompts prompts;
    Offer(BmpFile(DibBytes(40000, 1, 8)), {});
    m_view.SendCommand(ID_EDIT_PASTE);
    EXPECT_EQ(prompts.MessageTexts(), QStringList{QStringLiteral("DIB is too large")});
    EXPECT_TRUE(m_doc.m_picture.IsEmpty());
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_NE(m_view.Prompt(), nullptr);

    // The same for a picture of another format, made 8 bits on the way in, and for one whose
    // header alone says it is too large: its rows are never decoded (they are not even there).
    for (const QByteArray &png : {Png(Qt::red, {40000, 1}), PngClaiming(Png(Qt::red, {4, 4}), 40000, 40000)}) {
        SetUp();
        prompts.Clear();
        Offer({}, png);
        m_view.SendCommand(ID_EDIT_PASTE);
        EXPECT_EQ(prompts.MessageTexts(), QStringList{QStringLiteral("DIB is too large")});
        EXPECT_TRUE(m_doc.m_picture.IsEmpty());
        EXPECT_TRUE(m_doc.m_points.XValues().empty());
        EXPECT_NE(m_view.Prompt(), nullptr);
    }

    SetUp();
    m_doc.SetModifiedFlag();
    prompts.Clear();
    QByteArray cut = DibBytes(64, 64, 8);
    cut.truncate(40 + 1024 + 100); // rows the block does not hold
    Offer(BmpFile(cut), {});
    m_view.SendCommand(ID_EDIT_PASTE);
    ASSERT_EQ(prompts.MessageTexts(), QStringList{QStringLiteral("Couldn't load DIB")});
    EXPECT_EQ(prompts.MessageBoxes()[0].owner, nullptr);
    EXPECT_TRUE(prompts.MessageBoxes()[0].caption.isEmpty());
    EXPECT_EQ(prompts.MessageBoxes()[0].Icon(), MB_ICONINFORMATION);
    ASSERT_FALSE(m_doc.m_picture.IsEmpty());
    EXPECT_EQ(PackedDibWidth(m_doc.m_picture.Data()), 40);
    EXPECT_EQ(m_doc.m_points.XValues().size(), 1u);
    EXPECT_TRUE(m_doc.IsModified());

    // Offered pictures that give no block at all say so too.
    struct Offered {
        const char *name;
        QByteArray bmp;
        QByteArray png;
    };
    const Offered offers[] = {
        {"bmp without its signature", QByteArray("XY") + BmpFile(DibBytes(4, 4, 8)).mid(2), {}},
        {"bmp of a few bytes", QByteArray("BM3"), {}},
        {"png that does not decode", {}, QByteArray("\x89PNG\r\n\x1a\n") + QByteArray(64, 'x')},
    };
    for (const Offered &o : offers) {
        SCOPED_TRACE(o.name);
        SetUp();
        m_doc.SetModifiedFlag();
        prompts.Clear();
        Offer(o.bmp, o.png);
        ASSERT_TRUE(Enabled(ID_EDIT_PASTE));
        m_view.SendCommand(ID_EDIT_PASTE);
        EXPECT_EQ(prompts.MessageTexts(), QStringList{QStringLiteral("Couldn't load DIB")});
        ASSERT_FALSE(m_doc.m_picture.IsEmpty());
        EXPECT_EQ(PackedDibWidth(m_doc.m_picture.Data()), 40);
        EXPECT_EQ(m_doc.m_points.XValues().size(), 1u);
    }
}

} // namespace
