#pragma once

#include <QLineEdit>
#include <cstdint>

// A currency row's amount box: a single-line box that tells of every typed
// character before handling it, and whose typing limit binds the user alone.
class AmountBox : public QLineEdit {
    Q_OBJECT

public:
    static constexpr int typingLimit = 18;

    explicit AmountBox(QWidget* parent = nullptr);

    // Puts the program's text into the box whole, whatever its length; raises
    // no character notification.
    void replaceText(const QString& text);

    // Whether a user's edit from `before` to `after` keeps to the typing
    // limit: at most 18 characters, or else characters taken away only.
    static bool keepsTypingLimit(const QString& before, const QString& after);

    // An edit made for the user by assistive technology (a screen reader, an
    // on-screen keyboard, dictation): the characters from `start` to `end`
    // replaced by `replacement`. It is the user's edit, so it goes through
    // the box's own editing and history and is held to the typing limit like
    // typing. Returns whether the box took it.
    bool editAsUser(int start, int end, const QString& replacement);

signals:
    // Emitted for each character a key carries, before the box handles it.
    void characterTyped(std::uint16_t code);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    class TypingLimit;

    // Undo and redo bypass the box's validator, so they are checked here.
    void guardedUndo();
    void guardedRedo();
    // Takes one step of the history, and takes it back where it would break
    // the typing limit.
    void guardedStep(void (QLineEdit::*step)(), void (QLineEdit::*back)());

    QString acceptedText_;
    bool programWriting_ = false;
};
