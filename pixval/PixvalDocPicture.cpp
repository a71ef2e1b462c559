#include "PixvalDoc.h"

#include "PdfPasswordDlg.h"
#include "PictureMemoryQuestion.h"
#include "Resources.h"

#include "framework/File.h"
#include "framework/UserPrompts.h"
#include "framework/WinApp.h"
#include "images/framework/BitmapFile.h"
#include "images/framework/CFileSource.h"
#include "images/ImageDecoder.h"
#include "images/PictureFile.h"
#include "images/framework/PcxFile.h"
#include "images/PictureCheck.h"
#include "log/IoLog.h"

#include <QFileInfo>

#include <algorithm>
#include <new>

namespace {

void PictureMessage(const char *text)
{
    // No owner and no caption of its own: the system's default caption.
    AfxPromptMessageBox(nullptr, QString::fromLatin1(text), QString(), MB_OK | MB_ICONINFORMATION);
}

// Which page of a PDF of several pages to open, and at what resolution.
std::optional<PageChoice> AskForPdfPage(const QString &path, int pageCount)
{
    PageChoiceRequest request;
    request.caption = AfxGetApp() != nullptr ? AfxGetApp()->m_appName : QString();
    request.fileName = QFileInfo(path).fileName();
    request.pageCount = pageCount;
    request.page = 1;
    request.dpi = PdfPages::kDefaultDpi;
    request.minDpi = PdfPages::kMinDpi;
    request.maxDpi = PdfPages::kMaxDpi;
    std::optional<PageChoice> choice = UserPrompts::Current().PageDialog(request);
    if (choice) {
        choice->page = std::clamp(choice->page, 1, pageCount);
        choice->dpi = std::clamp(choice->dpi, PdfPages::kMinDpi, PdfPages::kMaxDpi);
    }
    return choice;
}

// A PDF that opens only with a password is asked for it, three times at most; false when the
// user cancelled or the last one given was wrong.
bool UnlockPdf(PictureFile &picture)
{
    if (!picture.PdfLocked())
        return true;
    constexpr int kTries = 3;
    for (int i = 0; i < kTries; ++i) {
        CPdfPasswordDlg dialog(AfxGetMainWnd());
        if (dialog.DoModal() != IDOK)
            return false;
        if (picture.UnlockPdf(dialog.m_password))
            return true;
    }
    return false;
}

// For a PDF of several pages, the page and resolution to render; false when the user cancelled.
bool ChoosePdfPage(PictureFile &picture, const QString &path)
{
    if (!UnlockPdf(picture))
        return true; // still locked: Decode says so
    const int pages = picture.PdfPageCount();
    if (pages <= 1)
        return true;
    const std::optional<PageChoice> choice = AskForPdfPage(path, pages);
    if (choice)
        picture.ChoosePage(choice->page, choice->dpi);
    return choice.has_value();
}

// A picture that needs more than 1 GiB is opened only when the user says so. One that cannot be
// measured, or needs more than the memory allows, is left to Decode to refuse.
bool ConfirmOpeningPicture(PictureFile &picture)
{
    PictureNeed need;
    try {
        need = picture.Need();
    } catch (const CFileException &) {
        return true; // raised again while the picture is read
    }
    return need.fault != PictureFault::None || ConfirmPictureMemory(need.bytes);
}

// The picture by the reader the path or the file's start chooses, with the reader's messages;
// the file's errors pass through.
PictureRead ReadPicture(CFile &file, PictureFile &picture, bool pcx, bool bitmap)
{
    if (pcx) {
        // Read through the file already open: the name may since name another file.
        PictureRead read = ReadPcxFile(file);
        if (read.dib.IsEmpty())
            AfxMessageBox(IDS_PCX_UNSUPPORTED, MB_OK | MB_ICONINFORMATION);
        return read;
    }
    if (bitmap)
        return ReadBitmapFile(file);
    ImageDecoder::AllowLargestPicture();
    PictureRead read = picture.Decode();
    if (read.fault == PictureFault::TooLarge)
        PictureMessage("DIB is too large");
    else if (read.fault == PictureFault::FileTooLarge)
        AfxMessageBox(IDS_PDF_TOO_LARGE, MB_OK | MB_ICONINFORMATION);
    return read;
}

// The file error that stopped the open: its cause and the system's text.
void LogFileError(const QString &path, const CFileException &error)
{
    LogIoFailure("open", path, CFileException::CauseName(error.m_cause), int(error.m_lOsError));
}

} // namespace

bool CPixvalDoc::OnOpenDocument(const QString &path)
{
    CFile file;
    CFileException openError;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite, &openError)) {
        LogFileError(path, openError);
        ReportSaveLoadException(path, &openError, false, AFX_IDP_FAILED_TO_OPEN_DOC);
        return false;
    }
    // A plain substring test on the upper-cased path: a directory named *.PCX counts too.
    const bool pcx = path.toUpper().contains(QLatin1String(".PCX"));
    CFileSource source(file);
    PictureFile picture(source);
    const bool bitmap = !pcx && picture.StartsWithBm();
    // The page of a PDF is asked for while the document is still as it was: Cancel keeps it so.
    if (!pcx && !bitmap && !ChoosePdfPage(picture, path))
        return false;
    // So is the question whether to take the memory a large picture needs: No keeps it as it was.
    if (!pcx && !bitmap && !ConfirmOpeningPicture(picture))
        return false;
    DeleteContents();
    BeginWaitCursor();
    PictureRead read;
    try {
        read = ReadPicture(file, picture, pcx, bitmap);
    } catch (const CFileException &error) {
        LogFileError(path, error);
        file.Abort();
        EndWaitCursor();
        ReportSaveLoadException(path, &error, false, AFX_IDP_FAILED_TO_OPEN_DOC);
        m_picture.Reset();
        UpdateAllViews(nullptr, HINT_PICTURE_REMOVED);
        return false;
    }
    m_picture = std::move(read.dib);
    const PictureFault refused = PreparePicture();
    EndWaitCursor();
    if (m_picture.IsEmpty()) {
        LogIoFailure("open", path, PictureFaultText(read.Ok() ? refused : read.fault), read.error);
        PictureMessage("Couldn't load DIB");
        UpdateAllViews(nullptr, HINT_PICTURE_REMOVED);
        return false;
    }
    SetModifiedFlag(false);
    UpdateAllViews(nullptr, HINT_PICTURE_ARRIVED);
    if (CWinApp *app = AfxGetApp())
        app->AddToRecentFileList(path);
    return true;
}

bool CPixvalDoc::OnPastePicture(PackedDib &block)
{
    if (!ReplacePicture(block))
        return false;
    if (const PictureFault refused = PreparePicture(); refused != PictureFault::None)
        LogIoFailure("paste", QStringLiteral("clipboard"), PictureFaultText(refused));
    SetModifiedFlag();
    UpdateAllViews(nullptr, HINT_PICTURE_ARRIVED);
    return true;
}

PictureFault CPixvalDoc::PreparePicture()
{
    m_picturePalette.reset();
    if (m_picture.IsEmpty())
        return PictureFault::None;
    switch (CheckPicture(m_picture)) {
    case PictureCheckResult::Ok:
        break;
    case PictureCheckResult::TooLarge:
        m_picture.Reset();
        PictureMessage("DIB is too large");
        return PictureFault::TooLarge;
    case PictureCheckResult::Malformed: {
        // Nothing the painter could show without reading outside the block.
        const PictureFault fault = FindPictureFault(m_picture);
        m_picture.Reset();
        return fault;
    }
    }
    const std::uint8_t *header = m_picture.Data();
    m_pictureSize = {static_cast<std::int16_t>(PackedDibWidth(header)),
                     static_cast<std::int16_t>(PackedDibHeight(header))};
    auto palette = std::unique_ptr<CPalette>(new (std::nothrow) CPalette);
    if (!palette) {
        m_picture.Reset();
        return PictureFault::NoMemory;
    }
    if (CreatePackedDibPalette(m_picture, *palette))
        m_picturePalette = std::move(palette);
    return PictureFault::None;
}

bool CPixvalDoc::ReplacePicture(PackedDib &block)
{
    // The question comes before any change, because the steps after it discard the present picture
    // and points.
    if (!SaveModified())
        return false;
    m_picture = std::move(block);
    DeleteContents();
    return true;
}
