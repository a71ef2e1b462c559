/*
 * Reads single figures from the kernel's status file for this process and resets the peak one,
 * opening the /proc file afresh on each call.
 */
#include "support/ProcessMemory.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

long StatusBytes(const char *field)
{
    long kib = -1;
    if (std::FILE *f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        const std::size_t n = std::strlen(field);
        // The colon test keeps a field from matching a longer name that begins with it.
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, field, n) == 0 && line[n] == ':')
                kib = std::atol(line + n + 1);
        std::fclose(f);
    }
    // The kernel counts in units of 1024 bytes: 2048 becomes 2097152.
    return kib < 0 ? -1 : kib * 1024;
}

} // namespace

long ResidentBytes() { return StatusBytes("VmRSS"); }

long PeakResidentBytes() { return StatusBytes("VmHWM"); }

void ResetPeakResident()
{
    if (std::FILE *f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}
