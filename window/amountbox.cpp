#include "amountbox.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QValidator>
#include <memory>
#include <vector>

// Qt runs a line edit's validator on every edit by the user (typing, pasting,
// dropping, input methods) and reverts an edit it calls Invalid, but not on
// setText(): that is what makes the limit bind the user alone.
class AmountBox::TypingLimit : public QValidator {
public:
    explicit TypingLimit(AmountBox* box) : QValidator(box), box_(box) {}

    State validate(QString& input, int&) const override {
        if (box_->programWriting_ || keepsTypingLimit(box_->acceptedText_, input))
            return Acceptable;
        return Invalid;
    }

private:
    AmountBox* box_;
};

namespace {

// The character codes a key carries, as a box's character notification
// delivers them: Enter from either key gives 13, Backspace 8, Escape 27,
// Ctrl+letter its control code, a printable key its characters.
std::vector<std::uint16_t> characterCodes(const QKeyEvent& event) {
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return {13};
    case Qt::Key_Backspace: return {8};
    case Qt::Key_Escape: return {27};
    default: break;
    }
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (modifiers.testFlag(Qt::ControlModifier) && !modifiers.testFlag(Qt::AltModifier) &&
        event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z)
        return {static_cast<std::uint16_t>(event.key() - Qt::Key_A + 1)};
    std::vector<std::uint16_t> codes;
    for (const QChar c : event.text())
        if (c.unicode() >= 0x20 && c.unicode() != 0x7F) codes.push_back(c.unicode());
    return codes;
}

}  // namespace

AmountBox::AmountBox(QWidget* parent) : QLineEdit(parent) {
    setValidator(new TypingLimit(this));
    connect(this, &QLineEdit::textChanged, this,
            [this](const QString& text) { acceptedText_ = text; });
}

void AmountBox::replaceText(const QString& text) {
    programWriting_ = true;
    setText(text);
    programWriting_ = false;
}

bool AmountBox::keepsTypingLimit(const QString& before, const QString& after) {
    if (after.size() <= typingLimit) return true;
    if (after.size() >= before.size()) return false;
    // Characters only taken away: what is left is a head and a tail of before.
    qsizetype head = 0;
    while (head < after.size() && after[head] == before[head]) ++head;
    const QStringView tail = QStringView(after).mid(head);
    return QStringView(before).endsWith(tail);
}

bool AmountBox::editAsUser(int start, int end, const QString& replacement) {
    const QString before = text();
    if (start < 0 || end < start || end > before.size()) return false;
    setSelection(start, end - start);
    // insert() replaces the selection as typing does: through the typing
    // limit, into the undo history.
    insert(replacement);
    return text() != before || (start == end && replacement.isEmpty());
}

void AmountBox::keyPressEvent(QKeyEvent* event) {
    for (const std::uint16_t code : characterCodes(*event)) emit characterTyped(code);
    if (event->matches(QKeySequence::Undo)) {
        guardedUndo();
    } else if (event->matches(QKeySequence::Redo)) {
        guardedRedo();
    } else {
        QLineEdit::keyPressEvent(event);
    }
}

void AmountBox::contextMenuEvent(QContextMenuEvent* event) {
    const std::unique_ptr<QMenu> menu(createStandardContextMenu());
    // The menu's Undo and Redo are told apart by the slots they are wired to.
    // QLineEdit wires them with string-based connections, so they are undone
    // in that form.
    for (QAction* action : menu->actions()) {
        if (disconnect(action, SIGNAL(triggered()), this, SLOT(undo())))
            connect(action, &QAction::triggered, this, &AmountBox::guardedUndo);
        else if (disconnect(action, SIGNAL(triggered()), this, SLOT(redo())))
            connect(action, &QAction::triggered, this, &AmountBox::guardedRedo);
    }
    menu->exec(event->globalPos());
}

void AmountBox::guardedUndo() { guardedStep(&QLineEdit::undo, &QLineEdit::redo); }

void AmountBox::guardedRedo() { guardedStep(&QLineEdit::redo, &QLineEdit::undo); }

void AmountBox::guardedStep(void (QLineEdit::*step)(), void (QLineEdit::*back)()) {
    const QString before = text();
    programWriting_ = true;
    (this->*step)();
    if (!keepsTypingLimit(before, text())) (this->*back)();
    programWriting_ = false;
}
