// Random events on the real window through every path by which a user edits a
// box, with large amounts converted often so that boxes hold program-written
// texts longer than the user may type. Nothing may crash, and no event of the
// user's may leave a box with more than 18 characters unless it changed
// nothing or only took characters away.
//
// KOERS_MONKEY_SEED sets the seed ("random" for a fresh one); the seed is
// printed first, so that a failing run can be replayed.
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QRandomGenerator>
#include <QtTest>

#include "amountbox.h"
#include "converterwindow.h"

namespace {

// Characters of many scripts, the separators, and a pair of surrogates.
const QString alphabet = QString::fromUtf8(
    "0123456789.,- -+eE\u00A0\u202F\u2019\u20AC$abcXYZ\u00E9\u00DF\u03A9\u0416\u05D0\u0627"
    "\u0663\u0966\u4E2D\u6587\u3042\uFF10\U0001F4B6\t");

// The check, written apart from the box's own rule: characters are code
// points, and "only taken away" means `after` is a subsequence of `before`.
bool onlyRemoved(const QString& before, const QString& after) {
    // QString counts UTF-16 units, in which a character beyond the basic plane takes two; as UCS-4
    // it is one element, so sizes and matches count code points.
    const QList<uint> from = before.toUcs4();
    const QList<uint> left = after.toUcs4();
    // One pass suffices: i is how much of `left` has been found in order so far. "1,234" to "134"
    // finds all three and passes; "1,234" to "143" stops at i = 2, since no 3 follows the 4. An
    // empty `after` passes at once.
    qsizetype i = 0;
    for (const uint c : from)
        if (i < left.size() && left[i] == c) ++i;
    return i == left.size();
}
// With 20 characters before, a Backspace to 19 passes as a removal though still over 18, and a
// replacement by 18 others passes by its length; 20 with one character exchanged fails.
bool allowed(const QString& before, const QString& after) {
    return after == before || after.toUcs4().size() <= 18 || onlyRemoved(before, after);
}

// An unset variable, a text that is no number and a number beyond 32 bits all leave ok false and
// give the fixed seed, so a plain run repeats the same draws. "0" is a valid seed.
quint32 seedFromEnvironment() {
    const QByteArray asked = qgetenv("KOERS_MONKEY_SEED");
    if (asked == "random") return QRandomGenerator::system()->generate();
    bool ok = false;
    const quint32 seed = asked.toUInt(&ok);
    return ok ? seed : 20261220;
}

}  // namespace

class MonkeyTest : public QObject {
    Q_OBJECT

private:
    // Every random choice of the test is drawn from here, in order. A draw added or removed
    // anywhere shifts all later ones, and a seed noted earlier then no longer replays its run.
    QRandomGenerator random_;

    // bounded() excludes its upper end, hence the + 1: the length runs from 0 to `longest` UTF-16
    // units, so empty texts occur too.
    QString randomText(int longest) {
        QString text;
        for (int n = int(random_.bounded(longest + 1)); n > 0; --n)
            text += alphabet[random_.bounded(int(alphabet.size()))];
        // Never half a surrogate pair at the end.
        if (!text.isEmpty() && text.back().isHighSurrogate()) text.chop(1);
        return text;
    }

    // Opens the box's context menu and triggers the entry whose text starts
    // with Qt's own text for it, in whatever language the menu is shown.
    static void triggerFromMenu(AmountBox* box, const char* qtText) {
        const QPoint at = box->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, box->mapToGlobal(at));
        // Sent, not posted: the handler has run when this returns, so a menu it popped up can be
        // looked up at once.
        QApplication::sendEvent(box, &event);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) return;
        // The shortcut follows a tab in an entry's text: "&Undo\tCtrl+Z" is compared as "&Undo",
        // ampersand included. Disabled entries, such as Undo without a history, are passed over.
        for (QAction* action : menu->actions())
            if (action->isEnabled() && action->text().section('\t', 0, 0) == QLineEdit::tr(qtText))
                action->trigger();
        // No popup may stay open over the events that follow.
        menu->close();
    }

private slots:
    // Each round notes the text of the focused box, performs one random action and compares the
    // text afterwards. Boxes keep their contents between rounds, so the actions meet states built
    // up by earlier ones.
    void randomEventsKeepTheTypingLimit() {
        const quint32 seed = seedFromEnvironment();
        qInfo("seed %u (KOERS_MONKEY_SEED=%u replays this run)", seed, seed);
        random_.seed(seed);

        // Fixed separators keep the written amounts, and so a replay, independent of the user's
        // regional settings.
        ConverterWindow window({".", ","});
        window.show();
        window.activateWindow();
        // Until the window is active the application has no focus widget, and the loop takes its
        // target from there.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const auto boxes = window.findChildren<AmountBox*>();
        QCOMPARE(boxes.size(), 12);
        // Only some platforms, X11 among them, have a selection to paste by middle-click;
        // elsewhere that action does nothing.
        const bool selection = QApplication::clipboard()->supportsSelection();

        int onLongBoxes = 0;
        int refusedOnLongBoxes = 0;
        for (int event = 0; event < 10000; ++event) {
            // Asked anew each round, because Tab and clicks move the focus. The target need not be
            // an amount box: then `box` is null and the event only has to pass without a crash.
            QWidget* target = QApplication::focusWidget();
            QVERIFY(target != nullptr);
            auto* box = qobject_cast<AmountBox*>(target);
            const QString before = box ? box->text() : QString();
            // 0 to 20 have cases of their own; 21, 22 and 23 fall to the default, so a character
            // key comes three times in 24.
            const int action = int(random_.bounded(24));
            QString what;
            switch (action) {
            case 0:
                what = "Enter";
                QTest::keyClick(target, Qt::Key_Return);
                break;
            case 1: {
                // A large amount, converted: the other boxes get long texts.
                what = "large amount and Enter";
                // Select all first, so that the nines replace the old text. There are 12 to 17 of
                // them, within the limit of 18, but a converted amount of 13 digits takes 20
                // characters with its four separators and two decimals.
                QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(target, QString(12 + int(random_.bounded(6)), '9'));
                QTest::keyClick(target, Qt::Key_Return);
                break;
            }
            case 2:
                what = "Backspace";
                QTest::keyClick(target, Qt::Key_Backspace);
                break;
            case 3:
                what = "Delete";
                QTest::keyClick(target, Qt::Key_Delete);
                break;
            case 4:
                what = "Tab";
                QTest::keyClick(target, Qt::Key_Tab);
                break;
            case 5:
                what = "Shift+Tab";
                QTest::keyClick(target, Qt::Key_Backtab, Qt::ShiftModifier);
                break;
            case 6: {
                what = "Ctrl+V";
                // Up to 30 units, so that a paste often exceeds the limit by itself.
                QApplication::clipboard()->setText(randomText(30));
                QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
                break;
            }
            case 7:
                what = "Ctrl+Z";
                // Undo and redo can bring back a text without typing: going from 17 characters to
                // 20 this way fails the check like any other growth.
                QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier);
                break;
            case 8:
                what = "Ctrl+Shift+Z";
                // Which keys mean redo depends on the platform, so this one and Ctrl+Y are both
                // pressed.
                QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
                break;
            case 9:
                what = "Ctrl+Y";
                QTest::keyClick(target, Qt::Key_Y, Qt::ControlModifier);
                break;
            case 10:
                what = "Ctrl+A";
                QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
                break;
            case 11: {
                const Qt::Key keys[] = {Qt::Key_Home, Qt::Key_End, Qt::Key_Left, Qt::Key_Right};
                const Qt::Key key = keys[random_.bounded(4)];
                what = "cursor key";
                QTest::keyClick(target, key,
                                random_.bounded(2) ? Qt::ShiftModifier : Qt::NoModifier);
                break;
            }
            case 12:
            case 13:
            case 14: {
                // Indexed by action - 12, so the order must follow the cases: 12 undoes, 13
                // redoes, 14 pastes.
                const char* entries[] = {"&Undo", "&Redo", "&Paste"};
                what = QString("menu ") + entries[action - 12];
                // Filled before the menu opens, since Paste is enabled only when there is text to
                // paste.
                QApplication::clipboard()->setText(randomText(20));
                if (box) triggerFromMenu(box, entries[action - 12]);
                break;
            }
            case 15: {
                what = "drop";
                QMimeData mime;
                mime.setText(randomText(25));
                const QPoint at(int(random_.bounded(target->width())), target->height() / 2);
                // A drop follows an enter event, as in a real drag. Both events hold only a
                // pointer to `mime`, which must outlive them.
                QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton,
                                      Qt::NoModifier);
                QApplication::sendEvent(target, &enter);
                QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton,
                                Qt::NoModifier);
                QApplication::sendEvent(target, &drop);
                break;
            }
            case 16: {
                what = "input method";
                // Committed text arrives as one string without any key press, so a limit applied
                // to keys alone would not see it.
                QInputMethodEvent commit;
                commit.setCommitString(randomText(6));
                QApplication::sendEvent(target, &commit);
                break;
            }
            case 17: {
                what = "assistive technology";
                QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(target);
                QAccessibleEditableTextInterface* editable =
                    accessible ? accessible->editableTextInterface() : nullptr;
                if (editable && box) {
                    const int length = int(box->text().size());
                    // Both ends may equal the length. For 10 characters and start 4, bounded(7)
                    // adds 0 to 6, so end lies between 4 and 10; empty ranges occur.
                    const int start = int(random_.bounded(length + 1));
                    const int end = start + int(random_.bounded(length - start + 1));
                    switch (random_.bounded(4)) {
                    case 0: editable->insertText(start, randomText(20)); break;
                    case 1: editable->deleteText(start, end); break;
                    case 2: editable->replaceText(start, end, randomText(20)); break;
                    default: editable->replaceText(0, length, randomText(25)); break;
                    }
                }
                break;
            }
            case 18: {
                what = "middle-click";
                if (selection) {
                    QApplication::clipboard()->setText(randomText(20), QClipboard::Selection);
                    QTest::mouseClick(target, Qt::MiddleButton, Qt::NoModifier,
                                      target->rect().center());
                }
                break;
            }
            case 19:
            case 20: {
                // Click into a box, often one that a conversion made long.
                what = "click into a box";
                // Drawn from all boxes, not just the focused one; the check below still looks at
                // the box that had the focus before the click.
                AmountBox* clicked = boxes[random_.bounded(int(boxes.size()))];
                QTest::mouseClick(
                    clicked, Qt::LeftButton, Qt::NoModifier,
                    QPoint(int(random_.bounded(clicked->width())), clicked->height() / 2));
                break;
            }
            default: {
                what = "character key";
                const QString text(alphabet[random_.bounded(int(alphabet.size()))]);
                // The key code is unknown, so the character reaches the box only as the event's
                // text.
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
                QApplication::sendEvent(target, &press);
                QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text);
                QApplication::sendEvent(target, &release);
                break;
            }
            }
            // The large amount is several events in one, of which before and after would show only
            // the sum, so it is not judged.
            if (box == nullptr || action == 1) continue;
            const QString after = box->text();
            if (action == 0) {
                // Stricter than allowed(): Enter writes into the other boxes, and even a
                // shortening of its own would fail here.
                QVERIFY2(after == before,
                         qPrintable(QString("event %1: Enter changed its own box").arg(event)));
                continue;
            }
            if (before.toUcs4().size() > 18) {
                ++onLongBoxes;
                // Adds 1 when the text is unchanged. Cursor keys count here too, so the figure is
                // not one of refused edits alone.
                refusedOnLongBoxes += after == before;
            }
            QVERIFY2(allowed(before, after),
                     qPrintable(QString("seed %1, event %2 (%3) on %4: '%5' -> '%6'")
                                    .arg(seed)
                                    .arg(event)
                                    .arg(what, box->objectName(), before, after)));
        }
        // Printed ahead of the last check, so that the figures are in the log even when it fails.
        qInfo("%d events on boxes longer than the limit, %d of them left the box as it was",
              onLongBoxes, refusedOnLongBoxes);
        // A run that never reaches a long box cannot find a hole there.
        QVERIFY(onLongBoxes >= 500);
    }
};

QTEST_MAIN(MonkeyTest)
#include "window_monkey_test.moc"
