/*
 * Maps an open, empty, set and close style of clipboard access onto Qt's clipboard, with one
 * shared Watch that holds the open flag, the list of offered formats and the data being gathered.
 * A writer must open, empty, set and close in that order: emptying creates the pending data, and
 * closing passes it to Qt. A reader must open too, but reads Qt's clipboard directly and so does
 * not see data still pending. Format queries need no open clipboard and answer from the kept list.
 */
#include "clipboard/Clipboard.h"

#include "gdi/DibFormat.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeData>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <memory>

namespace {

const QString kBmp = QStringLiteral("image/bmp");
const QString kText = QStringLiteral("text/plain");

class Watch : public QObject {
public:
    Watch()
    {
        QClipboard *clipboard = QGuiApplication::clipboard();
        connect(clipboard, &QClipboard::changed, this, [this](QClipboard::Mode mode) {
            if (mode == QClipboard::Clipboard)
                Read();
        });
        // The signal reports later changes only, so what is already on the clipboard is read once
        // here.
        Read();
    }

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
    // Null until EmptyClipboard runs, which is how SetClipboardData knows that the clipboard was
    // emptied since it was opened.
    std::unique_ptr<QMimeData> pending;

private:
    void Read()
    {
        const QMimeData *data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
        m_formats = data != nullptr ? data->formats() : QStringList();
    }

    QStringList m_formats;
};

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
    const auto put32 = [&](int at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            header[at + i] = char(v >> (8 * i));
    };
    put32(2, quint32(14 + dib.size()));
    const auto format = gdi::ParseDibFormat(Span(dib));
    quint32 offset = 14;
    // Without a readable format the offset falls back to the size in the DIB's first four bytes,
    // capped at the DIB's length; under four bytes it stays 14.
    if (format)
        offset += format->bitsOffset;
    else if (dib.size() >= 4)
        offset += std::min<quint32>(gdi::ReadU32(reinterpret_cast<const std::uint8_t *>(dib.constData())), quint32(dib.size()));
    put32(10, offset);
    return header;
}

// The packed DIB of a BMP file: the file header taken off, and a gap the file's offset puts
// between colour table and rows taken out when the rows fit behind it.
QByteArray PackedFromFile(const QByteArray &file)
{
    // The caller has checked that the file has at least 14 bytes, so the offset at byte 10 can be
    // read.
    QByteArray dib = file.mid(14);
    const quint32 offBits = gdi::ReadU32(reinterpret_cast<const std::uint8_t *>(file.constData()) + 10);
    const auto format = gdi::ParseDibFormat(Span(dib));
    // The test for less than 14 comes first because the subtraction is unsigned and would wrap.
    if (!format || offBits < 14 || offBits - 14 <= format->bitsOffset || offBits - 14 >= quint32(dib.size()))
        return dib;
    const quint32 rowsAt = offBits - 14;
    if (!format->IsRle() && rowsAt + format->ImageBytes() > quint64(dib.size()))
        return dib;
    // With bitsOffset 1064 and a file offset of 1080, the rows start at 1066 in the DIB, so the 2
    // bytes at 1064 are removed.
    dib.remove(format->bitsOffset, rowsAt - format->bitsOffset);
    return dib;
}

} // namespace

void StartClipboardWatch()
{
    TheWatch();
}

bool OpenClipboard(QObject *owner)
{
    Watch &w = TheWatch();
    if (w.open)
        return false;
    w.open = true;
    w.owner = owner;
    // Data left from an earlier session must not be handed over by this one.
    w.pending.reset();
    return true;
}

bool CloseClipboard()
{
    Watch &w = TheWatch();
    if (!w.open)
        return false;
    w.open = false;
    // Qt takes ownership, hence the release. Without a call to EmptyClipboard nothing is pending
    // and the clipboard keeps its content.
    if (w.pending)
        QGuiApplication::clipboard()->setMimeData(w.pending.release(), QClipboard::Clipboard);
    return true;
}

bool EmptyClipboard()
{
    Watch &w = TheWatch();
    if (!w.open)
        return false;
    w.pending = std::make_unique<QMimeData>();
    return true;
}

bool IsClipboardFormatAvailable(unsigned format)
{
    return TheWatch().Offers(format);
}

bool SetClipboardData(unsigned format, const QByteArray &data)
{
    Watch &w = TheWatch();
    if (!w.open || !w.pending)
        return false;
    switch (format) {
    case CF_DIB:
        w.pending->setData(kBmp, FileHeader(data) + data);
        return true;
    case CF_TEXT: {
        // Text stops before the first NUL, so a terminator in the caller's buffer does not end up
        // in the clipboard text.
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

QImage GetClipboardBitmap()
{
    Watch &w = TheWatch();
    if (!w.open)
        return {};
    const QMimeData *data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (data == nullptr)
        return {};
    const QString format = w.BitmapFormat();
    // A BMP is left out here as it is in BitmapFormat, because it is offered as CF_DIB.
    if (format.isEmpty()) {
        // The kept list may lag behind a change not yet delivered.
        return data->hasImage() && !data->hasFormat(kBmp) ? qvariant_cast<QImage>(data->imageData()) : QImage();
    }
    if (format == QLatin1String("application/x-qt-image"))
        return qvariant_cast<QImage>(data->imageData());
    return QImage::fromData(data->data(format));
}
