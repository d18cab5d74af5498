// The layout's sums without a window: the factor a font asks for, the factor
// and the place that fit a screen's available area, the rounding of the
// rectangles, and the captions' font for labels of a size. The font rows'
// figures are FreeType's measures of the DejaVu fonts (fonts-dejavu) at 96
// dots per inch: a caption's advance in whole pixels, a line's height, and
// the label's 185 by 17 pixels. Windows's GDI measures the same faces
// otherwise, so there the figures are not compared; what a factor and a
// fitted font must do under any measures is checked on every platform.
#include "layout.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QtTest>

namespace {

#ifdef Q_OS_WIN
constexpr bool freeTypeMeasures = false;
#else
constexpr bool freeTypeMeasures = true;
#endif

// A font of a family in points, or in pixels where points is 0; spacing is
// the letter spacing in percent.
QFont fontOf(const QString& family, double points, int pixels, int spacing = 100) {
    QFont font(family);
    if (points > 0)
        font.setPointSizeF(points);
    else
        font.setPixelSize(pixels);
    if (spacing != 100) font.setLetterSpacing(QFont::PercentageSpacing, spacing);
    return font;
}

}  // namespace

class LayoutTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(QFontInfo(QFont("DejaVu Sans")).family() == "DejaVu Sans",
                 "the DejaVu fonts are missing (fonts-dejavu-core, fonts-dejavu-extra)");
        QCOMPARE(QGuiApplication::primaryScreen()->logicalDotsPerInch(), 96.0);
    }

    // The factor is the larger of the widest caption's room, its advance
    // narrowed to 82 % with 2 px to spare over the label's 185 px, and the
    // line's over the label's 17 px; never below 1.
    void aFontAsksForTheRoomOfItsWidestCaptionOrItsLine_data() {
        QTest::addColumn<QFont>("font");
        QTest::addColumn<double>("factor");
        const auto row = [](const char* name, const QFont& font, double factor) {
            QTest::newRow(name) << font << factor;
        };
        row("DejaVu Sans 9 pt, the platform's default", fontOf("DejaVu Sans", 9, 0), 1.0);
        row("DejaVu Sans 12 px, the same in pixels", fontOf("DejaVu Sans", 0, 12), 1.0);
        row("DejaVu Sans 7 pt, smaller", fontOf("DejaVu Sans", 7, 0), 1.0);
        row("DejaVu Sans 9.5 pt", fontOf("DejaVu Sans", 9.5, 0), (197 + 2) / 185.0);
        row("DejaVu Sans 12 pt", fontOf("DejaVu Sans", 12, 0), (243 + 2) / 185.0);
        row("DejaVu Sans 16 pt", fontOf("DejaVu Sans", 16, 0), (319 + 2) / 185.0);
        row("DejaVu Sans 20 px", fontOf("DejaVu Sans", 0, 20), (304 + 2) / 185.0);
        row("DejaVu Serif 12 pt", fontOf("DejaVu Serif", 12, 0), (256 + 2) / 185.0);
        row("DejaVu Sans Mono 9 pt", fontOf("DejaVu Sans Mono", 9, 0), (201 + 2) / 185.0);
        // Letters at half their spacing: the captions are short, the line is
        // 22 px as at full spacing.
        row("DejaVu Sans 14 pt at half spacing: the line decides", fontOf("DejaVu Sans", 14, 0, 50),
            22 / 17.0);
    }
    void aFontAsksForTheRoomOfItsWidestCaptionOrItsLine() {
        QFETCH(QFont, font);
        QFETCH(double, factor);
        const double scale = layout::fontScale(font);
        if (freeTypeMeasures) QCOMPARE(scale, factor);
        // Under any measures: the labels grown by the factor give the
        // captions room, and a pixel less room than they ask for in width
        // or in height would not.
        QVERIFY(scale >= 1.0);
        const QSize grown = layout::scaled(layout::label(1), scale).size();
        QVERIFY(layout::captionsFit(font, grown));
        if (scale > 1.0)
            QVERIFY(!layout::captionsFit(font, grown - QSize(1, 0)) ||
                    !layout::captionsFit(font, grown - QSize(0, 1)));
    }

    // The window and its frame within the room the screen leaves; the
    // layout never smaller than it was made.
    void theFactorFitsTheAvailableArea_data() {
        QTest::addColumn<double>("wanted");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<double>("factor");
        const QMargins frame(4, 24, 4, 4);
        QTest::newRow("room enough") << 1.5 << QRect(0, 0, 1920, 1080) << frame << 1.5;
        QTest::newRow("the height decides")
            << 2.0 << QRect(0, 0, 640, 480) << frame << (480 - 28) / 420.0;
        QTest::newRow("the width decides")
            << 3.0 << QRect(0, 0, 500, 2000) << frame << (500 - 8) / 364.0;
        QTest::newRow("a panel's area: its size counts, not its place")
            << 2.0 << QRect(0, 30, 800, 570) << frame << (570 - 28) / 420.0;
        QTest::newRow("no frame told") << 2.0 << QRect(0, 0, 640, 480) << QMargins() << 480 / 420.0;
        QTest::newRow("less room than the layout") << 1.5 << QRect(0, 0, 300, 300) << frame << 1.0;
        QTest::newRow("the layout's own size") << 1.0 << QRect(0, 0, 640, 480) << frame << 1.0;
    }
    void theFactorFitsTheAvailableArea() {
        QFETCH(double, wanted);
        QFETCH(QRect, available);
        QFETCH(QMargins, frame);
        QFETCH(double, factor);
        QCOMPARE(layout::fittingScale(wanted, available, frame), factor);
    }

    // Up and to the left only as far as needed to end within the available
    // area, never past its top or left edge, never down or to the right.
    void thePlaceMovesOnlyAsFarAsNeeded_data() {
        QTest::addColumn<QPoint>("place");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("fitting");
        const QPoint own(88, 45);
        QTest::newRow("it fits") << own << QSize(364, 420) << QRect(0, 0, 1920, 1080) << own;
        QTest::newRow("too low") << own << QSize(364, 440) << QRect(0, 0, 640, 480)
                                 << QPoint(88, 480 - 4 - 440);
        QTest::newRow("too wide") << own << QSize(600, 300) << QRect(0, 0, 640, 480)
                                  << QPoint(640 - 4 - 600, 45);
        QTest::newRow("too large: at the top left of the room")
            << own << QSize(700, 600) << QRect(0, 0, 640, 480) << QPoint(4, 24);
        QTest::newRow("above a panel at the bottom")
            << own << QSize(364, 520) << QRect(0, 0, 800, 560) << QPoint(88, 560 - 4 - 520);
        QTest::newRow("below a panel at the top: not moved down")
            << own << QSize(364, 420) << QRect(0, 50, 800, 550) << own;
        QTest::newRow("left of the room: not moved right")
            << QPoint(-10, 45) << QSize(364, 420) << QRect(0, 0, 800, 600) << QPoint(-10, 45);
    }
    void thePlaceMovesOnlyAsFarAsNeeded() {
        QFETCH(QPoint, place);
        QFETCH(QSize, size);
        QFETCH(QRect, available);
        QFETCH(QPoint, fitting);
        QCOMPARE(layout::fittingPlace(place, size, available, QMargins(4, 24, 4, 4)), fitting);
    }

    // Each position and size rounded on its own, to the nearest pixel.
    void aRectangleIsScaledSideBySide_data() {
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QRect>("scaled");
        QTest::newRow("at 1") << layout::label(12) << 1.0 << QRect(56, 368, 185, 17);
        QTest::newRow("halves up") << QRect(8, 8, 33, 33) << 1.5 << QRect(12, 12, 50, 50);
        QTest::newRow("the banner at 1.25") << layout::banner << 1.25 << QRect(10, 500, 431, 21);
    }
    void aRectangleIsScaledSideBySide() {
        QFETCH(QRect, rect);
        QFETCH(double, scale);
        QFETCH(QRect, scaled);
        QCOMPARE(layout::scaled(rect, scale), scaled);
    }

    // The captions' font: its own size where the label gives room enough,
    // narrowed only as far as needed and never below 82 %; otherwise the
    // largest size, in tenths of a point or whole pixels, that fits narrowed.
    void theCaptionsKeepTheirSizeWhereTheyFit_data() {
        QTest::addColumn<QFont>("font");
        QTest::addColumn<QSize>("label");
        QTest::addColumn<double>("points");  // -1: a font in pixels
        QTest::addColumn<int>("pixels");     // -1: a font in points
        QTest::addColumn<int>("stretch");    // 0: not narrowed
        const auto row = [](const char* name, const QFont& font, QSize label, double points,
                            int pixels, int stretch) {
            QTest::newRow(name) << font << label << points << pixels << stretch;
        };
        const QSize own(185, 17);
        row("9 pt, narrowed to the floor", fontOf("DejaVu Sans", 9, 0), own, 9, -1, 82);
        row("8.5 pt, narrowed less", fontOf("DejaVu Sans", 8.5, 0), own, 8.5, -1, 89);
        row("11 px, narrowed less", fontOf("DejaVu Sans", 0, 11), own, -1, 11, 89);
        row("7 pt, not narrowed", fontOf("DejaVu Sans", 7, 0), own, 7, -1, 0);
        row("12 pt in the label grown for it", fontOf("DejaVu Sans", 12, 0), QSize(245, 23), 12, -1,
            82);
        row("12 pt, set smaller", fontOf("DejaVu Sans", 12, 0), own, 9.3, -1, 82);
        row("20 px, set smaller in pixels", fontOf("DejaVu Sans", 0, 20), own, -1, 12, 82);
        row("Serif 12 pt, set smaller", fontOf("DejaVu Serif", 12, 0), own, 8.6, -1, 85);
        row("Mono 12 pt, set smaller", fontOf("DejaVu Sans Mono", 12, 0), own, 7.8, -1, 89);
        row("14 pt at half spacing, set smaller for its line", fontOf("DejaVu Sans", 14, 0, 50),
            own, 10.8, -1, 0);
    }
    void theCaptionsKeepTheirSizeWhereTheyFit() {
        QFETCH(QFont, font);
        QFETCH(QSize, label);
        QFETCH(double, points);
        QFETCH(int, pixels);
        QFETCH(int, stretch);
        const QFont fitted = layout::fittedFont(font, label);
        if (freeTypeMeasures) {
            QCOMPARE(fitted.pointSizeF(), points);
            QCOMPARE(fitted.pixelSize(), pixels);
            QCOMPARE(fitted.stretch(), stretch);
        }
        QCOMPARE(fitted.family(), font.family());
        QVERIFY(layout::captionsFit(fitted, label));

        // Under any measures: the font's own size where it fits, else the
        // largest that fits, a step of its unit below the next; narrowed
        // only where the captions need it, to no less than the floor, and
        // then fitting whole.
        QCOMPARE(fitted.pointSizeF() > 0, font.pointSizeF() > 0);
        if (layout::captionsFit(font, label)) {
            QCOMPARE(fitted.pointSizeF(), font.pointSizeF());
            QCOMPARE(fitted.pixelSize(), font.pixelSize());
        } else {
            QFont larger = fitted;
            if (fitted.pointSizeF() > 0)
                larger.setPointSizeF((qRound(fitted.pointSizeF() * 10) + 1) / 10.0);
            else
                larger.setPixelSize(fitted.pixelSize() + 1);
            QVERIFY(!layout::captionsFit(larger, label));
        }
        QFont unnarrowed = fitted;
        unnarrowed.setStretch(QFont::AnyStretch);
        const int room = label.width() - layout::captionMargin;
        if (fitted.stretch() == QFont::AnyStretch) {
            QVERIFY(layout::widestCaption(fitted) <= room);
        } else {
            QVERIFY(layout::widestCaption(unnarrowed) > room);
            QVERIFY(fitted.stretch() >= layout::narrowestStretch);
            QVERIFY(layout::widestCaption(fitted) <= room);
        }
    }
};

QTEST_MAIN(LayoutTest)
#include "layout_test.moc"
