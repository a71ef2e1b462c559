/*
 * Checks a packed DIB's format and extent once, on opening, as the row and pixel readers do no
 * bounds checks, and scales masked channels to 8 bits.
 */
#include "extract/DibPixels.h"

namespace {

std::uint32_t Channel(std::uint32_t pixel, const gdi::ChannelMask &m)
{
    // Without this, top would be 0 and the scaling below would divide by it.
    if (m.bits == 0)
        return 0;
    const std::uint32_t v = (pixel & m.mask) >> m.shift;
    const std::uint32_t top = (1u << m.bits) - 1;
    // Narrow channels are scaled with rounding, so full stays full: of 5 bits, 31 gives 255 and 16
    // gives 132.
    return m.bits >= 8 ? v >> (m.bits - 8) : (v * 255 + top / 2) / top;
}

} // namespace

std::optional<CDibPixels> CDibPixels::Open(const PackedDib &dib)
{
    if (dib.IsEmpty())
        return std::nullopt;
    const auto format = gdi::ParseDibFormat(dib.Bytes());
    if (!format || format->IsRle() || format->width <= 0 || format->AbsHeight() == 0)
        return std::nullopt;
    // The offset is tested first, so the subtraction cannot go below zero.
    if (format->bitsOffset > dib.Size() || format->ImageBytes() > dib.Size() - format->bitsOffset)
        return std::nullopt;
    CDibPixels p;
    p.m_format = *format;
    // Not a copy: the block's memory must outlive the reader.
    p.m_bits = dib.Data() + format->bitsOffset;
    p.m_width = format->width;
    p.m_height = int(format->AbsHeight());
    if (format->bitCount <= 8)
        gdi::ReadColorTable(dib.Bytes(), *format, p.m_colors.data(), p.m_colors.size());
    return p;
}

std::uint32_t CDibPixels::FromMasks(std::uint32_t pixel) const
{
    return (Channel(pixel, m_format.red) << 16) | (Channel(pixel, m_format.green) << 8) | Channel(pixel, m_format.blue);
}
