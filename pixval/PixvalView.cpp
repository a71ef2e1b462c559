#include "PixvalView.h"

#include "MagnifierWnd.h"
#include "OriginDlg.h"
#include "PictureMemoryQuestion.h"
#include "PixvalDoc.h"
#include "PromptDlg.h"
#include "ReferencePointsDlg.h"
#include "Resources.h"
#include "XLimitDlg.h"
#include "YLimitDlg.h"

#include "clipboard/Clipboard.h"
#include "core/AxisCalibration.h"
#include "core/WidgetToPicture.h"
#include "framework/DC.h"
#include "framework/DocTemplate.h"
#include "framework/FrameWnd.h"
#include "framework/StringTable.h"
#include "framework/UserPrompts.h"
#include "gdi/Palette.h"
#include "images/ClipboardExchange.h"
#include "images/PaintPackedDibZoomed.h"
#include "images/PackedDib.h"
#include "images/PictureCheck.h"
#include "images/PictureMemory.h"
#include "images/framework/PaintPackedDibDC.h"
#include "log/IoLog.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>

#include <cmath>
#include <new>

namespace {

// The reference mark: a ring of this radius and a cross whose arms reach this far from the
// centre. The data mark: a cross only, its arms this long.
constexpr int kReferenceMarkRing = 4;
constexpr int kReferenceMarkArm = 6;
constexpr int kDataMarkArm = 8;

// The pixels a mark of the given arm can touch, the centre's row and column and the arm each way.
QRect MarkSquare(QPoint centre, int arm) { return QRect(centre.x() - arm, centre.y() - arm, 2 * arm + 1, 2 * arm + 1); }

} // namespace

CPixvalView::CPixvalView()
{
    setCursor(Qt::CrossCursor);
    // The menu background colour, as the view's window class asks for.
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Base));
    setPalette(colours);
    // Each exposed pixel is painted once: the picture where it lies, the background around it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The content stays where it is when the view is resized: a resize paints only what it
    // uncovers. (Qt on X11 still repaints a whole window whose own size changes: its backing
    // store keeps no pixels across that.)
    setAttribute(Qt::WA_StaticContents);
    RegisterCommand(ID_EDIT_COPY, [this] { OnEditCopy(); });
    RegisterUpdate(ID_EDIT_COPY, [this](CCmdUI *ui) { OnUpdateEditCopy(ui); });
    RegisterCommand(ID_EDIT_PASTE, [this] { OnEditPaste(); });
    RegisterUpdate(ID_EDIT_PASTE, [this](CCmdUI *ui) { OnUpdateEditPaste(ui); });
    RegisterViewCommands();
    RegisterPointCommands();
    RegisterReferencePointCommands();
    RegisterFindPointsCommands();
    // The readout follows the pointer; the keys scroll the view that has the focus.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    m_scrolledUnderPointer.setSingleShot(true);
    m_scrolledUnderPointer.setInterval(kScrollSettles);
    connect(&m_scrolledUnderPointer, &QTimer::timeout, this, [this] { PictureMovedUnderPointer(); });
    for (QScrollBar *bar : {HorizontalBar(), VerticalBar()})
        connect(bar, &QScrollBar::valueChanged, this, [this](int) {
            if (m_pointerInView)
                m_scrolledUnderPointer.start();
        });
}

CPixvalView::~CPixvalView()
{
    CloseFindPoints();
    delete m_pPrompt.data();
    delete m_referencePointsWnd.data();
    delete m_magnifier;
}

CPixvalDoc *CPixvalView::GetDocument() const { return dynamic_cast<CPixvalDoc *>(CView::GetDocument()); }

void CPixvalView::OnDraw(CDC *pDC)
{
    FillOutsidePicture(pDC);
    CPixvalDoc *doc = GetDocument();
    if (!doc)
        return;
    if (!doc->m_picture.IsEmpty()) {
        const Zoom zoom = GetZoom();
        if (zoom == Zoom{}) {
            const auto w = static_cast<std::int16_t>(PackedDibWidth(doc->m_picture.Data()));
            const auto h = static_cast<std::int16_t>(PackedDibHeight(doc->m_picture.Data()));
            const DibRect area{0, 0, w, h};
            PaintPackedDib(*pDC, area, doc->m_picture, area, doc->m_picturePalette.get(), &m_devicePixels);
        } else if (QPainter *painter = pDC->GetPainter()) {
            PaintPackedDibZoomed(*painter, QPoint(0, 0), doc->m_picture, zoom.num, zoom.den, m_reduced,
                                 &m_devicePixels);
        }
    }
    if (m_axisGrid && Calibrated())
        DrawAxisGrid(pDC);
    const AxisCalibration &cal = doc->m_calibration;
    const QRect exposed = pDC->GetClipBox();
    auto reference = [&](bool marked, PixelPoint p) {
        const QPoint centre = MarkCentreOf(p);
        if (marked && exposed.intersects(ReferenceMarkBounds(centre)))
            DrawReferenceMarker(pDC, centre);
    };
    reference(m_step.OriginMarked(), cal.originPixel);
    reference(m_step.XLimitMarked(), cal.xLimitPixel);
    reference(m_step.YLimitMarked(), cal.yLimitPixel);
    DrawAddedReferencePoints(pDC);
    const std::size_t count = std::min(doc->m_xValues.size(), doc->m_pixelPoints.size());
    for (std::size_t i = 0; i < count; ++i) {
        const std::optional<PixelPoint> &p = doc->m_pixelPoints[i];
        if (!p)
            continue;
        const QPoint centre = MarkCentreOf(*p);
        if (exposed.intersects(DataMarkBounds(centre)))
            DrawDataMarker(pDC, centre);
    }
    DrawFindPreview(pDC);
}

QRect CPixvalView::PictureArea() const
{
    const CPixvalDoc *doc = GetDocument();
    if (!doc || doc->m_picture.IsEmpty())
        return {};
    const Zoom zoom = GetZoom();
    const std::uint8_t *header = doc->m_picture.Data();
    return QRect(0, 0, int(ScreenLength(PackedDibWidth(header), zoom)),
                 int(ScreenLength(PackedDibHeight(header), zoom)));
}

void CPixvalView::FillOutsidePicture(CDC *pDC) const
{
    QPainter *painter = pDC->GetPainter();
    const QRect picture = PictureArea();
    // A scroll's strip over the picture, the usual case, has nothing to fill.
    if (!painter || picture.contains(pDC->GetClipBox()))
        return;
    const QRegion exposed = painter->hasClipping() ? painter->clipRegion() : QRegion(pDC->GetClipBox());
    for (const QRect &r : exposed.subtracted(picture))
        painter->fillRect(r, palette().brush(backgroundRole()));
}

QPoint CPixvalView::MarkCentreOf(PixelPoint p) const
{
    const Zoom zoom = GetZoom();
    return {int(MarkCentre(p.x, zoom)), int(MarkCentre(p.y, zoom))};
}

void CPixvalView::DrawReferenceMarker(CDC *pDC, QPoint centre)
{
    CPen pen(PS_SOLID, 0, kReferenceMarkColor);
    CPen *oldPen = pDC->SelectObject(&pen);
    pDC->SelectStockObject(HOLLOW_BRUSH);
    const int x = centre.x();
    const int y = centre.y();
    const int r = kReferenceMarkRing, arm = kReferenceMarkArm;
    pDC->Ellipse(x - r, y - r, x + r, y + r);
    pDC->MoveTo(x - arm, y);
    pDC->LineTo(x + arm, y);
    pDC->MoveTo(x, y - arm);
    pDC->LineTo(x, y + arm);
    pDC->SelectStockObject(WHITE_BRUSH);
    pDC->SelectObject(oldPen);
}

void CPixvalView::DrawDataMarker(CDC *pDC, QPoint centre)
{
    CPen pen(PS_SOLID, 0, kDataMarkColor);
    CPen *oldPen = pDC->SelectObject(&pen);
    const int x = centre.x();
    const int y = centre.y();
    const int arm = kDataMarkArm;
    // A line stops short of its end point: one past the arm, so the cross is even.
    pDC->MoveTo(x - arm, y);
    pDC->LineTo(x + arm + 1, y);
    pDC->MoveTo(x, y - arm);
    pDC->LineTo(x, y + arm + 1);
    pDC->SelectObject(oldPen);
}

QRect CPixvalView::ReferenceMarkBounds(QPoint centre) { return MarkSquare(centre, kReferenceMarkArm); }

QRect CPixvalView::DataMarkBounds(QPoint centre) { return MarkSquare(centre, kDataMarkArm); }

void CPixvalView::OnUpdate(CView *sender, long hint, void *hintObject)
{
    (void)sender;
    (void)hintObject;
    update();
    if (hint == HINT_DATA_CHANGED) {
        if (m_referencePointsWnd)
            m_referencePointsWnd->Refresh();
        return;
    }
    if (hint == HINT_PICTURE_REMOVED)
        DestroyPrompt();
    CloseFindPoints();
    // A new calibration starts: the window over the old one's points goes.
    DisarmReferencePoint();
    if (m_referencePointsWnd)
        m_referencePointsWnd->DestroyWindow();
    m_step = CalibrationStep();
    m_zoomStep = ActualSizeStep();
    UpdateZoomPane();
    m_reduced.Clear();
    m_devicePixels.Clear();
    PointerLeft();
    if (CPixvalDoc *doc = GetDocument())
        SetScrollSizes(MM_TEXT, QSize(doc->m_pictureSize.cx, doc->m_pictureSize.cy));
    RealizePicturePalette();
    if (hint == HINT_PICTURE_ARRIVED)
        ShowStepPrompt(IDS_PROMPT_ORIGIN);
}

void CPixvalView::RealizePicturePalette()
{
    CPixvalDoc *doc = GetDocument();
    if (!doc || doc->m_picture.IsEmpty() || !doc->m_picturePalette)
        return;
    QWidget *frame = GetParentFrame();
    CClientDC dc(frame ? frame : static_cast<QWidget *>(this));
    CPalette *previous = dc.SelectPalette(doc->m_picturePalette.get(), false);
    dc.RealizePalette();
    dc.SelectPalette(previous, true);
}

void CPixvalView::ShowStepPrompt(UINT stringId)
{
    const QString text = AfxLoadString(stringId);
    DestroyPrompt();
    auto *prompt = new (std::nothrow) CPromptDlg(this);
    if (!prompt)
        return;
    if (!prompt->Create(this)) {
        delete prompt;
        return;
    }
    prompt->SetPrompt(text);
    m_pPrompt = prompt;
}

void CPixvalView::DestroyPrompt()
{
    CPromptDlg *prompt = m_pPrompt.data();
    m_pPrompt.clear();
    if (prompt)
        prompt->DestroyWindow();
}

void CPixvalView::CancelCalibration()
{
    DestroyPrompt();
    CPixvalDoc *doc = GetDocument();
    if (!doc)
        return;
    if (CDocTemplate *docTemplate = doc->GetDocTemplate()) {
        if (!docTemplate->OpenDocumentFile(QString(), true))
            ResumeCalibration();
        return;
    }
    // A document outside any template (not the program's own) starts anew by itself.
    if (!doc->SaveModified()) {
        ResumeCalibration();
        return;
    }
    if (doc->OnNewDocument())
        doc->UpdateAllViews(nullptr, HINT_NEW_PICTURE);
}

void CPixvalView::ResumeCalibration()
{
    // The picture was kept (the save question was cancelled): the step that was cancelled is
    // awaited again, or every later right click would be ignored without a hint.
    if (!HasPicture())
        return;
    switch (m_step.GetStage()) {
    case CalibrationStep::AwaitingOrigin:
        ShowStepPrompt(IDS_PROMPT_ORIGIN);
        break;
    case CalibrationStep::AwaitingXLimit:
        ShowStepPrompt(IDS_PROMPT_XAXIS);
        break;
    case CalibrationStep::AwaitingYLimit:
        ShowStepPrompt(IDS_PROMPT_YAXIS);
        break;
    case CalibrationStep::Calibrated:
        break;
    }
}

void CPixvalView::RetakeAfterCancel(PixelPoint taken)
{
    m_step = m_step.Retake();
    InvalidateMark(ReferenceMarkBounds(MarkCentreOf(taken)));
    CancelCalibration();
}

bool CPixvalView::AskOriginValues()
{
    COriginDlg dialog(this);
    if (dialog.DoModal() != IDOK) {
        if (CPixvalDoc *doc = GetDocument())
            RetakeAfterCancel(doc->m_calibration.originPixel);
        return false;
    }
    if (CPixvalDoc *doc = GetDocument()) {
        doc->m_calibration.originX = dialog.m_originX;
        doc->m_calibration.originY = dialog.m_originY;
    }
    return true;
}

bool CPixvalView::AskXLimitValue()
{
    CXLimitDlg dialog(this);
    if (dialog.DoModal() != IDOK) {
        if (CPixvalDoc *doc = GetDocument())
            RetakeAfterCancel(doc->m_calibration.xLimitPixel);
        return false;
    }
    if (CPixvalDoc *doc = GetDocument())
        doc->m_calibration.xLimitValue = dialog.m_xLimit;
    return true;
}

bool CPixvalView::AskYLimitValue()
{
    CYLimitDlg dialog(this);
    if (dialog.DoModal() != IDOK) {
        if (CPixvalDoc *doc = GetDocument())
            RetakeAfterCancel(doc->m_calibration.yLimitPixel);
        return false;
    }
    if (CPixvalDoc *doc = GetDocument())
        doc->m_calibration.yLimitValue = dialog.m_yLimit;
    return true;
}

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

void CPixvalView::OnRButtonDown(UINT flags, QPointF point)
{
    (void)flags;
    CPixvalDoc *doc = GetDocument();
    if (!doc)
        return;
    const PixelPointF at = PicturePositionAt(point);
    if (m_colorPickArmed) {
        TakePickedColor(at);
        return;
    }
    // An added reference point takes the click as it is, with its fraction and never snapped.
    if (m_referenceArmed && Calibrated()) {
        TakeAddedReferencePoint(at);
        return;
    }
    AxisCalibration &cal = doc->m_calibration;
    switch (m_step.Meaning(m_pPrompt != nullptr)) {
    case CalibrationStep::Click::Ignored:
        break;
    case CalibrationStep::Click::Origin:
        // A new calibration: points added to the old one no longer belong to the picture's frame.
        doc->m_referencePoints.clear();
        TakeReferencePoint(cal.originPixel, cal.originClicked, at);
        if (AskOriginValues())
            ShowStepPrompt(IDS_PROMPT_XAXIS);
        break;
    case CalibrationStep::Click::XLimit:
        TakeReferencePoint(cal.xLimitPixel, cal.xLimitClicked, at);
        if (AskXLimitValue())
            ShowStepPrompt(IDS_PROMPT_YAXIS);
        break;
    case CalibrationStep::Click::YLimit:
        TakeReferencePoint(cal.yLimitPixel, cal.yLimitClicked, at);
        if (AskYLimitValue())
            doc->OnAxisSettings();
        break;
    case CalibrationStep::Click::DataPoint: {
        const PixelPointF target = DataPointAt(at);
        if (doc->AddDataPoint(target))
            InvalidateMark(DataMarkBounds(MarkCentreOf(WholePixel(target))));
        break;
    }
    }
}

void CPixvalView::TakeReferencePoint(PixelPoint &stored, PixelPointF &clicked, PixelPointF at)
{
    // The mark stands before the value dialog opens, so paints behind the dialog show it.
    m_step = m_step.Advance();
    stored = WholePixel(at);
    clicked = at;
    DestroyPrompt();
    InvalidateMark(ReferenceMarkBounds(MarkCentreOf(stored)));
}

void CPixvalView::InvalidateMark(const QRect &contentArea) { update(contentArea.translated(-GetScrollPosition())); }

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

void CPixvalView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        OnRButtonDown(0, EventPosition(event));
        event->accept();
        return;
    }
    CScrollView::mousePressEvent(event);
}

void CPixvalView::mouseDoubleClickEvent(QMouseEvent *event) { event->accept(); }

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

void CPixvalView::contextMenuEvent(QContextMenuEvent *event) { event->accept(); }

void CPixvalView::OnEditCopy()
{
    CPixvalDoc *doc = GetDocument();
    if (!doc || !OpenClipboard(this))
        return;
    BeginWaitCursor();
    EmptyClipboard();
    // The clipboard keeps its own copy; the document's picture is untouched.
    SetClipboardPackedDib(doc->m_picture);
    CloseClipboard();
    EndWaitCursor();
}

void CPixvalView::OnUpdateEditCopy(CCmdUI *pCmdUI)
{
    const CPixvalDoc *doc = GetDocument();
    pCmdUI->Enable(doc && !doc->m_picture.IsEmpty());
}

void CPixvalView::OnEditPaste()
{
    CPixvalDoc *doc = GetDocument();
    if (!doc || !OpenClipboard(this))
        return;
    BeginWaitCursor();
    const bool offered = IsClipboardFormatAvailable(CF_DIB) || IsClipboardFormatAvailable(CF_BITMAP);
    bool declined = false;
    const auto approve = [this, &declined](std::uint64_t bytes) {
        const PictureMemory::Verdict verdict = PictureMemory::Judge(bytes);
        if (verdict == PictureMemory::Verdict::Fits)
            return true;
        EndWaitCursor();
        if (verdict == PictureMemory::Verdict::TooLarge) {
            LogIoFailure("paste", QStringLiteral("clipboard"), PictureFaultText(PictureFault::TooLarge));
            AfxPromptMessageBox(nullptr, QStringLiteral("DIB is too large"), QString(), MB_OK | MB_ICONINFORMATION);
        }
        declined = verdict == PictureMemory::Verdict::TooLarge || !ConfirmPictureMemory(bytes);
        BeginWaitCursor();
        return !declined;
    };
    PackedDib block =
        IsClipboardFormatAvailable(CF_DIB) ? GetClipboardPackedDib() : ClipboardBitmapToPackedDib(approve);
    CloseClipboard();
    if (declined) {
        EndWaitCursor();
        return;
    }
    // A block the painter could not show, or an offered picture that gave no block at all, is no
    // picture: the document stays as it is, and the user learns why nothing came. A picture that
    // is only too large goes on and is refused with its message.
    const bool malformed = block.IsEmpty() ? offered : CheckPicture(block) == PictureCheckResult::Malformed;
    if (!malformed && !block.IsEmpty())
        doc->OnPastePicture(block);
    if (malformed)
        LogIoFailure("paste", QStringLiteral("clipboard"),
                     block.IsEmpty() ? "no picture came" : PictureFaultText(FindPictureFault(block)));
    EndWaitCursor();
    if (malformed)
        AfxPromptMessageBox(nullptr, QStringLiteral("Couldn't load DIB"), QString(), MB_OK | MB_ICONINFORMATION);
}

void CPixvalView::OnUpdateEditPaste(CCmdUI *pCmdUI)
{
    pCmdUI->Enable(IsClipboardFormatAvailable(CF_DIB) || IsClipboardFormatAvailable(CF_BITMAP));
}
