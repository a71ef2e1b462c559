// Plots made by gnuplot (make-plots.sh beside the pictures), with the truth from gnuplot's own
// transform: Markers finds every marker inside the frame and nothing else, each within 0.06 % of
// its axis; Curve gives Y values within 0.1 % of the Y range of the function at their X. Each
// case prints its worst and mean errors. The colour is picked from the picture as Pick takes it;
// the tolerance is the dialog's default.
#include "extract/FindPoints.h"
#include "images/ImageToPackedDib.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The truth of one picture, as make-plots.sh writes it.
struct Frame {
    int width = 0, height = 0;
    int reduced = 1; // canvas pixels a picture pixel across
    int xLog = 0, yLog = 0;
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    double left = 0, right = 0, bottom = 0, top = 0; // the plot area, canvas positions
    double turn = 0;
    int turnedWidth = 0, turnedHeight = 0;

    // The picture position of the fractions u, v of the X and Y axes; on whole canvas pixels
    // where gnuplot centres its point symbols.
    PixelPointF At(double u, double v, bool onCanvasPixel = false) const
    {
        PixelPointF canvas{left + u * (right - left), bottom + v * (top - bottom)};
        if (onCanvasPixel)
            canvas = {std::round(canvas.x), std::round(canvas.y)};
        // Averaging n x n canvas pixels: the edges stay, the centres move.
        const double n = reduced;
        const PixelPointF p{(canvas.x + 0.5) / n - 0.5, (canvas.y + 0.5) / n - 0.5};
        if (turn == 0)
            return p;
        const double a = turn * std::numbers::pi / 180, c = std::cos(a), s = std::sin(a);
        const double dx = p.x + 0.5 - width / 2.0, dy = p.y + 0.5 - height / 2.0;
        return {c * dx - s * dy + turnedWidth / 2.0 - 0.5, s * dx + c * dy + turnedHeight / 2.0 - 0.5};
    }
    double XUnits(double x) const { return xLog ? std::log10(x) : x; }
    double YUnits(double y) const { return yLog ? std::log10(y) : y; }
    double XFraction(double x) const { return (XUnits(x) - XUnits(xMin)) / (XUnits(xMax) - XUnits(xMin)); }
    double YFraction(double y) const { return (YUnits(y) - YUnits(yMin)) / (YUnits(yMax) - YUnits(yMin)); }
    double YFromFraction(double v) const
    {
        const double u = YUnits(yMin) + v * (YUnits(yMax) - YUnits(yMin));
        return yLog ? std::pow(10.0, u) : u;
    }

    AxisCalibration Calibration() const
    {
        AxisCalibration c;
        c.SetOrigin(At(0, 0));
        c.SetXLimit(At(1, 0));
        c.SetYLimit(At(0, 1));
        c.xLog = std::int16_t(xLog);
        c.yLog = std::int16_t(yLog);
        c.originX = xMin;
        c.originY = yMin;
        c.xLimitValue = xMax;
        c.yLimitValue = yMax;
        c.ComputeAxisDirections();
        return c;
    }
};

std::string DataPath(const std::string &name) { return std::string(PIXVAL_TEST_DATA_DIR "/") + name; }

Frame ReadFrame(const std::string &name)
{
    std::ifstream in(DataPath(name + ".frame"));
    Frame f;
    std::string word;
    while (in >> word) {
        if (word == "size")
            in >> f.width >> f.height;
        else if (word == "reduced")
            in >> f.reduced;
        else if (word == "axes")
            in >> f.xLog >> f.yLog >> f.xMin >> f.xMax >> f.yMin >> f.yMax;
        else if (word == "area")
            in >> f.left >> f.right >> f.bottom >> f.top;
        else if (word == "turn" && in >> f.turn && f.turn != 0)
            in >> f.turnedWidth >> f.turnedHeight;
    }
    return f;
}

// The fractions of the axes where the markers were put.
std::vector<std::pair<double, double>> MarkerFractions()
{
    std::ifstream in(DataPath("markers.uv"));
    std::vector<std::pair<double, double>> uv;
    double u, v;
    while (in >> u >> v)
        uv.push_back({u, v});
    return uv;
}

struct PlotCase {
    const char *picture;
    const char *frame;
    std::function<double(double)> curve;
};

double Linear(double x) { return 50 + 30 * std::sin(0.8 * x) + 2 * x; }
double LogCurve(double x) { return std::pow(10.0, 0.25 * x + 0.2 * std::sin(x)); }

class GnuplotAccuracy : public ::testing::TestWithParam<PlotCase> {
protected:
    void SetUp() override
    {
        m_frame = ReadFrame(GetParam().frame);
        ASSERT_GT(m_frame.width, 0);
        const QImage image(QString::fromStdString(DataPath(GetParam().picture)));
        ASSERT_FALSE(image.isNull());
        PictureRead read = ImageToPackedDib(image);
        ASSERT_TRUE(read.Ok());
        m_picture = std::move(read.dib);
        m_calibration = m_frame.Calibration();
    }

    // As Pick takes it: the colour of the pixel under a right click at that position.
    FindPointsResult Find(FindMode mode, PixelPointF pick) const
    {
        FindPointsOptions options;
        options.mode = mode;
        const auto ink = PictureColorAt(m_picture, WholePixel(pick));
        EXPECT_TRUE(ink);
        options.color = ink.value_or(0);
        return FindPoints(m_picture, m_calibration, options);
    }

    Frame m_frame;
    PackedDib m_picture;
    AxisCalibration m_calibration;
};

TEST_P(GnuplotAccuracy, MarkersWithinSixHundredthsOfAPercentOfTheirAxis)
{
    const auto [u0, v0] = MarkerFractions().front();
    const FindPointsResult found = Find(FindMode::Markers, m_frame.At(u0, v0, true));
    ASSERT_EQ(found.status, FindPointsStatus::Ok);
    std::vector<GraphValue> truth;
    for (const auto &[u, v] : MarkerFractions())
        truth.push_back(m_calibration.PixelToValue(m_frame.At(u, v, true)));
    ASSERT_EQ(found.points.size(), truth.size());
    double worst = 0, sum = 0;
    for (const PixelPointF &p : found.points) {
        const GraphValue v = m_calibration.PixelToValue(p);
        const double u = m_frame.XFraction(v.x), w = m_frame.YFraction(v.y);
        double nearest = 1e9;
        for (const GraphValue &t : truth)
            nearest = std::min(
                nearest, std::max(std::abs(u - m_frame.XFraction(t.x)), std::abs(w - m_frame.YFraction(t.y))) * 100);
        EXPECT_LE(nearest, 0.06) << "marker at X " << v.x << " Y " << v.y;
        worst = std::max(worst, nearest);
        sum += nearest;
    }
    std::printf("Markers %-12s %2zu found of %2zu: worst %.4f %%, mean %.4f %% of the axis\n", GetParam().picture,
                found.points.size(), truth.size(), worst, sum / double(found.points.size()));
}

TEST_P(GnuplotAccuracy, CurveWithinATenthOfAPercentOfTheYRange)
{
    const double x = 2.5;
    const FindPointsResult found =
        Find(FindMode::Curve, m_frame.At(m_frame.XFraction(x), m_frame.YFraction(GetParam().curve(x))));
    ASSERT_EQ(found.status, FindPointsStatus::Ok);
    EXPECT_GE(found.points.size(), 45u) << "of 51 steps";
    double worst = 0, sum = 0;
    for (const PixelPointF &p : found.points) {
        const GraphValue v = m_calibration.PixelToValue(p);
        const double error = std::abs(m_frame.YFraction(v.y) - m_frame.YFraction(GetParam().curve(v.x))) * 100;
        EXPECT_LE(error, 0.1) << "at X " << v.x << " Y " << v.y;
        worst = std::max(worst, error);
        sum += error;
    }
    std::printf("Curve   %-12s %2zu points: worst %.4f %%, mean %.4f %% of the Y range\n", GetParam().picture,
                found.points.size(), worst, found.points.empty() ? 0.0 : sum / double(found.points.size()));
}

INSTANTIATE_TEST_SUITE_P(Plots, GnuplotAccuracy,
                         ::testing::Values(PlotCase{"linear.png", "linear", Linear},
                                           PlotCase{"log.png", "log", LogCurve},
                                           PlotCase{"rotated.png", "rotated", Linear},
                                           PlotCase{"jpeg75.jpg", "jpeg75", Linear}),
                         [](const auto &test) { return std::string(test.param.frame); });

} // namespace
