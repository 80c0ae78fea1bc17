#pragma once

#include <QAbstractItemDelegate>
#include <QColor>
#include <QPointer>

class QComboBox;
class QPalette;

namespace lexmoor::app::design {

// The rows of a picker's open list, drawn as a desktop's menu picker draws them: the picker's
// current item checked in a column before its text, and the row under the pointer or the
// keyboard on a highlight (the list's current row: the list moves it with the pointer). An
// icon stands between the check column and the text. Every picker's list, glass or plain, gets
// these rows from the application's style, so all of them look and behave alike.
//
// The list behaves as a desktop menu does: the highlight goes with the pointer (when the pointer
// leaves the rows, no row is highlighted, and Return takes nothing until the keys highlight one
// again, starting from the picker's choice), and a screen reader hears the list by the picker's
// name (its own, or its label's), each row a named list item, the highlighted one selected.
class PickerList final : public QAbstractItemDelegate {
    Q_OBJECT

  public:
    // Gives `picker`'s list these rows, in place of the ones Qt gives it (a delegate the
    // picker was given on purpose stays).
    static void attach(QComboBox& picker);

    explicit PickerList(QComboBox& picker);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // The whole row: the check column, the icon and the text unelided, with the row's margins;
    // the popup is made as wide as its widest row.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The highlight of the row under the pointer or the keyboard, and its text: the accent,
    // deepened on a light list and lightened toward gold on a dark one, so that it stands 3:1
    // from the rows around it and its text 4.5:1 on it.
    static QColor highlight(const QPalette& palette);
    static QColor highlightedText(const QPalette& palette);
    // That highlight as it lies on a row of `row`'s bounds: rounded, inside the list's sides.
    // A menu's items wear it too.
    static void paintHighlight(QPainter& painter, const QRectF& row, const QPalette& palette);
    // The side of the check mark beside text of `font`.
    static qreal checkSide(const QFont& font);
    // What a screen reader calls `picker`: its own name, else the text of a label tied to it.
    static QString spokenName(const QComboBox& picker);

  private:
    bool isPickersCurrent(const QModelIndex& index) const;

    QPointer<QComboBox> picker_;
};

}  // namespace lexmoor::app::design
