#pragma once
// The installer's form (template 101): source and destination paths, the status line, OK and
// Cancel.
#include "InstallForm.h"

#include "framework/FormView.h"
#include "framework/Wnd.h"

class installview : public CFormView, public InstallForm {
    Q_OBJECT
public:
    installview();

    void OnInitialUpdate() override;
    void SetStatusText(const QString &text) override;

    void OnOkClicked();
    void OnCancelClicked();

    CStatic m_status;

protected:
    void DoDataExchange(CDataExchange *pDX) override;
    // The frame gives the view the focus when it shows it: the destination keeps it.
    void focusInEvent(QFocusEvent *event) override;
};
