// Any bytes as a profile file: what is read back from the written file is what was read.
#include "framework/Profile.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    CProfileFile first;
    first.Parse(std::string_view(reinterpret_cast<const char *>(data), size));
    const std::string written = first.Serialize();
    CProfileFile second;
    second.Parse(written);
    if (second.Serialize() != written)
        __builtin_trap();
    return 0;
}
