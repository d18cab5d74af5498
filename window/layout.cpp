#include "layout.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QString>
#include <algorithm>

#include "koers/currency.h"

namespace {

// A font that Qt can narrow: the face already in use, rather than a condensed
// face of its family loaded beside it (Qt stretches a face it is told to keep).
QFont stretchable(QFont font) {
    font.setStyleName(QFontInfo(font).styleName());
    return font;
}

// The widest caption's advance under a font narrowed as far as it may be.
int narrowestWidth(const QFont& font) {
    return std::min(layout::widestCaption(font), layout::widestCaption(layout::narrowest(font)));
}

// The font's size in steps of the unit it is given in: tenths of a point, or
// whole pixels where the platform gives its font in pixels.
int sizeInSteps(const QFont& font) {
    return font.pointSizeF() > 0 ? qRound(font.pointSizeF() * 10) : font.pixelSize();
}
QFont inSteps(QFont font, int steps) {
    if (font.pointSizeF() > 0)
        font.setPointSizeF(steps / 10.0);
    else
        font.setPixelSize(steps);
    return font;
}

constexpr QSize labelSize = layout::label(1).size();

}  // namespace

double layout::fontScale(const QFont& font) {
    return std::max({1.0, (narrowestWidth(font) + captionMargin) / double(labelSize.width()),
                     QFontMetrics(font).height() / double(labelSize.height())});
}

int layout::Device::pixels(int length) const { return qRound(length * ratio); }

int layout::Device::step() const { return std::max(1, qRound(ratio)); }

namespace {

// The fewest and the most device pixels that Qt rounds to a length of its own.
int fewestPixels(int length, double ratio) {
    int pixels = static_cast<int>((length - 0.5) * ratio) - 1;
    while (qRound(pixels / ratio) < length) ++pixels;
    return pixels;
}
int mostPixels(int length, double ratio) {
    int pixels = static_cast<int>((length + 0.5) * ratio) + 1;
    while (qRound(pixels / ratio) > length) --pixels;
    return pixels;
}

// The largest length of Qt's pixels whose device pixels are a whole number of
// steps and no more than those given.
int largestWithin(int pixels, const layout::Device& device) {
    int length = static_cast<int>(pixels / device.ratio) + 1;
    while (length > 0 &&
           (device.pixels(length) > pixels || device.pixels(length) % device.step() != 0))
        --length;
    return length;
}

// The ends of the room along one side: the first of Qt's pixels at or after
// which a window starts within it, and the last one at or before which a
// window of the given length starts and still ends within it.
struct Span {
    int first, last;
};
Span span(int origin, int roomStart, int roomEnd, int length, const layout::Device& device) {
    const double ratio = device.ratio;
    const auto start = [&](int at) { return origin + device.pixels(at - origin); };
    int first = origin + static_cast<int>((roomStart - origin) / ratio) - 2;
    while (start(first) < roomStart) ++first;
    const int end = roomEnd - device.pixels(length);
    int last = origin + static_cast<int>((end - origin) / ratio) + 2;
    while (start(last) > end) --last;
    return {first, last};
}

}  // namespace

QRect layout::room(const QRect& available, const QMargins& frame, const Device& device) {
    const double ratio = device.ratio;
    const QPoint from = available.topLeft() - device.origin;
    const int left = device.origin.x() + mostPixels(from.x(), ratio);
    const int top = device.origin.y() + mostPixels(from.y(), ratio);
    const int right =
        device.origin.x() + fewestPixels(from.x(), ratio) + fewestPixels(available.width(), ratio);
    const int bottom =
        device.origin.y() + fewestPixels(from.y(), ratio) + fewestPixels(available.height(), ratio);
    return QRect(
        QPoint(left + mostPixels(frame.left(), ratio), top + mostPixels(frame.top(), ratio)),
        QPoint(right - mostPixels(frame.right(), ratio) - 1,
               bottom - mostPixels(frame.bottom(), ratio) - 1));
}

double layout::fittingScale(double wanted, const QRect& room, const Device& device) {
    return std::max(1.0,
                    std::min({wanted, largestWithin(room.width(), device) / double(window.width()),
                              largestWithin(room.height(), device) / double(window.height())}));
}

QSize layout::fittingSize(double scale, const Device& device) {
    QSize size = scaled(window, scale).size();
    while (device.pixels(size.width()) % device.step() != 0) size.rwidth() -= 1;
    while (device.pixels(size.height()) % device.step() != 0) size.rheight() -= 1;
    return size;
}

QPoint layout::fittingPlace(const QPoint& place, const QSize& size, const QRect& room,
                            const Device& device) {
    const Span across =
        span(device.origin.x(), room.left(), room.right() + 1, size.width(), device);
    const Span down = span(device.origin.y(), room.top(), room.bottom() + 1, size.height(), device);
    return {std::min(place.x(), std::max(across.first, across.last)),
            std::min(place.y(), std::max(down.first, down.last))};
}

QRect layout::scaled(const QRect& rect, double scale) {
    return {qRound(rect.x() * scale), qRound(rect.y() * scale), qRound(rect.width() * scale),
            qRound(rect.height() * scale)};
}

int layout::widestCaption(const QFont& font) {
    const QFontMetrics metrics(font);
    int most = 0;
    for (const koers::CurrencyRow& row : koers::currencyTable)
        most = std::max(most, metrics.horizontalAdvance(QString::fromUtf8(
                                  row.caption.data(), static_cast<qsizetype>(row.caption.size()))));
    return most;
}

QFont layout::narrowest(const QFont& font) {
    QFont narrowed = stretchable(font);
    narrowed.setStretch(narrowestStretch);
    return narrowed;
}

bool layout::captionsFit(const QFont& font, const QSize& label) {
    return QFontMetrics(font).height() <= label.height() &&
           narrowestWidth(font) + captionMargin <= label.width();
}

QFont layout::fittedFont(QFont font, const QSize& label) {
    if (!captionsFit(font, label)) {
        int fits = 1;
        int tooLarge = sizeInSteps(font);
        while (tooLarge - fits > 1) {
            const int middle = (fits + tooLarge) / 2;
            (captionsFit(inSteps(font, middle), label) ? fits : tooLarge) = middle;
        }
        font = inSteps(font, fits);
    }
    const int width = label.width() - captionMargin;
    int needed = widestCaption(font);
    if (needed <= width) return font;
    font = stretchable(font);
    for (int stretch = std::max(narrowestStretch, 100 * width / needed);
         needed > width && stretch >= narrowestStretch; --stretch) {
        QFont narrower = font;
        narrower.setStretch(stretch);
        const int narrowerWidth = widestCaption(narrower);
        if (narrowerWidth >= needed) break;  // a face that cannot be stretched
        font = narrower;
        needed = narrowerWidth;
    }
    return font;
}
