#pragma once

// The points as a table for other programs: a header line naming the columns, then one line per
// point, each value in the shortest form that reads back to the same double, '.' as the decimal
// point whatever the locale, lines ending CR LF. Tab-separated for the clipboard (a spreadsheet
// takes it as two columns), comma-separated for a CSV file.

#include <string>
#include <vector>

enum class TableSeparator : char { Tab = '\t', Comma = ',' };

std::string PointsTableText(const std::vector<double> &xValues, const std::vector<double> &yValues,
                            TableSeparator separator);

// The shortest text that reads back to exactly `value` ("0.1", "1e+100", "-2.5e-07").
std::string ShortestNumber(double value);
