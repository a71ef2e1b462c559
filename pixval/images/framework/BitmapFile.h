#pragma once

#include "images/PictureFault.h"

class CFile;

// ReadBitmap over an open framework file positioned at its start; the file's errors
// (CFileException) pass through to the caller.
PictureRead ReadBitmapFile(CFile &file);
