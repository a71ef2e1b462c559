#include "images/PictureFile.h"

#include "images/ImageDecoder.h"
#include "images/JpegDecoder.h"
#include "images/PngDecoder.h"

#include <cstring>

namespace {

// PNG and JPEG by their own libraries, straight into the picture; the other formats, and the
// interlaced PNG pictures the PNG decoder leaves, by Qt's readers.
PictureRead DecodeAs(QIODevice &device, const char *format)
{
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
    if (!m_pdfLoaded) {
        m_pdfLoaded = true;
        m_pdfFault = PdfPages::LooksLikePdf(m_device) ? m_pdf.Load(m_device) : PictureFault::NotDecoded;
    }
    return m_pdfFault == PictureFault::None ? m_pdf.PageCount() : 0;
}

void PictureFile::ChoosePage(int page, int dpi)
{
    m_page = page;
    m_dpi = dpi;
}

PictureRead PictureFile::Decode()
{
    m_device.RethrowError();
    for (const char *format : ImageDecoder::kFormats) {
        PictureRead read = DecodeAs(m_device, format);
        m_device.RethrowError();
        if (read.fault != PictureFault::NotDecoded)
            return read;
    }
    PdfPageCount();
    m_device.RethrowError();
    if (m_pdfFault != PictureFault::None)
        return PictureRead::Failed(m_pdfFault);
    PictureRead read = m_pdf.Render(m_page, m_dpi);
    m_device.RethrowError();
    return read;
}
