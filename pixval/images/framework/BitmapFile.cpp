#include "images/BitmapFile.h"

#include "images/BitmapReader.h"
#include "images/CFileSource.h"

PictureRead ReadBitmapFile(CFile &file)
{
    CFileSource source(file);
    return ReadBitmap(source);
}
