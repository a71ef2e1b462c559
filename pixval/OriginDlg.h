#pragma once
// Dialog 102, "Origin X and Y": the graph coordinates of the origin just clicked.

#include "framework/Dialog.h"

inline constexpr UINT IDD_ORIGIN = 102;
inline constexpr UINT IDC_ORIGIN_X = 102;
inline constexpr UINT IDC_ORIGIN_Y = 103;

class COriginDlg : public CDialog {
    Q_OBJECT
public:
    explicit COriginDlg(QWidget *parent = nullptr);

    static const DialogTemplate &Template();

    // Read after a run that ended with OK; 0 when the dialog is made, so the fields open with 0.
    double m_originX = 0.0;
    double m_originY = 0.0;

protected:
    void DoDataExchange(CDataExchange *pDX) override;
};
