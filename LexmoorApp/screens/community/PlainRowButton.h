#pragma once

#include <QAbstractButton>

namespace lexmoor::app::screens {

// A list row that is a button without chrome: its children (labels, symbols) make the picture
// and its whole rectangle, empty space included, takes the click. Labels pass their presses on
// to it. Disabled, it takes no click and shows the default pointer; enabled, the pointing hand.
// A screen reader hears a button named by what its labels show, unless it is given a name.
class PlainRowButton final : public QAbstractButton {
    Q_OBJECT

  public:
    explicit PlainRowButton(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void followEnabled();
};

}  // namespace lexmoor::app::screens
