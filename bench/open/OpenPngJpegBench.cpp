// The open operation of an 8000 x 6000 picture as PNG (24-bit, and palette) and as JPEG, against
// libpng / libjpeg decoding the same file into a plain buffer, in the same run. The buffer is
// allocated as a picture's block is, so that both sides meet the same page faults. Also prints the
// bytes the document holds per pixel and the peak of resident memory while opening against the
// size of the picture's block.
#include "support/ProcessMemory.h"
#include "support/RatioReporter.h"
#include "support/app/ShownDocument.h"

#include "PixvalDoc.h"
#include "PixvalView.h"
#include "Resources.h"

#include "framework/testing/ScriptedPrompts.h"
#include "images/PackedDib.h"

#include <QApplication>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include <jpeglib.h>
#include <png.h>

namespace {

constexpr int kWidth = 8000, kHeight = 6000;
const QSize kWindow(1280, 960);

enum Kind { kPng24, kPngPalette, kJpeg, kKinds };
const char *const kNames[kKinds] = {"Png24", "PngPalette", "Jpeg"};

// A scan-like picture: smooth shading with fine texture (many colours), or the same with 200
// colours as a palette PNG.
QString WritePicture(const QTemporaryDir &dir, Kind kind)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (int y = 0; y < kHeight; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < kWidth; ++x)
            line[x] = qRgb((x / 32 + (x * y) % 7) & 255, (y / 24) & 255, ((x + y) / 56 + (x % 3)) & 255);
    }
    if (kind == kPngPalette) {
        QList<QRgb> table;
        for (int i = 0; i < 200; ++i)
            table << qRgb(i, 255 - i, (i * 7) & 255);
        image = image.convertToFormat(QImage::Format_Indexed8, table, Qt::ThresholdDither);
    }
    const QString path = dir.filePath(QString::fromLatin1(kNames[kind]) + (kind == kJpeg ? ".jpg" : ".png"));
    return image.save(path, kind == kJpeg ? "JPEG" : "PNG", 90) ? path : QString();
}

// libpng alone: the rows of the file into one buffer, B, G, R (or the palette's indices).
std::size_t DecodePng(const char *path)
{
    FILE *f = std::fopen(path, "rb");
    if (f == nullptr)
        return 0;
    std::setvbuf(f, nullptr, _IOFBF, std::size_t(64) << 10); // as large as the decoders' own buffer
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_read_info(png, info);
    if (png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE)
        png_set_packing(png);
    else
        png_set_bgr(png);
    png_read_update_info(png, info);
    const std::size_t rowBytes = png_get_rowbytes(png, info), height = png_get_image_height(png, info);
    PackedDib pixels = PackedDib::Allocate(rowBytes * height, PackedDib::Fill::Uninitialised);
    for (std::size_t y = 0; y < height; ++y)
        png_read_row(png, pixels.Data() + rowBytes * y, nullptr);
    benchmark::DoNotOptimize(pixels.Data()[rowBytes * height / 2]);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return rowBytes * height;
}

// libjpeg alone: the lines of the file into one buffer, B, G, R.
std::size_t DecodeJpeg(const char *path)
{
    FILE *f = std::fopen(path, "rb");
    if (f == nullptr)
        return 0;
    std::setvbuf(f, nullptr, _IOFBF, std::size_t(64) << 10); // as large as the decoders' own buffer
    jpeg_decompress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_CreateDecompress(&info, JPEG_LIB_VERSION, sizeof info);
    jpeg_stdio_src(&info, f);
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&info);
    const std::size_t rowBytes = std::size_t(info.output_width) * 3, height = info.output_height;
    PackedDib pixels = PackedDib::Allocate(rowBytes * height, PackedDib::Fill::Uninitialised);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels.Data() + rowBytes * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    benchmark::DoNotOptimize(pixels.Data()[rowBytes * height / 2]);
    jpeg_abort_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(f);
    return rowBytes * height;
}

struct Fixture : ShownDocument<> {
    QTemporaryDir dir;
    QString paths[kKinds];
    struct Memory {
        double held = 0, peak = 0, plain = 0;
    } memory[kKinds];

    Fixture() : ShownDocument(kWindow)
    {
        for (int k = 0; k < kKinds; ++k)
            paths[k] = WritePicture(dir, Kind(k));
    }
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
        state.PauseTiming();
        f.doc.OnNewDocument(); // what an earlier run held is not counted
        f.doc.m_picture.Reset();
        const long before = ResidentBytes();
        ResetPeakResident();
        state.ResumeTiming();
        if (!f.doc.OnOpenDocument(f.paths[which])) {
            state.SkipWithError("the picture did not open");
            break;
        }
        state.PauseTiming();
        m.peak = double(PeakResidentBytes() - before);
        m.held = double(f.doc.m_picture.Size());
        state.ResumeTiming();
    }
}

void LibraryAlone(benchmark::State &state)
{
    Fixture &f = TheFixture();
    const int which = int(state.range(0));
    const std::string path = f.paths[which].toStdString();
    for (auto _ : state) {
        const std::size_t bytes = which == kJpeg ? DecodeJpeg(path.c_str()) : DecodePng(path.c_str());
        if (bytes == 0) {
            state.SkipWithError("the library did not read the picture");
            break;
        }
        f.memory[which].plain = double(bytes);
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QImageReader::setAllocationLimit(1024);
    std::vector<BenchRatio> ratios;
    for (int which = 0; which < kKinds; ++which) {
        const std::string library = std::string(which == kJpeg ? "LibjpegAlone_" : "LibpngAlone_") + kNames[which];
        const std::string open = std::string("OpenDocument_") + kNames[which];
        benchmark::RegisterBenchmark(library.c_str(), LibraryAlone)
            ->Arg(which)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(5);
        benchmark::RegisterBenchmark(open.c_str(), OpenOperation)
            ->Arg(which)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(5);
        ratios.push_back({open, library, "at most 1.1"});
    }
    // The pictures are written, and each decoded once, before anything is timed.
    for (int which = 0; which < kKinds; ++which) {
        const std::string path = TheFixture().paths[which].toStdString();
        which == kJpeg ? DecodeJpeg(path.c_str()) : DecodePng(path.c_str());
    }
    const int result = RunWithRatios(argc, argv, ratios);
    const double pixels = double(kWidth) * kHeight;
    for (int which = 0; which < kKinds; ++which) {
        const Fixture::Memory &m = TheFixture().memory[which];
        std::printf("memory, %s: %.3f bytes held per pixel; peak while opening %.3f bytes per pixel, %.2f times "
                    "the picture's block (goal: at most 1.15); the library alone decodes into %.3f\n",
                    kNames[which], m.held / pixels, m.peak / pixels, m.held > 0 ? m.peak / m.held : 0.0,
                    m.plain / pixels);
    }
    return result;
}
