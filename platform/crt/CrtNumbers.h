#pragma once

// The number forms of the C run-time library the programs were written against, as our own
// locale-free code: the same grammar and texts whatever the user's locale says.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace crt {

struct ParsedDouble {
    double value;
    std::size_t consumed; // characters taken, leading white space included; 0 when nothing converts
};

struct ParsedLong {
    long value;
    std::size_t consumed;
    bool overflow; // value is then LONG_MAX or LONG_MIN
};

// strtod: white space, sign, digits with one optional point, optional exponent. No hexadecimal,
// no inf or nan. Out of range gives +-HUGE_VAL, or 0 on underflow.
ParsedDouble Strtod(std::string_view text);

// strtol with base 10.
ParsedLong Strtol(std::string_view text);

// The longest valid number prefix after white space, 0 when there is none.
double Atof(std::string_view text);

// "%g": six significant digits, exponent with a sign and at least three digits (1e+006).
std::string FormatG(double v);

// The room FormatGTo needs: its text is at most 13 characters ("-1.23457e-308"), but it may
// write a few characters past the end it returns.
inline constexpr std::size_t kFormatGMaxChars = 20;

// FormatG written at out, which has room for kFormatGMaxChars; returns the end of the text.
char *FormatGTo(char *out, double v);

// FormatG added to the end of text.
void AppendFormatG(std::string &text, double v);

// The 15-digit general form of gcvt; a whole number keeps its point (1., 5.e-002).
std::string FormatGcvt15(double v);

// "%d"
std::string FormatD(long v);

// The field rules of numeric edit fields: leading and trailing blanks and tabs allowed, nothing
// else left over, and a value of 0 only when the text starts with the digit 0.
std::optional<double> NumberFieldValue(std::string_view text);
// As a number field, but a decimal integer that fits in 16 bits.
std::optional<int> IntegerFieldValue(std::string_view text);

// The text converts as a number to its very end (leading white space allowed, trailing not);
// an empty text counts as 0.
std::optional<double> CompleteNumber(std::string_view text);

} // namespace crt
