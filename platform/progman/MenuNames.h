#pragma once

#include <string>
#include <string_view>

namespace progman {

// A group or item name as a file-name part: ASCII letters (folded to lower case, as Program
// Manager compares names) and digits kept, every other byte written as '_' and two hex digits,
// so distinct names stay distinct and nothing can name a directory or a path. Long names are
// cut and end in '_h' and a hash of the whole name.
std::string SafeName(std::string_view name);

inline constexpr const char *kFilePrefix = "progman-";

} // namespace progman
