#include "design/LineEditAccessible.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QValidator>
#include <algorithm>

#include "design/AccessibleFactory.h"

namespace lexmoor::app::design {

LineEditAccessible::LineEditAccessible(QWidget* field)
    : QAccessibleWidget(field, QAccessible::EditableText) {
    // As Qt's own: what the field controls is whatever listens to its text.
    addControllingSignal(QStringLiteral("textChanged(const QString&)"));
    addControllingSignal(QStringLiteral("returnPressed()"));
}

void LineEditAccessible::install() {
    installAccessibleInterface<QLineEdit, LineEditAccessible>();
}

QLineEdit* LineEditAccessible::field() const {
    return qobject_cast<QLineEdit*>(object());
}

QString LineEditAccessible::shown() const {
    QLineEdit* edit = field();
    if (edit == nullptr) {
        return {};
    }
    // The display text, not text(): with an input mask the caret counts the mask's blanks too.
    // A password is masked even while it shows as typed (PasswordEchoOnEdit): a screen reader
    // would read it out loud.
    const QString display = edit->displayText();
    return edit->echoMode() == QLineEdit::Normal ? display
                                                 : QString(display.size(), QLatin1Char('*'));
}

int LineEditAccessible::clamped(int offset) const {
    return std::clamp(offset, 0, characterCount());
}

int LineEditAccessible::resolved(int offset) const {
    return offset == -2 ? cursorPosition() : offset;
}

void* LineEditAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface) {
        return static_cast<QAccessibleTextInterface*>(this);
    }
    if (type == QAccessible::EditableTextInterface) {
        return static_cast<QAccessibleEditableTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

QString LineEditAccessible::text(QAccessible::Text t) const {
    QLineEdit* edit = field();
    QString words;
    if (t == QAccessible::Value && edit != nullptr && edit->echoMode() != QLineEdit::NoEcho) {
        words = edit->echoMode() == QLineEdit::Normal ? edit->text()
                                                      : QString(edit->text().size(), u'*');
    }
    if (words.isEmpty()) {
        words = QAccessibleWidget::text(t);
    }
    if (words.isEmpty() && t == QAccessible::Description && edit != nullptr) {
        words = edit->placeholderText();
    }
    return words;
}

void LineEditAccessible::setText(QAccessible::Text t, const QString& text) {
    if (t != QAccessible::Value) {
        QAccessibleWidget::setText(t, text);
        return;
    }
    QLineEdit* edit = field();
    if (edit == nullptr || edit->isReadOnly()) {
        return;
    }
    // A whole new value must be one the field would accept as finished, as Qt has it.
    if (const QValidator* validator = edit->validator()) {
        QString candidate = text;
        int position = 0;
        if (validator->validate(candidate, position) != QValidator::Acceptable) {
            return;
        }
    }
    edit->setText(text);
}

QAccessible::State LineEditAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = true;
    state.selectableText = true;
    if (QLineEdit* edit = field()) {
        state.readOnly = edit->isReadOnly();
        state.passwordEdit = edit->echoMode() != QLineEdit::Normal;
    }
    return state;
}

void LineEditAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = 0;
    QLineEdit* edit = field();
    if (selectionIndex != 0 || edit == nullptr || !edit->hasSelectedText()) {
        return;
    }
    *startOffset = clamped(edit->selectionStart());
    *endOffset = clamped(edit->selectionEnd());
}

int LineEditAccessible::selectionCount() const {
    QLineEdit* edit = field();
    return edit != nullptr && edit->hasSelectedText() && characterCount() > 0 ? 1 : 0;
}

void LineEditAccessible::addSelection(int startOffset, int endOffset) {
    // A field holds one selection: a new one replaces it.
    setSelection(0, startOffset, endOffset);
}

void LineEditAccessible::removeSelection(int selectionIndex) {
    if (QLineEdit* edit = field(); edit != nullptr && selectionIndex == 0) {
        edit->deselect();
    }
}

void LineEditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (QLineEdit* edit = field(); edit != nullptr && selectionIndex == 0) {
        const int start = clamped(startOffset);
        edit->setSelection(start, clamped(endOffset) - start);
    }
}

int LineEditAccessible::cursorPosition() const {
    QLineEdit* edit = field();
    return edit != nullptr ? clamped(edit->cursorPosition()) : 0;
}

void LineEditAccessible::setCursorPosition(int position) {
    if (QLineEdit* edit = field()) {
        edit->setCursorPosition(clamped(position));
    }
}

QString LineEditAccessible::text(int startOffset, int endOffset) const {
    const QString all = shown();
    const int start = clamped(startOffset);
    const int end = endOffset == -1 ? static_cast<int>(all.size()) : clamped(endOffset);
    return end > start ? all.mid(start, end - start) : QString();
}

QString LineEditAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                             int* startOffset, int* endOffset) const {
    return QAccessibleTextInterface::textBeforeOffset(resolved(offset), boundaryType, startOffset,
                                                      endOffset);
}

QString LineEditAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                            int* startOffset, int* endOffset) const {
    return QAccessibleTextInterface::textAfterOffset(resolved(offset), boundaryType, startOffset,
                                                     endOffset);
}

QString LineEditAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                         int* startOffset, int* endOffset) const {
    return QAccessibleTextInterface::textAtOffset(resolved(offset), boundaryType, startOffset,
                                                  endOffset);
}

int LineEditAccessible::characterCount() const {
    return static_cast<int>(shown().size());
}

QRect LineEditAccessible::characterRect(int offset) const {
    QLineEdit* edit = field();
    const QString display = edit != nullptr ? edit->displayText() : QString();
    if (offset < 0 || offset >= characterCount() || offset >= display.size()) {
        return {};
    }
    // The caret's rectangle is the one place the field tells where its scrolled text lies (as of
    // its last paint): the caret stands in its middle, after the characters before it.
    const QRect caret = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const QFontMetrics metrics(edit->font());
    const int caretAt = std::clamp(edit->cursorPosition(), 0, static_cast<int>(display.size()));
    const int origin =
        caret.x() + (caret.width() + 1) / 2 - metrics.horizontalAdvance(display.left(caretAt));
    const int width = metrics.horizontalAdvance(display.mid(offset, 1));
    if (width <= 0) {
        return {};
    }
    const QRect local(origin + metrics.horizontalAdvance(display.left(offset)), caret.y(), width,
                      metrics.height());
    return QRect(edit->mapToGlobal(local.topLeft()), local.size());
}

int LineEditAccessible::offsetAtPoint(const QPoint& point) const {
    QLineEdit* edit = field();
    return edit != nullptr ? clamped(edit->cursorPositionAt(edit->mapFromGlobal(point))) : -1;
}

void LineEditAccessible::scrollToSubstring(int startIndex, int endIndex) {
    // The field scrolls to keep its caret in sight: the end first, then the start.
    setCursorPosition(endIndex);
    setCursorPosition(startIndex);
}

QString LineEditAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    // A field's text has no attributes of its own: the whole of it is one run.
    const int count = characterCount();
    *startOffset = offset > count ? count : 0;
    *endOffset = count;
    return {};
}

void LineEditAccessible::deleteText(int startOffset, int endOffset) {
    replaceText(startOffset, endOffset, QString());
}

void LineEditAccessible::insertText(int offset, const QString& text) {
    replaceText(offset, offset, text);
}

void LineEditAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
    QLineEdit* edit = field();
    const int count = characterCount();
    if (edit == nullptr || edit->isReadOnly() || startOffset < 0 || startOffset > endOffset ||
        endOffset > count || (startOffset == endOffset && text.isEmpty())) {
        return;
    }
    // As if typed over a selection: the field's validator, input mask and length limit judge
    // the result and undo a change they refuse, and the change joins the field's undo history.
    edit->setSelection(startOffset, endOffset - startOffset);
    edit->insert(text);
}

}  // namespace lexmoor::app::design
