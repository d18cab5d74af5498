#include "converterwindow.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <algorithm>
#include <iterator>

#include "accessibility.h"
#include "amountbox.h"
#include "colours.h"
#include "desktopwindow.h"
#include "images.h"
#include "picturebox.h"

namespace {

constexpr QRect windowRect{88, 45, 364, 420};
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

// The platform's user-interface font, narrowed only as far as needed for
// every caption to fit its label whole: a label's width is fixed, and some
// desktops' default fonts run wider than the one the layout was made for.
QFont fittedFont(QFont font) {
    // The ink stays a pixel clear of the label's right edge.
    const int width = labelRect(1).width() - 2;
    const auto widest = [](const QFont& candidate) {
        const QFontMetrics metrics(candidate);
        int most = 0;
        for (const koers::CurrencyRow& row : koers::currencyTable)
            most = std::max(most, metrics.horizontalAdvance(fromUtf8(row.caption)));
        return most;
    };
    const auto tallEnough = [](const QFont& candidate) {
        return QFontMetrics(candidate).height() > labelRect(1).height();
    };
    int needed = widest(font);
    if (needed <= width && !tallEnough(font)) return font;
    // The face already in use is narrowed, rather than a condensed face of
    // its family loaded beside it: Qt stretches a face it is told to keep.
    font.setStyleName(QFontInfo(font).styleName());
    for (int stretch = 100 * width / needed; needed > width && stretch >= 50; --stretch) {
        QFont narrower = font;
        narrower.setStretch(stretch);
        const int narrowerWidth = widest(narrower);
        if (narrowerWidth >= needed) break;  // a face that cannot be stretched
        font = narrower;
        needed = narrowerWidth;
    }
    while ((needed > width || tallEnough(font)) && font.pointSizeF() > 6.0) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
        needed = widest(font);
    }
    return font;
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
    setGeometry(windowRect);
    setFixedSize(windowRect.size());
    setFont(fittedFont(font()));

    for (const koers::CurrencyRow& row : koers::currencyTable) {
        const int position = koers::positionOf(row);
        const QString caption = fromUtf8(row.caption);

        auto* picture = new PictureBox(this);
        picture->setObjectName(fromUtf8(row.pictureName));
        picture->setGeometry(pictureRect(position));
        picture->setImage(koers::images::rowPicture(row.pictureName));
        picture->setAccessibleName(pictureDescription(row.pictureName));
        pictures_[indexOf(row)] = picture;

        auto* label = new QLabel(caption, this);
        label->setObjectName(fromUtf8(row.labelName));
        label->setGeometry(labelRect(position));
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setAutoFillBackground(true);
        if (&row == &koers::euroRow()) {
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText,
                             colours::euroCaption(palette.color(QPalette::Window)));
            label->setPalette(palette);
        }

        auto* box = new AmountBox(this);
        box->setObjectName(fromUtf8(row.boxName));
        box->setGeometry(boxRect(position));
        box->replaceText(fromUtf8(row.initialText));
        box->setAccessibleName(caption);
        label->setBuddy(box);
        connect(box, &AmountBox::characterTyped, this,
                [this, &row](std::uint16_t code) { characterTyped(row, code); });
        boxes_[indexOf(row)] = box;
    }

    auto* banner = new QLabel("Gemaakt door het Koersdraaier-team, 2026", this);
    banner->setObjectName("Label12");
    banner->setGeometry(bannerRect);
    banner->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    banner->setAutoFillBackground(true);
    QPalette bannerPalette = banner->palette();
    bannerPalette.setColor(QPalette::Window, colours::grey);
    bannerPalette.setColor(QPalette::WindowText, colours::bannerRed);
    banner->setPalette(bannerPalette);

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
