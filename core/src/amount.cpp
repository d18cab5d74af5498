#include "koers/amount.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace koers {
namespace {

constexpr bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }

// An exact tie at the hundredths is a figure of the form odd / 8: only then
// does the exact binary value end in a 5 at the third decimal.
bool isHalfCent(double magnitude) {
    const double eighths = magnitude * 8.0;
    return std::isfinite(eighths) && std::floor(eighths) == eighths && std::fmod(eighths, 2.0) == 1.0;
}

}  // namespace

double readAmount(std::string_view text) {
    // Find the run of characters that spell the number, blanks passed over.
    std::size_t begin = 0;
    while (begin < text.size() && isBlank(text[begin])) ++begin;
    std::size_t end = begin;
    bool blankInside = false;
    bool sawPoint = false;
    bool sawDigit = false;
    bool wholeNonZero = false;
    for (std::size_t i = begin; i < text.size(); ++i) {
        const char c = text[i];
        if (isBlank(c)) {
            blankInside = true;
            continue;
        }
        if (c == '-' && i == begin) {
        } else if (isDigit(c)) {
            sawDigit = true;
            wholeNonZero = wholeNonZero || (!sawPoint && c != '0');
        } else if (c == '.' && !sawPoint) {
            sawPoint = true;
        } else {
            break;
        }
        end = i + 1;
    }
    if (!sawDigit) return 0.0;

    const bool negative = text[begin] == '-';
    std::string joined;
    std::string_view number = text.substr(begin, end - begin);
    if (blankInside) {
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
        value = wholeNonZero ? std::numeric_limits<double>::infinity() : 0.0;
        return negative ? -value : value;
    }
    return value;
}

std::string formatAmount(double figure, const Separators& separators) {
    // Room for the largest double's 309 whole digits, the point, three
    // decimals and a carry digit in front.
    std::array<char, 320> digits{};
    char* const first = digits.data() + 1;
    const double magnitude = std::fabs(figure);
    const bool tie = isHalfCent(magnitude);
    // to_chars rounds the exact value correctly but sends ties to even; a tie
    // is written exactly with three decimals and rounded up by hand.
    auto [last, ec] = std::to_chars(first, digits.data() + digits.size(), magnitude,
                                    std::chars_format::fixed, tie ? 3 : 2);
    if (ec != std::errc{}) return {};
    char* start = first;
    if (tie) {
        --last;  // the 5
        char* p = last - 1;
        for (;; --p) {
            if (p < first) {
                *p = '1';
                start = p;
                break;
            }
            if (*p == '.') continue;
            if (*p != '9') {
                ++*p;
                break;
            }
            *p = '0';
        }
    }

    const std::string_view written(start, static_cast<std::size_t>(last - start));
    const std::size_t point = written.size() - 3;
    const std::string_view whole = written.substr(0, point);
    const std::string_view cents = written.substr(point + 1);
    const bool isZero = whole == "0" && cents == "00";

    std::string out;
    const std::size_t groups = (whole.size() - 1) / 3;
    out.reserve(1 + whole.size() + groups * separators.group.size() + separators.decimal.size() + 2);
    if (std::signbit(figure) && !isZero) out.push_back('-');
    std::size_t lead = whole.size() - groups * 3;
    out.append(whole.substr(0, lead));
    for (std::size_t i = lead; i < whole.size(); i += 3) {
        out.append(separators.group);
        out.append(whole.substr(i, 3));
    }
    out.append(separators.decimal);
    out.append(cents);
    return out;
}

}  // namespace koers
