#include "PixvalApp.h"

#include "AboutDlg.h"
#include "MainFrame.h"
#include "PixvalDoc.h"
#include "PixvalView.h"
#include "Resources.h"

#include "datatable/DataTableStrings.h"
#include "framework/DocTemplate.h"
#include "framework/Document.h"
#include "framework/FileDialog.h"
#include "framework/UserPrompts.h"
#include "clipboard/Clipboard.h"
#include "vbx/Vbx.h"

#include <QGuiApplication>

UINT VBN_KEYDOWN = 0;
UINT VBN_DBLCLICK = 0;
UINT VBN_KEYPRESS = 0;

void RegisterVbxEvents()
{
    VBN_KEYDOWN = AfxRegisterVBEvent("KEYDOWN");
    VBN_DBLCLICK = AfxRegisterVBEvent("DBLCLICK");
    VBN_KEYPRESS = AfxRegisterVBEvent("KEYPRESS");
}

namespace {

// Only a start-up test that the grid control can be loaded; the Edit Data dialog loads it for real.
bool GridControlLoads()
{
    if (LoadVBXFile(QString::fromLatin1(kGridControlFile)) <= 32)
        return false;
    UnloadVBXFile(QString::fromLatin1(kGridControlFile));
    return true;
}

} // namespace

CPixvalApp::CPixvalApp()
{
    RegisterVbxEvents();
    // Before the framework derives the application title from string 57344.
    RegisterPixvalResources();
    RegisterCommand(ID_FILE_OPEN, [this] { OnFileOpen(); });
    RegisterCommand(ID_APP_ABOUT, [this] { OnAppAbout(); });
}

bool CPixvalApp::InitInstance()
{
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopFileName));
    SetDialogBkColor(RGB(192, 192, 192), RGB(0, 0, 0));
    LoadStdProfileSettings(4);
    EnableVBX();
    if (!GridControlLoads()) {
        AfxPromptMessageBox(nullptr, QString::fromLatin1(kCannotLoadGrid), m_appName, MB_OK);
        return false;
    }
    // From now on the offered clipboard formats are kept, so Paste's enabling never waits on them.
    StartClipboardWatch();
    AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CPixvalDoc), RUNTIME_CLASS(CMainFrame),
                                          RUNTIME_CLASS(CPixvalView)));
    // The command line is not looked at: the program always starts with an empty document.
    CWinApp::OnFileNew();
    return m_pMainWnd != nullptr;
}

void CPixvalApp::OnFileOpen()
{
    CFileDialog dialog(true, QString(), QString(), OFN_HIDEREADONLY, QString::fromLatin1(kLoadBitmapFilter), nullptr);
    if (dialog.DoModal() != IDOK)
        return;
    OpenDocumentFile(dialog.GetPathName());
}

void CPixvalApp::OnAppAbout()
{
    CAboutDlg about;
    about.DoModal();
}
