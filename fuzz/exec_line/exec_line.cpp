// Any bytes as a desktop entry's Exec value: an argument list read from it is written back to a
// line that reads as the same list.
#include "progman/DesktopEntry.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::vector<std::string> argv =
        progman::ParseExecLine(std::string_view(reinterpret_cast<const char *>(data), size));
    if (argv.empty())
        return 0;
    if (progman::ParseExecLine(progman::ExecLine(argv)) != argv)
        __builtin_trap();
    return 0;
}
