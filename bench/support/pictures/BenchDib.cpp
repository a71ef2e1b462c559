/*
 * Builds packed DIBs in one block: info header, colour table, then pixel rows. Colours gives the
 * table's length both when the header is written and when BenchDibPixels steps over it, so the two
 * agree.
 */
#include "support/pictures/BenchDib.h"

#include <cstring>

namespace {

std::uint32_t Colours(std::uint16_t bits) { return bits <= 8 ? 1u << bits : 0; }

} // namespace

std::vector<std::uint8_t> DibHeader(std::int32_t width, std::int32_t height, std::uint16_t bits, DibPalette palette)
{
    const std::uint32_t colours = Colours(bits);
    std::vector<std::uint8_t> header(40 + 4 * std::size_t(colours), 0);
    std::uint8_t *h = header.data();
    // Fields not set here stay zero, which in a BITMAPINFOHEADER means uncompressed and a
    // full-length colour table.
    h[0] = 40;
    std::memcpy(h + 4, &width, 4);
    std::memcpy(h + 8, &height, 4);
    h[12] = 1;
    h[14] = std::uint8_t(bits);
    for (std::uint32_t i = 0; i < colours; ++i) {
        std::uint8_t *entry = h + 40 + 4 * i;
        if (palette == DibPalette::Grey) {
            entry[0] = entry[1] = entry[2] = std::uint8_t(i);
            continue;
        }
        // With two colours entry 1 becomes 255, so the pair spans the whole range.
        const std::uint8_t c = std::uint8_t(colours == 2 ? i * 255 : i);
        entry[0] = c;
        entry[1] = std::uint8_t(255 - c);
        entry[2] = std::uint8_t(c / 2);
    }
    return header;
}

PackedDib MakeBenchDib(std::int32_t width, std::int32_t height, std::uint16_t bits, DibPalette palette)
{
    const std::vector<std::uint8_t> header = DibHeader(width, height, bits, palette);
    const std::size_t rows = std::size_t(PackedDibRowBytes(width, bits)) * std::size_t(height);
    // The rows stay unwritten because the caller fills them.
    PackedDib dib = PackedDib::Allocate(header.size() + rows, PackedDib::Fill::Uninitialised);
    std::memcpy(dib.Data(), header.data(), header.size());
    return dib;
}

// At 8 bits the rows start at 40 + 4 * 256 = 1064.
std::uint8_t *BenchDibPixels(PackedDib &dib) { return dib.Data() + 40 + 4 * std::size_t(Colours(dib.Data()[14])); }
