#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "koers/amount.h"
#include "koers/currency.h"

namespace koers {

inline constexpr std::uint16_t enterKey = 13;

struct BoxWrite {
    const CurrencyRow* row;
    std::string text;

    bool operator==(const BoxWrite&) const = default;
};

// What Enter in the source row's box does, as the eleven writes to the other
// boxes in the order they are made: top to bottom, the source row skipped.
// A key other than Enter gives no writes. Where the amount, the euro figure or
// any row's amount is not finite, it also gives no writes: every box keeps
// its text.
std::vector<BoxWrite> convertFromRow(const CurrencyRow& source, std::uint16_t key,
                                     std::string_view sourceText, const Separators& separators);

// The twelve amount boxes as the conversion sees them.
class AmountBoxes {
public:
    virtual std::string text(const CurrencyRow& row) const = 0;
    virtual void replaceText(const CurrencyRow& row, const std::string& text) = 0;

protected:
    ~AmountBoxes() = default;
};

// The form the window calls from a box's character notification. On any key
// but Enter it reads no box and writes none; on Enter it reads the source box
// once and then writes the others in order.
void convertFromRow(const CurrencyRow& source, std::uint16_t key, AmountBoxes& boxes,
                    const Separators& separators);

}  // namespace koers
