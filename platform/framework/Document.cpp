/*
 * Carries a document through New, Open, Save, Save As and Close. The save commands and a Yes to
 * the save question all end in DoSave, which asks for a name when it has none, lets OnSaveDocument
 * write and only then takes over the new path. Close asks through SaveModified first and then
 * leaves the rest to the template. The open and save steps here handle no content, so a document
 * with content has to override them. Their failures are shown by ReportSaveLoadException, and the
 * caller sees just false.
 */
#include "framework/Document.h"

#include "filewrite/AtomicFile.h"
#include "framework/DocTemplate.h"
#include "framework/File.h"
#include "framework/FrameWnd.h"
#include "framework/StringTable.h"
#include "framework/UserPrompts.h"
#include "framework/View.h"
#include "framework/WaitCursor.h"
#include "framework/WinApp.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

CDocument::CDocument()
{
    RegisterCommand(ID_FILE_SAVE, [this] { OnFileSave(); });
    RegisterCommand(ID_FILE_SAVE_AS, [this] { OnFileSaveAs(); });
    RegisterCommand(ID_FILE_CLOSE, [this] { OnFileClose(); });
}

CDocument::~CDocument()
{
    // The list holds plain pointers and owns none of the views; they are only told that they no
    // longer have a document.
    for (CView *view : m_views)
        view->SetDocument(nullptr);
}

void CDocument::SetTitle(const QString &title)
{
    m_strTitle = title;
    // Frames are reached through the views, so a document without views changes its title
    // silently, and a frame holding two of them is refreshed twice.
    for (CView *view : m_views)
        if (CFrameWnd *frame = view->GetParentFrame())
            frame->OnUpdateFrameTitle();
}

void CDocument::SetPathName(const QString &path, bool addToMRU)
{
    // Stored before SetTitle, so that a frame refreshed from there already finds the new path. For
    // "/home/plan.txt" the title becomes "PLAN.TXT".
    m_strPathName = path;
    SetTitle(QFileInfo(path).fileName().toUpper());
    if (addToMRU)
        if (CWinApp *app = AfxGetApp())
            app->AddToRecentFileList(path);
}

void CDocument::SetModifiedFlag(bool modified) { m_bModified = modified; }

void CDocument::AddView(CView *view)
{
    // A view is listed at most once, so UpdateAllViews calls it once and the single erase in
    // RemoveView is enough.
    if (!view || std::find(m_views.begin(), m_views.end(), view) != m_views.end())
        return;
    m_views.push_back(view);
    view->SetDocument(this);
}

void CDocument::RemoveView(CView *view)
{
    auto it = std::find(m_views.begin(), m_views.end(), view);
    if (it == m_views.end())
        return;
    m_views.erase(it);
    view->SetDocument(nullptr);
}

void CDocument::UpdateAllViews(CView *sender, long hint, void *hintObject)
{
    // Loops over a copy, because an OnUpdate that adds or removes a view would invalidate the
    // iterators of m_views. A view removed meanwhile is still called from the copy, so it must
    // stay alive until the loop ends.
    const std::vector<CView *> views = m_views;
    for (CView *view : views)
        if (view != sender)
            view->OnUpdate(sender, hint, hintObject);
}

bool CDocument::OnNewDocument()
{
    DeleteContents();
    // With an empty path CanSaveToPathName says no, so the first Save of a new document asks for a
    // name.
    m_strPathName.clear();
    SetModifiedFlag(false);
    return true;
}

bool CDocument::OnOpenDocument(const QString &path)
{
    // The document holds nothing of its own: opening checks the file can be read.
    CFileException error;
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite, &error)) {
        ReportSaveLoadException(path, &error, false, AFX_IDP_FAILED_TO_OPEN_DOC);
        return false;
    }
    // Reached only after the file could be opened: a failed open leaves the old contents and the
    // modified flag as they were.
    DeleteContents();
    file.Abort();
    SetModifiedFlag(false);
    return true;
}

bool CDocument::OnSaveDocument(const QString &path)
{
    // The document holds nothing of its own: saving leaves an empty file, put in place whole.
    filewrite::WriteOptions options;
    options.links = filewrite::LinkPolicy::FollowUserLink;
    // A nonzero result is treated as an errno value, whose mapped cause picks the message. The
    // modified flag is cleared only after success.
    if (const int error = filewrite::WriteWholeFile(QFile::encodeName(path).toStdString(), {}, options)) {
        const CFileException failure(CFileException::OsErrorToException(error), error, path);
        ReportSaveLoadException(path, &failure, true, AFX_IDP_FAILED_TO_SAVE_DOC);
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

void CDocument::OnCloseDocument()
{
    DeleteContents();
    if (m_pDocTemplate)
        m_pDocTemplate->CloseAllDocuments();
}

bool CDocument::SaveModified()
{
    if (!IsModified())
        return true;
    // A document never saved has no path, so the question names its title instead.
    const QString name = m_strPathName.isEmpty() ? m_strTitle : m_strPathName;
    switch (AfxMessageBox(AfxFormatString1(AFX_IDP_ASK_TO_SAVE, name), MB_YESNOCANCEL, AFX_IDP_ASK_TO_SAVE)) {
    case IDYES:
        // The answer is that of the save itself: cancelling the Save As dialog here also stops the
        // close that asked.
        return DoFileSave();
    case IDNO:
        return true;
    default:
        return false;
    }
}

bool CDocument::CanCloseFrame(CFrameWnd *frame)
{
    (void)frame;
    return SaveModified();
}

bool CDocument::CanSaveToPathName() const
{
    if (m_strPathName.isEmpty())
        return false;
    // A file marked read-only (no write permission for anyone) counts as such even for a user
    // who could still write it, as the read-only attribute does.
    const QByteArray native = QFile::encodeName(m_strPathName);
    // stat follows links, so a link is judged by its target; a missing file or a directory gives
    // false and turns Save into Save As. Mode 0444 has none of the three write bits and is refused
    // before access is asked.
    struct stat st {};
    return ::stat(native.constData(), &st) == 0 && S_ISREG(st.st_mode) &&
           (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) && ::access(native.constData(), R_OK | W_OK) == 0;
}

bool CDocument::DoFileSave() { return DoSave(CanSaveToPathName() ? m_strPathName : QString(), true); }

QString CDocument::SaveAsProposal(const QString &path, const QString &title)
{
    if (!path.isEmpty())
        return path;
    QString name = title;
    // "Report #2" is cut at index 6 and gives "Report"; "Quarterly" has no such character and is
    // cut to "Quarterl". A title that starts with one of them proposes an empty name.
    const int cut = int(name.indexOf(QRegularExpression(QStringLiteral("[ #%;/\\\\]"))));
    if (cut >= 0)
        name.truncate(cut);
    name.truncate(8);
    return name;
}

QString CDocument::ProposedSaveAsName() const { return SaveAsProposal(m_strPathName, m_strTitle); }

bool CDocument::PromptSaveAsName(QString &name)
{
    CWinApp *app = AfxGetApp();
    return app &&
           app->DoPromptFileName(name, AFX_IDS_SAVEFILE, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_OVERWRITEPROMPT,
                                 false, m_pDocTemplate);
}

bool CDocument::DoSave(const QString &path, bool replace)
{
    QString newName = path;
    if (newName.isEmpty()) {
        newName = ProposedSaveAsName();
        if (!PromptSaveAsName(newName))
            return false;
    }
    {
        // The wait cursor covers just the writing, not the name dialog before it.
        CWaitCursor wait;
        if (!OnSaveDocument(newName))
            return false;
    }
    // The path changes only after a successful save, so a failed Save As leaves the document
    // attached to its old file.
    if (replace)
        SetPathName(newName);
    return true;
}

void CDocument::ReportSaveLoadException(const QString &path, const std::exception *error, bool saving, UINT defaultId)
{
    UINT id = defaultId ? defaultId : (saving ? AFX_IDP_FAILED_TO_SAVE_DOC : AFX_IDP_FAILED_TO_OPEN_DOC);
    // The cast gives null for a null error or another type, and the default message then stays.
    if (const auto *file = dynamic_cast<const CFileException *>(error)) {
        switch (file->m_cause) {
        case CFileException::fileNotFound:
        case CFileException::badPath:
            id = AFX_IDP_FAILED_INVALID_PATH;
            break;
        case CFileException::diskFull:
            id = AFX_IDP_FAILED_DISK_FULL;
            break;
        case CFileException::accessDenied:
            id = saving ? AFX_IDP_FAILED_ACCESS_WRITE : AFX_IDP_FAILED_ACCESS_READ;
            break;
        case CFileException::generic:
        case CFileException::tooManyOpenFiles:
        case CFileException::invalidFile:
        case CFileException::directoryFull:
        case CFileException::badSeek:
        case CFileException::hardIO:
            id = saving ? AFX_IDP_FAILED_IO_ERROR_WRITE : AFX_IDP_FAILED_IO_ERROR_READ;
            break;
        // Causes not listed, such as sharingViolation, lockViolation and endOfFile, keep the
        // default message.
        default:
            break;
        }
    } else if (dynamic_cast<const CMemoryException *>(error) || dynamic_cast<const std::bad_alloc *>(error)) {
        id = AFX_IDP_FAILED_MEMORY_ALLOC;
    }
    AfxMessageBox(AfxFormatString1(id, path), MB_OK | MB_ICONEXCLAMATION, id);
}

void CDocument::OnFileClose()
{
    // Cancel or a failed save leaves the document open and untouched.
    if (!SaveModified())
        return;
    OnCloseDocument();
}
