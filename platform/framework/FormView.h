#pragma once

// A view that is a dialog page: controls from a child template, found by id, with data
// exchange. The controls' clicks are commands routed through the view to its document.

#include "framework/DataExchange.h"
#include "framework/View.h"

class CFormView : public CView, public CControlContainer {
    Q_OBJECT
public:
    explicit CFormView(UINT templateId, QWidget *parent = nullptr);
    ~CFormView() override;

    // The first call builds the controls; the default then loads them (UpdateData(false)).
    void OnInitialUpdate() override;
    void OnDraw(CDC *pDC) override;

    // Fits the frame's client area to the form: with shrinkOnly a larger dimension shrinks to the
    // form and a smaller one stays; else both become the form's.
    void ResizeParentToFit(bool shrinkOnly = true);
    QSize FormSize() const;

    // Builds the controls now (OnInitialUpdate does it when needed).
    bool CreateForm();

protected:
    void OnControlCommand(UINT id) override;
    void OnControlNotify(UINT id, UINT code) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_built = false;
};
