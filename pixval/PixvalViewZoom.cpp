// The view's zoom commands, axis grid, pointer readout, magnifier, Snap to Marker and keyboard
// scrolling.
#include "PixvalView.h"

#include "MagnifierWnd.h"
#include "PixvalDoc.h"
#include "Resources.h"

#include "core/AxisGrid.h"
#include "core/PointerReadout.h"
#include "core/ZoomAnchor.h"
#include "framework/DC.h"
#include "framework/FrameWnd.h"
#include "framework/WinApp.h"
#include "images/PackedDibPixels.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>
#include <cstdlib>

namespace {

const QString kViewSection = QStringLiteral("View");
const QString kSnapToMarkerEntry = QStringLiteral("SnapToMarker");

// A click lands on a marker within this many screen pixels of it.
constexpr double kSnapReach = 3.0;

} // namespace

void CPixvalView::RegisterViewCommands()
{
    RegisterCommand(ID_VIEW_ZOOM_IN, [this] { ZoomTo(ZoomIn(m_zoomStep), ViewCentre()); });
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
    if (CWinApp *app = AfxGetApp())
        m_snapToMarker = app->GetProfileInt(kViewSection, kSnapToMarkerEntry, 0) != 0;
}

bool CPixvalView::HasPicture() const
{
    const CPixvalDoc *doc = GetDocument();
    return doc && !doc->m_picture.IsEmpty();
}

bool CPixvalView::Calibrated() const
{
    return m_step.Meaning(m_pPrompt != nullptr) == CalibrationStep::Click::DataPoint;
}

QPointF CPixvalView::ViewCentre() const
{
    const QRect client = ClientRect();
    return {client.width() / 2.0, client.height() / 2.0};
}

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
    const QPoint target(int(AnchoredScroll(anchor.x(), scroll.x(), from, to, content.width(), client.width())),
                        int(AnchoredScroll(anchor.y(), scroll.y(), from, to, content.height(), client.height())));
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

void CPixvalView::DrawAxisGrid(CDC *pDC) const
{
    const CPixvalDoc *doc = GetDocument();
    QPainter *painter = pDC->GetPainter();
    if (!doc || !painter)
        return;
    const AxisGridLines lines =
        MakeAxisGrid(doc->m_calibration, doc->FrameInUse().frame, doc->m_pictureSize.cx, doc->m_pictureSize.cy);
    const Zoom zoom = GetZoom();
    const double f = zoom.Factor();
    // A picture pixel's centre is where its marks are centred.
    const double centre = double(MarkCentre(0, zoom));
    auto screen = [&](double x, double y) { return QPointF(x * f + centre, y * f + centre); };
    painter->save();
    QPen pen(QColor(GetRValue(kAxisGridColor), GetGValue(kAxisGridColor), GetBValue(kAxisGridColor)));
    pen.setCosmetic(true);
    painter->setPen(pen);
    painter->setRenderHint(QPainter::Antialiasing, false);
    for (const auto *set : {&lines.constantX, &lines.constantY})
        for (const GridLine &l : *set)
            painter->drawLine(screen(l.x1, l.y1), screen(l.x2, l.y2));
    painter->restore();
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

void CPixvalView::UpdateZoomPane()
{
    CFrameWnd *frame = GetParentFrame();
    CStatusBar *bar = frame ? frame->GetStatusBar() : nullptr;
    if (bar)
        bar->SetPaneText(bar->CommandToIndex(ID_INDICATOR_ZOOM),
                         HasPicture() ? QString::fromStdString(ZoomPercentText(GetZoom())) : QString());
}

void CPixvalView::ToggleMagnifier()
{
    m_magnifierOn = !m_magnifierOn;
    if (!m_magnifierOn && m_magnifier)
        m_magnifier->hide();
}

void CPixvalView::ToggleSnapToMarker()
{
    m_snapToMarker = !m_snapToMarker;
    if (CWinApp *app = AfxGetApp())
        app->WriteProfileInt(kViewSection, kSnapToMarkerEntry, m_snapToMarker ? 1 : 0);
    PictureMovedUnderPointer();
}

PixelPointF CPixvalView::DataPointAt(PixelPointF at) const
{
    const CPixvalDoc *doc = GetDocument();
    if (!m_snapToMarker || !doc || doc->m_picture.IsEmpty())
        return at;
    return SnapToPictureMarker(doc->m_picture, at, kSnapReach / GetZoom().Factor()).value_or(at);
}

void CPixvalView::wheelEvent(QWheelEvent *event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        CScrollView::wheelEvent(event);
        return;
    }
    // One step per wheel click; a touchpad's small deltas add up to one.
    m_wheelZoom += event->angleDelta().y();
    while (std::abs(m_wheelZoom) >= WHEEL_DELTA) {
        const bool in = m_wheelZoom > 0;
        m_wheelZoom += in ? -WHEEL_DELTA : WHEEL_DELTA;
        ZoomTo(in ? ZoomIn(m_zoomStep) : ZoomOut(m_zoomStep), event->position());
    }
    event->accept();
}

void CPixvalView::keyPressEvent(QKeyEvent *event)
{
    const QSize line = GetLineSize();
    // The bar's page step: a tenth of the picture, but never more than the view shows.
    const int pageShown = VerticalBar()->pageStep();
    const QSize total = GetTotalSize();
    const QPoint at = GetScrollPosition();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Escape:
        // An armed reference point is disarmed; while a step is awaited the main window keeps the
        // focus, and Escape there cancels as in the prompt.
        if (m_referenceArmed) {
            DisarmReferencePoint();
        } else if (m_pPrompt) {
            m_pPrompt->OnCancel();
        } else {
            CScrollView::keyPressEvent(event);
            return;
        }
        break;
    case Qt::Key_Left:
        ScrollBy({-line.width(), 0});
        break;
    case Qt::Key_Right:
        ScrollBy({line.width(), 0});
        break;
    case Qt::Key_Up:
        ScrollBy({0, -line.height()});
        break;
    case Qt::Key_Down:
        ScrollBy({0, line.height()});
        break;
    case Qt::Key_PageUp:
        ScrollBy({0, -pageShown});
        break;
    case Qt::Key_PageDown:
        ScrollBy({0, pageShown});
        break;
    case Qt::Key_Home:
        ScrollToPosition(ctrl ? QPoint(0, 0) : QPoint(0, at.y()));
        break;
    case Qt::Key_End:
        ScrollToPosition(ctrl ? QPoint(total.width(), total.height()) : QPoint(total.width(), at.y()));
        break;
    default:
        CScrollView::keyPressEvent(event);
        return;
    }
    event->accept();
}
