#pragma once

#include <cstdint>

// A rectangle of four signed 16-bit values, as the drawing calls take it: the width is
// right - left and the height bottom - top.
struct DibRect {
    std::int16_t left = 0;
    std::int16_t top = 0;
    std::int16_t right = 0;
    std::int16_t bottom = 0;

    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    friend bool operator==(const DibRect &, const DibRect &) = default;
};
