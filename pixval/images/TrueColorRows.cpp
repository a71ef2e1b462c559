/*
 * Builds a picture from B, G, R rows, indexed at first and 24-bit once the colours no longer fit.
 * Start comes first, then Row and Commit for each row, then Finish. An empty m_trueColor means the
 * picture is still indexed, and m_y is both the next row and the number of rows committed.
 */
#include "images/TrueColorRows.h"

#include "images/NewDib.h"

#include <cstring>

bool TrueColorRows::Start(int width, int height)
{
    m_width = width;
    m_height = height;
    m_y = 0;
    m_rowBytes8 = std::size_t(PackedDibRowBytes(width, 8));
    m_rowBytes24 = std::size_t(PackedDibRowBytes(width, 24));
    m_indexed = NewPackedDib(width, height, 8, 256);
    m_row.assign(std::size_t(width) * 3, 0);
    return !m_indexed.IsEmpty();
}

std::uint8_t *TrueColorRows::Row() { return m_trueColor.IsEmpty() ? m_row.data() : TopDownRow(m_trueColor, m_y); }

bool TrueColorRows::Commit()
{
    if (m_trueColor.IsEmpty()) {
        std::uint8_t *row = TopDownRow(m_indexed, m_y);
        const std::uint8_t *p = m_row.data();
        for (int x = 0; x < m_width; ++x, p += 3) {
            // Blue goes in the low byte: B = 1, G = 2, R = 3 gives 0x030201, which Widen takes
            // apart in the same order.
            const int index = m_colors.IndexOf(QRgb(p[0]) | QRgb(p[1]) << 8 | QRgb(p[2]) << 16);
            if (index < 0) {
                if (!Widen())
                    return false;
                // Widen converts only the rows above m_y, and this one is partly mapped, so its
                // original bytes are copied whole before the buffer is released.
                std::memcpy(TopDownRow(m_trueColor, m_y), m_row.data(), m_row.size());
                m_row = {};
                break;
            }
            row[x] = std::uint8_t(index);
        }
        if (m_trueColor.IsEmpty())
            std::memset(row + m_width, 0, m_rowBytes8 - std::size_t(m_width));
    }
    if (!m_trueColor.IsEmpty()) {
        std::uint8_t *row = TopDownRow(m_trueColor, m_y);
        // A width of 5 uses 15 of 16 bytes, so one is cleared.
        std::memset(row + 3 * std::size_t(m_width), 0, m_rowBytes24 - 3 * std::size_t(m_width));
    }
    ++m_y;
    return true;
}

bool TrueColorRows::Widen()
{
    m_trueColor = NewPackedDib(m_width, m_height, 24, 0);
    if (m_trueColor.IsEmpty())
        return false;
    const std::vector<QRgb> &table = m_colors.Colors();
    for (int y = 0; y < m_y; ++y) {
        const std::uint8_t *from = TopDownRow(m_indexed, y);
        std::uint8_t *to = TopDownRow(m_trueColor, y);
        for (int x = 0; x < m_width; ++x, to += 3) {
            const QRgb c = table[from[x]];
            to[0] = std::uint8_t(c);
            to[1] = std::uint8_t(c >> 8);
            to[2] = std::uint8_t(c >> 16);
        }
        std::memset(to, 0, m_rowBytes24 - 3 * std::size_t(m_width));
    }
    m_indexed.Reset();
    return true;
}

PictureRead TrueColorRows::Finish()
{
    if (!m_trueColor.IsEmpty())
        return {std::move(m_trueColor), PictureFault::None};
    std::vector<QRgb> table = m_colors.Colors();
    if (table.empty())
        table.push_back(qRgb(255, 255, 255)); // 0 colours used would mean 256
    SetColorTable(m_indexed, table);
    return {std::move(m_indexed), PictureFault::None};
}
