#pragma once

#include "images/PictureFault.h"

class CFile;

// ReadPcxFile over an open framework file positioned at its start. A file error while reading
// makes the read fail with ReadError and the file's errno, as any other failure of the PCX reader.
PictureRead ReadPcxFile(CFile &file);
