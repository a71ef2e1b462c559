#pragma once
// Names as DOS sees them: case folding of the Windows ANSI letters, and the names DOS forbids.
#include <optional>
#include <string>
#include <string_view>

namespace dos {

// Upper-cases a UTF-8 text as Windows ANSI upper-casing does (a-z and the accented letters of
// code page 1252); other characters and bytes that are not UTF-8 are kept.
std::string AnsiUpper(std::string_view text);
bool SameNameIgnoringCase(std::string_view a, std::string_view b);

// A name DOS cannot create: empty, "." or "..", or holding a blank, a control character or one of
// " * + , / : ; < = > ? [ \ ] |.
bool IsForbiddenName(std::string_view name);

// The entry of host directory dir whose name equals name without regard to case (an exact match
// first); nullopt when there is none or dir cannot be read.
std::optional<std::string> FindEntryIgnoringCase(const std::string &dir, std::string_view name);

} // namespace dos
