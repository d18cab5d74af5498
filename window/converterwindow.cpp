#include "converterwindow.h"

#include <QEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "accessibility.h"
#include "amountbox.h"
#include "colours.h"
#include "desktopwindow.h"
#include "images.h"
#include "picturebox.h"

namespace {

constexpr QRect windowRect{88, 45, 364, 420};  // before any growing
constexpr int rowPitch = 32;

// Where the controls of the row at a position (1 at the top) stand.
QRect pictureRect(int position) { return {8, 8 + rowPitch * (position - 1), 33, 33}; }
QRect labelRect(int position) { return {56, 16 + rowPitch * (position - 1), 185, 17}; }
QRect boxRect(int position) { return {248, 16 + rowPitch * (position - 1), 105, 19}; }
constexpr QRect bannerRect{8, 400, 345, 17};

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::size_t indexOf(const koers::CurrencyRow& row) {
    return static_cast<std::size_t>(koers::positionOf(row) - 1);
}

// Where in the table the row whose picture (or amount box) has this name
// stands, from 0; the table's size if there is none.
constexpr std::size_t indexOfControl(std::string_view name, bool picture) {
    std::size_t index = 0;
    while (index < koers::currencyTable.size() &&
           (picture ? koers::currencyTable[index].pictureName
                    : koers::currencyTable[index].boxName) != name)
        ++index;
    return index;
}

// The pictures from back to front where they overlap.
constexpr std::string_view stackingBackToFront[] = {
    "Picture1", "Picture2", "Picture3", "Picture4",  "Picture5",  "Picture6",
    "Picture7", "Picture8", "Picture9", "Picture10", "Picture11", "Picture12"};

// The focus cycle, in the order of the controls' tab positions: the boxes
// Text1 to Text11, the pictures Picture1 to Picture11, Text12, Picture12.
struct FocusStop {
    std::string_view name;
    bool isPicture;
};
constexpr FocusStop focusCycle[] = {
    {"Text1", false},    {"Text2", false},    {"Text3", false},   {"Text4", false},
    {"Text5", false},    {"Text6", false},    {"Text7", false},   {"Text8", false},
    {"Text9", false},    {"Text10", false},   {"Text11", false},  {"Picture1", true},
    {"Picture2", true},  {"Picture3", true},  {"Picture4", true}, {"Picture5", true},
    {"Picture6", true},  {"Picture7", true},  {"Picture8", true}, {"Picture9", true},
    {"Picture10", true}, {"Picture11", true}, {"Text12", false},  {"Picture12", true}};

// Every control the two orders name is in the table, so the window's lookups
// cannot fail.
static_assert(std::all_of(std::begin(stackingBackToFront), std::end(stackingBackToFront),
                          [](std::string_view name) {
                              return indexOfControl(name, true) < koers::currencyTable.size();
                          }));
static_assert(std::all_of(std::begin(focusCycle), std::end(focusCycle), [](const FocusStop& stop) {
    return indexOfControl(stop.name, stop.isPicture) < koers::currencyTable.size();
}));

// What each row picture shows, as assistive technology names it.
QString pictureDescription(std::string_view pictureName) {
    static constexpr std::pair<std::string_view, const char*> descriptions[] = {
        {"Picture1", "Vlag van Nederland"}, {"Picture2", "Vlag van Duitsland"},
        {"Picture3", "Vlag van België"},    {"Picture4", "Vlag van Frankrijk"},
        {"Picture5", "Vlag van Spanje"},    {"Picture6", "Vlag van Portugal"},
        {"Picture7", "Vlag van Italië"},    {"Picture8", "Vlag van Oostenrijk"},
        {"Picture9", "Vlag van Finland"},   {"Picture10", "Vlag van Ierland"},
        {"Picture11", "Euroteken"},         {"Picture12", "Vlag van Griekenland"}};
    for (const auto& [name, description] : descriptions)
        if (name == pictureName) return QString::fromUtf8(description);
    return {};
}

// The widest caption's advance under a font.
int widestCaption(const QFont& font) {
    const QFontMetrics metrics(font);
    int most = 0;
    for (const koers::CurrencyRow& row : koers::currencyTable)
        most = std::max(most, metrics.horizontalAdvance(fromUtf8(row.caption)));
    return most;
}

// The narrowest the captions are drawn, in percent of their font's width: as
// far as the platform's default font needs to fit them.
constexpr int narrowestStretch = 82;

// A font that Qt can narrow: the face already in use, rather than a condensed
// face of its family loaded beside it (Qt stretches a face it is told to keep).
QFont stretchable(QFont font) {
    font.setStyleName(QFontInfo(font).styleName());
    return font;
}

// How many times its own size the layout is drawn for a font. The layout was
// made for a font whose line fits a label's 17 px, and whose widest caption,
// narrowed to 82 % at the most, fits a label's 185 px with 2 px to spare: the
// platform's default font (DejaVu Sans 9 pt, a 14 px line at 96 dots per inch,
// on Debian) is such a font, and gives 1. A larger font, whether chosen by the
// user or made so by the screen's dots per inch, makes the whole layout grow by
// the factor that gives it the same room, the way a dialog laid out in font
// units grows; a smaller one leaves the layout as it is.
double layoutScale(const QFont& font) {
    QFont narrowest = stretchable(font);
    narrowest.setStretch(narrowestStretch);
    const int width = std::min(widestCaption(font), widestCaption(narrowest));
    return std::max({1.0, (width + 2) / double(labelRect(1).width()),
                     QFontMetrics(font).height() / double(labelRect(1).height())});
}

// A rectangle of the layout at a scale: each position and each size scaled
// and rounded, so that a size never comes out smaller than it was scaled to.
QRect scaled(const QRect& rect, double scale) {
    return {qRound(rect.x() * scale), qRound(rect.y() * scale), qRound(rect.width() * scale),
            qRound(rect.height() * scale)};
}

// The user's font in its own point size, narrowed only as far as needed for
// every caption to fit a label of the given width whole, with its ink a pixel
// clear of the right edge. The layout's scale leaves room enough for that.
QFont fittedFont(QFont font, int labelWidth) {
    const int width = labelWidth - 2;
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

// The colours a label of the window's own takes in one colour group of a
// palette: the role and the colour for each.
using Colours = std::vector<std::pair<QPalette::ColorRole, QColor>> (*)(const QPalette&,
                                                                        QPalette::ColorGroup);

// A label in colours of the window's own, set again whenever its palette or
// the style changes, however that reaches it (a colour scheme switched while
// the program runs): worked out from the palette it then has.
class FixedColourLabel : public QLabel {
public:
    FixedColourLabel(const QString& text, QWidget* parent, Colours colours)
        : QLabel(text, parent), colours_(colours) {
        applyColours();
    }

protected:
    void changeEvent(QEvent* event) override {
        QLabel::changeEvent(event);
        switch (event->type()) {
        case QEvent::PaletteChange:
        case QEvent::ApplicationPaletteChange:
        case QEvent::StyleChange: applyColours(); break;
        default: break;
        }
    }

private:
    void applyColours() {
        const QPalette current = palette();
        // Only the fixed roles are the label's own; every other one still
        // follows the window's palette.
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

    Colours colours_;
};

std::vector<std::pair<QPalette::ColorRole, QColor>> euroCaptionColours(const QPalette& palette,
                                                                       QPalette::ColorGroup group) {
    return {{QPalette::WindowText, colours::euroCaption(palette.color(group, QPalette::Window))}};
}

std::vector<std::pair<QPalette::ColorRole, QColor>> bannerColours(const QPalette&,
                                                                  QPalette::ColorGroup) {
    return {{QPalette::Window, colours::grey}, {QPalette::WindowText, colours::bannerRed}};
}

}  // namespace

ConverterWindow::ConverterWindow(koers::Separators separators, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      separators_(std::move(separators)) {
    installAccessibility();
    setObjectName("Form1");
    setWindowTitle("Koersdraaier ver. 2.1");
    setWindowIcon(QIcon(QPixmap::fromImage(koers::images::windowIcon())));
    // A font larger than the layout was made for makes the whole window
    // grow; its fixed size is the grown one, its place stays.
    const double scale = layoutScale(font());
    const QSize size = scaled(windowRect, scale).size();
    setGeometry(QRect(windowRect.topLeft(), size));
    setFixedSize(size);
    setFont(fittedFont(font(), scaled(labelRect(1), scale).width()));

    for (const koers::CurrencyRow& row : koers::currencyTable) {
        const int position = koers::positionOf(row);
        const QString caption = fromUtf8(row.caption);

        auto* picture = new PictureBox(this);
        picture->setObjectName(fromUtf8(row.pictureName));
        picture->setGeometry(scaled(pictureRect(position), scale));
        picture->setImageScale(scale);
        picture->setImage(koers::images::rowPicture(row.pictureName));
        picture->setAccessibleName(pictureDescription(row.pictureName));
        pictures_[indexOf(row)] = picture;

        auto* label = &row == &koers::euroRow()
                          ? new FixedColourLabel(caption, this, euroCaptionColours)
                          : new QLabel(caption, this);
        label->setObjectName(fromUtf8(row.labelName));
        label->setGeometry(scaled(labelRect(position), scale));
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setAutoFillBackground(true);

        auto* box = new AmountBox(this);
        box->setObjectName(fromUtf8(row.boxName));
        box->setGeometry(scaled(boxRect(position), scale));
        box->replaceText(fromUtf8(row.initialText));
        box->setAccessibleName(caption);
        label->setBuddy(box);
        connect(box, &AmountBox::characterTyped, this,
                [this, &row](std::uint16_t code) { characterTyped(row, code); });
        boxes_[indexOf(row)] = box;
    }

    auto* banner =
        new FixedColourLabel("Gemaakt door het Koersdraaier-team, 2026", this, bannerColours);
    banner->setObjectName("Label12");
    banner->setGeometry(scaled(bannerRect, scale));
    banner->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    banner->setAutoFillBackground(true);

    // Neighbouring pictures overlap by one pixel row; raised back to front,
    // Picture12 ends in front and covers the euro picture's top row.
    for (const std::string_view name : stackingBackToFront)
        pictures_[indexOfControl(name, true)]->raise();

    std::vector<QWidget*> focusOrder;
    for (const FocusStop& stop : focusCycle) {
        const std::size_t index = indexOfControl(stop.name, stop.isPicture);
        focusOrder.push_back(stop.isPicture ? static_cast<QWidget*>(pictures_[index])
                                            : boxes_[index]);
    }
    for (std::size_t i = 0; i + 1 < focusOrder.size(); ++i)
        setTabOrder(focusOrder[i], focusOrder[i + 1]);
    setTabOrder(focusOrder.back(), focusOrder.front());
    focusOrder.front()->setFocus();
    adaptToDesktop(this);
}

AmountBox* ConverterWindow::box(const koers::CurrencyRow& row) const {
    return boxes_[indexOf(row)];
}

PictureBox* ConverterWindow::picture(const koers::CurrencyRow& row) const {
    return pictures_[indexOf(row)];
}

std::string ConverterWindow::text(const koers::CurrencyRow& row) const {
    return box(row)->text().toStdString();
}

void ConverterWindow::replaceText(const koers::CurrencyRow& row, const std::string& text) {
    box(row)->replaceText(fromUtf8(text));
}

void ConverterWindow::characterTyped(const koers::CurrencyRow& row, std::uint16_t code) {
    koers::convertFromRow(row, code, *this, separators_);
}
