// Decoding an 8000 x 8000 8-bit PCX of a scanned plot (white paper, grid lines, curves, scanner
// noise) against a memcpy of the decoded bytes, and against netpbm's and ImageMagick's decoders
// run as processes on the same file.
#include "support/RatioReporter.h"
#include "support/ScratchDir.h"

#include "images/PcxReader.h"

#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Writes one synthetic grey plot to disk as a run-length coded PCX and times several ways of
// turning it back into pixels. Control starts in main, which must fill g_path and write the file
// before any benchmark runs, because DecodePcx reads that global and the two outside decoders get
// the same path inside a shell command. The side length feeds the generator, the file header and
// the size of the copied block alike, so the memcpy moves as many bytes as an 8-bit packed picture
// of that size holds.
constexpr int kSide = 8000;
std::string g_path;

// The noise state belongs to the caller and advances once per pixel, so the same seed and the same
// row by row order give the same file. The first match wins: dust covers grid, and grid covers
// curve.
std::uint8_t PlotPixel(int x, int y, std::uint32_t &noise)
{
    noise = noise * 1664525u + 1013904223u;
    // The top byte is 0 or 1 for about 2 pixels in 256. These specks matter because they break up
    // runs that would otherwise code very compactly.
    if ((noise >> 24) < 2)
        return std::uint8_t(200 + (noise >> 16) % 40); // dust
    if (x % 400 < 2 || y % 400 < 2)
        return 128; // grid
    const int curve = int(kSide / 2 + 2000.0 * std::sin(x / 900.0));
    if (std::abs(y - curve) < 3)
        return 10;
    return 255;
}

void WritePcx(const std::string &path)
{
    FILE *f = std::fopen(path.c_str(), "wb");
    std::uint8_t h[128] = {10, 5, 1, 8};
    const auto put = [&](int at, int v) {
        h[at] = std::uint8_t(v);
        h[at + 1] = std::uint8_t(v >> 8);
    };
    // Stores the last column and row, not the size, low byte first: 7999 is 0x1F3F and goes out as
    // 3F 1F. The minima stay zero from the initialiser.
    put(8, kSide - 1);
    put(10, kSide - 1);
    h[65] = 1;
    put(66, kSide);
    std::fwrite(h, 1, sizeof h, f);
    std::vector<std::uint8_t> line(kSide), out;
    std::uint32_t noise = 1;
    for (int y = 0; y < kSide; ++y) {
        out.clear();
        for (int x = 0; x < kSide; ++x)
            line[std::size_t(x)] = PlotPixel(x, y, noise);
        // A run ends at a new value, at the row's end or at 63, the most that six count bits hold.
        // 100 equal pixels of 255 become FF FF E5 FF, runs of 63 and 37. A lone 128 is written
        // bare, but a lone 255 needs C1 before it, or a reader would take it for a count.
        for (int x = 0; x < kSide;) {
            int n = 1;
            while (x + n < kSide && n < 63 && line[std::size_t(x + n)] == line[std::size_t(x)])
                ++n;
            const std::uint8_t v = line[std::size_t(x)];
            if (n > 1 || v >= 0xC0)
                out.push_back(std::uint8_t(0xC0 | n));
            out.push_back(v);
            x += n;
        }
        std::fwrite(out.data(), 1, out.size(), f);
    }
    std::fputc(12, f);
    for (int i = 0; i < 256; ++i) {
        const std::uint8_t rgb[3] = {std::uint8_t(i), std::uint8_t(i), std::uint8_t(i)};
        std::fwrite(rgb, 1, 3, f);
    }
    std::fclose(f);
}

void DecodePcx(benchmark::State &state)
{
    for (auto _ : state) {
        PackedDib dib = ReadPcxFile(g_path).dib;
        if (dib.IsEmpty())
            state.SkipWithError("not decoded");
        benchmark::DoNotOptimize(dib.Data());
    }
}

void MemcpyDecoded(benchmark::State &state)
{
    const std::size_t bytes = std::size_t(kSide) * kSide + 40 + 1024;
    std::vector<std::uint8_t> from(bytes, 1);
    for (auto _ : state) {
        // The new array is left uninitialised, so no zero fill is timed, while allocating and
        // freeing are.
        std::unique_ptr<std::uint8_t[]> to(new std::uint8_t[bytes]);
        std::memcpy(to.get(), from.data(), bytes);
        benchmark::DoNotOptimize(to.get());
    }
}

void Process(benchmark::State &state, const std::string &command)
{
    // The time includes starting a shell and the decoder itself, not just the decoding.
    for (auto _ : state)
        if (std::system(command.c_str()) != 0)
            state.SkipWithError(("failed: " + command).c_str());
}

} // namespace

int main(int argc, char **argv)
{
    const ScratchDir dir("pixval-bench");
    if (!dir.IsValid())
        return 1;
    g_path = dir.File("plot.pcx");
    WritePcx(g_path);
    benchmark::RegisterBenchmark("ReadPcxFile", DecodePcx)->Unit(benchmark::kMillisecond)->MinTime(2);
    benchmark::RegisterBenchmark("MemcpyDecoded", MemcpyDecoded)->Unit(benchmark::kMillisecond)->MinTime(2);
    benchmark::RegisterBenchmark("pcxtoppm", Process, "pcxtoppm '" + g_path + "' > /dev/null 2>&1")
        ->Unit(benchmark::kMillisecond)
        ->Iterations(2);
    benchmark::RegisterBenchmark("ImageMagick", Process, "convert '" + g_path + "' ppm:/dev/null 2>/dev/null")
        ->Unit(benchmark::kMillisecond)
        ->Iterations(2);
    return RunWithRatios(argc, argv,
                         {{"ReadPcxFile", "MemcpyDecoded", "ours / memcpy within 4"},
                          {"ReadPcxFile", "pcxtoppm", "ours / netpbm, for scale"},
                          {"ReadPcxFile", "ImageMagick", "ours / ImageMagick, for scale"}});
}
