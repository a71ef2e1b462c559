/*
 * Converts between numbers and text with hand-written scanning around std::from_chars and
 * std::to_chars, neither of which looks at the locale. On the reading side Strtod and Strtol take
 * the longest valid prefix and report how many characters they consumed; the field functions build
 * on that count to reject leftovers. On the writing side a value is first rounded in scientific
 * form, and the exponent that results selects fixed or exponent notation. No state is kept between
 * calls.
 */
#include "crt/CrtNumbers.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace crt {
namespace {

// The white space of the C locale, spelled out because isspace depends on the current locale.
bool IsCSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::size_t SkipCSpace(std::string_view text, std::size_t i)
{
    while (i < text.size() && IsCSpace(text[i]))
        ++i;
    return i;
}

std::size_t SkipBlanksAndTabs(std::string_view text, std::size_t i)
{
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    return i;
}

std::size_t SkipDigits(std::string_view text, std::size_t i)
{
    while (i < text.size() && IsDigit(text[i]))
        ++i;
    return i;
}

// Decimal magnitude of a mantissa such as "0012.5" or ".00031": the exponent of its first
// significant digit plus one; only its sign matters, to tell overflow from underflow.
long long MantissaMagnitude(std::string_view intPart, std::string_view fracPart)
{
    const auto firstInt = intPart.find_first_not_of('0');
    if (firstInt != std::string_view::npos)
        return static_cast<long long>(intPart.size() - firstInt);
    const auto firstFrac = fracPart.find_first_not_of('0');
    if (firstFrac != std::string_view::npos)
        return -static_cast<long long>(firstFrac);
    return 0;
}

// Stops once the value passes a million, so a long run of digits cannot overflow: e is then at
// most 10,000,009, still far outside the range of a double.
long long SaturatedExponent(std::string_view digits, bool negative)
{
    long long e = 0;
    for (char c : digits) {
        e = e * 10 + (c - '0');
        if (e > 1'000'000)
            break;
    }
    return negative ? -e : e;
}

std::string NonFinite(double v)
{
    // NaN must be tested first: it compares false with 0 and would otherwise come out as "inf".
    if (std::isnan(v))
        return "nan";
    return v < 0 ? "-inf" : "inf";
}

// The digits of the exponent after 'e' as the run-time library writes them: sign and at least
// three digits.
std::string CrtExponent(int exponent)
{
    std::string text = "e";
    text += exponent < 0 ? '-' : '+';
    const std::string digits = std::to_string(std::abs(exponent));
    if (digits.size() < 3)
        text.append(3 - digits.size(), '0');
    return text + digits;
}

struct Scientific {
    std::string mantissa; // "d.ddd", sign included
    int exponent;
};

Scientific ToScientific(double v, int fractionDigits)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::scientific,
                                      fractionDigits);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const auto e = text.find('e');
    int exponent = 0;
    std::string_view expText = text.substr(e + 1);
    // from_chars accepts a leading '-' but not the '+' that to_chars writes.
    if (!expText.empty() && expText.front() == '+')
        expText.remove_prefix(1);
    std::from_chars(expText.data(), expText.data() + expText.size(), exponent);
    return {std::string(text.substr(0, e)), exponent};
}

std::string ToFixed(double v, int fractionDigits)
{
    // Both callers choose fixed notation only for exponents below 15, so the text is far shorter
    // than the buffer.
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, fractionDigits);
    return std::string(buffer, result.ptr);
}

void StripTrailingZeros(std::string &text, bool keepPoint)
{
    // Without a point the zeros are part of the whole number: "100" must stay as it is.
    const auto point = text.find('.');
    if (point == std::string::npos)
        return;
    const auto last = text.find_last_not_of('0');
    text.erase(last + 1);
    if (!keepPoint && text.back() == '.')
        text.pop_back();
}

} // namespace

ParsedDouble Strtod(std::string_view text)
{
    std::size_t i = SkipCSpace(text, 0);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t intBegin = i;
    i = SkipDigits(text, i);
    const std::string_view intPart = text.substr(intBegin, i - intBegin);
    std::string_view fracPart;
    if (i < text.size() && text[i] == '.') {
        const std::size_t fracBegin = i + 1;
        i = SkipDigits(text, fracBegin);
        fracPart = text.substr(fracBegin, i - fracBegin);
    }
    if (intPart.empty() && fracPart.empty())
        return {0.0, 0};

    // The end moves past the 'e' only when a digit follows, so "1e+" consumes 1 character and
    // reads as 1.
    std::size_t end = i;
    long long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        bool expNegative = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            expNegative = text[j] == '-';
            ++j;
        }
        const std::size_t expBegin = j;
        j = SkipDigits(text, j);
        if (j > expBegin) {
            exponent = SaturatedExponent(text.substr(expBegin, j - expBegin), expNegative);
            end = j;
        }
    }

    // The sign is handled here: from_chars takes no leading '+'.
    double magnitude = 0.0;
    // Starts behind the white space and the sign, while the end counts from the start of the text,
    // which makes it the consumed count as well.
    const char *first = text.data() + intBegin;
    const char *last = text.data() + end;
    const auto result = std::from_chars(first, last, magnitude, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // from_chars does not say in which direction the range was left. "1e400" gives 1 + 400,
        // above zero, so infinity; "1000e-400" gives 4 - 400, so 0.
        magnitude = MantissaMagnitude(intPart, fracPart) + exponent > 0 ? HUGE_VAL : 0.0;
    } else if (result.ec != std::errc() || result.ptr != last) {
        return {0.0, 0};
    }
    return {negative ? -magnitude : magnitude, end};
}

ParsedLong Strtol(std::string_view text)
{
    std::size_t i = SkipCSpace(text, 0);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t digitsBegin = i;
    // The end is fixed before any arithmetic, so the digits after an overflow still count as
    // consumed.
    const std::size_t end = SkipDigits(text, i);
    if (end == digitsBegin)
        return {0, 0, false};

    // Accumulated towards the sign's side so that LONG_MIN itself fits.
    long value = 0;
    bool overflow = false;
    for (std::size_t k = digitsBegin; k < end; ++k) {
        const int digit = text[k] - '0';
        if (overflow)
            continue;
        if (negative) {
            // Tests before multiplying, since signed overflow is undefined. With a 64-bit long and
            // value -922337203685477580, a digit 8 still fits and gives LONG_MIN, while a 9 is an
            // overflow.
            if (value < (LONG_MIN + digit) / 10) {
                overflow = true;
                continue;
            }
            value = value * 10 - digit;
        } else {
            if (value > (LONG_MAX - digit) / 10) {
                overflow = true;
                continue;
            }
            value = value * 10 + digit;
        }
    }
    if (overflow)
        value = negative ? LONG_MIN : LONG_MAX;
    return {value, end, overflow};
}

double Atof(std::string_view text)
{
    return Strtod(text).value;
}

std::string FormatG(double v)
{
    if (!std::isfinite(v))
        return NonFinite(v);
    constexpr int precision = 6;
    // The exponent after rounding to the precision decides the notation.
    Scientific sci = ToScientific(v, precision - 1);
    if (sci.exponent < -4 || sci.exponent >= precision) {
        StripTrailingZeros(sci.mantissa, false);
        return sci.mantissa + CrtExponent(sci.exponent);
    }
    // Keeps six significant digits: 31.6227766 has exponent 1, gets 4 decimals and becomes
    // "31.6228".
    std::string text = ToFixed(v, precision - 1 - sci.exponent);
    StripTrailingZeros(text, false);
    return text;
}

std::string FormatGcvt15(double v)
{
    if (!std::isfinite(v))
        return NonFinite(v);
    if (v == 0.0)
        return "0."; // also for -0, which a number field would not take back
    constexpr int digits = 15;
    Scientific sci = ToScientific(v, digits - 1);
    const int e = sci.exponent + 1; // position of the point from the first significant digit
    // 0.1 has e = 0 and stays fixed; 0.05 has e = -1 and becomes "5.e-002". At the upper end 1e15
    // has e = 16 and becomes "1.e+015".
    if (e < 0 || e > digits) {
        StripTrailingZeros(sci.mantissa, true);
        return sci.mantissa + CrtExponent(sci.exponent);
    }
    std::string text = ToFixed(v, digits - e);
    // With e = 15 no decimals are asked for and to_chars writes no point, yet this form needs one.
    if (text.find('.') == std::string::npos)
        text += '.';
    StripTrailingZeros(text, true);
    return text;
}

std::string FormatD(long v)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
}

std::optional<double> NumberFieldValue(std::string_view text)
{
    const std::size_t begin = SkipBlanksAndTabs(text, 0);
    const std::string_view rest = text.substr(begin);
    const ParsedDouble parsed = Strtod(rest);
    // Zero is also what a failed conversion and an underflow return, so it counts only when a '0'
    // leads. This turns away "abc" and "1e-999", but also "-0" and ".0".
    if (parsed.value == 0.0 && (rest.empty() || rest.front() != '0'))
        return std::nullopt;
    // The consumed count is relative to the trimmed text, hence the added begin.
    if (SkipBlanksAndTabs(text, begin + parsed.consumed) != text.size())
        return std::nullopt;
    // An out-of-range text would put an infinity into the calibration.
    if (!std::isfinite(parsed.value))
        return std::nullopt;
    return parsed.value;
}

std::optional<int> IntegerFieldValue(std::string_view text)
{
    const std::size_t begin = SkipBlanksAndTabs(text, 0);
    const std::string_view rest = text.substr(begin);
    const ParsedLong parsed = Strtol(rest);
    if (parsed.value == 0 && (rest.empty() || rest.front() != '0'))
        return std::nullopt;
    // Turns away "12.5" and "1e3", where Strtol stops at the point or the 'e'.
    if (SkipBlanksAndTabs(text, begin + parsed.consumed) != text.size())
        return std::nullopt;
    if (parsed.overflow || parsed.value < -32768 || parsed.value > 32767)
        return std::nullopt;
    return static_cast<int>(parsed.value);
}

std::optional<double> CompleteNumber(std::string_view text)
{
    const ParsedDouble parsed = Strtod(text);
    // An empty text passes because 0 characters were consumed out of 0; blanks alone fail, as
    // nothing is consumed. Infinity is let through, unlike in NumberFieldValue.
    if (parsed.consumed != text.size())
        return std::nullopt;
    return parsed.value;
}

} // namespace crt
