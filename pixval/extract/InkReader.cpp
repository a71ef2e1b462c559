/*
 * Gives the ink weight of pixels, by whole rows or one at a time. For indexed pictures the
 * constructor weighs the colour table once and later reads only look the weight up; for other
 * pictures the match is asked for each pixel.
 */
#include "extract/InkReader.h"

CInkReader::CInkReader(const CDibPixels &pixels, CColorMatch &match) : m_pixels(pixels), m_match(match)
{
    if (pixels.IsIndexed())
        for (std::size_t i = 0; i < m_tableWeights.size(); ++i)
            m_tableWeights[i] = std::uint8_t(match.Weight(pixels.Colors()[i]));
}

// The range is not checked here, unlike in WeightAt: the caller keeps y and x0 ... x1 inside the
// picture and gives out room for x1 - x0 bytes.
void CInkReader::RowWeights(int y, int x0, int x1, std::uint8_t *out)
{
    const std::uint8_t *row = m_pixels.Row(y);
    switch (m_pixels.BitCount()) {
    case 24:
        for (int x = x0; x < x1; ++x) {
            // The bytes lie in the order blue, green, red, so p[2] is moved to the top of
            // 0x00RRGGBB.
            const std::uint8_t *p = row + 3 * std::size_t(x);
            *out++ = std::uint8_t(m_match.Weight((std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0]));
        }
        return;
    case 8:
        for (int x = x0; x < x1; ++x)
            *out++ = m_tableWeights[row[x]];
        return;
    case 1:
    case 4:
        for (int x = x0; x < x1; ++x)
            *out++ = m_tableWeights[std::size_t(m_pixels.IndexAt(row, x))];
        return;
    default:
        for (int x = x0; x < x1; ++x)
            *out++ = std::uint8_t(m_match.Weight(m_pixels.RgbAt(row, x)));
    }
}

int CInkReader::WeightAt(int x, int y)
{
    if (x < 0 || y < 0 || x >= m_pixels.Width() || y >= m_pixels.Height())
        return 0;
    if (m_pixels.IsIndexed())
        return m_tableWeights[std::size_t(m_pixels.IndexAt(m_pixels.Row(y), x))];
    return m_match.Weight(m_pixels.RgbAt(m_pixels.Row(y), x));
}

int CInkReader::ShareAt(int x, int y)
{
    if (x < 0 || y < 0 || x >= m_pixels.Width() || y >= m_pixels.Height())
        return 0;
    return m_match.Share(m_pixels.Rgb(x, y));
}
