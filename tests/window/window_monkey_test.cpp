// Ten thousand random keystrokes on the real window: nothing may crash, and
// no event of the user's may leave a box longer than the typing limit unless
// that event only took characters away.
#include <QApplication>
#include <QClipboard>
#include <QRandomGenerator>
#include <QtTest>

#include "amountbox.h"
#include "converterwindow.h"

namespace {

// Characters of many scripts, the separators, and a pair of surrogates.
const QString alphabet = QString::fromUtf8(
    "0123456789.,- -+eE\u00A0\u202F\u2019\u20AC$abcXYZ\u00E9\u00DF\u03A9\u0416\u05D0\u0627"
    "\u0663\u0966\u4E2D\u6587\u3042\uFF10\U0001F4B6\t");

// Whether `after` is `before` with characters taken away (a subsequence).
bool onlyRemoved(const QString& before, const QString& after) {
    qsizetype i = 0;
    for (const QChar c : before)
        if (i < after.size() && after[i] == c) ++i;
    return i == after.size() && after.size() <= before.size();
}

}  // namespace

class MonkeyTest : public QObject {
    Q_OBJECT

private slots:
    void randomKeysKeepTheTypingLimit() {
        ConverterWindow window;
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QRandomGenerator random(20261220);
        const auto boxes = window.findChildren<AmountBox*>();
        QCOMPARE(boxes.size(), 12);

        for (int event = 0; event < 10000; ++event) {
            QWidget* target = QApplication::focusWidget();
            QVERIFY(target != nullptr);
            auto* box = qobject_cast<AmountBox*>(target);
            const QString before = box ? box->text() : QString();
            bool enter = false;
            switch (random.bounded(14)) {
            case 0:
                QTest::keyClick(target, Qt::Key_Return);
                enter = true;
                break;
            case 1:
                QTest::keyClick(target, Qt::Key_Enter, Qt::KeypadModifier);
                enter = true;
                break;
            case 2: QTest::keyClick(target, Qt::Key_Backspace); break;
            case 3: QTest::keyClick(target, Qt::Key_Delete); break;
            case 4: QTest::keyClick(target, Qt::Key_Tab); break;
            case 5: QTest::keyClick(target, Qt::Key_Backtab, Qt::ShiftModifier); break;
            case 6: {
                QString clip;
                for (int n = int(random.bounded(30)); n > 0; --n)
                    clip += alphabet[random.bounded(int(alphabet.size()))];
                QApplication::clipboard()->setText(clip);
                QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
                break;
            }
            case 7: QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier); break;
            case 8:
                QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
                break;
            case 9: QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier); break;
            case 10:
                QTest::keyClick(target, random.bounded(2) ? Qt::Key_Home : Qt::Key_Left);
                break;
            default: {
                const QString text(alphabet[random.bounded(int(alphabet.size()))]);
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
                QApplication::sendEvent(target, &press);
                QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text);
                QApplication::sendEvent(target, &release);
                break;
            }
            }
            if (box != nullptr && !enter) {
                const QString after = box->text();
                if (after.size() > AmountBox::typingLimit && after != before)
                    QVERIFY2(onlyRemoved(before, after),
                             qPrintable(
                                 QString("event %1: '%2' -> '%3'").arg(event).arg(before, after)));
            }
        }
    }
};

QTEST_MAIN(MonkeyTest)
#include "window_monkey_test.moc"
