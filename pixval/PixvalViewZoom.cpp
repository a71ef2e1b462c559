// The view's View menu commands (zoom, axis grid, magnifier, Snap to Marker) and the Ctrl+wheel
// zoom.
#include "PixvalView.h"

#include "PixvalDoc.h"
#include "Resources.h"

#include "core/ZoomAnchor.h"
#include "framework/FrameWnd.h"
#include "framework/WinApp.h"

#include <QWheelEvent>

#include <cstdlib>

namespace {

// Changes how the picture is shown without touching its data. Menu commands and Ctrl+wheel choose
// a step and an anchor, and ZoomTo turns them into a new content size and scroll position. The
// grid, magnifier and snap switches are flags that drawing and pointer code read. After a zoom or
// a snap change the pointer code runs again, because what it shows can change while the mouse
// rests.
const QString kViewSection = QStringLiteral("View");
// Read at registration and written on each toggle. Renaming it or the section would lose the
// user's saved choice.
const QString kSnapToMarkerEntry = QStringLiteral("SnapToMarker");

} // namespace

void CPixvalView::RegisterViewCommands()
{
    RegisterCommand(ID_VIEW_ZOOM_IN, [this] { ZoomTo(ZoomIn(m_zoomStep), ViewCentre()); });
    // At the end of the range ZoomIn returns the step it was given, which disables the command.
    RegisterUpdate(ID_VIEW_ZOOM_IN,
                   [this](CCmdUI *ui) { ui->Enable(HasPicture() && ZoomIn(m_zoomStep) != m_zoomStep); });
    RegisterCommand(ID_VIEW_ZOOM_OUT, [this] { ZoomTo(ZoomOut(m_zoomStep), ViewCentre()); });
    RegisterUpdate(ID_VIEW_ZOOM_OUT,
                   [this](CCmdUI *ui) { ui->Enable(HasPicture() && ZoomOut(m_zoomStep) != m_zoomStep); });
    RegisterCommand(ID_VIEW_ACTUAL_SIZE, [this] { ZoomTo(ActualSizeStep(), ViewCentre()); });
    RegisterUpdate(ID_VIEW_ACTUAL_SIZE, [this](CCmdUI *ui) { ui->Enable(HasPicture()); });
    RegisterCommand(ID_VIEW_FIT_WINDOW, [this] { FitWindow(); });
    RegisterUpdate(ID_VIEW_FIT_WINDOW, [this](CCmdUI *ui) { ui->Enable(HasPicture()); });
    RegisterCommand(ID_VIEW_AXIS_GRID, [this] {
        m_axisGrid = !m_axisGrid;
        update();
    });
    RegisterUpdate(ID_VIEW_AXIS_GRID, [this](CCmdUI *ui) { ui->SetCheck(m_axisGrid ? 1 : 0); });
    RegisterCommand(ID_VIEW_MAGNIFIER, [this] { ToggleMagnifier(); });
    RegisterUpdate(ID_VIEW_MAGNIFIER, [this](CCmdUI *ui) { ui->SetCheck(m_magnifierOn ? 1 : 0); });
    RegisterCommand(ID_VIEW_SNAP_TO_MARKER, [this] { ToggleSnapToMarker(); });
    RegisterUpdate(ID_VIEW_SNAP_TO_MARKER, [this](CCmdUI *ui) { ui->SetCheck(m_snapToMarker ? 1 : 0); });
    // Snapping is off when no choice has been saved.
    if (CWinApp *app = AfxGetApp())
        m_snapToMarker = app->GetProfileInt(kViewSection, kSnapToMarkerEntry, 0) != 0;
}

bool CPixvalView::HasPicture() const
{
    const CPixvalDoc *doc = GetDocument();
    return doc && !doc->m_picture.IsEmpty();
}

QPointF CPixvalView::ViewCentre() const
{
    const QRect client = ClientRect();
    return {client.width() / 2.0, client.height() / 2.0};
}

// Zooms so that the picture position under the anchor, given in view coordinates, stays in place
// as far as the scroll range allows. Asking for the zoom already in use does nothing.
void CPixvalView::ZoomTo(int step, QPointF anchor)
{
    const CPixvalDoc *doc = GetDocument();
    if (!doc || doc->m_picture.IsEmpty())
        return;
    const Zoom from = GetZoom();
    const Zoom to = ZoomAt(step);
    if (to == from)
        return;
    const QSize content(int(ScreenLength(doc->m_pictureSize.cx, to)), int(ScreenLength(doc->m_pictureSize.cy, to)));
    // The scroll range is the one of the new size: a bar that appears with it widens the range.
    const QRect client = ClientRectFor(content);
    const QPoint scroll = GetScrollPosition();
    // Worked out while the old zoom and scroll position still hold, since both are needed to find
    // what lies under the anchor.
    const QPoint target(int(AnchoredScroll(anchor.x(), scroll.x(), from, to, content.width(), client.width())),
                        int(AnchoredScroll(anchor.y(), scroll.y(), from, to, content.height(), client.height())));
    // The step changes before the pane and the content size, as the pane's text and any repaint
    // read the current zoom.
    m_zoomStep = step;
    UpdateZoomPane();
    SetContentSize(content, target);
    PictureMovedUnderPointer();
}

void CPixvalView::FitWindow()
{
    const CPixvalDoc *doc = GetDocument();
    if (!doc || doc->m_picture.IsEmpty())
        return;
    // The whole view, without scroll bars: once the picture fits none are needed.
    ZoomTo(FitWindowStep(doc->m_pictureSize.cx, doc->m_pictureSize.cy, width(), height()), ViewCentre());
}

void CPixvalView::UpdateZoomPane()
{
    CFrameWnd *frame = GetParentFrame();
    CStatusBar *bar = frame ? frame->GetStatusBar() : nullptr;
    if (bar)
        bar->SetPaneText(bar->CommandToIndex(ID_INDICATOR_ZOOM),
                         HasPicture() ? QString::fromStdString(ZoomPercentText(GetZoom())) : QString());
}

void CPixvalView::ToggleSnapToMarker()
{
    m_snapToMarker = !m_snapToMarker;
    if (CWinApp *app = AfxGetApp())
        app->WriteProfileInt(kViewSection, kSnapToMarkerEntry, m_snapToMarker ? 1 : 0);
    // The magnifier's snap mark appears or goes at once, without waiting for the mouse to move.
    PictureMovedUnderPointer();
}

void CPixvalView::wheelEvent(QWheelEvent *event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        CScrollView::wheelEvent(event);
        return;
    }
    // One step per wheel click; a touchpad's small deltas add up to one.
    m_wheelZoom += event->angleDelta().y();
    // The remainder is kept with its sign. With a WHEEL_DELTA of 120, three deltas of 50 make 150:
    // one step in, and 30 carried over. A single delta of -240 zooms out two steps.
    while (std::abs(m_wheelZoom) >= WHEEL_DELTA) {
        const bool in = m_wheelZoom > 0;
        m_wheelZoom += in ? -WHEEL_DELTA : WHEEL_DELTA;
        ZoomTo(in ? ZoomIn(m_zoomStep) : ZoomOut(m_zoomStep), event->position());
    }
    // Accepted even when no step was reached, so a small Ctrl+wheel movement is not passed on to
    // the parent.
    event->accept();
}
