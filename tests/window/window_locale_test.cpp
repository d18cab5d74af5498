// Run once per LC_ALL setting: the written amounts carry the separators that
// QLocale reports for the user's locale, whole, with ASCII digits.
#include <QLocale>
#include <QtTest>

#include "amountbox.h"
#include "converterwindow.h"

class LocaleTest : public QObject {
    Q_OBJECT

private slots:
    void writtenAmountsUseTheRegionalSeparators() {
        const QString lcAll = qEnvironmentVariable("LC_ALL");
        const QLocale system = QLocale::system();
        if (lcAll != "C") QVERIFY2(lcAll.startsWith(system.name()), qPrintable(system.name()));
        const QString decimal = system.decimalPoint();
        const QString group = system.groupSeparator();

        ConverterWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* guilder = window.findChild<AmountBox*>("Text1");
        guilder->setFocus();
        guilder->selectAll();
        QTest::keyClicks(guilder, "2203710000");
        QTest::keyClick(guilder, Qt::Key_Return);

        const QString euro = window.findChild<AmountBox*>("Text11")->text();
        const QString expected =
            "1" + group + "000" + group + "000" + group + "000" + decimal + "00";
        QCOMPARE(euro, expected);
        QCOMPARE(window.findChild<AmountBox*>("Text10")->text(),
                 "787" + group + "564" + group + "000" + decimal + "00");
        for (const QChar c : euro)
            QVERIFY(!c.isDigit() || (c >= QLatin1Char('0') && c <= QLatin1Char('9')));
        qInfo("%s: decimal U+%04X, group U+%04X", qPrintable(lcAll),
              decimal.isEmpty() ? 0 : decimal[0].unicode(),
              group.isEmpty() ? 0 : group[0].unicode());
    }
};

QTEST_MAIN(LocaleTest)
#include "window_locale_test.moc"
