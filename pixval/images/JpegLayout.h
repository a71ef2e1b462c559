#pragma once

#include <cstdint>

class QIODevice;

// A JPEG file's structure, walked from its markers without decoding: its frame's size and
// whether its data reaches the end of the picture.
struct JpegLayout {
    bool jpeg = false; // it starts as a JPEG file does and has a frame
    int width = 0, height = 0;
    // The decoder's whole-picture coefficients, kept when the picture comes in several scans
    // (progressive or one component at a time).
    std::uint64_t coefficientBytes = 0;
    // The end-of-picture marker is there, and no scan ends before the least its blocks can be
    // coded in: a scan's data that ends early is what the decoder would fill with grey.
    bool complete = false;
};

JpegLayout ReadJpegLayout(QIODevice &device);
