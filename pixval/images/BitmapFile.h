#pragma once

#include "images/PackedDib.h"

class CFile;

// ReadBitmap over an open framework file positioned at its start; the file's errors
// (CFileException) pass through to the caller.
PackedDib ReadBitmapFile(CFile &file);
