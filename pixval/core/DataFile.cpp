/*
 * Builds the data file's text in memory, appending one line per point.
 */
#include "core/DataFile.h"

#include "crt/CrtNumbers.h"

#include <algorithm>

void AppendDataFileLine(std::string &text, double x, double y)
{
    text += crt::FormatG(x);
    text += "  ";
    text += crt::FormatG(y);
    text += "\r\n";
}

std::string DataFileText(const std::vector<double> &xValues, const std::vector<double> &yValues)
{
    // The shorter list sets the count, so values without a partner are left out.
    const std::size_t count = std::min(xValues.size(), yValues.size());
    std::string text;
    text.reserve(count * 24);
    for (std::size_t i = 0; i < count; ++i)
        AppendDataFileLine(text, xValues[i], yValues[i]);
    return text;
}
