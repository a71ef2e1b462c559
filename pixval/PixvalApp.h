#pragma once
// The digitizer's application object: start-up checks, the document template, Load Bitmap and
// the About box.

#include "framework/WinApp.h"

#include <QString>

// Event ids of the grid control, registered once at process start (the Edit Data dialog routes
// the grid's double click through VBN_DBLCLICK).
extern UINT VBN_KEYDOWN;
extern UINT VBN_DBLCLICK;
extern UINT VBN_KEYPRESS;
// Registers "KEYDOWN", "DBLCLICK" and "KEYPRESS", in that order, into the three ids.
void RegisterVbxEvents();

// The grid control's module file; loadable or the program does not start.
inline constexpr const char *kGridControlFile = "grid.vbx";
// The desktop entry's name without ".desktop": a Wayland compositor matches the windows to the
// entry and its icon by it (on X11 the entry's StartupWMClass does that).
inline constexpr const char *kDesktopFileName = "org.pixval.Pixval";
// The filter of the Load Bitmap dialog, blanks around the bars kept as written.
inline constexpr const char *kLoadBitmapFilter =
    "Bitmap files (*.BMP, *.DIB) | *.bmp;*.dib | PCX files (*.PCX) | *.pcx | "
    "Other pictures (*.PNG, *.JPG, *.GIF, *.TIF, *.WEBP, *.PDF) | *.png;*.jpg;*.jpeg;*.gif;*.tif;*.tiff;*.webp;*.pdf | "
    "All files (*.*) | *.*||";

class CPixvalApp : public CWinApp {
public:
    CPixvalApp();

    bool InitInstance() override;

    void OnFileOpen();
    void OnAppAbout();
};
