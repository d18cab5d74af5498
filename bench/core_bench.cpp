// The core's reading, writing and one whole conversion, beside what a
// program would otherwise call: printf with a grouping locale, ICU's decimal
// formatter and strtod.
#include <benchmark/benchmark.h>
#include <unicode/decimfmt.h>
#include <unicode/locid.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "koers/conversion.h"

namespace {

// Figures as a conversion makes them: a euro figure times every rate.
const std::vector<double>& figures() {
    // Built on the first call and shared by the benchmarks after that. The fixed seed gives the
    // same figures on each run, and the size of 1024, a power of two, lets callers wrap their
    // index with `& 1023`; a different size would break that mask.
    static const std::vector<double> values = [] {
        std::mt19937_64 random(7);
        std::uniform_real_distribution<double> euros(0.0, 5000.0);
        std::vector<double> out;
        for (int i = 0; i < 1024; ++i) {
            const double euro = euros(random);
            // The index modulo 12 steps through the rows, so figures run from fractions of a unit
            // up to almost 5000 * 1936.27 = 9681350.
            out.push_back(euro * koers::currencyTable[static_cast<std::size_t>(i) % 12].rate);
        }
        return out;
    }();
    return values;
}

void formatAmount(benchmark::State& state) {
    const koers::Separators separators{".", ","};
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(koers::formatAmount(figures()[i++ & 1023], separators));
    }
}
BENCHMARK(formatAmount);

// Figures too large for the writer's exact-cents shortcut: whole digits from
// the standard library, and exact ties at the hundredths (odd eighths) that
// are rounded up by hand.
const std::vector<double>& largeFigures(bool ties) {
    // Both kinds lie above the writer's limit of 2^52 / 100, about 4.5e13. A tie is an odd
    // numerator below 2^53 divided by 8, so the double holds it exactly: the smallest draw, 2^49,
    // gives (2^50 + 1) / 8 = 140737488355328.125, which is written with .13. The other kind starts
    // at 10^14 and stays finite up to 10^300.
    static const auto make = [](bool wantTies) {
        std::mt19937_64 random(11);
        std::uniform_real_distribution<double> decade(14.0, 300.0);
        std::uniform_int_distribution<std::int64_t> eighths(std::int64_t{1} << 49,
                                                            (std::int64_t{1} << 52) - 1);
        std::vector<double> out;
        for (int i = 0; i < 1024; ++i)
            out.push_back(wantTies ? static_cast<double>(2 * eighths(random) + 1) / 8.0
                                   : std::pow(10.0, decade(random)));
        return out;
    };
    static const std::vector<double> large = make(false);
    static const std::vector<double> tied = make(true);
    return ties ? tied : large;
}

void formatAmountLarge(benchmark::State& state) {
    const koers::Separators separators{".", ","};
    // Bound before the loop, so filling the tables is not timed. Argument 0 picks the large
    // figures, 1 the ties.
    const std::vector<double>& values = largeFigures(state.range(0) != 0);
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(koers::formatAmount(values[i++ & 1023], separators));
}
BENCHMARK(formatAmountLarge)->ArgName("ties")->Arg(0)->Arg(1);

void snprintfGrouped(benchmark::State& state) {
    // The locale belongs to the whole process, so it is put back after the loop; strtod, timed
    // further down, also takes its decimal point from LC_NUMERIC.
    if (std::setlocale(LC_NUMERIC, "en_US.UTF-8") == nullptr) {
        state.SkipWithError("no en_US.UTF-8 locale");
        return;
    }
    char buffer[512];
    std::size_t i = 0;
    for (auto _ : state) {
        // The ' flag is POSIX, not ISO C++; the warning about it is wrong here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat"
        const int length = std::snprintf(buffer, sizeof buffer, "%'.2f", figures()[i++ & 1023]);
#pragma GCC diagnostic pop
        // Copied into a string because formatAmount returns one too; the cost of making it then
        // counts on both sides.
        benchmark::DoNotOptimize(std::string(buffer, static_cast<std::size_t>(length)));
    }
    std::setlocale(LC_NUMERIC, "C");
}
BENCHMARK(snprintfGrouped);

void icuDecimalFormat(benchmark::State& state) {
    UErrorCode status = U_ZERO_ERROR;
    icu::DecimalFormat format(icu::UnicodeString("#,##0.00"), status);
    // ICU rounds halves to even by default; this mode sends them away from zero, as formatAmount
    // does.
    format.setRoundingMode(icu::DecimalFormat::kRoundHalfUp);
    if (U_FAILURE(status)) {
        state.SkipWithError("ICU refused the pattern");
        return;
    }
    std::size_t i = 0;
    for (auto _ : state) {
        icu::UnicodeString written;
        format.format(figures()[i++ & 1023], written);
        // toUTF8String appends, so the string has to start empty in each round.
        std::string utf8;
        benchmark::DoNotOptimize(written.toUTF8String(utf8));
    }
}
BENCHMARK(icuDecimalFormat);

const std::vector<std::string>& typedTexts() {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> out;
        // to_string writes six decimals. With at most seven whole digits, cutting at ten
        // characters keeps the point and two decimals or more: 1234567.891234 becomes 1234567.89.
        for (double figure : figures()) out.push_back(std::to_string(figure).substr(0, 10));
        return out;
    }();
    return texts;
}

void readAmount(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(koers::readAmount(typedTexts()[i++ & 1023]));
}
BENCHMARK(readAmount);

void strtodC(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(std::strtod(typedTexts()[i++ & 1023].c_str(), nullptr));
}
BENCHMARK(strtodC);

void convertFromRow(benchmark::State& state) {
    const koers::Separators separators{".", ","};
    std::size_t i = 0;
    for (auto _ : state) {
        // Taken before the call below raises i. In the first 1024 rounds each text meets the row
        // whose rate made it; after that the pairs shift, since round 1024 joins text 0 with row
        // 1024 % 12 = 4.
        const auto& source = koers::currencyTable[i % 12];
        benchmark::DoNotOptimize(
            koers::convertFromRow(source, koers::enterKey, typedTexts()[i++ & 1023], separators));
    }
}
BENCHMARK(convertFromRow);

}  // namespace

// Stands outside the unnamed namespace because it defines the program's main.
BENCHMARK_MAIN();
