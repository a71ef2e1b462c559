#pragma once

#include <cstdint>
#include <optional>

// What a picture may take of the memory the system has free, judged before anything is decoded
// or rendered: more than half of what is available is refused, and above 1 GiB the user is asked.
namespace PictureMemory {

inline constexpr std::uint64_t kAskAbove = std::uint64_t{1} << 30;

enum class Verdict {
    Fits,
    Ask,      // "This picture needs N MB of memory. Open it anyway?"
    TooLarge, // "DIB is too large"
};

// The memory available (MemAvailable of /proc/meminfo, in bytes); nothing when it is unknown.
using AvailableSource = std::optional<std::uint64_t> (*)();
std::optional<std::uint64_t> Available();
// Puts a source of the available memory in place of /proc/meminfo (nullptr restores it) and
// gives the one it replaces; for tests.
AvailableSource SetAvailableSource(AvailableSource source);

// The verdict on a picture that needs `needed` bytes at the peak of its decoding. When the
// available memory is unknown only the question is asked.
Verdict Judge(std::uint64_t needed);

// The bytes in whole megabytes, rounded up, as the question says them.
std::uint64_t Megabytes(std::uint64_t bytes);

} // namespace PictureMemory
