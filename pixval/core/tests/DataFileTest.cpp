/*
 * Pins the exact text written for a list of points, since a data file is compared here byte for
 * byte. Each line holds X, two spaces, Y and a CR LF pair. Whole lists and single appended lines
 * must give the same bytes.
 */
#include "core/DataFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(DataFile, LinesByteForByte)
{
    const std::vector<double> xs = {5, 31.6227766, -0.1, 1000000, 0};
    // Numbers keep six significant digits, and exponents have at least three digits: -1.142857
    // becomes -1.14286 and 0.000025 becomes 2.5e-005.
    const std::vector<double> ys = {50, 50, -1.142857, 0.000025, 0};
    EXPECT_EQ(DataFileText(xs, ys), "5  50\r\n"
                                    "31.6228  50\r\n"
                                    "-0.1  -1.14286\r\n"
                                    "1e+006  2.5e-005\r\n"
                                    "0  0\r\n");
}

// The longest forms, written one after the other in place, and the same lines appended.
TEST(DataFile, LongestFormsLineByLine)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Covers a subnormal number, infinity, NaN and negative zero, whose sign must survive as -0.
    const std::vector<double> xs = {-1.234567e-308, -0.0001234567, -123456, -HUGE_VAL, nan, -0.0};
    const std::vector<double> ys = {-9.876543e+300, 1e-5, 65535, 0.5, 1e15, 100};
    const std::string expected = "-1.23457e-308  -9.87654e+300\r\n"
                                 "-0.000123457  1e-005\r\n"
                                 "-123456  65535\r\n"
                                 "-inf  0.5\r\n"
                                 "nan  1e+015\r\n"
                                 "-0  100\r\n";
    EXPECT_EQ(DataFileText(xs, ys), expected);
    std::string appended;
    for (std::size_t i = 0; i < xs.size(); ++i)
        AppendDataFileLine(appended, xs[i], ys[i]);
    EXPECT_EQ(appended, expected);
}

TEST(DataFile, NoPointsNoText) { EXPECT_EQ(DataFileText({}, {}), ""); }

TEST(DataFile, UnequalListsWriteOnlyWholeLines)
{
    // The shorter list sets the line count, so surplus values on either side are dropped.
    EXPECT_EQ(DataFileText({1, 2, 3}, {4}), "1  4\r\n");
    EXPECT_EQ(DataFileText({1}, {4, 5}), "1  4\r\n");
}

} // namespace
