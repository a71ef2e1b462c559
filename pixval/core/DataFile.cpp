#include "core/DataFile.h"

#include "crt/CrtNumbers.h"

#include <algorithm>

void AppendDataFileLine(std::string &text, double x, double y)
{
    char line[2 * crt::kFormatGMaxChars + 4];
    char *end = crt::FormatGTo(line, x);
    *end++ = ' ';
    *end++ = ' ';
    end = crt::FormatGTo(end, y);
    *end++ = '\r';
    *end++ = '\n';
    text.append(line, end);
}

std::string DataFileText(const std::vector<double> &xValues, const std::vector<double> &yValues)
{
    const std::size_t count = std::min(xValues.size(), yValues.size());
    std::string text;
    text.reserve(count * 24);
    for (std::size_t i = 0; i < count; ++i)
        AppendDataFileLine(text, xValues[i], yValues[i]);
    return text;
}
