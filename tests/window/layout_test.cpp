// The layout's sums without a window: the factor a font asks for, the room
// a screen's available area leaves in device pixels, the factor, size and
// place that fit it, the rounding of the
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

    // The room within the frame, in device pixels: at a ratio of 1 the area
    // less the frame; at another, each of Qt's rounded figures taken at the
    // least room it may stand for (IceWM at 1.5 reports a work area of 742
    // device pixels and a frame of 21 and 2: Qt's 495, 14 and 1).
    void theRoomIsCountedInDevicePixels_data() {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<QPoint>("origin");
        QTest::addColumn<QRect>("room");
        QTest::newRow("at 1") << QRect(0, 30, 800, 570) << QMargins(4, 24, 4, 4) << 1.0 << QPoint()
                              << QRect(4, 54, 792, 542);
        QTest::newRow("no frame told")
            << QRect(0, 0, 640, 480) << QMargins() << 1.0 << QPoint() << QRect(0, 0, 640, 480);
        QTest::newRow("IceWM at 1.5") << QRect(0, 0, 683, 495) << QMargins(1, 14, 1, 1) << 1.5
                                      << QPoint() << QRect(QPoint(2, 21), QPoint(1021, 739));
        // 20 and 10 of Qt's pixels may be up to 40 and 20 device pixels; 520
        // and 960 as few as 1039 and 1919, 1 as many as 2.
        QTest::newRow("a second screen at 2, its panel at the top")
            << QRect(1024, 20, 960, 520) << QMargins(1, 10, 1, 1) << 2.0 << QPoint(1024, 0)
            << QRect(QPoint(1024 + 2, 40 + 20), QPoint(1024 + 1919 - 2 - 1, 39 + 1039 - 2 - 1));
    }
    void theRoomIsCountedInDevicePixels() {
        QFETCH(QRect, available);
        QFETCH(QMargins, frame);
        QFETCH(double, ratio);
        QFETCH(QPoint, origin);
        QFETCH(QRect, room);
        QCOMPARE(layout::room(available, frame, {ratio, origin}), room);
    }

    // The window within the room; the layout never smaller than it was made;
    // a side a whole number of device pixels and, at a ratio that is not, of
    // Qt's size steps (openbox keeps a window to them).
    void theFactorFitsTheRoom_data() {
        QTest::addColumn<double>("wanted");
        QTest::addColumn<QRect>("room");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<double>("factor");
        QTest::newRow("room enough") << 1.5 << QRect(4, 24, 1912, 1052) << 1.0 << 1.5;
        QTest::newRow("the height decides")
            << 2.0 << QRect(4, 24, 632, 452) << 1.0 << (480 - 28) / 420.0;
        QTest::newRow("the width decides")
            << 3.0 << QRect(4, 24, 492, 1972) << 1.0 << (500 - 8) / 364.0;
        QTest::newRow("less room than the layout") << 1.5 << QRect(4, 24, 292, 272) << 1.0 << 1.0;
        QTest::newRow("the layout's own size") << 1.0 << QRect(4, 24, 632, 452) << 1.0 << 1.0;
        // 719 device pixels: 479 of Qt's would be 719 (odd), 478 717, 477 716.
        QTest::newRow("IceWM at 1.5: whole steps within the room")
            << 2.0 << QRect(QPoint(2, 21), QPoint(1021, 739)) << 1.5 << 477 / 420.0;
        // 597 of Qt's pixels are 746 device pixels, 598 would be 748.
        QTest::newRow("at 1.25: any whole device pixels")
            << 2.0 << QRect(0, 20, 1024, 747) << 1.25 << 597 / 420.0;
    }
    void theFactorFitsTheRoom() {
        QFETCH(double, wanted);
        QFETCH(QRect, room);
        QFETCH(double, ratio);
        QFETCH(double, factor);
        QCOMPARE(layout::fittingScale(wanted, room, {ratio, {}}), factor);
    }

    // The layout's size at a factor, each side shortened to whole steps.
    void theSizeIsMadeOfWholeSteps_data() {
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<QSize>("size");
        QTest::newRow("at 1") << 1.0 << 1.0 << QSize(364, 420);
        QTest::newRow("at 1.5, even already") << 1.0 << 1.5 << QSize(364, 420);
        QTest::newRow("at 1.75: 637 x 735 made 634 x 732") << 1.0 << 1.75 << QSize(362, 418);
        QTest::newRow("at 1.5, grown: 619.5 x 715.5 made 620 x 716")
            << 477 / 420.0 << 1.5 << QSize(413, 477);
    }
    void theSizeIsMadeOfWholeSteps() {
        QFETCH(double, scale);
        QFETCH(double, ratio);
        QFETCH(QSize, size);
        QCOMPARE(layout::fittingSize(scale, {ratio, {}}), size);
    }

    // Up and to the left only as far as needed to end within the room, never
    // past its top or left edge, never down or to the right; in device pixels
    // from the screen's corner.
    void thePlaceMovesOnlyAsFarAsNeeded_data() {
        QTest::addColumn<QPoint>("place");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("room");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<QPoint>("origin");
        QTest::addColumn<QPoint>("fitting");
        const QPoint own(88, 45);
        const QRect vga(4, 24, 632, 452);
        QTest::newRow("it fits") << own << QSize(364, 420) << QRect(4, 24, 1912, 1052) << 1.0
                                 << QPoint() << own;
        QTest::newRow("too low") << own << QSize(364, 440) << vga << 1.0 << QPoint()
                                 << QPoint(88, 480 - 4 - 440);
        QTest::newRow("too wide") << own << QSize(600, 300) << vga << 1.0 << QPoint()
                                  << QPoint(640 - 4 - 600, 45);
        QTest::newRow("too large: at the top left of the room")
            << own << QSize(700, 600) << vga << 1.0 << QPoint() << QPoint(4, 24);
        QTest::newRow("above a panel at the bottom")
            << own << QSize(364, 520) << QRect(4, 24, 792, 532) << 1.0 << QPoint()
            << QPoint(88, 560 - 4 - 520);
        QTest::newRow("below a panel at the top: not moved down")
            << own << QSize(364, 420) << QRect(4, 74, 792, 522) << 1.0 << QPoint() << own;
        QTest::newRow("left of the room: not moved right")
            << QPoint(-10, 45) << QSize(364, 420) << QRect(4, 24, 792, 572) << 1.0 << QPoint()
            << QPoint(-10, 45);
        // 477 of Qt's pixels are 716 device pixels; at 16 the window starts at
        // 24 and ends at 740, at 17 it would end at 742.
        QTest::newRow("IceWM at 1.5: ends within the room's last device pixel")
            << own << QSize(413, 477) << QRect(QPoint(2, 21), QPoint(1021, 739)) << 1.5 << QPoint()
            << QPoint(88, 16);
        QTest::newRow("too large at 1.5: its top at the room's first device pixel")
            << own << QSize(413, 500) << QRect(QPoint(2, 21), QPoint(1021, 739)) << 1.5 << QPoint()
            << QPoint(88, 14);
        // Its top at 60 device pixels from the screen's corner: 30 of Qt's.
        QTest::newRow("a second screen at 2: from its corner")
            << QPoint(1200, 45) << QSize(450, 520) << QRect(QPoint(1026, 60), QPoint(2940, 1075))
            << 2.0 << QPoint(1024, 0) << QPoint(1200, 30);
    }
    void thePlaceMovesOnlyAsFarAsNeeded() {
        QFETCH(QPoint, place);
        QFETCH(QSize, size);
        QFETCH(QRect, room);
        QFETCH(double, ratio);
        QFETCH(QPoint, origin);
        QFETCH(QPoint, fitting);
        QCOMPARE(layout::fittingPlace(place, size, room, {ratio, origin}), fitting);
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
