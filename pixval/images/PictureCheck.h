#pragma once

#include "images/PictureFault.h"

// The one check every picture passes before the document keeps it (from a file or the
// clipboard). After Ok the header operations, the palette and the painter read only inside
// the block.
enum class PictureCheckResult {
    Ok,
    TooLarge,  // width or height outside 0 ... 32767: "DIB is too large"
    Malformed, // a header kind or coding the painter does not take, or rows the block does not hold
};

// Why the picture fails the check: None, TooLarge, or what makes it malformed (NoHeader,
// NotDrawable, RowsCut).
PictureFault FindPictureFault(const PackedDib &dib);
// The verdict of that reason.
PictureCheckResult CheckPicture(const PackedDib &dib);
