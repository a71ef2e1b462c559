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
    const ReferenceFrame frame = FrameInUse().frame;
    const std::size_t count = std::min({m_xValues.size(), m_yValues.size(), m_clickedPoints.size()});
    for (std::size_t i = 0; i < count; ++i) {
        // A point edited to a value with no position keeps its values.
        if (const std::optional<PixelPointF> &p = m_clickedPoints[i]) {
            const GraphValue v = frame.PixelToValue(*p);
            m_xValues[i] = v.x;
            m_yValues[i] = v.y;
        }
    }
    SetModifiedFlag();
    UpdateAllViews(nullptr, HINT_DATA_CHANGED);
}
