#pragma once
// Small pictures for the view, open and clipboard tests: packed DIBs built byte by byte and
// the bitmap files that hold them.

#include "images/PackedDib.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>
#include <cstring>
#include <vector>

namespace viewtest {

inline void Put16(std::uint8_t *p, std::uint16_t v)
{
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
}

inline void Put32(std::uint8_t *p, std::uint32_t v)
{
    Put16(p, std::uint16_t(v));
    Put16(p + 2, std::uint16_t(v >> 16));
}

// A bottom-up picture with a 40-byte header. 8 bits: a grey ramp of 256 colours, every pixel
// `index`; 24 bits: no colour table, every pixel the colour (r, g, b) given as `index` shades.
inline QByteArray DibBytes(std::int32_t width, std::int32_t height, int bits, std::uint8_t index = 255)
{
    const int colors = bits == 8 ? 256 : 0;
    const std::int32_t rowBytes = ((width * bits + 31) / 32) * 4;
    const std::int32_t rows = height < 0 ? -height : height;
    QByteArray b(40 + colors * 4 + rowBytes * rows, '\0');
    auto *p = reinterpret_cast<std::uint8_t *>(b.data());
    Put32(p, 40);
    Put32(p + 4, std::uint32_t(width));
    Put32(p + 8, std::uint32_t(height));
    Put16(p + 12, 1);
    Put16(p + 14, std::uint16_t(bits));
    Put32(p + 20, std::uint32_t(rowBytes * rows));
    for (int i = 0; i < colors; ++i) {
        p[40 + 4 * i] = p[41 + 4 * i] = p[42 + 4 * i] = std::uint8_t(i);
    }
    std::memset(p + 40 + colors * 4, index, std::size_t(rowBytes) * std::size_t(rows));
    return b;
}

inline PackedDib ToPackedDib(const QByteArray &bytes)
{
    PackedDib dib = PackedDib::Allocate(std::size_t(bytes.size()));
    std::memcpy(dib.Data(), bytes.constData(), std::size_t(bytes.size()));
    return dib;
}

// "BM", the file's size, reserved fields and the offset to the rows, then the picture.
inline QByteArray BmpFile(const QByteArray &dib)
{
    QByteArray file(14, '\0');
    auto *p = reinterpret_cast<std::uint8_t *>(file.data());
    p[0] = 'B';
    p[1] = 'M';
    const auto *h = reinterpret_cast<const std::uint8_t *>(dib.constData());
    const std::uint32_t bits = h[14] | (h[15] << 8);
    const std::uint32_t colors = bits <= 8 ? (1u << bits) : 0;
    Put32(p + 2, std::uint32_t(14 + dib.size()));
    Put32(p + 10, 14 + 40 + colors * 4);
    return file + dib;
}

inline bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The PNG with its header claiming the given size, the header's CRC made to match.
inline QByteArray PngClaiming(QByteArray png, quint32 width, quint32 height)
{
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = char(width >> (24 - 8 * i));
        png[20 + i] = char(height >> (24 - 8 * i));
    }
    quint32 crc = 0xFFFFFFFFu;
    for (int i = 12; i < 29; ++i) {
        crc ^= quint8(png[i]);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    crc ^= 0xFFFFFFFFu;
    for (int i = 0; i < 4; ++i)
        png[29 + i] = char(crc >> (24 - 8 * i));
    return png;
}

} // namespace viewtest
