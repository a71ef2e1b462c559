#pragma once

// The Windows ANSI code page (cp1252), byte by byte. The five bytes cp1252 leaves undefined stand
// for the C1 control characters of the same value, as Windows maps them.

namespace dde {

char16_t Cp1252ToUnicode(unsigned char byte);
// The byte that stands for a code point; '?' when cp1252 has none.
char UnicodeToCp1252(char16_t codePoint);

} // namespace dde
