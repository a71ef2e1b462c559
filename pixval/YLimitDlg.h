#pragma once
// Dialog 104, "Y Axis Limit": the graph Y value of the Y-axis limit point just clicked.

#include "framework/Dialog.h"

inline constexpr UINT IDD_YLIMIT = 104;
inline constexpr UINT IDC_YLIMIT = 105;

class CYLimitDlg : public CDialog {
    Q_OBJECT
public:
    explicit CYLimitDlg(QWidget *parent = nullptr);

    static const DialogTemplate &Template();

    // Read after a run that ended with OK; 0 when the dialog is made, so the field opens with 0.
    double m_yLimit = 0.0;

protected:
    void DoDataExchange(CDataExchange *pDX) override;
};
