/*
 * Tables of texts and figures hold readAmount and formatAmount to exact results: the first takes
 * the number a text begins with, the second writes a figure with two decimals and grouped
 * thousands. Reading knows the point alone as decimal sign, while writing takes its separators
 * from the caller, point and comma by default. The last test chains the two and shows that a
 * written figure need not read back as itself.
 */
#include "koers/amount.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace koers {
namespace {

struct ReadCase {
    std::string text;
    double expected;
};

TEST(ReadAmount, ReadsTheNumberTheTextBeginsWith) {
    // Space, tab and line feed are skipped even between digits, so "2 50" is 250, but a carriage
    // return or no-break space ends the number. A text that does not start with a number gives 0.
    const ReadCase cases[] = {
        {"", 0.0},
        {"7", 7.0},
        {"12abc", 12.0},
        {"abc12", 0.0},
        {"\u20AC12", 0.0},  // a euro sign in front
        {"-", 0.0},
        {".", 0.0},
        {"-.", 0.0},
        {"  7", 7.0},
        {"2 50", 250.0},
        {"\t1\n2 . 5 ", 12.5},
        {"- 4", -4.0},
        {".5", 0.5},
        {"5.", 5.0},
        {".787564", 0.787564},
        {"1.2.3", 1.2},
        {"12,5", 12.0},
        {"1,936.27", 1.0},
        {"-4", -4.0},
        {"--4", 0.0},
        {"4-2", 4.0},
        {"+4", 0.0},
        {"1e5", 1.0},
        {"0x1A", 0.0},
        {"010", 10.0},
        {"0.1", 0.1},
        {"9007199254740993", 9007199254740992.0},  // nearest double, ties to even
        {"1\u00A05", 1.0},                         // a no-break space ends the number
        {"1\r5", 1.0},
    };
    for (const ReadCase& c : cases)
        EXPECT_EQ(readAmount(c.text), c.expected) << '"' << c.text << '"';
}

TEST(ReadAmount, OutOfRangeGivesInfinityOrZeroAndNeverFails) {
    const std::string nines(400, '9');
    EXPECT_EQ(readAmount(nines), std::numeric_limits<double>::infinity());
    EXPECT_EQ(readAmount("-" + nines), -std::numeric_limits<double>::infinity());
    // This is 10 to the power -401, below the smallest positive double (about 4.9e-324), so it
    // reads as 0.
    const std::string tiny = "0." + std::string(400, '0') + "1";
    EXPECT_EQ(readAmount(tiny), 0.0);
    EXPECT_EQ(readAmount(std::string(400, '0') + "12"), 12.0);
    // The blank is skipped, leaving one number of 401 nines; a reading that stopped there would
    // give 9.
    EXPECT_EQ(readAmount("9 " + nines), std::numeric_limits<double>::infinity());
}

struct FormatCase {
    double figure;
    std::string expected;
};

TEST(FormatAmount, WritesTwoDecimalsGroupedByThousands) {
    // Rounding goes by the double's exact value, not by the decimals typed. A figure that rounds
    // to zero loses its minus: -0.004 gives 0.00, while -0.005 gives -0.01.
    const FormatCase cases[] = {
        {0.0, "0.00"},
        {7.0, "7.00"},
        {0.5, "0.50"},
        {0.004, "0.00"},
        {-4.0, "-4.00"},
        {0.125, "0.13"},  // exact halves go away from zero
        {-0.125, "-0.13"},
        {0.375, "0.38"},
        {2.625, "2.63"},
        {999.995, "1,000.00"},  // the nearest double lies above the half
        {999.999, "1,000.00"},
        {999.875, "999.88"},
        {1023.875, "1,023.88"},
        {99999.875, "99,999.88"},
        {0.015, "0.01"},  // the double lies a hair below the half
        {1936.27, "1,936.27"},
        {1234567.891, "1,234,567.89"},
        {123456.0, "123,456.00"},
        {-1234567.0, "-1,234,567.00"},
        {-0.0, "0.00"},
        {-0.004, "0.00"},
        {-0.005, "-0.01"},
        {4503599627370495.5, "4,503,599,627,370,495.50"},
        {9007199254740992.0, "9,007,199,254,740,992.00"},
    };
    for (const FormatCase& c : cases) EXPECT_EQ(formatAmount(c.figure, {}), c.expected) << c.figure;
}

TEST(FormatAmount, WritesVeryLargeFiguresInFull) {
    const std::string written = formatAmount(1e300, {});
    // 301 digits in 101 groups, then ".00".
    EXPECT_EQ(written.size(), 301u + 100u + 3u);
    EXPECT_EQ(written.substr(0, 8), "1,000,00");
    EXPECT_EQ(written.substr(written.size() - 3), ".00");
    const std::string largest = formatAmount(-std::numeric_limits<double>::max(), {});
    EXPECT_EQ(largest.substr(0, 9), "-179,769,");
}

TEST(FormatAmount, UsesTheGivenSeparatorsWhole) {
    struct Case {
        Separators separators;
        double figure;
        std::string expected;
    };
    // The decimal separator comes first, the thousands separator second. Both are strings because
    // the UTF-8 marks take two or three bytes.
    const Case cases[] = {
        {{",", "."}, 0.5, "0,50"},
        {{",", "."}, 1234567.5, "1.234.567,50"},
        {{",", "\xE2\x80\xAF"}, 1234.5, "1\u202F234,50"},          // narrow no-break space
        {{",", "\xC2\xA0"}, -98765.4321, "-98\u00A0765,43"},       // no-break space
        {{".", "\xE2\x80\x99"}, 1000.0, "1\u2019000.00"},          // right single quote
        {{"\xD9\xAB", "\xD9\xAC"}, 1234.5, "1\u066C234\u066B50"},  // Arabic marks
        {{".", ""}, 1234567.0, "1234567.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatAmount(c.figure, c.separators), c.expected) << c.figure;
}

TEST(AmountText, WrittenFiguresReadBackByTheReadingRuleOnly) {
    const Separators comma{",", "."};
    const Separators space{".", " "};
    EXPECT_EQ(readAmount(formatAmount(0.79, {})), 0.79);
    EXPECT_EQ(readAmount(formatAmount(1936.27, {})), 1.0);
    EXPECT_EQ(readAmount(formatAmount(0.5, comma)), 0.0);
    EXPECT_EQ(readAmount(formatAmount(12.5, comma)), 12.0);
    // The text is 1.234.567,50: its first point counts as the decimal point and its second ends
    // the number.
    EXPECT_EQ(readAmount(formatAmount(1234567.5, comma)), 1.234);
    EXPECT_EQ(readAmount(formatAmount(1234567.5, space)), 1234567.5);
}

}  // namespace
}  // namespace koers
