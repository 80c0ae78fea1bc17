#pragma once

#include <QAccessibleWidget>

class QLineEdit;

namespace lexmoor::app::design {

// What a screen reader makes of a text field (QLineEdit): Qt's own description, except that the
// field's text is one run of attributes. Qt answers every offset of a field with an empty run,
// and Orca, which splits a line by those runs before speaking it, ends the last run at the last
// character's offset and so never speaks that character ("fiv" for "five"). Qt's own class is
// private to Qt, so this one stands in for it whole. Edits asked for by an assistive tool go
// through the field as typing does: a read-only field refuses them, and so does its validator.
class LineEditAccessible final : public QAccessibleWidget,
                                 public QAccessibleTextInterface,
                                 public QAccessibleEditableTextInterface {
  public:
    explicit LineEditAccessible(QWidget* field);

    // Describes every text field this way from now on. Call it before the first field is made:
    // with a screen reader on, Qt describes a widget as it is made and keeps that description.
    static void install();

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override;
    QAccessible::State state() const override;

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int* startOffset, int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int* startOffset, int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

  private:
    QLineEdit* field() const;
    // The text as the field shows it, a password's characters masked.
    QString shown() const;
    int clamped(int offset) const;
    // Offset -2 stands for the caret, as Qt's bridge asks it.
    int resolved(int offset) const;
};

}  // namespace lexmoor::app::design
