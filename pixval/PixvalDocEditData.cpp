// Edit > Data: the points in the Edit Data dialog; on OK the positions follow the edited values.

#include "PixvalDoc.h"

#include "core/EditedPoints.h"
#include "datatable/EditDataDlg.h"

void CPixvalDoc::OnEditData()
{
    std::vector<double> xValues = m_points.XValues();
    std::vector<double> yValues = m_points.YValues();
    CEditDataDlg dlg(xValues, yValues, nullptr);
    if (dlg.DoModal() != IDOK)
        return;
    // Edits are changes to save, as digitizing is.
    const ModifiedFlagChange change = ModifiedFlagAfterEdit(m_points.XValues(), m_points.YValues(), xValues, yValues);
    m_points.SetValues(std::move(xValues), std::move(yValues));
    RebuildPixelPoints();
    if (change != ModifiedFlagChange::Keep)
        SetModifiedFlag(change == ModifiedFlagChange::Set);
    UpdateAllViews(nullptr, HINT_DATA_CHANGED);
}

void CPixvalDoc::OnUpdateEditData(CCmdUI *pCmdUI) { pCmdUI->Enable(true); }
