/*
 * Turns the stored rows of a DIB into picture lines counted from the top, as opaque 0xFFRRGGBB
 * pixels or colour table indices. The constructor works out which lines the rows cover and reads
 * the colour table; Prepare then fixes the columns wanted and has to run before Row or IndexRow.
 * Uncompressed rows are read in place, while RLE lines come from a band of decoded indices
 * refilled on demand. The format, the rows and the prepared columns are only referred to, so they
 * must outlive their use here.
 */
#include "gdi/DibRowSource.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <cstring>

namespace gdi {

namespace {

// Decoded RLE lines held at once, in pixels: a few megabytes whatever the area.
constexpr std::size_t kBandPixels = std::size_t(1) << 24;

// Whole bytes of a 1-bit row, eight pixels each: gives the pixels written.
std::uint32_t Expand1(const std::uint32_t *table, const std::uint8_t *bytes, std::uint32_t count, std::uint32_t *out)
{
#if defined(__SSE2__)
    // Each lane tests one bit of the same byte: the compare gives all ones where the bit is set,
    // which picks table[1], and zeros where it is clear, which picks table[0]. The leftmost pixel
    // is the top bit, so 0xA0 gives entries 1, 0, 1, 0 and then entry 0 four times.
    const __m128i zero = _mm_set1_epi32(int(table[0])), one = _mm_set1_epi32(int(table[1]));
    const __m128i high = _mm_setr_epi32(0x80, 0x40, 0x20, 0x10), low = _mm_setr_epi32(8, 4, 2, 1);
    for (std::uint32_t k = 0; k < count; ++k) {
        const __m128i b = _mm_set1_epi32(bytes[k]);
        const __m128i h = _mm_cmpeq_epi32(_mm_and_si128(b, high), high);
        const __m128i l = _mm_cmpeq_epi32(_mm_and_si128(b, low), low);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + 8 * k),
                         _mm_or_si128(_mm_and_si128(h, one), _mm_andnot_si128(h, zero)));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + 8 * k + 4),
                         _mm_or_si128(_mm_and_si128(l, one), _mm_andnot_si128(l, zero)));
    }
#else
    for (std::uint32_t k = 0; k < count; ++k)
        for (int j = 0; j < 8; ++j)
            out[8 * k + std::uint32_t(j)] = table[(bytes[k] >> (7 - j)) & 1];
#endif
    return 8 * count;
}

#if defined(__x86_64__) || defined(__i386__)
// Four 24-bit pixels a shuffle; sixteen bytes are loaded for twelve, so it stops six pixels
// before the row's end and leaves the rest to the caller.
__attribute__((target("ssse3"))) std::uint32_t Widen24Shuffled(const std::uint8_t *p, std::uint32_t width,
                                                               std::uint32_t *out)
{
    const __m128i order = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m128i opaque = _mm_set1_epi32(int(0xFF000000u));
    std::uint32_t i = 0;
    // A load at pixel i reads bytes 3 * i to 3 * i + 15, so 6 pixels must remain (18 bytes; 5
    // would be only 15). A width of 10 is done at i = 0 and 4, and 8 is returned with two pixels
    // left.
    for (; i + 6 <= width; i += 4, p += 12) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + i), _mm_or_si128(_mm_shuffle_epi8(v, order), opaque));
    }
    return i;
}
#endif

// The first pixels of a 24-bit row, as many as the processor converts at once: gives how many.
std::uint32_t Widen24(const std::uint8_t *p, std::uint32_t width, std::uint32_t *out)
{
#if defined(__x86_64__) || defined(__i386__)
    // The processor is asked once, at the first call; without the shuffle, the 0 returned below
    // leaves the whole row to the caller's loop.
    static const bool shuffles = __builtin_cpu_supports("ssse3");
    if (shuffles)
        return Widen24Shuffled(p, width, out);
#endif
    (void)p;
    (void)width;
    (void)out;
    return 0;
}

// The pixels [left, left + width) of one uncompressed row as opaque 0xFFRRGGBB.
void ConvertRow(const DibFormat &f, const std::uint32_t *__restrict table, const std::uint8_t *__restrict row,
                std::uint32_t left, std::uint32_t width, std::uint32_t *__restrict out)
{
    if (f.bitCount == 8) {
        ConvertIndices(table, row + left, width, out);
        return;
    }
    switch (f.bitCount) {
    case 1: {
        // Single pixels up to a byte boundary, then whole bytes, then the rest. From left 5 with
        // width 20: pixels 5 to 7, two bytes for 16 pixels, and one last pixel at x = 24.
        std::uint32_t i = 0, x = left;
        for (; i < width && (x & 7) != 0; ++i, ++x)
            out[i] = table[(row[x >> 3] >> (7 - (x & 7))) & 1];
        i += Expand1(table, row + (x >> 3), (width - i) / 8, out + i);
        x = left + i;
        for (; i < width; ++i, ++x)
            out[i] = table[(row[x >> 3] >> (7 - (x & 7))) & 1];
        break;
    }
    case 4:
        for (std::uint32_t i = 0, x = left; i < width; ++i, ++x)
            out[i] = table[(x & 1) ? row[x >> 1] & 15 : row[x >> 1] >> 4];
        break;
    case 16:
        for (std::uint32_t i = 0, x = left; i < width; ++i, ++x)
            out[i] = FromMasks(f, ReadU16(row + 2 * std::size_t(x)));
        break;
    case 24: {
        // Four bytes at a time but for the last pixel, whose fourth byte may lie past the rows.
        const std::uint8_t *p = row + 3 * std::size_t(left);
        std::uint32_t i = Widen24(p, width, out);
        p += 3 * std::size_t(i);
        // The fourth byte is the first of the next pixel; on a little-endian machine it lands in
        // the top byte, where the OR with 0xFF000000 hides it.
        for (; i + 1 < width; ++i, p += 3) {
            std::uint32_t v;
            std::memcpy(&v, p, 4);
            out[i] = 0xFF000000u | v;
        }
        if (i < width)
            out[i] = 0xFF000000u | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
        break;
    }
    default:
        if (f.compression == BI_RGB) {
            for (std::uint32_t i = 0; i < width; ++i)
                out[i] = 0xFF000000u | (ReadU32(row + 4 * std::size_t(left + i)) & 0xFFFFFFu);
        } else {
            for (std::uint32_t i = 0; i < width; ++i)
                out[i] = FromMasks(f, ReadU32(row + 4 * std::size_t(left + i)));
        }
        break;
    }
}

// The colour table index of pixel x of an uncompressed row of 1, 4 or 8 bits.
std::uint8_t IndexAt(const DibFormat &f, const std::uint8_t *row, std::int64_t x)
{
    switch (f.bitCount) {
    case 1:
        return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4:
        return (x & 1) ? row[x >> 1] & 15 : row[x >> 1] >> 4;
    default:
        return row[x];
    }
}

// The pixels at the columns xs of one uncompressed row, each read on its own.
void SampleRow(const DibFormat &f, const std::uint32_t *__restrict table, const std::uint8_t *__restrict row,
               std::span<const std::int64_t> xs, std::uint32_t *__restrict out)
{
    const std::size_t n = xs.size();
    switch (f.bitCount) {
    case 1:
    case 4:
        for (std::size_t i = 0; i < n; ++i)
            out[i] = table[IndexAt(f, row, xs[i])];
        break;
    case 8:
        for (std::size_t i = 0; i < n; ++i)
            out[i] = table[row[xs[i]]];
        break;
    case 16:
        for (std::size_t i = 0; i < n; ++i)
            out[i] = FromMasks(f, ReadU16(row + 2 * xs[i]));
        break;
    case 24:
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint8_t *p = row + 3 * xs[i];
            out[i] = 0xFF000000u | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
        }
        break;
    default:
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint32_t px = ReadU32(row + 4 * xs[i]);
            out[i] = f.compression == BI_RGB ? 0xFF000000u | (px & 0xFFFFFFu) : FromMasks(f, px);
        }
        break;
    }
}

// The colours of every pair of indices, the first in the low half: one look-up for two pixels.
// Built again only when the colour table changes.
const std::uint64_t *PairTable(const std::uint32_t *table)
{
    // One table per thread, so row sources on different threads do not overwrite each other's; it
    // takes 512 KiB. builtFrom notices a changed table by its contents, not its address, so table
    // must have all 256 entries.
    thread_local std::vector<std::uint64_t> pairs;
    thread_local std::uint32_t builtFrom[256];
    if (pairs.empty() || std::memcmp(builtFrom, table, sizeof builtFrom) != 0) {
        pairs.resize(65536);
        for (std::uint32_t b = 0; b < 256; ++b)
            for (std::uint32_t a = 0; a < 256; ++a)
                pairs[a | (b << 8)] = table[a] | (std::uint64_t(table[b]) << 32);
        std::memcpy(builtFrom, table, sizeof builtFrom);
    }
    return pairs.data();
}

} // namespace

void ConvertIndices(const std::uint32_t *table, const std::uint8_t *__restrict indices, std::size_t count,
                    std::uint32_t *__restrict out)
{
    std::size_t i = 0;
    // Short runs are not worth the pair table's check.
    if (count >= 64) {
        const std::uint64_t *pairs = PairTable(table);
        for (; i + 8 <= count; i += 8) {
            std::uint64_t k;
            // Eight indices in one read, looked up two at a time. On a little-endian machine
            // indices 3 and 7 form 0x0703, whose entry holds table[3] in its low half, so that
            // pixel is stored first.
            std::memcpy(&k, indices + i, 8);
            const std::uint64_t v[4] = {pairs[k & 0xFFFF], pairs[(k >> 16) & 0xFFFF], pairs[(k >> 32) & 0xFFFF],
                                        pairs[k >> 48]};
            std::memcpy(out + i, v, sizeof v);
        }
    }
    for (; i < count; ++i)
        out[i] = table[indices[i]];
}

std::uint8_t ScaleChannel(std::uint32_t v, int bits)
{
    if (bits <= 0)
        return 0;
    if (bits >= 8)
        return std::uint8_t(v >> (bits - 8));
    // Each turn puts another copy of the bits below the last, shifting right once fewer places
    // remain than the channel has bits. 3 bits 101 give 10100000, then 00010100, then 00000010:
    // 10110110 in all. v must be less than 1 << bits, or stray bits would get into the result.
    int pos = 8 - bits;
    std::uint32_t r = v << pos;
    while (pos > 0) {
        pos -= bits;
        r |= pos >= 0 ? v << pos : v >> -pos;
    }
    return std::uint8_t(r);
}

std::uint32_t FromMasks(const DibFormat &f, std::uint32_t px)
{
    const std::uint8_t r = ScaleChannel((px & f.red.mask) >> f.red.shift, f.red.bits);
    const std::uint8_t g = ScaleChannel((px & f.green.mask) >> f.green.shift, f.green.bits);
    const std::uint8_t b = ScaleChannel((px & f.blue.mask) >> f.blue.shift, f.blue.bits);
    return 0xFF000000u | (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | b;
}

DibRowSource::DibRowSource(const DibFormat &f, std::span<const std::uint8_t> info, std::span<const std::uint8_t> bits,
                           std::uint32_t firstMemoryRow, std::uint32_t rowsHeld)
    : m_f(f), m_bits(bits), m_firstMemoryRow(firstMemoryRow)
{
    const std::int64_t h = f.AbsHeight();
    std::int64_t held = rowsHeld;
    // A span shorter than announced counts only for the whole rows in it. RLE rows have no fixed
    // size, so there the caller's count stands.
    if (!f.IsRle() && f.rowBytes != 0)
        held = std::min<std::int64_t>(held, std::int64_t(bits.size() / f.rowBytes));
    const std::int64_t rowsEnd = std::min<std::int64_t>(h, std::int64_t(firstMemoryRow) + held);
    const std::int64_t first = std::min<std::int64_t>(h, firstMemoryRow);
    // A bottom-up DIB stores its lowest line first, so the range is mirrored: with 100 lines and
    // memory rows 20 to 49 held, the picture lines are [50, 80), against [20, 50) top-down. Rows
    // starting beyond the picture give an empty range.
    m_heldFrom = f.height < 0 ? first : h - rowsEnd;
    m_heldTo = f.height < 0 ? rowsEnd : h - first;
    ReadColorTable(info, f, m_table, 256);
}

std::unique_ptr<DeviceRowSource> DibRowSource::Clone() const
{
    if (m_f.IsRle())
        return nullptr;
    return std::make_unique<DibRowSource>(*this);
}

const std::uint8_t *DibRowSource::MemoryRow(std::int64_t y) const
{
    // y must lie in [HeldFrom(), HeldTo()), or the offset points outside the rows.
    const std::int64_t memoryRow = m_f.height < 0 ? y : std::int64_t(m_f.AbsHeight()) - 1 - y;
    return m_bits.data() + std::size_t(memoryRow - m_firstMemoryRow) * m_f.rowBytes;
}

void DibRowSource::Prepare(std::span<const std::int64_t> xs, std::int64_t y0, std::int64_t y1)
{
    (void)y0;
    m_xs = xs;
    m_y1 = y1;
    // Decoded lines cover the old columns, so a new set empties the band.
    m_bandFrom = m_bandTo = 0;
    // xs must not be empty and must ascend, as its ends give the span. Columns 5, 6, 7 span 3 for
    // 3 and are converted straight to the output; 5, 5, 6, 6 span 2 for 4, so each is converted
    // once and repeated; 0, 4, 8 span 9 for 3 and are read one by one.
    const auto span = std::size_t(xs.back() - xs.front() + 1);
    m_spread = span == xs.size() ? Spread::Contiguous : span < xs.size() ? Spread::Enlarged : Spread::Sampled;
    if (m_spread == Spread::Enlarged)
        m_span.resize(span);
}

const std::uint8_t *DibRowSource::DecodedLine(std::int64_t y)
{
    const std::int64_t x0 = m_xs.front();
    const auto columns = std::size_t(m_xs.back() - x0 + 1);
    if (y < m_bandFrom || y >= m_bandTo) {
        // At 4096 columns a band is 4096 lines; a line wider than the limit still gets a band of
        // one. The band starts at the line asked for and ends at m_y1 at the latest, so going down
        // the picture reuses it, while going back above it decodes again.
        const auto lines = std::int64_t(std::max<std::size_t>(1, kBandPixels / columns));
        m_bandFrom = y;
        m_bandTo = std::min(m_y1, y + lines);
        m_band.resize(columns * std::size_t(m_bandTo - m_bandFrom));
        // Lines [from, to) from the top are the memory rows [h - to, h - from) of a bottom-up stream.
        const std::int64_t h = m_f.AbsHeight();
        DecodeRleRows(m_bits, m_f, std::uint32_t(h - m_bandTo), std::uint32_t(m_bandTo - m_bandFrom), std::uint32_t(x0),
                      std::uint32_t(columns), m_band.data());
    }
    return m_band.data() + std::size_t(m_bandTo - 1 - y) * columns;
}

void DibRowSource::IndexRow(std::int64_t y, std::uint8_t *out)
{
    const std::size_t n = m_xs.size();
    if (m_f.IsRle()) {
        const std::uint8_t *line = DecodedLine(y);
        const std::int64_t x0 = m_xs.front();
        for (std::size_t i = 0; i < n; ++i)
            out[i] = line[m_xs[i] - x0];
        return;
    }
    const std::uint8_t *row = MemoryRow(y);
    for (std::size_t i = 0; i < n; ++i)
        out[i] = IndexAt(m_f, row, m_xs[i]);
}

void DibRowSource::Row(std::int64_t y, std::uint32_t *out)
{
    const std::size_t n = m_xs.size();
    const std::int64_t x0 = m_xs.front();
    if (m_f.IsRle()) {
        const std::uint8_t *line = DecodedLine(y);
        for (std::size_t i = 0; i < n; ++i)
            out[i] = m_table[line[m_xs[i] - x0]];
        return;
    }
    const std::uint8_t *row = MemoryRow(y);
    switch (m_spread) {
    case Spread::Contiguous:
        ConvertRow(m_f, m_table, row, std::uint32_t(x0), std::uint32_t(n), out);
        break;
    case Spread::Enlarged:
        ConvertRow(m_f, m_table, row, std::uint32_t(x0), std::uint32_t(m_span.size()), m_span.data());
        for (std::size_t i = 0; i < n; ++i)
            out[i] = m_span[std::size_t(m_xs[i] - x0)];
        break;
    case Spread::Sampled:
        SampleRow(m_f, m_table, row, m_xs, out);
        break;
    }
}

} // namespace gdi
