/*
 * Converts cp1252 text to UTF-8, one byte at a time by way of its Unicode code point.
 */
#include "AnsiText.h"

#include "dde/Cp1252.h"

namespace progman {
namespace {

// Writes at most three bytes, enough up to U+FFFF and so for cp1252: the euro sign, U+20AC,
// becomes E2 82 AC.
void AppendUtf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

std::string AnsiToUtf8(std::string_view ansi)
{
    std::string out;
    out.reserve(ansi.size());
    for (const char ch : ansi) {
        // Where char is signed, bytes from 0x80 up would otherwise be negative.
        const unsigned char b = static_cast<unsigned char>(ch);
        AppendUtf8(out, dde::Cp1252ToUnicode(b));
    }
    return out;
}

} // namespace progman
