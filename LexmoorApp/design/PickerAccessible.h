#pragma once

#include <QAccessibleWidget>

class QComboBox;

namespace lexmoor::app::design {

// What a screen reader makes of a picker (QComboBox): a combo box whose value can be read as
// this desktop's screen readers read it. Qt's own interface names a picker by its value and
// gives no other way to read it: with its list closed there is no selected row to read it from
// (Qt's bridge offers no selection interface here), so Orca, which reads a combo box's value
// from such a row or from its text, says nothing of it. This one also offers the current text
// as the picker's text. Its one child is the list, as with Qt's.
class PickerAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit PickerAccessible(QWidget* picker);

    // Describes `picker` this way, and has a change made by the keys while its list is closed
    // heard as the desktop's pickers have it: the newly chosen row, reported as the focus
    // (a list's row, as when the list is open). Once a picker is enough; again does nothing.
    static void attach(QComboBox& picker);
    // Describes every picker this way from now on. Call it before the first picker is made: with
    // a screen reader on, Qt describes a widget as it is made and keeps that description.
    static void install();

    void* interface_cast(QAccessible::InterfaceType type) override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;

    QStringList actionNames() const override;
    QString localizedActionDescription(const QString& actionName) const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

    // The text interface: the current choice, read-only, no caret to move and nothing selected.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

  private:
    QComboBox* picker() const;
    QString choice() const;
};

}  // namespace lexmoor::app::design
