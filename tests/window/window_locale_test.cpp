// The written amounts carry the separators the window is given, whole, with
// ASCII digits; and the separators main() gives it are those of the user's
// regional settings. Expected texts are written out, never built from the
// locale data the program itself uses.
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
            {"de_CH.UTF-8", {u("1\u2019000\u2019000\u2019000.00"), u("787\u2019564\u2019000.00")}},
            {"sv_SE.UTF-8", {u("1\u00A0000\u00A0000\u00A0000,00"), u("787\u00A0564\u00A0000,00")}},
            {"ar_EG.UTF-8",
             {u("1\u066C000\u066C000\u066C000\u066B00"), u("787\u066C564\u066C000\u066B00")}}};
        const QString locale = qEnvironmentVariableIsEmpty("LC_ALL")
                                   ? "LANG=" + qEnvironmentVariable("LANG")
                                   : qEnvironmentVariable("LC_ALL");
        if (!expected.contains(locale)) QFAIL(qPrintable("no expected texts for " + locale));
        ConverterWindow window(regionalSeparators());
        const Written written = convertInto(window);
        QCOMPARE(written.euro, expected[locale].euro);
        QCOMPARE(written.pound, expected[locale].pound);
    }
};

QTEST_MAIN(LocaleTest)
#include "window_locale_test.moc"
