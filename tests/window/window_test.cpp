/*
 * Drives a real ConverterWindow through Qt Test and checks what its boxes, focus and pixels do. Qt
 * Test calls init() before a test function, or before a single data row of one, and cleanup()
 * after it, so a test starts with a newly built window showing its opening texts. Behaviour tests
 * send key and mouse events, then compare the box texts in table order or the name of the focused
 * widget. Colour tests grab the window into an image and measure areas of it with inkOf() and
 * leansTo(). The application's palette and style outlive the window, so tests that change them
 * also put them back.
 */
#include <QAbstractAnimation>
#include <QAccessible>
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>
#include <QtTest>
#include <algorithm>
#include <cmath>

#include "amountbox.h"
#include "colours.h"
#include "contrast.h"
#include "converterwindow.h"
#include "picturebox.h"
#include "window_fixture.h"

namespace {

// The length is passed along because a string_view need not end in a zero byte. The bytes are
// decoded as UTF-8.
QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A palette of the given face, window text, base and text colours.
QPalette paletteOf(QColor face, QColor text, QColor base, QColor boxText) {
    // Building from the face lets Qt derive the shades not set below, such as the light and dark
    // edges of buttons, so that they suit the face.
    QPalette palette(face);
    palette.setColor(QPalette::Window, face);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::Text, boxText);
    palette.setColor(QPalette::ButtonText, text);
    return palette;
}

// The text colour in an area of a shot: of the pixels that stand out most
// from the area's background, the commonest. Glyph stems cover whole pixels,
// so it is the text's own colour, not a blend at an edge.
QColor inkOf(const QImage& shot, const QRect& area, const QColor& background) {
    // The first pass finds the strongest contrast in the area and the second counts the colours
    // within 5 percent of it: if the strongest is 12.0, pixels from 11.4 up are counted. The
    // weaker blends at glyph edges drop out.
    double most = 1.0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            most = std::max(most, contrast(shot.pixelColor(x, y), background));
    QMap<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (contrast(shot.pixelColor(x, y), background) >= 0.95 * most)
                ++counts[shot.pixel(x, y)];
    // The background is the starting answer and the result for an empty area. If it was not
    // counted, its count reads as 0 and the first counted colour replaces it. On a tie the lower
    // QRgb value stays, as the map runs in key order and the comparison is strict.
    QRgb ink = background.rgb();
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > counts.value(ink)) ink = it.key();
    return QColor(ink);
}

// Text is smoothed against its background, so a text colour is told by the
// pixels that lean strongly towards it rather than by exact matches.
bool leansTo(const QColor& pixel, const QColor& colour) {
    // A dot product about mid grey, positive when both colours lie on the same side. Against pure
    // red, a red pixel gives 127*127 + 128*128 + 128*128 = 48897, and a pure blue one gives -16256
    // + 16384 - 16256 = -16128.
    const int towards = (pixel.red() - 128) * (colour.red() - 128) +
                        (pixel.green() - 128) * (colour.green() - 128) +
                        (pixel.blue() - 128) * (colour.blue() - 128);
    // The direction alone does not rule out greys: black against red gives 16512, also positive.
    // Its spread is 0, though, so it is refused, as are black, white and grey pixels in general
    // and faint blends such as (255, 160, 160) with a spread of 95.
    const int spread = std::max({pixel.red(), pixel.green(), pixel.blue()}) -
                       std::min({pixel.red(), pixel.green(), pixel.blue()});
    return towards > 0 && spread > 100;
}

}  // namespace

// Qt Test runs the private slots in the order they are declared and pairs a slot with the one of
// the same name ending in _data, whose rows it runs one by one. The helpers above the slots are
// plain methods, so they are not taken for tests.
class WindowTest : public WindowFixture {
    Q_OBJECT

private:
    // The order is that of the table, not of the box numbers: index 10 is Text12 (GRD) and index
    // 11 is Text11 (EUR). Expected lists must follow it.
    QStringList texts() const {
        QStringList all;
        for (const koers::CurrencyRow& row : koers::currencyTable) all << window_->box(row)->text();
        return all;
    }
    // With no focused widget this is an empty string, so a comparison fails with a readable
    // message instead of following a null pointer.
    QString focusName() const {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    }
    // Clears a box and types into it as the user does.
    void typeInto(const QString& name, const QString& text) {
        // Selecting and deleting go through the box's own key handling, unlike setText(). An empty
        // text leaves the box cleared. Enter is not pressed here, so a conversion waits for the
        // caller.
        AmountBox* target = box(name);
        target->setFocus();
        QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(target, Qt::Key_Delete);
        QTest::keyClicks(target, text);
    }
private slots:
    void initTestCase() {
        // Pixel results depend on style and font, so the log records both. QFontInfo reports the
        // font really in use, which can differ from the one asked for.
        qInfo("style %s, dialog face %s %.2f pt", qPrintable(QApplication::style()->name()),
              qPrintable(QFontInfo(QApplication::font()).family()),
              QFontInfo(QApplication::font()).pointSizeF());
    }
    void init() {
        // The separators are given outright: the expected texts below use this point for decimals
        // and this comma for thousands, as in 1,936.27.
        window_ = std::make_unique<ConverterWindow>(koers::Separators{".", ","});
        window_->show();
        window_->activateWindow();
        // focusWidget() is null until the window is active, so a test that started sooner would
        // find no focus to read.
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    }
    // Destroying the window here matters because init() would otherwise build the next one while
    // the old one still stood.
    void cleanup() { window_.reset(); }

    void opensWithInitialTextsAndFocusInTheTopBox() {
        // The rates, top to bottom, as the boxes first show them.
        QCOMPARE(texts(),
                 QStringList({"2.20371", "1.95583", "40.3399", "6.55957", "166.386", "200.482",
                              "1936.27", "13.7603", "5.94573", ".787564", "340.75", "1"}));
        // The opening text has no leading zero and keeps all its digits, whereas a conversion
        // writes this same rate as 0.79.
        QCOMPARE(box("Text10")->text(), QString(".787564"));
        QCOMPARE(focusName(), QString("Text1"));
    }

    void windowIsFixedAndTitled() {
        QCOMPARE(window_->objectName(), QString("Form1"));
        QCOMPARE(window_->windowTitle(), QString("Koersdraaier ver. 2.1"));
        QCOMPARE(window_->geometry(), QRect(88, 45, 364, 420));
        // Equal minimum and maximum sizes are what keep the window from being resized.
        QCOMPARE(window_->minimumSize(), QSize(364, 420));
        QCOMPARE(window_->maximumSize(), QSize(364, 420));
        // Twelve rows of a picture, a label and a box make 36 children, and the banner label is
        // the 37th. A further direct child, even a hidden one, breaks this count.
        QCOMPARE(window_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size(), 37);
        QCOMPARE(window_->findChild<QLabel*>("Label12")->text(),
                 QString("Gemaakt door het Koersdraaier-team, 2026"));
    }

    void controlsStandAtTheirPixels_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        // Rows 1 to 10 follow the numbers; GRD (row 11) and EUR (row 12) do not.
        for (int row = 1; row <= 12; ++row) {
            // Rows are 32 px apart but pictures are 33 px high, so a picture shares one pixel row
            // with the next. Row 12 has offset 352, which puts its label at y = 368.
            const int offset = 32 * (row - 1);
            const int picture = row <= 10 ? row : (row == 11 ? 12 : 11);
            // The banner already holds the name Label12, so the GRD label is Label13 although its
            // picture and box are numbered 12.
            const int label = row <= 10 ? row : (row == 11 ? 13 : 11);
            const int text = picture;
            QTest::addRow("Picture%d", picture)
                << QString("Picture%1").arg(picture) << QRect(8, 8 + offset, 33, 33);
            QTest::addRow("Label%d", label)
                << QString("Label%1").arg(label) << QRect(56, 16 + offset, 185, 17);
            QTest::addRow("Text%d", text)
                << QString("Text%1").arg(text) << QRect(248, 16 + offset, 105, 19);
        }
        // The banner covers x 8 to 352 and y 400 to 416, the bounds that the colour tests scan.
        QTest::addRow("Label12") << QString("Label12") << QRect(8, 400, 345, 17);
    }
    void controlsStandAtTheirPixels() {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        auto* control = window_->findChild<QWidget*>(name);
        QVERIFY(control != nullptr);
        QCOMPARE(control->geometry(), geometry);
        // isVisible() also needs the window itself to be shown, which init() has done.
        QVERIFY(control->isVisible() && control->isEnabled());
    }

    void tabWalksTheFocusCycleBothWays() {
        QStringList cycle;
        // The cycle does not follow the rows on screen: the GRD box and picture come last, after
        // the other pictures. With the return to Text1 it has 25 entries, the starting point and
        // 24 steps.
        for (int i = 1; i <= 11; ++i) cycle << QString("Text%1").arg(i);
        for (int i = 1; i <= 11; ++i) cycle << QString("Picture%1").arg(i);
        cycle << "Text12"
              << "Picture12"
              << "Text1";
        QStringList forward{focusName()};
        for (int i = 0; i < 24; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            forward << focusName();
        }
        QCOMPARE(forward, cycle);
        // The forward walk has ended on Text1 again, so the backward walk starts from there
        // without setting the focus.
        QStringList backward{focusName()};
        for (int i = 0; i < 24; ++i) {
            // Qt delivers Shift+Tab as Key_Backtab with the Shift modifier, not as Key_Tab.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            backward << focusName();
        }
        // Both ends of the cycle are Text1, so the reversed list also starts where the backward
        // walk does.
        std::reverse(cycle.begin(), cycle.end());
        QCOMPARE(backward, cycle);
    }

    void clicksFocusPicturesButNeverLabels() {
        // Text1 holds the focus from the start. If a label took the focus, or handed it to the box
        // it is the buddy of, another name would show.
        QTest::mouseClick(window_->findChild<QLabel*>("Label5"), Qt::LeftButton);
        QTest::mouseClick(window_->findChild<QLabel*>("Label12"), Qt::LeftButton);
        QCOMPARE(focusName(), QString("Text1"));
        // The counterpart to the labels: it proves that a simulated click does move the focus when
        // the widget accepts it.
        QTest::mouseClick(window_->findChild<PictureBox*>("Picture5"), Qt::LeftButton);
        QCOMPARE(focusName(), QString("Picture5"));
    }

    // What the twelve boxes show, top to bottom, after an amount is typed into
    // one of them and Enter is pressed: the typed text stays as it is.
    void enterConvertsThroughTheRealBoxes_data() {
        // Amounts pass through an unrounded euro value. For DEM 100 that is 100 / 1.95583 =
        // 51.1292, and times 40.3399 it gives 2,062.55. Going through the shown 51.13 would give
        // 2,062.58.
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("key");
        QTest::addColumn<QStringList>("shown");
        // The key is stored as an int because the column is declared so, and QFETCH needs the very
        // type of the column.
        const auto row = [](const char* name, const char* source, const char* typed, Qt::Key key,
                            const QStringList& shown) {
            QTest::newRow(name) << QString(source) << QString(typed) << int(key) << shown;
        };
        // clang-format off
        row("DEM 100", "Text2", "100", Qt::Key_Return,
            {"112.67", "100", "2,062.55", "335.39", "8,507.18", "10,250.48", "98,999.91", "703.55",
             "304.00", "40.27", "17,422.27", "51.13"});
        // Key_Enter is the key on the keypad and Key_Return the main one; both have to convert.
        row("keypad Enter, NLG 1", "Text1", "1", Qt::Key_Enter,
            {"1", "0.89", "18.31", "2.98", "75.50", "90.97", "878.64", "6.24", "2.70", "0.36",
             "154.63", "0.45"});
        // The figures mirror the row above with a minus sign, so rounding has to be symmetric
        // about zero.
        row("NLG -1", "Text1", "-1", Qt::Key_Return,
            {"-1", "-0.89", "-18.31", "-2.98", "-75.50", "-90.97", "-878.64", "-6.24", "-2.70",
             "-0.36", "-154.63", "-0.45"});
        // 340.75 drachmas are one euro, so the other boxes show their own rates rounded to two
        // decimals: 5.94573 becomes 5.95.
        row("GRD 340.75", "Text12", "340.75", Qt::Key_Return,
            {"2.20", "1.96", "40.34", "6.56", "166.39", "200.48", "1,936.27", "13.76", "5.95",
             "0.79", "340.75", "1.00"});
        // The typed 2 stands last in the list although its box is Text11, as EUR is the bottom
        // row. The others are twice their rates: 2 * 0.787564 = 1.575128, shown as 1.58.
        row("EUR 2", "Text11", "2", Qt::Key_Return,
            {"4.41", "3.91", "80.68", "13.12", "332.77", "400.96", "3,872.54", "27.52", "11.89",
             "1.58", "681.50", "2"});
        // Text that is no number is neither refused nor cleared: it stays in its box while the
        // others show zero.
        row("letters read as 0", "Text5", "abc", Qt::Key_Return,
            {"0.00", "0.00", "0.00", "0.00", "abc", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00",
             "0.00"});
        // Nothing is typed after the clearing, so the source box stays empty and counts as 0.
        row("empty box", "Text8", "", Qt::Key_Return,
            {"0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "", "0.00", "0.00", "0.00",
             "0.00"});
        // clang-format on
    }
    void enterConvertsThroughTheRealBoxes() {
        QFETCH(QString, source);
        QFETCH(QString, typed);
        QFETCH(int, key);
        QFETCH(QStringList, shown);
        typeInto(source, typed);
        QTest::keyClick(box(source), Qt::Key(key));
        QCOMPARE(texts(), shown);
        // Enter must not move the focus on to another control.
        QCOMPARE(focusName(), source);
    }

    void aChainStartsFromTheWrittenText() {
        // The euro box writes 0.79 over .787564, and the second Enter starts from that rounded
        // text: 0.79 / 0.787564 = 1.00309 euro, times 2.20371 is 2.21. Had the unrounded amount
        // been remembered, Text1 would show 2.20.
        box("Text11")->setFocus();
        QTest::keyClick(box("Text11"), Qt::Key_Return);
        QCOMPARE(box("Text10")->text(), QString("0.79"));
        box("Text10")->setFocus();
        QTest::keyClick(box("Text10"), Qt::Key_Return);
        QCOMPARE(box("Text1")->text(), QString("2.21"));
        QCOMPARE(box("Text11")->text(), QString("1.00"));
    }

    void otherKeysEditOnlyTheirOwnBox() {
        const QStringList before = texts();
        AmountBox* mark = box("Text2");
        mark->setFocus();
        // End puts the cursor behind the opening 1.95583, so the 7 is appended wherever the cursor
        // stood before.
        QTest::keyClick(mark, Qt::Key_End);
        QTest::keyClicks(mark, "7x");
        QTest::keyClick(mark, Qt::Key_Backspace);
        // Escape must neither undo the edit nor close the window, which the checks below confirm.
        QTest::keyClick(mark, Qt::Key_Escape);
        QCOMPARE(mark->text(), QString("1.955837"));
        QStringList expected = before;
        expected[1] = "1.955837";
        QCOMPARE(texts(), expected);
        QVERIFY(window_->isVisible());
    }

    // The code is the character a key press stands for, 13 for both Enter keys. The rows vary key,
    // modifiers and text on their own to cover presses where one of them is missing.
    void eachKeyIsNotifiedWithItsCodeBeforeTheBoxHandlesIt_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("code");
        QTest::newRow("Return") << int(Qt::Key_Return) << 0 << "\r" << 13;
        QTest::newRow("keypad Enter")
            << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "\r" << 13;
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << 0 << "\b" << 8;
        QTest::newRow("Ctrl+A") << int(Qt::Key_A) << int(Qt::ControlModifier) << "\x01" << 1;
        // The event carries no text here, yet the code must still be the control character: V is
        // the 22nd letter, hence 22.
        QTest::newRow("Ctrl+V") << int(Qt::Key_V) << int(Qt::ControlModifier) << "" << 22;
        QTest::newRow("digit") << int(Qt::Key_5) << 0 << "5" << int('5');
        // The reverse case: no key code, just the text. The value 0x20AC does not fit in 8 bits,
        // so a narrower code would lose it.
        QTest::newRow("euro sign") << 0 << 0 << QString(QChar(0x20AC)) << 0x20AC;
    }
    void eachKeyIsNotifiedWithItsCodeBeforeTheBoxHandlesIt() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        QFETCH(int, code);
        AmountBox* target = box("Text12");
        QString textAtNotification;
        // Sender and receiver live in one thread, so the lambda runs inside sendEvent(), at the
        // moment of the notification. It records what the box holds then; an edit made beforehand
        // would show as a text other than 340.75.
        connect(target, &AmountBox::characterTyped, this,
                [&] { textAtNotification = target->text(); });
        QSignalSpy spy(target, &AmountBox::characterTyped);
        // The event is built by hand because QTest::keyClick would work out the text itself. Just
        // the press is sent, with no release.
        QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
        QApplication::sendEvent(target, &press);
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(0).value<std::uint16_t>(), std::uint16_t(code));
        QCOMPARE(textAtNotification, QString("340.75"));
    }

    void programWritesRaiseNoNotification() {
        // A QSignalSpy can be neither copied nor moved, so the vector holds pointers to them.
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        for (const koers::CurrencyRow& row : koers::currencyTable)
            spies.push_back(
                std::make_unique<QSignalSpy>(window_->box(row), &AmountBox::characterTyped));
        box("Text3")->setFocus();
        QTest::keyClick(box("Text3"), Qt::Key_Return);
        // The spies were added in table order and positionOf() counts from 1, hence the minus one.
        // Text3 counts its own Enter, while the boxes the conversion writes to must count nothing.
        for (const koers::CurrencyRow& row : koers::currencyTable)
            QCOMPARE(spies[std::size_t(koers::positionOf(row) - 1)]->size(),
                     row.boxName == "Text3" ? 1 : 0);
    }

    void aLongWrittenAmountIsShownWholeFromItsBeginning() {
        typeInto("Text11", "999999999999999");
        QTest::keyClick(box("Text11"), Qt::Key_Return);
        // The exact product is 1,936,269,999,999,998,063.73. Doubles of this size lie 256 apart,
        // and the expected figure is the nearest of them.
        QCOMPARE(box("Text7")->text(), QString("1,936,269,999,999,997,952.00"));
        // A line edit scrolls to keep its cursor in sight, so a cursor at 0 shows the leading
        // digits of a long amount. The source box is left out because the user's typing placed its
        // cursor.
        for (const koers::CurrencyRow& row : koers::currencyTable)
            if (row.boxName != "Text11") QCOMPARE(window_->box(row)->cursorPosition(), 0);
    }

    void keysOnAFocusedPictureChangeNoBox() {
        const QStringList before = texts();
        auto* picture = window_->findChild<PictureBox*>("Picture3");
        // A key that a widget ignores passes on to its parent, so these keys also test that the
        // window does nothing with them, Escape included.
        picture->setFocus();
        QTest::keyClick(picture, Qt::Key_Return);
        QTest::keyClicks(picture, "123");
        QTest::keyClick(picture, Qt::Key_Backspace);
        QTest::keyClick(picture, Qt::Key_Escape);
        QCOMPARE(texts(), before);
        QCOMPARE(focusName(), QString("Picture3"));
        QVERIFY(window_->isVisible());
    }

    void coloursOfLabelsBannerAndPictures() {
        // Widget geometries are used directly as positions in the shot, which holds at a device
        // pixel ratio of 1.
        const QImage shot = window_->grab().toImage();
        const QColor face = window_->palette().color(QPalette::Window);
        const auto pixelsOf = [&](const QString& name, const QColor& colour) {
            const QRect area = window_->findChild<QWidget*>(name)->geometry();
            int count = 0;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    count += leansTo(shot.pixelColor(x, y), colour);
            return count;
        };
        // x = 55 is the gap just left of Label1, which starts at 56. The next point is the last
        // column of the EUR label, 56 + 185 - 1 = 240, so that label must show the window's face
        // behind its text.
        QCOMPARE(shot.pixelColor(55, 20), face);
        QCOMPARE(shot.pixelColor(240, 380), face);  // right end of the EUR label
        // A count above 20 shows that coloured text is there without tying the test to the exact
        // glyphs of one font.
        QVERIFY(pixelsOf("Label11", QColor(0, 0, 255)) > 20);
        QCOMPARE(pixelsOf("Label1", QColor(0, 0, 255)), 0);
        QVERIFY(pixelsOf("Label12", QColor(255, 0, 0)) > 20);
        QCOMPARE(shot.pixelColor(9, 401), QColor(192, 192, 192));
        QCOMPARE(shot.pixelColor(352, 416), QColor(192, 192, 192));
        // The red text stands in the middle of the banner.
        int left = 353, right = 8;
        // The bounds start crossed over, so the first red pixel sets both of them.
        for (int y = 400; y < 417; ++y)
            for (int x = 8; x < 353; ++x)
                if (leansTo(shot.pixelColor(x, y), QColor(255, 0, 0)))
                    left = std::min(left, x), right = std::max(right, x);
        // Compares the free space on both sides. Red from x = 60 to 301 leaves 52 px on the left
        // and 51 on the right, a difference of 1, which passes.
        QVERIFY2(std::abs((left - 8) - (352 - right)) <= 2,
                 qPrintable(QString("%1..%2").arg(left).arg(right)));
    }

    void textIsReadableUnderLightAndDarkPalettes_data() {
        QTest::addColumn<QPalette>("palette");
        QTest::addColumn<bool>("dark");
        QTest::newRow("standard grey")
            << paletteOf({192, 192, 192}, Qt::black, Qt::white, Qt::black) << false;
        QTest::newRow("Fusion light")
            << paletteOf({239, 239, 239}, Qt::black, Qt::white, Qt::black) << false;
        QTest::newRow("white") << paletteOf(Qt::white, Qt::black, Qt::white, Qt::black) << false;
        QTest::newRow("Fusion and Adwaita dark")
            << paletteOf({53, 53, 53}, Qt::white, {42, 42, 42}, Qt::white) << true;
        QTest::newRow("Breeze dark")
            << paletteOf({49, 54, 59}, {239, 240, 241}, {35, 38, 41}, {239, 240, 241}) << true;
        QTest::newRow("black") << paletteOf(Qt::black, Qt::white, Qt::black, Qt::white) << true;
    }
    void textIsReadableUnderLightAndDarkPalettes() {
        QFETCH(QPalette, palette);
        QFETCH(bool, dark);
        const QPalette before = QApplication::palette();
        // The palette is set before the window is built, so this covers colours chosen at
        // construction; fixedColoursHoldThroughALiveChange() covers a later switch.
        QApplication::setPalette(palette);
        ConverterWindow window({".", ","});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage shot = window.grab().toImage();
        // The face as the style takes the palette (the Windows 11 style
        // keeps its own shades of it).
        const QColor face = window.palette().color(QPalette::Window);
        // The palette goes back before the colour checks, as a failing check returns from the
        // function at once. The face has to be read before this, since the window's palette
        // follows the application's.
        QApplication::setPalette(before);

        for (const koers::CurrencyRow& row : koers::currencyTable) {
            const QRect label = window.findChild<QLabel*>(qs(row.labelName))->geometry();
            const QColor caption = inkOf(shot, label, face);
            // Three pixels are trimmed from each side to keep the box's frame out of the
            // measurement.
            const QRect box = window.box(row)->geometry().adjusted(3, 3, -3, -3);
            // The base is read from the shot, at the right end of the box, so that a style drawing
            // its own shade is measured as it looks.
            const QColor base = shot.pixelColor(box.right(), box.center().y());
            const QColor text = inkOf(shot, box, base);
            qInfo("%s: caption %s %.2f:1, amount %s %.2f:1", row.code.data(),
                  qPrintable(caption.name()), contrast(caption, face), qPrintable(text.name()),
                  contrast(text, base));
            QVERIFY2(contrast(text, base) >= 4.5, row.code.data());
            // The rows are compared by address, so the loop must take them by reference: a copy
            // would not be recognised as the euro row.
            if (&row != &koers::euroRow()) {
                QVERIFY2(contrast(caption, face) >= 4.5, row.code.data());
            } else if (!dark) {
                QCOMPARE(caption, QColor(0, 0, 255));
            } else {
                // The blue's hue, lightened just enough.
                QCOMPARE(caption.red(), caption.green());
                QCOMPARE(caption.blue(), 255);
                QVERIFY(contrast(caption, face) >= 4.5);
                // One step darker must already miss the limit, which proves the lightening is the
                // least that suffices. If the caption is (130, 130, 255), then (129, 129, 255) has
                // to fall below 4.5.
                const QColor lessLight(caption.red() - 1, caption.green() - 1, 255);
                QVERIFY(contrast(lessLight, face) < 4.5);
            }
        }
    }

    // A colour scheme or style switched while the window is open: the fixed
    // greys and the banner's red hold, and the euro caption's colour is
    // worked out again for the new face.
    void fixedColoursHoldThroughALiveChange_data() {
        QTest::addColumn<QString>("target");  // whose palette changes
        QTest::addColumn<QPalette>("palette");
        QTest::addColumn<QString>("style");  // set after the palette, if any
        const QPalette dark = paletteOf({53, 53, 53}, Qt::white, {42, 42, 42}, Qt::white);
        // Mid grey is the hard case between light and dark. By the usual relative luminance
        // formula white on it reaches about 4.0:1 and black about 5.2:1, so lightening a caption
        // cannot reach 4.5 here.
        const QPalette dusk = paletteOf({127, 127, 127}, Qt::black, {127, 127, 127}, Qt::white);
        const QPalette sand = paletteOf({255, 255, 220}, Qt::black, {255, 255, 220}, Qt::black);
        QTest::newRow("application: dark") << "application" << dark << "";
        QTest::newRow("application: mid grey") << "application" << dusk << "";
        QTest::newRow("application: sand") << "application" << sand << "";
        QTest::newRow("window: dark") << "window" << dark << "";
        QTest::newRow("window: mid grey") << "window" << dusk << "";
        QTest::newRow("style Fusion") << "" << QPalette() << "Fusion";
        QTest::newRow("style Windows") << "" << QPalette() << "Windows";
        QTest::newRow("dark, then style Fusion") << "application" << dark << "Fusion";
        QTest::newRow("mid grey, then style Windows") << "application" << dusk << "Windows";
    }
    void fixedColoursHoldThroughALiveChange() {
        QFETCH(QString, target);
        QFETCH(QPalette, palette);
        QFETCH(QString, style);
        const QPalette applicationPalette = QApplication::palette();
        // The style is remembered by name because setStyle() deletes the style object it replaces,
        // so a kept pointer would dangle.
        const QString applicationStyle = QApplication::style()->name();
        // A guard restores both even when a failing check returns early. The style goes first, as
        // setting one can bring its own palette along, and the saved palette must have the last
        // word.
        const auto restore = qScopeGuard([&] {
            QApplication::setStyle(QStyleFactory::create(applicationStyle));
            QApplication::setPalette(applicationPalette);
        });
        QTest::qWait(20);  // the window's first paint, before the change
        if (target == "application") QApplication::setPalette(palette);
        if (target == "window") window_->setPalette(palette);
        if (!style.isEmpty()) QApplication::setStyle(QStyleFactory::create(style));
        // Lets pending change and repaint events reach the widgets before the shot is taken.
        QCoreApplication::processEvents();
        const QImage shot = window_->grab().toImage();
        const QColor face = window_->palette().color(QPalette::Window);
        const QColor grey(192, 192, 192);

        // Picture1 covers x 8 to 40 and its image is 32 px wide, so x = 40 is the column beside
        // the image.
        QCOMPARE(shot.pixelColor(40, 20), grey);  // Picture1's right strip
        QCOMPARE(shot.pixelColor(9, 401), grey);  // the banner's face
        QCOMPARE(shot.pixelColor(352, 416), grey);
        int red = 0;
        for (int y = 400; y < 417; ++y)
            for (int x = 8; x < 353; ++x) red += leansTo(shot.pixelColor(x, y), QColor(255, 0, 0));
        QVERIFY2(red > 20, qPrintable(QString::number(red)));
        const QColor euro = inkOf(shot, QRect(56, 368, 185, 17), face);
        // The expected colour is worked out from the face now showing, so a caption still coloured
        // for the old face is found out wherever the two differ.
        QCOMPARE(euro, colours::euroCaption(face));
        QVERIFY2(contrast(euro, face) >= 4.5, qPrintable(euro.name() + " on " + face.name()));
        QCOMPARE(shot.pixelColor(240, 380), face);  // the euro caption's own face
        const QColor guilder = inkOf(shot, QRect(56, 16, 185, 17), face);
        QVERIFY2(contrast(guilder, face) >= 4.5, qPrintable(guilder.name() + " on " + face.name()));
    }

    void theGrdPictureLiesOverTheEuroPictureAndTheIepPicture() {
        QImage black(32, 32, QImage::Format_RGB32);
        black.fill(Qt::black);
        QImage white(32, 32, QImage::Format_RGB32);
        white.fill(Qt::white);
        // Black below and white above tell which picture wins a shared row. Picture10 spans y 296
        // to 328, Picture12 328 to 360 and Picture11 360 to 392, so rows 328 and 360 each belong
        // to two pictures.
        window_->findChild<PictureBox*>("Picture10")->setImage(black);
        window_->findChild<PictureBox*>("Picture11")->setImage(black);
        window_->findChild<PictureBox*>("Picture12")->setImage(white);
        const QImage shot = window_->grab().toImage();
        QCOMPARE(shot.pixelColor(8, 327), QColor(Qt::black));  // Picture10's image, last row
        QCOMPARE(shot.pixelColor(8, 328), QColor(Qt::white));  // Picture12's top row over it
        QCOMPARE(shot.pixelColor(8, 359), QColor(Qt::white));
        QCOMPARE(shot.pixelColor(8, 360),
                 QColor(192, 192, 192));  // Picture12's strip over Picture11
        QCOMPARE(shot.pixelColor(8, 361), QColor(Qt::black));
        QCOMPARE(shot.pixelColor(40, 370), QColor(192, 192, 192));  // Picture11's right strip
        QCOMPARE(shot.pixelColor(20, 392), QColor(192, 192, 192));  // and its bottom strip
    }

    // With the platform's default font the window is pixel for pixel the
    // reference picture: it grows only for a larger font. The focus goes to a picture,
    // which shows no mark of it, so that no cursor blinks in the shot.
    void theDefaultFontKeepsTheWindowPixelForPixel() {
        window_->findChild<PictureBox*>("Picture1")->setFocus();
        // The pointer off the window: the Windows styles light a control under
        // it. The shot is taken once the window has been told the pointer
        // left, no style animation runs (a style's animations are children of
        // the widget they draw) and the window has stayed unchanged for a
        // second and a half.
        QCursor::setPos(window_->screen()->geometry().bottomRight());
        QVERIFY(QTest::qWaitFor([this] { return !window_->underMouse(); }));
        // The list is fetched anew on every call, since a style may create and delete its
        // animations while the test waits.
        const auto animating = [this] {
            const auto animations = window_->findChildren<QAbstractAnimation*>();
            return std::any_of(animations.begin(), animations.end(), [](QAbstractAnimation* each) {
                return each->state() == QAbstractAnimation::Running;
            });
        };
        QVERIFY(QTest::qWaitFor([&] { return !animating(); }));
        // On Windows the window as the screen shows it: Windows 10's style
        // draws a box's theme frame into a widget's own grab() otherwise
        // (under Wine as its corners alone, 4 or 8 px long from one paint to
        // the next).
        const auto picture = [this] {
#ifdef Q_OS_WIN
            return window_->screen()
                ->grabWindow(window_->winId())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
#else
            return window_->grab().toImage().convertToFormat(QImage::Format_RGB32);
#endif
        };
        QImage shot = picture();
        // Thirty unchanged comparisons 50 ms apart make the second and a half. The 160 tries bound
        // the wait at a little over 8 seconds, so a window that keeps changing cannot hang the
        // test.
        for (int still = 0, tries = 0; still < 30 && tries < 160; ++tries) {
            QTest::qWait(50);
            const QImage later = picture();
            // One difference or running animation sets the count back to 0. Successive shots are
            // compared, so a change that has settled does no lasting harm.
            still = later == shot && !animating() ? still + 1 : 0;
            shot = later;
        }
        QVERIFY2(!animating(), "a style animation still runs");
        // Windows's is drawn by its style, in its dialog face, for each
        // style (a Windows build reads no PNG).
#ifdef Q_OS_WIN
        const QString name = "default-window-" + QApplication::style()->name() + ".bmp";
        const QDir shots = QDir::current();
#else
        const QString name = "default-window.png";
        const QDir shots = QDir::temp();
#endif
        // The directory is a string literal defined by the build and joined at compile time. A
        // file that cannot be read gives a null image, whose size of 0 by 0 differs from the
        // shot's.
        const QImage reference = QImage(QStringLiteral(KOERS_REFERENCE_DIR "/") + name)
                                     .convertToFormat(QImage::Format_RGB32);
        const bool sameSize = shot.size() == reference.size();
        // Different sizes count as one difference and skip the pixel loop, which would otherwise
        // read outside the smaller image. The failure then reports 1 pixel at 0,0.
        int differing = sameSize ? 0 : 1;
        QPoint first;
        // The count goes up just for differing pixels, and its old value of 0 marks the first,
        // which is the topmost and, in that row, the leftmost.
        for (int y = 0; sameSize && y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (shot.pixel(x, y) != reference.pixel(x, y) && differing++ == 0) first = {x, y};
        if (differing > 0) {
            // The shot is saved before QFAIL, which returns from the function, so it can be
            // compared with the reference by eye.
            const QString saved = shots.filePath("koers-" + name);
            shot.save(saved);
            QFAIL(qPrintable(QString("%1 pixels differ, the first at %2,%3; the shot is in %4")
                                 .arg(differing)
                                 .arg(first.x())
                                 .arg(first.y())
                                 .arg(saved)));
        }
    }

    void boxesAreAnnouncedByTheirCaptions() {
        for (const koers::CurrencyRow& row : koers::currencyTable) {
            // Qt names a line edit after the label whose buddy it is, which is why the buddy is
            // checked too. The interface stays owned by Qt and must not be deleted here.
            QAccessibleInterface* accessible =
                QAccessible::queryAccessibleInterface(window_->box(row));
            QVERIFY(accessible != nullptr);
            QCOMPARE(accessible->text(QAccessible::Name), qs(row.caption));
            auto* label = window_->findChild<QLabel*>(qs(row.labelName));
            QCOMPARE(label->buddy(), window_->box(row));
        }
    }

    void everyCaptionFitsItsLabel() {
        // Measured by the ink the caption leaves: all of it inside the label,
        // clear of its right and bottom edges, none of it cut off.
        const QImage shot = window_->grab().toImage();
        for (const koers::CurrencyRow& row : koers::currencyTable) {
            auto* label = window_->findChild<QLabel*>(qs(row.labelName));
            QCOMPARE(label->text(), qs(row.caption));
            const QRect area = label->geometry();
            // The bottom right corner serves as the background colour, so it has to be free of
            // ink.
            const QColor face = shot.pixelColor(area.right(), area.bottom());
            int right = -1, bottom = -1;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    if (shot.pixelColor(x, y) != face)
                        right = std::max(right, x), bottom = std::max(bottom, y);
            // A right bound still at -1 means no ink was found, so an empty label fails instead of
            // passing as one that fits.
            QVERIFY2(right >= 0 && right < area.right(), row.code.data());
            QVERIFY2(bottom < area.bottom(), row.code.data());
            // The caption drawn alone, without a right edge to stop it, ends
            // where the label's ink ends.
            QLabel free(label->text());
            // This label has no parent to inherit from, so font and palette are copied; another
            // font would end its ink elsewhere.
            free.setFont(label->font());
            free.setPalette(label->palette());
            free.setAutoFillBackground(true);
            free.resize(area.width() * 2, area.height());
            const QImage alone = free.grab().toImage();
            const QColor aloneFace = alone.pixelColor(alone.width() - 1, alone.height() - 1);
            int aloneRight = -1;
            for (int y = 0; y < alone.height(); ++y)
                for (int x = 0; x < alone.width(); ++x)
                    if (alone.pixelColor(x, y) != aloneFace) aloneRight = std::max(aloneRight, x);
            // The shot counts from the window's edge and the lone label from its own: ink ending
            // at x = 150 in a label starting at 56 is column 94. A caption cut short would end
            // sooner than its free copy.
            QCOMPARE(aloneRight, right - area.left());
        }
    }

    // Last, as it runs the application's event loop to its end.
    void closingEndsTheProgramAskingNothing() {
        // Leaves an edited amount in a box, so that there would be something to ask about.
        typeInto("Text3", "12");
        // The zero timer fires once exec() is running. Closing before that would come too early to
        // end the loop.
        QTimer::singleShot(0, window_.get(), [this] { window_->close(); });
        // A question on closing would hold the loop until this timer ends it.
        QTimer asked;
        asked.setSingleShot(true);
        // Exit code 2 sets a loop held open for 5 seconds apart from the 0 that follows when the
        // last window closes.
        connect(&asked, &QTimer::timeout, qApp, [] { QCoreApplication::exit(2); });
        asked.start(5000);
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(!window_->isVisible());
    }
};

// Supplies a main() that creates the QApplication before the tests run. The class with Q_OBJECT is
// defined in a source file, so its generated code has to be included after it.
QTEST_MAIN(WindowTest)
#include "window_test.moc"
