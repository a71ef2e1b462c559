// The open operation of an 8000 x 6000 PNG until the picture is painted in the view, against
// Qt's QImageReader reading the same file alone, in the same run: a 24-bit picture and an indexed
// one. Also prints the bytes the document holds per pixel, and the peak of resident memory while
// opening against the held size plus one decoded image.
#include "support/ProcessMemory.h"
#include "support/RatioReporter.h"
#include "support/app/ShownDocument.h"

#include "PixvalDoc.h"
#include "PixvalView.h"
#include "Resources.h"

#include "framework/testing/ScriptedPrompts.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace {

constexpr int kWidth = 8000, kHeight = 6000;
const QSize kWindow(1280, 960);

// A scan-like picture: smooth shading with fine texture (many colours), or the same with 200
// colours as a palette PNG.
QString WritePicture(const QTemporaryDir &dir, bool indexed)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (int y = 0; y < kHeight; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < kWidth; ++x)
            line[x] = qRgb((x / 32 + (x * y) % 7) & 255, (y / 24) & 255, ((x + y) / 56 + (x % 3)) & 255);
    }
    if (indexed) {
        QList<QRgb> table;
        for (int i = 0; i < 200; ++i)
            table << qRgb(i, 255 - i, (i * 7) & 255);
        image = image.convertToFormat(QImage::Format_Indexed8, table, Qt::ThresholdDither);
    }
    const QString path = dir.filePath(indexed ? QStringLiteral("indexed.png") : QStringLiteral("scan.png"));
    return image.save(path, "PNG", 90) ? path : QString();
}

struct Fixture : ShownDocument<> {
    QTemporaryDir dir;
    QString paths[2] = {WritePicture(dir, false), WritePicture(dir, true)};
    struct Memory {
        double held = 0, peak = 0, decoded = 0;
    } memory[2];

    Fixture() : ShownDocument(kWindow) {}
};

Fixture &TheFixture()
{
    static Fixture *f = new Fixture;
    return *f;
}

void OpenOperation(benchmark::State &state)
{
    Fixture &f = TheFixture();
    const int which = int(state.range(0));
    Fixture::Memory &m = f.memory[which];
    for (auto _ : state) {
        f.doc.OnNewDocument(); // what an earlier run held is not counted
        f.doc.m_picture.Reset();
        const long before = ResidentBytes();
        ResetPeakResident();
        if (!f.doc.OnOpenDocument(f.paths[which])) {
            state.SkipWithError("the picture did not open");
            break;
        }
        f.view->OnInitialUpdate();
        QPixmap shown = f.view->grab();
        benchmark::DoNotOptimize(shown);
        m.peak = double(PeakResidentBytes() - before);
        m.held = double(f.doc.m_picture.Size());
    }
}

void ReaderAlone(benchmark::State &state)
{
    Fixture &f = TheFixture();
    const int which = int(state.range(0));
    for (auto _ : state) {
        QImageReader reader(f.paths[which], "png");
        QImage image = reader.read();
        if (image.isNull()) {
            state.SkipWithError("Qt did not read the picture");
            break;
        }
        f.memory[which].decoded = double(image.sizeInBytes());
        benchmark::DoNotOptimize(image.constBits());
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QImageReader::setAllocationLimit(1024);
    for (const int which : {0, 1}) {
        const char *kind = which == 0 ? "24bit" : "indexed";
        benchmark::RegisterBenchmark((std::string("QImageReaderAlone_") + kind).c_str(), ReaderAlone)
            ->Arg(which)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(5);
        benchmark::RegisterBenchmark((std::string("OpenPngUntilPainted_") + kind).c_str(), OpenOperation)
            ->Arg(which)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(5);
    }
    const int result = RunWithRatios(argc, argv,
                                     {{"OpenPngUntilPainted_24bit", "QImageReaderAlone_24bit", "at most 1.2"},
                                      {"OpenPngUntilPainted_indexed", "QImageReaderAlone_indexed", "at most 1.2"}});
    const double pixels = double(kWidth) * kHeight;
    for (const int which : {0, 1}) {
        const Fixture::Memory &m = TheFixture().memory[which];
        std::printf("memory, %s: %.3f bytes held per pixel (goal: at most %s); peak while opening %.3f bytes per "
                    "pixel against held + one decoded image %.3f (goal: at most that)\n",
                    which == 0 ? "24-bit" : "indexed", m.held / pixels, which == 0 ? "3.1" : "1.1", m.peak / pixels,
                    (m.held + m.decoded) / pixels);
    }
    return result;
}
