#include "amountbox.h"

#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QStyleOptionFrame>
#include <QValidator>
#include <vector>

#include "regional.h"

// Qt runs a line edit's validator on every edit by the user (typing, pasting,
// middle-click, dropping, input methods) and reverts an edit it calls Invalid,
// but not on setText(): that is what makes the limit bind the user alone.
class AmountBox::TypingLimit : public QValidator {
public:
    explicit TypingLimit(AmountBox* box) : QValidator(box), box_(box) {}

    State validate(QString& input, int&) const override {
        if (box_->programWriting_ || userMayChange(box_->acceptedText_, input)) return Acceptable;
        return Invalid;
    }

private:
    AmountBox* box_;
};

namespace {

// Characters, as the user counts them: a pair of surrogates is one.
qsizetype characterCount(QStringView text) {
    qsizetype count = text.size();
    for (qsizetype i = 0; i + 1 < text.size(); ++i)
        if (text[i].isHighSurrogate() && text[i + 1].isLowSurrogate()) --count, ++i;
    return count;
}

// The codes of the printable characters of a text, one per UTF-16 unit.
void appendPrintableCodes(const QString& text, std::vector<std::uint16_t>& codes) {
    for (const QChar c : text)
        if (c.unicode() >= 0x20 && c.unicode() != 0x7F) codes.push_back(c.unicode());
}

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
    appendPrintableCodes(event.text(), codes);
    return codes;
}

}  // namespace

AmountBox::AmountBox(QWidget* parent) : QLineEdit(parent) {
    setValidator(new TypingLimit(this));
    connect(this, &QLineEdit::textChanged, this, &AmountBox::textHasChanged);
}

void AmountBox::replaceText(const QString& text) {
    programWriting_ = true;
    setText(text);
    programWriting_ = false;
    // A left-aligned box shows the start of a text too long for it.
    setCursorPosition(0);
}

bool AmountBox::userMayChange(const QString& before, const QString& after) {
    if (after == before || characterCount(after) <= typingLimit) return true;
    if (after.size() >= before.size()) return false;
    // Characters only taken away: what is left is a head and a tail of before.
    qsizetype head = 0;
    while (head < after.size() && after[head] == before[head]) ++head;
    return QStringView(before).endsWith(QStringView(after).mid(head));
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

void AmountBox::textHasChanged(const QString& text) {
    if (!programWriting_ && !userMayChange(acceptedText_, text)) {
        // Only a path that passes by the validator gets here (an undo or a
        // redo, from a key, the context menu or elsewhere): take it back.
        programWriting_ = true;
        setText(acceptedText_);
        programWriting_ = false;
        return;
    }
    // Qt's redo of an edit that typed over a selection leaves a selection
    // from before the text's start (-1 to 1) behind it; the next insertion
    // would take that away and write characters of nowhere (NUL) past the
    // limit. The cursor stays; the selection goes.
    if (hasSelectedText() && selectionStart() < 0) setCursorPosition(cursorPosition());
    const bool wasLong = characterCount(acceptedText_) > typingLimit;
    acceptedText_ = text;
    // Every step back from a shortened long text would add characters again,
    // and a redo can only follow such a step: a box that held more than the
    // user may type forgets its history, so that no undo or redo, however it
    // is asked for, can take the box past the limit.
    if (wasLong && !programWriting_) forgetHistory();
}

void AmountBox::forgetHistory() {
    const int cursor = cursorPosition();
    const int start = selectionStart();
    const int length = selectionLength();
    programWriting_ = true;
    setText(text());  // the same text: only the history is cleared
    programWriting_ = false;
    if (length > 0) {
        // The cursor stays at the end of the selection it was at.
        if (cursor == start)
            setSelection(start + length, -length);
        else
            setSelection(start, length);
    } else {
        setCursorPosition(cursor);
    }
}

void AmountBox::keyPressEvent(QKeyEvent* event) {
    for (const std::uint16_t code : characterCodes(*event)) emit characterTyped(code);
    QLineEdit::keyPressEvent(event);
}

void AmountBox::inputMethodEvent(QInputMethodEvent* event) {
    // Characters committed by an input method (a dead key, compose) are typed
    // characters too.
    std::vector<std::uint16_t> codes;
    appendPrintableCodes(event->commitString(), codes);
    for (const std::uint16_t code : codes) emit characterTyped(code);
    QLineEdit::inputMethodEvent(event);
}

// A drop inserts its text where the drag points. Where that would break the
// typing limit, the drag is refused while it moves, so that the pointer says
// so: a source program over X11 takes the drag's end from these answers, not
// from the drop's, and would otherwise delete text that went nowhere.
bool AmountBox::dropBreaksTheLimit(const QDropEvent& event) {
    const QString dropped = event.mimeData()->text();
    if (dropped.isEmpty() || isReadOnly()) return false;
    const QString before = text();
    QString after = before;
    after.insert(cursorPositionAt(event.position().toPoint()), dropped);
    return !userMayChange(before, after);
}

// Entering is answered as moving is, as a line edit's own answer is.
void AmountBox::dragEnterEvent(QDragEnterEvent* event) { dragMoveEvent(event); }

void AmountBox::dragMoveEvent(QDragMoveEvent* event) {
    if (!dropBreaksTheLimit(*event)) {
        QLineEdit::dragMoveEvent(event);
        return;
    }
    event->setDropAction(Qt::IgnoreAction);
    event->ignore();
}

void AmountBox::dropEvent(QDropEvent* event) {
    const QString before = text();
    QLineEdit::dropEvent(event);
    // A drop that the typing limit refused inserted nothing; the source must
    // not be told of a move, or it would delete text that went nowhere.
    const QString dropped = event->mimeData()->text();
    if (!dropped.isEmpty() && text() == before) {
        event->setDropAction(Qt::IgnoreAction);
        event->ignore();
    }
}

void AmountBox::contextMenuEvent(QContextMenuEvent* event) {
    // The menu is Qt's own, in Dutch like the rest of the program.
    useDutchStandardTexts();
    QLineEdit::contextMenuEvent(event);
}

// The box is filled with its palette's base under every style, as its text is
// written in the palette's text colour. Windows 10's style would otherwise
// fill it with its theme's white whatever the palette, and light text, under
// a dark palette, would then stand white on white. The Base brush set to
// itself changes no colour: it marks Base as set in the palette's resolve
// mask, and the style fills a base so marked with it instead of drawing its
// theme's.
void AmountBox::initStyleOption(QStyleOptionFrame* option) const {
    QLineEdit::initStyleOption(option);
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        option->palette.setBrush(group, QPalette::Base,
                                 option->palette.brush(group, QPalette::Base));
}
