#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>

class QLabel;
class QToolButton;

namespace lexmoor::app::settings {

// A stepper row: its label (which names the value) and a − / + pair on a glass control. It
// shows the value it is given and never changes it itself: a step only asks for the next value
// through `stepped`, within the range; the buttons are disabled at the ends.
class SettingsStepper final : public QWidget {
    Q_OBJECT

  public:
    SettingsStepper(std::int64_t minimum, std::int64_t maximum, std::int64_t step,
                    QWidget* parent = nullptr);

    void setValue(std::int64_t value, const QString& label);
    std::int64_t value() const { return value_; }
    QString labelText() const;
    bool canStepUp() const { return value_ < maximum_; }
    bool canStepDown() const { return value_ > minimum_; }
    // As the buttons do.
    void stepUp();
    void stepDown();

    QToolButton& upButton() const { return *up_; }
    QToolButton& downButton() const { return *down_; }

  Q_SIGNALS:
    void stepped(std::int64_t value);

  private:
    std::int64_t minimum_;
    std::int64_t maximum_;
    std::int64_t step_;
    std::int64_t value_ = 0;
    QLabel* label_;
    QToolButton* down_;
    QToolButton* up_;
};

}  // namespace lexmoor::app::settings
