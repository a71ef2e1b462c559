// Any bytes as a drive settings text, a NUL, and a full DOS path: a path on a mapped drive
// resolves to a host path under that drive's root.
#include "dos/DosDrives.h"

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    const std::size_t split = input.find('\0');
    const std::string_view settings = input.substr(0, split);
    const std::string_view path = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
    // A home that does not exist keeps the lookups of existing names off the real disk.
    const dos::DriveMap map = dos::DriveMap::FromSettings(settings, "/nonexistent-fuzz-home");
    const std::optional<std::string> host = map.ToHostPath(path);
    if (!host)
        return 0;
    const std::optional<std::string> root = map.Root(path.empty() ? '?' : path[0]);
    if (!root || host->compare(0, root->size(), *root) != 0)
        __builtin_trap();
    if (const std::optional<std::string> back = map.ToDosPath(*host); !back)
        __builtin_trap();
    return 0;
}
