#include "images/PdfPages.h"

#include "images/ImageToPackedDib.h"

#include "gdi/DibFormat.h"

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

int BandRows(int width) { return std::max(1, kBandBytes / (std::max(width, 1) * 4)); }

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
    m_document.reset();
    m_locked = false;
    if (device.size() > kLargestFile)
        return PictureFault::FileTooLarge;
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
        m_locked = true;
        return PictureFault::Locked;
    }
    return Ready();
}

PictureFault PdfPages::Ready()
{
    if (m_document->numPages() < 1) {
        m_document.reset();
        return PictureFault::NotDecoded;
    }
    m_document->setPaperColor(Qt::white);
    m_document->setRenderHint(Poppler::Document::Antialiasing);
    m_document->setRenderHint(Poppler::Document::TextAntialiasing);
    return PictureFault::None;
}

bool PdfPages::Unlock(const QString &password)
{
    if (!m_document || !m_locked)
        return false;
    // Newer documents take the password as UTF-8, older ones as Latin-1.
    const QByteArray utf8 = password.toUtf8(), latin1 = password.toLatin1();
    m_document->unlock(utf8, utf8);
    if (m_document->isLocked() && latin1 != utf8)
        m_document->unlock(latin1, latin1);
    if (m_document->isLocked())
        return false;
    m_locked = false;
    return Ready() == PictureFault::None;
}

int PdfPages::PageCount() const { return m_document && !m_locked ? m_document->numPages() : 0; }

QSize PdfPages::PagePixels(int page, int dpi) const
{
    if (!m_document || page < 1 || page > PageCount() || dpi < kMinDpi || dpi > kMaxDpi)
        return {};
    const std::unique_ptr<Poppler::Page> p = m_document->page(page - 1);
    if (!p)
        return {};
    const QSizeF points = p->pageSizeF();
    if (!(points.width() > 0 && points.height() > 0))
        return {};
    const double scale = dpi / 72.0, past = gdi::kLargestPictureSide + 1.0;
    return {int(std::min(std::ceil(points.width() * scale), past)),
            int(std::min(std::ceil(points.height() * scale), past))};
}

PictureNeed PdfPages::Need(int page, int dpi) const
{
    PictureNeed need;
    const QSize size = PagePixels(page, dpi);
    if (size.isEmpty())
        need.fault = PictureFault::NotDecoded;
    else if (size.width() > gdi::kLargestPictureSide || size.height() > gdi::kLargestPictureSide)
        need.fault = PictureFault::TooLarge;
    if (need.fault != PictureFault::None)
        return need;
    need.width = size.width();
    need.height = size.height();
    const std::uint64_t w = std::uint64_t(size.width()), h = std::uint64_t(size.height());
    // The renderer's own bitmap and the image it is copied into, four bytes a pixel each, of the
    // page or of one band of a large page (then turned to three bytes and put into the whole);
    // and the picture, three bytes a pixel at most.
    const std::uint64_t rows = std::uint64_t(BandRows(size.width()));
    need.bytes = DibBytes(size.width(), size.height(), 24);
    need.bytes += h <= rows ? w * h * 8 : w * rows * 11 + w * h * 3;
    return need;
}

PictureRead PdfPages::Render(int page, int dpi) const
{
    const PictureNeed need = Need(page, dpi);
    if (need.fault != PictureFault::None)
        return PictureRead::Failed(need.fault);
    const std::unique_ptr<Poppler::Page> p = m_document->page(page - 1);
    if (!p)
        return PictureRead::Failed(PictureFault::NotDecoded);
    const int width = need.width, height = need.height;
    // The renderer keeps a page at four bytes a pixel and fails past 2 GB (a large page at a high
    // resolution gives a blank picture of the wrong size): render bands and put them together.
    const int bandRows = BandRows(width);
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
