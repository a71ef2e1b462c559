// The keystone photograph of data/keystone (made by its script): a plot whose top edge came out
// 3 % shorter than its bottom one, with the corners and the labelled ticks of all four sides as
// reference points and the markers as data points, all clicked on whole pixels.
#include "core/FrameFit.h"
#include "core/ReferenceFrame.h"
#include "tests/support/MakeCalibration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Keystone {
    std::vector<ReferencePoint> references; // the calibration's three first
    std::vector<ReferencePoint> markers;
};

Keystone ReadKeystone()
{
    Keystone k;
    std::ifstream in(PIXVAL_TEST_DATA_DIR "/keystone/keystone.txt");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string kind;
        ReferencePoint p;
        fields >> kind >> p.x >> p.y >> p.pixel.x >> p.pixel.y;
        if (kind == "reference")
            k.references.push_back(p);
        else if (kind == "marker")
            k.markers.push_back(p);
    }
    return k;
}

// Clicked on the pixel that holds the position.
ReferencePoint Clicked(ReferencePoint p)
{
    p.pixel = PixelCentre(WholePixel(p.pixel));
    return p;
}

// The worst error over the markers, in percent of each axis (X 0..10, Y 0..100).
double WorstMarkerError(const ReferenceFrame &frame, const std::vector<ReferencePoint> &markers)
{
    double worst = 0;
    for (const ReferencePoint &m : markers) {
        const GraphValue v = frame.PixelToValue(Clicked(m).pixel);
        worst = std::max({worst, std::fabs(v.x - m.x) / 10 * 100, std::fabs(v.y - m.y) / 100 * 100});
    }
    return worst;
}

TEST(KeystoneFit, ResidualsShowTheMisfitAndThePerspectiveFitMendsIt)
{
    const Keystone k = ReadKeystone();
    ASSERT_EQ(k.references.size(), 20u);
    ASSERT_EQ(k.markers.size(), 12u);
    std::vector<ReferencePoint> clicked;
    for (const ReferencePoint &r : k.references)
        clicked.push_back(Clicked(r));
    const AxisCalibration cal = MakeCalibration({.origin = WholePixel(clicked[0].pixel),
                                                 .xLimit = WholePixel(clicked[1].pixel),
                                                 .yLimit = WholePixel(clicked[2].pixel),
                                                 .xLimitValue = 10,
                                                 .yLimitValue = clicked[2].y});
    const std::vector<ReferencePoint> added(clicked.begin() + 3, clicked.end());
    const PictureSize picture{640, 480};
    const ReferenceFrame threePoints(cal);
    const ChosenFrame affine = ChooseFrame(cal, added, FrameKind::Affine, picture);
    const ChosenFrame perspective = ChooseFrame(cal, added, FrameKind::Perspective, picture);
    ASSERT_EQ(affine.frame.Kind(), FrameKind::Affine);
    ASSERT_EQ(perspective.frame.Kind(), FrameKind::Perspective);

    EXPECT_GT(SummarizeResiduals(affine.frame, clicked).largest, 1.5);
    EXPECT_LT(SummarizeResiduals(perspective.frame, clicked).largest, 1.0);
    const double worstThree = WorstMarkerError(threePoints, k.markers);
    const double worstAffine = WorstMarkerError(affine.frame, k.markers);
    const double worstPerspective = WorstMarkerError(perspective.frame, k.markers);
    EXPECT_LE(worstPerspective, 0.2);
    EXPECT_GT(worstThree, 1.0) << "the keystone shows in the calibration's own values";
    EXPECT_GT(worstAffine, 2 * worstPerspective);
}

} // namespace
