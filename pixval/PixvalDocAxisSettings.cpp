/*
 * Runs the axis settings dialog on a copy of the calibration. The values go into the dialog's
 * members and come back only when the run did not end in Cancel. The axis directions are computed
 * last, from whichever calibration then holds.
 */
#include "PixvalDoc.h"

#include "AxisSettingsDlg.h"

#include "framework/Dialog.h"

void CPixvalDoc::OnAxisSettings()
{
    CAxisSettingsDlg dialog(nullptr);
    AxisCalibration &cal = m_calibration;
    dialog.m_originPixelX = cal.originPixel.x;
    dialog.m_originPixelY = cal.originPixel.y;
    dialog.m_originX = cal.originX;
    dialog.m_originY = cal.originY;
    dialog.m_xLimitPixelX = cal.xLimitPixel.x;
    dialog.m_xLimitPixelY = cal.xLimitPixel.y;
    dialog.m_xLimitValue = cal.xLimitValue;
    dialog.m_yLimitPixelX = cal.yLimitPixel.x;
    dialog.m_yLimitPixelY = cal.yLimitPixel.y;
    dialog.m_yLimitValue = cal.yLimitValue;
    dialog.m_yLog = cal.yLog;
    dialog.m_xLog = cal.xLog;
    if (dialog.DoModal() != IDCANCEL) {
        cal.originPixel = {dialog.m_originPixelX, dialog.m_originPixelY};
        cal.originX = dialog.m_originX;
        cal.originY = dialog.m_originY;
        cal.xLimitPixel = {dialog.m_xLimitPixelX, dialog.m_xLimitPixelY};
        cal.xLimitValue = dialog.m_xLimitValue;
        cal.yLimitPixel = {dialog.m_yLimitPixelX, dialog.m_yLimitPixelY};
        cal.yLimitValue = dialog.m_yLimitValue;
        cal.yLog = dialog.m_yLog;
        cal.xLog = dialog.m_xLog;
        // This hint repaints without clearing the view's set flags; HINT_NEW_PICTURE would forget
        // the marks, and right clicks would stop adding points.
        UpdateAllViews(nullptr, HINT_DATA_CHANGED);
    }
    // Also after Cancel: the workflow ends its calibration here.
    cal.ComputeAxisDirections();
}

void CPixvalDoc::OnUpdateAxisSettings(CCmdUI *pCmdUI)
{
    // The command needs a picture, as the reference points are positions in it.
    pCmdUI->Enable(!m_picture.IsEmpty());
}
