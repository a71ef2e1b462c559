#include "core/PointsTable.h"

#include <algorithm>
#include <charconv>

namespace {

// Enough for any double in its shortest form ("-2.2250738585072014e-308" is 24).
constexpr std::size_t kNumberRoom = 32;

char *WriteShortest(char *out, double value)
{
    // std::to_chars without a format or precision gives the shortest round trip and never
    // looks at the locale.
    return std::to_chars(out, out + kNumberRoom, value).ptr;
}

} // namespace

std::string ShortestNumber(double value)
{
    char text[kNumberRoom];
    return std::string(text, WriteShortest(text, value));
}

std::string PointsTableText(const std::vector<double> &xValues, const std::vector<double> &yValues,
                            TableSeparator separator)
{
    const char between = static_cast<char>(separator);
    const std::size_t count = std::min(xValues.size(), yValues.size());
    std::string text;
    text.reserve(5 + count * (2 * kNumberRoom + 3));
    text += 'X';
    text += between;
    text += "Y\r\n";
    char line[2 * kNumberRoom + 3];
    for (std::size_t i = 0; i < count; ++i) {
        char *out = WriteShortest(line, xValues[i]);
        *out++ = between;
        out = WriteShortest(out, yValues[i]);
        *out++ = '\r';
        *out++ = '\n';
        text.append(line, out);
    }
    return text;
}
