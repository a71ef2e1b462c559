#include "PixvalDoc.h"

#include "tests/support/MakeCalibration.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Origin (100, 500) = (0, 0), X-axis limit (700, 500) = 10, Y-axis limit (100, 60) = 100, on a
// plot whose top edge is 3 % shorter than its bottom one: the top right corner is at (682, 60).
class ReferencePointsDoc : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_doc.m_pictureSize = PictureSize{800, 600};
        m_doc.m_calibration = MakeCalibration(
            {.origin = {100, 500}, .xLimit = {700, 500}, .yLimit = {100, 60}, .xLimitValue = 10, .yLimitValue = 100});
    }

    void AddKeystoneCorner() { m_doc.m_referencePoints.push_back({PixelPointF{682, 60}, 10, 100}); }

    CPixvalDoc m_doc;
};

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST_F(ReferencePointsDoc, WithTheThreeCalibrationPointsAClickIsTheCalibrationsWhateverTheChoice)
{
    for (FrameKind choice : {FrameKind::Affine, FrameKind::Perspective}) {
        m_doc.m_frameChoice = choice;
        ASSERT_TRUE(m_doc.AddDataPoint(PixelPoint{333, 217}));
        const GraphValue want = m_doc.m_calibration.PixelToValue(PixelPoint{333, 217});
        EXPECT_TRUE(SameBits(m_doc.m_points.XValues().back(), want.x));
        EXPECT_TRUE(SameBits(m_doc.m_points.YValues().back(), want.y));
    }
}

TEST_F(ReferencePointsDoc, ClicksEditsAndRecomputeGoThroughTheFrameInUse)
{
    ASSERT_TRUE(m_doc.AddDataPoint(PixelPoint{391, 60})); // the middle of the top edge
    EXPECT_NEAR(m_doc.m_points.XValues()[0], 4.85, 1e-9); // the calibration reads the edge as sheared
    AddKeystoneCorner();
    m_doc.m_frameChoice = FrameKind::Perspective;
    ASSERT_EQ(m_doc.FrameInUse().frame.Kind(), FrameKind::Perspective);
    ASSERT_TRUE(m_doc.AddDataPoint(PixelPoint{391, 60}));
    EXPECT_NEAR(m_doc.m_points.XValues()[1], 5.0, 1e-9);
    EXPECT_NEAR(m_doc.m_points.YValues()[1], 100.0, 1e-9);
    // Points digitized before keep their values until recomputed.
    EXPECT_NEAR(m_doc.m_points.XValues()[0], 4.85, 1e-9);
    m_doc.SetModifiedFlag(false);
    m_doc.RecomputePoints();
    EXPECT_NEAR(m_doc.m_points.XValues()[0], 5.0, 1e-9);
    EXPECT_TRUE(m_doc.IsModified());
    // Edit Data's rebuilding places values with the same frame.
    m_doc.m_points.SetValue(1, 10, m_doc.m_points.YValues()[1]);
    m_doc.RebuildPixelPoints();
    EXPECT_EQ(m_doc.m_points.PixelPoints()[1], (PixelPoint{682, 60}));
}

TEST_F(ReferencePointsDoc, ANewCalibrationDropsTheAddedPoints)
{
    AddKeystoneCorner();
    m_doc.m_frameChoice = FrameKind::Perspective;
    m_doc.DeleteContents(); // New, Open and Paste all start here
    EXPECT_TRUE(m_doc.m_referencePoints.empty());
    EXPECT_EQ(m_doc.FrameInUse().frame.Kind(), FrameKind::ThreePoints);
    EXPECT_EQ(m_doc.AllReferencePoints().size(), 3u);
}

} // namespace
