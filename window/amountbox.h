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

    // Puts the program's text into the box whole, whatever its length, and
    // shows its beginning; raises no character notification.
    void replaceText(const QString& text);

    // The one rule for every edit of the user's, whatever its path: it may
    // leave at most 18 characters (code points), or only take characters
    // away, or change nothing.
    static bool userMayChange(const QString& before, const QString& after);

    // An edit made for the user by assistive technology (a screen reader, an
    // on-screen keyboard, dictation): the characters from `start` to `end`
    // replaced by `replacement`. It is the user's edit, so it goes through
    // the box's own editing and history and is held to the typing limit like
    // typing. Returns whether the box took it.
    bool editAsUser(int start, int end, const QString& replacement);

signals:
    // Emitted for each character a key or an input method carries, before
    // the box handles it.
    void characterTyped(std::uint16_t code);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void initStyleOption(QStyleOptionFrame* option) const override;

private:
    class TypingLimit;

    bool dropBreaksTheLimit(const QDropEvent& event);
    void textHasChanged(const QString& text);
    void forgetHistory();

    QString acceptedText_;
    bool programWriting_ = false;
};
