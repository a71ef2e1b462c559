#pragma once

// The application object: start-up and end, the document template, the framework's File and
// Help commands, the profile file and the recent-file list, the dialog colours.
//
// main() makes the QApplication, then runs the program's one CWinApp through AfxWinMain, which
// fills in the names derived from the module (exe name, profile "<MODULE>.INI" in
// $XDG_CONFIG_HOME or ~/.config, help file "<program dir>/<MODULE>.HLP", title string 57344),
// calls InitInstance, then Run, then ExitInstance.

#include "framework/CmdTarget.h"
#include "framework/Profile.h"
#include "help/WinHelp.h"

#include <QString>

#include <memory>
#include <vector>

class CDocTemplate;
class CDocument;
class CFrameWnd;
class CRecentFileList;
class QWidget;

class CWinApp : public CCmdTarget {
public:
    explicit CWinApp(const QString &appName = {});
    ~CWinApp() override;

    virtual bool InitInstance();
    virtual int ExitInstance();
    virtual int Run();
    // Idle processing: the frame's toolbar buttons and indicators. False: no more idle work.
    virtual bool OnIdle(long count);

    void SetDialogBkColor(COLORREF background = RGB(192, 192, 192), COLORREF text = RGB(0, 0, 0));
    // Reads the recent-file list (`maxMRU` entries, section "Recent File List", "File%d").
    void LoadStdProfileSettings(UINT maxMRU = 4);
    // Writes it back to the profile file.
    void SaveStdProfileSettings();

    // Takes ownership.
    void AddDocTemplate(CDocTemplate *docTemplate);
    CDocTemplate *GetDocTemplate() const { return m_templates.empty() ? nullptr : m_templates.front().get(); }
    virtual CDocument *OpenDocumentFile(const QString &path);
    virtual void AddToRecentFileList(const QString &path);
    bool SaveAllModified();

    // The file dialog of the framework's Open and Save As. False when cancelled.
    virtual bool DoPromptFileName(QString &fileName, UINT titleId, UINT flags, bool openFileDialog,
                                  CDocTemplate *docTemplate);
    // The application's message box (caption m_appName), through the seam.
    virtual int DoMessageBox(const QString &text, UINT type, UINT helpId);

    void WinHelp(unsigned long data, UINT command = HELP_CONTEXT);
    // Closes the help viewer this program opened, when the main window goes.
    void QuitHelp();

    // The framework's command handlers (registered by default; a program may replace them).
    void OnFileNew();
    void OnFileOpen();
    bool OnOpenRecentFile(UINT id);
    void OnAppExit();
    void OnHelp();
    void OnHelpIndex();
    void OnHelpUsing();
    void OnContextHelp();
    void OnUpdateRecentFileMenu(CCmdUI *cmdUI);

    // Profile entries of the program's own INI file.
    QString GetProfileString(const QString &section, const QString &entry, const QString &fallback = {});
    bool WriteProfileString(const QString &section, const QString &entry, const QString &value);
    int GetProfileInt(const QString &section, const QString &entry, int fallback);
    bool WriteProfileInt(const QString &section, const QString &entry, int value);

    // Fills the module-derived names that are still empty (AfxWinMain does it).
    void InitModuleNames();

    CFrameWnd *m_pMainWnd = nullptr;
    QString m_appName;      // the title, caption of message boxes
    QString m_exeName;      // module name, upper-cased ("PIXVAL")
    QString m_profileName;  // full path of the INI file
    QString m_helpFilePath; // full path of the help file
    std::unique_ptr<CRecentFileList> m_pRecentFileList;

protected:
    std::vector<std::unique_ptr<CDocTemplate>> m_templates;
    CProfileFile m_profile;
    bool m_profileLoaded = false;
    bool m_profileReadable = true; // false: the file is there but could not be read

private:
    bool m_helpUsed = false;
    void LoadProfile();
};

CWinApp *AfxGetApp();
QWidget *AfxGetMainWnd();
// Runs the program's application object; gives the exit code.
int AfxWinMain(CWinApp &app);
