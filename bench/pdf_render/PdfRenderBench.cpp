// The open operation of a one-page PDF, rendered at 300 dots per inch into the document's
// picture, against Poppler loading and rendering the same page alone with the same hints, in
// the same run.
#include "support/RatioReporter.h"
#include "support/app/ShownDocument.h"

#include "PixvalDoc.h"
#include "PixvalView.h"
#include "Resources.h"

#include "framework/testing/ScriptedPrompts.h"

#include <QApplication>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <poppler-qt6.h>

#include <cmath>
#include <memory>

namespace {

// A plot on an A4 page: axes, a grid, labels and a few thousand points of three curves.
QString WritePlot(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("plot.pdf"));
    QPdfWriter pdf(path);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    // At 300 units per inch, one painter unit is one pixel of the 300 dpi rendering.
    pdf.setResolution(300);
    QPainter p(&pdf);
    const QRect area(200, 300, 2000, 1500);
    p.setPen(QPen(Qt::lightGray, 2));
    // Ten steps of 200 and of 150 units span the 2000 x 1500 area, which gives 11 lines each way.
    for (int i = 0; i <= 10; ++i) {
        p.drawLine(area.left() + i * 200, area.top(), area.left() + i * 200, area.bottom());
        p.drawLine(area.left(), area.top() + i * 150, area.right(), area.top() + i * 150);
        p.drawText(area.left() + i * 200 - 20, area.bottom() + 60, QString::number(i));
    }
    p.setPen(QPen(Qt::black, 4));
    p.drawRect(area);
    const QColor colours[] = {QColor(31, 119, 180), QColor(255, 127, 14), QColor(44, 160, 44)};
    for (int c = 0; c < 3; ++c) {
        QPainterPath curve;
        for (int i = 0; i <= 3000; ++i) {
            const double x = i / 3000.0;
            // The sine term stays within 0.4 of the middle, so y lies between 0.1 and 0.9 and the
            // curve never leaves the frame. Curve 0 does not decay, since exp(0) is 1; curve 2 has
            // shrunk to about 0.05 at the right edge.
            const double y = 0.5 + 0.4 * std::sin(x * (6 + 4 * c) + c) * std::exp(-x * c);
            // Painter y grows downwards, so the value is subtracted from the bottom edge.
            const QPointF point(area.left() + x * area.width(), area.bottom() - y * area.height());
            i == 0 ? curve.moveTo(point) : curve.lineTo(point);
        }
        p.setPen(QPen(colours[c], 5));
        p.drawPath(curve);
    }
    // Ending the painter finishes the PDF, so the file is complete before its path is handed out.
    p.end();
    return path;
}

struct Fixture : ShownDocument<> {
    QTemporaryDir dir;
    // Must stay declared after dir: members are initialised in that order, and WritePlot needs the
    // directory.
    QString path = WritePlot(dir);

    Fixture() : ShownDocument(QSize(1280, 960)) {}
};

Fixture &TheFixture()
{
    // Built on the first call, which has to come after main has created the QApplication, as the
    // fixture holds widgets. It is never deleted, so no widget is destroyed after the application
    // object is gone. Both benchmarks call this before their loops, which keeps the setup out of
    // the times.
    static Fixture *f = new Fixture;
    return *f;
}

void OpenOperation(benchmark::State &state)
{
    Fixture &f = TheFixture();
    for (auto _ : state) {
        // Each pass opens the same path in the same document, so from the second pass on the
        // picture of the pass before is already there.
        if (!f.doc.OnOpenDocument(f.path)) {
            state.SkipWithError("the page did not open");
            break;
        }
        benchmark::DoNotOptimize(f.doc.m_picture.Data());
    }
}

void PopplerAlone(benchmark::State &state)
{
    Fixture &f = TheFixture();
    for (auto _ : state) {
        // Loading sits inside the loop because the open operation also starts from the file each
        // time.
        const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(f.path);
        document->setPaperColor(Qt::white);
        document->setRenderHint(Poppler::Document::Antialiasing);
        document->setRenderHint(Poppler::Document::TextAntialiasing);
        const QImage image = document->page(0)->renderToImage(300, 300);
        if (image.isNull()) {
            state.SkipWithError("Poppler did not render the page");
            break;
        }
        benchmark::DoNotOptimize(image.constBits());
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Has to precede the QApplication, whose constructor picks the platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::RegisterBenchmark("PopplerRendersAlone", PopplerAlone)->Unit(benchmark::kMillisecond)->Repetitions(5);
    benchmark::RegisterBenchmark("OpenPdfPage", OpenOperation)->Unit(benchmark::kMillisecond)->Repetitions(5);
    return RunWithRatios(argc, argv, {{"OpenPdfPage", "PopplerRendersAlone", "at most 1.2"}});
}
