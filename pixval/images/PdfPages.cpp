#include "images/PdfPages.h"

#include "images/ImageDecoder.h"
#include "images/ImageToPackedDib.h"

#include <QColor>
#include <QIODevice>
#include <QImage>

#include <poppler-qt6.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The reader's complaints about a broken file are the reason it gives nothing, not output.
void Quiet(const QString &, const QVariant &) {}

// The most a band of a page takes while it is rendered.
constexpr int kBandBytes = 256 * 1024 * 1024;

} // namespace

PdfPages::PdfPages() = default;
PdfPages::~PdfPages() = default;

bool PdfPages::LooksLikePdf(QIODevice &device)
{
    if (!device.seek(0))
        return false;
    const QByteArray start = device.read(1024);
    return start.contains("%PDF-");
}

PictureFault PdfPages::Load(QIODevice &device)
{
    Poppler::setDebugErrorFunction(Quiet, QVariant());
    if (!device.seek(0))
        return PictureFault::ReadError;
    // Held in memory: the reader fetches objects all over the file while it renders, and many
    // small reads through the device cost more than the file's bytes.
    const QByteArray bytes = device.readAll();
    if (bytes.size() != device.size())
        return PictureFault::ReadError;
    m_document = Poppler::Document::loadFromData(bytes);
    if (!m_document)
        return PictureFault::NotDecoded;
    if (m_document->isLocked()) {
        m_document.reset();
        return PictureFault::Locked;
    }
    if (m_document->numPages() < 1) {
        m_document.reset();
        return PictureFault::NotDecoded;
    }
    m_document->setPaperColor(Qt::white);
    m_document->setRenderHint(Poppler::Document::Antialiasing);
    m_document->setRenderHint(Poppler::Document::TextAntialiasing);
    return PictureFault::None;
}

int PdfPages::PageCount() const { return m_document ? m_document->numPages() : 0; }

PictureRead PdfPages::Render(int page, int dpi) const
{
    if (!m_document || page < 1 || page > PageCount() || dpi < kMinDpi || dpi > kMaxDpi)
        return PictureRead::Failed(PictureFault::NotDecoded);
    const std::unique_ptr<Poppler::Page> p = m_document->page(page - 1);
    if (!p)
        return PictureRead::Failed(PictureFault::NotDecoded);
    const QSizeF points = p->pageSizeF();
    const double scale = dpi / 72.0;
    if (!(points.width() > 0 && points.height() > 0))
        return PictureRead::Failed(PictureFault::NotDecoded);
    if (std::ceil(points.width() * scale) > ImageDecoder::kLargestSide ||
        std::ceil(points.height() * scale) > ImageDecoder::kLargestSide)
        return PictureRead::Failed(PictureFault::TooLarge);
    const int width = static_cast<int>(std::ceil(points.width() * scale));
    const int height = static_cast<int>(std::ceil(points.height() * scale));
    // The renderer keeps a page at four bytes a pixel and fails past 2 GB (a large page at a high
    // resolution gives a blank picture of the wrong size): render bands and put them together.
    const int bandRows = std::max(1, kBandBytes / (std::max(width, 1) * 4));
    if (height <= bandRows) {
        const QImage image = p->renderToImage(dpi, dpi);
        if (image.isNull())
            return PictureRead::Failed(PictureFault::NotDecoded);
        return ImageToPackedDib(image);
    }
    QImage whole(width, height, QImage::Format_RGB888);
    if (whole.isNull())
        return PictureRead::Failed(PictureFault::NotDecoded);
    for (int top = 0; top < height; top += bandRows) {
        const int rows = std::min(bandRows, height - top);
        const QImage band = p->renderToImage(dpi, dpi, 0, top, width, rows).convertToFormat(QImage::Format_RGB888);
        if (band.isNull() || band.width() != width || band.height() != rows)
            return PictureRead::Failed(PictureFault::NotDecoded);
        for (int y = 0; y < rows; ++y)
            std::memcpy(whole.scanLine(top + y), band.constScanLine(y), std::size_t(width) * 3);
    }
    return ImageToPackedDib(whole);
}
