/*
 * Encodes a name as lower-case letters, digits and '_' escapes, replacing the tail of a long
 * result with a hash.
 */
#include "MenuNames.h"

#include <cstdint>

namespace progman {
namespace {

constexpr std::size_t kMaxSafe = 64;
// A cut name has at most 40 + 2 + 16 = 58 characters, which stays within kMaxSafe.
constexpr std::size_t kCutAt = 40;

std::uint64_t Fnv1a(std::string_view text)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

} // namespace

std::string SafeName(std::string_view name)
{
    static const char *const hex = "0123456789abcdef";
    std::string folded;
    for (const char ch : name) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c >= 'A' && c <= 'Z')
            folded += static_cast<char>(c - 'A' + 'a');
        else
            folded += ch;
    }
    std::string safe;
    // "My App" becomes my_20app. An underscore is escaped too, as _5f, so '_' in the result marks
    // the start of an escape.
    for (const char ch : folded) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            safe += ch;
        } else {
            safe += '_';
            safe += hex[c >> 4];
            safe += hex[c & 15];
        }
    }
    if (safe.size() <= kMaxSafe)
        return safe;
    // Cut before an escape rather than through it.
    std::size_t cut = kCutAt;
    if (safe[cut - 1] == '_')
        cut -= 1;
    else if (safe[cut - 2] == '_')
        cut -= 2;
    std::string out = safe.substr(0, cut);
    // Hashes the folded name, so spellings that differ in ASCII case still agree. 'h' is no hex
    // digit, so "_h" cannot occur in an uncut name.
    const std::uint64_t hash = Fnv1a(folded);
    out += "_h";
    for (int shift = 60; shift >= 0; shift -= 4)
        out += hex[(hash >> shift) & 15];
    return out;
}

} // namespace progman
