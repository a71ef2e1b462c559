/*
 * Puts a file request to the user through UserPrompts and checks the answer before accepting it.
 * DoModal fills one request from the fields, then loops: an answer that fails a check becomes the
 * next starting path, and the loop ends on a cancel or on an answer that passes. The accepted path
 * is stored in m_path, from which the name getters cut their parts, so they are of use after IDOK.
 */
#include "framework/FileDialog.h"

#include "framework/StringTable.h"
#include "framework/UserPrompts.h"

#include <QDir>
#include <QFileInfo>

CFileDialog::CFileDialog(bool openFileDialog, const QString &defaultExt, const QString &fileName, UINT flags,
                         const QString &filter, QWidget *parent)
    : m_flags(flags), m_open(openFileDialog), m_defaultExt(defaultExt), m_fileName(fileName), m_filter(filter),
      m_parent(parent)
{
}

int CFileDialog::DoModal()
{
    FileDialogRequest request;
    request.owner = m_parent;
    request.open = m_open;
    request.title = m_title.isEmpty() ? AfxLoadString(m_open ? AFX_IDS_OPENFILE : AFX_IDS_SAVEFILE) : m_title;
    request.initialPath = m_fileName;
    request.defaultExt = m_defaultExt;
    request.flags = m_flags;
    request.filterText = m_filter;
    request.filters = ParseFileFilter(m_filter);
    request.filterIndex = m_filterIndex;
    for (;;) {
        std::optional<FileDialogAnswer> chosen = UserPrompts::Current().FileDialog(request);
        if (!chosen || chosen->path.isEmpty())
            return IDCANCEL;
        QString path = chosen->path;
        const int index = chosen->filterIndex;
        // Filter numbers count from 1, so 2 reads filters[1]. Zero or a number past the list gives
        // no type extension, and m_defaultExt serves instead.
        const QString typeExt = index >= 1 && std::size_t(index) <= request.filters.size()
                                    ? FilterExtension(request.filters[std::size_t(index - 1)])
                                    : QString();
        const QString ext = typeExt.isEmpty() ? m_defaultExt : typeExt;
        // The extension goes on before the checks below, so they test the name that will be
        // returned. With ext "CSV", "data" becomes "data.CSV", while "data.txt" and "data." stay
        // as typed.
        if (!ext.isEmpty() && QFileInfo(path).suffix().isEmpty() && !path.endsWith(QLatin1Char('.')))
            path += QLatin1Char('.') + ext;
        // Kept for the next round, so a repeated dialog starts on the type just picked.
        request.filterIndex = index;
        const QFileInfo info(path);
        if ((m_flags & OFN_PATHMUSTEXIST) && !info.absoluteDir().exists()) {
            AfxPromptMessageBox(m_parent, AfxFormatString1(AFX_IDP_FAILED_INVALID_PATH, path), request.title,
                                MB_OK | MB_ICONEXCLAMATION);
            request.initialPath = path;
            continue;
        }
        if (m_open && (m_flags & OFN_FILEMUSTEXIST) && !info.isFile()) {
            AfxPromptMessageBox(m_parent, AfxFormatString1(AFX_IDP_FAILED_INVALID_PATH, path), request.title,
                                MB_OK | MB_ICONEXCLAMATION);
            request.initialPath = path;
            continue;
        }
        if (!m_open && (m_flags & OFN_OVERWRITEPROMPT) && info.exists()) {
            // No is the default: a quick Enter never replaces a file.
            const int answer = AfxPromptMessageBox(m_parent, AfxFormatString1(AFX_IDS_REPLACE_FILE, path),
                                                   request.title, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2);
            if (answer != IDYES) {
                request.initialPath = path;
                continue;
            }
        }
        // A cancel returns before this point and leaves m_path and m_filterIndex as they were.
        m_path = info.absoluteFilePath();
        m_filterIndex = index;
        return IDOK;
    }
}

QString CFileDialog::GetFileName() const { return QFileInfo(m_path).fileName(); }

QString CFileDialog::GetFileExt() const { return QFileInfo(m_path).suffix(); }

// Cuts at the last dot: "a.tar.gz" gives "a.tar" here and "gz" from GetFileExt.
QString CFileDialog::GetFileTitle() const { return QFileInfo(m_path).completeBaseName(); }
