/*
 * Pins the exact text of the data file: two blanks between the values, CR LF after each point, six
 * significant digits and three-digit exponents.
 */
#include "core/DataFile.h"

#include <gtest/gtest.h>

namespace {

TEST(DataFile, LinesByteForByte)
{
    const std::vector<double> xs = {5, 31.6227766, -0.1, 1000000, 0};
    const std::vector<double> ys = {50, 50, -1.142857, 0.000025, 0};
    EXPECT_EQ(DataFileText(xs, ys), "5  50\r\n"
                                    "31.6228  50\r\n"
                                    "-0.1  -1.14286\r\n"
                                    "1e+006  2.5e-005\r\n"
                                    "0  0\r\n");
}

TEST(DataFile, NoPointsNoText)
{
    EXPECT_EQ(DataFileText({}, {}), "");
}

// The shorter list sets the number of lines, whichever side it is on.
TEST(DataFile, UnequalListsWriteOnlyWholeLines)
{
    EXPECT_EQ(DataFileText({1, 2, 3}, {4}), "1  4\r\n");
    EXPECT_EQ(DataFileText({1}, {4, 5}), "1  4\r\n");
}

} // namespace
