#include "koers/conversion.h"

#include <cmath>

namespace koers {

std::vector<BoxWrite> convertFromRow(const CurrencyRow& source, std::uint16_t key,
                                     std::string_view sourceText, const Separators& separators) {
    if (key != enterKey) return {};
    const double euroFigure = readAmount(sourceText) / source.rate;
    if (!std::isfinite(euroFigure)) return {};

    std::vector<BoxWrite> writes;
    writes.reserve(currencyTable.size() - 1);
    for (const CurrencyRow& row : currencyTable) {
        if (row.boxName == source.boxName) continue;
        // Every amount comes from the unrounded euro figure; the euro row's
        // rate is exactly 1, so it gets the euro figure itself.
        const double amount = euroFigure * row.rate;
        if (!std::isfinite(amount)) return {};
        writes.push_back({&row, formatAmount(amount, separators)});
    }
    return writes;
}

void convertFromRow(const CurrencyRow& source, std::uint16_t key, AmountBoxes& boxes,
                    const Separators& separators) {
    if (key != enterKey) return;
    for (const BoxWrite& write : convertFromRow(source, key, boxes.text(source), separators))
        boxes.replaceText(*write.row, write.text);
}

}  // namespace koers
