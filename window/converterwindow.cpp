#include "converterwindow.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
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
#include "layout.h"
#include "picturebox.h"

namespace {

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

// The program's one window, announced by its caption as a window is: Qt gives
// a plain widget no such role.
QAccessibleInterface* windowInterface(const QString&, QObject* object) {
    if (auto* window = qobject_cast<ConverterWindow*>(object))
        return new QAccessibleWidget(window, QAccessible::Window);
    return nullptr;
}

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

}  // namespace

ConverterWindow::ConverterWindow(koers::Separators separators, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      separators_(std::move(separators)) {
    installAccessibility();
    QAccessible::installFactory(&windowInterface);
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
                          ? new FixedColourLabel(caption, this, colours::euroCaptionLabel)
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

    banner_ = new FixedColourLabel(layout::bannerText, this, colours::bannerLabel);
    banner_->setObjectName("Label12");
    banner_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    banner_->setAutoFillBackground(true);

    fitTheScreen(layout::window.topLeft(), likelyFrame(*this));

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
    const QScreen* screen = screenAt(place);
    const layout::Device device{screen->devicePixelRatio(), screen->geometry().topLeft()};
    const QRect room = layout::room(screen->availableGeometry(), frame, device);
    const double scale = layout::fittingScale(layout::fontScale(userFont_), room, device);
    const QSize size = layout::fittingSize(scale, device);
    const QPoint fitting = layout::fittingPlace(place, size, room, device);
    frame_ = frame;
    available_ = screen->availableGeometry();
    ratio_ = device.ratio;
    place_ = place;
    fittedPlace_ = fitting;
    if (scale == scale_ && fitting == geometry().topLeft()) return;
    setFixedSize(size);
    setGeometry(QRect(fitting, size));
    if (scale == scale_) return;
    scale_ = scale;

    setFont(layout::fittedFont(userFont_, layout::scaled(layout::label(1), scale).size()));
    for (const koers::CurrencyRow& row : koers::currencyTable) {
        const int position = koers::positionOf(row);
        pictures_[indexOf(row)]->setGeometry(layout::scaled(layout::picture(position), scale));
        pictures_[indexOf(row)]->setImageScale(scale);
        labels_[indexOf(row)]->setGeometry(layout::scaled(layout::label(position), scale));
        boxes_[indexOf(row)]->setGeometry(layout::scaled(layout::box(position), scale));
    }
    banner_->setGeometry(layout::scaled(layout::banner, scale));
}

void ConverterWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (QWindow* handle = windowHandle(); handle != nullptr) {
        handle->installEventFilter(this);
        connect(handle, &QWindow::screenChanged, this, &ConverterWindow::watchScreen,
                Qt::UniqueConnection);
        watchScreen(handle->screen());
    }
}

// The room a screen leaves may change while the window is up: a panel that
// comes after it (a desktop starting up), or a panel resized.
void ConverterWindow::watchScreen(QScreen* screen) {
    disconnect(screenWatch_);
    if (screen != nullptr)
        screenWatch_ =
            connect(screen, &QScreen::availableGeometryChanged, this, &ConverterWindow::fitAgain);
    fitAgain();
}

// A desktop tells the frame it gives the window once the window is shown, on
// X11 only after the window manager has framed it, which may come after the
// first paint; a frame it tells anew, and a room the screen leaves anew, are
// fitted again. Until a desktop tells of one (one that draws no frame, or
// draws it without telling Qt, as a Wayland compositor that decorates windows
// itself does) the likely one stands.
bool ConverterWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == windowHandle()) {
        switch (event->type()) {
        case QEvent::Expose:
        case QEvent::Move:
        case QEvent::Resize: fitAgain(); break;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ConverterWindow::fitAgain() {
    const QWindow* handle = windowHandle();
    if (handle == nullptr || !handle->isExposed()) return;
    const QMargins told = handle->frameMargins();
    if (told.isNull()) return;
    const QPoint now = geometry().topLeft();
    const QScreen* screen = screenAt(now);
    const QRect available = screen->availableGeometry();
    const bool asFitted =
        told == frame_ && available == available_ && screen->devicePixelRatio() == ratio_;
    // A window manager may put the title bar above the room: IceWM does with
    // a window taller than the room, and with one that was when its taskbar
    // came after the fit, even once the window has been made to fit. One
    // that fits is put back once after each fit: a user who drags it there
    // again keeps it there.
    const bool titleAbove = now.y() - told.top() < available.top();
    const bool fits = height() + told.top() + told.bottom() <= available.height();
    if (asFitted && !(titleAbove && fits && !titlePutBack_)) return;
    titlePutBack_ = asFitted;
    // A window that stands where it was fitted, or that the window manager
    // put so, is fitted again from the place it was to have; one moved since,
    // from where it is.
    fitTheScreen(now == fittedPlace_ || titleAbove ? place_ : now, told);
}

AmountBox* ConverterWindow::box(const koers::CurrencyRow& row) const {
    return boxes_[indexOf(row)];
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
