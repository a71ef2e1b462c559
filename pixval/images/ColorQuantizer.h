#pragma once

#include <QImage>

#include <cstdint>
#include <span>
#include <vector>

// Up to `count` colours chosen from the picture by median cut: the picture's colours (at six
// bits a channel) are split in turn along the widest channel of the box that holds the most
// pixels times its width, at the median pixel, and each box gives the mean of its pixels.
std::vector<QRgb> MedianCutPalette(const QImage &image, int count = 256);

// Finds the palette entry nearest to a colour (squared distance in RGB, the first of equals),
// remembering recent answers.
class NearestColor {
public:
    explicit NearestColor(std::span<const QRgb> palette);
    std::uint8_t operator()(QRgb color);

private:
    std::uint8_t Search(QRgb color) const;

    struct Entry {
        int r, g, b;
        std::uint8_t index;
    };
    std::vector<Entry> m_byGreen; // sorted by green, to stop searching once green alone is too far
    struct Cached {
        QRgb color = 0; // alpha 0: never a looked-up colour
        std::uint8_t index = 0;
    };
    std::vector<Cached> m_cache;
};
