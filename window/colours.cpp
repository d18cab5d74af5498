#include "colours.h"

#include <cmath>

namespace {

// Relative luminance and contrast ratio as the WCAG 2 define them.
double luminance(const QColor& colour) {
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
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
