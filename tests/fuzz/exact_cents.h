// What the writer must produce for a figure, worked out apart from it: the
// exact value of the double, taken from its integer mantissa and power of two,
// brought to whole cents with halves away from zero. Only integer arithmetic
// is used, so no floating-point rounding can hide a wrong digit.
#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace koers::fuzz {

struct Cents {
    bool negative = false;
    std::string whole;  // decimal digits, no leading zeros, "0" for none
    std::string cents;  // two decimal digits

    bool operator==(const Cents&) const = default;
};

// The decimal digits of mantissa * 2^exponent, for exponent >= 0. The number
// is held in base 10^9, least significant limb first; a limb times 2^29 plus
// a carry stays below 2^64.
inline std::string wholeTimesPowerOfTwo(std::uint64_t mantissa, int exponent) {
    constexpr std::uint64_t base = 1'000'000'000;
    std::vector<std::uint64_t> limbs;
    for (; mantissa > 0; mantissa /= base) limbs.push_back(mantissa % base);
    while (exponent > 0) {
        const int step = exponent < 29 ? exponent : 29;
        exponent -= step;
        std::uint64_t carry = 0;
        for (std::uint64_t& limb : limbs) {
            const std::uint64_t product = (limb << step) + carry;
            limb = product % base;
            carry = product / base;
        }
        for (; carry > 0; carry /= base) limbs.push_back(carry % base);
    }
    if (limbs.empty()) return "0";
    std::string digits = std::to_string(limbs.back());
    for (auto limb = limbs.rbegin() + 1; limb != limbs.rend(); ++limb) {
        const std::string part = std::to_string(*limb);
        digits.append(9 - part.size(), '0').append(part);
    }
    return digits;
}

// Precondition: figure is finite.
inline Cents exactCents(double figure) {
    const auto bits = std::bit_cast<std::uint64_t>(figure);
    const bool signBit = (bits >> 63) != 0;
    const int field = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    int exponent = -1074;  // value = mantissa * 2^exponent
    if (field != 0) {
        mantissa |= std::uint64_t{1} << 52;
        exponent = field - 1075;
    }

    Cents result;
    if (exponent >= 0) {
        result.whole = wholeTimesPowerOfTwo(mantissa, exponent);
        result.cents = "00";
    } else {
        // Cents = mantissa * 100 / 2^shift; mantissa * 100 < 2^60, so from a
        // shift of 62 on the value is below a quarter cent and rounds to 0.
        const int shift = -exponent;
        const std::uint64_t scaled = mantissa * 100;
        std::uint64_t cents = 0;
        if (shift < 62) {
            cents = scaled >> shift;
            const std::uint64_t rest = scaled - (cents << shift);
            if (2 * rest >= std::uint64_t{1} << shift) ++cents;  // at or past the half
        }
        result.whole = std::to_string(cents / 100);
        result.cents = {static_cast<char>('0' + cents % 100 / 10),
                        static_cast<char>('0' + cents % 10)};
    }
    result.negative = signBit && (result.whole != "0" || result.cents != "00");
    return result;
}

}  // namespace koers::fuzz
