/*
 * Measures available memory through g_source when one is set, else /proc/meminfo, and Judge weighs
 * a picture's byte count against it.
 */
#include "images/PictureMemory.h"

#include <cstdio>

namespace {

std::optional<std::uint64_t> FromMeminfo()
{
    std::FILE *meminfo = std::fopen("/proc/meminfo", "re");
    if (meminfo == nullptr)
        return std::nullopt;
    std::optional<std::uint64_t> available;
    char line[256];
    while (std::fgets(line, sizeof line, meminfo) != nullptr) {
        unsigned long long kilobytes = 0;
        // Other lines fail to match the literal name and give 0 conversions, so the loop goes on
        // to the next.
        if (std::sscanf(line, "MemAvailable: %llu kB", &kilobytes) == 1) {
            available = std::uint64_t(kilobytes) * 1024;
            break;
        }
    }
    std::fclose(meminfo);
    return available;
}

PictureMemory::AvailableSource g_source = nullptr;

} // namespace

std::optional<std::uint64_t> PictureMemory::Available() { return g_source != nullptr ? g_source() : FromMeminfo(); }

PictureMemory::AvailableSource PictureMemory::SetAvailableSource(AvailableSource source)
{
    const AvailableSource previous = g_source;
    g_source = source;
    return previous;
}

PictureMemory::Verdict PictureMemory::Judge(std::uint64_t needed)
{
    const std::optional<std::uint64_t> available = Available();
    // With 3 GiB available, 1.6 GiB is TooLarge and 1.2 GiB is Ask. Halving the available side
    // avoids overflow from doubling `needed`.
    if (available && needed > *available / 2)
        return Verdict::TooLarge;
    return needed > kAskAbove ? Verdict::Ask : Verdict::Fits;
}

std::uint64_t PictureMemory::Megabytes(std::uint64_t bytes)
{
    constexpr std::uint64_t kMegabyte = std::uint64_t{1} << 20;
    // One byte over 1 MiB gives 2; adding before the division could overflow.
    return bytes / kMegabyte + (bytes % kMegabyte != 0 ? 1 : 0);
}
