#pragma once

// The picture lines of a DIB, converted for painting on device pixels: only the columns shown,
// from the rows as they are stored (1, 4, 8, 16, 24 and 32 bits, bit fields, RLE8 and RLE4).

#include "gdi/DevicePixels.h"
#include "gdi/DibFormat.h"

#include <cstdint>
#include <span>
#include <vector>

namespace gdi {

// A channel of fewer than 8 bits widened by repeating its bits (5 bits 11000 give 11000110), as
// other decoders and Qt's own 16-bit formats do.
std::uint8_t ScaleChannel(std::uint32_t v, int bits);
// A bit-field pixel as opaque 0xFFRRGGBB.
std::uint32_t FromMasks(const DibFormat &f, std::uint32_t px);

// Colour table indices as opaque 0xFFRRGGBB through a table of 256 entries.
void ConvertIndices(const std::uint32_t *table, const std::uint8_t *indices, std::size_t count, std::uint32_t *out);

class DibRowSource : public DeviceRowSource {
public:
    // The memory rows [firstMemoryRow, firstMemoryRow + rowsHeld) are present in bits (for an RLE
    // picture, the whole stream from its first row).
    DibRowSource(const DibFormat &f, std::span<const std::uint8_t> info, std::span<const std::uint8_t> bits,
                 std::uint32_t firstMemoryRow, std::uint32_t rowsHeld);

    // The picture lines, counted from the top, the rows hold: [HeldFrom(), HeldTo()).
    std::int64_t HeldFrom() const { return m_heldFrom; }
    std::int64_t HeldTo() const { return m_heldTo; }
    // Whether the pixels are colour table indices (8 bits or fewer).
    bool Indexed() const { return m_f.bitCount <= 8; }
    const std::uint32_t *Table() const { return m_table; }

    void Prepare(std::span<const std::int64_t> xs, std::int64_t y0, std::int64_t y1) override;
    void Row(std::int64_t y, std::uint32_t *out) override;
    // None for an RLE picture: each thread would walk the stream again.
    std::unique_ptr<DeviceRowSource> Clone() const override;
    // The colour table indices of line y at the prepared columns; only for an indexed picture.
    void IndexRow(std::int64_t y, std::uint8_t *out);

private:
    const std::uint8_t *MemoryRow(std::int64_t y) const;
    // An RLE picture's lines come from a decoded band of them, decoded again when a line lies
    // outside it.
    const std::uint8_t *DecodedLine(std::int64_t y);

    const DibFormat &m_f;
    std::span<const std::uint8_t> m_bits;
    std::uint32_t m_firstMemoryRow;
    std::int64_t m_heldFrom = 0, m_heldTo = 0;
    std::uint32_t m_table[256];
    std::span<const std::int64_t> m_xs;
    std::int64_t m_y1 = 0;
    enum class Spread { Contiguous, Enlarged, Sampled } m_spread = Spread::Contiguous;
    std::vector<std::uint32_t> m_span; // the columns from the first to the last shown, converted
    std::vector<std::uint8_t> m_band;  // decoded RLE lines [m_bandFrom, m_bandTo), columns of the span
    std::int64_t m_bandFrom = 0, m_bandTo = 0;
};

} // namespace gdi
