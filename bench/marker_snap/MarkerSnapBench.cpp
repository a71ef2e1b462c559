// One Snap to Marker on a 24-bit 8000 x 6000 picture (a marker on a polyline's corner, so the
// line is cut off as well), against one full repaint of a 1600 x 1000 view of the same picture.
#include "support/RatioReporter.h"

#include "PixvalDoc.h"
#include "PixvalView.h"
#include "Resources.h"

#include "framework/testing/ScriptedPrompts.h"
#include "images/PackedDibPixels.h"

#include <QApplication>
#include <QPixmap>

#include <cmath>
#include <cstring>
#include <memory>

namespace {

// Builds one large picture in memory with a single marker near its middle, shows it in a real
// view, and times two things on it: the snap from a point beside the marker's centre, and a grab
// of the whole view. Both benchmarks share one fixture, built by whichever runs first.
// RunWithRatios finds the pair by the names registered in main.
constexpr std::int32_t kWidth = 8000, kHeight = 6000;
const QSize kWindow(1600, 1000);
constexpr double kCentreX = 4000.37, kCentreY = 3000.81;

PackedDib MakePicture()
{
    const std::int32_t row = PackedDibRowBytes(kWidth, 24);
    PackedDib dib = PackedDib::Allocate(40 + std::size_t(row) * kHeight, PackedDib::Fill::Uninitialised);
    std::uint8_t *h = dib.Data();
    // The block comes uninitialised. Zeroing the header leaves the fields not set below at 0,
    // among them the compression, and lets the single-byte stores of 40, 1 and 24 stand for whole
    // little-endian fields.
    std::memset(h, 0, 40);
    h[0] = 40;
    std::memcpy(h + 4, &kWidth, 4);
    std::memcpy(h + 8, &kHeight, 4);
    h[12] = 1;
    h[14] = 24;
    std::uint8_t *rows = h + 40;
    for (int y = 0; y < kHeight; ++y)
        std::memset(rows + std::size_t(y) * std::size_t(row), 0xF0 - (y % 16), std::size_t(row));
    // A filled circle of 12 pixels and two lines leaving it, drawn by pixel centres.
    auto ink = [&](int x, int y) {
        // A positive height means the rows are stored bottom-up, so picture row 0 is stored row
        // 5999.
        std::memset(rows + std::size_t(kHeight - 1 - y) * row + 3 * std::size_t(x), 0x20, 3);
    };
    for (int y = 2980; y < 3020; ++y)
        for (int x = 3980; x < 4020; ++x) {
            // Offsets are taken from the fractional centre. At x = 4010, dx is 9.63 and the right
            // line wants dy = 2.889: y = 3004 gives 3.19 and is inked, y = 3003 gives 2.19 and is
            // not.
            const double dx = x - kCentreX, dy = y - kCentreY;
            const bool disc = std::hypot(dx, dy) <= 6;
            const bool right = dx > 0 && std::abs(dy - 0.3 * dx) < 0.6;
            const bool left = dx < 0 && std::abs(dy + 0.8 * dx) < 0.6;
            if (disc || right || left)
                ink(x, y);
        }
    return dib;
}

struct Fixture {
    ScriptedPrompts prompts;
    CPixvalDoc doc;
    std::unique_ptr<CPixvalView> view;

    Fixture()
    {
        RegisterPixvalResources();
        doc.m_picture = MakePicture();
        doc.PreparePicture();
        view = std::make_unique<CPixvalView>();
        doc.AddView(view.get());
        view->resize(kWindow);
        view->show();
        view->OnInitialUpdate();
        view->ScrollToPosition({3200, 2500});
        // Handles the pending show and resize events now, so that they do not fall into the first
        // measurement.
        QApplication::processEvents();
    }
};

Fixture &TheFixture()
{
    // Built on the first call, which must come after main has created the QApplication because it
    // makes a widget. It is not deleted, so no widget is destroyed after the application has gone.
    static Fixture *f = new Fixture;
    return *f;
}

void SnapOnce(benchmark::State &state)
{
    Fixture &f = TheFixture();
    int found = 0;
    for (auto _ : state) {
        // The start lies 5.2 right of and 1.1 above the centre, about 5.3 pixels away and so still
        // inside the disc of radius 6.
        const auto centre = SnapToPictureMarker(f.doc.m_picture, {kCentreX + 5.2, kCentreY - 1.1}, 3.0);
        found += centre ? 1 : 0;
        benchmark::DoNotOptimize(centre);
    }
    // Every measured snap found the marker.
    state.counters["found_per_snap"] = double(found) / double(state.iterations());
}

void FullRepaint(benchmark::State &state)
{
    Fixture &f = TheFixture();
    for (auto _ : state) {
        QPixmap shown = f.view->grab();
        benchmark::DoNotOptimize(shown);
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::RegisterBenchmark("FullRepaint1600x1000", FullRepaint)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("SnapToMarker", SnapOnce)->Unit(benchmark::kMicrosecond);
    return RunWithRatios(argc, argv, {{"SnapToMarker", "FullRepaint1600x1000", "at most 0.2"}});
}
