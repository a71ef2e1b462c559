/*
 * Keeps one process-wide pointer to the application object; the free functions at the top go
 * through it and cope with there being no application or no main window. AfxWinMain drives a run:
 * names first, then InitInstance, then Run with the event loop, and ExitInstance on success and
 * failure alike. The constructor registers the default commands, whose handlers lead to the first
 * document template, the help viewer or the main window. Profile entries and the recent-file list
 * share one in-memory profile, loaded on first use; entries are saved as they are written, the
 * list at exit.
 */
#include "framework/WinApp.h"

#include "framework/Dialog.h"
#include "framework/DocTemplate.h"
#include "framework/Document.h"
#include "framework/FileDialog.h"
#include "framework/FrameWnd.h"
#include "framework/RecentFileList.h"
#include "framework/StringTable.h"
#include "framework/UserPrompts.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

namespace {

// The application constructed last, not owned; null before the first one and after that one is
// destroyed.
CWinApp *g_app = nullptr;
// True from the moment an idle pass is posted until it starts, so a burst of requests costs one
// OnIdle.
bool g_idlePending = false;

// A relative XDG_CONFIG_HOME is ignored: "/tmp/c" is used as it stands, "conf" gives ~/.config.
QString ConfigDirectory()
{
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return xdg;
    return QDir::homePath() + QStringLiteral("/.config");
}

// applicationFilePath needs the application object, so without one the path comes from the Linux
// link to the running executable.
QString ModulePath()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
}

} // namespace

// An icon in `type` wins. Otherwise the buttons decide: MB_YESNO becomes MB_YESNO |
// MB_ICONQUESTION, and button sets not listed here come back unchanged.
UINT AfxDefaultMessageBoxIcon(UINT type)
{
    if (type & MB_ICONMASK)
        return type;
    switch (type & MB_TYPEMASK) {
    case MB_OK:
    case MB_OKCANCEL:
        return type | MB_ICONEXCLAMATION;
    case MB_YESNO:
    case MB_YESNOCANCEL:
        return type | MB_ICONQUESTION;
    default:
        return type;
    }
}

CWinApp *AfxGetApp() { return g_app; }

QWidget *AfxGetMainWnd() { return g_app ? g_app->m_pMainWnd : nullptr; }

void AfxRequestIdleUpdate()
{
    if (g_idlePending || !g_app || !QCoreApplication::instance())
        return;
    g_idlePending = true;
    QTimer::singleShot(0, [] {
        // Cleared before OnIdle runs, so a request made during the pass posts another one instead
        // of being lost.
        g_idlePending = false;
        // The application may have been destroyed between the request and the timer.
        if (g_app)
            g_app->OnIdle(0);
    });
}

bool AfxDispatchCommand(UINT id)
{
    // The main window gets the command first; without a window it goes straight to the
    // application's own handlers.
    if (g_app && g_app->m_pMainWnd)
        return g_app->m_pMainWnd->DispatchCommand(id);
    if (g_app)
        return g_app->SendCommand(id);
    return false;
}

int AfxWinMain(CWinApp &app)
{
    app.InitModuleNames();
    if (!app.InitInstance()) {
        // A failed start still closes a window already made and runs ExitInstance, but the exit
        // code is 1 whatever that returns.
        if (app.m_pMainWnd)
            app.m_pMainWnd->close();
        app.ExitInstance();
        return 1;
    }
    return app.Run();
}

// The handlers capture `this`, so they are valid just as long as the object, which is why copying
// would be wrong. One update handler on the first recent-file id serves the whole list, because
// UpdateMenu fills in the entries from there.
CWinApp::CWinApp(const QString &appName) : m_appName(appName)
{
    g_app = this;
    RegisterCommand(ID_FILE_NEW, [this] { OnFileNew(); });
    RegisterCommand(ID_FILE_OPEN, [this] { OnFileOpen(); });
    RegisterCommandRange(ID_FILE_MRU_FILE1, ID_FILE_MRU_LAST, [this](UINT id) { OnOpenRecentFile(id); });
    RegisterUpdate(ID_FILE_MRU_FILE1, [this](CCmdUI *ui) { OnUpdateRecentFileMenu(ui); });
    RegisterCommand(ID_APP_EXIT, [this] { OnAppExit(); });
    RegisterCommand(ID_HELP, [this] { OnHelp(); });
    RegisterCommand(ID_HELP_INDEX, [this] { OnHelpIndex(); });
    RegisterCommand(ID_DEFAULT_HELP, [this] { OnHelpIndex(); });
    RegisterCommand(ID_HELP_USING, [this] { OnHelpUsing(); });
    RegisterCommand(ID_CONTEXT_HELP, [this] { OnContextHelp(); });
}

CWinApp::~CWinApp()
{
    // The templates go while g_app still points here, so code run by their destruction can still
    // reach the application.
    m_templates.clear();
    // With two objects alive, destroying the older one leaves the pointer on the newer.
    if (g_app == this)
        g_app = nullptr;
}

// Fills only empty names, so a program can preset any of them. The exe name must come first, since
// the others build on it: /opt/p/pixval gives PIXVAL, then PIXVAL.INI in the config directory and
// /opt/p/PIXVAL.HLP. The title is the string resource, or the exe name if that is empty.
void CWinApp::InitModuleNames()
{
    const QFileInfo module(ModulePath());
    if (m_exeName.isEmpty())
        m_exeName = module.completeBaseName().toUpper();
    if (m_appName.isEmpty())
        m_appName = CStringTable::Load(AFX_IDS_APP_TITLE);
    if (m_appName.isEmpty())
        m_appName = m_exeName;
    if (m_profileName.isEmpty())
        m_profileName = ConfigDirectory() + QLatin1Char('/') + m_exeName + QStringLiteral(".INI");
    if (m_helpFilePath.isEmpty())
        m_helpFilePath = module.absolutePath() + QLatin1Char('/') + m_exeName + QStringLiteral(".HLP");
}

bool CWinApp::InitInstance() { return true; }

int CWinApp::ExitInstance()
{
    // Without a list (LoadStdProfileSettings not called, or called with 0) the profile is not
    // touched here.
    if (m_pRecentFileList)
        SaveStdProfileSettings();
    return 0;
}

int CWinApp::Run()
{
    int code = 0;
    // Without a main window there is nothing to wait for, so the run goes straight to
    // ExitInstance.
    if (m_pMainWnd && QCoreApplication::instance())
        code = QApplication::exec();
    const int exitCode = ExitInstance();
    // A nonzero loop code wins: loop 2 and exit 3 give 2, loop 0 and exit 3 give 3.
    return code != 0 ? code : exitCode;
}

bool CWinApp::OnIdle(long count)
{
    (void)count;
    if (m_pMainWnd)
        m_pMainWnd->OnIdleUpdateCmdUI();
    return false;
}

void CWinApp::SetDialogBkColor(COLORREF background, COLORREF text) { CDialog::SetDialogColors(background, text); }

// Loads once, also when the load fails: the outcome stays in m_profileReadable for the writers,
// and nothing is retried until LoadStdProfileSettings clears m_profileLoaded.
void CWinApp::LoadProfile()
{
    if (m_profileLoaded)
        return;
    if (m_profileName.isEmpty())
        InitModuleNames();
    m_profileReadable = m_profile.Load(QFile::encodeName(m_profileName).toStdString());
    m_profileLoaded = true;
}

void CWinApp::LoadStdProfileSettings(UINT maxMRU)
{
    m_profileLoaded = false;
    LoadProfile();
    // Zero means no list: its menu entry is greyed and nothing is saved at exit.
    if (maxMRU == 0) {
        m_pRecentFileList.reset();
        return;
    }
    m_pRecentFileList = std::make_unique<CRecentFileList>(ID_FILE_MRU_FILE1, QStringLiteral("Recent File List"),
                                                          QStringLiteral("File%1"), int(maxMRU));
    m_pRecentFileList->ReadList(m_profile);
}

void CWinApp::SaveStdProfileSettings()
{
    if (!m_pRecentFileList || m_profileName.isEmpty())
        return;
    // Keep whatever else the file holds now.
    // A profile that is there but cannot be read is not replaced by one holding only the list.
    const std::string path = QFile::encodeName(m_profileName).toStdString();
    if (!m_profile.Load(path))
        return;
    m_pRecentFileList->WriteList(m_profile);
    // On a first run the directory may not exist yet.
    QDir().mkpath(QFileInfo(m_profileName).absolutePath());
    m_profile.Save(path);
}

// Null is ignored. The first template added is the one GetDocTemplate gives, and so the one New
// and Open use.
void CWinApp::AddDocTemplate(CDocTemplate *docTemplate)
{
    if (docTemplate)
        m_templates.emplace_back(docTemplate);
}

CDocument *CWinApp::OpenDocumentFile(const QString &path)
{
    CDocTemplate *docTemplate = GetDocTemplate();
    return docTemplate ? docTemplate->OpenDocumentFile(path) : nullptr;
}

void CWinApp::AddToRecentFileList(const QString &path)
{
    if (m_pRecentFileList)
        m_pRecentFileList->Add(path);
}

// Stops at the first template that refuses, leaving the later ones unasked.
bool CWinApp::SaveAllModified()
{
    for (const auto &t : m_templates)
        if (!t->SaveAllModified())
            return false;
    return true;
}

bool CWinApp::DoPromptFileName(QString &fileName, UINT titleId, UINT flags, bool openFileDialog,
                               CDocTemplate *docTemplate)
{
    QString filter;
    QString defaultExt;
    QString name, ext;
    // The template's own filter needs both a name and an extension with its dot: ".bmp" gives the
    // pattern "*.bmp" and, without the dot, the default extension "bmp". The all-files choice
    // follows in either case and closes the list with "||".
    if (docTemplate && docTemplate->GetDocString(name, CDocTemplate::filterName) && !name.isEmpty() &&
        docTemplate->GetDocString(ext, CDocTemplate::filterExt) && !ext.isEmpty()) {
        filter += name + QLatin1Char('|') + QLatin1Char('*') + ext + QLatin1Char('|');
        defaultExt = ext.mid(1);
    }
    filter += AfxLoadString(AFX_IDS_ALLFILTER) + QStringLiteral("|*.*||");
    // `fileName` goes in as the proposed name and is overwritten only after OK; a cancel leaves it
    // as it was.
    CFileDialog dialog(openFileDialog, defaultExt, fileName, flags | OFN_HIDEREADONLY, filter);
    dialog.m_title = AfxLoadString(titleId);
    if (dialog.DoModal() != IDOK)
        return false;
    fileName = dialog.GetPathName();
    return true;
}

int CWinApp::DoMessageBox(const QString &text, UINT type, UINT helpId)
{
    (void)helpId;
    return AfxPromptMessageBox(nullptr, text, m_appName, AfxDefaultMessageBoxIcon(type));
}

void CWinApp::WinHelp(unsigned long data, UINT command)
{
    // The leading :: picks the global function; without it the call would look up this method.
    // m_helpUsed changes only on success: set by a request for help, cleared by HELP_QUIT, so
    // QuitHelp acts only when there is a viewer to close.
    if (!::WinHelp(m_pMainWnd, m_helpFilePath, command, data))
        AfxMessageBox(AFX_IDP_FAILED_TO_LAUNCH_HELP);
    else
        m_helpUsed = command != HELP_QUIT;
}

void CWinApp::QuitHelp()
{
    if (m_helpUsed)
        WinHelp(0, HELP_QUIT);
}

void CWinApp::OnFileNew()
{
    // An empty path asks the template for a new document.
    if (CDocTemplate *docTemplate = GetDocTemplate())
        docTemplate->OpenDocumentFile(QString());
}

void CWinApp::OnFileOpen()
{
    QString path;
    if (!DoPromptFileName(path, AFX_IDS_OPENFILE, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, true, nullptr))
        return;
    OpenDocumentFile(path);
}

bool CWinApp::OnOpenRecentFile(UINT id)
{
    if (!m_pRecentFileList)
        return false;
    // The id's distance from the first one is the list index: ID_FILE_MRU_FILE1 + 2 is entry 2,
    // the third.
    const int index = int(id - ID_FILE_MRU_FILE1);
    const QString path = (*m_pRecentFileList)[index];
    if (path.isEmpty())
        return false;
    if (OpenDocumentFile(path))
        return true;
    // A file that is gone leaves the list; one that failed or was not opened (Cancel) stays.
    if (!QFileInfo::exists(path))
        m_pRecentFileList->Remove(index);
    return false;
}

void CWinApp::OnAppExit()
{
    if (m_pMainWnd)
        m_pMainWnd->close();
}

void CWinApp::OnHelp()
{
    // Used when there is no main window to name a context of its own.
    unsigned long context = HID_BASE_RESOURCE + IDR_MAINFRAME;
    if (m_pMainWnd)
        context = m_pMainWnd->HelpContextFor(nullptr);
    WinHelp(context, HELP_CONTEXT);
}

void CWinApp::OnHelpIndex() { WinHelp(0, HELP_INDEX); }

void CWinApp::OnHelpUsing() { WinHelp(0, HELP_HELPONHELP); }

void CWinApp::OnContextHelp()
{
    if (m_pMainWnd)
        m_pMainWnd->EnterHelpMode();
}

void CWinApp::OnUpdateRecentFileMenu(CCmdUI *cmdUI)
{
    if (m_pRecentFileList)
        m_pRecentFileList->UpdateMenu(cmdUI);
    else
        cmdUI->Enable(false);
}

QString CWinApp::GetProfileString(const QString &section, const QString &entry, const QString &fallback)
{
    LoadProfile();
    return QString::fromStdString(
        m_profile.GetString(section.toStdString(), entry.toStdString(), fallback.toStdString()));
}

bool CWinApp::WriteProfileString(const QString &section, const QString &entry, const QString &value)
{
    LoadProfile();
    // Saving now would replace the unread file with one holding just this entry.
    if (!m_profileReadable)
        return false;
    m_profile.Set(section.toStdString(), entry.toStdString(), value.toStdString());
    QDir().mkpath(QFileInfo(m_profileName).absolutePath());
    return m_profile.Save(QFile::encodeName(m_profileName).toStdString());
}

int CWinApp::GetProfileInt(const QString &section, const QString &entry, int fallback)
{
    LoadProfile();
    return m_profile.GetInt(section.toStdString(), entry.toStdString(), fallback);
}

// Stored as decimal text, under the same refusal for an unreadable profile.
bool CWinApp::WriteProfileInt(const QString &section, const QString &entry, int value)
{
    return WriteProfileString(section, entry, QString::number(value));
}
