#pragma once

#include "gdi/DibFormat.h"
#include "images/PackedDib.h"

#include <array>
#include <cstdint>
#include <optional>

// Reads the pixels of a packed DIB where they lie, rows counted from the top: 1, 4 and 8 bits
// through the colour table, 16 and 32 bits plain or with bit fields, 24 bits. Compressed
// pictures are not read. Colours are 0x00RRGGBB.
class CDibPixels {
public:
    // Nothing for the empty block, a compressed picture or rows the block does not hold.
    static std::optional<CDibPixels> Open(const PackedDib &dib);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    std::uint16_t BitCount() const { return m_format.bitCount; }
    bool IsIndexed() const { return m_format.bitCount <= 8; }
    const std::array<std::uint32_t, 256> &Colors() const { return m_colors; }

    const std::uint8_t *Row(int y) const
    {
        const std::int64_t memoryRow = m_format.height < 0 ? y : m_height - 1 - y;
        return m_bits + memoryRow * std::int64_t(m_format.rowBytes);
    }
    // The colour table index of pixel x of an indexed row.
    int IndexAt(const std::uint8_t *row, int x) const
    {
        switch (m_format.bitCount) {
        case 1:
            return (row[x >> 3] >> (7 - (x & 7))) & 1;
        case 4:
            return (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF;
        default:
            return row[x];
        }
    }
    std::uint32_t RgbAt(const std::uint8_t *row, int x) const
    {
        switch (m_format.bitCount) {
        case 24: {
            const std::uint8_t *p = row + 3 * std::size_t(x);
            return (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
        }
        case 32:
            if (m_format.compression == gdi::BI_RGB) {
                const std::uint8_t *p = row + 4 * std::size_t(x);
                return (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
            }
            return FromMasks(gdi::ReadU32(row + 4 * std::size_t(x)));
        case 16:
            return FromMasks(gdi::ReadU16(row + 2 * std::size_t(x)));
        default:
            return m_colors[std::size_t(IndexAt(row, x))] & 0xFFFFFFu;
        }
    }
    std::uint32_t Rgb(int x, int y) const { return RgbAt(Row(y), x); }

private:
    std::uint32_t FromMasks(std::uint32_t pixel) const;

    gdi::DibFormat m_format;
    const std::uint8_t *m_bits = nullptr;
    int m_width = 0;
    int m_height = 0;
    std::array<std::uint32_t, 256> m_colors{};
};
