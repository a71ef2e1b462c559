#pragma once

#include "extract/ColorMatch.h"
#include "extract/DibPixels.h"

#include <array>
#include <cstdint>

// The ink weight (CColorMatch::Weight) of the picture's pixels, read straight from its rows:
// an indexed picture judges its colour table once, the others each colour as met.
class CInkReader {
public:
    CInkReader(const CDibPixels &pixels, CColorMatch &match);

    const CDibPixels &Pixels() const { return m_pixels; }
    const CColorMatch &Match() const { return m_match; }

    // Weights of pixels x0 ... x1 - 1 of row y (counted from the top) into out[0 ...].
    void RowWeights(int y, int x0, int x1, std::uint8_t *out);
    // 0 outside the picture.
    int WeightAt(int x, int y);
    // CColorMatch::Share of the pixel; 0 outside the picture.
    int ShareAt(int x, int y);

private:
    const CDibPixels &m_pixels;
    CColorMatch &m_match;
    std::array<std::uint8_t, 256> m_tableWeights{};
};
