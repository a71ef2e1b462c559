#pragma once

#include <cstdint>

class QIODevice;

// A WebP file's container, read without decoding: the canvas an extended file declares (up to
// 2^24 pixels a side, more than the decoder takes), and whether the file holds all the container
// says it does.
struct WebpLayout {
    bool webp = false;                              // "RIFF" ... "WEBP"
    std::int64_t canvasWidth = 0, canvasHeight = 0; // 0 when the file is not an extended one
    bool complete = false;
};

WebpLayout ReadWebpLayout(QIODevice &device);
