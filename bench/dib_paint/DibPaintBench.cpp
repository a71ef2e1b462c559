// Painting a 1920 x 1080 exposed area of a large picture straight from its block, at 1, 8 and
// 24 bits, against Qt drawing an already converted RGB32 image of that area; and the same for a
// 2000 x 2000 picture, whose cost should match. Areas of 1 to 16 megapixels converted on one
// thread and on the thread pool, to show where the threads start to pay.
#include "support/RatioReporter.h"
#include "support/pictures/BenchDib.h"

#include "images/PaintPackedDib.h"
#include "images/PaintPackedDibZoomed.h"

#include "gdi/DevicePixels.h"
#include "gdi/DibFormat.h"
#include "gdi/DibRowSource.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>
#include <map>
#include <memory>
#include <string>

namespace {

// The size of every target image, and so the area painted in each pass.
constexpr int kAreaWidth = 1920, kAreaHeight = 1080;

PackedDib MakePicture(int side, std::uint16_t bits)
{
    const std::int32_t row = PackedDibRowBytes(side, bits);
    PackedDib dib = MakeBenchDib(side, side, bits, DibPalette::Ramp);
    std::uint8_t *rows = BenchDibPixels(dib);
    for (int y = 0; y < side; ++y)
        for (std::int32_t i = 0; i < row; ++i)
            rows[std::size_t(y) * std::size_t(row) + std::size_t(i)] = std::uint8_t(i * 13 + y * 7);
    return dib;
}

// An 8000 x 8000 RLE8 plot: white lines with a grid every 400 pixels and a dark dot every 97,
// painted at its top, the end of the stream.
PackedDib MakeRlePlot(int side)
{
    std::vector<std::uint8_t> rle;
    for (int y = 0; y < side; ++y) {
        int x = 0;
        while (x < side) {
            if (x % 400 == 0 || y % 400 == 0) {
                const int n = y % 400 == 0 ? std::min(255, side - x) : 1;
                rle.insert(rle.end(), {std::uint8_t(n), 128});
                x += n;
            } else if (x % 97 == 0) {
                rle.insert(rle.end(), {1, 10});
                ++x;
            } else {
                const int next = std::min({side, (x / 400 + 1) * 400, (x / 97 + 1) * 97});
                const int n = std::min(255, next - x);
                rle.insert(rle.end(), {std::uint8_t(n), 255});
                x += n;
            }
        }
        rle.insert(rle.end(), {0, 0});
    }
    rle.insert(rle.end(), {0, 1});
    std::vector<std::uint8_t> header = DibHeader(side, side, 8, DibPalette::Grey);
    header[16] = 1; // RLE8
    PackedDib dib = PackedDib::Allocate(header.size() + rle.size());
    std::memcpy(dib.Data(), header.data(), header.size());
    std::memcpy(dib.Data() + header.size(), rle.data(), rle.size());
    return dib;
}

const PackedDib &RlePlot()
{
    static const PackedDib dib = MakeRlePlot(8000);
    return dib;
}

void PaintRleTop(benchmark::State &state)
{
    const PackedDib &dib = RlePlot();
    QImage target(kAreaWidth, kAreaHeight, QImage::Format_RGB32);
    const DibRect all{0, 0, 8000, 8000};
    for (auto _ : state) {
        QPainter p(&target);
        PaintPackedDib(p, all, dib, all);
    }
    state.counters["stream_MB"] = double(dib.Size()) / 1e6;
}

const PackedDib &Picture(int side, std::uint16_t bits)
{
    // A map keeps its elements in place when others are added, so the references handed out stay
    // valid.
    static std::map<std::pair<int, int>, PackedDib> pictures;
    auto &dib = pictures[{side, bits}];
    // The lookup has just inserted an empty bitmap if the key was new; it is filled on first use.
    if (dib.IsEmpty())
        dib = MakePicture(side, bits);
    return dib;
}

void Paint(benchmark::State &state, int side, std::uint16_t bits)
{
    const PackedDib &dib = Picture(side, bits);
    QImage target(kAreaWidth, kAreaHeight, QImage::Format_RGB32);
    // The rectangle has 16-bit coordinates, which the largest side, 8000, fits.
    const DibRect all{0, 0, std::int16_t(side), std::int16_t(side)};
    // Shows the middle of the picture: the offset is (3040, 3460) for a side of 8000 and (40, 460)
    // for 2000.
    const QPoint scroll((side - kAreaWidth) / 2, (side - kAreaHeight) / 2);
    for (auto _ : state) {
        QPainter p(&target);
        p.translate(-scroll);
        PaintPackedDib(p, all, dib, all);
    }
}

// The first paint at 1/2, the reduced copy of the whole picture made anew, of the RLE plot and of
// an uncompressed picture of the same size: an RLE picture's reduction should cost about what the
// other's does.
void ReduceHalf(benchmark::State &state, bool rle)
{
    const PackedDib &dib = rle ? RlePlot() : Picture(8000, 8);
    QImage target(kAreaWidth, kAreaHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        gdi::ReducedDibCache cache;
        QPainter p(&target);
        PaintPackedDibZoomed(p, QPoint(0, 0), dib, 1, 2, cache);
    }
}

// An area of the 8000 x 8000 8-bit picture converted into an image's own rows at actual size, on
// the calling thread alone or in bands on Qt's thread pool: where the threads start to pay.
void DeviceArea(benchmark::State &state, bool threads)
{
    const PackedDib &dib = Picture(8000, 8);
    const int width = 2000, height = int(state.range(0) * 1024 * 1024 / width);
    QImage target(width, height, QImage::Format_RGB32);
    const auto bytes = dib.Bytes();
    const auto info = bytes.first(PackedDibBitsOffset(dib.Data()));
    const auto bits = bytes.subspan(info.size());
    const auto format = gdi::ParseDibFormat(info);
    const gdi::DeviceTarget device{&target, 1, QPointF(-1000, -1000), QRegion(target.rect())};
    const gdi::DeviceAxis axis{1, -1000, 0, 1, 1};
    for (auto _ : state) {
        gdi::DibRowSource rows(*format, info, bits, 0, 8000);
        gdi::PaintDevicePixels(device, axis, axis, 0, 8000, 0, 8000, rows, threads ? 0 : SIZE_MAX);
    }
    state.counters["megapixels"] = double(width) * height / 1e6;
}

void Converted(benchmark::State &state)
{
    QImage area(kAreaWidth, kAreaHeight, QImage::Format_RGB32);
    area.fill(qRgb(10, 20, 30));
    QImage target(kAreaWidth, kAreaHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&target);
        p.drawImage(QPoint(0, 0), area);
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::RegisterBenchmark("ConvertedRGB32", Converted)->Unit(benchmark::kMillisecond);
    std::vector<BenchRatio> ratios;
    for (std::uint16_t bits : {1, 8, 24}) {
        for (int side : {8000, 2000}) {
            const std::string name = "Paint" + std::to_string(side) + "_" + std::to_string(bits) + "bit";
            benchmark::RegisterBenchmark(name.c_str(), Paint, side, bits)->Unit(benchmark::kMillisecond);
            ratios.push_back({name, "ConvertedRGB32", "at most 1.5"});
        }
        const std::string big = "Paint8000_" + std::to_string(bits) + "bit";
        const std::string small = "Paint2000_" + std::to_string(bits) + "bit";
        ratios.push_back({big, small, "8000 against 2000 within 1.2"});
    }
    benchmark::RegisterBenchmark("Paint8000_rle8_top", PaintRleTop)->Unit(benchmark::kMillisecond);
    ratios.push_back({"Paint8000_rle8_top", "ConvertedRGB32", "for scale: the stream is walked up to the rows shown"});
    benchmark::RegisterBenchmark("Reduce8000_rle8_half", ReduceHalf, true)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Reduce8000_8bit_half", ReduceHalf, false)->Unit(benchmark::kMillisecond);
    ratios.push_back({"Reduce8000_rle8_half", "Reduce8000_8bit_half", "at most 3"});
    for (bool threads : {false, true}) {
        const std::string name = threads ? "DeviceAreaThreaded" : "DeviceAreaOneThread";
        auto *b = benchmark::RegisterBenchmark(name.c_str(), DeviceArea, threads);
        b->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(16)->UseRealTime()->Unit(benchmark::kMicrosecond);
    }
    for (int mp : {1, 2, 4, 8, 16}) {
        const std::string arg = "/" + std::to_string(mp) + "/real_time";
        ratios.push_back({"DeviceAreaThreaded" + arg, "DeviceAreaOneThread" + arg,
                          "below 1 where the threads pay (painting uses them from 4 megapixels)"});
    }
    return RunWithRatios(argc, argv, ratios);
}
