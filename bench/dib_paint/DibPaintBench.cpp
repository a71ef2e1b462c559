// Painting a 1920 x 1080 exposed area of a large picture straight from its block, at 1, 8 and
// 24 bits, against Qt drawing an already converted RGB32 image of that area; and the same for a
// 2000 x 2000 picture, whose cost should match.
#include "../bitmap_reader/BenchRatios.h"

#include "images/PaintPackedDib.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr int kAreaWidth = 1920, kAreaHeight = 1080;

PackedDib MakePicture(int side, std::uint16_t bits)
{
    const std::uint32_t colours = bits <= 8 ? 1u << bits : 0;
    const std::int32_t row = PackedDibRowBytes(side, bits);
    PackedDib dib = PackedDib::Allocate(40 + 4 * colours + std::size_t(row) * std::size_t(side),
                                        PackedDib::Fill::Uninitialised);
    std::uint8_t *h = dib.Data();
    std::memset(h, 0, 40);
    h[0] = 40;
    std::memcpy(h + 4, &side, 4);
    std::memcpy(h + 8, &side, 4);
    h[12] = 1;
    h[14] = std::uint8_t(bits);
    for (std::uint32_t i = 0; i < colours; ++i) {
        const std::uint8_t c = std::uint8_t(colours == 2 ? i * 255 : i);
        const std::uint8_t e[4] = {c, std::uint8_t(255 - c), std::uint8_t(c / 2), 0};
        std::memcpy(h + 40 + 4 * i, e, 4);
    }
    std::uint8_t *rows = h + 40 + 4 * colours;
    for (int y = 0; y < side; ++y)
        for (std::int32_t i = 0; i < row; ++i)
            rows[std::size_t(y) * std::size_t(row) + std::size_t(i)] = std::uint8_t(i * 13 + y * 7);
    return dib;
}

const PackedDib &Picture(int side, std::uint16_t bits)
{
    static std::map<std::pair<int, int>, PackedDib> pictures;
    auto &dib = pictures[{side, bits}];
    if (dib.IsEmpty())
        dib = MakePicture(side, bits);
    return dib;
}

void Paint(benchmark::State &state, int side, std::uint16_t bits)
{
    const PackedDib &dib = Picture(side, bits);
    QImage target(kAreaWidth, kAreaHeight, QImage::Format_RGB32);
    const DibRect all{0, 0, std::int16_t(side), std::int16_t(side)};
    const QPoint scroll((side - kAreaWidth) / 2, (side - kAreaHeight) / 2);
    for (auto _ : state) {
        QPainter p(&target);
        p.translate(-scroll);
        PaintPackedDib(p, all, dib, all);
    }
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
    return RunWithRatios(argc, argv, ratios);
}
