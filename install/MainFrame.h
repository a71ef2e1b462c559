#pragma once
// The installer's frame: no menu bar, toolbar or status bar; the form fills it.
#include "framework/FrameWnd.h"

class CMainFrame : public CFrameWnd {
    Q_OBJECT
public:
    bool PreCreateWindow(CREATESTRUCT &cs) override;
};
