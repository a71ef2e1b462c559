#pragma once
// Dialog 100, "About PIXVAL": the icon, the version text and OK.

#include "framework/Dialog.h"

class CAboutDlg : public CDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget *parent = nullptr);
};
