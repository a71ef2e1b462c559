// The view's part of the reference points: Edit > Reference Points, the armed right click that
// adds a point, and the marks of the added points.

#include "PixvalView.h"

#include "PixvalDoc.h"
#include "ReferencePointDlg.h"
#include "ReferencePointsDlg.h"
#include "Resources.h"

#include "framework/DC.h"
#include "framework/FrameWnd.h"

// Lets the user add reference points once the three axis points are set. Arming sets
// m_referenceArmed; the next right click then reaches TakeAddedReferencePoint, which asks for the
// values and appends the point to the document. The document owns the points, while the view draws
// them and keeps the window that the command opens.
void CPixvalView::RegisterReferencePointCommands()
{
    RegisterCommand(ID_EDIT_REFERENCE_POINTS, [this] { OnEditReferencePoints(); });
    RegisterUpdate(ID_EDIT_REFERENCE_POINTS, [this](CCmdUI *ui) { OnUpdateEditReferencePoints(ui); });
}

void CPixvalView::OnEditReferencePoints()
{
    if (!Calibrated())
        return;
    if (!m_referencePointsWnd) {
        auto *window = new CReferencePointsDlg(this);
        if (!window->Create(this)) {
            delete window;
            return;
        }
        // Stored only after creation succeeded, so a failed attempt leaves the pointer null and
        // the next command tries again.
        m_referencePointsWnd = window;
    }
    m_referencePointsWnd->Refresh();
    m_referencePointsWnd->show();
    m_referencePointsWnd->raise();
    m_referencePointsWnd->activateWindow();
}

CReferencePointsDlg *CPixvalView::ReferencePointsWindow() const { return m_referencePointsWnd.data(); }

void CPixvalView::OnUpdateEditReferencePoints(CCmdUI *pCmdUI) { pCmdUI->Enable(Calibrated()); }

void CPixvalView::SetStatusMessage(UINT stringId)
{
    if (CFrameWnd *frame = GetParentFrame())
        frame->SetMessageText(stringId);
}

void CPixvalView::ArmReferencePoint()
{
    if (!Calibrated())
        return;
    // Stays set until a right click takes the point or Escape disarms it.
    m_referenceArmed = true;
    SetStatusMessage(IDS_REFERENCE_POINT_ARMED);
}

void CPixvalView::DisarmReferencePoint()
{
    // When nothing is armed, the status bar may be showing another message, which must not be
    // replaced.
    if (!m_referenceArmed)
        return;
    m_referenceArmed = false;
    SetStatusMessage(AFX_IDS_IDLEMESSAGE);
}

void CPixvalView::TakeAddedReferencePoint(PixelPointF at)
{
    // Disarmed before the dialog opens, so cancelling it leaves no armed click behind.
    DisarmReferencePoint();
    CPixvalDoc *doc = GetDocument();
    if (!doc)
        return;
    // The dialog starts from the values the current frame gives at the click, so the user only
    // corrects them.
    const GraphValue there = doc->FrameInUse().frame.PixelToValue(at);
    CReferencePointDlg dialog(there.x, there.y, this);
    if (dialog.DoModal() != IDOK)
        return;
    doc->m_referencePoints.push_back({at, dialog.m_x, dialog.m_y});
    // With no sender given, this view is updated too, so the new mark needs no invalidation of its
    // own.
    doc->UpdateAllViews(nullptr, HINT_DATA_CHANGED);
}

void CPixvalView::DrawAddedReferencePoints(CDC *pDC) const
{
    const CPixvalDoc *doc = GetDocument();
    if (!doc)
        return;
    const QRect exposed = pDC->GetClipBox();
    for (const ReferencePoint &r : doc->m_referencePoints) {
        // The point keeps its fraction in the document; only its mark is centred on a whole pixel.
        const QPoint centre = MarkCentreOf(WholePixel(r.pixel));
        if (exposed.intersects(ReferenceMarkBounds(centre)))
            DrawReferenceMarker(pDC, centre);
    }
}
