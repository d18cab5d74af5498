/*
 * Drives the converter window's boxes and pictures through Qt's accessibility interfaces, as a
 * screen reader or on-screen keyboard would, and compares the answers with the widgets' own state.
 * Tests on text put a string in the euro box the way the program writes it, then query or edit it
 * through the interface. Queries must fit together and agree with what the box draws; edits must
 * respect the typing limit, also when typing, pasting, undo or redo follow. Each test row runs in
 * a new window, so no text, focus or undo history passes from one to the next.
 */
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QtTest>
#include <memory>
#include <vector>

#include "amountbox.h"
#include "converterwindow.h"
#include "picturebox.h"
#include "window_fixture.h"

namespace {

// The length is passed along because a string_view need not end in a nul.
QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// What one text query answered.
struct Answer {
    QString text;
    // The range is half-open: end is one past the last character. Both start at 0, so the -1
    // expected for an offset outside the text can only come from the interface having stored it.
    int start = 0;
    int end = 0;
};

// Picks one of the three text queries, so that a single helper can ask them all.
enum class Query { Before, At, After };

// The interface returns the text and stores the range through the two pointers; all three are kept
// together so that the text can be checked against the range.
Answer ask(QAccessibleTextInterface* text, Query query, int offset,
           QAccessible::TextBoundaryType type) {
    Answer answer;
    switch (query) {
    case Query::Before:
        answer.text = text->textBeforeOffset(offset, type, &answer.start, &answer.end);
        break;
    case Query::At:
        answer.text = text->textAtOffset(offset, type, &answer.start, &answer.end);
        break;
    case Query::After:
        answer.text = text->textAfterOffset(offset, type, &answer.start, &answer.end);
        break;
    }
    return answer;
}

// For failure messages: the word at offset 0 of "1" reads '1' 0..1.
QString describe(const Answer& answer) {
    return QString("'%1' %2..%3").arg(answer.text).arg(answer.start).arg(answer.end);
}

// A text the program writes that is longer than the typing limit: the lire
// box after Enter on 99999999999999999 in the Irish pound box.
const QString longText = QStringLiteral("245,855,574,912,007,143,424.00");

}  // namespace

// Qt Test finds the private slots by name: a slot ending in _data fills a table and its namesake
// runs once for each row. The _data slots run before init() has made a window, so they must not
// use window_.
class AccessibilityTest : public WindowFixture {
    Q_OBJECT

private:
    // Never returns null: qFatal ends the whole run, so callers use the result without a check.
    static QAccessibleInterface* accessible(QObject* object) {
        QAccessibleInterface* found = QAccessible::queryAccessibleInterface(object);
        if (found == nullptr) qFatal("no accessible interface");
        return found;
    }
    // The euro box holding a text the program wrote, with the focus.
    AmountBox* boxWritten(const QString& text) {
        // replaceText is the program's own way in and is not held to the typing limit, so the 30
        // characters of longText arrive whole.
        AmountBox* euro = box("Text11");
        euro->replaceText(text);
        euro->setFocus();
        return euro;
    }
    // The data tables carry these values in an int column, and the tests cast them back with
    // Write(write).
    enum Write { Replace, Insert, Delete, SetValue };
    // Not every write uses every argument: Insert ignores end, Delete ignores text, and SetValue
    // ignores both offsets, which is why its rows give 0 and 0.
    static void writeThroughAccessibility(AmountBox* target, Write write, int start, int end,
                                          const QString& text) {
        QAccessibleInterface* iface = accessible(target);
        switch (write) {
        case Replace: iface->editableTextInterface()->replaceText(start, end, text); break;
        case Insert: iface->editableTextInterface()->insertText(start, text); break;
        case Delete: iface->editableTextInterface()->deleteText(start, end); break;
        case SetValue: iface->setText(QAccessible::Value, text); break;
        }
    }
    // The box as a screen reader reads it.
    QAccessibleTextInterface* boxHolding(const QString& text) {
        // The text is always in the euro box, so a test can also fetch that widget with
        // box("Text11") and compare the two views.
        return accessible(boxWritten(text))->textInterface();
    }
    // Goes through the real clipboard and Ctrl+V, so the box handles it as a user's paste. What
    // the clipboard held before is lost.
    static void paste(AmountBox* target, const QString& text) {
        QApplication::clipboard()->setText(text);
        QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
    }

private slots:
    // Runs before every test row. Waiting for activation matters because a widget only really gets
    // the focus in an active window, and many checks here depend on focus.
    void init() {
        window_ = std::make_unique<ConverterWindow>();
        window_->show();
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    }
    // Runs after a failed row too, so the next one never meets a leftover window.
    void cleanup() { window_.reset(); }

    void theWindowIsAFrameNamedByItsCaption() {
        QAccessibleInterface* iface = accessible(window_.get());
        QCOMPARE(iface->role(), QAccessible::Window);
        QCOMPARE(iface->text(QAccessible::Name), QString("Koersdraaier ver. 2.1"));
    }

    void boxesAreEditableTextNamedAndLabelledByTheirCaptions() {
        for (const koers::CurrencyRow& row : koers::currencyTable) {
            AmountBox* target = window_->box(row);
            QAccessibleInterface* iface = accessible(target);
            QCOMPARE(iface->role(), QAccessible::EditableText);
            QCOMPARE(iface->text(QAccessible::Name), qs(row.caption));
            // The window is new and nothing has been converted yet, so each box must still hold
            // its row's starting text.
            QCOMPARE(iface->text(QAccessible::Value), qs(row.initialText));
            QVERIFY(iface->textInterface() != nullptr);
            QVERIFY(iface->editableTextInterface() != nullptr);
            const auto labels = iface->relations(QAccessible::Label);
            // Checked before front() is used, which needs a non-empty list; a failed QCOMPARE
            // leaves the test function at once.
            QCOMPARE(labels.size(), 1);
            // Compares the label object itself, not its caption, so another label with the same
            // text would not pass.
            QCOMPARE(labels.front().first->object(),
                     window_->findChild<QLabel*>(qs(row.labelName)));
            // The focus is set before the state is read, because the state is a copy taken at that
            // moment.
            target->setFocus();
            const QAccessible::State state = iface->state();
            QVERIFY(state.focusable && state.focused && state.editable && state.selectableText);
            QVERIFY(!state.readOnly && !state.invisible);
        }
    }

    void picturesAreFocusableImagesNamedAfterWhatTheyShow_data() {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("name");
        const std::pair<const char*, const char*> rows[] = {
            {"Picture1", "Vlag van Nederland"}, {"Picture2", "Vlag van Duitsland"},
            {"Picture3", "Vlag van België"},    {"Picture4", "Vlag van Frankrijk"},
            {"Picture5", "Vlag van Spanje"},    {"Picture6", "Vlag van Portugal"},
            {"Picture7", "Vlag van Italië"},    {"Picture8", "Vlag van Oostenrijk"},
            {"Picture9", "Vlag van Finland"},   {"Picture10", "Vlag van Ierland"},
            {"Picture11", "Euroteken"},         {"Picture12", "Vlag van Griekenland"}};
        // The names hold letters outside ASCII, such as the ë of België, so they are decoded as
        // UTF-8. The picture's object name doubles as the row's name in the test output.
        for (const auto& [picture, name] : rows)
            QTest::newRow(picture) << QString(picture) << QString::fromUtf8(name);
    }
    void picturesAreFocusableImagesNamedAfterWhatTheyShow() {
        QFETCH(QString, picture);
        QFETCH(QString, name);
        auto* target = window_->findChild<PictureBox*>(picture);
        QAccessibleInterface* iface = accessible(target);
        QCOMPARE(iface->role(), QAccessible::Graphic);
        QCOMPARE(iface->text(QAccessible::Name), name);
        QAccessibleImageInterface* image = iface->imageInterface();
        QVERIFY(image != nullptr);
        QCOMPARE(image->imageDescription(), name);
        QCOMPARE(image->imageSize(), QSize(32, 32));
        // The interface reports screen coordinates, so the widget's top left corner is mapped to
        // the screen before comparing.
        QCOMPARE(image->imagePosition(), target->mapToGlobal(QPoint(0, 0)));
        QVERIFY(iface->state().focusable);
        QVERIFY(iface->state().readOnly);
        // As each picture gets a row and a new window, this also checks that none of them has the
        // focus when the window opens.
        QVERIFY(!iface->state().focused);

        // Grabbed before the focus moves, to show below that a focused picture is drawn exactly
        // like an unfocused one.
        const QImage unfocused = target->grab().toImage();
        target->setFocus();
        // Without this check the two images could match merely because the focus never arrived.
        QVERIFY(target->hasFocus());
        QVERIFY(iface->state().focused);
        QCOMPARE(target->grab().toImage(), unfocused);
    }

    // Every query a screen reader makes of a box, at every offset, the end
    // included, for every kind of boundary: each returns, and the answers
    // fit together (what is at an offset, before it and after it tile the
    // text). Word items are checked against the table.
    void everyBoundaryAtEveryOffset_data() {
        // The words column lists the word items in order. A blank ends a word and belongs to it,
        // while points, commas and the minus sign do not split: "-1 234,50 x" gives 0..3, 3..10
        // and 10..11. The attribute test shares this table and reads only the text.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("empty") << "" << QStringList{};
        QTest::newRow("1") << "1" << QStringList{"1"};
        QTest::newRow(".787564") << ".787564" << QStringList{".787564"};
        QTest::newRow("2.20371") << "2.20371" << QStringList{"2.20371"};
        QTest::newRow("-1 234,50 x") << "-1 234,50 x" << QStringList{"-1 ", "234,50 ", "x"};
        QTest::newRow("30 characters") << longText << QStringList{longText};
    }
    void everyBoundaryAtEveryOffset() {
        QFETCH(QString, text);
        QFETCH(QStringList, words);
        QAccessibleTextInterface* iface = boxHolding(text);
        const int length = static_cast<int>(text.size());
        QCOMPARE(iface->characterCount(), length);
        QCOMPARE(iface->text(0, length), text);

        // Every query is asked before any is checked: one that never
        // returns fails the test by its time limit.
        struct Answers {
            // The three answers for one kind of boundary at one offset, kept until all the queries
            // are done.
            QAccessible::TextBoundaryType type;
            int offset;
            Answer before, at, after;
        };
        // Offsets run from -1 to length + 1, so one step outside the text is probed on either
        // side. For "1" that is four offsets, six kinds of boundary and three queries, 72 in all.
        std::vector<Answers> all;
        for (const auto type :
             {QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::SentenceBoundary,
              QAccessible::ParagraphBoundary, QAccessible::LineBoundary, QAccessible::NoBoundary})
            for (int offset = -1; offset <= length + 1; ++offset)
                all.push_back({type, offset, ask(iface, Query::Before, offset, type),
                               ask(iface, Query::At, offset, type),
                               ask(iface, Query::After, offset, type)});

        // No item is an empty answer; an item lies within the text.
        const auto none = [](const Answer& a) { return a.text.isEmpty() && a.start == a.end; };
        // A real item has at least one character, and its text must be exactly the slice its range
        // names.
        const auto item = [&](const Answer& a) {
            return 0 <= a.start && a.start < a.end && a.end <= length &&
                   a.text == text.mid(a.start, a.end - a.start);
        };
        for (const auto& [type, offset, before, at, after] : all) {
            const QString where = QString("boundary %1 of '%2' at %3: before %4, at %5, after %6")
                                      .arg(int(type))
                                      .arg(text)
                                      .arg(offset)
                                      .arg(describe(before), describe(at), describe(after));
            // Outside the text the answer must be empty with the range -1..-1. Only the item at
            // the offset is checked here, since there is nothing for a neighbour to adjoin.
            if (offset < 0 || offset > length) {
                QVERIFY2(at.text.isEmpty() && at.start == -1 && at.end == -1, qPrintable(where));
                continue;
            }
            // The offset equal to the length is the caret's place behind the last character. No
            // character is there, but the larger units answer with their last item: in "1" at
            // offset 1, a character query finds nothing and a word query gives 0..1.
            if (length == 0 || (offset == length && type == QAccessible::CharBoundary))
                QVERIFY2(none(at), qPrintable(where));
            else if (offset < length)
                QVERIFY2(item(at) && at.start <= offset && offset < at.end, qPrintable(where));
            else
                QVERIFY2(item(at) && at.end == length, qPrintable(where));
            // What is before and after an item adjoins it.
            const int start = none(at) ? offset : at.start;
            // Where nothing is at the offset, the offset itself stands in as an empty range. In
            // "2.20371" at 7, by character, both ends are 7, so the item before must be 6..7 and
            // there must be none after.
            const int end = none(at) ? offset : at.end;
            // At the start of the text nothing may come before; elsewhere the item before must end
            // where this one starts. For the word at offset 4 of "-1 234,50 x" the range is 3..10,
            // so 0..3 comes before and 10..11 after.
            QVERIFY2(start == 0 ? none(before) : item(before) && before.end == start,
                     qPrintable(where));
            QVERIFY2(end == length ? none(after) : item(after) && after.start == end,
                     qPrintable(where));
            if (type == QAccessible::CharBoundary && !none(at))
                QVERIFY2(at.text.size() == 1, qPrintable(where));
            // Relies on the order of Qt's enum, in which paragraph, line and no boundary come
            // last. The box holds a single line, so each of these must give the whole text.
            if (type >= QAccessible::ParagraphBoundary && length > 0)
                QVERIFY2(at.start == 0 && at.end == length, qPrintable(where));
        }

        // Walks the text by jumping from each word's end to the next. It is sure to finish,
        // because the checks above have shown that a word at an inner offset ends past that
        // offset.
        QStringList found;
        for (int offset = 0; offset < length;) {
            const Answer word = ask(iface, Query::At, offset, QAccessible::WordBoundary);
            found << word.text;
            offset = word.end;
        }
        QCOMPARE(found, words);
    }

    // A screen reader builds the line it speaks from the attribute runs:
    // the runs must cover the whole text, from every offset.
    void attributeRunsCoverTheText_data() { everyBoundaryAtEveryOffset_data(); }
    void attributeRunsCoverTheText() {
        QFETCH(QString, text);
        QAccessibleTextInterface* iface = boxHolding(text);
        const int length = static_cast<int>(text.size());
        for (int offset = 0; offset <= length; ++offset) {
            // -2 is neither an offset nor the -1 of a refusal, so a value the interface left unset
            // fails the comparison.
            int start = -2, end = -2;
            const QString attributes = iface->attributes(offset, &start, &end);
            // The whole text must be one run, whichever offset is asked, the end included. For the
            // empty text that run is 0..0.
            QCOMPARE(start, 0);
            QCOMPARE(end, length);
            // Qt's bridges split the pairs at ';' and ':' and take both halves.
            const QStringList pairs = attributes.split(u';', Qt::SkipEmptyParts);
            QVERIFY(!pairs.isEmpty());
            for (const QString& pair : pairs) {
                // Exactly two halves are required, so a value that held a colon of its own would
                // fail as well.
                const QStringList halves = pair.split(u':');
                QVERIFY2(halves.size() == 2 && !halves[0].isEmpty() && !halves[1].isEmpty(),
                         qPrintable(pair));
            }
        }
        // One past the end position is outside the text and must be answered with -1 and -1.
        int start = -2, end = -2;
        iface->attributes(length + 1, &start, &end);
        QCOMPARE(start, -1);
        QCOMPARE(end, -1);
    }

    // Where each character is drawn, checked against where the box itself
    // puts the caret for a click, both with the text's start shown and with
    // a long text scrolled to its end.
    void characterRectsMatchWhereTheBoxPutsTheCaret_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("cursorAtEnd");
        QTest::newRow("2.20371") << "2.20371" << false;
        QTest::newRow("long, start shown") << longText << false;
        QTest::newRow("long, end shown") << longText << true;
    }
    void characterRectsMatchWhereTheBoxPutsTheCaret() {
        QFETCH(QString, text);
        QFETCH(bool, cursorAtEnd);
        QAccessibleTextInterface* iface = boxHolding(text);
        AmountBox* euro = box("Text11");
        // Moving the caret scrolls a text wider than the box, so this decides which part of
        // longText is in view.
        euro->setCursorPosition(cursorAtEnd ? static_cast<int>(text.size()) : 0);
        // The box's frame and margin take a few pixels on either side.
        const QRect shown = euro->rect().adjusted(3, 0, -3, 0);
        int visible = 0;
        for (int offset = 0; offset < text.size(); ++offset) {
            const QRect rect = iface->characterRect(offset);
            QVERIFY(rect.width() > 0 && rect.height() > 0);
            // characterRect answers in screen coordinates, whereas the box's own caret lookup
            // takes its local ones.
            const QRect local(euro->mapFromGlobal(rect.topLeft()), rect.size());
            // Characters scrolled out of view or cut off at the edge are skipped, as a click
            // cannot be compared there.
            if (!shown.contains(local)) continue;
            ++visible;
            const QString where =
                QString("offset %1 at %2..%3").arg(offset).arg(local.left()).arg(local.right());
            const int middle = local.center().y();
            // The box puts the caret before a character for a click on its
            // left edge.
            QVERIFY2(euro->cursorPositionAt({local.left(), middle}) == offset, qPrintable(where));
            // The reverse lookup is asked at the character's centre, since it must name the
            // character under the point and not the nearest caret position.
            QVERIFY2(iface->offsetAtPoint(rect.center()) == offset, qPrintable(where));
            QVERIFY(local.top() >= 0 && local.bottom() < euro->height());
        }
        // Guards against a loop that skipped everything. Seven is the length of "2.20371", so the
        // short text must be in view completely.
        QVERIFY(visible >= 7);
        // The end position has no character, so its rectangle is the null one.
        QCOMPARE(iface->characterRect(static_cast<int>(text.size())), QRect());
        // A point five pixels left of the box hits no character.
        QCOMPARE(iface->offsetAtPoint(euro->mapToGlobal(QPoint(-5, 5))), -1);
    }

    void selectionsAndCaret() {
        QAccessibleTextInterface* iface = boxHolding("-1 234,50 x");
        AmountBox* euro = box("Text11");
        // The end is exclusive: 3 to 9 selects characters 3 up to and including 8, "234,50".
        iface->setSelection(0, 3, 9);
        QCOMPARE(euro->selectedText(), QString("234,50"));
        QCOMPARE(iface->selectionCount(), 1);
        int start = 0, end = 0;
        iface->selection(0, &start, &end);
        QCOMPARE(std::pair(start, end), std::pair(3, 9));
        iface->removeSelection(0);
        QCOMPARE(iface->selectionCount(), 0);
        // The text has 11 characters; an end beyond it is cut back to the end, so everything is
        // selected.
        iface->addSelection(0, 99);
        QCOMPARE(euro->selectedText(), QString("-1 234,50 x"));
        // Also puts the caret away from 3, so that the last check shows the scroll request moving
        // it to the start of the range.
        iface->setCursorPosition(2);
        QCOMPARE(euro->cursorPosition(), 2);
        QCOMPARE(iface->cursorPosition(), 2);
        iface->scrollToSubstring(3, 9);
        QCOMPARE(iface->cursorPosition(), 3);
    }

    // Writes through the editable-text interface (what a screen reader's
    // "set text", an on-screen keyboard or dictation sends) are the user's:
    // at most 18 characters, or characters only taken away from a longer
    // text the program wrote.
    void writesAreHeldToTheTypingLimit_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<int>("write");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // One character over the limit of 18.
        const QString nineteen = "1234567890123456789";
        // A write that would break the limit is refused whole, not cut to 18 characters: the box
        // keeps its "1".
        QTest::newRow("replace all by 19") << "1" << int(Replace) << 0 << 1 << nineteen << "1";
        QTest::newRow("set the value to 19") << "1" << int(SetValue) << 0 << 0 << nineteen << "1";
        // The limit counts the resulting text: 18 inserted characters plus the one already there
        // make 19.
        QTest::newRow("insert up to 19") << "1" << int(Insert) << 1 << 1 << nineteen.mid(1) << "1";
        QTest::newRow("replace all by 18")
            << "1" << int(Replace) << 0 << 1 << nineteen.left(18) << nineteen.left(18);
        QTest::newRow("insert within the limit") << "1" << int(Insert) << 1 << 1 << "-2"
                                                 << "1-2";
        // Takes out characters 1 and 2, the ".2", and leaves "20371".
        QTest::newRow("delete") << "2.20371" << int(Delete) << 1 << 3 << ""
                                << "20371";
        // The result would be 29 characters, shorter than the 30 there were, yet it is refused
        // because it brings in a new character while still over 18.
        QTest::newRow("long: replace two by one")
            << longText << int(Replace) << 28 << 30 << "1" << longText;
        QTest::newRow("long: insert") << longText << int(Insert) << 30 << 30 << "4" << longText;
        // 28 characters are still over the limit, but nothing was added, so the shortening is
        // accepted.
        QTest::newRow("long: delete at the end")
            << longText << int(Delete) << 28 << 30 << "" << longText.left(28);
        QTest::newRow("long: delete at the start")
            << longText << int(Delete) << 0 << 4 << "" << longText.mid(4);
        // Setting the value sends a whole new text. Its 25 characters are what remains after a
        // deletion at the end, so it counts as taking away.
        QTest::newRow("long: set the value to its head")
            << longText << int(SetValue) << 0 << 0 << longText.left(25) << longText.left(25);
        // Within 18 characters the old text no longer matters.
        QTest::newRow("long: set the value to a short one")
            << longText << int(SetValue) << 0 << 0 << "9"
            << "9";
    }
    void writesAreHeldToTheTypingLimit() {
        QFETCH(QString, program);
        QFETCH(int, write);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        AmountBox* euro = boxWritten(program);
        writeThroughAccessibility(euro, Write(write), start, end, text);
        QCOMPARE(euro->text(), expected);
    }

    // After a write the user's typing and pasting are still held.
    void typingAndPastingStayHeldAfterAWrite_data() {
        // The three rows leave the box in different states: "1" after a refusal, exactly 18
        // characters, and 28 characters, still over the limit.
        QTest::addColumn<QString>("program");
        QTest::addColumn<int>("write");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("text");
        QTest::newRow("refused, 19 characters")
            << "1" << int(Replace) << 0 << 1 << "1234567890123456789";
        QTest::newRow("accepted, 18 characters")
            << "1" << int(Replace) << 0 << 1 << "123456789012345678";
        QTest::newRow("a long text shortened") << longText << int(Delete) << 28 << 30 << "";
    }
    void typingAndPastingStayHeldAfterAWrite() {
        QFETCH(QString, program);
        QFETCH(int, write);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(QString, text);
        AmountBox* euro = boxWritten(program);
        writeThroughAccessibility(euro, Write(write), start, end, text);
        // Read back from the box and not taken from the row, because the write may have been
        // refused.
        const QString written = euro->text();
        // Either the text is within 18 characters, or it was already longer after the write and
        // has not changed at all. A 28-character text may therefore not gain or swap a single
        // character.
        const auto held = [&] {
            return euro->text().size() <= 18 || (written.size() > 18 && euro->text() == written);
        };
        // Puts the caret at the end, so the 20 keys that follow try to lengthen the text.
        QTest::keyClick(euro, Qt::Key_End);
        QTest::keyClicks(euro, "12345678901234567890");
        QVERIFY2(held(), qPrintable(QString("%1 characters").arg(euro->text().size())));
        // 200 characters exceed the limit by themselves. Whether the box cuts the paste or refuses
        // it is left open; only the result is checked.
        paste(euro, QString(200, u'7'));
        QVERIFY2(held(), qPrintable(QString("%1 characters").arg(euro->text().size())));
    }

    // A write is a step of the box's undo history, and undo and redo after
    // it still keep to the limit.
    void undoAndRedoAfterAWrite_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<int>("write");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("expected");
        // Both commands use the Z key, so a row only has to say which modifiers go with it.
        const int undo = Qt::ControlModifier;
        const int redo = Qt::ControlModifier | Qt::ShiftModifier;
        QTest::newRow("an insert is undone") << "1" << int(Insert) << 1 << 1 << "-2" << undo << "1";
        // A single undo must bring back all seven characters, so the replacement may not be split
        // into a removal and an insertion.
        QTest::newRow("a replace is undone")
            << "2.20371" << int(Replace) << 0 << 7 << "5" << undo << "2.20371";
        // Undoing would bring back 30 characters, which is more than the user may enter, so the
        // text must stay at 28.
        QTest::newRow("a long text stays shortened after undo")
            << longText << int(Delete) << 28 << 30 << "" << undo << longText.left(28);
        // Redo is pressed with no undo before it and must leave the shortened text alone.
        QTest::newRow("a long text stays shortened after redo")
            << longText << int(Delete) << 28 << 30 << "" << redo << longText.left(28);
    }
    void undoAndRedoAfterAWrite() {
        QFETCH(QString, program);
        QFETCH(int, write);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(QString, text);
        QFETCH(int, modifiers);
        QFETCH(QString, expected);
        AmountBox* euro = boxWritten(program);
        writeThroughAccessibility(euro, Write(write), start, end, text);
        // The key is pressed just once, so the expected text also shows how much one step of the
        // history covers.
        QTest::keyClick(euro, Qt::Key_Z, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(euro->text(), expected);
    }
};

// Supplies main() with a QApplication and runs the slots. As the class is declared in a source
// file, its generated meta-object code has to be included below, after the class.
QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
