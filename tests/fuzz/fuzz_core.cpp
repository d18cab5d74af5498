// Feeds any text to the reading, the writing and both forms of the conversion
// and checks every result against what it must be: the reading against the
// C library's correctly rounded strtod of the number the reading rule finds,
// every written text against a strict display grammar and, digit for digit,
// against the exact value of its figure brought to cents (exact_cents.h).
//
// Input: byte 0 picks the source row (modulo 12) and the separators (the rest
// of the division by 12, modulo 8); byte 1 is Enter below 240 and otherwise
// picks another key; the rest is the source box's text. Where the text holds
// eight bytes or more, its first eight are also written as a raw double.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exact_cents.h"
#include "koers/conversion.h"

namespace {

using koers::fuzz::Cents;

const koers::Separators separatorChoices[] = {
    {".", ","},
    {",", "."},
    {",", "\xE2\x80\xAF"},  // narrow no-break space
    {".", "\xE2\x80\x99"},  // right single quote
    {",", " "},
    {".", ""},
    {"\xD9\xAB", "\xD9\xAC"},  // Arabic decimal and thousands marks
    {",", "\xC2\xA0"},         // no-break space
};

// Keys that must not convert; 269 shares its low byte with Enter.
const std::uint16_t otherKeys[] = {0,   8,   9,   10,  12,  14,     27,     32,
                                   '0', '9', '.', '-', 'a', 0x20AC, 0xFFFF, 269};

// Says what went wrong, with the text (the source box's or a written one)
// and the figure concerned, then aborts so that libFuzzer keeps the input.
[[noreturn]] void fail(const char* what, std::string_view text, double figure = std::nan(""),
                       const Cents* expected = nullptr) {
    std::fprintf(stderr, "fuzz_core: %s\n  text:     \"%.*s\"\n", what,
                 static_cast<int>(text.size()), text.data());
    if (!std::isnan(figure)) std::fprintf(stderr, "  figure:   %a (%.17g)\n", figure, figure);
    if (expected != nullptr)
        std::fprintf(stderr, "  expected: %s%s and %s cents\n", expected->negative ? "-" : "",
                     expected->whole.c_str(), expected->cents.c_str());
    std::abort();
}

// The number the reading rule finds, read by strtod in the C locale that a
// fuzzer process runs under: blanks dropped, an optional '-', digits, one
// '.', digits; no digit at all reads as 0.
double expectedReading(std::string_view text) {
    std::string number;
    bool point = false;
    bool digit = false;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\n') continue;
        const bool minus = c == '-' && number.empty();
        const bool firstPoint = c == '.' && !point;
        const bool isDigit = c >= '0' && c <= '9';
        if (!minus && !firstPoint && !isDigit) break;
        point = point || firstPoint;
        digit = digit || isDigit;
        number.push_back(c);
    }
    return digit ? std::strtod(number.c_str(), nullptr) : 0.0;
}

bool takeDigits(std::string_view& text, std::size_t most, std::string& into) {
    std::size_t count = 0;
    while (count < most && count < text.size() && text[count] >= '0' && text[count] <= '9') ++count;
    into.append(text.substr(0, count));
    text.remove_prefix(count);
    return count > 0;
}

// The display format, strictly: an optional '-' that a zero never has; a
// whole part without leading zeros, grouped in threes from the decimal
// separator with exactly the group separator (1 to 3 digits in front); the
// exact decimal separator; two digits; nothing behind.
std::optional<Cents> parseDisplay(std::string_view text, const koers::Separators& separators) {
    Cents parsed;
    if (text.starts_with('-')) {
        parsed.negative = true;
        text.remove_prefix(1);
    }
    if (separators.group.empty()) {
        if (!takeDigits(text, std::string_view::npos, parsed.whole)) return std::nullopt;
    } else {
        if (!takeDigits(text, 3, parsed.whole)) return std::nullopt;
        while (text.starts_with(separators.group)) {
            text.remove_prefix(separators.group.size());
            const std::size_t before = parsed.whole.size();
            takeDigits(text, 3, parsed.whole);
            if (parsed.whole.size() != before + 3) return std::nullopt;
        }
    }
    if (parsed.whole.size() > 1 && parsed.whole[0] == '0') return std::nullopt;
    if (!text.starts_with(separators.decimal)) return std::nullopt;
    text.remove_prefix(separators.decimal.size());
    if (!takeDigits(text, 2, parsed.cents) || parsed.cents.size() != 2 || !text.empty())
        return std::nullopt;
    if (parsed.negative && parsed.whole == "0" && parsed.cents == "00") return std::nullopt;
    return parsed;
}

void checkWritten(double figure, std::string_view written, const koers::Separators& separators) {
    const std::optional<Cents> parsed = parseDisplay(written, separators);
    if (!parsed) fail("written text breaks the display format", written, figure);
    const Cents expected = koers::fuzz::exactCents(figure);
    if (*parsed != expected) fail("written text has the wrong value", written, figure, &expected);
}

// Twelve plain texts standing in for the window's boxes, recording what the
// conversion reads and writes.
class RecordingBoxes : public koers::AmountBoxes {
public:
    RecordingBoxes(const koers::CurrencyRow& source, std::string_view sourceText) {
        for (const koers::CurrencyRow& row : koers::currencyTable)
            texts[index(row)] = &row == &source ? std::string(sourceText) : std::string(row.code);
    }
    std::string text(const koers::CurrencyRow& row) const override {
        reads.push_back(&row);
        return texts[index(row)];
    }
    void replaceText(const koers::CurrencyRow& row, const std::string& text) override {
        texts[index(row)] = text;
        writes.push_back({&row, text});
    }

    std::array<std::string, koers::currencyTable.size()> texts;
    mutable std::vector<const koers::CurrencyRow*> reads;
    std::vector<koers::BoxWrite> writes;

private:
    static std::size_t index(const koers::CurrencyRow& row) {
        return static_cast<std::size_t>(koers::positionOf(row) - 1);
    }
};

void checkConversion(const koers::CurrencyRow& source, std::uint16_t key, std::string_view text,
                     const koers::Separators& separators) {
    const auto writes = koers::convertFromRow(source, key, text, separators);

    RecordingBoxes boxes(source, text);
    koers::convertFromRow(source, key, boxes, separators);
    if (boxes.writes != writes) fail("the boxes were written otherwise than returned", text);
    if (boxes.texts[static_cast<std::size_t>(koers::positionOf(source) - 1)] != text)
        fail("the source box was changed", text);

    if (key != koers::enterKey) {
        if (!writes.empty()) fail("a key other than Enter wrote boxes", text, key);
        if (!boxes.reads.empty()) fail("a key other than Enter read a box", text, key);
        return;
    }
    if (boxes.reads.size() != 1 || boxes.reads[0] != &source)
        fail("Enter read another box than the source, or more than once", text);

    const double euroFigure = expectedReading(text) / source.rate;
    bool finite = std::isfinite(euroFigure);
    for (const koers::CurrencyRow& row : koers::currencyTable)
        finite = finite && std::isfinite(euroFigure * row.rate);
    if (!finite) {
        if (!writes.empty()) fail("a figure beyond the double range was written", text, euroFigure);
        return;
    }
    if (writes.size() != koers::currencyTable.size() - 1)
        fail("Enter did not write the eleven other boxes", text, euroFigure);
    std::size_t next = 0;
    for (const koers::CurrencyRow& row : koers::currencyTable) {
        if (&row == &source) continue;
        const koers::BoxWrite& write = writes[next++];
        if (write.row != &row) fail("boxes written out of order", write.text, euroFigure);
        checkWritten(euroFigure * row.rate, write.text, separators);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const auto& source = koers::currencyTable[data[0] % koers::currencyTable.size()];
    const auto& separators =
        separatorChoices[data[0] / koers::currencyTable.size() % std::size(separatorChoices)];
    const std::uint16_t key =
        data[1] < 240 ? koers::enterKey : otherKeys[data[1] % std::size(otherKeys)];
    const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);

    const double read = koers::readAmount(text);
    const double expected = expectedReading(text);
    if (std::memcmp(&read, &expected, sizeof read) != 0) {
        std::fprintf(stderr, "fuzz_core: read %a, strtod gives %a\n", read, expected);
        fail("wrong reading", text, read);
    }

    checkConversion(source, key, text, separators);

    if (text.size() >= sizeof(double)) {
        double raw = 0.0;
        std::memcpy(&raw, text.data(), sizeof raw);
        if (std::isfinite(raw)) checkWritten(raw, koers::formatAmount(raw, separators), separators);
    }
    return 0;
}
