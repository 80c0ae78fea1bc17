#pragma once

#include <QWidget>

namespace lexmoor::app::design {

// The brand mark: a square tile with rounded corners in the brand gradient, `side` pixels.
class QuorvaneMark final : public QWidget {
    Q_OBJECT

  public:
    explicit QuorvaneMark(int side, QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace lexmoor::app::design
