#pragma once

#include "images/PackedDib.h"

#include <cstdint>
#include <functional>

class QImage;
class CPalette;

// The picture's side of Copy Bitmap and Paste Bitmap. Each call runs while the caller holds the
// clipboard open (OpenClipboard ... CloseClipboard); SetClipboardPackedDib also needs it emptied.

// Puts the block on the clipboard as CF_DIB; the clipboard keeps its own copy. False when
// there is no block or the clipboard does not take it.
bool SetClipboardPackedDib(const PackedDib &dib);

// A private copy of the clipboard's CF_DIB block; empty when none is offered.
PackedDib GetClipboardPackedDib();

// Whether to decode a picture that needs that many bytes at the peak (asked once its header is
// read).
using ApproveMemory = std::function<bool(std::uint64_t bytes)>;

// The clipboard's CF_BITMAP (with its CF_PALETTE, which this platform never has) as an 8-bit
// picture; empty when there is no bitmap or no memory, or when `approve` refuses the memory its
// decoding needs. One whose header declares a side above the largest a picture may have is not
// decoded: the block is a header declaring that size.
PackedDib ClipboardBitmapToPackedDib(const ApproveMemory &approve = {});

// A bitmap as an 8-bit picture whose colour table is the palette (cut to 256 entries) and whose
// pixels are the entries nearest to the bitmap's. Without a palette the picture's own colours
// are its table: exactly its colours when it has at most 256, else 256 chosen from it by median
// cut, each pixel the nearest entry, no dithering (which would smear thin plot lines).
// Transparent pixels are laid over white. Empty for a null bitmap, a bit count other than 8, or
// no memory.
PackedDib BitmapToPackedDib(const QImage &bitmap, int bitsPerPixel, const CPalette *palette);
