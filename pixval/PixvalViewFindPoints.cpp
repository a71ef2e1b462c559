// The view's half of Find Points: the command, the colour picked by a right click, the preview
// marks and the points added.
#include "FindPointsDlg.h"
#include "PixvalDoc.h"
#include "PixvalView.h"
#include "Resources.h"

#include "core/PointLists.h"
#include "framework/DC.h"
#include "framework/StringTable.h"
#include "framework/UserPrompts.h"

// Connects the Find Points dialog with the picture. The command opens at most one dialog, held in
// m_findPoints, and a later command only brings it forward. While a colour pick is armed, the next
// right click goes to TakePickedColor, which hands the colour to the dialog. Preview points live
// in the view alone; AppendFoundPoints is what puts points into the document. Closing has to drop
// the dialog pointer, the armed pick and the preview together.
inline constexpr COLORREF kFindPreviewColor = RGB(0, 170, 0);

void CPixvalView::RegisterFindPointsCommands()
{
    RegisterCommand(ID_EDIT_FIND_POINTS, [this] { OnEditFindPoints(); });
    RegisterUpdate(ID_EDIT_FIND_POINTS, [this](CCmdUI *ui) { ui->Enable(HasPicture() && Calibrated()); });
}

CFindPointsDlg *CPixvalView::FindPointsDialog() const { return m_findPoints; }

void CPixvalView::OnEditFindPoints()
{
    if (!HasPicture() || !Calibrated())
        return;
    if (m_findPoints) {
        m_findPoints->raise();
        m_findPoints->activateWindow();
        return;
    }
    m_findPoints = new CFindPointsDlg(this);
    // The member is already set while the dialog is being created, so FindPointsDialog() finds it
    // then. A failed creation must clear it again, or the next command would raise a deleted
    // dialog.
    if (!m_findPoints->Create(this)) {
        delete m_findPoints;
        m_findPoints = nullptr;
    }
}

void CPixvalView::CloseFindPoints()
{
    if (!m_findPoints)
        return;
    CFindPointsDlg *dialog = m_findPoints;
    // Cleared before the window is destroyed, so a call back into CloseFindPoints during
    // destruction returns at once and the dialog is deleted once.
    m_findPoints = nullptr;
    dialog->DestroyWindow();
    delete dialog;
    FindPointsClosed();
}

// Resets the view's state without deleting the dialog. A pick left armed would swallow the next
// right click, because OnRButtonDown tests it before anything else.
void CPixvalView::FindPointsClosed()
{
    m_findPoints = nullptr;
    m_colorPickArmed = false;
    SetFindPreview({});
}

void CPixvalView::ArmColorPick()
{
    m_colorPickArmed = true;
    SetStatusMessage(IDS_FIND_POINTS_PICK);
}

void CPixvalView::TakePickedColor(PixelPointF at)
{
    // Disarmed first, so a pick lasts one click even when there is no colour at that place. The
    // dialog then keeps the colour it had.
    m_colorPickArmed = false;
    SetStatusMessage(AFX_IDS_IDLEMESSAGE);
    const CPixvalDoc *doc = GetDocument();
    if (!doc || !m_findPoints)
        return;
    if (const auto colour = PictureColorAt(doc->m_picture, WholePixel(at)))
        m_findPoints->SetColor(*colour);
}

void CPixvalView::SetFindPreview(const std::vector<PixelPointF> &points)
{
    m_findPreview = points;
    // Old and new preview marks can lie anywhere, so the whole view is repainted.
    update();
}

void CPixvalView::DrawFindPreview(CDC *pDC) const
{
    if (m_findPreview.empty())
        return;
    CPen pen(PS_SOLID, 0, kFindPreviewColor);
    CPen *oldPen = pDC->SelectObject(&pen);
    const QRect exposed = pDC->GetClipBox();
    for (const PixelPointF &p : m_findPreview) {
        const QPoint c = MarkCentreOf(WholePixel(p));
        if (!exposed.intersects(QRect(c.x() - 4, c.y() - 4, 9, 9)))
            continue;
        // A small diamond, apart from the blue crosses of the points already taken.
        pDC->MoveTo(c.x(), c.y() - 4);
        pDC->LineTo(c.x() + 4, c.y());
        pDC->LineTo(c.x(), c.y() + 4);
        pDC->LineTo(c.x() - 4, c.y());
        pDC->LineTo(c.x(), c.y() - 4);
    }
    pDC->SelectObject(oldPen);
}

bool CPixvalView::AppendFoundPoints(const std::vector<PixelPointF> &points)
{
    CPixvalDoc *doc = GetDocument();
    if (!doc)
        return false;
    // The sum is checked before anything is added, so a set that is too large leaves the document
    // untouched. Reaching kMaxDataPoints exactly is allowed.
    if (doc->m_xValues.size() + points.size() > kMaxDataPoints) {
        QString text;
        AfxFormatString1(text, IDS_FIND_POINTS_TOO_MANY, QString::number(points.size()));
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    for (const PixelPointF &p : points) {
        if (!doc->AddDataPoint(p))
            break;
        InvalidateMark(DataMarkBounds(MarkCentreOf(WholePixel(p))));
    }
    return true;
}
