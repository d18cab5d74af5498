// formatAmount against an exact decimal expansion of the double, worked out
// with schoolbook arithmetic on digit strings: no printf, no to_chars.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "koers/amount.h"

namespace koers {
namespace {

// Digits, most significant first, times a small factor.
void multiply(std::vector<int>& digits, int factor) {
    int carry = 0;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        const int product = *it * factor + carry;
        *it = product % 10;
        carry = product / 10;
    }
    for (; carry > 0; carry /= 10) digits.insert(digits.begin(), carry % 10);
}

// The exact value of a finite, non-negative double as whole and fraction digits.
struct Exact {
    std::string whole;
    std::string fraction;
};

Exact exactDecimal(double magnitude) {
    int exponent = 0;
    const double mantissa = std::frexp(magnitude, &exponent);
    auto integer = static_cast<std::uint64_t>(std::ldexp(mantissa, 53));
    exponent -= 53;
    std::vector<int> digits;
    for (; integer > 0; integer /= 10)
        digits.insert(digits.begin(), static_cast<int>(integer % 10));
    if (digits.empty()) digits.push_back(0);
    std::size_t fractionDigits = 0;
    if (exponent >= 0) {
        for (int i = 0; i < exponent; ++i) multiply(digits, 2);
    } else {
        // m / 2^k == m * 5^k / 10^k
        for (int i = 0; i < -exponent; ++i) multiply(digits, 5);
        fractionDigits = static_cast<std::size_t>(-exponent);
    }
    while (digits.size() <= fractionDigits) digits.insert(digits.begin(), 0);
    std::string all;
    for (int d : digits) all.push_back(static_cast<char>('0' + d));
    Exact exact{all.substr(0, all.size() - fractionDigits),
                all.substr(all.size() - fractionDigits)};
    exact.whole.erase(0, std::min(exact.whole.find_first_not_of('0'), exact.whole.size() - 1));
    return exact;
}

std::string oracle(double figure) {
    Exact exact = exactDecimal(std::fabs(figure));
    exact.fraction.resize(std::max<std::size_t>(exact.fraction.size(), 3), '0');
    std::string cents = exact.whole + exact.fraction.substr(0, 2);
    if (exact.fraction[2] >= '5') {  // at or past the half: up, away from zero
        std::size_t i = cents.size();
        while (i > 0 && cents[i - 1] == '9') cents[--i] = '0';
        if (i == 0)
            cents.insert(cents.begin(), '1');
        else
            ++cents[i - 1];
    }
    const std::string whole = cents.substr(0, cents.size() - 2);
    std::string grouped;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0) grouped.push_back(',');
        grouped.push_back(whole[i]);
    }
    const bool zero = cents.find_first_not_of('0') == std::string::npos;
    return (std::signbit(figure) && !zero ? "-" : "") + grouped + "." +
           cents.substr(cents.size() - 2);
}

TEST(FormatAmountOracle, MatchesExactRoundingOverManyMagnitudesAndBothSigns) {
    std::mt19937_64 random(20261220);
    std::uniform_real_distribution<double> decade(-6.0, 22.0);
    std::uniform_int_distribution<std::int64_t> eighths(0, std::int64_t{1} << 50);
    std::bernoulli_distribution negative(0.5);
    for (int i = 0; i < 20000; ++i) {
        double figure = std::pow(10.0, decade(random));
        switch (i % 4) {
        case 1:  // an exact half, or its neighbours a hair away
            figure = static_cast<double>(2 * eighths(random) + 1) / 8.0;
            break;
        case 2:
            figure = std::nextafter(static_cast<double>(2 * eighths(random) + 1) / 8.0, 0.0);
            break;
        case 3:  // decimals ending in 5 at the third place, as typed
            figure = static_cast<double>(eighths(random) * 10 + 5) / 1000.0;
            break;
        default: break;
        }
        if (negative(random)) figure = -figure;
        ASSERT_EQ(formatAmount(figure, {}), oracle(figure)) << std::hexfloat << figure;
    }
}

// An exact tie at the hundredths is an odd number of eighths, so its third
// decimal is a 5 behind a 2 or a 7. Half of these lie past the exact-cents
// shortcut (2^49 eighths and up, to the last tie a double holds below 2^50),
// half spread over every smaller magnitude.
TEST(FormatAmountOracle, ExactTiesGoAwayFromZeroAtEveryMagnitude) {
    std::mt19937_64 random(20261221);
    std::uniform_int_distribution<std::int64_t> large(std::int64_t{1} << 49,
                                                      (std::int64_t{1} << 53) - 1);
    std::uniform_int_distribution<int> bits(1, 52);
    std::bernoulli_distribution negative(0.5);
    for (int i = 0; i < 20000; ++i) {
        const std::int64_t eighths =
            (i % 2 == 0 ? large(random)
                        : static_cast<std::int64_t>(random() >> (64 - bits(random)))) |
            1;
        double figure = static_cast<double>(eighths) / 8.0;
        if (negative(random)) figure = -figure;
        ASSERT_EQ(formatAmount(figure, {}), oracle(figure)) << std::hexfloat << figure;
    }
}

}  // namespace
}  // namespace koers
