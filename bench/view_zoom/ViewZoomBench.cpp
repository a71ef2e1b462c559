// CPU per scroll step, per full repaint and per first full repaint of the digitizing view over an 8000 x 6000 8-bit
// picture in a 1600 x 1000 view, each against a plain QScrollArea showing the same picture held
// as a QImage (8-bit indexed, as QImage reads it; and, for comparison, a converted RGB32 copy,
// also under the view's own flat scroll bars); painting the whole view at 4x against actual size (and the
// memory each zoom step leaves behind); a wheel click at 1/4 against one at actual size; the
// magnifier per pointer move.
#include "support/ProcessMemory.h"
#include "support/RatioReporter.h"
#include "support/app/ShownDocument.h"
#include "support/pictures/BenchDib.h"

#include "MagnifierWnd.h"
#include "PixvalDoc.h"
#include "PixvalView.h"
#include "Resources.h"

#include "core/Zoom.h"
#include "framework/DC.h"
#include "framework/FlatScrollBarStyle.h"
#include "framework/testing/ScriptedPrompts.h"
#include "images/PaintPackedDibZoomed.h"

#include <QApplication>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr int kWidth = 8000, kHeight = 6000;
const QSize kView(1600, 1000);
constexpr int kStep = 180; // one wheel click: three line steps of a hundredth of the height

std::uint8_t Pixel(int x, int y) { return std::uint8_t(x * 7 + y * 3 + (x / 64) * (y / 64)); }

PackedDib MakePicture()
{
    const std::int32_t row = PackedDibRowBytes(kWidth, 8);
    PackedDib dib = MakeBenchDib(kWidth, kHeight, 8, DibPalette::Ramp);
    std::uint8_t *rows = BenchDibPixels(dib);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            rows[std::size_t(kHeight - 1 - y) * std::size_t(row) + std::size_t(x)] = Pixel(x, y);
    return dib;
}

// The reference: a picture held as a QImage, drawn by a widget inside a plain QScrollArea.
class ImageWidget : public QWidget {
public:
    explicit ImageWidget(const QImage &image) : m_image(image)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFixedSize(image.size());
    }
    long paints = 0;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter p(this);
        for (const QRect &r : event->region())
            p.drawImage(r.topLeft(), m_image, r);
        ++paints;
    }

private:
    QImage m_image;
};

std::unique_ptr<QScrollArea> ReferenceArea(const QImage &image, bool flatBars = false)
{
    auto area = std::make_unique<QScrollArea>();
    if (flatBars) {
        auto *style = new FlatScrollBarStyle(area.get());
        area->verticalScrollBar()->setStyle(style);
        area->horizontalScrollBar()->setStyle(style);
    }
    area->setWidget(new ImageWidget(image));
    area->resize(kView);
    area->show();
    return area;
}

// A scrolling view that paints the picture at a zoom, as the digitizing view does once zoomed.
class ZoomView : public CScrollView {
public:
    ZoomView(const PackedDib &picture) : m_picture(picture) { setAutoFillBackground(true); }
    void SetZoom(Zoom z)
    {
        m_zoom = z;
        SetContentSize(QSize(int(ScreenLength(kWidth, z)), int(ScreenLength(kHeight, z))), QPoint(0, 0));
    }
    void OnDraw(CDC *pDC) override
    {
        PaintPackedDibZoomed(*pDC->GetPainter(), QPoint(0, 0), m_picture, m_zoom.num, m_zoom.den, m_cache);
    }
    std::size_t CacheBytes() const { return m_cache.Bytes(); }

private:
    const PackedDib &m_picture;
    Zoom m_zoom;
    gdi::ReducedDibCache m_cache;
};

struct Fixture : ShownDocument<> {
    // The picture as QImage reads an 8-bit bitmap (indexed, converted while drawn), and as an
    // already converted RGB32 copy (a plain copy while drawn, four times the memory).
    QImage indexed, converted;
    std::unique_ptr<QScrollArea> indexedArea, convertedArea;
    std::unique_ptr<QScrollArea> flatBarsArea; // the converted copy under the view's own scroll bars
    std::unique_ptr<ZoomView> zoomView;
    std::unique_ptr<CMagnifierWnd> magnifier;

    Fixture() : ShownDocument(kView, MakePicture())
    {
        indexed = QImage(kWidth, kHeight, QImage::Format_Indexed8);
        QList<QRgb> table;
        const std::uint8_t *h = doc.m_picture.Data();
        for (int i = 0; i < 256; ++i)
            table.push_back(qRgb(h[42 + 4 * i], h[41 + 4 * i], h[40 + 4 * i]));
        indexed.setColorTable(table);
        for (int y = 0; y < kHeight; ++y) {
            std::uint8_t *line = indexed.scanLine(y);
            for (int x = 0; x < kWidth; ++x)
                line[x] = Pixel(x, y);
        }
        converted = indexed.convertToFormat(QImage::Format_RGB32);
        indexedArea = ReferenceArea(indexed);
        convertedArea = ReferenceArea(converted);
        flatBarsArea = ReferenceArea(converted, true);

        zoomView = std::make_unique<ZoomView>(doc.m_picture);
        zoomView->resize(kView);
        zoomView->show();
        magnifier = std::make_unique<CMagnifierWnd>();
        QApplication::processEvents();
    }
};

Fixture &TheFixture()
{
    static Fixture *f = new Fixture;
    return *f;
}

// Steps of one wheel click down and back up, in the middle of the picture.
void ScrollSteps(benchmark::State &state, QScrollBar *bar)
{
    bar->setValue(3000);
    QApplication::processEvents();
    int direction = 1;
    for (auto _ : state) {
        bar->setValue(bar->value() + direction * kStep);
        QApplication::processEvents();
        direction = -direction;
    }
}

void ViewScrollStep(benchmark::State &state) { ScrollSteps(state, TheFixture().view->VerticalBar()); }
void IndexedScrollStep(benchmark::State &state) { ScrollSteps(state, TheFixture().indexedArea->verticalScrollBar()); }
void ConvertedScrollStep(benchmark::State &state)
{
    ScrollSteps(state, TheFixture().convertedArea->verticalScrollBar());
}

void FlatBarsScrollStep(benchmark::State &state) { ScrollSteps(state, TheFixture().flatBarsArea->verticalScrollBar()); }

void ViewFullRepaint(benchmark::State &state)
{
    Fixture &f = TheFixture();
    f.view->ScrollToPosition({2000, 2000});
    QApplication::processEvents();
    for (auto _ : state)
        f.view->repaint();
}

// A full repaint with nothing kept from before, as the first paint after the picture or the
// columns shown change: the scroll position moves a pixel across between the repaints, outside
// the time measured.
void ViewFirstFullRepaint(benchmark::State &state)
{
    Fixture &f = TheFixture();
    int x = 2000;
    for (auto _ : state) {
        state.PauseTiming();
        x = x == 2000 ? 2001 : 2000;
        f.view->ScrollToPosition({x, 2000});
        QApplication::processEvents();
        state.ResumeTiming();
        f.view->repaint();
    }
}

void AreaFullRepaint(benchmark::State &state, QScrollArea *area)
{
    area->horizontalScrollBar()->setValue(2000);
    area->verticalScrollBar()->setValue(2000);
    QApplication::processEvents();
    auto *widget = static_cast<ImageWidget *>(area->widget());
    const long before = widget->paints;
    for (auto _ : state)
        widget->repaint(QRect(2000, 2000, kView.width(), kView.height()));
    state.counters["paints"] = double(widget->paints - before) / double(state.iterations());
}

void IndexedFullRepaint(benchmark::State &state) { AreaFullRepaint(state, TheFixture().indexedArea.get()); }
void ConvertedFullRepaint(benchmark::State &state) { AreaFullRepaint(state, TheFixture().convertedArea.get()); }

// The whole view painted at one zoom step; the resident memory and the reduced tiles after it.
void ZoomedRepaint(benchmark::State &state, int step)
{
    Fixture &f = TheFixture();
    const Zoom z = ZoomAt(step);
    f.zoomView->SetZoom(z);
    f.zoomView->ScrollToPosition(
        {f.zoomView->HorizontalBar()->maximum() / 2, f.zoomView->VerticalBar()->maximum() / 2});
    QApplication::processEvents();
    for (auto _ : state)
        f.zoomView->repaint();
    state.counters["zoom"] = z.Factor();
    state.counters["rss_MiB"] = double(ResidentBytes()) / (1024.0 * 1024.0);
    state.counters["tiles_MiB"] = double(f.zoomView->CacheBytes()) / (1024.0 * 1024.0);
}

// One wheel click over the digitizing view at a zoom step, down and back up: the view moves its
// pixels and paints the strip the click uncovers.
void ViewWheelClick(benchmark::State &state, Zoom z)
{
    Fixture &f = TheFixture();
    int step = 0;
    while (ZoomAt(step) != z)
        ++step;
    f.view->ZoomTo(step, QPointF(0, 0));
    f.view->ScrollToPosition({f.view->HorizontalBar()->maximum() / 2, f.view->VerticalBar()->maximum() / 2});
    QApplication::processEvents();
    const QPointF at(kView.width() / 2.0, kView.height() / 2.0);
    int direction = -1;
    for (auto _ : state) {
        QWheelEvent wheel(at, f.view->mapToGlobal(at), QPoint(), QPoint(0, 120 * direction), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(f.view.get(), &wheel);
        QApplication::processEvents();
        direction = -direction;
    }
    f.view->ZoomTo(ActualSizeStep(), QPointF(0, 0));
    QApplication::processEvents();
}

// One pointer move: the magnifier follows to the next pixel and paints.
void MagnifierPointerMove(benchmark::State &state)
{
    Fixture &f = TheFixture();
    std::int16_t x = 1000;
    for (auto _ : state) {
        x = std::int16_t(x == 1400 ? 1000 : x + 1);
        f.magnifier->ShowAt(f.doc.m_picture, PixelPoint{x, 3000}, QPoint(x - 800, 500));
        QApplication::processEvents();
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    auto cpu = [](benchmark::internal::Benchmark *b) { b->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond); };
    cpu(benchmark::RegisterBenchmark("QScrollAreaIndexedScrollStep", IndexedScrollStep));
    cpu(benchmark::RegisterBenchmark("QScrollAreaConvertedScrollStep", ConvertedScrollStep));
    cpu(benchmark::RegisterBenchmark("QScrollAreaConvertedFlatBarsScrollStep", FlatBarsScrollStep));
    cpu(benchmark::RegisterBenchmark("ViewScrollStep", ViewScrollStep));
    cpu(benchmark::RegisterBenchmark("QScrollAreaIndexedFullRepaint", IndexedFullRepaint));
    cpu(benchmark::RegisterBenchmark("QScrollAreaConvertedFullRepaint", ConvertedFullRepaint));
    cpu(benchmark::RegisterBenchmark("ViewFullRepaint", ViewFullRepaint));
    cpu(benchmark::RegisterBenchmark("ViewFirstFullRepaint", ViewFirstFullRepaint));
    cpu(benchmark::RegisterBenchmark("ViewWheelClick@1", ViewWheelClick, Zoom{1, 1}));
    cpu(benchmark::RegisterBenchmark("ViewWheelClick@1:4", ViewWheelClick, Zoom{1, 4}));
    for (int step = 0; step < kZoomStepCount; ++step) {
        const Zoom z = ZoomAt(step);
        const std::string name =
            "ZoomedRepaint@" + std::to_string(z.num) + (z.den > 1 ? ":" + std::to_string(z.den) : "");
        cpu(benchmark::RegisterBenchmark(name.c_str(), ZoomedRepaint, step));
    }
    cpu(benchmark::RegisterBenchmark("MagnifierPointerMove", MagnifierPointerMove));
    return RunWithRatios(argc, argv,
                         {{"ViewScrollStep", "QScrollAreaIndexedScrollStep", "at most 1.0", false, true},
                          {"ViewScrollStep", "QScrollAreaConvertedScrollStep", "none: a converted copy", false, true},
                          {"ViewScrollStep", "QScrollAreaConvertedFlatBarsScrollStep",
                           "none: a converted copy under the same scroll bars", false, true},
                          {"ViewFullRepaint", "QScrollAreaIndexedFullRepaint", "at most 1.0", false, true},
                          {"ViewFullRepaint", "QScrollAreaConvertedFullRepaint",
                           "at most 1.2: a blit of an already converted copy", false, true},
                          {"ViewFirstFullRepaint", "QScrollAreaConvertedFullRepaint",
                           "none: nothing kept, the picture converted and kept", false, true},
                          {"ViewWheelClick@1:4", "ViewWheelClick@1", "at most 1.3", false, true},
                          {"ZoomedRepaint@4", "ZoomedRepaint@1", "at most 1.5", false, true}});
}
