// A 1920 x 1080 24-bit screenshot of many colours made the document's 8-bit picture as Paste
// Bitmap makes it (256 colours chosen from it, each pixel the nearest), against Qt converting
// the same image to Indexed8 with convertToFormat, in the same run. Also prints the mean
// difference per channel of both.
#include "support/RatioReporter.h"

#include "images/ClipboardExchange.h"

#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <cstdlib>

namespace {

// Shaded like a photograph on a desktop: smooth fields with fine texture, and a flat window.
QImage Screenshot()
{
    QImage image(1920, 1080, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] =
                qRgb((x * 255 / 1919 + (y * 13) % 17) & 255, y * 255 / 1079, (((x + y) * 255 / 2998) ^ (x % 5)) & 255);
    }
    for (int y = 100; y < 500; ++y)
        for (int x = 100; x < 900; ++x)
            image.setPixel(x, y, qRgb(240, 240, 240));
    return image;
}

const QImage &TheScreenshot()
{
    static const QImage image = Screenshot();
    return image;
}

double g_ours = -1, g_qt = -1;

double MeanDifference(const QImage &a, const QImage &b)
{
    double total = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            total += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return total / (3.0 * a.width() * a.height());
}

QImage FromDib(const PackedDib &dib)
{
    const std::uint8_t *h = dib.Data();
    const int w = PackedDibWidth(h), ht = PackedDibHeight(h);
    QImage image(w, ht, QImage::Format_RGB32);
    const std::uint8_t *table = h + 40;
    const std::size_t row = std::size_t(PackedDibRowBytes(w, 8));
    for (int y = 0; y < ht; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint8_t *e = table + 4 * PackedDibBits(h)[std::size_t(ht - 1 - y) * row + std::size_t(x)];
            image.setPixel(x, y, qRgb(e[2], e[1], e[0]));
        }
    return image;
}

void PasteConversion(benchmark::State &state)
{
    PackedDib dib;
    for (auto _ : state) {
        dib = BitmapToPackedDib(TheScreenshot(), 8, nullptr);
        benchmark::DoNotOptimize(dib.Data());
    }
    g_ours = MeanDifference(TheScreenshot(), FromDib(dib));
}

void QtIndexed8(benchmark::State &state)
{
    QImage indexed;
    for (auto _ : state) {
        indexed = TheScreenshot().convertToFormat(QImage::Format_Indexed8);
        benchmark::DoNotOptimize(indexed.constBits());
    }
    g_qt = MeanDifference(TheScreenshot(), indexed.convertToFormat(QImage::Format_RGB32));
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::RegisterBenchmark("QtConvertToIndexed8", QtIndexed8)->Unit(benchmark::kMillisecond)->Repetitions(5);
    benchmark::RegisterBenchmark("PasteToEightBits", PasteConversion)->Unit(benchmark::kMillisecond)->Repetitions(5);
    const int result = RunWithRatios(argc, argv, {{"PasteToEightBits", "QtConvertToIndexed8", "at most 3"}});
    std::printf("mean difference per channel: ours %.2f, Qt's (dithered) %.2f\n", g_ours, g_qt);
    return result;
}
