// The core must not look at the C or C++ global locale: the window hands it
// the separators, and the reading knows the point alone.
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <locale>
#include <string>

#include "koers/amount.h"
#include "koers/conversion.h"

namespace koers {
namespace {

struct OddPunctuation : std::numpunct<char> {
    char do_decimal_point() const override { return '?'; }
    char do_thousands_sep() const override { return '~'; }
    std::string do_grouping() const override { return "\1"; }
};

// Puts both global locales back, however a test ends.
class GlobalLocale : public ::testing::Test {
protected:
    void TearDown() override {
        std::setlocale(LC_ALL, "C");
        std::locale::global(previous_);
    }

private:
    std::locale previous_;
};

// What the core gives under the classic locales, whatever is in force.
void expectClassicResults() {
    EXPECT_EQ(readAmount("1234.5"), 1234.5);
    EXPECT_EQ(readAmount("12,5"), 12.0);
    EXPECT_EQ(formatAmount(1234567.125, {}), "1,234,567.13");
    EXPECT_EQ(formatAmount(-0.5, {",", "."}), "-0,50");
    const auto writes = convertFromRow(euroRow(), enterKey, "1", {});
    ASSERT_EQ(writes.size(), 11u);
    EXPECT_EQ(writes[6].text, "1,936.27");
    EXPECT_EQ(writes[9].text, "0.79");
}

TEST_F(GlobalLocale, OddCppPunctuationChangesNothing) {
    std::locale::global(std::locale(std::locale::classic(), new OddPunctuation));
    expectClassicResults();
}

TEST_F(GlobalLocale, CLocaleWithADecimalCommaChangesNothing) {
    // The names of Linux, then those that the Windows C runtime takes.
    const char* const names[] = {"de_DE.UTF-8",         "fr_FR.UTF-8",
                                 "nl_NL.UTF-8",         "Dutch_Netherlands.1252",
                                 "German_Germany.1252", "French_France.1252"};
    const char* found = nullptr;
    for (const char* name : names) {
        if (std::setlocale(LC_ALL, name) != nullptr &&
            std::strcmp(std::localeconv()->decimal_point, ",") == 0) {
            found = name;
            break;
        }
    }
#if defined(_WIN32)
    // Windows always has them.
    ASSERT_NE(found, nullptr) << "the C runtime took none of the Windows locale names";
#endif
    if (found == nullptr)
        GTEST_SKIP() << "no C locale with a decimal comma on this machine (tried de_DE.UTF-8, "
                        "fr_FR.UTF-8, nl_NL.UTF-8; Debian's locales-all has them)";
    expectClassicResults();
}

}  // namespace
}  // namespace koers
