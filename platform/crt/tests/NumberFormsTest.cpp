// The fast number forms against the plain ones and the C library, over values of every kind:
// random bit patterns, whole numbers, powers of ten and the halves where rounding turns.
#include "ReferenceForms.h"

#include "crt/CrtNumbers.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// Copies the bits instead of converting the number, so the pattern 1 gives the smallest subnormal.
// Reading the integer through a double pointer would break the aliasing rules.
double FromBits(std::uint64_t bits)
{
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// The doubles next to v on either side, v itself included.
void AddWithNeighbours(std::vector<double> &values, double v, int steps)
{
    // With 3 steps the list grows by seven values: v and three on each side.
    double below = v;
    double above = v;
    values.push_back(v);
    for (int i = 0; i < steps; ++i) {
        // Each call moves to the very next double. Going up from DBL_MAX reaches infinity and
        // stays there, so the lists can hold infinities.
        below = std::nextafter(below, -HUGE_VAL);
        above = std::nextafter(above, HUGE_VAL);
        values.push_back(below);
        values.push_back(above);
    }
}

// Random bits spread the binary exponent evenly, so tiny and huge magnitudes come up as often as
// ordinary ones. Patterns for infinity and NaN are skipped, and the loop draws again until count
// values are found.
std::vector<double> RandomBitPatterns(int count, std::uint64_t seed)
{
    std::mt19937_64 random(seed);
    std::vector<double> values;
    while (static_cast<int>(values.size()) < count) {
        const double v = FromBits(random());
        if (std::isfinite(v))
            values.push_back(v);
    }
    return values;
}

std::vector<double> Subnormals(int count)
{
    std::mt19937_64 random(7);
    // With sign and exponent bits zero, a mantissa from 1 to 2^52 - 1 always gives a subnormal; 0
    // is left out because it would be plain zero.
    std::uniform_int_distribution<std::uint64_t> mantissa(1, (std::uint64_t(1) << 52) - 1);
    std::vector<double> values;
    for (int i = 0; i < count; ++i)
        values.push_back(FromBits(mantissa(random)));
    // Three steps down from the smallest subnormal pass through 0 to two negative values. The
    // neighbours of DBL_MIN below cover the border between subnormal and normal numbers.
    AddWithNeighbours(values, std::numeric_limits<double>::denorm_min(), 3);
    AddWithNeighbours(values, DBL_MIN, 3);
    return values;
}

std::vector<double> WholeNumbers(int count)
{
    std::mt19937_64 random(11);
    std::uniform_int_distribution<std::int64_t> small(-20'000'000, 20'000'000);
    // Up to 2^53 every whole number is an exact double, so the casts below do not round. The
    // smaller range of 20 million lies on both sides of 1000000, where FormatG changes to an
    // exponent.
    std::uniform_int_distribution<std::int64_t> large(-(std::int64_t(1) << 53), std::int64_t(1) << 53);
    std::uniform_int_distribution<int> digits(1, 22);
    std::vector<double> values;
    for (int i = 0; i < count; ++i) {
        values.push_back(static_cast<double>(small(random)));
        values.push_back(static_cast<double>(large(random)));
        // A few digits then zeros: 120000, 4500000000.
        values.push_back(static_cast<double>(small(random) % 1000) * std::pow(10.0, digits(random)));
    }
    return values;
}

// 10^n for every exponent a double has, with its neighbours.
std::vector<double> PowersOfTen()
{
    std::vector<double> values;
    for (int n = -324; n <= 308; ++n) {
        // strtod on the text gives the double nearest to the power, where std::pow could be a bit
        // off.
        const std::string text = "1e" + std::to_string(n);
        // 1e-324 is less than half the smallest subnormal and reads as 0, so its neighbours are
        // the three smallest subnormals of each sign.
        AddWithNeighbours(values, std::strtod(text.c_str(), nullptr), 3);
    }
    return values;
}

// Decimals of significant+1 digits ending in 5: the halves between two roundings to
// `significant` digits, as near as a double gets, and the doubles beside them.
std::vector<double> RoundingHalves(int significant, int count, std::uint64_t seed)
{
    // With significant = 6 a text looks like 1.234565e3, seven digits, midway between 1.23456e3
    // and 1.23457e3. Most such decimals have no exact double, so the nearest one falls slightly to
    // one side and its neighbours cover the other.
    std::mt19937_64 random(seed);
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> exponent(-325, 308);
    std::vector<double> values;
    for (int i = 0; i < count; ++i) {
        // The first digit is 1 to 9, never 0, or the text would have fewer significant digits than
        // asked for; draws of 0 and 9 both give 1.
        std::string text(1, static_cast<char>('1' + digit(random) % 9));
        text += '.';
        // When such a text rounds up, the carry runs through all the nines: 3.999995 becomes 4.
        for (int k = 1; k < significant; ++k)
            text += static_cast<char>(i % 4 == 0 ? '9' : '0' + digit(random)); // runs of 9 carry
        // Every eighth text takes the remainder by 24, an exponent from -23 to 23, so the fixed
        // notation and its borders are met often. The full range also reaches 0 at its lower end
        // and infinity at its upper end.
        text += "5e" + std::to_string(i % 8 == 0 ? exponent(random) % 24 : exponent(random));
        AddWithNeighbours(values, std::strtod(text.c_str(), nullptr), 2);
    }
    return values;
}

// These values sit where a form changes: in six digits 999999.5 becomes 1e+006, while
// 999999.4999999999 stays 999999.
std::vector<double> NamedValues()
{
    const double named[] = {0.0,     9.9999995, 99999.95,   999999.5,     999999.4999999999, 0.0001,
                            0.00001, 1e-5,      9.99999e-5, 0.0000999995, 0.00099999949999,  1e15,
                            1e16,    1e22,      1e23,       123456.5,     100000.5,          0.5,
                            2.5,     1.5e-300,  DBL_MAX,    DBL_MIN,      DBL_EPSILON,       65535,
                            32767.5, 1.0 / 3.0, 2.0 / 3.0,  0.1 + 0.2,    999999999999999.9, 1e100};
    std::vector<double> values;
    for (double v : named)
        AddWithNeighbours(values, v, 4);
    return values;
}

std::vector<double> WithNegatives(std::vector<double> values)
{
    // The count is taken before the loop because push_back makes the vector longer; testing
    // against size() would never end. Zeros gain a -0 this way.
    const std::size_t n = values.size();
    for (std::size_t i = 0; i < n; ++i)
        values.push_back(-values[i]);
    return values;
}

std::vector<double> AllKinds()
{
    std::vector<std::vector<double>> groups = {RandomBitPatterns(400'000, 20261223),
                                               Subnormals(20'000),
                                               WholeNumbers(20'000),
                                               PowersOfTen(),
                                               RoundingHalves(6, 40'000, 3),
                                               RoundingHalves(15, 40'000, 5),
                                               NamedValues()};
    std::vector<double> values;
    for (const auto &group : groups)
        values.insert(values.end(), group.begin(), group.end());
    return WithNegatives(std::move(values));
}

// Building the list takes hundreds of thousands of draws, so it is done once, on first use, and
// the tests share it read-only.
const std::vector<double> &Values()
{
    static const std::vector<double> values = AllKinds();
    return values;
}

std::string CLibraryG(double v)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", v);
    std::string text = buffer;
    const auto e = text.find('e');
    if (e != std::string::npos && text.size() - e == 4) // e+06 -> e+006
        text.insert(e + 2, "0");
    return text;
}

// Two independent yardsticks, the reference form and the C library, have to agree with FormatG.
// The value is shown in hexadecimal because neighbouring doubles would look alike in the six
// digits a stream prints by default.
TEST(NumberForms, FormatGIsThePlainFormAndTheCLibrarys)
{
    for (double v : Values()) {
        const std::string text = crt::FormatG(v);
        ASSERT_EQ(text, reference::FormatG(v)) << std::hexfloat << v;
        ASSERT_EQ(text, CLibraryG(v)) << std::hexfloat << v;
    }
}

TEST(NumberForms, FormatGcvt15IsThePlainForm)
{
    for (double v : Values())
        ASSERT_EQ(crt::FormatGcvt15(v), reference::FormatGcvt15(v)) << std::hexfloat << v;
}

// Only the reference form is compared here, since a C library may write "-nan" while FormatG gives
// "nan" for either sign.
TEST(NumberForms, NonFiniteValues)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double v : {HUGE_VAL, -HUGE_VAL, nan, -nan}) {
        EXPECT_EQ(crt::FormatG(v), reference::FormatG(v));
        EXPECT_EQ(crt::FormatGcvt15(v), reference::FormatGcvt15(v));
    }
    EXPECT_EQ(crt::FormatG(-HUGE_VAL), "-inf");
    EXPECT_EQ(crt::FormatG(-nan), "nan");
}

// Written in place, the text stays within the room the header promises and is what FormatG
// gives; appended, it leaves what was there before.
TEST(NumberForms, WrittenInPlaceAndAppended)
{
    // This byte occurs in no number text, so a changed guard shows a write. The buffer has eight
    // guard bytes past the promised room; bytes between the end of the text and that room may
    // change and are not checked.
    constexpr char kGuard = '\x7f';
    for (double v : Values()) {
        char buffer[crt::kFormatGMaxChars + 8];
        std::memset(buffer, kGuard, sizeof buffer);
        // The returned end gives the length; nothing here relies on a terminating zero.
        const char *end = crt::FormatGTo(buffer, v);
        const std::string text(buffer, static_cast<std::size_t>(end - buffer));
        ASSERT_EQ(text, crt::FormatG(v));
        ASSERT_LE(text.size(), 13u) << text;
        for (std::size_t i = crt::kFormatGMaxChars; i < sizeof buffer; ++i)
            ASSERT_EQ(buffer[i], kGuard) << "written past the room for " << text;

        std::string line = "x ";
        crt::AppendFormatG(line, v);
        ASSERT_EQ(line, "x " + text);
    }
}

} // namespace
