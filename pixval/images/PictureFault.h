#pragma once

#include "images/PackedDib.h"

// Why a reader or the picture check refused a picture. The user sees the program's own messages
// ("Couldn't load DIB", "DIB is too large", the PCX message); the reason is for tests, fuzz
// targets and anyone reading a failure.
enum class PictureFault {
    None,
    // Reading the file
    CannotOpen,
    NotRegularFile, // a pipe, a device or a directory: nothing to read to an end
    ReadError,
    TooShort,  // fewer bytes than the file header or the picture's header
    NotBitmap, // no "BM" at the start
    CutShort,  // the file ends before its bitmap does
    NoMemory,
    // PCX files
    PcxBitsPerPixel, // neither 1 nor 8
    PcxPlanes,       // colour in more than one plane
    PcxWindow,       // no lines, or no bytes in a line
    PcxLineTooShort, // bytes per line too few for the width
    PcxNoPalette,    // too short for the 256-colour palette at its end
    PcxDataEnds,     // the encoded lines end before the last line
    PcxRunPastLine,  // a run reaches past the end of its line
    // The picture check
    NoHeader,    // the block does not hold a header of a kind the painter takes
    TooLarge,    // width or height outside 0 ... 32767
    NotDrawable, // a coding, bit count or colour table the painter does not take
    RowsCut,     // the rows (or the compressed stream) end before the picture does
    // Other picture formats
    NotDecoded,    // no reader took the file
    TooManyColors, // more than 256 colours where 8 bits with exact colours were asked for
    Locked,        // an encrypted PDF
    FileTooLarge,  // a PDF file larger than its reader holds
    DataCut,       // the picture's data ends, or its decoder stops, before its last row
};

// A short English phrase for the reason ("rows cut short"), for messages of tests and tools.
const char *PictureFaultText(PictureFault fault);

// A reader's result: the picture, or the empty block and the reason.
struct PictureRead {
    PackedDib dib;
    PictureFault fault = PictureFault::None;
    // The errno of a ReadError, when the file's error gave one; 0 otherwise.
    int error = 0;

    static PictureRead Failed(PictureFault why, int error = 0) { return {PackedDib(), why, error}; }
    bool Ok() const { return fault == PictureFault::None; }
};
