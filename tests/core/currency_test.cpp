/*
 * Holds the currency table to its screen order, names, captions and rates. Rows are reached by
 * position, counted from 1, or by box name, and positionOf leads back from a row to its position.
 * The last test ties each row's initial text to its rate by way of readAmount.
 */
#include "koers/currency.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "koers/amount.h"

namespace koers {
namespace {

TEST(CurrencyTable, RowsRunTopToBottomWithGrdAboveEuro) {
    const std::vector<std::string_view> codes{"NLG", "DEM", "BEF/LUF", "FRF", "ESP", "PTE",
                                              "ITL", "ATS", "FIM",     "IEP", "GRD", "EUR"};
    // Stops here if the sizes differ, before the loop indexes codes by position.
    ASSERT_EQ(currencyTable.size(), codes.size());
    for (int position = 1; position <= 12; ++position) {
        EXPECT_EQ(rowAt(position).code, codes[static_cast<std::size_t>(position - 1)]);
        EXPECT_EQ(positionOf(rowAt(position)), position);
    }
}

TEST(CurrencyTable, BoxNamesFindTheirRowsWhereTheNumbersBreakOrder) {
    struct Case {
        std::string_view box;
        int position;
        std::string_view label;
        std::string_view picture;
    };
    // Numbers cannot be derived from one another: row 11 holds Text12 and Picture12 but Label13,
    // and row 12 holds Text11.
    for (const Case& c :
         {Case{"Text1", 1, "Label1", "Picture1"}, Case{"Text10", 10, "Label10", "Picture10"},
          Case{"Text12", 11, "Label13", "Picture12"}, Case{"Text11", 12, "Label11", "Picture11"}}) {
        const CurrencyRow* row = rowByBoxName(c.box);
        ASSERT_NE(row, nullptr) << c.box;
        EXPECT_EQ(positionOf(*row), c.position) << c.box;
        EXPECT_EQ(row->labelName, c.label) << c.box;
        EXPECT_EQ(row->pictureName, c.picture) << c.box;
    }
    // An unknown name gives null, so callers must check before using the row.
    EXPECT_EQ(rowByBoxName("Text13"), nullptr);
    EXPECT_EQ(rowByBoxName("Label12"), nullptr);
    for (const CurrencyRow& row : currencyTable) EXPECT_NE(row.labelName, "Label12");
    EXPECT_EQ(&euroRow(), rowByBoxName("Text11"));
}

TEST(CurrencyTable, CaptionsAndInitialTextsAreExact) {
    EXPECT_EQ(rowAt(3).caption, "BEF/LUF Belgisch/Luxemburgse frank");
    // No thousands comma here, since readAmount would stop at it and give 1.
    EXPECT_EQ(rowAt(7).initialText, "1936.27");
    EXPECT_EQ(rowAt(10).initialText, ".787564");
    EXPECT_EQ(rowAt(11).caption, "GRD Griekse dragme");
    EXPECT_EQ(rowAt(12).caption, "EUR Euro");
    EXPECT_EQ(rowAt(12).initialText, "1");
}

TEST(CurrencyTable, EachInitialTextReadsAsItsRowsRate) {
    for (const CurrencyRow& row : currencyTable)
        EXPECT_EQ(readAmount(row.initialText), row.rate) << row.code;
}

}  // namespace
}  // namespace koers
