// The reference points beyond the calibration's three, and the frame fitted over them.

#include "PixvalDoc.h"

ChosenFrame CPixvalDoc::FrameInUse() const
{
    return ChooseFrame(m_calibration, m_referencePoints, m_frameChoice, m_pictureSize);
}

std::vector<ReferencePoint> CPixvalDoc::AllReferencePoints() const
{
    std::vector<ReferencePoint> all = CalibrationReferencePoints(m_calibration);
    all.insert(all.end(), m_referencePoints.begin(), m_referencePoints.end());
    return all;
}

void CPixvalDoc::RecomputePoints()
{
    m_points.RecomputeValues(FrameInUse().frame);
    SetModifiedFlag();
    UpdateAllViews(nullptr, HINT_DATA_CHANGED);
}
