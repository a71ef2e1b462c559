// Converting a full document of points (32,767) with a perspective frame fitted over reference
// points, against the same points with the three-point frame of the same calibration: what
// Recompute Points and the rebuilding of positions cost once a fit is in use. And one fit of the
// frame, which the readout makes on every pointer move, against that whole conversion.
#include "support/RatioReporter.h"

#include "core/FrameFit.h"
#include "core/DataPoints.h"
#include "core/ReferenceFrame.h"
#include "tests/support/MakeCalibration.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

AxisCalibration Calibration()
{
    return MakeCalibration(
        {.origin = {100, 500}, .xLimit = {700, 500}, .yLimit = {109, 60}, .xLimitValue = 10, .yLimitValue = 100});
}

ReferenceFrame ThreePoints() { return ReferenceFrame(Calibration()); }

// The other corners and ticks of a plot whose top edge is 3 % shorter than its bottom one, as
// whole-pixel clicks: 17 points beside the calibration's 3.
PixelPointF Keystone(double x, double y)
{
    const double half = 300 - 9 * y / 100; // half the width of the plot at y
    return {std::floor(400 + (x / 5 - 1) * half + 0.5), std::floor(500 - 4.4 * y + 0.5)};
}

std::vector<ReferencePoint> Added()
{
    std::vector<ReferencePoint> added;
    for (double x : {2, 4, 6, 8})
        added.push_back({Keystone(x, 0), x, 0});
    for (double x : {2, 4, 6, 8, 10})
        added.push_back({Keystone(x, 100), x, 100});
    for (double y : {20, 40, 60, 80}) {
        added.push_back({Keystone(0, y), 0, y});
        added.push_back({Keystone(10, y), 10, y});
    }
    return added;
}

ReferenceFrame Perspective()
{
    return ChooseFrame(Calibration(), Added(), FrameKind::Perspective, PictureSize{800, 600}).frame;
}

const std::vector<PixelPointF> &Clicks()
{
    static const std::vector<PixelPointF> clicks = [] {
        std::vector<PixelPointF> v;
        v.reserve(kMaxDataPoints);
        for (std::size_t i = 0; i < kMaxDataPoints; ++i)
            v.push_back({static_cast<double>(100 + i % 600), static_cast<double>(60 + i / 600 * 8)});
        return v;
    }();
    return clicks;
}

void PixelToValue(benchmark::State &state, const ReferenceFrame &frame)
{
    const auto &clicks = Clicks();
    for (auto _ : state) {
        double sum = 0;
        for (PixelPointF p : clicks) {
            const GraphValue v = frame.PixelToValue(p);
            sum += v.x + v.y;
        }
        benchmark::DoNotOptimize(sum);
    }
}

void ValueToPixel(benchmark::State &state, const ReferenceFrame &frame)
{
    std::vector<GraphValue> values;
    for (PixelPointF p : Clicks())
        values.push_back(frame.PixelToValue(p));
    for (auto _ : state) {
        long sum = 0;
        for (const GraphValue &v : values) {
            const auto p = frame.ValueToPixel(v.x, v.y);
            sum += p ? p->x + p->y : 0;
        }
        benchmark::DoNotOptimize(sum);
    }
}

// What the readout pays on each pointer move: the frame fitted anew.
void BM_FitPerspective(benchmark::State &state)
{
    const AxisCalibration calibration = Calibration();
    const std::vector<ReferencePoint> added = Added();
    for (auto _ : state) {
        const ChosenFrame chosen = ChooseFrame(calibration, added, FrameKind::Perspective, PictureSize{800, 600});
        benchmark::DoNotOptimize(chosen.frame.Kind());
    }
}

void BM_PerspectivePixelToValue(benchmark::State &state) { PixelToValue(state, Perspective()); }
void BM_ThreePointPixelToValue(benchmark::State &state) { PixelToValue(state, ThreePoints()); }
void BM_PerspectiveValueToPixel(benchmark::State &state) { ValueToPixel(state, Perspective()); }
void BM_ThreePointValueToPixel(benchmark::State &state) { ValueToPixel(state, ThreePoints()); }

BENCHMARK(BM_PerspectivePixelToValue)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ThreePointPixelToValue)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PerspectiveValueToPixel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ThreePointValueToPixel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FitPerspective)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return RunWithRatios(argc, argv,
                         {{"BM_PerspectivePixelToValue", "BM_ThreePointPixelToValue", "at most 2"},
                          {"BM_PerspectiveValueToPixel", "BM_ThreePointValueToPixel", "at most 2"},
                          {"BM_FitPerspective", "BM_ThreePointPixelToValue", "at most 1"}});
}
