#include "converterwindow.h"

#include <QEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QWindow>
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

// The factor a font asks for, as far as the window and the frame round it fit
// the room the screen leaves for windows: a larger font on a small screen
// must not push the lower rows and the banner off it. Never below 1: the
// layout is not made smaller than it was made.
double fittingScale(double wanted, const QRect& available, const QMargins& frame) {
    const QSize room = available.size().shrunkBy(frame);
    return std::max(1.0, std::min({wanted, room.width() / double(windowRect.width()),
                                   room.height() / double(windowRect.height())}));
}

// The window's place: the given one, moved up and to the left only as far as
// needed for it and its frame to end within the available area, and never past
// that area's top or left edge; it is never moved down or to the right. A
// window moved to the screen's corner instead would leave its own place where
// it need not.
QPoint fittingPlace(const QPoint& place, const QSize& size, const QRect& available,
                    const QMargins& frame) {
    const QRect framed = available.marginsRemoved(frame);
    return {std::min(place.x(), std::max(framed.left(), framed.right() + 1 - size.width())),
            std::min(place.y(), std::max(framed.top(), framed.bottom() + 1 - size.height()))};
}

// A rectangle of the layout at a scale: each position and each size scaled
// and rounded, so that a size never comes out smaller than it was scaled to.
QRect scaled(const QRect& rect, double scale) {
    return {qRound(rect.x() * scale), qRound(rect.y() * scale), qRound(rect.width() * scale),
            qRound(rect.height() * scale)};
}

// Whether every caption, narrowed as far as it may be, fits a label of the
// given size: its line no taller than the label, its widest caption's ink a
// pixel clear of the right edge.
bool captionsFit(const QFont& font, const QSize& label) {
    QFont narrowest = stretchable(font);
    narrowest.setStretch(narrowestStretch);
    return QFontMetrics(font).height() <= label.height() &&
           std::min(widestCaption(font), widestCaption(narrowest)) + 2 <= label.width();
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

// The user's font for labels of the given size. It keeps its own size
// wherever the layout gives its captions room enough, narrowed if need be;
// where the window could not grow as far as the font asks, the font is set
// smaller too, by as little as lets every caption fit, narrowed to the
// floor: the largest size, in tenths of a point, that fits.
QFont sizedFont(const QFont& font, const QSize& label) {
    if (captionsFit(font, label)) return font;
    int fits = 1;
    int tooLarge = sizeInSteps(font);
    while (tooLarge - fits > 1) {
        const int middle = (fits + tooLarge) / 2;
        (captionsFit(inSteps(font, middle), label) ? fits : tooLarge) = middle;
    }
    return inSteps(font, fits);
}

// The user's font in the size sizedFont gives it, narrowed only as far as
// needed for every caption to fit a label of the given size whole, with its
// ink a pixel clear of the right edge.
QFont fittedFont(QFont font, const QSize& label) {
    font = sizedFont(font, label);
    const int width = label.width() - 2;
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

// The screen a window at a place opens on.
QScreen* screenAt(const QPoint& place) {
    QScreen* screen = QGuiApplication::screenAt(place);
    return screen != nullptr ? screen : QGuiApplication::primaryScreen();
}

// The frame a desktop puts round a window, until the window is shown and the
// desktop tells: a title bar and borders as the style draws them for a
// window of its own, at the font's size and the screen's dots per inch.
QMargins likelyFrame(const QWidget& window) {
    const QStyle* style = window.style();
    const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &window);
    const int title = style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    return {border, title + border, border, border};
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
    userFont_ = font();
    setWindowTitle("Koersdraaier ver. 2.1");
    setWindowIcon(QIcon(QPixmap::fromImage(koers::images::windowIcon())));

    for (const koers::CurrencyRow& row : koers::currencyTable) {
        const QString caption = fromUtf8(row.caption);

        auto* picture = new PictureBox(this);
        picture->setObjectName(fromUtf8(row.pictureName));
        picture->setImage(koers::images::rowPicture(row.pictureName));
        picture->setAccessibleName(pictureDescription(row.pictureName));
        pictures_[indexOf(row)] = picture;

        auto* label = &row == &koers::euroRow()
                          ? new FixedColourLabel(caption, this, euroCaptionColours)
                          : new QLabel(caption, this);
        label->setObjectName(fromUtf8(row.labelName));
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setAutoFillBackground(true);
        labels_[indexOf(row)] = label;

        auto* box = new AmountBox(this);
        box->setObjectName(fromUtf8(row.boxName));
        box->replaceText(fromUtf8(row.initialText));
        box->setAccessibleName(caption);
        label->setBuddy(box);
        connect(box, &AmountBox::characterTyped, this,
                [this, &row](std::uint16_t code) { characterTyped(row, code); });
        boxes_[indexOf(row)] = box;
    }

    banner_ = new FixedColourLabel("Gemaakt door het Koersdraaier-team, 2026", this, bannerColours);
    banner_->setObjectName("Label12");
    banner_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    banner_->setAutoFillBackground(true);

    fitTheScreen(windowRect.topLeft(), likelyFrame(*this));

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

void ConverterWindow::fitTheScreen(const QPoint& place, const QMargins& frame) {
    const QRect available = screenAt(place)->availableGeometry();
    const double scale = fittingScale(layoutScale(userFont_), available, frame);
    const QSize size = scaled(windowRect, scale).size();
    const QPoint fitting = fittingPlace(place, size, available, frame);
    frame_ = frame;
    place_ = place;
    fittedPlace_ = fitting;
    if (scale == scale_ && fitting == geometry().topLeft()) return;
    if (scale_ == 0 || minimumSize() == maximumSize())
        setFixedSize(size);
    else
        setMinimumSize(size);  // a maximum lifted for the desktop stays so
    setGeometry(QRect(fitting, size));
    if (scale == scale_) return;
    scale_ = scale;

    setFont(fittedFont(userFont_, scaled(labelRect(1), scale).size()));
    for (const koers::CurrencyRow& row : koers::currencyTable) {
        const int position = koers::positionOf(row);
        pictures_[indexOf(row)]->setGeometry(scaled(pictureRect(position), scale));
        pictures_[indexOf(row)]->setImageScale(scale);
        labels_[indexOf(row)]->setGeometry(scaled(labelRect(position), scale));
        boxes_[indexOf(row)]->setGeometry(scaled(boxRect(position), scale));
    }
    banner_->setGeometry(scaled(bannerRect, scale));
}

void ConverterWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (windowHandle() != nullptr) windowHandle()->installEventFilter(this);
}

// A desktop tells the frame it gives the window once the window is shown, on
// X11 only after the window manager has framed it, which may come after the
// first paint; a frame it tells anew is fitted again. Until a desktop tells
// of one (one that draws no frame, or draws it without telling Qt, as a
// Wayland compositor that decorates windows itself does) the likely one
// stands.
bool ConverterWindow::eventFilter(QObject* watched, QEvent* event) {
    QWindow* handle = windowHandle();
    if (watched == handle && handle->isExposed()) {
        switch (event->type()) {
        case QEvent::Expose:
        case QEvent::Move:
        case QEvent::Resize:
            // A window that stands where it was fitted is fitted again from
            // the place it was to have; one moved since, from where it is.
            if (const QMargins told = handle->frameMargins(); !told.isNull() && told != frame_)
                fitTheScreen(geometry().topLeft() == fittedPlace_ ? place_ : geometry().topLeft(),
                             told);
            break;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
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
