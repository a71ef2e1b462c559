#pragma once

// What the PNG and JPEG decoder tests share: pictures made by a shell script (ImageMagick) in a
// directory of their own, the decoded picture's pixels, and decoding bytes as a file would be.

#include "images/ByteSource.h"
#include "images/PackedDib.h"
#include "images/PictureFault.h"
#include "images/SourceDevice.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>

namespace decodertest {

// Runs the script once in a fresh directory; ok when it succeeded, log holds its output.
class MadeFiles {
public:
    explicit MadeFiles(const char *script)
    {
        QProcess p;
        p.setWorkingDirectory(m_dir.path());
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("sh"), {QStringLiteral("-c"), QString::fromLatin1(script)});
        ok =
            m_dir.isValid() && p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        log = QString::fromLocal8Bit(p.readAll()).toStdString();
    }
    QString Path(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    QByteArray Bytes(const char *name) const
    {
        QFile f(Path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // ImageMagick's decoding of a picture, as a PPM the script wrote.
    QImage Reference(const char *name) const { return QImage(Path(name)).convertToFormat(QImage::Format_RGB32); }

    bool ok = false;
    std::string log;

private:
    QTemporaryDir m_dir;
};

// The bytes decoded as the open operation hands a file to a decoder.
template <typename Decoder>
auto DecodeBytes(const QByteArray &bytes, Decoder decode)
{
    MemorySource source({reinterpret_cast<const std::uint8_t *>(bytes.constData()), std::size_t(bytes.size())});
    SourceDevice device(source);
    return decode(device);
}

// The colour of the picture's pixel, counted from the top left.
inline QRgb DibPixel(const PackedDib &dib, int x, int y)
{
    const std::uint8_t *h = dib.Data();
    const int bits = PackedDibBitCount(h);
    const std::size_t row = std::size_t(PackedDibRowBytes(PackedDibWidth(h), std::uint16_t(bits))) *
                            std::size_t(PackedDibHeight(h) - 1 - y);
    const std::uint8_t *p = PackedDibBits(h) + row;
    if (bits == 8) {
        const std::uint8_t *e = h + 40 + 4 * std::size_t(p[x]);
        return qRgb(e[2], e[1], e[0]);
    }
    p += 3 * std::size_t(x);
    return qRgb(p[2], p[1], p[0]);
}

// The largest difference of a channel between the picture and the image; 256 when their sizes
// differ.
inline int LargestDifference(const PackedDib &dib, const QImage &image)
{
    if (dib.IsEmpty() || PackedDibWidth(dib.Data()) != image.width() || PackedDibHeight(dib.Data()) != image.height())
        return 256;
    int largest = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = DibPixel(dib, x, y), q = image.pixel(x, y);
            largest = std::max(
                {largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

} // namespace decodertest
