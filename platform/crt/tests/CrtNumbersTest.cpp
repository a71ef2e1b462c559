/*
 * Holds crt's number readers and writers to tables of texts with their expected results, then to
 * the C library over thousands of sampled doubles. SampleValues feeds the sampling tests, and
 * WidenedExponent first brings the library's two-digit exponents to the three digits crt writes.
 * The field tests check which whole texts are taken or refused, and the last test repeats a few
 * cases under a German locale. The comparisons use std::strtod and std::snprintf as the yardstick,
 * so they need a C locale whose decimal sign is the point.
 */
#include "crt/CrtNumbers.h"
#include "tests/support/GermanLocale.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace {

// The value alone cannot tell a real zero from a text that does not convert, so each row also
// states the characters taken: "0x10" and "abc" both give 0.0, but with 1 and 0 consumed.
struct StrtodCase {
    const char *text;
    double value;
    std::size_t consumed;
};

// Leading white space counts as taken and trailing does not: " \t\n2.5 " is three blanks plus
// three characters, so 6. When nothing converts the count is 0 even after blanks, as in the row of
// three spaces. The row with thirty decimals and e30 must come out as 1, so leading zeros may not
// use up the digits that are kept.
const StrtodCase kStrtodCases[] = {
    {"1e3", 1000.0, 3},
    {".5", 0.5, 2},
    {"5.", 5.0, 2},
    {"0e5", 0.0, 3},
    {" \t\n2.5 ", 2.5, 6},
    {"-12.25E-2x", -0.1225, 9},
    {"+7", 7.0, 2},
    {"1e", 1.0, 1}, // an exponent needs digits
    {"1e+", 1.0, 1},
    {"2E-x", 2.0, 1},
    {"1,5", 1.0, 1},  // never the locale's comma
    {"0x10", 0.0, 1}, // no hexadecimal: "0" converts, "x10" is left
    {"1.2.3", 1.2, 3},
    {"", 0.0, 0},
    {"   ", 0.0, 0},
    {"abc", 0.0, 0},
    {".", 0.0, 0},
    {"-", 0.0, 0},
    {"+.e5", 0.0, 0},
    {"inf", 0.0, 0},
    {"nan", 0.0, 0},
    {"-infinity", 0.0, 0},
    {"0.000000000000000000000000000001e30", 1.0, 35},
    {"123456789012345678901234567890", 1.2345678901234568e29, 30},
};

// The count must match exactly, while EXPECT_DOUBLE_EQ lets the value differ by up to four units
// in the last place. Exact values are demanded by the tests that compare with std::strtod.
TEST(CrtStrtod, GrammarAndValues)
{
    for (const auto &c : kStrtodCases) {
        const auto parsed = crt::Strtod(c.text);
        EXPECT_EQ(parsed.consumed, c.consumed) << '"' << c.text << '"';
        EXPECT_DOUBLE_EQ(parsed.value, c.value) << '"' << c.text << '"';
    }
}

// EXPECT_EQ allows no rounding slack here. The texts include hard spots: 9007199254740993 is 2^53
// + 1, halfway between two doubles, and 4.9406564584124654e-324 is the smallest subnormal.
TEST(CrtStrtod, MatchesTheCLibraryBitForBitOnPlainDecimals)
{
    const char *texts[] = {"0.1",
                           "31.6227766",
                           "-1.142857",
                           "2.5e-005",
                           "1e+006",
                           "9007199254740993",
                           "4.9406564584124654e-324",
                           "1.7976931348623157e308",
                           "123.456e-7"};
    for (const char *text : texts) {
        char *end = nullptr;
        const double expected = std::strtod(text, &end);
        const auto parsed = crt::Strtod(text);
        EXPECT_EQ(parsed.value, expected) << text;
        EXPECT_EQ(parsed.consumed, static_cast<std::size_t>(end - text)) << text;
    }
}

// Range is judged on the whole number and not on the written exponent: 0.0001e309 is 1e305 and
// fits, although 1e309 would not, and 1000e-400 is 1e-397, which is still too small for a double.
TEST(CrtStrtod, OutOfRangeGivesHugeValOrZero)
{
    EXPECT_EQ(crt::Strtod("1e400").value, HUGE_VAL);
    EXPECT_EQ(crt::Strtod("-1e400").value, -HUGE_VAL);
    // This exponent does not fit a signed 64-bit integer; it must still count as very large and
    // not wrap round to some small or negative exponent.
    EXPECT_EQ(crt::Strtod("1e99999999999999999999").value, HUGE_VAL);
    EXPECT_EQ(crt::Strtod("0.0001e309").value, 1e305);
    EXPECT_EQ(crt::Strtod("1e-400").value, 0.0);
    EXPECT_EQ(crt::Strtod("1000e-400").value, 0.0);
    // An underflow is still a conversion: the value is 0 but all six characters are taken, unlike
    // a text without a number.
    EXPECT_EQ(crt::Strtod("1e-400").consumed, 6u);
    EXPECT_GT(crt::Strtod("1e-310").value, 0.0); // subnormal, not flushed
}

// The rows need a 64-bit long, since LONG_MAX is paired with 9223372036854775807. That value is
// valid and the next one up gives the same LONG_MAX, so only the overflow flag tells them apart.
// Digits past the limit are still taken, 24 characters in the last row. A blank between sign and
// digits stops the conversion, and then the leading blank is not counted either.
TEST(CrtStrtol, GrammarOverflowAndEnd)
{
    struct Case {
        const char *text;
        long value;
        std::size_t consumed;
        bool overflow;
    } cases[] = {
        {"42", 42, 2, false},
        {"  -17x", -17, 5, false},
        {"+0", 0, 2, false},
        {"12.5", 12, 2, false},
        {"0x10", 0, 1, false},
        {"", 0, 0, false},
        {"-", 0, 0, false},
        {"abc", 0, 0, false},
        {" + 3", 0, 0, false},
        {"9223372036854775807", LONG_MAX, 19, false},
        {"-9223372036854775808", LONG_MIN, 20, false},
        {"9223372036854775808", LONG_MAX, 19, true},
        {"-99999999999999999999999", LONG_MIN, 24, true},
    };
    for (const auto &c : cases) {
        const auto parsed = crt::Strtol(c.text);
        EXPECT_EQ(parsed.value, c.value) << c.text;
        EXPECT_EQ(parsed.consumed, c.consumed) << c.text;
        EXPECT_EQ(parsed.overflow, c.overflow) << c.text;
    }
}

// Atof returns no count, so "x1" and an empty text look the same as a real zero. In "-2e2e2" the
// number ends before the second e, which leaves -2e2, or -200.
TEST(CrtAtof, LongestPrefixOrZero)
{
    EXPECT_DOUBLE_EQ(crt::Atof("  3.5abc"), 3.5);
    EXPECT_DOUBLE_EQ(crt::Atof("-2e2e2"), -200.0);
    EXPECT_DOUBLE_EQ(crt::Atof(""), 0.0);
    EXPECT_DOUBLE_EQ(crt::Atof("x1"), 0.0);
    EXPECT_DOUBLE_EQ(crt::Atof("1,5"), 1.0);
}

TEST(CrtFormatG, SixDigitsAndThreeDigitExponents)
{
    struct Case {
        double value;
        const char *text;
    } cases[] = {
        {5, "5"},
        {50, "50"},
        {31.6227766, "31.6228"},
        {-0.1, "-0.1"},
        {-1.142857, "-1.14286"},
        {1000000, "1e+006"},
        {0.000025, "2.5e-005"},
        {0, "0"},
        {0.5, "0.5"},
        {1234567, "1.23457e+006"},
        {123456, "123456"},
        {999999.5, "1e+006"}, // rounding moves the exponent, and with it the notation
        {0.0001, "0.0001"},
        {0.00012345678, "0.000123457"},
        {0.000099999, "9.9999e-005"},
        {1e100, "1e+100"},
        {-1.5e-300, "-1.5e-300"},
        {1.7976931348623157e308, "1.79769e+308"},
        {100, "100"},
        {2.5, "2.5"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(crt::FormatG(c.value), c.text) << c.value;
}

TEST(CrtFormatG, AgreesWithTheCLibraryApartFromTheExponentWidth)
{
    const double values[] = {3.14159265, 1e-5, 123456.7, 0.1 + 0.2, 65535, -7.25e12, 1.0 / 3.0, 4.35e-7};
    for (double v : values) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%g", v);
        std::string expected = buffer;
        // The length from the e onwards shows the width of the exponent: e-05 is four characters
        // and gets a zero after its sign, e+100 is five and stays as it is.
        const auto e = expected.find('e');
        if (e != std::string::npos && expected.size() - e == 4) // e+06 -> e+006
            expected.insert(e + 2, "0");
        EXPECT_EQ(crt::FormatG(v), expected) << v;
    }
}

// Values over the whole range of magnitudes, the same every run.
std::vector<double> SampleValues()
{
    // The standard fixes the sequence of this engine but not how the distributions map it, so
    // another standard library may draw other values from the same seed.
    std::mt19937_64 random(20261222);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    // Exponents below -308 give subnormals. The upper end of 307 with a mantissa below 10 stays
    // under 1e308, so no sample overflows to infinity.
    std::uniform_int_distribution<int> exponent(-320, 307);
    std::vector<double> values;
    for (int i = 0; i < 20000; ++i) {
        double v = mantissa(random) * std::pow(10.0, exponent(random));
        // Rounding to six decimals turns values below 0.0000005 into 0, so the samples hold zeros
        // as well.
        if (i % 3 == 0 && v < 1e15)
            v = std::round(v * 1e6) / 1e6; // short decimals, where rounding ties show
        // Odd positions turn negative, which also makes some of those zeros -0.
        values.push_back(i % 2 ? -v : v);
    }
    return values;
}

// Brings a "%g" text to crt's form: 2.5e-05 becomes 2.5e-005. A text without an e, or with three
// exponent digits already, comes back unchanged.
std::string WidenedExponent(std::string text)
{
    const auto e = text.find('e');
    if (e != std::string::npos && text.size() - e == 4)
        text.insert(e + 2, "0");
    return text;
}

// The samples contain -0, which FormatG has to write as "-0" just as "%g" does. ASSERT_EQ ends the
// test at the first difference, so one mistake does not print thousands of failures.
TEST(CrtFormatG, SampledValuesAgreeWithTheCLibrary)
{
    for (double v : SampleValues()) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%g", v);
        ASSERT_EQ(crt::FormatG(v), WidenedExponent(buffer)) << v;
    }
}

// One digit before the point and fourteen after make fifteen significant digits, so "%.14e" gives
// the same rounding as FormatGcvt15. The text is compared with that rounded number and not with v,
// because fifteen digits do not identify every double: 0.1 + 0.2 comes back as 0.3. A -0 is
// written without its sign and still passes, since 0.0 == -0.0.
TEST(CrtFormatGcvt15, SampledValuesReadBackAsTheirFifteenDigits)
{
    for (double v : SampleValues()) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.14e", v);
        const std::string text = crt::FormatGcvt15(v);
        const auto parsed = crt::Strtod(text);
        ASSERT_EQ(parsed.consumed, text.size()) << text;
        ASSERT_EQ(parsed.value, std::strtod(buffer, nullptr)) << text;
        ASSERT_NE(text.find('.'), std::string::npos) << text;
    }
}

TEST(CrtStrtod, SampledTextsAgreeWithTheCLibrary)
{
    for (double v : SampleValues()) {
        // The formats give long and short mantissas, with and without exponent; "%.10f" also
        // writes tiny samples as a row of zeros, possibly with a minus.
        for (const char *format : {"%.17g", "%.3e", "%.10f", "%g"}) {
            // "%.10f" of a sample just under 1e308 needs 308 digits, a point, ten decimals and
            // perhaps a sign, 320 characters in all.
            char buffer[400];
            std::snprintf(buffer, sizeof buffer, format, v);
            char *end = nullptr;
            const double expected = std::strtod(buffer, &end);
            const auto parsed = crt::Strtod(buffer);
            ASSERT_EQ(parsed.value, expected) << buffer;
            ASSERT_EQ(parsed.consumed, static_cast<std::size_t>(end - buffer)) << buffer;
        }
    }
}

// Scientific form begins sooner than in FormatG: 0.1 stays fixed, but 0.05 is already 5.e-002. At
// the upper end fifteen digits before the point are the limit, so 123456789012345 is fixed and
// 1e15 is not. 999999999999999.9 has sixteen digits, rounds up to 1e15 and changes notation with
// it.
TEST(CrtFormatGcvt15, FifteenDigitForm)
{
    struct Case {
        double value;
        const char *text;
    } cases[] = {
        {1, "1."},
        {0, "0."},
        {-0.0, "0."},
        {0.5, "0.5"},
        {2.25, "2.25"},
        {-3, "-3."},
        {0.05, "5.e-002"},
        {1e20, "1.e+020"},
        {1.2345e20, "1.2345e+020"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0, "0.666666666666667"},
        {123456789012345, "123456789012345."},
        {1e15, "1.e+015"},
        {999999999999999.9, "1.e+015"},
        {100, "100."},
        {-0.001234, "-1.234e-003"},
        {65535, "65535."},
    };
    for (const auto &c : cases)
        EXPECT_EQ(crt::FormatGcvt15(c.value), c.text) << c.value;
}

TEST(CrtFormatD, Integers)
{
    EXPECT_EQ(crt::FormatD(0), "0");
    EXPECT_EQ(crt::FormatD(-32768), "-32768");
    EXPECT_EQ(crt::FormatD(LONG_MAX), "9223372036854775807");
}

// The zero rule looks at the first character after the blanks: "0.0" and "00" pass, ".0", "-0" and
// "+0" do not. It also turns away "1e-999", which underflows to 0 but starts with 1. "1.e+020" has
// to pass because FormatGcvt15 writes numbers that way.
TEST(CrtFields, NumberFieldAcceptsAndRejects)
{
    const struct {
        const char *text;
        double value;
    } accepted[] = {{"1e3", 1000}, {".5", 0.5}, {"0e5", 0}, {" 2.5 ", 2.5}, {"\t-4\t", -4},
                    {"0", 0},      {"0.0", 0},  {"00", 0},  {"5.", 5},      {"1.e+020", 1e20}};
    for (const auto &c : accepted) {
        const auto value = crt::NumberFieldValue(c.text);
        // The assertion must come before the dereference below, since reading an empty optional is
        // undefined.
        ASSERT_TRUE(value.has_value()) << '"' << c.text << '"';
        EXPECT_DOUBLE_EQ(*value, c.value) << c.text;
    }
    const char *rejected[] = {"",   "   ", "abc",  "1,5", "0x10", "inf",   "nan",    ".0",     "-0",
                              "+0", "1e",  "2.5x", "1 2", "-",    "1e999", "-1e999", "1e-999", "0abc"};
    for (const char *text : rejected)
        EXPECT_FALSE(crt::NumberFieldValue(text).has_value()) << '"' << text << '"';
}

// Both ends of the 16-bit range are accepted and the next number beyond each is refused. "007" is
// decimal 7, not octal, and "1e3" is refused although its value is whole. The long row of nines
// does not even fit a long and must be refused, not clamped.
TEST(CrtFields, IntegerFieldIsSixteenBits)
{
    const struct {
        const char *text;
        int value;
    } accepted[] = {{"0", 0}, {" 42 ", 42}, {"-32768", -32768}, {"32767", 32767}, {"+12", 12}, {"007", 7}};
    for (const auto &c : accepted) {
        const auto value = crt::IntegerFieldValue(c.text);
        ASSERT_TRUE(value.has_value()) << '"' << c.text << '"';
        EXPECT_EQ(*value, c.value) << c.text;
    }
    const char *rejected[] = {
        "12.5", "40000", "32768", "-32769", "", "abc", "-0", "+0", "1e3", "0x10", "99999999999999999999999", "1,5"};
    for (const char *text : rejected)
        EXPECT_FALSE(crt::IntegerFieldValue(text).has_value()) << '"' << text << '"';
}

// Comparing an optional with a number is true only when it holds that number, so these lines also
// check that there is a value. Three blanks are refused although an empty text counts as 0, and
// "-0" is accepted here but not by NumberFieldValue.
TEST(CrtFields, CompleteNumberNeedsTheWholeText)
{
    EXPECT_EQ(crt::CompleteNumber(""), 0.0);
    EXPECT_EQ(crt::CompleteNumber(" 2.5"), 2.5);
    EXPECT_EQ(crt::CompleteNumber("-0"), 0.0);
    EXPECT_FALSE(crt::CompleteNumber("2.5 ").has_value());
    EXPECT_FALSE(crt::CompleteNumber("   ").has_value());
    EXPECT_FALSE(crt::CompleteNumber("1,5").has_value());
    EXPECT_FALSE(crt::CompleteNumber("1e").has_value());
}

// Qt sets the C library's locale from the environment; under a German locale the C library
// writes "2,5", our forms must not change.
class CrtGermanLocale : public GermanLocaleTest {};

// With a comma as the locale's decimal sign, "2,5" must still stop after the 2, with one character
// taken, and the field readers must refuse it because ",5" is left over.
TEST_F(CrtGermanLocale, FormsIgnoreTheLocale)
{
    EXPECT_EQ(crt::FormatG(2.5), "2.5");
    EXPECT_EQ(crt::FormatG(0.000025), "2.5e-005");
    EXPECT_EQ(crt::FormatGcvt15(0.05), "5.e-002");
    EXPECT_EQ(crt::FormatGcvt15(2.25), "2.25");
    EXPECT_EQ(crt::Strtod("2.5").value, 2.5);
    EXPECT_EQ(crt::Strtod("2,5").consumed, 1u);
    EXPECT_EQ(crt::Atof("1,5"), 1.0);
    EXPECT_EQ(crt::NumberFieldValue(" 2.5 "), 2.5);
    EXPECT_FALSE(crt::NumberFieldValue("2,5").has_value());
    EXPECT_FALSE(crt::IntegerFieldValue("12.5").has_value());
    EXPECT_EQ(crt::FormatD(-1234567), "-1234567");
}

} // namespace
