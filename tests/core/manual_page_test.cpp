#include <gtest/gtest.h>

#include <charconv>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "koers/currency.h"

namespace koers {
namespace {

struct ManualRow {
    std::string caption;
    std::string rate;
};

// The rows of the manual page's table of rates (between .TS and .TE, after
// the format line that ends in a full stop): "caption;rate".
std::vector<ManualRow> manualRates(const char* path) {
    std::ifstream page(path);
    std::vector<ManualRow> rows;
    bool inTable = false;
    bool pastFormat = false;
    for (std::string line; std::getline(page, line);) {
        if (line.starts_with(".TS")) {
            inTable = true;
            pastFormat = false;
        } else if (line.starts_with(".TE")) {
            inTable = false;
        } else if (inTable && !pastFormat) {
            pastFormat = line.ends_with(".");
        } else if (inTable) {
            const auto separator = line.find(';');
            rows.push_back({line.substr(0, separator),
                            separator == std::string::npos ? "" : line.substr(separator + 1)});
        }
    }
    return rows;
}

double rateOf(const std::string& text) {
    double rate = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), rate);
    return error == std::errc() && end == text.data() + text.size() ? rate : -1.0;
}

// The manual page tells the user the captions and rates the program converts
// with: every national row, top to bottom, with its own rate.
TEST(ManualPage, ListsEveryNationalRowWithTheProgramsRate) {
    const std::vector<ManualRow> rows = manualRates(KOERS_MANUAL_PAGE);
    ASSERT_EQ(rows.size(), currencyTable.size() - 1) << "rows in " << KOERS_MANUAL_PAGE;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const CurrencyRow& row = currencyTable[i];
        EXPECT_EQ(rows[i].caption, row.caption);
        EXPECT_EQ(rateOf(rows[i].rate), row.rate) << row.code << ": " << rows[i].rate;
    }
}

}  // namespace
}  // namespace koers
