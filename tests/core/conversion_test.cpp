/*
 * Enter in one currency's box turns its amount into euro and from there into the eleven other
 * currencies, and these tests fix the texts, their order and the cases where nothing is written.
 * One form of convertFromRow takes the source text and returns the list of writes; the other reads
 * and fills the boxes itself through AmountBoxes. PlainBoxes stands behind that second form and
 * records its reads and writes, so a test can tell an untouched box from one rewritten with the
 * same text.
 */
#include "koers/conversion.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace koers {
namespace {

// The rates written with two decimals: what every other box shows after
// Enter in a box that still holds its initial text (a euro figure of 1).
const std::array<std::string_view, 12> ratesWritten{"2.20",   "1.96",   "40.34",    "6.56",
                                                    "166.39", "200.48", "1,936.27", "13.76",
                                                    "5.95",   "0.79",   "340.75",   "1.00"};

// The views refer to the names held by the rows, not to the writes, so they stay valid after a
// temporary list is gone.
std::vector<std::string_view> boxOrder(const std::vector<BoxWrite>& writes) {
    std::vector<std::string_view> boxes;
    for (const BoxWrite& write : writes) boxes.push_back(write.row->boxName);
    return boxes;
}

// A row without a write gives a text that no amount can equal, so a missing write shows up as a
// plain mismatch.
std::string textFor(const std::vector<BoxWrite>& writes, std::string_view code) {
    for (const BoxWrite& write : writes)
        if (write.row->code == code) return write.text;
    return "(not written)";
}

TEST(ConvertFromRow, EnterOnAnInitialTextWritesEveryOtherRateFromTopToBottom) {
    for (const CurrencyRow& source : currencyTable) {
        // Each initial text is its row's own rate, so it is worth one euro and the other boxes
        // show their rates: 1936.27 in the lire box gives 0.79 in the IEP box.
        const auto writes = convertFromRow(source, enterKey, source.initialText, {});
        ASSERT_EQ(writes.size(), 11u) << source.code;
        // Counts writes while position counts rows; past the source row they differ by one more,
        // so with source row 3 writes[2] belongs to row 4.
        std::size_t next = 0;
        for (int position = 1; position <= 12; ++position) {
            if (positionOf(source) == position) continue;
            // Addresses are compared, so a write must point at the table's own row and not at a
            // copy.
            EXPECT_EQ(writes[next].row, &rowAt(position)) << source.code;
            EXPECT_EQ(writes[next].text, ratesWritten[static_cast<std::size_t>(position - 1)])
                << source.code << " -> " << rowAt(position).code;
            ++next;
        }
    }
}

TEST(ConvertFromRow, GrdAndEuroRowsAreWrittenInScreenOrder) {
    // Text12 stands on row 11, above Text11 on row 12, so sorting by box number would give the
    // wrong order for other sources.
    const auto fromGrd = convertFromRow(*rowByBoxName("Text12"), enterKey, "1", {});
    EXPECT_EQ(boxOrder(fromGrd),
              (std::vector<std::string_view>{"Text1", "Text2", "Text3", "Text4", "Text5", "Text6",
                                             "Text7", "Text8", "Text9", "Text10", "Text11"}));
    const auto fromEuro = convertFromRow(euroRow(), enterKey, "1", {});
    EXPECT_EQ(boxOrder(fromEuro),
              (std::vector<std::string_view>{"Text1", "Text2", "Text3", "Text4", "Text5", "Text6",
                                             "Text7", "Text8", "Text9", "Text10", "Text12"}));
    EXPECT_EQ(textFor(fromEuro, "GRD"), "340.75");
}

TEST(ConvertFromRow, AmountsGoThroughTheUnroundedEuroFigure) {
    struct Case {
        std::string_view sourceBox;
        std::string_view text;
        std::string_view code;
        std::string_view expected;
    };
    // The euro figure must not be rounded on the way. 100 in Text2 shows as 51.13 euro, and 51.13
    // * 1936.27 would give 99,001.49 lire, but 98,999.91 is expected.
    const Case cases[] = {
        {"Text1", "1", "EUR", "0.45"},
        {"Text1", "1", "DEM", "0.89"},
        {"Text1", "1", "FRF", "2.98"},
        {"Text1", "1", "ATS", "6.24"},
        {"Text1", "1", "FIM", "2.70"},
        {"Text1", "1", "IEP", "0.36"},
        {"Text1", "-1", "EUR", "-0.45"},
        {"Text1", "-1", "DEM", "-0.89"},
        {"Text1", "-1", "FRF", "-2.98"},
        {"Text1", "-1", "ATS", "-6.24"},
        {"Text1", "-1", "FIM", "-2.70"},
        {"Text1", "-1", "IEP", "-0.36"},
        {"Text2", "100", "EUR", "51.13"},
        {"Text2", "100", "NLG", "112.67"},
        {"Text2", "100", "ITL", "98,999.91"},
        // 0.79, as the IEP box shows after Enter in the euro box holding 1.
        {"Text10", "0.79", "NLG", "2.21"},
        {"Text10", "0.79", "EUR", "1.00"},
        {"Text7", "1,936.27", "EUR", "0.00"},  // the comma ends the reading at 1
        {"Text3", "", "NLG", "0.00"},
        {"Text3", "abc", "EUR", "0.00"},
        {"Text11", "1000000", "ITL", "1,936,270,000.00"},
    };
    for (const Case& c : cases) {
        const auto writes = convertFromRow(*rowByBoxName(c.sourceBox), enterKey, c.text, {});
        EXPECT_EQ(textFor(writes, c.code), c.expected) << c.sourceBox << " " << c.text;
    }
}

TEST(ConvertFromRow, WrittenTextsUseTheSeparatorsAndMayExceedTheTypingLimit) {
    // Eighteen nines read as the double 1e18.
    const auto writes = convertFromRow(euroRow(), enterKey, "999999999999999999", {",", "."});
    // Near 1.9e21 neighbouring doubles lie 262,144 apart, so the product is not a round number;
    // its exact digits are written, down to the 65.536 at the end.
    EXPECT_EQ(textFor(writes, "ITL"), "1.936.270.000.000.000.065.536,00");
    EXPECT_EQ(textFor(writes, "IEP"), "787.564.000.000.000.000,00");
}

TEST(ConvertFromRow, KeysOtherThanEnterWriteNothing) {
    // Line feed (10) does not count as Enter. The text "1" would convert, so an empty result is
    // due to the key alone.
    const std::uint16_t keys[] = {0, 8, 10, 27, '1', 'a', 0x20AC, 0xFFFF};
    for (std::uint16_t key : keys)
        EXPECT_TRUE(convertFromRow(rowAt(1), key, "1", {}).empty()) << key;
}

TEST(ConvertFromRow, AmountsBeyondTheDoubleRangeWriteNothing) {
    const std::string nines(400, '9');
    // 1e305 euro times 1936.27 is about 1.9e308, past the largest double (about 1.8e308). That one
    // target holds back all eleven writes.
    const std::string large = "1" + std::string(305, '0');  // finite, but not in lire
    for (const auto& [box, text] : {std::pair{"Text1", nines}, std::pair{"Text11", "-" + nines},
                                    std::pair{"Text11", large}, std::pair{"Text10", large}})
        EXPECT_TRUE(convertFromRow(*rowByBoxName(box), enterKey, text, {}).empty()) << box;
    // From the lire box the same amount is first divided by 1936.27, and lire is not a target, so
    // every result stays finite.
    EXPECT_EQ(convertFromRow(rowAt(7), enterKey, large, {}).size(), 11u);
}

// Twelve plain texts standing in for the window's amount boxes.
class PlainBoxes : public AmountBoxes {
public:
    PlainBoxes() {
        for (const CurrencyRow& row : currencyTable)
            texts[static_cast<std::size_t>(positionOf(row) - 1)] = std::string(row.initialText);
    }
    std::string text(const CurrencyRow& row) const override {
        // Counted even though the method is const, hence the mutable counter.
        ++reads;
        return texts[index(row)];
    }
    void replaceText(const CurrencyRow& row, const std::string& text) override {
        texts[index(row)] = text;
        written.push_back(row.boxName);
    }
    // Gives a test direct access without touching reads or written. The name must be that of an
    // existing box, since the lookup's pointer is dereferenced unchecked.
    std::string& at(std::string_view box) { return texts[index(*rowByBoxName(box))]; }

    std::array<std::string, 12> texts;
    mutable int reads = 0;
    std::vector<std::string_view> written;

private:
    // Positions run from 1 to 12, the array from 0 to 11.
    static std::size_t index(const CurrencyRow& row) {
        return static_cast<std::size_t>(positionOf(row) - 1);
    }
};

TEST(ConvertFromRowOnBoxes, OtherKeysReadNoBoxAndWriteNone) {
    PlainBoxes boxes;
    const auto before = boxes.texts;
    const std::uint16_t keys[] = {8, '5', 'x'};
    for (std::uint16_t key : keys) convertFromRow(rowAt(2), key, boxes, {});
    // The key has to be checked before the source text is fetched.
    EXPECT_EQ(boxes.reads, 0);
    EXPECT_EQ(boxes.texts, before);
}

TEST(ConvertFromRowOnBoxes, EnterReadsTheSourceOnceAndKeepsItsText) {
    PlainBoxes boxes;
    boxes.at("Text5") = "  12abc";
    convertFromRow(*rowByBoxName("Text5"), enterKey, boxes, {});
    EXPECT_EQ(boxes.reads, 1);
    EXPECT_EQ(boxes.written.size(), 11u);
    EXPECT_EQ(boxes.at("Text5"), "  12abc");
    // The text reads as 12, and 12 / 166.39 is about 0.07 euro. The source box keeps its blanks
    // and letters instead of becoming 12.00.
    EXPECT_EQ(boxes.at("Text11"), "0.07");
    const auto afterFirst = boxes.texts;
    convertFromRow(*rowByBoxName("Text5"), enterKey, boxes, {});
    EXPECT_EQ(boxes.texts, afterFirst);
}

TEST(ConvertFromRowOnBoxes, AChainStartsFromWhatTheSourceBoxShows) {
    PlainBoxes boxes;
    convertFromRow(euroRow(), enterKey, boxes, {});
    EXPECT_EQ(boxes.at("Text1"), "2.20");
    EXPECT_EQ(boxes.at("Text10"), "0.79");
    convertFromRow(*rowByBoxName("Text10"), enterKey, boxes, {});
    // The second Enter starts from the rounded 0.79 now shown, not from .787564, so 2.20 becomes
    // 2.21.
    EXPECT_EQ(boxes.at("Text1"), "2.21");
    EXPECT_EQ(boxes.at("Text11"), "1.00");
    EXPECT_EQ(boxes.at("Text10"), "0.79");
}

TEST(ConvertFromRowOnBoxes, AnAmountBeyondRangeLeavesEveryBoxAsItWas) {
    PlainBoxes boxes;
    boxes.at("Text1") = std::string(400, '9');
    const auto before = boxes.texts;
    convertFromRow(rowAt(1), enterKey, boxes, {});
    EXPECT_EQ(boxes.texts, before);
    // Catches a write that puts back the same text, which comparing the texts would miss.
    EXPECT_TRUE(boxes.written.empty());
}

}  // namespace
}  // namespace koers
