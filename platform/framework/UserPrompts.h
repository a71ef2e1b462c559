#pragma once

// The one seam for everything that asks the user: message boxes, the Open / Save As file
// dialogs and the choice of a page of a document with several. The program shows Qt dialogs; a test installs a
// ScriptedPrompts that records each request and gives the answers the test queued.

#include "framework/Afx.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

class QWidget;
class CDialog;

struct MessageBoxRequest {
    QWidget *owner = nullptr;
    QString text;
    QString caption;
    UINT type = MB_OK; // MB_ buttons | MB_ICON | MB_DEFBUTTON

    UINT Buttons() const { return type & MB_TYPEMASK; }
    UINT Icon() const { return type & MB_ICONMASK; }
};

// One choice of a file dialog's filter list: "Bitmap files (*.BMP, *.DIB) " and its patterns
// ("*.bmp", "*.dib").
struct FileFilter {
    QString description;
    QStringList patterns;
};

struct FileDialogRequest {
    QWidget *owner = nullptr;
    bool open = true;    // Open dialog, else Save As
    QString title;       // empty: the system's default title
    QString initialPath; // proposed file name or path
    QString defaultExt;  // added to a typed name without extension
    UINT flags = 0;      // OFN_ flags
    QString filterText;  // the filter as the program wrote it, "desc|pattern|...||"
    std::vector<FileFilter> filters;
    int filterIndex = 1; // the choice shown first, counted from 1
};

// What the user chose in a file dialog: the full path and the choice of the filter list it was
// chosen under, counted from 1.
struct FileDialogAnswer {
    QString path;
    int filterIndex = 1;
};

// Which page of a document of several pages to open, and at what resolution.
struct PageChoiceRequest {
    QWidget *owner = nullptr;
    QString caption;
    QString fileName;
    int pageCount = 1;
    int page = 1;  // proposed, 1 ... pageCount
    int dpi = 300; // proposed, minDpi ... maxDpi
    int minDpi = 72;
    int maxDpi = 1200;
};

struct PageChoice {
    int page = 1;
    int dpi = 300;
};

class UserPrompts {
public:
    virtual ~UserPrompts() = default;

    // Returns the button pressed: IDOK, IDCANCEL, IDYES, IDNO...
    virtual int MessageBox(const MessageBoxRequest &request) = 0;
    // Returns the chosen full path and filter, or nothing when the user cancelled. Replacing an
    // existing file is confirmed by the framework afterwards, through MessageBox.
    virtual std::optional<FileDialogAnswer> FileDialog(const FileDialogRequest &request) = 0;
    // The page and resolution chosen, within the request's ranges; nothing when cancelled.
    virtual std::optional<PageChoice> PageDialog(const PageChoiceRequest &request) = 0;
    // Called when a modal dialog has been filled and is about to run its loop. The Qt
    // implementation does nothing; a script may act on the dialog.
    virtual void ModalDialogStarted(CDialog &dialog);

    // The service in use: the installed one, else the one that shows Qt dialogs.
    static UserPrompts &Current();
    // Installs `prompts` (not owned) and gives the one it replaces; nullptr restores Qt dialogs.
    static UserPrompts *Install(UserPrompts *prompts);
};

// Splits a filter "desc|pattern|desc|pattern||" into its choices; patterns are separated by ';'
// and trimmed, descriptions kept as written.
std::vector<FileFilter> ParseFileFilter(const QString &filterText);
// The extension a choice gives a name typed without one: "CSV" for a single pattern "*.CSV";
// empty for "*.*" or several patterns.
QString FilterExtension(const FileFilter &filter);

// A message box through the seam, exactly as asked (no icon added).
int AfxPromptMessageBox(QWidget *owner, const QString &text, const QString &caption, UINT type);

// The application's message box: caption = the application title, and, when no icon is
// asked for, the exclamation icon for OK / OK-Cancel boxes and the question icon for Yes-No ones.
// `helpId` is the help context F1 gives while the box is shown (0: the main window's).
int AfxMessageBox(const QString &text, UINT type = MB_OK, UINT helpId = 0);
// The style with the icon the application's box adds when none is asked for.
UINT AfxDefaultMessageBoxIcon(UINT type);
int AfxMessageBox(UINT promptId, UINT type = MB_OK, UINT helpId = UINT(-1));
