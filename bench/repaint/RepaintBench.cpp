// The repaint after a right click on an 8000 x 8000 picture holding 1,000 data marks, against
// the repaint of the same area of the picture without marks; and the whole visible area with
// and without the marks.
#include "support/RatioReporter.h"
#include "support/app/ShownDocument.h"
#include "support/pictures/BenchDib.h"

#include "PixvalDoc.h"
#include "PixvalView.h"
#include "Resources.h"

#include "framework/DC.h"
#include "framework/testing/ScriptedPrompts.h"
#include "tests/support/MakeCalibration.h"

#include <QApplication>
#include <QPixmap>

#include <cstring>
#include <memory>
#include <random>

namespace {

// Drives a real document and view without a screen and times how long they take to paint with and
// without data marks. All benchmarks share one fixture, built on first use, so each calls Marks
// before its loop to put the points into a known state whatever ran earlier. Paints come about in
// two ways: the small-area benchmarks invalidate a region and let the event loop paint it, while
// VisibleArea grabs the whole widget directly. The counting view reports how many paints each
// small-area step caused.
constexpr int kSide = 8000;
constexpr std::size_t kMarks = 1000;
const QSize kWindow(1280, 960);

// Counts the paints, to show that each measured step really painted.
class CountingView : public CPixvalView {
public:
    void OnDraw(CDC *pDC) override
    {
        ++paints;
        CPixvalView::OnDraw(pDC);
    }
    long paints = 0;
};

PackedDib MakePicture()
{
    const std::int32_t row = PackedDibRowBytes(kSide, 8);
    PackedDib dib = MakeBenchDib(kSide, kSide, 8, DibPalette::Grey);
    std::uint8_t *rows = BenchDibPixels(dib);
    // Row values run from 128 to 227 and repeat every 100 rows.
    for (int y = 0; y < kSide; ++y)
        std::memset(rows + std::size_t(y) * std::size_t(row), 128 + (y % 100), std::size_t(row));
    return dib;
}

struct Fixture : ShownDocument<CountingView> {
    std::vector<double> xs, ys;
    std::vector<std::optional<PixelPoint>> pixels;

    // The base class is constructed first, so doc and view already exist when this body runs.
    Fixture() : ShownDocument(kWindow, MakePicture())
    {
        // Both axes span 7800 pixels from the origin. The y limit has the smaller row number
        // because picture rows count downwards.
        doc.m_calibration = MakeCalibration({.origin = {100, 7900},
                                             .xLimit = {7900, 7900},
                                             .yLimit = {100, 100},
                                             .xLimitValue = 10,
                                             .yLimitValue = 10});
        const AxisCalibration &c = doc.m_calibration;
        view->SetStep(CalibrationStep(CalibrationStep::Calibrated));
        // Marks everywhere on the picture, some of them in the visible area.
        std::mt19937 random(7);
        std::uniform_int_distribution<int> anywhere(0, kSide - 1);
        for (std::size_t i = 0; i < kMarks; ++i) {
            // Every fourth mark is divided by 7, which keeps it within 0 to 1142 on both axes.
            // That puts 250 marks in the top left corner, where the view is scrolled to; spread
            // evenly, only a few of the 1000 would be visible.
            const PixelPoint p{std::int16_t(anywhere(random) / (i % 4 == 0 ? 7 : 1)),
                               std::int16_t(anywhere(random) / (i % 4 == 0 ? 7 : 1))};
            const GraphValue v = c.PixelToValue(p);
            xs.push_back(v.x);
            ys.push_back(v.y);
            pixels.push_back(p);
        }
        view->ScrollToPosition({200, 150});
        // Lets the pending first paint and the scroll happen here, not inside a measured step.
        QApplication::processEvents();
    }

    // Clearing comes first in either case, so a point left over from the right click benchmark
    // cannot leak into the next one. With on false the loop ends at once and the document stays
    // empty.
    void Marks(bool on)
    {
        doc.m_points.Clear();
        for (std::size_t i = 0; on && i < xs.size(); ++i)
            doc.m_points.Append(xs[i], ys[i], pixels[i]);
    }
};

Fixture &TheFixture()
{
    // Never deleted, so the view is not destroyed after the QApplication in main has gone.
    static Fixture *f = new Fixture;
    return *f;
}

const QPoint kClick(640, 480);

// A right click adds the point and invalidates its mark; the event loop repaints that area.
void RightClickRepaint(benchmark::State &state)
{
    Fixture &f = TheFixture();
    f.Marks(true);
    const long before = f.view->paints;
    for (auto _ : state) {
        // Takes the document back to 1000 points before each click, or the number of marks would
        // grow with the iterations. The first pass finds nothing to remove.
        while (f.doc.m_points.Size() > kMarks)
            f.doc.m_points.Remove(f.doc.m_points.Size() - 1);
        f.view->OnRButtonDown(0, kClick);
        QApplication::processEvents();
    }
    // A value near 1 shows that each click led to its own paint.
    state.counters["paints_per_click"] = double(f.view->paints - before) / double(state.iterations());
}

// The same area painted again with no marks in the document.
void SameAreaWithoutMarks(benchmark::State &state)
{
    Fixture &f = TheFixture();
    f.Marks(false);
    // The click at (640, 480) in a view scrolled by (200, 150) hits picture point (840, 630). The
    // mark bounds are taken there and moved back by the scroll position, because update expects
    // view coordinates.
    const QRect area = CPixvalView::DataMarkBounds({std::int16_t(kClick.x() + 200), std::int16_t(kClick.y() + 150)})
                           .translated(-f.view->GetScrollPosition());
    const long before = f.view->paints;
    for (auto _ : state) {
        f.view->update(area);
        // update only schedules a paint. Without running the events here, Qt would merge the
        // requests of many passes into one.
        QApplication::processEvents();
    }
    state.counters["paints_per_step"] = double(f.view->paints - before) / double(state.iterations());
}

void VisibleArea(benchmark::State &state, bool marks)
{
    Fixture &f = TheFixture();
    f.Marks(marks);
    for (auto _ : state) {
        // grab paints the widget into a pixmap before it returns, so no event loop is needed.
        QPixmap shown = f.view->grab();
        benchmark::DoNotOptimize(shown);
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::RegisterBenchmark("SameAreaWithoutMarks", SameAreaWithoutMarks)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("RightClickRepaint", RightClickRepaint)->Unit(benchmark::kMicrosecond);
    // The last argument reaches VisibleArea as its marks flag.
    benchmark::RegisterBenchmark("VisibleAreaWithoutMarks", VisibleArea, false)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("VisibleAreaWith1000Marks", VisibleArea, true)->Unit(benchmark::kMicrosecond);
    return RunWithRatios(argc, argv,
                         {{"RightClickRepaint", "SameAreaWithoutMarks", "at most 2"},
                          {"VisibleAreaWith1000Marks", "VisibleAreaWithoutMarks", "at most 2"}});
}
