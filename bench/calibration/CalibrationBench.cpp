// PixelToValue and ValueToPixel over a million points, as the document converts many points (the
// calibration's terms worked out once), each against a plain loop of the same arithmetic.
#include "support/RatioReporter.h"

#include "core/AxisCalibration.h"
#include "tests/support/MakeCalibration.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr int kPoints = 1'000'000;

// The limits are off the horizontal and vertical through the origin, so the axes are tilted and
// the cross terms are not zero: the x axis runs (400, 20) pixels and the y axis (20, 350),
// counting y upwards.
AxisCalibration Frame()
{
    return MakeCalibration(
        {.origin = {100, 400}, .xLimit = {500, 380}, .yLimit = {120, 50}, .xLimitValue = 10, .yLimitValue = 100});
}

// Covers a 1000 x 1000 square, each pixel once: i = 123456 gives (456, 123). The list is built on
// the first call, which the benchmarks make before their timed loops.
const std::vector<PixelPoint> &Pixels()
{
    static const std::vector<PixelPoint> pixels = [] {
        std::vector<PixelPoint> v;
        v.reserve(kPoints);
        for (int i = 0; i < kPoints; ++i)
            v.push_back({static_cast<std::int16_t>(i % 1000), static_cast<std::int16_t>(i / 1000)});
        return v;
    }();
    return pixels;
}

// Derived from Pixels() through the same frame, so converting back lands near those pixels and
// well inside the 16-bit range.
const std::vector<GraphValue> &Values()
{
    static const std::vector<GraphValue> values = [] {
        const AxisCalibration c = Frame();
        std::vector<GraphValue> v;
        v.reserve(kPoints);
        for (PixelPoint p : Pixels())
            v.push_back(c.PixelToValue(p));
        return v;
    }();
    return values;
}

void BM_PixelToValue(benchmark::State &state)
{
    const AxisCalibration c = Frame();
    const auto &pixels = Pixels();
    for (auto _ : state) {
        double sum = 0;
        // Inside the timed loop but outside the loop over points, so each pass pays for the terms
        // once per million conversions.
        const AxisCalibration::Terms terms = c.ConversionTerms();
        for (PixelPoint p : pixels) {
            const GraphValue v = c.PixelToValue(terms, p);
            sum += v.x + v.y;
        }
        benchmark::DoNotOptimize(sum);
    }
}

void BM_PixelToValueReference(benchmark::State &state)
{
    const AxisCalibration c = Frame();
    const auto &pixels = Pixels();
    for (auto _ : state) {
        double sum = 0;
        for (PixelPoint p : pixels) {
            const long long Xx = c.xLimitPixel.x - c.originPixel.x, Xy = c.originPixel.y - c.xLimitPixel.y;
            const long long Yx = c.yLimitPixel.x - c.originPixel.x, Yy = c.originPixel.y - c.yLimitPixel.y;
            // Cramer's rule for a point as s times the x axis plus t times the y axis. Here det =
            // 400 * 350 - 20 * 20 = 139600; parallel axes would make it 0. Pixel (500, 380) has dx
            // = 400 and dy = 20, giving s = 1 and t = 0, the end of the x axis.
            const long long det = Xx * Yy - Xy * Yx;
            const long long dx = p.x - c.originPixel.x, dy = c.originPixel.y - p.y;
            const double s = static_cast<double>(dx * Yy - dy * Yx) / static_cast<double>(det);
            const double t = static_cast<double>(Xx * dy - Xy * dx) / static_cast<double>(det);
            sum += s * (c.xLimitValue - c.originX) + c.originX + t * (c.yLimitValue - c.originY) + c.originY;
        }
        benchmark::DoNotOptimize(sum);
    }
}

void BM_ValueToPixel(benchmark::State &state)
{
    const AxisCalibration c = Frame();
    const auto &values = Values();
    for (auto _ : state) {
        long sum = 0;
        const AxisCalibration::Terms terms = c.ConversionTerms();
        for (const GraphValue &v : values) {
            const auto p = c.ValueToPixel(terms, v.x, v.y);
            // An empty result adds 0 to the sum.
            sum += p ? p->x + p->y : 0;
        }
        benchmark::DoNotOptimize(sum);
    }
}

std::int16_t Low16(double v)
{
    // Converting a double outside the long long range is undefined, so such values give 0. The
    // test is negated so that NaN, which fails every comparison, is caught too. Values in range
    // keep their low 16 bits: 70000 becomes 4464.
    if (!(v > -9223372036854775808.0 && v < 9223372036854775808.0))
        return 0;
    return static_cast<std::int16_t>(static_cast<long long>(v));
}

void BM_ValueToPixelReference(benchmark::State &state)
{
    const AxisCalibration c = Frame();
    const auto &values = Values();
    for (auto _ : state) {
        long sum = 0;
        for (const GraphValue &v : values) {
            const double Xx = c.xLimitPixel.x - c.originPixel.x, Xy = c.originPixel.y - c.xLimitPixel.y;
            const double Yx = c.yLimitPixel.x - c.originPixel.x, Yy = c.originPixel.y - c.yLimitPixel.y;
            const double fx = (v.x - c.originX) / (c.xLimitValue - c.originX);
            const double fy = (v.y - c.originY) / (c.yLimitValue - c.originY);
            // The cast in Low16 truncates, so adding 0.5 first rounds offsets of zero or more to
            // the nearest pixel. At the x limit fx = 1 and fy = 0: 100 + Low16(400.5) = 500, and
            // below 400 - Low16(20.5) = 380. The y offset is subtracted because pixel rows count
            // downwards.
            const auto px = static_cast<std::int16_t>(c.originPixel.x + Low16(fx * Xx + fy * Yx + 0.5));
            const auto py = static_cast<std::int16_t>(c.originPixel.y - Low16(fx * Xy + fy * Yy + 0.5));
            sum += px + py;
        }
        benchmark::DoNotOptimize(sum);
    }
}

// The function names become the benchmark names, which the pairs in main must repeat exactly to be
// matched.
BENCHMARK(BM_PixelToValue)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PixelToValueReference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ValueToPixel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ValueToPixelReference)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunWithRatios(argc, argv,
                         {{"BM_PixelToValue", "BM_PixelToValueReference", "within 1.5"},
                          {"BM_ValueToPixel", "BM_ValueToPixelReference", "within 1.5"}});
}
