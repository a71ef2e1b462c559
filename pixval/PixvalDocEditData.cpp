// Edit > Data: the points in the Edit Data dialog; on OK the positions follow the edited values.

#include "PixvalDoc.h"

#include "core/EditedPoints.h"
#include "datatable/EditDataDlg.h"

void CPixvalDoc::OnEditData()
{
    const std::vector<double> oldX = m_xValues;
    const std::vector<double> oldY = m_yValues;
    CEditDataDlg dlg(m_xValues, m_yValues, nullptr);
    if (dlg.DoModal() != IDOK)
        return;
    RebuildPixelPoints();
    // Edits are changes to save, as digitizing is.
    const ModifiedFlagChange change = ModifiedFlagAfterEdit(oldX, oldY, m_xValues, m_yValues);
    if (change != ModifiedFlagChange::Keep)
        SetModifiedFlag(change == ModifiedFlagChange::Set);
    UpdateAllViews(nullptr, HINT_DATA_CHANGED);
}

void CPixvalDoc::OnUpdateEditData(CCmdUI *pCmdUI) { pCmdUI->Enable(true); }
