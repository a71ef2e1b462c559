// Converting a full document of points (32,767) with a perspective frame fitted over reference
// points, against the same points with the three-point frame of the same calibration: what
// Recompute Points and the rebuilding of positions cost once a fit is in use.
#include "support/RatioReporter.h"

#include "core/FrameFit.h"
#include "core/PointLists.h"
#include "core/ReferenceFrame.h"
#include "tests/support/MakeCalibration.h"

#include <cstdint>
#include <vector>

namespace {

AxisCalibration Calibration()
{
    return MakeCalibration(
        {.origin = {100, 500}, .xLimit = {700, 500}, .yLimit = {100, 60}, .xLimitValue = 10, .yLimitValue = 100});
}

ReferenceFrame ThreePoints() { return ReferenceFrame(Calibration()); }

ReferenceFrame Perspective()
{
    // The top edge of the plot 3 % shorter than the bottom one.
    const std::vector<ReferencePoint> added = {
        {PixelPointF{691, 60}, 10, 100}, {PixelPointF{400, 60}, 5, 100}, {PixelPointF{400, 500}, 5, 0}};
    return ChooseFrame(Calibration(), added, FrameKind::Perspective, PictureSize{800, 600}).frame;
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

void BM_PerspectivePixelToValue(benchmark::State &state) { PixelToValue(state, Perspective()); }
void BM_ThreePointPixelToValue(benchmark::State &state) { PixelToValue(state, ThreePoints()); }
void BM_PerspectiveValueToPixel(benchmark::State &state) { ValueToPixel(state, Perspective()); }
void BM_ThreePointValueToPixel(benchmark::State &state) { ValueToPixel(state, ThreePoints()); }

BENCHMARK(BM_PerspectivePixelToValue)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ThreePointPixelToValue)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PerspectiveValueToPixel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ThreePointValueToPixel)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return RunWithRatios(argc, argv,
                         {{"BM_PerspectivePixelToValue", "BM_ThreePointPixelToValue", "at most 2"},
                          {"BM_PerspectiveValueToPixel", "BM_ThreePointValueToPixel", "at most 2"}});
}
