#pragma once

// The number forms built the plain way, from two library conversions and a few strings each:
// slow, but simple enough to trust, so the fast forms are checked against them.

#include <string>

namespace reference {

std::string FormatG(double v);
std::string FormatGcvt15(double v);

} // namespace reference
