#pragma once

// A DIB shown below actual size. Each device pixel shows the picture pixel under its top-left
// corner, the one a click there gives: lines stay sharp, nothing is smoothed. Where the device
// pixels fall on every factor-th picture pixel (a whole number of picture pixels per device
// pixel, as at the scale factors 1 and 2), they are painted from a reduced copy of the whole
// picture, made once per factor and kept, so scrolling and zooming back do not read the picture
// again: 8-bit indices for pictures of up to 8 bits, else 32-bit pixels. The copies stay under
// the store's limit, but for the newest, which is kept even when it alone is larger. The view
// owns one and clears it whenever its picture changes; PaintDibZoomed draws through it.

#include <QPainter>

#include <cstddef>
#include <cstdint>
#include <list>
#include <span>
#include <vector>

namespace gdi {

class ReducedDibCache {
public:
    explicit ReducedDibCache(std::size_t byteLimit = std::size_t(32) << 20);

    // Paints the DIB at 1 / factor (factor 2 or more) with its top-left corner at origin (the
    // painter's logical coordinates), only what the painter can reach. Gives the picture's
    // lines, or 0 when the header is refused.
    int Paint(QPainter &painter, QPoint origin, int factor, std::span<const std::uint8_t> bits,
              std::span<const std::uint8_t> info);

    void Clear();
    std::size_t Bytes() const { return m_bytes; }
    std::size_t ByteLimit() const { return m_limit; }
    // The factors of the copies held, the most recently used first.
    std::vector<int> Factors() const;

    // Every factor-th pixel of every factor-th line of the picture.
    struct Copy {
        int factor = 0;
        int width = 0, height = 0;
        std::vector<std::uint8_t> indices; // pictures of up to 8 bits
        std::vector<std::uint32_t> pixels; // the others, opaque 0xFFRRGGBB
        std::uint32_t table[256] = {};
        std::size_t Bytes() const { return indices.size() + 4 * pixels.size(); }
    };

private:
    const Copy &CopyFor(int factor, std::span<const std::uint8_t> bits, std::span<const std::uint8_t> info);
    // Forgets everything when the picture is not the one the copies were made from.
    void Follow(std::span<const std::uint8_t> bits, std::span<const std::uint8_t> info);
    // Draws through an image of the area the painter can reach when its device cannot be
    // written into directly.
    int PaintThroughImage(QPainter &painter, QPoint origin, int factor, std::span<const std::uint8_t> bits,
                          std::span<const std::uint8_t> info, int width, int height);

    std::size_t m_limit;
    std::size_t m_bytes = 0;
    std::list<Copy> m_copies; // most recently used first
    const std::uint8_t *m_bitsData = nullptr;
    std::size_t m_bitsSize = 0;
    std::vector<std::uint8_t> m_info;
};

} // namespace gdi
