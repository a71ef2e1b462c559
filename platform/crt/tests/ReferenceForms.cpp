/*
 * Builds both number forms from std::to_chars, which rounds correctly and ignores the locale. Each
 * form first writes the value in scientific notation, reads the rounded exponent back from that
 * text, and uses it to keep the scientific form or convert again in fixed notation. Trailing zeros
 * are stripped at the end.
 */
#include "ReferenceForms.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace reference {
namespace {

// NaN has to be tested first: every comparison with it is false, so it would otherwise come out as
// "inf". Its sign is dropped.
std::string NonFinite(double v)
{
    if (std::isnan(v))
        return "nan";
    return v < 0 ? "-inf" : "inf";
}

// The digits of the exponent after 'e' as the run-time library writes them: sign and at least
// three digits.
std::string CrtExponent(int exponent)
{
    // An exponent of 6 gives "e+006", -300 gives "e-300".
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
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::scientific, fractionDigits);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const auto e = text.find('e');
    int exponent = 0;
    std::string_view expText = text.substr(e + 1);
    // std::from_chars accepts a minus but no plus; with the plus left in, the exponent would stay
    // 0.
    if (!expText.empty() && expText.front() == '+')
        expText.remove_prefix(1);
    std::from_chars(expText.data(), expText.data() + expText.size(), exponent);
    return {std::string(text.substr(0, e)), exponent};
}

std::string ToFixed(double v, int fractionDigits)
{
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, fractionDigits);
    return std::string(buffer, result.ptr);
}

void StripTrailingZeros(std::string &text, bool keepPoint)
{
    const auto point = text.find('.');
    if (point == std::string::npos)
        return;
    // The point itself is not a zero, so the search cannot run past it: 2.50000 becomes 2.5, and
    // 1.00000 becomes "1." before the point is dropped or kept. A text without a point has
    // returned above, so the zeros of 100 stay.
    const auto last = text.find_last_not_of('0');
    text.erase(last + 1);
    if (!keepPoint && text.back() == '.')
        text.pop_back();
}

} // namespace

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
    // The decimals are what the six digits leave after the whole part: 31.6227766 has exponent 1,
    // so four decimals, 31.6228.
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
    // 0.1 has exponent -1, so e is 0 and it stays fixed; 0.05 gives -1 and turns scientific.
    // 123456789012345 gives 15, the last fixed case.
    const int e = sci.exponent + 1; // position of the point from the first significant digit
    if (e < 0 || e > digits) {
        StripTrailingZeros(sci.mantissa, true);
        return sci.mantissa + CrtExponent(sci.exponent);
    }
    std::string text = ToFixed(v, digits - e);
    // With e at 15 no decimals are left and to_chars writes no point.
    if (text.find('.') == std::string::npos)
        text += '.';
    StripTrailingZeros(text, true);
    return text;
}

} // namespace reference
