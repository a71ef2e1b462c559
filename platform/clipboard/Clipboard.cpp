/*
 * Carries Windows-style clipboard calls over to Qt's clipboard. One shared Watch holds the open
 * flag, the names of the offered formats and the data gathered for the next hand-over. Writing has
 * a fixed order: OpenClipboard, EmptyClipboard, SetClipboardData for each format, then
 * CloseClipboard, which gives the gathered object to Qt. Reading needs the clipboard open too but
 * goes straight to QClipboard, so it does not see data still being gathered. Format queries need
 * no opening and answer from the kept names.
 */
#include "clipboard/Clipboard.h"

#include "gdi/DibFormat.h"
#include "gdi/DibPainter.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeData>
#include <QObject>
#include <QPainter>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

const QString kBmp = QStringLiteral("image/bmp");
const QString kPng = QStringLiteral("image/png");
const QString kText = QStringLiteral("text/plain");

// The DIB drawn as the program shows it, as a PNG file; empty when it cannot be drawn.
QByteArray PngOfDib(const QByteArray &dib)
{
    const auto bytes =
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t *>(dib.constData()), std::size_t(dib.size()));
    const auto format = gdi::ParseDibFormat(bytes);
    if (!format || format->width <= 0 || format->AbsHeight() == 0)
        return {};
    QImage image(format->width, int(format->AbsHeight()), QImage::Format_RGB32);
    if (image.isNull())
        return {};
    // A new QImage has undefined pixels; filling it first makes whatever the DIB leaves undrawn
    // come out white.
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image is saved.
        QPainter painter(&image);
        if (gdi::SetDIBitsToDevice(painter, 0, 0, image.width(), image.height(), 0, 0, 0, format->AbsHeight(),
                                   bytes.subspan(format->bitsOffset), bytes.first(format->bitsOffset)) == 0)
            return {};
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    return image.save(&buffer, "PNG") ? png : QByteArray();
}

// What Copy puts on the clipboard. A DIB is offered as a BMP file and, encoded only when
// another program asks for it, as a PNG of the same pixels: many programs here take no BMP.
class OfferedData : public QMimeData {
public:
    void SetDib(const QByteArray &dib, const QByteArray &file)
    {
        m_dib = dib;
        m_png.reset();
        setData(kBmp, file);
    }
    QStringList formats() const override
    {
        QStringList all = QMimeData::formats();
        if (!m_dib.isEmpty() && !all.contains(kPng))
            all << kPng;
        return all;
    }
    // Must agree with formats(): the PNG is announced from m_dib alone, before any encoding has
    // been done.
    bool hasFormat(const QString &mime) const override
    {
        return (mime == kPng && !m_dib.isEmpty()) || QMimeData::hasFormat(mime);
    }

protected:
    QVariant retrieveData(const QString &mime, QMetaType type) const override
    {
        if (mime != kPng || m_dib.isEmpty())
            return QMimeData::retrieveData(mime, type);
        // An empty result is kept as well, so a DIB that cannot be drawn is tried once, not at
        // each request. SetDib clears the kept PNG because it belongs to the former DIB.
        if (!m_png)
            m_png = PngOfDib(m_dib);
        return *m_png;
    }

private:
    QByteArray m_dib;
    mutable std::optional<QByteArray> m_png;
};

class Watch : public QObject {
public:
    Watch()
    {
        QClipboard *clipboard = QGuiApplication::clipboard();
        connect(clipboard, &QClipboard::changed, this, [this](QClipboard::Mode mode) {
            if (mode == QClipboard::Clipboard)
                Read();
        });
        // The signal reports only later changes, so what is already on the clipboard has to be
        // read here.
        Read();
    }

    // With image/bmp alone, CF_DIB is offered and CF_BITMAP is not; with image/png beside it, both
    // are, provided Qt decodes PNG.
    bool Offers(unsigned format) const
    {
        switch (format) {
        case CF_DIB:
            return m_formats.contains(kBmp);
        case CF_BITMAP:
            return !BitmapFormat().isEmpty();
        case CF_TEXT:
            return m_formats.contains(kText);
        default:
            return false;
        }
    }

    // The first picture type other than a BMP that Qt can decode.
    QString BitmapFormat() const
    {
        static const QSet<QString> decodable = [] {
            QSet<QString> s;
            for (const QByteArray &m : QImageReader::supportedMimeTypes())
                s.insert(QString::fromLatin1(m));
            return s;
        }();
        for (const QString &f : m_formats)
            if (f != kBmp && f.startsWith(QLatin1String("image/")) && decodable.contains(f))
                return f;
        if (m_formats.contains(QStringLiteral("application/x-qt-image")))
            return QStringLiteral("application/x-qt-image");
        return {};
    }

    QPointer<QObject> owner;
    bool open = false;
    // Null until EmptyClipboard is called in the current opening, which is how SetClipboardData
    // and CloseClipboard tell writing from mere reading.
    std::unique_ptr<OfferedData> pending;

private:
    void Read()
    {
        const QMimeData *data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
        m_formats = data != nullptr ? data->formats() : QStringList();
    }

    QStringList m_formats;
};

// The first call runs the constructor, which uses QGuiApplication's clipboard, so the application
// object must exist by then.
Watch &TheWatch()
{
    static Watch *watch = new Watch; // lives as long as the application's clipboard
    return *watch;
}

std::span<const std::uint8_t> Span(const QByteArray &a)
{
    return {reinterpret_cast<const std::uint8_t *>(a.constData()), std::size_t(a.size())};
}

// The file header of a DIB: its size and the offset to its rows, behind the colour table.
QByteArray FileHeader(const QByteArray &dib)
{
    QByteArray header(14, '\0');
    header[0] = 'B';
    header[1] = 'M';
    // Writes the low byte first whatever the host's byte order: 1078 (0x436) becomes 36 04 00 00.
    const auto put32 = [&](int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            header[at + i] = char(v >> (8 * i));
    };
    put32(2, quint32(14 + dib.size()));
    const auto format = gdi::ParseDibFormat(Span(dib));
    // With a bitsOffset of 1064 the rows start at 14 + 1064 = 1078. If the format cannot be
    // parsed, the DIB's first four bytes, its header size, stand in, capped so that the offset
    // stays within the file.
    quint32 offset = 14;
    if (format)
        offset += format->bitsOffset;
    else if (dib.size() >= 4)
        offset += std::min<quint32>(gdi::ReadU32(reinterpret_cast<const std::uint8_t *>(dib.constData())),
                                    quint32(dib.size()));
    put32(10, offset);
    return header;
}

// The packed DIB of a BMP file: the file header taken off, and a gap the file's offset puts
// between colour table and rows taken out when the rows fit behind it.
QByteArray PackedFromFile(const QByteArray &file)
{
    QByteArray dib = file.mid(14);
    const quint32 offBits = gdi::ReadU32(reinterpret_cast<const std::uint8_t *>(file.constData()) + 10);
    const auto format = gdi::ParseDibFormat(Span(dib));
    // offBits < 14 is tested first because the unsigned subtraction would wrap. With a bitsOffset
    // of 40 and offBits 70, the rows sit at 56 in the DIB, and the 16 bytes from 40 on are the gap
    // to remove.
    if (!format || offBits < 14 || offBits - 14 <= format->bitsOffset || offBits - 14 >= quint32(dib.size()))
        return dib;
    const quint32 rowsAt = offBits - 14;
    // If the rows would run past the end when counted from the file's offset, the DIB is left as
    // it is. RLE rows skip this test, as their length does not follow from width and height.
    if (!format->IsRle() && rowsAt + format->ImageBytes() > quint64(dib.size()))
        return dib;
    dib.remove(format->bitsOffset, rowsAt - format->bitsOffset);
    return dib;
}

} // namespace

void StartClipboardWatch() { TheWatch(); }

bool OpenClipboard(QObject *owner)
{
    Watch &w = TheWatch();
    if (w.open)
        return false;
    w.open = true;
    w.owner = owner;
    w.pending.reset();
    return true;
}

bool CloseClipboard()
{
    Watch &w = TheWatch();
    if (!w.open)
        return false;
    // Cleared before the hand-over, so that code reacting to the clipboard's change signal can
    // open it again. QClipboard takes ownership of the released object; with nothing pending, the
    // clipboard keeps its content.
    w.open = false;
    if (w.pending)
        QGuiApplication::clipboard()->setMimeData(w.pending.release(), QClipboard::Clipboard);
    return true;
}

// The system clipboard stays untouched until CloseClipboard; closing without setting data then
// leaves it empty. A second call in the same opening drops what was gathered so far.
bool EmptyClipboard()
{
    Watch &w = TheWatch();
    if (!w.open)
        return false;
    w.pending = std::make_unique<OfferedData>();
    return true;
}

bool IsClipboardFormatAvailable(unsigned format) { return TheWatch().Offers(format); }

bool SetClipboardData(unsigned format, const QByteArray &data)
{
    Watch &w = TheWatch();
    if (!w.open || !w.pending)
        return false;
    switch (format) {
    case CF_DIB:
        w.pending->SetDib(data, FileHeader(data) + data);
        return true;
    case CF_TEXT: {
        const qsizetype nul = data.indexOf('\0');
        w.pending->setText(QString::fromLatin1(nul < 0 ? data : data.left(nul)));
        return true;
    }
    default:
        return false;
    }
}

QByteArray GetClipboardData(unsigned format)
{
    Watch &w = TheWatch();
    if (!w.open)
        return {};
    const QMimeData *data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (data == nullptr)
        return {};
    switch (format) {
    case CF_DIB: {
        const QByteArray file = data->data(kBmp);
        // PackedFromFile reads four bytes at offset 10 without checking, so the 14-byte minimum
        // has to be ensured here.
        if (file.size() < 14 || !file.startsWith("BM"))
            return {};
        return PackedFromFile(file);
    }
    case CF_TEXT:
        return data->hasText() ? data->text().toLatin1() : QByteArray();
    default:
        return {};
    }
}

// The size limit and `accept` apply only to encoded pictures; one that Qt already holds decoded is
// returned whatever its size. *tooLarge is written only on a size refusal, so the caller should
// set it beforehand.
QImage GetClipboardBitmap(int largestSide, QSize *tooLarge, const std::function<bool(const QImageReader &)> &accept)
{
    Watch &w = TheWatch();
    if (!w.open)
        return {};
    const QMimeData *data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (data == nullptr)
        return {};
    const QString format = w.BitmapFormat();
    if (format.isEmpty()) {
        // The kept list may lag behind a change not yet delivered.
        return data->hasImage() && !data->hasFormat(kBmp) ? qvariant_cast<QImage>(data->imageData()) : QImage();
    }
    if (format == QLatin1String("application/x-qt-image"))
        return qvariant_cast<QImage>(data->imageData());
    // Turned as its EXIF orientation says, as every viewer shows the same file.
    QByteArray bytes = data->data(format);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    // Comes from the header, before decoding and without the EXIF turn, which does not matter as
    // both sides share one limit. A format that cannot tell its size gives -1 by -1 and passes the
    // check.
    const QSize size = reader.size();
    if (size.width() > largestSide || size.height() > largestSide) {
        if (tooLarge != nullptr)
            *tooLarge = size;
        return {};
    }
    if (accept && !accept(reader))
        return {};
    return reader.read();
}
