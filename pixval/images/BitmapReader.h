#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "images/ByteSource.h"
#include "images/PictureFault.h"

// A bitmap file (.BMP, .DIB): "BM", the rest of the 14-byte file header, then the bitmap. Gives
// the block holding header, colour table and rows directly behind it, followed by 14 zero
// bytes; empty, with the reason, when the file is shorter than 14 bytes (TooShort), does not
// start with "BM" (NotBitmap), is cut short while being read (CutShort), or the memory cannot be
// had (NoMemory). The file's offset to its rows is honoured when
// it lies behind the colour table and the rows still fit in the file; the rows then still
// follow the colour table directly in the block. The rows are read straight into the block.
PictureRead ReadBitmap(ByteSource &source);

// The same over bytes in memory.
PictureRead ReadBitmapBytes(std::span<const std::uint8_t> file);
