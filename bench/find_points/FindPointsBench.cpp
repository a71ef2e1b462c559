// Finding the markers of a 24-bit plot, against one pass that reads every pixel of the picture and
// sums it, measured in the same run: 4000 x 3000 as a ratio, 1600 x 1200 (the preview while the
// tolerance changes) also in absolute time. Curve mode at 1600 x 1200 for comparison.
#include "support/RatioReporter.h"

#include "extract/FindPoints.h"
#include "tests/support/plots/DrawnPlot.h"

#include <QGuiApplication>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

namespace {

constexpr std::uint32_t kMarkerInk = 0xD21E1E;
constexpr std::uint32_t kCurveInk = 0x1E3CC8;

struct Plot {
    PackedDib dib;
    AxisCalibration calibration;
};

// The plot of that width, as drawn or saved as JPEG of quality 75 and read back (every colour a
// little different). Four hundred discs 12 pixels across at 1600 (many overlapping a neighbour) over the grid, and a
// curve of another colour.
const Plot &PlotOf(int width, bool jpeg = false)
{
    static std::map<std::pair<int, bool>, std::unique_ptr<Plot>> plots;
    auto &slot = plots[{width, jpeg}];
    if (!slot) {
        CDrawnPlot plot(width, width * 3 / 4);
        const double scale = width / 1600.0;
        for (int i = 0; i < 400; ++i) {
            const double x = 0.2 + 9.6 * i / 400.0;
            const double y = 50 + 40 * std::sin(i * 0.37) * std::cos(i * 0.011);
            plot.DrawMarker(MarkerShape::Disc, 12 * scale, plot.At(x, y), QColor(QRgb(kMarkerInk)));
        }
        plot.DrawCurve([](double x) { return 50 + 30 * std::cos(x); }, 0.1, 9.9, QColor(QRgb(kCurveInk)), 2 * scale);
        const QImage image = jpeg ? JpegRoundTrip(plot.Image(), 75) : plot.Image();
        slot = std::make_unique<Plot>(Plot{DibFromImage(image, 24), plot.Calibration()});
    }
    return *slot;
}

void BM_SumPixels(benchmark::State &state)
{
    const Plot &plot = PlotOf(int(state.range(0)));
    const std::uint8_t *header = plot.dib.Data();
    const std::uint8_t *bits = PackedDibBits(header);
    const std::size_t rowBytes = std::size_t(PackedDibRowBytes(PackedDibWidth(header), 24));
    const std::size_t width = std::size_t(PackedDibWidth(header)), height = std::size_t(PackedDibHeight(header));
    for (auto _ : state) {
        std::uint64_t sum = 0;
        for (std::size_t y = 0; y < height; ++y) {
            const std::uint8_t *row = bits + y * rowBytes;
            for (std::size_t i = 0; i < 3 * width; ++i)
                sum += row[i];
        }
        benchmark::DoNotOptimize(sum);
    }
}

void Find(benchmark::State &state, FindMode mode, std::uint32_t ink, bool jpeg = false)
{
    const Plot &plot = PlotOf(int(state.range(0)), jpeg);
    FindPointsOptions options;
    options.mode = mode;
    options.color = ink;
    std::size_t found = 0;
    for (auto _ : state) {
        const FindPointsResult result = FindPoints(plot.dib, plot.calibration, options);
        found = result.points.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["points"] = double(found);
}

void BM_FindMarkers(benchmark::State &state) { Find(state, FindMode::Markers, kMarkerInk); }
void BM_FindCurve(benchmark::State &state) { Find(state, FindMode::Curve, kCurveInk); }
void BM_FindMarkersJpeg(benchmark::State &state) { Find(state, FindMode::Markers, kMarkerInk, true); }

BENCHMARK(BM_SumPixels)->Arg(4000)->Arg(1600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindMarkers)->Arg(4000)->Arg(1600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindCurve)->Arg(1600)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindMarkersJpeg)->Arg(1600)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // QPainter's text needs the application; no display is.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios({{"BM_FindMarkers/4000", "BM_SumPixels/4000", "at most 8"},
                          {"BM_FindMarkers/1600", "BM_SumPixels/1600", "at most 8"},
                          {"BM_FindMarkersJpeg/1600", "BM_SumPixels/1600", "none; for comparison"}});
    const double preview = reporter.Seconds("BM_FindMarkers/1600");
    if (preview > 0)
        std::printf("time BM_FindMarkers/1600: %.1f ms (goal: under 50 ms)\n", preview * 1000);
    benchmark::Shutdown();
    return 0;
}
