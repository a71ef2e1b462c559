// The view under the pointer: the picture position of a view position, the status bar's readout
// and the magnifier.
#include "PixvalView.h"

#include "MagnifierWnd.h"
#include "PixvalDoc.h"
#include "Resources.h"

#include "core/PointerReadout.h"
#include "core/WidgetToPicture.h"
#include "framework/FrameWnd.h"

#include <QMouseEvent>

#include <cmath>

PixelPoint CPixvalView::PictureAt(QPointF point) const
{
    const QPoint scroll = GetScrollPosition();
    return WidgetToPicture(point.x(), point.y(), scroll.x(), scroll.y(), GetZoom());
}

PixelPointF CPixvalView::PicturePositionAt(QPointF point) const
{
    const QPoint scroll = GetScrollPosition();
    return WidgetToPicturePosition(point.x(), point.y(), scroll.x(), scroll.y(), GetZoom(), devicePixelRatioF());
}

QPointF CPixvalView::EventPosition(const QMouseEvent *event)
{
    // Qt's delivery to a widget rounds the position to whole pixels; the position in the window
    // that received the event keeps the fraction a scale factor gives. The widget's offset in
    // that window is whole, and the rounding moved the position by at most half a pixel, so the
    // offset is the difference rounded.
    const QPointF difference = event->scenePosition() - event->position();
    const QPointF offset(std::floor(difference.x() + 0.5), std::floor(difference.y() + 0.5));
    return event->scenePosition() - offset;
}

void CPixvalView::mouseMoveEvent(QMouseEvent *event)
{
    m_pointerInView = true;
    m_pointerAt = EventPosition(event);
    m_pointerGlobal = event->globalPosition().toPoint();
    PointerMoved(m_pointerAt, m_pointerGlobal);
    CScrollView::mouseMoveEvent(event);
}

void CPixvalView::leaveEvent(QEvent *event)
{
    m_pointerInView = false;
    PointerLeft();
    CScrollView::leaveEvent(event);
}

void CPixvalView::PointerMoved(QPointF at, QPoint global)
{
    const CPixvalDoc *doc = GetDocument();
    if (!doc || doc->m_picture.IsEmpty() || !ClientRect().contains(int(std::floor(at.x())), int(std::floor(at.y())))) {
        PointerLeft();
        return;
    }
    const PixelPoint p = PictureAt(at);
    if (p.x < 0 || p.y < 0 || p.x >= doc->m_pictureSize.cx || p.y >= doc->m_pictureSize.cy) {
        PointerLeft();
        return;
    }
    const PixelPointF position = PicturePositionAt(at);
    const std::optional<ReferenceFrame> frame =
        Calibrated() ? std::optional<ReferenceFrame>(doc->FrameInUse().frame) : std::nullopt;
    const ReferenceFrame *complete = frame ? &*frame : nullptr;
    SetReadout(QString::fromStdString(PointerReadout(position, complete)));
    if (m_magnifierOn) {
        if (!m_magnifier)
            m_magnifier = new CMagnifierWnd(this);
        m_magnifier->ShowAt(doc->m_picture, position, global, complete);
        std::optional<PixelPointF> snap;
        if (m_snapToMarker && complete)
            if (const PixelPointF target = DataPointAt(position); target != position)
                snap = target;
        m_magnifier->SetSnapMark(snap);
    }
}

void CPixvalView::PictureMovedUnderPointer()
{
    if (m_pointerInView)
        PointerMoved(m_pointerAt, m_pointerGlobal);
}

void CPixvalView::PointerLeft()
{
    SetReadout(QString());
    if (m_magnifier)
        m_magnifier->hide();
}

void CPixvalView::SetReadout(const QString &text)
{
    m_readout = text;
    CFrameWnd *frame = GetParentFrame();
    CStatusBar *bar = frame ? frame->GetStatusBar() : nullptr;
    if (bar)
        bar->SetPaneText(bar->CommandToIndex(ID_INDICATOR_POINTER), text);
}

void CPixvalView::ToggleMagnifier()
{
    m_magnifierOn = !m_magnifierOn;
    if (!m_magnifierOn && m_magnifier)
        m_magnifier->hide();
}
