#include "koers/currency.h"

#include <algorithm>

namespace koers {
namespace {

constexpr bool euroRowIsLastAndOnlyRateOne() {
    const CurrencyRow& last = currencyTable.back();
    if (last.code != "EUR" || last.rate != 1.0 || last.boxName != "Text11") return false;
    return std::count_if(currencyTable.begin(), currencyTable.end(),
                         [](const CurrencyRow& row) { return row.rate == 1.0; }) == 1;
}

constexpr bool ratesArePositive() {
    return std::all_of(currencyTable.begin(), currencyTable.end(),
                       [](const CurrencyRow& row) { return row.rate > 0.0; });
}

// Compares each pair of rows once, with j starting after i.
constexpr bool codesAndBoxesAreUnique() {
    for (std::size_t i = 0; i < currencyTable.size(); ++i)
        for (std::size_t j = i + 1; j < currencyTable.size(); ++j)
            if (currencyTable[i].code == currencyTable[j].code ||
                currencyTable[i].boxName == currencyTable[j].boxName)
                return false;
    return true;
}

constexpr bool captionsBeginWithCode() {
    return std::all_of(currencyTable.begin(), currencyTable.end(), [](const CurrencyRow& row) {
        // The size test comes first, so the index after it is in range and some text follows the
        // blank: "EUR Euro" has 8 characters, more than 3 + 1.
        return row.caption.size() > row.code.size() + 1 && row.caption.starts_with(row.code) &&
               row.caption[row.code.size()] == ' ';
    });
}

// The conversion divides by every rate and takes the euro as the one row of
// rate 1; the window's focus order finds its controls' rows by name, as the
// tests find rows by box name (rowByBoxName): a wrong edit of the table must
// not build.
static_assert(euroRowIsLastAndOnlyRateOne());
static_assert(ratesArePositive());
static_assert(codesAndBoxesAreUnique());
static_assert(captionsBeginWithCode());

}  // namespace

const CurrencyRow& rowAt(int position) noexcept {
    return currencyTable[static_cast<std::size_t>(position - 1)];
}

int positionOf(const CurrencyRow& row) noexcept {
    // Works by address, so the row must be a reference into currencyTable; a copy of a row has no
    // valid position. The first row gives 0 + 1 = 1.
    return static_cast<int>(&row - currencyTable.data()) + 1;
}

const CurrencyRow* rowByBoxName(std::string_view boxName) noexcept {
    const auto* found =
        std::find_if(currencyTable.begin(), currencyTable.end(),
                     [&](const CurrencyRow& row) { return row.boxName == boxName; });
    return found == currencyTable.end() ? nullptr : &*found;
}

const CurrencyRow& euroRow() noexcept { return currencyTable.back(); }

}  // namespace koers
