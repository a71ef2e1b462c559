/*
 * Edits a copy of the calibration in a modal dialog, so Cancel discards the edits; the command
 * needs a picture.
 */
#include "PixvalDoc.h"

#include "AxisSettingsDlg.h"

#include "framework/Dialog.h"

// Points already digitized are not converted again here; RecomputePoints does that.
void CPixvalDoc::OnAxisSettings()
{
    CAxisSettingsDlg dialog(nullptr);
    dialog.m_calibration = m_calibration;
    if (dialog.DoModal() != IDCANCEL) {
        m_calibration = dialog.m_calibration;
        UpdateAllViews(nullptr, HINT_DATA_CHANGED);
    }
    // Also after Cancel: the workflow ends its calibration here.
    m_calibration.ComputeAxisDirections();
}

void CPixvalDoc::OnUpdateAxisSettings(CCmdUI *pCmdUI) { pCmdUI->Enable(!m_picture.IsEmpty()); }
