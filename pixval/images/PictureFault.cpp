/*
 * Maps each fault to a fixed English phrase through one switch. The phrases are string literals,
 * so the pointer stays valid for the whole run and the caller must not free it.
 */
#include "images/PictureFault.h"

const char *PictureFaultText(PictureFault fault)
{
    // There is no default label, which lets compilers that check switches over enums warn when a
    // new enumerator has no phrase here. Each case returns directly, so none falls through into
    // the next.
    switch (fault) {
    case PictureFault::None:
        return "no fault";
    case PictureFault::CannotOpen:
        return "cannot open the file";
    case PictureFault::NotRegularFile:
        return "not a regular file";
    case PictureFault::ReadError:
        return "read error";
    case PictureFault::TooShort:
        return "file too short";
    case PictureFault::NotBitmap:
        return "no BM signature";
    case PictureFault::CutShort:
        return "file cut short";
    case PictureFault::NoMemory:
        return "no memory for the picture";
    case PictureFault::PcxBitsPerPixel:
        return "PCX bits per pixel neither 1 nor 8";
    case PictureFault::PcxPlanes:
        return "PCX colour in planes";
    case PictureFault::PcxWindow:
        return "PCX window or line length empty";
    case PictureFault::PcxLineTooShort:
        return "PCX line shorter than the width";
    case PictureFault::PcxNoPalette:
        return "PCX palette missing";
    case PictureFault::PcxDataEnds:
        return "PCX lines end early";
    case PictureFault::PcxRunPastLine:
        return "PCX run past the end of a line";
    case PictureFault::NoHeader:
        return "no bitmap header";
    case PictureFault::TooLarge:
        return "picture too large";
    case PictureFault::NotDrawable:
        return "coding or colour table not drawable";
    case PictureFault::RowsCut:
        return "rows cut short";
    case PictureFault::NotDecoded:
        return "no reader decodes it";
    case PictureFault::TooManyColors:
        return "more than 256 colours";
    case PictureFault::Locked:
        return "document is encrypted";
    case PictureFault::FileTooLarge:
        return "file too large to read";
    case PictureFault::DataCut:
        return "picture data ends early";
    }
    // Reached only by a value that matches no case, such as an integer cast to the enum; the
    // result is therefore never null and can be printed without a check.
    return "unknown fault";
}
