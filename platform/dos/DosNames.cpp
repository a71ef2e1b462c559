/*
 * Compares names without regard to case by folding both to upper case and comparing the results.
 * AnsiUpper decodes the text one character at a time, maps it and encodes it again.
 * SameNameIgnoringCase and FindEntryIgnoringCase build on it, the latter by folding the entries of
 * a host directory until one matches exactly or the list ends. IsForbiddenName stands apart and
 * tests single bytes.
 */
#include "dos/DosNames.h"

#include <dirent.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace dos {
namespace {

// Decodes one UTF-8 sequence at text[i]; returns its length, or 0 when it is not valid UTF-8.
std::size_t DecodeUtf8(std::string_view text, std::size_t i, char32_t &cp)
{
    const auto b0 = static_cast<unsigned char>(text[i]);
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    std::size_t len = 0;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
    } else {
        return 0;
    }
    if (i + len > text.size())
        return 0;
    for (std::size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xC0) != 0x80)
            return 0;
        // Six more bits per following byte: C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
        cp = (cp << 6) | (b & 0x3F);
    }
    return len;
}

void EncodeUtf8(char32_t cp, std::string &out)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The upper-case letters of code page 1252 for its lower-case ones.
char32_t AnsiUpperChar(char32_t cp)
{
    if (cp >= U'a' && cp <= U'z')
        return cp - 0x20;
    // 0xF7 is the division sign in the midst of the letters and has no upper case.
    if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7)
        return cp - 0x20;
    switch (cp) {
    // Taking 0x20 from 0xFF would give 0xDF, a different letter, so it is mapped by hand.
    case 0xFF:
        return 0x178;
    case 0x161:
        return 0x160;
    case 0x153:
        return 0x152;
    case 0x17E:
        return 0x17D;
    default:
        return cp;
    }
}

} // namespace

std::string AnsiUpper(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        const std::size_t len = DecodeUtf8(text, i, cp);
        if (len == 0) {
            // One byte is copied and decoding starts again at the next, so the loop moves on even
            // in text that is not UTF-8.
            out += text[i++];
            continue;
        }
        EncodeUtf8(AnsiUpperChar(cp), out);
        i += len;
    }
    return out;
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) { return a == b || AnsiUpper(a) == AnsiUpper(b); }

bool IsForbiddenName(std::string_view name)
{
    if (name.empty() || name == "." || name == "..")
        return true;
    constexpr std::string_view forbidden = " \"*+,/:;<=>?[\\]|";
    for (const char c : name) {
        // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would pass for a control
        // character without the cast.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || forbidden.find(c) != std::string_view::npos)
            return true;
    }
    return false;
}

std::optional<std::string> FindEntryIgnoringCase(const std::string &dir, std::string_view name)
{
    if (name.empty() || name == "." || name == "..")
        return std::string(name);
    std::unique_ptr<DIR, int (*)(DIR *)> d(opendir(dir.c_str()), closedir);
    if (!d)
        return std::nullopt;
    const std::string wanted = AnsiUpper(name);
    std::vector<std::string> matches;
    while (const dirent *e = readdir(d.get())) {
        const std::string_view entry = e->d_name;
        // An exact match ends the search even when entries of another case were read before it.
        if (entry == name)
            return std::string(entry);
        if (AnsiUpper(entry) == wanted)
            matches.emplace_back(entry);
    }
    if (matches.empty())
        return std::nullopt;
    // Names that differ only in case: take the same one every time.
    std::string best = matches.front();
    // Bytes decide: "README" comes before "ReadMe", since 'E' is lower than 'e'. The order in
    // which readdir gives the entries has no say.
    for (const auto &m : matches)
        if (m < best)
            best = m;
    return best;
}

} // namespace dos
