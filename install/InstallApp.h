#pragma once
// The installer's application object.
#include "framework/WinApp.h"

class CInstallApp : public CWinApp {
public:
    CInstallApp();
    bool InitInstance() override;
    void OnAppAbout();
};
