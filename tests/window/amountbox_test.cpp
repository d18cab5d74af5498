// One amount box on its own, driven through every path by which a user edits
// it: keys, paste, middle-click, drop, input methods, undo and redo by key and
// by menu, and edits made for the user by assistive technology. The program's
// own writes alone may pass the typing limit.
#include "amountbox.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>
#include <functional>

namespace {

// A program-written amount longer than the user may type: 28 characters.
const QString longText = QStringLiteral("1,936,269,999,999,998,063.73");

// One character beyond the Basic Multilingual Plane: two UTF-16 units.
const QString euroBanknote = QString::fromUtf8("\U0001F4B6");

QString times(const QString& text, int count) { return text.repeated(count); }

qsizetype codePoints(const QString& text) { return text.toUcs4().size(); }

}  // namespace

class AmountBoxTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QWidget> host_;
    AmountBox* box_ = nullptr;

    // Sends one key that carries `text`, as a keyboard layout does.
    void typeCharacter(const QString& text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(box_, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(box_, &release);
    }
    void typeCharacters(const QString& text) {
        for (const uint codePoint : text.toUcs4())
            typeCharacter(QString::fromUcs4(reinterpret_cast<const char32_t*>(&codePoint), 1));
    }

    // Opens the box's context menu, hands it to `use` while it is shown, and
    // closes it.
    void withContextMenu(const std::function<void(QMenu&)>& use) {
        const QPoint at = box_->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, box_->mapToGlobal(at));
        QApplication::sendEvent(box_, &event);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY2(menu != nullptr, "no context menu");
        use(*menu);
        menu->close();
    }
    // Triggers the menu entry whose text begins with Qt's own text for it,
    // in whatever language the menu is shown.
    void triggerFromMenu(const char* qtText) {
        withContextMenu([&](QMenu& menu) {
            // Looked up once the menu is open, in the language it is shown in.
            const QString text = QLineEdit::tr(qtText);
            for (QAction* action : menu.actions())
                if (action->text().section('\t', 0, 0) == text) action->trigger();
        });
    }

    // Drags a text into the box and drops it at the end of its text, with
    // the given actions offered; how the box answered the drag's entering,
    // its moving and the drop.
    struct Answer {
        bool accepted;
        Qt::DropAction action, proposed;
    };
    struct DropAnswers {
        Answer enter, move, drop;
    };
    DropAnswers dropOnBox(const QString& text, Qt::DropActions offered) {
        QMimeData mime;
        mime.setText(text);
        // Where the box's own layout (the style's frame and margins) puts
        // the end of its text.
        box_->end(false);
        const QPoint at = box_->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        QDragEnterEvent enter(QPoint(1, box_->height() / 2), offered, &mime, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(box_, &enter);
        QDragMoveEvent move(at, offered, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box_, &move);
        QDropEvent drop(at, offered, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box_, &drop);
        return {{enter.isAccepted(), enter.dropAction(), enter.proposedAction()},
                {move.isAccepted(), move.dropAction(), move.proposedAction()},
                {drop.isAccepted(), drop.dropAction(), drop.proposedAction()}};
    }

    bool middleClickPaste(const QString& text) {
        if (!QApplication::clipboard()->supportsSelection()) return false;
        QApplication::clipboard()->setText(text, QClipboard::Selection);
        QTest::mouseClick(box_, Qt::MiddleButton, Qt::NoModifier, box_->rect().center());
        return true;
    }

    // The paths by which a user puts text into the box at its cursor.
    enum class Path {
        CtrlV,
        ShiftInsert,
        MenuPaste,
        MiddleClick,
        Drop,
        InputMethod,
        Assistive,
        SetText
    };

    void insertBy(Path path, const QString& text) {
        switch (path) {
        case Path::CtrlV:
            QApplication::clipboard()->setText(text);
            QTest::keyClick(box_, Qt::Key_V, Qt::ControlModifier);
            break;
        case Path::ShiftInsert:
            QApplication::clipboard()->setText(text);
            QTest::keyClick(box_, Qt::Key_Insert, Qt::ShiftModifier);
            break;
        case Path::MenuPaste:
            QApplication::clipboard()->setText(text);
            triggerFromMenu("&Paste");
            break;
        case Path::MiddleClick: middleClickPaste(text); break;
        case Path::Drop: dropOnBox(text, Qt::CopyAction); break;
        case Path::InputMethod: {
            QInputMethodEvent commit;
            commit.setCommitString(text);
            QApplication::sendEvent(box_, &commit);
            break;
        }
        case Path::SetText:
            // What Qt's own accessibility interface of a line edit does.
            box_->setText(box_->text() + text);
            break;
        case Path::Assistive:
            box_->editAsUser(box_->cursorPosition(), box_->cursorPosition(), text);
            break;
        }
    }

private slots:
    void init() {
        if (QTest::currentDataTag() != nullptr &&
            QByteArray(QTest::currentDataTag()).startsWith("middle-click") &&
            !QApplication::clipboard()->supportsSelection())
            QSKIP("this platform has no selection clipboard");
        host_ = std::make_unique<QWidget>();
        host_->resize(200, 40);
        box_ = new AmountBox(host_.get());
        box_->setGeometry(8, 8, 105, 19);
        host_->show();
        host_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(host_.get()));
        box_->setFocus();
        QApplication::clipboard()->clear();
    }
    void cleanup() {
        host_.reset();
        box_ = nullptr;
    }

    void typingStopsAtEighteenCharacters_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("19 digits") << "1234567890123456789"
                                   << "123456789012345678";
        QTest::newRow("letters and separators") << "12,345.67 EUR abc xyz"
                                                << "12,345.67 EUR abc ";
        // The limit counts characters, not UTF-16 units.
        QTest::newRow("19 banknotes") << times(euroBanknote, 19) << times(euroBanknote, 18);
        QTest::newRow("17 digits and 2 banknotes")
            << "12345678901234567" + times(euroBanknote, 2) << "12345678901234567" + euroBanknote;
    }
    void typingStopsAtEighteenCharacters() {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        typeCharacters(typed);
        QCOMPARE(box_->text(), kept);
        QCOMPARE(codePoints(box_->text()), AmountBox::typingLimit);
    }

    void insertionsAreHeldToTheLimitOnEveryPath_data() {
        QTest::addColumn<int>("path");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("inserted");
        QTest::addColumn<QString>("after");
        const std::pair<const char*, Path> paths[] = {
            {"Ctrl+V", Path::CtrlV},
            {"Shift+Insert", Path::ShiftInsert},
            {"menu Paste", Path::MenuPaste},
            {"middle-click", Path::MiddleClick},
            {"drop", Path::Drop},
            {"input method", Path::InputMethod},
            {"assistive", Path::Assistive},
            {"setText from outside the program", Path::SetText}};
        for (const auto& [name, path] : paths) {
            const int p = int(path);
            QTest::addRow("%s: to exactly 18", name) << p << "1234567890"
                                                     << "abcdefgh"
                                                     << "1234567890abcdefgh";
            QTest::addRow("%s: one too many", name) << p << "1234567890"
                                                    << "abcdefghi"
                                                    << "1234567890";
            QTest::addRow("%s: 18 banknotes", name)
                << p << "" << times(euroBanknote, 18) << times(euroBanknote, 18);
            QTest::addRow("%s: 19 banknotes", name) << p << "" << times(euroBanknote, 19) << "";
            QTest::addRow("%s: into a long program text", name) << p << longText << "5" << longText;
        }
    }
    void insertionsAreHeldToTheLimitOnEveryPath() {
        QFETCH(int, path);
        QFETCH(QString, before);
        QFETCH(QString, inserted);
        QFETCH(QString, after);
        box_->replaceText(before);
        box_->end(false);
        insertBy(Path(path), inserted);
        QCOMPARE(box_->text(), after);
        // A refused edit leaves the box as it was for the next one.
        QTest::keyClick(box_, Qt::Key_End);
        typeCharacters(times("7", AmountBox::typingLimit));
        QCOMPARE(codePoints(box_->text()),
                 std::max<qsizetype>(codePoints(after), AmountBox::typingLimit));
    }

    void aLongProgramTextMayOnlyBeShortened_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("after");
        // Keys: H home, E end, B backspace, D delete, S select the first two
        // characters, A select all, X cut, any other character is typed.
        QTest::newRow("typed at the end") << "E5" << longText;
        QTest::newRow("typed at the start") << "H5" << longText;
        QTest::newRow("Backspace at the end") << "EB" << longText.chopped(1);
        QTest::newRow("Delete at the start") << "HD" << longText.mid(1);
        QTest::newRow("cut") << "SX" << longText.mid(2);
        QTest::newRow("two replaced by one") << "S9" << longText;
        QTest::newRow("all replaced by one") << "A9"
                                             << "9";
        QTest::newRow("shortened to 18, then one typed")
            << "E" + QString(10, 'B') + "5" << longText.left(18);
        QTest::newRow("shortened to 17, then two typed")
            << "E" + QString(11, 'B') + "56" << longText.left(17) + "5";
    }
    void aLongProgramTextMayOnlyBeShortened() {
        QFETCH(QString, keys);
        QFETCH(QString, after);
        box_->replaceText(longText);
        for (const QChar key : keys) {
            switch (key.unicode()) {
            case 'H': QTest::keyClick(box_, Qt::Key_Home); break;
            case 'E': QTest::keyClick(box_, Qt::Key_End); break;
            case 'B': QTest::keyClick(box_, Qt::Key_Backspace); break;
            case 'D': QTest::keyClick(box_, Qt::Key_Delete); break;
            case 'S': box_->setSelection(0, 2); break;
            case 'A': QTest::keyClick(box_, Qt::Key_A, Qt::ControlModifier); break;
            case 'X': QTest::keyClick(box_, Qt::Key_X, Qt::ControlModifier); break;
            default: typeCharacter(key); break;
            }
        }
        QCOMPARE(box_->text(), after);
    }

    void historyStepsKeepTheLimit_data() {
        QTest::addColumn<QString>("step");
        QTest::newRow("Ctrl+Z") << "Ctrl+Z";
        QTest::newRow("menu Undo") << "&Undo";
        QTest::newRow("Ctrl+Shift+Z") << "Ctrl+Shift+Z";
        QTest::newRow("Ctrl+Y") << "Ctrl+Y";
        QTest::newRow("menu Redo") << "&Redo";
    }
    void historyStepsKeepTheLimit() {
        QFETCH(QString, step);
        const auto take = [&] {
            if (step.startsWith('&'))
                triggerFromMenu(qPrintable(step));
            else
                QTest::keySequence(box_, QKeySequence(step));
        };
        // Undo would bring back characters the user removed from a long text;
        // Redo with nothing to redo must bring back nothing.
        box_->replaceText(longText);
        QTest::keyClick(box_, Qt::Key_End);
        QTest::keyClick(box_, Qt::Key_Backspace);
        QTest::keyClick(box_, Qt::Key_Backspace);
        const QString shortened = longText.chopped(2);
        QCOMPARE(box_->text(), shortened);
        // Nor does the box offer (in its menu) a step it would refuse.
        QVERIFY(!box_->isUndoAvailable());
        QVERIFY(!box_->isRedoAvailable());
        take();
        QCOMPARE(box_->text(), shortened);
        take();
        QCOMPARE(box_->text(), shortened);

        // Within the limit, the history works as usual.
        box_->replaceText("");
        typeCharacters("12");
        QTest::keyClick(box_, Qt::Key_Left);
        typeCharacters("3");
        QCOMPARE(box_->text(), QString("132"));
        QTest::keySequence(box_, QKeySequence::Undo);
        QCOMPARE(box_->text(), QString("12"));
        QTest::keySequence(box_, QKeySequence::Redo);
        QCOMPARE(box_->text(), QString("132"));
    }

    // Qt's redo of an edit that typed over a selection leaves a selection
    // from before the text's start behind (-1 to 1); the next insertion
    // would take it away and write characters of nowhere (NUL), past the
    // limit, into the box.
    void aRedoneEditLeavesNoSelectionBehind_data() {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("undone");  // after an undo then
        const QString typed = "12345678901234567";
        const QString redone = "1234567890123456X";
        for (const char* step : {"Ctrl+Shift+Z", "Ctrl+Y", "&Redo"}) {
            QTest::addRow("%s, then one pasted", step) << step << "a" << redone + "a" << redone;
            QTest::addRow("%s, then one too many pasted", step) << step << "abc" << redone << typed;
        }
    }
    void aRedoneEditLeavesNoSelectionBehind() {
        QFETCH(QString, step);
        QFETCH(QString, pasted);
        QFETCH(QString, after);
        QFETCH(QString, undone);
        typeCharacters("12345678901234567");
        QTest::keyClick(box_, Qt::Key_Left, Qt::ShiftModifier);
        typeCharacters("X");
        QTest::keySequence(box_, QKeySequence::Undo);
        QCOMPARE(box_->text(), QString("12345678901234567"));
        if (step.startsWith('&'))
            triggerFromMenu(qPrintable(step));
        else
            QTest::keySequence(box_, QKeySequence(step));
        QCOMPARE(box_->text(), QString("1234567890123456X"));
        QVERIFY(!box_->hasSelectedText());
        QApplication::clipboard()->setText(pasted);
        QTest::keySequence(box_, QKeySequence::Paste);
        QCOMPARE(box_->text(), after);
        QTest::keySequence(box_, QKeySequence::Undo);
        QCOMPARE(box_->text(), undone);
    }

    void enterInALongBoxGoesOnToTheBox() {
        box_->replaceText(longText);
        QSignalSpy typed(box_, &AmountBox::characterTyped);
        QSignalSpy returnPressed(box_, &QLineEdit::returnPressed);
        QSignalSpy editingFinished(box_, &QLineEdit::editingFinished);
        QTest::keyClick(box_, Qt::Key_Return);
        QCOMPARE(typed.size(), 1);
        QCOMPARE(returnPressed.size(), 1);
        QCOMPARE(editingFinished.size(), 1);
        QVERIFY(box_->hasAcceptableInput());
    }

    void aDropAnswersTheActionItTook_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("dropped");
        QTest::addColumn<bool>("taken");
        QTest::newRow("fits") << "12"
                              << "345" << true;
        QTest::newRow("19 characters into an empty box") << ""
                                                         << "1234567890123456789" << false;
        QTest::newRow("up to the limit") << "1234567890"
                                         << "abcdefgh" << true;
        QTest::newRow("one too many") << "1234567890"
                                      << "abcdefghi" << false;
        QTest::newRow("into a long program text") << longText << "5" << false;
    }
    // Over X11 a source program takes the drag's end from the last answer to
    // its moving, not from the drop: the box refuses while the drag moves
    // wherever the drop would be refused.
    void aDropAnswersTheActionItTook() {
        QFETCH(QString, before);
        QFETCH(QString, dropped);
        QFETCH(bool, taken);
        box_->replaceText(before);
        // Dragged from another program, which deletes its text on a move.
        const DropAnswers answers = dropOnBox(dropped, Qt::CopyAction | Qt::MoveAction);
        QCOMPARE(box_->text(), taken ? before + dropped : before);
        const std::pair<const char*, Answer> steps[] = {
            {"entering", answers.enter}, {"moving", answers.move}, {"the drop", answers.drop}};
        for (const auto& [step, answer] : steps) {
            QVERIFY2(answer.accepted == taken, step);
            // A refusal's action means nothing: Qt tells the source none.
            if (taken) QVERIFY2(answer.action == answer.proposed, step);
        }
    }

    void aProgramWriteShowsTheBeginning() {
        box_->end(false);
        box_->replaceText(longText);
        QCOMPARE(box_->cursorPosition(), 0);
        QVERIFY(!box_->hasSelectedText());
        // The box shows what a box holding only the text's beginning shows.
        AmountBox reference(host_.get());
        reference.setGeometry(box_->geometry());
        reference.replaceText(longText.left(12));
        reference.show();
        box_->clearFocus();
        // The pointer off both: the Windows styles light a box's frame under it.
        QCursor::setPos(reference.screen()->geometry().bottomRight());
        const int width = box_->width() / 2;
        // Pixels compared alone: the two grabs may come in formats of their own.
        const auto shown = [&] {
            return box_->grab(QRect(0, 0, width, box_->height()))
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        };
        const auto expected = [&] {
            return reference.grab(QRect(0, 0, width, reference.height()))
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        };
        // Once the style's fade of the frame (the Windows styles') has ended.
        if (!QTest::qWaitFor([&] { return shown() == expected(); }, 5000))
            QCOMPARE(shown(), expected());
    }

    void inputMethodCommitsAreNotifiedBeforeInsertion_data() {
        QTest::addColumn<QString>("preedit");
        QTest::addColumn<QString>("commit");
        QTest::addColumn<QList<int>>("codes");
        QTest::newRow("dead key") << "" << QString::fromUtf8("\u00E9") << QList<int>{0xE9};
        QTest::newRow("compose") << "" << QString::fromUtf8("\u20AC") << QList<int>{0x20AC};
        QTest::newRow("two characters") << ""
                                        << "ab" << QList<int>{'a', 'b'};
        QTest::newRow("pre-edit only") << "`"
                                       << "" << QList<int>{};
    }
    void inputMethodCommitsAreNotifiedBeforeInsertion() {
        QFETCH(QString, preedit);
        QFETCH(QString, commit);
        QFETCH(QList<int>, codes);
        box_->replaceText("12");
        box_->end(false);
        QList<int> notified;
        QStringList textAtNotification;
        connect(box_, &AmountBox::characterTyped, this, [&](std::uint16_t code) {
            notified << code;
            textAtNotification << box_->text();
        });
        QInputMethodEvent event(preedit, {});
        event.setCommitString(commit);
        QApplication::sendEvent(box_, &event);
        QCOMPARE(notified, codes);
        for (const QString& text : textAtNotification) QCOMPARE(text, QString("12"));
        QCOMPARE(box_->text(), "12" + commit);
    }

    void theContextMenuIsDutch() {
        const QStringList expected{"&Ongedaan maken", "Opnie&uw",    "Kni&ppen",        "&Kopiëren",
                                   "P&lakken",        "Verwijderen", "Alles selecteren"};
        QStringList shown;
        withContextMenu([&](QMenu& menu) {
            for (QAction* action : menu.actions())
                if (!action->isSeparator()) shown << action->text().section('\t', 0, 0);
        });
        QCOMPARE(shown, expected);
    }
};

QTEST_MAIN(AmountBoxTest)
#include "amountbox_test.moc"
