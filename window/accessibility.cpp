#include "accessibility.h"

#include <QAccessibleWidget>
#include <QFontInfo>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <algorithm>
#include <utility>
#include <vector>

#include "amountbox.h"
#include "picturebox.h"

namespace {

// A stretch of a text from start up to (not including) end.
struct Span {
    int start = 0;
    int end = 0;
};

constexpr Span noSpan{-1, -1};

// The items of a text for one kind of boundary, in order and covering it
// whole. A word runs from the start of one word to the start of the next, so
// the spaces and signs after it belong to it and those before the first word
// belong to the first ("-1 234,50 x" is "-1 ", "234,50 ", "x"). A box holds
// one line, so lines, paragraphs and "no boundary" are the whole text.
std::vector<Span> items(const QString& text, QAccessible::TextBoundaryType type) {
    const int length = static_cast<int>(text.size());
    if (length == 0) return {};
    std::vector<int> starts{0};
    const auto collect = [&](QTextBoundaryFinder::BoundaryType finderType) {
        QTextBoundaryFinder finder(finderType, text);
        bool skipFirstWord = finderType == QTextBoundaryFinder::Word &&
                             !finder.boundaryReasons().testFlag(QTextBoundaryFinder::StartOfItem);
        for (qsizetype at = finder.toNextBoundary(); at > 0 && at < length;
             at = finder.toNextBoundary()) {
            if (finderType != QTextBoundaryFinder::Word)
                starts.push_back(static_cast<int>(at));
            else if (finder.boundaryReasons().testFlag(QTextBoundaryFinder::StartOfItem) &&
                     !std::exchange(skipFirstWord, false))
                starts.push_back(static_cast<int>(at));
        }
    };
    switch (type) {
    case QAccessible::CharBoundary: collect(QTextBoundaryFinder::Grapheme); break;
    case QAccessible::WordBoundary: collect(QTextBoundaryFinder::Word); break;
    case QAccessible::SentenceBoundary: collect(QTextBoundaryFinder::Sentence); break;
    default: break;
    }
    std::vector<Span> spans;
    for (std::size_t i = 0; i < starts.size(); ++i)
        spans.push_back({starts[i], i + 1 < starts.size() ? starts[i + 1] : length});
    return spans;
}

// The item at an offset: the one holding the character there. At the end of
// the text it is the last item, as a screen reader moving by word or line
// expects there, except for characters: there is none after the last.
Span itemAt(const QString& text, QAccessible::TextBoundaryType type, int offset) {
    const int length = static_cast<int>(text.size());
    if (offset < 0 || offset > length) return noSpan;
    const std::vector<Span> all = items(text, type);
    if (offset == length)
        return type == QAccessible::CharBoundary || all.empty() ? Span{length, length} : all.back();
    return *std::find_if(all.begin(), all.end(), [offset](Span s) { return offset < s.end; });
}

Span itemBefore(const QString& text, QAccessible::TextBoundaryType type, int offset) {
    const Span at = itemAt(text, type, offset);
    if (at.start <= 0) return at.start < 0 ? noSpan : Span{0, 0};
    return itemAt(text, type, at.start - 1);
}

Span itemAfter(const QString& text, QAccessible::TextBoundaryType type, int offset) {
    const Span at = itemAt(text, type, offset);
    const int length = static_cast<int>(text.size());
    if (at.start < 0) return noSpan;
    if (at.end >= length) return {length, length};
    return itemAt(text, type, at.end);
}

QString textOf(const QString& text, Span span, int* startOffset, int* endOffset) {
    *startOffset = span.start;
    *endOffset = span.end;
    return span.start < 0 ? QString() : text.mid(span.start, span.end - span.start);
}

// The attribute text Qt's bridges read: name:value pairs, each ended by ';'.
// A value may hold neither separator, and the AT-SPI bridge reads both halves
// of every pair, so a pair without a value is left out.
QString attribute(const char* name, QString value) {
    value.remove(u':').remove(u';');
    return value.isEmpty() ? QString() : QString::fromLatin1(name) + u':' + value + u';';
}

QString rgb(const QColor& colour) {
    return QString("rgb(%1,%2,%3)").arg(colour.red()).arg(colour.green()).arg(colour.blue());
}

// An amount box as assistive technology sees it: editable text named by its
// caption and labelled by its label. Queries are answered from the box's
// public state alone, and every write goes to the box as the user's edit, so
// the typing limit and the undo history hold for it as for typing.
class AccessibleAmountBox : public QAccessibleWidget,
                            public QAccessibleTextInterface,
                            public QAccessibleEditableTextInterface {
public:
    explicit AccessibleAmountBox(AmountBox* box)
        : QAccessibleWidget(box, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text type) const override {
        if (type == QAccessible::Value) return box()->text();
        return QAccessibleWidget::text(type);
    }

    void setText(QAccessible::Text type, const QString& text) override {
        if (type == QAccessible::Value)
            replaceText(0, characterCount(), text);
        else
            QAccessibleWidget::setText(type, text);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        if (box()->isReadOnly())
            state.readOnly = true;
        else
            state.editable = true;
        state.selectableText = true;
        return state;
    }

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        if (selectionIndex != 0 || !box()->hasSelectedText()) return;
        *startOffset = box()->selectionStart();
        *endOffset = box()->selectionEnd();
    }
    int selectionCount() const override { return box()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int selectionIndex) override {
        if (selectionIndex == 0) box()->deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        if (selectionIndex != 0) return;
        const int start = clamped(startOffset);
        box()->setSelection(start, clamped(endOffset) - start);
    }

    int cursorPosition() const override { return box()->cursorPosition(); }
    void setCursorPosition(int position) override { box()->setCursorPosition(clamped(position)); }

    QString text(int startOffset, int endOffset) const override {
        if (endOffset == -1) endOffset = characterCount();
        const int start = clamped(startOffset);
        const int end = clamped(endOffset);
        return start < end ? box()->text().mid(start, end - start) : QString();
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                             int* endOffset) const override {
        const QString all = box()->text();
        return textOf(all, itemBefore(all, type, offset), startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                            int* endOffset) const override {
        const QString all = box()->text();
        return textOf(all, itemAfter(all, type, offset), startOffset, endOffset);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                         int* endOffset) const override {
        const QString all = box()->text();
        return textOf(all, itemAt(all, type, offset), startOffset, endOffset);
    }
    int characterCount() const override { return static_cast<int>(box()->text().size()); }

    QRect characterRect(int offset) const override {
        if (offset < 0 || offset >= characterCount()) return {};
        const Layout layout(box());
        const qreal left = layout.x(offset);
        const qreal right = layout.x(offset + (box()->text().at(offset).isHighSurrogate() ? 2 : 1));
        const QRect local(qRound(std::min(left, right)), layout.top,
                          std::max(1, qRound(std::abs(right - left))), layout.height);
        return {box()->mapToGlobal(local.topLeft()), local.size()};
    }
    int offsetAtPoint(const QPoint& point) const override {
        const QPoint local = box()->mapFromGlobal(point);
        if (!box()->rect().contains(local) || characterCount() == 0) return -1;
        const Layout layout(box());
        const int offset =
            layout.line.xToCursor(local.x() - layout.shift, QTextLine::CursorOnCharacter);
        return std::clamp(offset, 0, characterCount() - 1);
    }
    void scrollToSubstring(int startIndex, int endIndex) override {
        box()->setCursorPosition(clamped(endIndex));
        box()->setCursorPosition(clamped(startIndex));
    }

    // One run covers the whole text: the box draws it in one font and colour.
    // The run must never be empty, or a screen reader speaking the box from
    // its runs leaves characters out.
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        if (offset < 0 || offset > characterCount()) {
            *startOffset = *endOffset = -1;
            return {};
        }
        *startOffset = 0;
        *endOffset = characterCount();
        const QFontInfo font(box()->font());
        return attribute("font-family", font.family()) +
               attribute("font-size", QString::number(font.pointSizeF()) + "pt") +
               attribute("font-style", font.italic() ? "italic" : "normal") +
               attribute("font-weight", font.bold() ? "bold" : "normal") +
               attribute("color", rgb(box()->palette().color(QPalette::Text))) +
               attribute("background-color", rgb(box()->palette().color(QPalette::Base))) +
               attribute("text-align", "left");
    }

    void deleteText(int startOffset, int endOffset) override {
        replaceText(startOffset, endOffset, QString());
    }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString& text) override {
        if (box()->isReadOnly()) return;
        if (endOffset == -1) endOffset = characterCount();
        box()->editAsUser(std::min(startOffset, endOffset), std::max(startOffset, endOffset), text);
    }

private:
    // The box's text laid out as the box lays it out, placed where the box
    // shows it: the caret rectangle the box gives input methods is centred on
    // the caret, which fixes how far the text is scrolled.
    struct Layout {
        explicit Layout(const AmountBox* box) : layout(box->text(), box->font()) {
            QTextOption option = layout.textOption();
            option.setTextDirection(box->layoutDirection());
            option.setFlags(QTextOption::IncludeTrailingSpaces);
            layout.setTextOption(option);
            layout.beginLayout();
            line = layout.createLine();
            layout.endLayout();
            const QRectF caret = box->inputMethodQuery(Qt::ImCursorRectangle).toRectF();
            shift = caret.center().x() - line.cursorToX(box->cursorPosition());
            top = qRound(caret.top());
            height = qRound(line.height());
        }
        qreal x(int offset) const { return shift + line.cursorToX(offset); }

        QTextLayout layout;
        QTextLine line;
        qreal shift = 0;
        int top = 0;
        int height = 0;
    };

    AmountBox* box() const { return static_cast<AmountBox*>(widget()); }
    int clamped(int offset) const { return std::clamp(offset, 0, characterCount()); }
};

// A row picture as assistive technology sees it: an image named after what it
// shows, which takes the focus like the picture itself.
class AccessiblePicture : public QAccessibleWidget, public QAccessibleImageInterface {
public:
    explicit AccessiblePicture(PictureBox* picture)
        : QAccessibleWidget(picture, QAccessible::Graphic) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ImageInterface)
            return static_cast<QAccessibleImageInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // Nothing written to a picture changes what it shows: on Windows, whose
    // screen readers find a value on every image, that value is read-only.
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        return state;
    }

    QString imageDescription() const override { return text(QAccessible::Name); }
    QSize imageSize() const override { return picture()->shownSize(); }
    // The image is drawn at the picture's top-left corner.
    QPoint imagePosition() const override { return picture()->mapToGlobal(QPoint(0, 0)); }

private:
    PictureBox* picture() const { return static_cast<PictureBox*>(widget()); }
};

QAccessibleInterface* interfaceFor(const QString&, QObject* object) {
    if (auto* box = qobject_cast<AmountBox*>(object)) return new AccessibleAmountBox(box);
    if (auto* picture = qobject_cast<PictureBox*>(object)) return new AccessiblePicture(picture);
    return nullptr;
}

}  // namespace

void installAccessibility() { QAccessible::installFactory(&interfaceFor); }
