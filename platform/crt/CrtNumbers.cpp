#include "crt/CrtNumbers.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <system_error>

namespace crt {
namespace {

bool IsCSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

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

char *WriteNonFinite(char *out, double v)
{
    const std::string_view text = std::isnan(v) ? "nan" : v < 0 ? "-inf" : "inf";
    return std::copy(text.begin(), text.end(), out);
}

// Eight characters at once, the first in the lowest byte of chars.
void StoreEight(char *out, std::uint64_t chars)
{
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(out, &chars, sizeof chars);
    } else {
        for (int i = 0; i < 8; ++i)
            out[i] = static_cast<char>(chars >> (8 * i));
    }
}

// 'e', the sign and at least three digits, as the run-time library writes an exponent. Writes
// eight characters when the exponent has three digits.
char *WriteExponent(char *out, int exponent)
{
    const unsigned magnitude = static_cast<unsigned>(exponent < 0 ? -exponent : exponent);
    if (magnitude > 999) {
        out[0] = 'e';
        out[1] = exponent < 0 ? '-' : '+';
        return std::to_chars(out + 2, out + 14, magnitude).ptr;
    }
    const std::uint64_t chars =
        'e' | std::uint64_t(exponent < 0 ? '-' : '+') << 8 | std::uint64_t('0' + magnitude / 100) << 16 |
        std::uint64_t('0' + magnitude / 10 % 10) << 24 | std::uint64_t('0' + magnitude % 10) << 32;
    StoreEight(out, chars);
    return out + 5;
}

// A magnitude rounded to six significant digits: the first before the point, times ten to the
// exponent. The digit characters are packed into one word, the first in the lowest byte, and the
// two bytes above them hold '0'. count leaves out trailing zeros.
struct SixDigits {
    std::uint64_t chars;
    int count;
    int exponent;
};

constexpr std::uint64_t kZeroChars = 0x3030303030303030; // "00000000"

std::uint64_t SixDigitChars(std::uint32_t n)
{
    static constexpr char kPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                     "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                     "8081828384858687888990919293949596979899";
    const auto pair = [](std::uint32_t twoDigits) {
        return std::uint64_t(static_cast<unsigned char>(kPairs[2 * twoDigits])) |
               std::uint64_t(static_cast<unsigned char>(kPairs[2 * twoDigits + 1])) << 8;
    };
    return pair(n / 10000) | pair(n / 100 % 100) << 16 | pair(n % 100) << 32 | (kZeroChars & 0xffff'0000'0000'0000);
}

int SignificantCount(std::uint32_t sixDigits)
{
    int count = 6;
    while (count > 1 && sixDigits % 10 == 0) {
        sixDigits /= 10;
        --count;
    }
    return count;
}

// Six significant digits as a whole number from 100000 to 999999, times ten to the exponent
// less five.
struct SixDigitNumber {
    std::uint32_t digits;
    int exponent;
};

// The library's correct rounding, for what the quick way leaves undecided.
SixDigitNumber SixDigitsByLibrary(double magnitude)
{
    char text[32];
    const char *end = std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, 5).ptr;
    std::uint32_t n = static_cast<std::uint32_t>(text[0] - '0');
    for (int i = 2; i < 7; ++i)
        n = n * 10 + static_cast<std::uint32_t>(text[i] - '0');
    int exponent = 0;
    std::from_chars(text + 9, end, exponent);
    return {n, text[8] == '-' ? -exponent : exponent};
}

// A normal magnitude between about 1e-17 and 1e27 takes one exact scaling by a power of ten to
// six whole digits. That rounds by at most 1.2e-10, so a fraction further than 1e-9 from a half
// tells the rounding; false when it does not.
bool SixDigitsQuickly(double magnitude, SixDigitNumber &result)
{
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    std::uint64_t bits;
    std::memcpy(&bits, &magnitude, sizeof bits);
    const int binaryExponent = static_cast<int>(bits >> 52) - 1023;
    // floor(binaryExponent * log10(2)): the decimal exponent, or one less than it.
    int exponent = (binaryExponent * 78913) >> 18;
    if (binaryExponent == -1023 || exponent < -17 || exponent > 26)
        return false;
    const auto scaled = [magnitude](int e) {
        const int k = 5 - e;
        return k >= 0 ? magnitude * kPowers[k] : magnitude / kPowers[-k];
    };
    double s = scaled(exponent);
    if (s >= 1e6)
        s = scaled(++exponent);
    auto n = static_cast<std::uint32_t>(s);
    const double fraction = s - n;
    if (std::fabs(fraction - 0.5) < 1e-9)
        return false;
    n += fraction > 0.5 ? 1 : 0;
    if (n >= 1000000) { // 999999.5 and above round to the next power of ten
        n /= 10;
        ++exponent;
    }
    if (n < 100000)
        return false;
    result = {n, exponent};
    return true;
}

SixDigits RoundToSixDigits(double magnitude)
{
    if (magnitude == 0.0)
        return {kZeroChars, 1, 0};
    SixDigitNumber n;
    if (!SixDigitsQuickly(magnitude, n))
        n = SixDigitsByLibrary(magnitude);
    return {SixDigitChars(n.digits), SignificantCount(n.digits), n.exponent};
}

// The digits with the point after the first, then the exponent: "1.5e-005", "1e+006".
char *WriteSixDigitsScientific(char *out, const SixDigits &d)
{
    StoreEight(out, (d.chars & 0xff) | std::uint64_t('.') << 8 | (d.chars & ~std::uint64_t(0xff)) << 8);
    return WriteExponent(out + (d.count > 1 ? d.count + 1 : 1), d.exponent);
}

// The digits with the point in its place, for exponents -4 to 5: "0.000123", "1500", "2.5".
char *WriteSixDigitsFixed(char *out, const SixDigits &d)
{
    if (d.exponent < 0) {
        const int zeros = -d.exponent - 1;
        StoreEight(out, (kZeroChars & ~std::uint64_t(0xff00)) | std::uint64_t('.') << 8);
        StoreEight(out + 2 + zeros, d.chars);
        return out + 2 + zeros + d.count;
    }
    const int whole = d.exponent + 1; // digits before the point, zeros included
    const std::uint64_t head = d.chars & ((std::uint64_t(1) << (8 * whole)) - 1);
    const std::uint64_t tail = d.chars >> (8 * whole);
    StoreEight(out, head | std::uint64_t('.') << (8 * whole) | tail << (8 * whole + 8));
    return out + (d.count > whole ? d.count + 1 : whole);
}

// A magnitude rounded to fifteen significant digits: the first before the point, times ten to
// the exponent, without trailing zeros.
struct FifteenDigits {
    char digits[15];
    int count;
    int exponent;
};

FifteenDigits RoundToFifteenDigits(double magnitude)
{
    char text[40];
    const char *end = std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, 14).ptr;
    FifteenDigits d{};
    d.digits[0] = text[0];
    std::copy(text + 2, text + 16, d.digits + 1);
    d.count = 15;
    while (d.count > 1 && d.digits[d.count - 1] == '0')
        --d.count;
    std::from_chars(text + 18, end, d.exponent);
    if (text[17] == '-')
        d.exponent = -d.exponent;
    return d;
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

double Atof(std::string_view text) { return Strtod(text).value; }

char *FormatGTo(char *out, double v)
{
    if (!std::isfinite(v))
        return WriteNonFinite(out, v);
    if (std::signbit(v))
        *out++ = '-';
    const SixDigits d = RoundToSixDigits(std::fabs(v));
    // The exponent after rounding decides the notation.
    if (d.exponent < -4 || d.exponent >= 6)
        return WriteSixDigitsScientific(out, d);
    return WriteSixDigitsFixed(out, d);
}

std::string FormatG(double v)
{
    char text[kFormatGMaxChars];
    return std::string(text, FormatGTo(text, v));
}

void AppendFormatG(std::string &text, double v)
{
    char number[kFormatGMaxChars];
    text.append(number, FormatGTo(number, v));
}

std::string FormatGcvt15(double v)
{
    if (!std::isfinite(v)) {
        char text[8];
        return std::string(text, WriteNonFinite(text, v));
    }
    if (v == 0.0)
        return "0."; // also for -0, which a number field would not take back
    const FifteenDigits d = RoundToFifteenDigits(std::fabs(v));
    const std::string_view digits(d.digits, static_cast<std::size_t>(d.count));
    std::string text = v < 0 ? "-" : "";
    // The point always shows; fixed while it falls within the digits or just before them.
    if (d.exponent < -1 || d.exponent > 14) {
        text += digits.front();
        text += '.';
        text += digits.substr(1);
        char exponent[16];
        text.append(exponent, WriteExponent(exponent, d.exponent));
    } else if (d.exponent == -1) {
        text += "0.";
        text += digits;
    } else {
        const auto whole = static_cast<std::size_t>(d.exponent) + 1;
        text += digits.substr(0, whole);
        if (digits.size() < whole)
            text.append(whole - digits.size(), '0');
        text += '.';
        if (digits.size() > whole)
            text += digits.substr(whole);
    }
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
