#pragma once

// A DIB reduced by a whole factor for viewing, each screen pixel the average of the factor x
// factor picture pixels it covers, kept in tiles of a bounded store: scrolling reduces each part
// once, and the store never holds more than its limit (never a full-size copy). The view owns
// one and clears it whenever its picture changes; PaintDibZoomed draws through it.

#include <QImage>
#include <QPainter>

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <span>
#include <tuple>
#include <vector>

namespace gdi {

class ReducedDibCache {
public:
    static constexpr int kTile = 256; // screen pixels each way
    explicit ReducedDibCache(std::size_t byteLimit = std::size_t(32) << 20);

    // Paints the DIB reduced by factor (2 or more) with its top-left corner at origin (the
    // painter's logical coordinates), only the tiles the painter can reach. Gives the picture's
    // lines, or 0 when the header is refused.
    int Paint(QPainter &painter, QPoint origin, int factor, std::span<const std::uint8_t> bits,
              std::span<const std::uint8_t> info);

    void Clear();
    std::size_t Bytes() const { return m_bytes; }
    std::size_t ByteLimit() const { return m_limit; }

private:
    using Key = std::tuple<int, int, int>; // factor, tile column, tile row
    struct Entry {
        Key key;
        QImage image;
    };

    const QImage &Tile(const Key &key, std::span<const std::uint8_t> bits, std::span<const std::uint8_t> info,
                       int width, int height);
    // Forgets everything when the picture is not the one the tiles were made from.
    void Follow(std::span<const std::uint8_t> bits, std::span<const std::uint8_t> info);

    std::size_t m_limit;
    std::size_t m_bytes = 0;
    std::list<Entry> m_entries; // most recently used first
    std::map<Key, std::list<Entry>::iterator> m_index;
    const std::uint8_t *m_bitsData = nullptr;
    std::size_t m_bitsSize = 0;
    std::vector<std::uint8_t> m_info;
};

} // namespace gdi
