#include "koers/amount.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace koers {
namespace {

constexpr bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }

// An exact tie at the hundredths is a figure of the form odd / 8: a double is
// m * 2^e, and 200 times it, 25 * m * 2^(e+3), is an odd whole number only
// where m * 2^(e+3) is one. Only then does the exact value end in a 5 at the
// third decimal.
bool isHalfCent(double magnitude) {
    const double eighths = magnitude * 8.0;
    return std::isfinite(eighths) && std::floor(eighths) == eighths &&
           std::fmod(eighths, 2.0) == 1.0;
}

// Where the number's characters stand in a text, blanks passed over.
struct NumberRun {
    std::size_t begin = 0;
    std::size_t end = 0;
    bool blankInside = false;
    bool sawDigit = false;
    bool wholeNonZero = false;
};

NumberRun findNumber(std::string_view text) {
    NumberRun run;
    while (run.begin < text.size() && isBlank(text[run.begin])) ++run.begin;
    run.end = run.begin;
    bool sawPoint = false;
    for (std::size_t i = run.begin; i < text.size(); ++i) {
        const char c = text[i];
        if (isBlank(c)) {
            run.blankInside = true;
            continue;
        }
        const bool sign = c == '-' && i == run.begin;
        const bool point = c == '.' && !sawPoint;
        if (!sign && !point && !isDigit(c)) break;
        sawPoint = sawPoint || point;
        run.sawDigit = run.sawDigit || isDigit(c);
        run.wholeNonZero = run.wholeNonZero || (isDigit(c) && c != '0' && !sawPoint);
        run.end = i + 1;
    }
    return run;
}

}  // namespace

double readAmount(std::string_view text) {
    const NumberRun run = findNumber(text);
    if (!run.sawDigit) return 0.0;

    const bool negative = text[run.begin] == '-';
    std::string joined;
    std::string_view number = text.substr(run.begin, run.end - run.begin);
    if (run.blankInside) {
        joined.reserve(number.size());
        for (char c : number)
            if (!isBlank(c)) joined.push_back(c);
        number = joined;
    }

    double value = 0.0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value,
                                        std::chars_format::fixed);
    if (result.ec == std::errc::result_out_of_range) {
        // Too large only where the whole part holds a nonzero digit.
        value = run.wholeNonZero ? std::numeric_limits<double>::infinity() : 0.0;
        return negative ? -value : value;
    }
    return value;
}

namespace {

// Below this magnitude the figure in cents, plus or minus a half, is held
// exactly by a double, so the rounding can be settled with two fused
// multiply-adds instead of a full decimal expansion.
constexpr double exactCentsLimit = 0x1p52 / 100.0;

// The magnitude brought to whole cents, halves up, from its exact value.
std::uint64_t roundToCents(double magnitude) {
    double cents = std::floor(magnitude * 100.0 + 0.5);
    // The sign of a correctly rounded fma is the sign of the exact difference.
    if (std::fma(magnitude, 100.0, -(cents - 0.5)) < 0.0)
        cents -= 1.0;
    else if (std::fma(magnitude, 100.0, -(cents + 0.5)) >= 0.0)
        cents += 1.0;
    return static_cast<std::uint64_t>(cents);
}

// The whole digits and the two decimals of the magnitude, rounded; written
// into a buffer that outlives the views.
struct Rounded {
    std::string_view whole;
    std::string_view cents;
};

// Room for the largest double's 309 whole digits, the point and two decimals
// (a tie, written with three, is below 2^50 and has at most 16 whole digits).
using DigitBuffer = std::array<char, 312>;

Rounded roundMagnitude(double magnitude, DigitBuffer& digits) {
    char* const first = digits.data();
    char* const limit = digits.data() + digits.size();
    if (magnitude < exactCentsLimit) {
        const std::uint64_t cents = roundToCents(magnitude);
        char* end = std::to_chars(first, limit - 2, cents / 100).ptr;  // room for the cents
        const auto fraction = static_cast<char>(cents % 100);
        end[0] = static_cast<char>('0' + fraction / 10);
        end[1] = static_cast<char>('0' + fraction % 10);
        return {{first, static_cast<std::size_t>(end - first)}, {end, 2}};
    }
    // to_chars rounds the exact value correctly but sends ties to even; a tie
    // is written exactly with three decimals and rounded up by hand. Being an
    // odd number of eighths, it ends in .125, .375, .625 or .875: the digit
    // before the 5 is a 2 or a 7, so rounding up never carries.
    const bool tie = isHalfCent(magnitude);
    char* last = std::to_chars(first, limit, magnitude, std::chars_format::fixed, tie ? 3 : 2).ptr;
    if (tie) {
        --last;  // the 5
        ++last[-1];
    }
    const auto point = static_cast<std::size_t>(last - first) - 3;
    return {{first, point}, {first + point + 1, 2}};
}

}  // namespace

std::string formatAmount(double figure, const Separators& separators) {
    DigitBuffer digits;
    const auto [whole, cents] = roundMagnitude(std::fabs(figure), digits);
    const bool isZero = whole == "0" && cents == "00";
    const bool minus = std::signbit(figure) && !isZero;

    const std::size_t groups = (whole.size() - 1) / 3;
    std::string out((minus ? 1U : 0U) + whole.size() + groups * separators.group.size() +
                        separators.decimal.size() + 2,
                    '\0');
    char* p = out.data();
    if (minus) *p++ = '-';
    const std::size_t lead = whole.size() - groups * 3;
    p = std::copy_n(whole.data(), lead, p);
    for (std::size_t i = lead; i < whole.size(); i += 3) {
        p = std::copy(separators.group.begin(), separators.group.end(), p);
        p = std::copy_n(whole.data() + i, 3, p);
    }
    p = std::copy(separators.decimal.begin(), separators.decimal.end(), p);
    std::copy_n(cents.data(), 2, p);
    return out;
}

}  // namespace koers
