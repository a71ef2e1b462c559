/*
 * Lends the open file to the bitmap reader for one call.
 */
#include "images/framework/BitmapFile.h"

#include "images/BitmapReader.h"
#include "images/framework/CFileSource.h"

PictureRead ReadBitmapFile(CFile &file)
{
    CFileSource source(file);
    return ReadBitmap(source);
}
