#pragma once

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <vector>

namespace lexmoor::app::screens {

// Where the keyboard focus stood in a list of rows that a view builds again after a load, so
// that the new rows take it back instead of leaving it nowhere: the same control of the same
// row; for a row gone, the first control of the row that followed it (of the one before it
// when it was the last); with no row left, the view's own choice. The rows are the widgets that
// the list's layout holds with their key in the property `keyProperty`. A focus the keyboard
// put in sight stays in sight once the new rows are placed, whether it was given back or stayed
// on a control beside the list that the rows moved.
class RowFocus final {
  public:
    // Before the rebuild. Holds no row when the focus of the list's window is not in one.
    static RowFocus take(const QWidget& list, const char* keyProperty);

    // After the rebuild: gives the focus back, the way it moved (by keyboard or not) kept, so a
    // focus ring that showed shows again, and in sight if it was.
    void restore(const QWidget& list, QWidget* fallback) const;

    bool holds() const { return !row_.isNull(); }

  private:
    // Scrolls `focused` into sight once the layouts have placed the new rows, if the keyboard
    // brought the focus there and the writer saw it before.
    void keepInSight(QWidget* focused) const;

    const char* keyProperty_ = nullptr;
    // The window's focus and whether any of it showed in its scroll areas.
    QPointer<QWidget> focused_;
    bool inSight_ = false;
    // The focused control's row, its name, and which of the row's controls of that name it is.
    QVariant row_;
    QString control_;
    int sameNamed_ = 0;
    // The keys of the rows, top to bottom.
    std::vector<QVariant> order_;
};

}  // namespace lexmoor::app::screens
