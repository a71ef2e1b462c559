#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "images/PackedDib.h"

// Where a bitmap file is read from. Errors of the underlying file pass through as it raises them.
class BitmapSource {
public:
    virtual ~BitmapSource() = default;
    virtual std::uint64_t Length() = 0;
    // Reads up to count bytes, gives how many came.
    virtual std::size_t Read(void *buffer, std::size_t count) = 0;
    virtual void Seek(std::uint64_t position) = 0;
};

// A bitmap file (.BMP, .DIB): "BM", the rest of the 14-byte file header, then the bitmap. Gives
// the block holding header, colour table and rows directly behind it, followed by 14 zero
// bytes; empty when the file is shorter than 14 bytes, does not start with "BM", is cut short
// while being read, or the memory cannot be had. The file's offset to its rows is honoured when
// it lies behind the colour table and the rows still fit in the file; the rows then still
// follow the colour table directly in the block. The rows are read straight into the block.
PackedDib ReadBitmap(BitmapSource &source);

// The same over bytes in memory.
PackedDib ReadBitmapBytes(std::span<const std::uint8_t> file);
