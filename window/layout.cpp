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

double layout::fittingScale(double wanted, const QRect& available, const QMargins& frame) {
    const QSize room = available.size().shrunkBy(frame);
    return std::max(1.0, std::min({wanted, room.width() / double(window.width()),
                                   room.height() / double(window.height())}));
}

QPoint layout::fittingPlace(const QPoint& place, const QSize& size, const QRect& available,
                            const QMargins& frame) {
    const QRect framed = available.marginsRemoved(frame);
    return {std::min(place.x(), std::max(framed.left(), framed.right() + 1 - size.width())),
            std::min(place.y(), std::max(framed.top(), framed.bottom() + 1 - size.height()))};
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
