#pragma once

#include <QToolButton>

#include "design/DateRange.h"

class QActionGroup;

namespace lexmoor::app::design {

// The compact range chooser of the summary screens: the current range's title and an up-down
// chevron on glass (radius 8, 10 × 4 inset); a click or the keys open the nine ranges in order,
// the current one checked and highlighted. A choice is emitted at once; the screen sets the
// range back. A screen reader hears the chooser as "Date range" and the range it shows.
class DateRangeMenu final : public QToolButton {
    Q_OBJECT

  public:
    explicit DateRangeMenu(DateRangeOption range, QWidget* parent = nullptr);

    DateRangeOption range() const { return range_; }
    void setRange(DateRangeOption range);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  Q_SIGNALS:
    void rangeChosen(DateRangeOption range);

  protected:
    void paintEvent(QPaintEvent* event) override;
    // Down or Up opens the menu too, as on a picker's button.
    void keyPressEvent(QKeyEvent* event) override;
    // The open menu lets its highlight go when the pointer leaves it; with no item highlighted,
    // Down or Up highlights the range shown, as a picker's list starts from its choice.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    DateRangeOption range_;
    QActionGroup* group_;
};

}  // namespace lexmoor::app::design
