#include "core/DataFile.h"

#include "crt/CrtNumbers.h"

#include <algorithm>

namespace {

// The room writing a line takes, more than the line itself.
constexpr std::size_t kLineRoom = 2 * crt::kFormatGMaxChars + 4;

char *WriteLine(char *out, double x, double y)
{
    out = crt::FormatGTo(out, x);
    *out++ = ' ';
    *out++ = ' ';
    out = crt::FormatGTo(out, y);
    *out++ = '\r';
    *out++ = '\n';
    return out;
}

} // namespace

void AppendDataFileLine(std::string &text, double x, double y)
{
    char line[kLineRoom];
    text.append(line, WriteLine(line, x, y));
}

std::string DataFileText(const std::vector<double> &xValues, const std::vector<double> &yValues)
{
    const std::size_t count = std::min(xValues.size(), yValues.size());
    // Written in place and cut to its length after: no copy a line.
    std::string text(count * kLineRoom, '\0');
    char *const begin = text.data();
    char *out = begin;
    for (std::size_t i = 0; i < count; ++i)
        out = WriteLine(out, xValues[i], yValues[i]);
    text.resize(static_cast<std::size_t>(out - begin));
    return text;
}
