/*
 * Starts the installer: the constructor binds the About command, and InitInstance sets up the
 * single document type and opens an empty document.
 */
#include "InstallApp.h"

#include "AboutDlg.h"
#include "InstallDoc.h"
#include "InstallResources.h"
#include "MainFrame.h"
#include "InstallView.h"

#include "framework/DocTemplate.h"

CInstallApp::CInstallApp()
{
    RegisterCommand(ID_APP_ABOUT, [this] { OnAppAbout(); });
}

bool CInstallApp::InitInstance()
{
    SetDialogBkColor(RGB(192, 192, 192), RGB(0, 0, 0));
    LoadStdProfileSettings();
    AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CInstallDoc), RUNTIME_CLASS(CMainFrame),
                                          RUNTIME_CLASS(installview)));
    // Must follow AddDocTemplate, since the new document is made from that template.
    OnFileNew();
    return true;
}

void CInstallApp::OnAppAbout()
{
    CAboutDlg about(AfxGetMainWnd());
    about.DoModal();
}
