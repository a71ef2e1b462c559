#pragma once

#include <cstdint>

// A position on the picture in pixels: x to the right, y downwards, signed 16 bits each.
struct PixelPoint {
    std::int16_t x = 0;
    std::int16_t y = 0;

    friend bool operator==(const PixelPoint &, const PixelPoint &) = default;
};

// A position on the picture with its fraction, in the same axes as PixelPoint: whole numbers
// are pixel centres, so pixel i covers [i - 0.5, i + 0.5).
struct PixelPointF {
    double x = 0.0;
    double y = 0.0;

    friend bool operator==(const PixelPointF &, const PixelPointF &) = default;
};

// The centre of a whole pixel.
inline PixelPointF PixelCentre(PixelPoint p) { return {double(p.x), double(p.y)}; }

// Graph values of one point.
struct GraphValue {
    double x = 0.0;
    double y = 0.0;
};

// Size of a picture in pixels, signed 16 bits each.
struct PictureSize {
    std::int16_t cx = 1;
    std::int16_t cy = 1;

    friend bool operator==(const PictureSize &, const PictureSize &) = default;
};
