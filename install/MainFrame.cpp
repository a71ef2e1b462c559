/*
 * Turns the menu bar off after the base class has handled cs.
 */
#include "MainFrame.h"

bool CMainFrame::PreCreateWindow(CREATESTRUCT &cs)
{
    CFrameWnd::PreCreateWindow(cs);
    cs.hasMenu = false;
    return true;
}
