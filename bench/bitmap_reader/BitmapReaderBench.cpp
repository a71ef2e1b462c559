// Reading a 100 MB bitmap file into its block against a plain read() of the same file into a
// buffer, and what holding the block costs in memory.
#include "support/ProcessMemory.h"
#include "support/RatioReporter.h"
#include "support/ScratchDir.h"

#include "images/BitmapReader.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kWidth = 5800, kHeight = 5800; // 24 bits: about 100.9 MB

std::string g_path;

void WriteBitmap(const std::string &path)
{
    // Rows are padded to a multiple of 4 bytes: 5800 * 24 = 139200 bits, plus 31 and divided by
    // 32, gives 4350 words or 17400 bytes. This width needs no padding, and size comes to 54 +
    // 17400 * 5800 = 100,920,054 bytes.
    const std::uint32_t row = ((kWidth * 24 + 31) / 32) * 4;
    const std::uint32_t size = 54 + row * kHeight;
    std::vector<std::uint8_t> head(54, 0);
    // Stores the low n bytes of v, lowest first, as bitmap headers require on any host: put(10,
    // 54, 4) writes 54, 0, 0, 0. Fields never put stay zero, which marks the pixels as
    // uncompressed.
    auto put = [&](std::size_t at, std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            head[at + i] = std::uint8_t(v >> (8 * i));
    };
    head[0] = 'B';
    head[1] = 'M';
    put(2, size, 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, kWidth, 4);
    put(22, kHeight, 4);
    put(26, 1, 2);
    put(28, 24, 2);
    FILE *f = std::fopen(path.c_str(), "wb");
    std::fwrite(head.data(), 1, head.size(), f);
    std::vector<std::uint8_t> line(row);
    for (int y = 0; y < kHeight; ++y) {
        for (std::uint32_t i = 0; i < row; ++i)
            line[i] = std::uint8_t((i * 7 + std::uint32_t(y)) & 0xFF);
        std::fwrite(line.data(), 1, line.size(), f);
    }
    std::fclose(f);
}

// Borrows the descriptor and has no destructor to close it, so whoever opened it must keep it open
// while the source is read and close it afterwards.
class FdSource : public ByteSource {
public:
    explicit FdSource(int fd) : m_fd(fd) {}
    std::uint64_t Length() override
    {
        struct stat st {};
        fstat(m_fd, &st);
        return std::uint64_t(st.st_size);
    }
    std::size_t Read(void *buffer, std::size_t count) override
    {
        const ssize_t n = ::read(m_fd, buffer, count);
        // End of file and a read error both come back as 0.
        return n > 0 ? std::size_t(n) : 0;
    }
    bool Seek(std::uint64_t position) override { return lseek(m_fd, off_t(position), SEEK_SET) >= 0; }

private:
    int m_fd;
};

void PlainRead(benchmark::State &state)
{
    for (auto _ : state) {
        const int fd = open(g_path.c_str(), O_RDONLY);
        struct stat st {};
        fstat(fd, &st);
        // Without an initialiser the bytes stay unset, so no zero-filling pass is added to the
        // timing.
        std::unique_ptr<std::uint8_t[]> buffer(new std::uint8_t[std::size_t(st.st_size)]);
        std::size_t done = 0;
        while (done < std::size_t(st.st_size)) {
            const ssize_t n = ::read(fd, buffer.get() + done, std::size_t(st.st_size) - done);
            // read may deliver less than asked, hence the loop; stopping on 0 or an error keeps it
            // from spinning when no more bytes come.
            if (n <= 0)
                break;
            done += std::size_t(n);
        }
        benchmark::DoNotOptimize(buffer.get());
        close(fd);
    }
}

void ReadBitmapFile(benchmark::State &state)
{
    std::size_t size = 0;
    double memory = 0;
    for (auto _ : state) {
        const long before = ResidentBytes();
        const int fd = open(g_path.c_str(), O_RDONLY);
        FdSource source(fd);
        PackedDib dib = ReadBitmap(source).dib;
        close(fd);
        // Measured while dib is alive, so its resident pages count. Each iteration overwrites the
        // figure, and the counter shows the last one.
        memory = double(ResidentBytes() - before);
        size = dib.Size();
        benchmark::DoNotOptimize(dib.Data());
    }
    struct stat st {};
    stat(g_path.c_str(), &st);
    state.counters["block_over_file"] = double(size) / double(st.st_size);
    state.counters["resident_over_file"] = memory / double(st.st_size);
}

} // namespace

int main(int argc, char **argv)
{
    const ScratchDir dir("pixval-bench");
    if (!dir.IsValid())
        return 1;
    g_path = dir.File("big.bmp");
    WriteBitmap(g_path);
    benchmark::RegisterBenchmark("PlainRead", PlainRead)->Unit(benchmark::kMillisecond)->MinTime(2);
    benchmark::RegisterBenchmark("ReadBitmapFile", ReadBitmapFile)->Unit(benchmark::kMillisecond)->MinTime(2);
    // The final true prints a speed, the plain read's time over ours: 40 ms against 50 ms gives
    // 0.80.
    return RunWithRatios(argc, argv, {{"ReadBitmapFile", "PlainRead", "speed >= 0.8 of a plain read", true}});
}
