#pragma once

#include <QObject>

#include "analytics/FlameState.h"

namespace lexmoor::app {

// The live flame, written only by the flame update. Main thread only. Every assignment signals this
// model's own observers, equal values too.
class FlameModel final : public QObject {
    Q_OBJECT

  public:
    explicit FlameModel(QObject* parent = nullptr) : QObject(parent) {}

    const FlameState& state() const { return state_; }
    void setState(FlameState value) {
        state_ = std::move(value);
        Q_EMIT stateChanged();
    }

  Q_SIGNALS:
    void stateChanged();

  private:
    FlameState state_ = FlameState::idle;
};

}  // namespace lexmoor::app
