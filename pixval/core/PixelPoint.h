#pragma once

#include <cstdint>

// A position on the picture in pixels: x to the right, y downwards, signed 16 bits each.
struct PixelPoint {
    std::int16_t x = 0;
    std::int16_t y = 0;

    friend bool operator==(const PixelPoint &, const PixelPoint &) = default;
};

// A position on the picture whose whole numbers are pixel centres, with the fraction of a click.
struct PixelPointF {
    double x = 0.0;
    double y = 0.0;
};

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
