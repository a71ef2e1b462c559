#pragma once

#include "images/PdfPages.h"
#include "images/PictureFault.h"
#include "images/SourceDevice.h"

// The open operation's view of a picture file that is not a PCX file: whether it is a bitmap
// file, whether it is a PDF of several pages (asked before the document changes), and the
// picture of the other formats: PNG, JPEG, GIF, TIFF, WebP, then PDF, each tried as that format
// alone. Everything is read through the source the caller opened. A file error of the source is
// kept while looking and raised by Decode, or by the caller's own read of a bitmap file.
class PictureFile {
public:
    explicit PictureFile(ByteSource &source);

    // The file starts with "BM". Leaves the source at its start.
    bool StartsWithBm();
    // The number of pages when the file is a PDF that opens (0 otherwise, and for an encrypted
    // or broken one).
    int PdfPageCount();
    // The page and resolution Decode renders, when the file is a PDF; page 1 at 300 dots per
    // inch unless chosen.
    void ChoosePage(int page, int dpi);

    // The picture of the first format that decodes the file; TooLarge (with nothing decoded)
    // when its header gives a side above 32,767 pixels, NotDecoded or Locked when nothing
    // decodes it. Raises the source's file error.
    PictureRead Decode();

private:
    SourceDevice m_device;
    PdfPages m_pdf;
    bool m_pdfLoaded = false;
    PictureFault m_pdfFault = PictureFault::NotDecoded;
    int m_page = 1;
    int m_dpi = PdfPages::kDefaultDpi;
};
