// Run with QT_SCALE_FACTOR=2: the window doubles, and every image pixel
// shows as a sharp 2x2 block of its own colour.
#include <QtTest>

#include "converterwindow.h"
#include "images.h"
#include "picturebox.h"

// The picture boxes found by name must lie where the grabbed window shows them, with each image
// pixel doubled. The five names are a choice, not the whole set.
class PicturesScaledTest : public QObject {
    Q_OBJECT

private slots:
    void eachImagePixelIsASharpBlock() {
        ConverterWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage shot = window.grab().toImage();
        QCOMPARE(shot.devicePixelRatio(), 2.0);
        // Twice the layout's own 364 by 420, so the window grew and not only its pictures.
        QCOMPARE(shot.size(), QSize(728, 840));
        const QColor grey(192, 192, 192);
        for (const char* name : {"Picture5", "Picture6", "Picture10", "Picture11", "Picture12"}) {
            auto* picture = window.findChild<PictureBox*>(name);
            // Geometry counts in the window's own units, the shot in device pixels, hence the
            // doubling.
            const QPoint origin = picture->geometry().topLeft() * 2;
            const QImage image = koers::images::rowPicture(name);
            // Row 0 is left out because the GRD picture covers the top row of Picture11.
            for (int y = 1; y < 32; ++y)
                for (int x = 0; x < 32; ++x) {
                    const QColor expected =
                        image.pixelColor(x, y).alpha() == 0 ? grey : image.pixelColor(x, y);
                    for (int dy = 0; dy < 2; ++dy)
                        for (int dx = 0; dx < 2; ++dx)
                            QVERIFY2(shot.pixelColor(origin.x() + 2 * x + dx,
                                                     origin.y() + 2 * y + dy) == expected,
                                     qPrintable(QString("%1 %2,%3").arg(name).arg(x).arg(y)));
                }
        }
    }
};

QTEST_MAIN(PicturesScaledTest)
#include "pictures_scaled_test.moc"
