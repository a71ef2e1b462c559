/*
 * Builds the main window's toolbar and status bar, feeds the lock-key panes and passes palette
 * changes to the active picture view. The status bar asks IndicatorOn for key states, which reads
 * them from one provider shared by the whole process.
 */
#include "MainFrame.h"

#include "PixvalView.h"
#include "Resources.h"

#include "keystate/LockKeyProvider.h"

#include <QGuiApplication>
#include <QScreen>

// The length is repeated in the header and in the SetButtons call; change all three together.
const UINT CMainFrame::kToolbarButtons[12] = {
    ID_FILE_NEW,  ID_FILE_OPEN, ID_FILE_SAVE,  ID_SEPARATOR, ID_EDIT_DATA, ID_EDIT_AXIS_SETTINGS,
    ID_SEPARATOR, ID_EDIT_COPY, ID_EDIT_PASTE, ID_SEPARATOR, ID_APP_ABOUT, ID_CONTEXT_HELP,
};

const UINT CMainFrame::kIndicators[6] = {ID_SEPARATOR,      ID_INDICATOR_POINTER, ID_INDICATOR_ZOOM,
                                         ID_INDICATOR_CAPS, ID_INDICATOR_NUM,     ID_INDICATOR_SCRL};

namespace {

// Returned by reference so that the setter and IndicatorOn work on the same pointer, which starts
// empty.
std::shared_ptr<keystate::LockKeyProvider> &LockKeys()
{
    static std::shared_ptr<keystate::LockKeyProvider> provider;
    return provider;
}

bool IndicatorOn(UINT indicatorId)
{
    auto &provider = LockKeys();
    // Made at the first question unless one was set before. Setting a null provider therefore
    // brings the platform's own back at the next question.
    if (!provider)
        provider = keystate::CreateLockKeyProvider(QGuiApplication::platformName().toStdString());
    const keystate::LockKeys keys = provider->Current();
    switch (indicatorId) {
    case ID_INDICATOR_CAPS:
        return keys.caps;
    case ID_INDICATOR_NUM:
        return keys.num;
    case ID_INDICATOR_SCRL:
        return keys.scroll;
    default:
        return false;
    }
}

} // namespace

CMainFrame::CMainFrame() = default;

void CMainFrame::SetLockKeyProvider(std::shared_ptr<keystate::LockKeyProvider> provider)
{
    LockKeys() = std::move(provider);
    CStatusBar::SetKeyStateProvider(IndicatorOn);
}

int CMainFrame::OnCreate()
{
    // A -1 from here reports failure; each later step runs only if those before it succeeded.
    if (CFrameWnd::OnCreate() == -1)
        return -1;
    if (!m_wndToolBar.Create(this, AFX_IDW_TOOLBAR) || !m_wndToolBar.LoadBitmap(IDR_MAINFRAME) ||
        !m_wndToolBar.SetButtons(kToolbarButtons, 12))
        return -1;
    if (!m_wndStatusBar.Create(this, AFX_IDW_STATUS_BAR) || !m_wndStatusBar.SetIndicators(kIndicators, 6))
        return -1;
    CStatusBar::SetKeyStateProvider(IndicatorOn);
    SetControlBars(&m_wndToolBar, &m_wndStatusBar);
    // The system's default placement of a new main window: three quarters of the screen.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        resize(screen->availableSize() * 3 / 4);
    return 0;
}

void CMainFrame::OnPaletteChanged(QWidget *focusWindow)
{
    CFrameWnd::OnPaletteChanged(focusWindow);
    // The cast gives null for no active view or one of another class, and then only the base
    // handling happens.
    if (auto *view = dynamic_cast<CPixvalView *>(GetActiveView()))
        view->RealizePicturePalette();
}

bool CMainFrame::OnQueryNewPalette()
{
    auto *view = dynamic_cast<CPixvalView *>(GetActiveView());
    // False tells the caller that no palette was realized.
    if (!view)
        return false;
    view->RealizePicturePalette();
    return true;
}
