/*
 * Runs the PCX reader over an open file and turns a thrown file error into a failed read.
 */
#include "images/framework/PcxFile.h"

#include "images/framework/CFileSource.h"
#include "images/PcxReader.h"

#include "framework/File.h"

PictureRead ReadPcxFile(CFile &file)
{
    try {
        CFileSource source(file);
        PcxStream stream(source);
        return ReadPcx(stream);
    } catch (const CFileException &error) {
        return PictureRead::Failed(PictureFault::ReadError, int(error.m_lOsError));
    }
}
