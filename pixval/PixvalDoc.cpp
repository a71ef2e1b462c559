#include "PixvalDoc.h"

#include "Resources.h"

#include "core/DataFileName.h"
#include "filewrite/AtomicFile.h"
#include "framework/File.h"
#include "framework/UserPrompts.h"
#include "log/IoLog.h"

#include <QFile>

#include <algorithm>
#include <cstddef>
#include <new>
#include <string>

CPixvalDoc::CPixvalDoc() { RegisterCommands(); }

CPixvalDoc::~CPixvalDoc() = default;

// The document's command table. The Edit menu's commands are registered here by the files that
// implement them.
void CPixvalDoc::RegisterCommands()
{
    RegisterCommand(ID_EDIT_AXIS_SETTINGS, [this] { OnAxisSettings(); });
    RegisterUpdate(ID_EDIT_AXIS_SETTINGS, [this](CCmdUI *ui) { OnUpdateAxisSettings(ui); });
    RegisterCommand(ID_EDIT_DATA, [this] { OnEditData(); });
    RegisterUpdate(ID_EDIT_DATA, [this](CCmdUI *ui) { OnUpdateEditData(ui); });
    RegisterCommand(ID_EDIT_COPY_ALL_DATA, [this] { OnEditCopyAllData(); });
    RegisterUpdate(ID_EDIT_COPY_ALL_DATA, [this](CCmdUI *ui) { OnUpdateEditCopyAllData(ui); });
}

bool CPixvalDoc::AddDataPoint(PixelPoint p) { return AddDataPointAt(PixelCentre(p)); }

bool CPixvalDoc::AddDataPointAt(PixelPointF p)
{
    const GraphValue v = FrameInUse().frame.PixelToValue(p);
    const AppendResult result = m_points.Append(v.x, v.y, WholePixel(p), p);
    if (result != AppendResult::Added) {
        AfxMessageBox(AFX_IDP_FAILED_MEMORY_ALLOC);
        return false;
    }
    SetModifiedFlag();
    return true;
}

bool CPixvalDoc::RemoveDataPoint(std::size_t i)
{
    if (!m_points.Remove(i))
        return false;
    SetModifiedFlag(!m_points.Empty());
    return true;
}

void CPixvalDoc::RebuildPixelPoints() { m_points.RebuildPositions(FrameInUse().frame); }

void CPixvalDoc::DeleteContents()
{
    m_points.Clear();
    m_calibration.xLog = 0;
    m_calibration.yLog = 0;
    m_referencePoints.clear();
    m_savedPath.clear();
    m_savedFormat = SaveFormat::DataFile;
}

bool CPixvalDoc::OnNewDocument()
{
    if (!CDocument::OnNewDocument())
        return false;
    m_pathIsDataFile = false;
    m_picture.Reset();
    m_picturePalette.reset();
    return true;
}

bool CPixvalDoc::OnSaveDocument(const QString &path)
{
    const SaveFormat format = FormatFor(path);
    m_chosenFormat.reset();
    if (m_points.Empty()) {
        m_savedPath = path;
        m_savedFormat = format;
        return true;
    }
    int error = 0;
    try {
        const std::string text = FileText(format);
        const std::string target = QFile::encodeName(path).toStdString();
        // A new file beside the old one, renamed over it only once it is whole: a full disk or a
        // killed save leaves the old file as it was. Through the user's own link the file it names
        // is replaced; where the folder takes no new file, the old one is written in place.
        filewrite::WriteOptions options;
        options.links = filewrite::LinkPolicy::FollowUserLink;
        options.writeInPlaceWithoutTemporary = true;
        // A file without write permission for anyone is read-only even for a user who could
        // still write it, as Save already treats it: Save As over it must not replace it either.
        options.refuseMarkedReadOnly = true;
        // A save killed between naming its new file and the rename left that file beside this one.
        // Only names of exactly that form go: the folder is the user's.
        options.clearStale = filewrite::StaleForms::OursOnly;
        error = filewrite::WriteWholeFile(target, text, options);
    } catch (const std::bad_alloc &) {
        LogIoFailure("save", path, "out of memory");
        const CMemoryException failure;
        ReportSaveLoadException(path, &failure, true, AFX_IDP_FAILED_TO_SAVE_DOC);
        return false;
    }
    if (error != 0) {
        LogIoFailure("save", path, nullptr, error);
        const CFileException failure(CFileException::none, error, path);
        ReportSaveLoadException(path, &failure, true, AFX_IDP_FAILED_TO_SAVE_DOC);
        return false;
    }
    SetModifiedFlag(false);
    m_savedPath = path;
    m_savedFormat = format;
    return true;
}

bool CPixvalDoc::CanSaveToPathName() const { return m_pathIsDataFile && CDocument::CanSaveToPathName(); }

QString CPixvalDoc::ProposedSaveAsName() const
{
    if (m_strPathName.isEmpty() || m_pathIsDataFile)
        return CDocument::ProposedSaveAsName();
    return QFile::decodeName(DataFileNameForPicture(QFile::encodeName(m_strPathName).toStdString()).c_str());
}

void CPixvalDoc::SetPathName(const QString &path, bool addToMRU)
{
    CDocument::SetPathName(path, addToMRU);
    m_pathIsDataFile = !m_savedPath.isEmpty() && path == m_savedPath;
}
