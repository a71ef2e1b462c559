// The view's drawing: the picture, the marks of the reference and data points, the axis grid.
#include "PixvalView.h"

#include "PixvalDoc.h"

#include "core/AxisGrid.h"
#include "framework/DC.h"
#include "framework/FrameWnd.h"
#include "gdi/Palette.h"
#include "images/PaintPackedDibZoomed.h"
#include "images/framework/PaintPackedDibDC.h"

#include <QPainter>

namespace {

// The reference mark: a ring of this radius and a cross whose arms reach this far from the
// centre. The data mark: a cross only, its arms this long.
constexpr int kReferenceMarkRing = 4;
// ReferenceMarkBounds is built from the arm alone, so the arm must stay at least as long as the
// ring's radius. With an arm of 6 the square is 13 pixels wide and holds the ring of 4 as well.
constexpr int kReferenceMarkArm = 6;
constexpr int kDataMarkArm = 8;

// The pixels a mark of the given arm can touch, the centre's row and column and the arm each way.
QRect MarkSquare(QPoint centre, int arm) { return QRect(centre.x() - arm, centre.y() - arm, 2 * arm + 1, 2 * arm + 1); }

} // namespace

// Paints in content coordinates, with the picture's corner at (0, 0). The order is the stacking:
// background, picture, grid, reference marks, data marks, and the Find Points preview on top.
// Moving a step changes what covers what.
void CPixvalView::OnDraw(CDC *pDC)
{
    FillOutsidePicture(pDC);
    CPixvalDoc *doc = GetDocument();
    if (!doc)
        return;
    if (!doc->m_picture.IsEmpty()) {
        const Zoom zoom = GetZoom();
        // The unscaled picture is painted with the document's palette through the DC. Any other
        // zoom needs a QPainter, and without one the picture is left out while the marks are still
        // drawn.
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
    // The grid's lines come from the axis frame, so nothing can be drawn before the three
    // reference points are complete.
    if (m_axisGrid && Calibrated())
        DrawAxisGrid(pDC);
    const AxisCalibration &cal = doc->m_calibration;
    const QRect exposed = pDC->GetClipBox();
    auto reference = [&](bool marked, PixelPoint p) {
        const QPoint centre = MarkCentreOf(p);
        if (marked && exposed.intersects(ReferenceMarkBounds(centre)))
            DrawReferenceMarker(pDC, centre);
    };
    // The step decides whether a mark shows, not the stored pixel: when a value dialog is
    // cancelled the step goes back, but the pixel keeps its last value.
    reference(m_step.OriginMarked(), cal.originPixel);
    reference(m_step.XLimitMarked(), cal.xLimitPixel);
    reference(m_step.YLimitMarked(), cal.yLimitPixel);
    DrawAddedReferencePoints(pDC);
    for (const std::optional<PixelPoint> &p : doc->m_points.PixelPoints()) {
        // A data point may have no place on the picture. It then has no mark, though it still
        // holds its index in the list.
        if (!p)
            continue;
        const QPoint centre = MarkCentreOf(*p);
        if (exposed.intersects(DataMarkBounds(centre)))
            DrawDataMarker(pDC, centre);
    }
    DrawFindPreview(pDC);
}

// Content coordinates. Without a picture the rectangle is empty, which makes FillOutsidePicture
// fill everything exposed.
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
    // The clip region can be several separate rectangles, so it is preferred to its bounding box.
    // With a picture 100 wide and 80 high and an exposed area of 120 by 80 from the corner, only
    // the 20 columns from x = 100 are filled.
    const QRegion exposed = painter->hasClipping() ? painter->clipRegion() : QRegion(pDC->GetClipBox());
    for (const QRect &r : exposed.subtracted(picture))
        painter->fillRect(r, palette().brush(backgroundRole()));
}

// Drawing, clipping and invalidating all take a mark's centre from here, so the repainted area
// matches the drawn mark at every zoom. The result is in content coordinates, before scrolling.
QPoint CPixvalView::MarkCentreOf(PixelPoint p) const
{
    const Zoom zoom = GetZoom();
    return {int(MarkCentre(p.x, zoom)), int(MarkCentre(p.y, zoom))};
}

void CPixvalView::DrawReferenceMarker(CDC *pDC, QPoint centre)
{
    CPen pen(PS_SOLID, 0, kReferenceMarkColor);
    CPen *oldPen = pDC->SelectObject(&pen);
    // Hollow, so the picture stays visible inside the ring.
    pDC->SelectStockObject(HOLLOW_BRUSH);
    const int x = centre.x();
    const int y = centre.y();
    const int r = kReferenceMarkRing, arm = kReferenceMarkArm;
    pDC->Ellipse(x - r, y - r, x + r, y + r);
    pDC->MoveTo(x - arm, y);
    pDC->LineTo(x + arm, y);
    pDC->MoveTo(x, y - arm);
    pDC->LineTo(x, y + arm);
    // White is a DC's default brush, which is why the earlier brush is not kept. The pen is local
    // and has to be deselected before it is destroyed at the end of the function.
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
    // For a centre at x = 20 this runs from 12 to 29 and paints 12 to 28. These are the 17 columns
    // DataMarkBounds covers.
    pDC->LineTo(x + arm + 1, y);
    pDC->MoveTo(x, y - arm);
    pDC->LineTo(x, y + arm + 1);
    pDC->SelectObject(oldPen);
}

// Used both to skip marks outside the exposed area and to invalidate them. It must cover every
// pixel DrawReferenceMarker touches, or remnants would stay behind.
QRect CPixvalView::ReferenceMarkBounds(QPoint centre) { return MarkSquare(centre, kReferenceMarkArm); }

QRect CPixvalView::DataMarkBounds(QPoint centre) { return MarkSquare(centre, kDataMarkArm); }

// Marks are placed in content coordinates, update() wants widget ones. Scrolled by (100, 50), an
// area at (112, 70) is repainted at (12, 20).
void CPixvalView::InvalidateMark(const QRect &contentArea) { update(contentArea.translated(-GetScrollPosition())); }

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
    // Grid lines can fall between pixels, so they are scaled as fractions instead of going through
    // MarkCentreOf. At factor 2 a line at x = 10.5 lands at 21 plus the centre's offset.
    auto screen = [&](double x, double y) { return QPointF(x * f + centre, y * f + centre); };
    // The marks are drawn with the same painter afterwards, so the pen and render hint must not
    // outlast the grid.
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

void CPixvalView::RealizePicturePalette()
{
    CPixvalDoc *doc = GetDocument();
    if (!doc || doc->m_picture.IsEmpty() || !doc->m_picturePalette)
        return;
    QWidget *frame = GetParentFrame();
    CClientDC dc(frame ? frame : static_cast<QWidget *>(this));
    CPalette *previous = dc.SelectPalette(doc->m_picturePalette.get(), false);
    dc.RealizePalette();
    // The previous palette goes back in as a background palette before the DC ends, so the
    // document's palette is no longer selected there.
    dc.SelectPalette(previous, true);
}
