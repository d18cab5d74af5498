#include "colours.h"

#include <QEvent>
#include <algorithm>
#include <array>
#include <cstddef>

namespace {

// x to the power 12/5, for x in [0, 1]: the fifth root of x^12 by Newton's
// method, from above. It fills the table below while compiling, which
// std::pow cannot do (it is not constexpr in C++20), so the program does no
// such work at start-up.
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

}  // namespace

QColor colours::euroCaption(const QColor& face) {
    if (contrast(euroBlue, face) >= readableContrast) return euroBlue;
    // The colours of the blue's hue (red and green alike, blue the largest)
    // run from black through the blue to white: darker by taking blue away,
    // lighter by mixing in white. The nearest readable one of either side,
    // by its distance from the blue.
    QColor darker;
    for (int blue = 254; blue > 0 && !darker.isValid(); --blue)
        if (contrast(QColor(0, 0, blue), face) >= readableContrast) darker = QColor(0, 0, blue);
    QColor lighter;
    for (int white = 1; white <= 255 && !lighter.isValid(); ++white)
        if (contrast(QColor(white, white, 255), face) >= readableContrast)
            lighter = QColor(white, white, 255);
    if (!darker.isValid()) return lighter.isValid() ? lighter : QColor(Qt::white);
    if (!lighter.isValid()) return darker;
    // Mixing in w of white moves each of two channels by w.
    const double darkerDistance = 255 - darker.blue();
    constexpr double rootOfTwo = 1.4142135623730951;
    const double lighterDistance = rootOfTwo * lighter.red();
    return lighterDistance < darkerDistance ? lighter : darker;
}

colours::Roles colours::euroCaptionLabel(const QPalette& palette, QPalette::ColorGroup group) {
    return {{QPalette::WindowText, euroCaption(palette.color(group, QPalette::Window))}};
}

colours::Roles colours::bannerLabel(const QPalette&, QPalette::ColorGroup) {
    return {{QPalette::Window, grey}, {QPalette::WindowText, bannerRed}};
}

FixedColourLabel::FixedColourLabel(const QString& text, QWidget* parent,
                                   colours::LabelColours colours)
    : QLabel(text, parent), colours_(colours) {
    applyColours();
}

void FixedColourLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    switch (event->type()) {
    case QEvent::PaletteChange:
    case QEvent::ApplicationPaletteChange:
    case QEvent::StyleChange: applyColours(); break;
    default: break;
    }
}

void FixedColourLabel::applyColours() {
    const QPalette current = palette();
    // Only the fixed roles are the label's own; every other one still follows
    // the window's palette.
    QPalette own;
    bool same = true;
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (const auto& [role, colour] : colours_(current, group)) {
            own.setColor(group, role, colour);
            same = same && current.color(group, role) == colour;
        }
    // Setting the palette raises another change, which finds it as wanted.
    if (!same) setPalette(own);
}
