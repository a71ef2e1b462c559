#pragma once
// Dialog 103, "X Axis Limit": the graph X value of the X-axis limit point just clicked.

#include "framework/Dialog.h"

inline constexpr UINT IDD_XLIMIT = 103;
inline constexpr UINT IDC_XLIMIT = 104;

class CXLimitDlg : public CDialog {
    Q_OBJECT
public:
    explicit CXLimitDlg(QWidget *parent = nullptr);

    static const DialogTemplate &Template();

    // Read after a run that ended with OK; 0 when the dialog is made, so the field opens with 0.
    double m_xLimit = 0.0;

protected:
    void DoDataExchange(CDataExchange *pDX) override;
};
