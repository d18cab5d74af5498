// The window under the user's font: a font larger than the layout was made
// for makes the whole window grow by one factor, every control with it, the
// pictures drawn crisp; the captions keep the user's point size, narrowed no
// further than to 82 %, and every text is whole. Run on the offscreen
// platform with fonts set here, and on X11 under qt6ct's fonts and a screen
// of 192 dots per inch, where the desktop's own font is the user's. On a
// small screen or at a high dots per inch the window grows only as far as
// the screen leaves room for it and its frame: run on offscreen screens of
// several sizes and dots per inch.
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QtTest>
#include <set>

#include "amountbox.h"
#include "converterwindow.h"
#include "images.h"
#include "layout.h"
#include "picturebox.h"

namespace {

QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The rectangle of the pixels in an area of a shot that differ from its
// background.
QRect inkOf(const QImage& shot, const QRect& area, const QColor& background) {
    QRect ink;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (shot.pixelColor(x, y) != background) ink |= QRect(x, y, 1, 1);
    return ink;
}

// A text drawn by a free label of its own, with room to spare all round.
QRect freeInk(const QString& text, const QFont& font, const QPalette& palette) {
    QLabel free(text);
    free.setFont(font);
    free.setPalette(palette);
    free.setAutoFillBackground(true);
    free.setContentsMargins(8, 8, 8, 8);
    free.resize(free.sizeHint() * 2);
    const QImage shot = free.grab().toImage();
    return inkOf(shot, shot.rect(), palette.color(QPalette::Window));
}

// Where the layout puts a control, in pixels, before any growing.
QRect tableRect(const QString& name) {
    for (const koers::CurrencyRow& row : koers::currencyTable) {
        const int position = koers::positionOf(row);
        if (name == qs(row.pictureName)) return layout::picture(position);
        if (name == qs(row.labelName)) return layout::label(position);
        if (name == qs(row.boxName)) return layout::box(position);
    }
    return layout::banner;  // Label12
}

// Whether every control stands where the layout puts it, grown by the scale:
// rounded once for the position and once for the size, the scale read back
// from the window's width rounded too.
void checkTheControlsGrewBy(const QWidget& window, double scale) {
    for (QWidget* control : window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        const QRect table = tableRect(control->objectName());
        const QRect actual = control->geometry();
        const auto near = [scale](int got, int layout) {
            return std::abs(got - layout * scale) <= 1.5;
        };
        QVERIFY2(near(actual.left(), table.left()) && near(actual.top(), table.top()) &&
                     near(actual.right() + 1, table.right() + 1) &&
                     near(actual.bottom() + 1, table.bottom() + 1),
                 qPrintable(control->objectName()));
    }
}

// The application's font in a size of points for as long as it lives (0: the
// desktop's own font as it is), and the desktop's again after it.
class UserFont {
public:
    explicit UserFont(double points) : desktop_(QApplication::font()), user_(desktop_) {
        if (points <= 0) return;
        user_.setPointSizeF(points);
        QApplication::setFont(user_);
    }
    ~UserFont() { QApplication::setFont(desktop_); }
    UserFont(const UserFont&) = delete;
    UserFont& operator=(const UserFont&) = delete;

    const QFont& font() const { return user_; }

private:
    QFont desktop_;
    QFont user_;
};

}  // namespace

class WindowFontTest : public QObject {
    Q_OBJECT

private slots:
    void theWindowGrowsForTheUsersFont_data() {
        QTest::addColumn<double>("points");  // 0: the desktop's own font
        QTest::newRow("desktop's font") << 0.0;
        QTest::newRow("12 pt") << 12.0;
        QTest::newRow("14 pt") << 14.0;
        QTest::newRow("16 pt") << 16.0;
    }
    void theWindowGrowsForTheUsersFont() {
        QFETCH(double, points);
        const UserFont userFont(points);
        const QFont& user = userFont.font();
        ConverterWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The pictures show no mark of the focus: no cursor blinks in a shot.
        window.findChild<PictureBox*>("Picture1")->setFocus();
        convertHundredMarks(window);
        const QImage shot = window.grab().toImage();
        const QColor face = window.palette().color(QPalette::Window);

        // One factor for the window and every control; the place stays.
        const double scale = window.width() / double(layout::window.width());
        qInfo("font %s %.1f pt, %d px line: window %dx%d, %.3f times the layout",
              qPrintable(QFontInfo(user).family()), QFontInfo(user).pointSizeF(),
              QFontMetrics(user).height(), window.width(), window.height(), scale);
        QCOMPARE(window.geometry().topLeft(), layout::window.topLeft());
        QCOMPARE(window.minimumSize(), window.size());
        QCOMPARE(window.maximumSize(), window.size());
        QVERIFY(std::abs(window.height() - layout::window.height() * scale) <= 1.0);
        // Set where the desktop's own font is a larger one (tests/qt6ct).
        const bool larger = points >= 12 || qEnvironmentVariableIsSet("KOERS_LARGER_DESKTOP_FONT");
        if (larger) QVERIFY2(scale > 1.2, "the window did not grow for a larger font");
        QCOMPARE(window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size(), 37);
        checkTheControlsGrewBy(window, scale);
        if (QTest::currentTestFailed()) return;

        // The captions: in the user's own point size, no narrower than 82 %
        // (as far as the default font is narrowed), their ink as tall as the
        // same text in the user's font, and whole.
        const QFont narrowest = layout::narrowest(user);
        for (const koers::CurrencyRow& row : koers::currencyTable) {
            auto* label = window.findChild<QLabel*>(qs(row.labelName));
            const QFont font = label->font();
            QCOMPARE(font.pointSizeF(), user.pointSizeF());
            const int stretch = font.stretch() == 0 ? 100 : font.stretch();
            QVERIFY2(stretch >= 82 && stretch <= 100, qPrintable(QString::number(stretch)));
            const QRect area = label->geometry();
            const QRect ink = inkOf(shot, area, face);
            const QRect alone = freeInk(label->text(), font, label->palette());
            const QRect userInk = freeInk(label->text(), user, label->palette());
            const QRect narrowestInk = freeInk(label->text(), narrowest, label->palette());
            const QString where = QString("%1: ink %2x%3 in %4x%5, alone %6x%7, user's %8x%9")
                                      .arg(row.code.data())
                                      .arg(ink.width())
                                      .arg(ink.height())
                                      .arg(area.width())
                                      .arg(area.height())
                                      .arg(alone.width())
                                      .arg(alone.height())
                                      .arg(userInk.width())
                                      .arg(userInk.height());
            QVERIFY2(ink.right() < area.right() && ink.bottom() < area.bottom() &&
                         ink.top() > area.top(),
                     qPrintable(where));
            QVERIFY2(ink.size() == alone.size(), qPrintable(where));
            QVERIFY2(std::abs(ink.height() - userInk.height()) <= 1, qPrintable(where));
            QVERIFY2(ink.width() >= narrowestInk.width() && ink.width() <= userInk.width(),
                     qPrintable(where));
        }
        auto* banner = window.findChild<QLabel*>("Label12");
        const QRect bannerInk = inkOf(shot, banner->geometry(), QColor(192, 192, 192));
        // Centred, its ink may start a pixel apart from the free label's.
        const QRect bannerAlone = freeInk(banner->text(), banner->font(), banner->palette());
        QVERIFY(banner->geometry().adjusted(1, 1, -1, -1).contains(bannerInk));
        QVERIFY(std::abs(bannerInk.width() - bannerAlone.width()) <= 1);
        QCOMPARE(bannerInk.height(), bannerAlone.height());

        // The amounts whole: each one's ink as in a free box of the same
        // font with room to spare.
        for (const koers::CurrencyRow& row : koers::currencyTable) {
            AmountBox* box = window.box(row);
            const QColor base = box->palette().color(QPalette::Base);
            const QRect inside = box->geometry().adjusted(2, 2, -2, -2);
            const QRect ink = inkOf(shot, inside, base);
            QLineEdit free(box->text());
            free.setFont(box->font());
            free.resize(box->width() * 3, box->height() * 3);
            const QImage alone = free.grab().toImage();
            const QRect aloneInk = inkOf(alone, alone.rect().adjusted(2, 2, -2, -2), base);
            QVERIFY2(ink.size() == aloneInk.size(),
                     qPrintable(QString("%1 \"%2\": ink %3x%4, alone %5x%6")
                                    .arg(row.code.data(), box->text())
                                    .arg(ink.width())
                                    .arg(ink.height())
                                    .arg(aloneInk.width())
                                    .arg(aloneInk.height())));
        }

        // The pictures crisp: each image pixel a block of its own colour,
        // nothing blended, the image grown as much as the window.
        const QColor grey(192, 192, 192);
        for (int number = 1; number <= 10; ++number) {
            const QString name = QString("Picture%1").arg(number);
            const QImage image = koers::images::rowPicture(name.toStdString());
            std::set<QRgb> colours{grey.rgb()};
            int opaque = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (image.pixelColor(x, y).alpha() != 0 && image.pixelColor(x, y) != grey) {
                        colours.insert(image.pixelColor(x, y).rgb());
                        ++opaque;
                    }
            const QRect area = window.findChild<PictureBox*>(name)->geometry();
            int shown = 0;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x) {
                    const QRgb pixel = shot.pixelColor(x, y).rgb();
                    QVERIFY2(colours.count(pixel) == 1,
                             qPrintable(QString("%1 at %2,%3").arg(name).arg(x).arg(y)));
                    shown += pixel != grey.rgb();
                }
            const double grown = shown / (opaque * scale * scale);
            QVERIFY2(grown > 0.9 && grown < 1.1, qPrintable(name + ": " + QString::number(grown)));
            // A screen reader is told the size the picture is drawn at.
            QAccessibleInterface* accessible =
                QAccessible::queryAccessibleInterface(window.findChild<PictureBox*>(name));
            QVERIFY(accessible != nullptr && accessible->imageInterface() != nullptr);
            QCOMPARE(accessible->imageInterface()->imageSize(),
                     QSize(qRound(image.width() * scale), qRound(image.height() * scale)));
        }
    }

    // Each row for the screen it is run on (the offscreen platform's own, or
    // one of its configuration files): the user's font, whether the window
    // grows as far as the font asks or only as far as the screen allows,
    // whether the captions are then set smaller, and whether the window
    // leaves its place to stay on the screen.
    void theWindowFitsTheScreen_data() {
        QTest::addColumn<double>("points");  // 0: the platform's default font
        QTest::addColumn<bool>("capped");
        QTest::addColumn<bool>("smaller");
        QTest::addColumn<bool>("moved");
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QString here = QString("%1x%2 at %3 dpi")
                                 .arg(screen->geometry().width())
                                 .arg(screen->geometry().height())
                                 .arg(screen->logicalDotsPerInch());
        struct Case {
            const char* screen;
            double points;
            bool capped, smaller, moved;
        };
        // Scaled by Qt for its 144 dpi, the 1024 x 768 screen is one of
        // 683 x 512 at 96 dpi in Qt's pixels.
        static constexpr Case cases[] = {
            {"800x800 at 96 dpi", 0, false, false, false},
            {"800x800 at 96 dpi", 16, false, false, false},
            {"640x480 at 96 dpi", 0, false, false, false},
            {"640x480 at 96 dpi", 12, true, true, true},
            {"1024x768 at 96 dpi", 14, false, false, false},
            {"1024x768 at 96 dpi", 16, false, false, true},
            {"1024x768 at 144 dpi", 0, false, false, false},
            {"1024x768 at 144 dpi", 12, true, true, true},
            {"1024x768 at 144 dpi", 14, true, true, true},
            {"1024x768 at 144 dpi", 16, true, true, true},
            {"683x512 at 96 dpi", 0, false, false, false},
            {"683x512 at 96 dpi", 14, true, true, true},
            {"1920x1080 at 144 dpi", 12, false, false, false},
            {"1920x1080 at 144 dpi", 14, false, false, false},
            {"1920x1080 at 144 dpi", 16, true, true, true},
            {"1920x1080 at 192 dpi", 0, false, false, false},
            {"1920x1080 at 192 dpi", 12, true, true, true},
            {"1920x1080 at 192 dpi", 16, true, true, true},
        };
        bool any = false;
        for (const Case& row : cases)
            if (here == row.screen) {
                any = true;
                QTest::addRow("%s, %s", row.screen,
                              row.points > 0 ? qPrintable(QString("%1 pt").arg(row.points))
                                             : "the platform's font")
                    << row.points << row.capped << row.smaller << row.moved;
            }
        // A screen the table does not know is not passed unseen.
        if (!any)
            QTest::addRow("%s: no cases", qPrintable(here)) << -1.0 << false << false << false;
    }
    void theWindowFitsTheScreen() {
        QFETCH(double, points);
        QFETCH(bool, capped);
        QFETCH(bool, smaller);
        QFETCH(bool, moved);
        if (points < 0) QFAIL("the table has no cases for this screen");
        const UserFont userFont(points);
        const QFont& user = userFont.font();
        ConverterWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QRect available = window.screen()->availableGeometry();
        const QRect framed = window.frameGeometry();
        const double scale = window.width() / double(layout::window.width());
        qInfo("%.1f pt, %d px line: window %dx%d at %d, %d in a frame of %dx%d, %.3f times the "
              "layout; captions %.1f pt at %d %%",
              QFontInfo(user).pointSizeF(), QFontMetrics(user).height(), window.width(),
              window.height(), window.geometry().x(), window.geometry().y(), framed.width(),
              framed.height(), scale, window.font().pointSizeF(), window.font().stretch());

        // The window and its frame on the screen, the window still fixed.
        QVERIFY2(available.contains(framed), "the window runs off the screen");
        QCOMPARE(window.minimumSize(), window.size());
        QCOMPARE(window.maximumSize(), window.size());
        checkTheControlsGrewBy(window, scale);
        if (QTest::currentTestFailed()) return;

        // Capped: as large as the screen allows, a side of the frame as long
        // as the room; otherwise as large as the font asks, its line with the
        // room the layout gave the default font's.
        const bool asLongAsTheRoom =
            framed.height() >= available.height() - 1 || framed.width() >= available.width() - 1;
        QCOMPARE(asLongAsTheRoom, capped);
        if (!capped)
            QVERIFY(window.height() * layout::label(1).height() >=
                    layout::window.height() * QFontMetrics(user).height());

        // Its own place, or moved up only as far as needed to end on the screen.
        if (moved) {
            // Where Qt scales, the fit is made in device pixels, rounded
            // towards the inside: the frame may end one of Qt's pixels short.
            if (window.devicePixelRatio() == 1.0)
                QCOMPARE(framed.bottom(), available.bottom());
            else
                QVERIFY2(framed.bottom() >= available.bottom() - 1 &&
                             framed.bottom() <= available.bottom(),
                         qPrintable(QString::number(framed.bottom())));
            QVERIFY(window.geometry().y() < layout::window.y());
            QCOMPARE(window.geometry().x(), layout::window.x());
        } else {
            QCOMPARE(window.geometry().topLeft(), layout::window.topLeft());
        }

        // The captions: in the user's own size, narrowed no further than
        // 82 %; or, where the window could not grow so far, set smaller, in
        // the largest size (in tenths of a point) in which every caption
        // narrowed to 82 % fits, and narrowed at that size as far as needed.
        const QFont font = window.findChild<QLabel*>("Label1")->font();
        const QSize label = window.findChild<QLabel*>("Label1")->size();
        const int stretch = font.stretch() == 0 ? 100 : font.stretch();
        if (smaller) {
            QVERIFY2(font.pointSizeF() < user.pointSizeF(), qPrintable(font.toString()));
            QVERIFY2(stretch >= 82 && stretch <= 100, qPrintable(QString::number(stretch)));
            QFont larger = font;
            larger.setPointSizeF(font.pointSizeF() + 0.1);
            QVERIFY2(!layout::captionsFit(larger, label),
                     "the captions could have been set larger");
        } else {
            QCOMPARE(font.pointSizeF(), user.pointSizeF());
            QVERIFY2(stretch >= 82 && stretch <= 100, qPrintable(QString::number(stretch)));
        }
        // Drawn at the screen's pixel ratio (1.5 where Qt scales for the
        // dots per inch), the shots are measured in its pixels.
        const QImage shot = window.grab().toImage();
        const qreal ratio = shot.devicePixelRatio();
        // By its edges: a control at half a device pixel ends where its
        // right or bottom edge lands, not its size's rounding further on.
        const auto inPixels = [ratio](const QRect& area) {
            return QRect(QPoint(qRound(area.x() * ratio), qRound(area.y() * ratio)),
                         QPoint(qRound((area.x() + area.width()) * ratio) - 1,
                                qRound((area.y() + area.height()) * ratio) - 1));
        };
        const QColor face = window.palette().color(QPalette::Window);
        for (const koers::CurrencyRow& row : koers::currencyTable) {
            auto* caption = window.findChild<QLabel*>(qs(row.labelName));
            const QRect area = inPixels(caption->geometry());
            const QRect ink = inkOf(shot, area, face);
            QVERIFY2(ink.right() < area.right() && ink.bottom() < area.bottom() &&
                         ink.top() > area.top(),
                     qPrintable(QString("%1 in %2x%3")
                                    .arg(row.code.data())
                                    .arg(area.width())
                                    .arg(area.height())));
            QVERIFY(ink.size() ==
                    freeInk(caption->text(), caption->font(), caption->palette()).size());
        }
        auto* banner = window.findChild<QLabel*>("Label12");
        const QRect bannerArea = inPixels(banner->geometry());
        QVERIFY(bannerArea.adjusted(1, 1, -1, -1)
                    .contains(inkOf(shot, bannerArea, QColor(192, 192, 192))));
    }

private:
    // Enter in the mark box holding 100: the other boxes show written
    // amounts, with group separators and two decimals.
    static void convertHundredMarks(ConverterWindow& window) {
        auto* mark = window.findChild<AmountBox*>("Text2");
        mark->selectAll();
        QTest::keyClicks(mark, "100");
        QTest::keyClick(mark, Qt::Key_Return);
        window.findChild<PictureBox*>("Picture1")->setFocus();
    }
};

QTEST_MAIN(WindowFontTest)
#include "window_font_test.moc"
