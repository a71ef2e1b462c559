#pragma once

// A view is a widget showing its document: OnDraw paints through a CDC, OnUpdate hears the
// document's changes. Commands reach the view first, then its document.

#include "framework/CmdTarget.h"

#include <QWidget>

class CDC;
class CDocument;
class CFrameWnd;

class CView : public QWidget, public CCmdTarget {
    Q_OBJECT
public:
    explicit CView(QWidget *parent = nullptr);
    ~CView() override;

    CDocument *GetDocument() const { return m_pDocument; }
    CFrameWnd *GetParentFrame() const;

    virtual void OnDraw(CDC *pDC) = 0;
    // Sets up a device context before drawing or converting points (scroll origin).
    virtual void OnPrepareDC(CDC *pDC);
    // The default repaints the whole view.
    virtual void OnUpdate(CView *sender, long hint, void *hintObject);
    // After New or Open: the default calls OnUpdate(nullptr, 0, nullptr).
    virtual void OnInitialUpdate();
    virtual void OnActivateView(bool activate) { (void)activate; }

    // View, then document.
    bool OnCmdMsg(UINT id, CCmdUI *update) override;

    // The document side of AddView / RemoveView.
    void SetDocument(CDocument *document) { m_pDocument = document; }

protected:
    void paintEvent(QPaintEvent *event) override;

    CDocument *m_pDocument = nullptr;
};
