#pragma once

#include "images/ColorIndex.h"
#include "images/PictureFault.h"

#include <cstdint>
#include <vector>

// A picture built from rows of B, G, R bytes that come from the top, at the depth every decoded
// picture gets: 8 bits with its colours in the order first met while it has at most 256, else 24
// bits. While the colours fit, each row is mapped to indices as it comes; at the 257th colour the
// rows mapped so far are widened once into the 24-bit picture and the 8-bit one is freed, and from
// then on the decoder writes straight into the 24-bit rows. So at most the part written of both is
// ever held, never a whole second picture.
class TrueColorRows {
public:
    // False when the memory cannot be had.
    bool Start(int width, int height);
    // Where the next row's width * 3 bytes go.
    std::uint8_t *Row();
    // Takes the row written at Row(); false when the 24-bit picture's memory cannot be had.
    bool Commit();
    // The picture, once every row is committed.
    PictureRead Finish();

private:
    bool Widen();

    int m_width = 0;
    int m_height = 0;
    int m_y = 0;
    std::size_t m_rowBytes8 = 0;
    std::size_t m_rowBytes24 = 0;
    ColorIndex m_colors;
    PackedDib m_indexed;
    PackedDib m_trueColor;
    std::vector<std::uint8_t> m_row;
};
