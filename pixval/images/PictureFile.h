#pragma once

#include "images/PdfPages.h"
#include "images/PictureFault.h"
#include "images/PictureNeed.h"
#include "images/SourceDevice.h"

#include <optional>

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
    // Whether the file is a PDF that opens only with a password; UnlockPdf opens it with one
    // (false when it is wrong).
    bool PdfLocked();
    bool UnlockPdf(const QString &password);
    // The page and resolution Decode renders, when the file is a PDF; page 1 at 300 dots per
    // inch unless chosen.
    void ChoosePage(int page, int dpi);

    // What decoding the picture takes, from the header of the first format that takes the file
    // (a PDF's page at the chosen resolution), with nothing decoded: TooLarge when a side is above
    // 32,767 pixels, DataCut when the file ends before the picture, NotDecoded or Locked when no
    // format takes it. Raises the source's file error.
    PictureNeed Need();

    // The picture of that format; its Need's fault, or TooLarge (with nothing decoded) when it
    // needs more than half the memory available, DataCut when the decoder stops early. Raises the
    // source's file error.
    PictureRead Decode();

private:
    SourceDevice m_device;
    PdfPages m_pdf;
    bool m_pdfLoaded = false;
    PictureFault m_pdfFault = PictureFault::NotDecoded;
    int m_page = 1;
    int m_dpi = PdfPages::kDefaultDpi;
    std::optional<PictureNeed> m_need;
    const char *m_format = nullptr; // of Qt's readers; none for a PDF
};
