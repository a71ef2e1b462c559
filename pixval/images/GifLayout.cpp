/*
 * Walks a GIF block by block to the end of its first frame's data. Each early return hands back
 * what was learnt so far, with firstFrameComplete still false.
 */
#include "images/GifLayout.h"

#include "images/DeviceBytes.h"

namespace {

// Skips a run of data sub-blocks up to its empty terminator; false when the file ends first.
bool SkipSubBlocks(DeviceBytes &in)
{
    for (;;) {
        const int size = in.Next();
        if (size < 0)
            return false;
        if (size == 0)
            return true;
        if (!in.Skip(size))
            return false;
    }
}

// The low three bits give the table size: 7 means 256 entries, 3 << 8 = 768 bytes. Without the top
// bit there is no table to skip.
bool SkipColorTable(DeviceBytes &in, int flags) { return (flags & 0x80) == 0 || in.Skip(3 << ((flags & 7) + 1)); }

} // namespace

GifLayout ReadGifLayout(QIODevice &device)
{
    GifLayout layout;
    DeviceBytes in(device);
    if (in.Next() != 'G' || in.Next() != 'I' || in.Next() != 'F' || !in.Skip(3))
        return layout;
    layout.gif = true;
    layout.screenWidth = int(in.Little16());
    layout.screenHeight = int(in.Little16());
    const int flags = in.Next();
    if (flags < 0 || !in.Skip(2) || !SkipColorTable(in, flags))
        return layout;
    for (;;) {
        const int block = in.Next();
        if (block == 0x21) {
            // An extension has a label byte, then sub-blocks.
            if (in.Next() < 0 || !SkipSubBlocks(in))
                return layout;
        } else if (block == 0x2C) {
            // The frame's position and size.
            if (!in.Skip(8))
                return layout;
            const int imageFlags = in.Next();
            // The last byte read here is the LZW minimum code size, which precedes the sub-blocks.
            if (imageFlags < 0 || !SkipColorTable(in, imageFlags) || in.Next() < 0)
                return layout;
            layout.firstFrameComplete = SkipSubBlocks(in);
            return layout;
        } else {
            return layout; // the trailer, or bytes that are no block: no frame
        }
    }
}
