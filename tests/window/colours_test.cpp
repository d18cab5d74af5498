// The euro caption's colour on every face: the fixed blue wherever it can be
// read (a contrast of 4.5:1), elsewhere the nearest colour of its hue that
// can, over the whole grey ramp and the faces of real colour schemes.
#include "colours.h"

#include <QDir>
#include <QSettings>
#include <QtTest>

#include "contrast.h"

namespace {

constexpr double readable = 4.5;

// The blue's hue: red and green alike, blue the largest channel.
bool keepsTheHue(const QColor& colour) {
    return colour.red() == colour.green() && colour.blue() >= colour.red() && colour.blue() > 0;
}

// Every colour of the blue's hue, from black through 0,0,255 to white, with
// its distance from 0,0,255 in steps of one channel value.
struct Candidate {
    QColor colour;
    double distance;
};
QList<Candidate> hueFamily() {
    QList<Candidate> family;
    for (int blue = 1; blue <= 255; ++blue) family.append({QColor(0, 0, blue), double(255 - blue)});
    for (int white = 1; white <= 255; ++white)
        family.append({QColor(white, white, 255), std::sqrt(2.0) * white});
    return family;
}

// The caption's colour on a face, checked: the fixed blue where it suffices,
// else a readable colour of its hue with none nearer to the blue readable.
void checkCaption(const QColor& face) {
    const QColor caption = colours::euroCaption(face);
    const QString where = QString("face %1, caption %2 %3:1")
                              .arg(face.name(), caption.name())
                              .arg(contrast(caption, face), 0, 'f', 2);
    QVERIFY2(contrast(caption, face) >= readable, qPrintable(where));
    QVERIFY2(keepsTheHue(caption), qPrintable(where));
    if (contrast(QColor(0, 0, 255), face) >= readable) {
        QVERIFY2(caption == QColor(0, 0, 255), qPrintable(where));
        return;
    }
    double nearest = 1e9;
    for (const Candidate& candidate : hueFamily())
        if (candidate.colour == caption) nearest = candidate.distance;
    for (const Candidate& candidate : hueFamily())
        if (contrast(candidate.colour, face) >= readable)
            QVERIFY2(candidate.distance >= nearest,
                     qPrintable(where + ", nearer: " + candidate.colour.name()));
}

// The window face (the tenth colour role) of each colour scheme that qt6ct
// ships, read from its file.
QList<std::pair<QString, QColor>> schemeFaces() {
    QList<std::pair<QString, QColor>> faces;
    const QDir folder(QStringLiteral(KOERS_QT6CT_COLOURS));
    for (const QString& file : folder.entryList({"*.conf"}, QDir::Files, QDir::Name)) {
        QSettings scheme(folder.filePath(file), QSettings::IniFormat);
        const QStringList active = scheme.value("ColorScheme/active_colors").toStringList();
        if (active.size() > QPalette::Window)
            faces.append({file, QColor::fromString(active[QPalette::Window].trimmed())});
    }
    return faces;
}

}  // namespace

class ColoursTest : public QObject {
    Q_OBJECT

private slots:
    void everyGreyFaceGetsAReadableCaptionOfTheBluesHue() {
        for (int grey = 0; grey <= 255 && !QTest::currentTestFailed(); ++grey)
            checkCaption(QColor(grey, grey, grey));
    }

    void theFixedBlueStaysOnTheFacesWhereItCanBeRead_data() {
        QTest::addColumn<QColor>("face");
        QTest::newRow("standard grey") << QColor(192, 192, 192);
        QTest::newRow("Fusion light") << QColor(239, 239, 239);
        QTest::newRow("white") << QColor(Qt::white);
        QTest::newRow("sand") << QColor(255, 255, 220);
    }
    void theFixedBlueStaysOnTheFacesWhereItCanBeRead() {
        QFETCH(QColor, face);
        QCOMPARE(colours::euroCaption(face), QColor(0, 0, 255));
    }

    void aMidGreyFaceGetsADarkerBlue() {
        // qt6ct's dusk: the fixed blue gives 2.3:1 there, and no lighter
        // colour of its hue reaches 4.5:1.
        const QColor caption = colours::euroCaption(QColor(0x7f, 0x7f, 0x7f));
        QCOMPARE(caption.red(), 0);
        QVERIFY(caption.blue() < 255);
    }

    void everyShippedSchemeGetsAReadableCaptionOfTheBluesHue_data() {
        QTest::addColumn<QColor>("face");
        const auto faces = schemeFaces();
        QVERIFY2(faces.size() >= 7, qPrintable(QString::number(faces.size())));
        for (const auto& [name, face] : faces) QTest::newRow(qPrintable(name)) << face;
        // Dark faces of other desktops.
        QTest::newRow("Breeze dark") << QColor(49, 54, 59);
        QTest::newRow("Adwaita dark") << QColor(53, 53, 53);
    }
    void everyShippedSchemeGetsAReadableCaptionOfTheBluesHue() {
        QFETCH(QColor, face);
        checkCaption(face);
    }
};

QTEST_MAIN(ColoursTest)
#include "colours_test.moc"
