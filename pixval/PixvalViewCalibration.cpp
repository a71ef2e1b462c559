// The view's right clicks: the calibration's three reference points with their prompts and value
// dialogs, then the data points (snapped to a marker while Snap to Marker is on).
#include "PixvalView.h"

#include "OriginDlg.h"
#include "PixvalDoc.h"
#include "PromptDlg.h"
#include "Resources.h"
#include "XLimitDlg.h"
#include "YLimitDlg.h"

#include "core/AxisCalibration.h"
#include "framework/DocTemplate.h"
#include "framework/StringTable.h"
#include "images/PackedDibPixels.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include <new>

namespace {

// A click lands on a marker within this many screen pixels of it.
constexpr double kSnapReach = 3.0;

} // namespace

bool CPixvalView::Calibrated() const
{
    return m_step.Meaning(m_pPrompt != nullptr) == CalibrationStep::Click::DataPoint;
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

PixelPointF CPixvalView::DataPointAt(PixelPointF at) const
{
    const CPixvalDoc *doc = GetDocument();
    if (!m_snapToMarker || !doc || doc->m_picture.IsEmpty())
        return at;
    return SnapToPictureMarker(doc->m_picture, at, kSnapReach / GetZoom().Factor()).value_or(at);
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

void CPixvalView::contextMenuEvent(QContextMenuEvent *event) { event->accept(); }

void CPixvalView::keyPressEvent(QKeyEvent *event)
{
    // An armed reference point is disarmed; while a step is awaited the main window keeps the
    // focus, and Escape there cancels as in the prompt. The other keys scroll.
    if (event->key() == Qt::Key_Escape && m_referenceArmed) {
        DisarmReferencePoint();
    } else if (event->key() == Qt::Key_Escape && m_pPrompt) {
        m_pPrompt->OnCancel();
    } else {
        CScrollView::keyPressEvent(event);
        return;
    }
    event->accept();
}
