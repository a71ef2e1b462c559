/*
 * Checks how doubles become text and how two value lists become a table. Numbers take the shortest
 * text that still reads back to the same double, in plain or exponent form. The table puts a
 * header and one line per point around those texts, so its expected strings depend on the number
 * rules too. A last test repeats both under a German locale.
 */
#include "core/PointsTable.h"
#include "tests/support/GermanLocale.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <random>

namespace {

TEST(PointsTable, ShortestFormsOfNumbers)
{
    const struct {
        double value;
        const char *text;
    } cases[] = {
        {0.0, "0"},
        {-0.0, "-0"},
        {100, "100"},
        {123456, "123456"},
        {-2.5, "-2.5"},
        {0.1, "0.1"},
        {1.0 / 3, "0.3333333333333333"},
        {0.30000000000000004, "0.30000000000000004"}, // 0.1 + 0.2: one more digit than 0.3
        {1e6, "1e+06"},                               // shorter than 1000000
        {1e-5, "1e-05"},
        {-2.5e-7, "-2.5e-07"},
        {1e100, "1e+100"},
        {123456789012345680.0, "123456789012345680"}, // plain digits are shorter here
        {1.2345678901234568e+25, "1.2345678901234568e+25"},
        {DBL_MAX, "1.7976931348623157e+308"},
        {5e-324, "5e-324"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ShortestNumber(c.value), c.text);
}

// Every finite double reads back as itself, whatever its bits.
TEST(PointsTable, EveryNumberReadsBackToTheSameDouble)
{
    // The fixed seed gives the same sequence on each run, so a failure can be repeated.
    std::mt19937_64 random(20);
    for (int i = 0; i < 100000; ++i) {
        const std::uint64_t bits = random();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        // Random bits with the exponent field all ones are an infinity or a NaN, about one in
        // 2048; they have no digits to compare.
        if (!std::isfinite(value))
            continue;
        const std::string text = ShortestNumber(value);
        double back = 0;
        const auto result = std::from_chars(text.data(), text.data() + text.size(), back);
        ASSERT_EQ(result.ec, std::errc()) << text;
        ASSERT_EQ(result.ptr, text.data() + text.size()) << text;
        // Comparing bytes tells -0 from 0, which == would treat as equal.
        ASSERT_EQ(std::memcmp(&back, &value, sizeof value), 0) << text;
    }
}

TEST(PointsTable, HeaderThenOneLinePerPointEndingCrLf)
{
    // -0.001 and -1e-03 are both six characters long: on a tie the plain form is used.
    const std::vector<double> x = {1.5, -0.001, 1e21};
    const std::vector<double> y = {2, 1.0 / 3, -7e-300};
    EXPECT_EQ(PointsTableText(x, y, TableSeparator::Tab),
              "X\tY\r\n1.5\t2\r\n-0.001\t0.3333333333333333\r\n1e+21\t-7e-300\r\n");
    EXPECT_EQ(PointsTableText(x, y, TableSeparator::Comma),
              "X,Y\r\n1.5,2\r\n-0.001,0.3333333333333333\r\n1e+21,-7e-300\r\n");
    EXPECT_EQ(PointsTableText({}, {}, TableSeparator::Comma), "X,Y\r\n");
    // A point needs both values: the shorter list says how many there are.
    EXPECT_EQ(PointsTableText({1, 2}, {3}, TableSeparator::Tab), "X\tY\r\n1\t3\r\n");
}

class PointsTableGerman : public GermanLocaleTest {};

TEST_F(PointsTableGerman, PointNotCommaUnderAGermanLocale)
{
    EXPECT_EQ(ShortestNumber(2.5), "2.5");
    // A decimal comma here would turn 0,5 into two fields of a comma-separated line.
    EXPECT_EQ(PointsTableText({0.5, -1234.25}, {1e-9, 3}, TableSeparator::Comma), "X,Y\r\n0.5,1e-09\r\n-1234.25,3\r\n");
}

} // namespace
