#pragma once

#include <string>
#include <vector>

// The text of a data file: one line per point, the X value, two blanks, the Y value, CR LF,
// each value as "%g" writes it. Nothing before the first line or after the last line end.
std::string DataFileText(const std::vector<double> &xValues, const std::vector<double> &yValues);

// One line of it, with its line end.
void AppendDataFileLine(std::string &text, double x, double y);
