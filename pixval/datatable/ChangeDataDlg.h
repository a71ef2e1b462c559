#pragma once

// Change Data (dialog 108): the old value as "%g" text, the new one in an edit field in the
// 15-digit form, validated as a number on OK.

#include "framework/Dialog.h"

class CChangeDataDlg : public CDialog {
    Q_OBJECT
public:
    explicit CChangeDataDlg(QWidget *parent = nullptr);

    double m_value = 0;

protected:
    void DoDataExchange(CDataExchange *pDX) override;
    bool OnInitDialog() override;
};
