#pragma once

#include "images/PictureFault.h"

class QImage;

// A decoded picture as the document's picture: 8 bits with its own colour table when it is
// indexed or has at most 256 colours, otherwise 24 bits. Transparent pixels are laid over white.
// The rows are written straight from the image's lines: no second copy of the picture is kept.
// TooLarge above 32,767 pixels a side, NoMemory when the block cannot be had.
PictureRead ImageToPackedDib(const QImage &image);

// The picture at 8 bits with exactly its colours, when it has at most 256; TooManyColors (and no
// block) when it has more. Its size is not checked: a pasted picture is refused by the picture
// check, with its own message.
PictureRead ImageToExactColors(const QImage &image);
