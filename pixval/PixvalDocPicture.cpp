#include "PixvalDoc.h"

#include "Resources.h"

#include "framework/File.h"
#include "framework/UserPrompts.h"
#include "framework/WinApp.h"
#include "images/BitmapFile.h"
#include "images/PcxReader.h"
#include "images/PictureCheck.h"

#include <QFile>

#include <new>

namespace {

void PictureMessage(const char *text)
{
    // No owner and no caption of its own: the system's default caption.
    AfxPromptMessageBox(nullptr, QString::fromLatin1(text), QString(), MB_OK | MB_ICONINFORMATION);
}

} // namespace

bool CPixvalDoc::OnOpenDocument(const QString &path)
{
    CFile file;
    CFileException openError;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite, &openError)) {
        ReportSaveLoadException(path, &openError, false, AFX_IDP_FAILED_TO_OPEN_DOC);
        return false;
    }
    DeleteContents();
    BeginWaitCursor();
    try {
        // A plain substring test on the upper-cased path: a directory named *.PCX counts too.
        if (path.toUpper().contains(QLatin1String(".PCX"))) {
            file.Close();
            // Names are case-sensitive here: the reader gets the path as given, not upper-cased.
            m_picture = ReadPcxFile(QFile::encodeName(path).toStdString());
            if (m_picture.IsEmpty())
                AfxMessageBox(IDS_PCX_UNSUPPORTED, MB_OK | MB_ICONINFORMATION);
        } else {
            m_picture = ReadBitmapFile(file);
        }
    } catch (const CFileException &error) {
        file.Abort();
        EndWaitCursor();
        ReportSaveLoadException(path, &error, false, AFX_IDP_FAILED_TO_OPEN_DOC);
        m_picture.Reset();
        UpdateAllViews(nullptr, HINT_PICTURE_REMOVED);
        return false;
    }
    PreparePicture();
    EndWaitCursor();
    if (m_picture.IsEmpty()) {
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

void CPixvalDoc::PreparePicture()
{
    m_picturePalette.reset();
    if (m_picture.IsEmpty())
        return;
    switch (CheckPicture(m_picture)) {
    case PictureCheckResult::Ok:
        break;
    case PictureCheckResult::TooLarge:
        m_picture.Reset();
        PictureMessage("DIB is too large");
        return;
    case PictureCheckResult::Malformed:
        // Nothing the painter could show without reading outside the block.
        m_picture.Reset();
        return;
    }
    const std::uint8_t *header = m_picture.Data();
    m_pictureSize = {static_cast<std::int16_t>(PackedDibWidth(header)),
                     static_cast<std::int16_t>(PackedDibHeight(header))};
    auto palette = std::unique_ptr<CPalette>(new (std::nothrow) CPalette);
    if (!palette) {
        m_picture.Reset();
        return;
    }
    if (CreatePackedDibPalette(m_picture, *palette))
        m_picturePalette = std::move(palette);
}

bool CPixvalDoc::ReplacePicture(PackedDib &block)
{
    if (!SaveModified())
        return false;
    m_picture = std::move(block);
    DeleteContents();
    return true;
}
