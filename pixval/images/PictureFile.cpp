/*
 * Opens a picture of unknown format: Need tries the image formats in turn, then PDF, and remembers
 * the measurement and the format that matched. Decode calls Need first, so it uses the same
 * choice, and checks the memory needed before any decoding. The PDF is loaded at most once, on
 * first demand; unlocking it or choosing a page discards the remembered measurement.
 */
#include "images/PictureFile.h"

#include "images/ImageDecoder.h"
#include "images/JpegDecoder.h"
#include "images/PictureMemory.h"
#include "images/PngDecoder.h"

#include <cstring>

namespace {

// PNG and JPEG by their own libraries, straight into the picture; the other formats, and the
// interlaced PNG pictures the PNG decoder leaves, by Qt's readers.
PictureRead DecodeAs(QIODevice &device, const char *format)
{
    // An empty optional means the decoder left the picture, which then falls through to the
    // general reader; a failure it does report is final.
    if (std::strcmp(format, "png") == 0)
        if (std::optional<PictureRead> read = PngDecoder::Decode(device))
            return std::move(*read);
    if (std::strcmp(format, "jpeg") == 0)
        return JpegDecoder::Decode(device);
    return ImageDecoder::Decode(device, format);
}

} // namespace

PictureFile::PictureFile(ByteSource &source) : m_device(source) {}

bool PictureFile::StartsWithBm()
{
    // Nothing is read from a file too short to hold the signature (a pipe has no length).
    if (m_device.size() < 2 || !m_device.seek(0))
        return false;
    char signature[2];
    const bool bm = m_device.read(signature, 2) == 2 && signature[0] == 'B' && signature[1] == 'M';
    m_device.Rewind();
    return bm;
}

int PictureFile::PdfPageCount()
{
    // Set before loading, so a file that fails as PDF isn't tried again.
    if (!m_pdfLoaded) {
        m_pdfLoaded = true;
        m_pdfFault = PdfPages::LooksLikePdf(m_device) ? m_pdf.Load(m_device) : PictureFault::NotDecoded;
    }
    return m_pdfFault == PictureFault::None ? m_pdf.PageCount() : 0;
}

bool PictureFile::PdfLocked()
{
    // Called for its side effect: it makes sure m_pdfFault is set.
    PdfPageCount();
    return m_pdfFault == PictureFault::Locked;
}

bool PictureFile::UnlockPdf(const QString &password)
{
    if (!PdfLocked() || !m_pdf.Unlock(password))
        return false;
    m_pdfFault = PictureFault::None;
    // The old measurement may hold the Locked fault, which Decode would go on returning.
    m_need.reset();
    return true;
}

void PictureFile::ChoosePage(int page, int dpi)
{
    m_page = page;
    m_dpi = dpi;
    m_need.reset();
}

PictureNeed PictureFile::Need()
{
    if (m_need)
        return *m_need;
    m_device.RethrowError();
    for (const char *format : ImageDecoder::kFormats) {
        const PictureNeed need = MeasurePicture(m_device, format);
        m_device.RethrowError();
        // Any other fault, such as TooLarge, also settles the format and ends the search.
        if (need.fault != PictureFault::NotDecoded) {
            m_format = format;
            return *(m_need = need);
        }
    }
    PdfPageCount();
    m_device.RethrowError();
    // A null format is what sends Decode to the PDF renderer.
    m_format = nullptr;
    m_need = m_pdfFault != PictureFault::None ? PictureNeed{m_pdfFault} : m_pdf.Need(m_page, m_dpi);
    return *m_need;
}

PictureRead PictureFile::Decode()
{
    const PictureNeed need = Need();
    if (need.fault != PictureFault::None)
        return PictureRead::Failed(need.fault);
    if (PictureMemory::Judge(need.bytes) == PictureMemory::Verdict::TooLarge)
        return PictureRead::Failed(PictureFault::TooLarge);
    PictureRead read = m_format != nullptr ? DecodeAs(m_device, m_format) : m_pdf.Render(m_page, m_dpi);
    m_device.RethrowError();
    return read;
}
