/*
 * Declares the installer's About box as a modal-capable dialog class.
 */
#pragma once
#include "framework/Dialog.h"

class CAboutDlg : public CDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget *parent = nullptr);
};
