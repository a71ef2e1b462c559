/*
 * Ties a widget to its document: painting is handed to OnDraw, and commands the view does not
 * handle go on to the document. The document pointer may be null, so it is tested before each use
 * here.
 */
#include "framework/View.h"

#include "framework/DC.h"
#include "framework/Document.h"
#include "framework/FrameWnd.h"

#include <QPaintEvent>
#include <QPainter>

CView::CView(QWidget *parent) : QWidget(parent) { setFocusPolicy(Qt::StrongFocus); }

// Takes the view out of the document's list, which would otherwise keep a pointer to a destroyed
// widget.
CView::~CView()
{
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

CFrameWnd *CView::GetParentFrame() const
{
    for (QWidget *w = parentWidget(); w; w = w->parentWidget())
        if (auto *frame = dynamic_cast<CFrameWnd *>(w))
            return frame;
    return nullptr;
}

void CView::OnPrepareDC(CDC *pDC) { (void)pDC; }

void CView::OnUpdate(CView *sender, long hint, void *hintObject)
{
    (void)sender;
    (void)hint;
    (void)hintObject;
    update();
}

void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

bool CView::OnCmdMsg(UINT id, CCmdUI *update)
{
    // A command the view handles itself never reaches the document.
    if (DispatchOwn(id, update))
        return true;
    return m_pDocument && m_pDocument->OnCmdMsg(id, update);
}

void CView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setClipRegion(event->region());
    CDC dc(&painter);
    OnPrepareDC(&dc);
    OnDraw(&dc);
}
