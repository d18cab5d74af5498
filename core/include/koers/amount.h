#pragma once

#include <string>
#include <string_view>

namespace koers {

// The separators of the user's regional settings, as UTF-8 (a separator may
// be several bytes, such as a no-break space).
struct Separators {
    std::string decimal = ".";
    std::string group = ",";
};

// Reads the number that a box's text begins with. Every space, tab and line
// feed is dropped first; then an optional '-', digits, at most one '.' and
// digits. Stops at the first character it cannot use; no digit gives 0.
// Exponents, "+" and radix prefixes are not read. Reports no error. A number too
// large for a double gives an infinity of its sign, one too small a zero.
double readAmount(std::string_view text);

// Writes a finite figure as "##,##0.00": brought to hundredths from its exact
// binary value, halves away from zero, grouped by thousands after rounding,
// with the given separators; no minus sign on a figure that rounds to zero.
std::string formatAmount(double figure, const Separators& separators);

}  // namespace koers
