#pragma once

#include "images/PictureFault.h"
#include "images/PictureNeed.h"

#include <QSize>

#include <cstdint>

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
    // The largest file read: the reader holds the whole file while it renders.
    static constexpr std::int64_t kLargestFile = std::int64_t{1} << 30;

    PdfPages();
    ~PdfPages();
    PdfPages(const PdfPages &) = delete;
    PdfPages &operator=(const PdfPages &) = delete;

    // Whether the device starts as a PDF file does ("%PDF-" within its first 1024 bytes); only
    // such a device is handed to the PDF reader, which would otherwise search any file for a
    // document in it.
    static bool LooksLikePdf(QIODevice &device);

    // Reads the document's structure; NotDecoded for a broken one, FileTooLarge for a file above
    // kLargestFile (nothing read), Locked for one that needs a password to open (kept for Unlock).
    PictureFault Load(QIODevice &device);
    // Opens a locked document with the user's password; false (still locked) when it is wrong.
    bool Unlock(const QString &password);
    int PageCount() const;

    // What rendering page 1 ... PageCount at dpi dots per inch takes, from the page's size: a
    // side above 32,767 pixels gives TooLarge.
    PictureNeed Need(int page, int dpi) const;
    // That page rendered, after the same check on its size (TooLarge with nothing rendered).
    PictureRead Render(int page, int dpi) const;

private:
    // The page's size in pixels at dpi; empty when there is no such page, too large when a side
    // is above the largest.
    QSize PagePixels(int page, int dpi) const;
    PictureFault Ready();

    std::unique_ptr<Poppler::Document> m_document;
    bool m_locked = false;
};
