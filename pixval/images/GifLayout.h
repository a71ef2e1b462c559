#pragma once

class QIODevice;

// A GIF file's structure up to its first frame, walked without decoding: the logical screen the
// frame is laid onto, and whether the frame's data is all there.
struct GifLayout {
    bool gif = false; // it starts as a GIF file does
    int screenWidth = 0, screenHeight = 0;
    bool firstFrameComplete = false; // its data blocks run to their terminator inside the file
};

GifLayout ReadGifLayout(QIODevice &device);
