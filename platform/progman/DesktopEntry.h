#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace progman {

// A value of type string or localestring in a desktop entry: backslash, newline, tab and
// carriage return escaped, a leading blank written as \s, so that no value can start a new line
// or key.
std::string EscapeValue(std::string_view value);

// An Exec line that runs argv[0] with the other arguments literally: every argument in double
// quotes with '"', '`', '$' and '\' escaped, '%' doubled (no field codes), then escaped as a
// string value.
std::string ExecLine(const std::vector<std::string> &argv);

// What ExecLine's value means, for checks: unescape the string value and split the quoted
// arguments back into argv; an empty vector when the value is not valid Exec syntax.
std::vector<std::string> ParseExecLine(std::string_view value);

// The XML text of a menu file's element content: '&', '<', '>', '"', '\'' escaped.
std::string EscapeXml(std::string_view text);

} // namespace progman
