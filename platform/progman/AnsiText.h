#pragma once

#include <string>
#include <string_view>

namespace progman {

// Text in the Windows ANSI code page (cp1252) as UTF-8. The five bytes cp1252 leaves undefined
// become the C1 control characters of the same value, as Windows maps them.
std::string AnsiToUtf8(std::string_view ansi);

} // namespace progman
