// The written amounts carry the separators the window is given, whole, with
// ASCII digits; and the separators main() gives it are those of the user's
// regional settings. Expected texts are written out, never built from the
// locale data the program itself uses, but for Switzerland's group separator,
// which Qt releases differ on (see swissGroup).
#include <QtTest>

#include "amountbox.h"
#include "converterwindow.h"
#include "regional.h"

namespace {

struct Written {
    QString euro;   // Enter in the guilder box holding 2203710000
    QString pound;  // and the Irish pound box
};

// Types 2203710000 into the guilder box, presses Enter, and reads the euro
// and the Irish pound boxes.
Written convertInto(ConverterWindow& window) {
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) return {};
    auto* guilder = window.findChild<AmountBox*>("Text1");
    guilder->setFocus();
    guilder->selectAll();
    QTest::keyClicks(guilder, "2203710000");
    QTest::keyClick(guilder, Qt::Key_Return);
    return {window.findChild<AmountBox*>("Text11")->text(),
            window.findChild<AmountBox*>("Text10")->text()};
}

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

// de_CH groups thousands with an apostrophe: U+2019 in the locale data of Qt
// 6.4 and 6.8 and in the C library's, U+0027 in Qt 6.11's. The program shows
// what every Qt program on the desktop shows for de_CH, so the truth is the
// locale data of the Qt it runs on, asked by language and country rather
// than through the environment, and held to those two: a program that
// ignores the user's settings writes neither.
QString swissGroup() {
    const QString group = QLocale(QLocale::German, QLocale::Switzerland).groupSeparator();
    return group == u("\u2019") || group == u("'") ? group : QString();
}

// 1 000 000 000.00 and 787 564 000.00 grouped with the given separator.
QString groupedEuro(const QString& group, const QString& decimal) {
    return "1" + group + "000" + group + "000" + group + "000" + decimal + "00";
}
QString groupedPound(const QString& group, const QString& decimal) {
    return "787" + group + "564" + group + "000" + decimal + "00";
}

}  // namespace

class LocaleTest : public QObject {
    Q_OBJECT

private slots:
    void writtenAmountsCarryTheWindowsSeparators_data() {
        QTest::addColumn<QString>("decimal");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("euro");
        QTest::addColumn<QString>("pound");
        QTest::newRow("point, comma") << "."
                                      << ","
                                      << "1,000,000,000.00"
                                      << "787,564,000.00";
        QTest::newRow("comma, point") << ","
                                      << "."
                                      << "1.000.000.000,00"
                                      << "787.564.000,00";
        QTest::newRow("narrow no-break space")
            << "," << u("\u202F") << u("1\u202F000\u202F000\u202F000,00")
            << u("787\u202F564\u202F000,00");
        QTest::newRow("no-break space")
            << "," << u("\u00A0") << u("1\u00A0000\u00A0000\u00A0000,00")
            << u("787\u00A0564\u00A0000,00");
        QTest::newRow("right single quote")
            << "." << u("\u2019") << u("1\u2019000\u2019000\u2019000.00")
            << u("787\u2019564\u2019000.00");
        QTest::newRow("Arabic marks")
            << u("\u066B") << u("\u066C") << u("1\u066C000\u066C000\u066C000\u066B00")
            << u("787\u066C564\u066C000\u066B00");
        QTest::newRow("plain space") << ","
                                     << " "
                                     << "1 000 000 000,00"
                                     << "787 564 000,00";
    }
    void writtenAmountsCarryTheWindowsSeparators() {
        QFETCH(QString, decimal);
        QFETCH(QString, group);
        QFETCH(QString, euro);
        QFETCH(QString, pound);
        ConverterWindow window({decimal.toStdString(), group.toStdString()});
        const Written written = convertInto(window);
        QCOMPARE(written.euro, euro);
        QCOMPARE(written.pound, pound);
    }

    // Run once per locale, as the program starts: the regional settings reach
    // the window through what main() gives it.
    void theRegionalSeparatorsReachTheWindow() {
        const QMap<QString, Written> expected{
            {"C", {"1,000,000,000.00", "787,564,000.00"}},
            {"de_DE.UTF-8", {"1.000.000.000,00", "787.564.000,00"}},
            {"LANG=nl_NL.UTF-8", {"1.000.000.000,00", "787.564.000,00"}},
            {"fr_FR.UTF-8", {u("1\u202F000\u202F000\u202F000,00"), u("787\u202F564\u202F000,00")}},
            {"de_CH.UTF-8", {groupedEuro(swissGroup(), "."), groupedPound(swissGroup(), ".")}},
            {"sv_SE.UTF-8", {u("1\u00A0000\u00A0000\u00A0000,00"), u("787\u00A0564\u00A0000,00")}},
            {"ar_EG.UTF-8",
             {u("1\u066C000\u066C000\u066C000\u066B00"), u("787\u066C564\u066C000\u066B00")}}};
        const QString locale = qEnvironmentVariableIsEmpty("LC_ALL")
                                   ? "LANG=" + qEnvironmentVariable("LANG")
                                   : qEnvironmentVariable("LC_ALL");
        if (!expected.contains(locale)) QFAIL(qPrintable("no expected texts for " + locale));
        if (locale == "de_CH.UTF-8" && swissGroup().isEmpty())
            QFAIL(qPrintable("Qt's de_CH groups with neither apostrophe: " +
                             QLocale(QLocale::German, QLocale::Switzerland).groupSeparator()));
        ConverterWindow window(regionalSeparators());
        const Written written = convertInto(window);
        QCOMPARE(written.euro, expected[locale].euro);
        QCOMPARE(written.pound, expected[locale].pound);
    }
};

QTEST_MAIN(LocaleTest)
#include "window_locale_test.moc"
