#pragma once

#include <QObject>

#include "model/SprintSnapshot.h"

namespace lexmoor::app {

// The running sprint's latest snapshot. Main thread only. Every assignment signals this model's own
// observers, equal values too.
class SprintModel final : public QObject {
    Q_OBJECT

  public:
    explicit SprintModel(QObject* parent = nullptr) : QObject(parent) {}

    const SprintSnapshot& snapshot() const { return snapshot_; }
    void setSnapshot(SprintSnapshot value) {
        snapshot_ = std::move(value);
        Q_EMIT snapshotChanged();
    }

  Q_SIGNALS:
    void snapshotChanged();

  private:
    SprintSnapshot snapshot_ = SprintSnapshot::idle();
};

}  // namespace lexmoor::app
