// Any bytes as a number text: the parser stays inside the text, and where the text holds only
// the characters of the decimal grammar it agrees with the C library's strtod in the C locale.
#include "crt/CrtNumbers.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

bool OnlyDecimalGrammar(std::string_view text)
{
    for (char c : text)
        if (!((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E' || c == ' ' ||
              c == '\t'))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const crt::ParsedDouble parsed = crt::Strtod(text);
    if (parsed.consumed > text.size())
        __builtin_trap();
    (void)crt::NumberFieldValue(text);
    (void)crt::IntegerFieldValue(text);
    if (!OnlyDecimalGrammar(text))
        return 0;
    // The fuzzer runs in the C locale; strtod needs a terminated copy.
    const std::string terminated(text);
    char *end = nullptr;
    const double expected = std::strtod(terminated.c_str(), &end);
    const auto consumed = static_cast<std::size_t>(end - terminated.c_str());
    if (consumed != parsed.consumed || (consumed != 0 && expected != parsed.value))
        __builtin_trap();
    return 0;
}
