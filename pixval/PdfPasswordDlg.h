#pragma once
// Dialog 113, "PDF Password": the user password of a PDF file that is protected by one.

#include "framework/Dialog.h"

#include <QString>

inline constexpr UINT IDD_PDF_PASSWORD = 113;
inline constexpr UINT IDC_PDF_PASSWORD = 1001;

class CPdfPasswordDlg : public CDialog {
    Q_OBJECT
public:
    explicit CPdfPasswordDlg(QWidget *parent = nullptr);

    static const DialogTemplate &Template();

    // Read after a run that ended with OK.
    QString m_password;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange *pDX) override;
};
