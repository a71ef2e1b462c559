#pragma once

#include <cstdint>
#include <span>

// The orientation an EXIF block (the body of an APP1 marker, starting "Exif\0\0") gives its
// picture: 1 ... 8 as the first directory's orientation tag says, 1 when the block has none, a
// value outside that range, or is not EXIF.
int ExifOrientation(std::span<const std::uint8_t> app1);

// Where a pixel of the stored picture (width x height) is shown under an EXIF orientation:
// 1 as stored, 2 mirrored, 3 turned half round, 4 flipped, 5 transposed, 6 turned a quarter
// clockwise, 7 transversed, 8 turned a quarter anticlockwise. Orientations 5 to 8 swap the sides.
struct OrientedPosition {
    int x;
    int y;
};
OrientedPosition Orient(int orientation, int width, int height, int x, int y);
