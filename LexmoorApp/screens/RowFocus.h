#pragma once

#include <QString>
#include <QVariant>
#include <vector>

class QWidget;

namespace lexmoor::app::screens {

// Where the keyboard focus stood in a list of rows that a view builds again after a load, so
// that the new rows take it back instead of leaving it nowhere: the same control of the same
// row; for a row gone, the first control of the row that followed it (of the one before it
// when it was the last); with no row left, the view's own choice. The rows are the widgets that
// the list's layout holds with their key in the property `keyProperty`.
class RowFocus final {
  public:
    // Before the rebuild. Holds nothing when the focus of the list's window is not in a row.
    static RowFocus take(const QWidget& list, const char* keyProperty);

    // After the rebuild: gives the focus back, the way it moved (by keyboard or not) kept, so a
    // focus ring that showed shows again.
    void restore(const QWidget& list, QWidget* fallback) const;

    bool holds() const { return !row_.isNull(); }

  private:
    const char* keyProperty_ = nullptr;
    // The focused control's row, its name, and which of the row's controls of that name it is.
    QVariant row_;
    QString control_;
    int sameNamed_ = 0;
    // The keys of the rows, top to bottom.
    std::vector<QVariant> order_;
};

}  // namespace lexmoor::app::screens
