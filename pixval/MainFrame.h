#pragma once
// The main window: the framework's frame with the digitizer's toolbar and status bar.

#include "framework/FrameWnd.h"

#include <memory>

namespace keystate {
class LockKeyProvider;
}

class CMainFrame : public CFrameWnd {
    Q_OBJECT
public:
    CMainFrame();

    int OnCreate() override;

    // Both palette messages are the view's business: it realizes the picture's palette.
    void OnPaletteChanged(QWidget *focusWindow) override;
    bool OnQueryNewPalette() override;

    // Where the CAP, NUM and SCRL panes read the key states; the window system's by default.
    static void SetLockKeyProvider(std::shared_ptr<keystate::LockKeyProvider> provider);

    // The twelve toolbar slots (0: a separator) and the six status-bar panes: the messages, the
    // pointer's position, the zoom and the three lock keys.
    static const UINT kToolbarButtons[12];
    static const UINT kIndicators[6];

private:
    CToolBar m_wndToolBar;
    CStatusBar m_wndStatusBar;
};
