// The open operation of an 8000 x 6000 8-bit bitmap until the picture is painted in the view,
// against ReadBitmapFile of the same file plus one paint of the visible area. Also prints the
// bytes the document holds per pixel and the growth of the process's resident memory.
#include "support/ProcessMemory.h"
#include "support/RatioReporter.h"
#include "support/app/ShownDocument.h"
#include "support/pictures/BenchDib.h"

#include "PixvalDoc.h"
#include "PixvalView.h"
#include "Resources.h"

#include "framework/File.h"
#include "framework/testing/ScriptedPrompts.h"
#include "images/framework/BitmapFile.h"
#include "images/PaintPackedDib.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace {

// Writes a bitmap file to a temporary directory, then times opening it through the document and
// view against reading it and painting it directly. The open benchmark also samples resident
// memory around its loop and leaves the figures in the shared fixture. Therefore main prints the
// memory line only after RunWithRatios has returned.
constexpr int kWidth = 8000, kHeight = 6000;
const QSize kWindow(1280, 960);

QString WritePicture(const QTemporaryDir &dir)
{
    const std::int32_t row = PackedDibRowBytes(kWidth, 8);
    const std::vector<std::uint8_t> header = DibHeader(kWidth, kHeight, 8, DibPalette::Ramp);
    QByteArray file(14, '\0');
    auto *p = reinterpret_cast<std::uint8_t *>(file.data());
    p[0] = 'B';
    p[1] = 'M';
    // The pixels follow the 14-byte file header and everything DibHeader returned, so the offset
    // is computed from its size. The other fields of the file header stay zero.
    const std::uint32_t offset = 14 + std::uint32_t(header.size());
    std::memcpy(p + 10, &offset, 4);
    file.append(reinterpret_cast<const char *>(header.data()), qsizetype(header.size()));
    const QString path = dir.filePath(QStringLiteral("scan.bmp"));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return {};
    out.write(file);
    QByteArray line(row, '\0');
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < row; ++x)
            line[x] = char(x * 7 + y * 3);
        out.write(line);
    }
    return path;
}

struct Fixture : ShownDocument<> {
    // Must stay declared before path: members are initialised in declaration order, and path's
    // initialiser writes into this directory.
    QTemporaryDir dir;
    QString path = WritePicture(dir);
    long residentBefore = 0;
    long residentAfter = 0;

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
    f.doc.OnNewDocument(); // what an earlier run held is not counted
    // The library may call this function several times with growing iteration counts. Each call
    // samples afresh, so the fixture keeps the figures of the last one.
    f.residentBefore = ResidentBytes();
    for (auto _ : state) {
        if (!f.doc.OnOpenDocument(f.path)) {
            state.SkipWithError("the picture did not open");
            break;
        }
        f.view->OnInitialUpdate();
        // grab renders the view into a pixmap before it returns, which puts the painting inside
        // the measured time without waiting for the event loop.
        QPixmap shown = f.view->grab();
        benchmark::DoNotOptimize(shown);
    }
    f.residentAfter = ResidentBytes();
    const double pixels = double(kWidth) * kHeight;
    state.counters["held_bytes_per_pixel"] = double(f.doc.m_picture.Size()) / pixels;
    // Over 48 million pixels, a growth of 48,000,000 bytes reads as 1.0.
    state.counters["resident_growth_per_pixel"] = double(f.residentAfter - f.residentBefore) / pixels;
}

void ReadAndPaint(benchmark::State &state)
{
    Fixture &f = TheFixture();
    // The same painting surface the view grabs into.
    const QSize area = f.view->size();
    for (auto _ : state) {
        CFile file(f.path, CFile::modeRead | CFile::shareDenyWrite);
        PackedDib dib = ReadBitmapFile(file).dib;
        QPixmap target(area);
        QPainter painter(&target);
        // The coordinates are 16-bit, so neither side of the picture may exceed 32767. The same
        // rectangle serves as both target and source, so nothing is scaled, and the painter clips
        // to the pixmap.
        const DibRect all{0, 0, std::int16_t(kWidth), std::int16_t(kHeight)};
        PaintPackedDib(painter, all, dib, all);
        benchmark::DoNotOptimize(dib.Data());
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::RegisterBenchmark("ReadBitmapFileAndPaint", ReadAndPaint)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("OpenDocumentUntilPainted", OpenOperation)->Unit(benchmark::kMillisecond);
    const int result = RunWithRatios(argc, argv, {{"OpenDocumentUntilPainted", "ReadBitmapFileAndPaint", "at most 2"}});
    std::printf("memory: %.3f bytes held per pixel; resident memory grew by %.3f bytes per pixel while opening\n",
                double(TheFixture().doc.m_picture.Size()) / (double(kWidth) * kHeight),
                double(TheFixture().residentAfter - TheFixture().residentBefore) / (double(kWidth) * kHeight));
    return result;
}
