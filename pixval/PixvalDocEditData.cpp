// Edit > Data: the points in the Edit Data dialog; on OK the positions follow the edited values.

#include "PixvalDoc.h"

#include "datatable/EditDataDlg.h"

void CPixvalDoc::OnEditData()
{
    const std::vector<double> oldX = m_xValues;
    const std::vector<double> oldY = m_yValues;
    CEditDataDlg dlg(m_xValues, m_yValues, nullptr);
    if (dlg.DoModal() != IDOK)
        return;
    RebuildPixelPoints();
    // Edits are changes to save, as digitizing is; a table left empty has nothing to save.
    if (m_pixelPoints.empty())
        SetModifiedFlag(false);
    else if (!SameNumberTexts(oldX, m_xValues) || !SameNumberTexts(oldY, m_yValues))
        SetModifiedFlag(true);
    UpdateAllViews(nullptr, HINT_DATA_CHANGED);
}

void CPixvalDoc::OnUpdateEditData(CCmdUI *pCmdUI)
{
    pCmdUI->Enable(true);
}
