#include "colours.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace {

// x to the power 12/5, for x in [0, 1]: the fifth root of x^12 by Newton's
// method, from above. Worked out while compiling, for the whole table below:
// std::pow would make the program map a quarter of a mebibyte of the maths
// library at start-up for this one calculation.
constexpr double powerTwelveFifths(double x) {
    const double x12 = x * x * x * x * x * x * x * x * x * x * x * x;
    double y = x * x;
    if (y == 0.0) return 0.0;
    for (int step = 0; step < 60; ++step) {
        const double next = (4.0 * y + x12 / (y * y * y * y)) / 5.0;
        if (next >= y) break;
        y = next;
    }
    return y;
}

// The linear light of each 8-bit sRGB channel value, as the WCAG 2 define it.
constexpr std::array<double, 256> linearChannel = [] {
    std::array<double, 256> table{};
    for (std::size_t value = 0; value < table.size(); ++value) {
        const double c = static_cast<double>(value) / 255.0;
        table[value] = c <= 0.04045 ? c / 12.92 : powerTwelveFifths((c + 0.055) / 1.055);
    }
    return table;
}();

// Relative luminance and contrast ratio as the WCAG 2 define them.
double luminance(const QColor& colour) {
    const auto channel = [](int value) { return linearChannel[static_cast<std::size_t>(value)]; };
    return 0.2126 * channel(colour.red()) + 0.7152 * channel(colour.green()) +
           0.0722 * channel(colour.blue());
}

double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

constexpr double readableContrast = 4.5;
// Below this luminance a face is dark: white text stands out on it better
// than black does.
constexpr double darkFace = 0.179;

}  // namespace

QColor colours::euroCaption(const QColor& face) {
    if (luminance(face) >= darkFace) return euroBlue;
    // Mixing in white keeps the hue of the blue.
    for (int white = 0; white < 255; ++white) {
        const QColor lighter(white, white, 255);
        if (contrast(lighter, face) >= readableContrast) return lighter;
    }
    return Qt::white;
}
