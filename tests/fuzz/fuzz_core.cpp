// Feeds any text to the reading and the conversion, from any row and with
// several separator pairs, and checks every written text against the display
// grammar: an optional '-', one to three digits, groups of three behind the
// group separator, the decimal separator and two digits.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "koers/conversion.h"

namespace {

const koers::Separators separatorChoices[] = {
    {".", ","}, {",", "."}, {",", "\xE2\x80\xAF"}, {".", "\xE2\x80\x99"}, {",", " "}, {".", ""}};

bool startsWithDigits(std::string_view text, std::size_t count) {
    if (text.size() < count) return false;
    for (std::size_t i = 0; i < count; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

bool matchesDisplayGrammar(std::string_view text, const koers::Separators& separators) {
    if (text.starts_with('-')) text.remove_prefix(1);
    std::size_t lead = 0;
    while (lead < text.size() && lead < 3 && text[lead] >= '0' && text[lead] <= '9') ++lead;
    if (lead == 0 || (lead > 1 && text[0] == '0')) return false;
    text.remove_prefix(lead);
    while (!separators.group.empty() && text.starts_with(separators.group)) {
        text.remove_prefix(separators.group.size());
        if (!startsWithDigits(text, 3)) return false;
        text.remove_prefix(3);
    }
    if (separators.group.empty())
        while (startsWithDigits(text, 1)) text.remove_prefix(1);
    if (!text.starts_with(separators.decimal)) return false;
    text.remove_prefix(separators.decimal.size());
    return text.size() == 2 && startsWithDigits(text, 2);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const auto& source = koers::currencyTable[data[0] % koers::currencyTable.size()];
    const auto& separators = separatorChoices[(data[0] / 16) % std::size(separatorChoices)];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    const double amount = koers::readAmount(text);
    if (std::isnan(amount)) std::abort();

    const auto writes = koers::convertFromRow(source, koers::enterKey, text, separators);
    if (!writes.empty() && writes.size() != 11) std::abort();
    if (writes.empty() && std::isfinite(amount / source.rate * 1936.27)) std::abort();
    for (const koers::BoxWrite& write : writes) {
        if (write.row == &source) std::abort();
        if (!matchesDisplayGrammar(write.text, separators)) std::abort();
        if (write.text.find("inf") != std::string::npos ||
            write.text.find("nan") != std::string::npos)
            std::abort();
    }
    return 0;
}
