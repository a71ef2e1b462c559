#pragma once

#include "images/PictureFault.h"

#include <memory>

class QIODevice;

namespace Poppler {
class Document;
}

// A PDF document read from a device, whose pages are rendered as pictures: antialiased, onto
// white.
class PdfPages {
public:
    static constexpr int kDefaultDpi = 300;
    static constexpr int kMinDpi = 72;
    static constexpr int kMaxDpi = 1200;

    PdfPages();
    ~PdfPages();
    PdfPages(const PdfPages &) = delete;
    PdfPages &operator=(const PdfPages &) = delete;

    // Whether the device starts as a PDF file does ("%PDF-" within its first 1024 bytes); only
    // such a device is handed to the PDF reader, which would otherwise search any file for a
    // document in it.
    static bool LooksLikePdf(QIODevice &device);

    // Reads the document's structure; NotDecoded for a broken one, Locked for an encrypted one.
    PictureFault Load(QIODevice &device);
    int PageCount() const;

    // Page 1 ... PageCount at dpi dots per inch, read from its size first: a side above
    // 32,767 pixels gives TooLarge with nothing rendered.
    PictureRead Render(int page, int dpi) const;

private:
    std::unique_ptr<Poppler::Document> m_document;
};
