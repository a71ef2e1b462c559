// Edit > Remove Last Point and Delete Point: a wrong point is taken back on the picture.
#include "PixvalView.h"

#include "PixvalDoc.h"
#include "Resources.h"

#include "core/NearestMark.h"

// Takes data points back out of the document. Both commands end in RemovePoint with an index into
// the document's point list: one uses the last index, the other the mark found under the pointer
// position that the mouse events recorded. The delete command is enabled only while that search
// finds a mark.
void CPixvalView::RegisterPointCommands()
{
    RegisterCommand(ID_EDIT_REMOVE_LAST_POINT, [this] { OnRemoveLastPoint(); });
    RegisterUpdate(ID_EDIT_REMOVE_LAST_POINT, [this](CCmdUI *ui) {
        const CPixvalDoc *doc = GetDocument();
        ui->Enable(doc && !doc->m_points.Empty());
    });
    RegisterCommand(ID_EDIT_DELETE_POINT, [this] { OnDeletePoint(); });
    RegisterUpdate(ID_EDIT_DELETE_POINT, [this](CCmdUI *ui) { ui->Enable(PointUnderPointer().has_value()); });
}

std::optional<std::size_t> CPixvalView::PointUnderPointer() const
{
    const CPixvalDoc *doc = GetDocument();
    // The recorded position can lie outside the view, since a drag with a button held keeps
    // reporting moves there.
    if (!doc || !m_pointerInView || !rect().contains(m_pointerAt.toPoint()))
        return std::nullopt;
    const QPoint scroll = GetScrollPosition();
    return NearestDataMark(doc->m_points.PixelPoints(), m_pointerAt.x() + scroll.x(), m_pointerAt.y() + scroll.y(),
                           GetZoom());
}

void CPixvalView::OnRemoveLastPoint()
{
    const CPixvalDoc *doc = GetDocument();
    // Without the check, an empty list would turn 0 - 1 into a huge unsigned index.
    if (doc && !doc->m_points.Empty())
        RemovePoint(doc->m_points.Size() - 1);
}

void CPixvalView::OnDeletePoint()
{
    if (const std::optional<std::size_t> i = PointUnderPointer())
        RemovePoint(*i);
}

void CPixvalView::RemovePoint(std::size_t i)
{
    CPixvalDoc *doc = GetDocument();
    if (!doc)
        return;
    // Read before the removal, because afterwards index i belongs to another point or to none. It
    // stays empty for a point without a place on the picture, which has no mark to erase.
    const std::optional<PixelPoint> at =
        i < doc->m_points.PixelPoints().size() ? doc->m_points.PixelPoints()[i] : std::nullopt;
    if (!doc->RemoveDataPoint(i))
        return;
    // Only the mark's area changes; marks under it are drawn again from the data.
    if (at)
        InvalidateMark(DataMarkBounds(MarkCentreOf(*at)));
}
