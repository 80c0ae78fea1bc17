#pragma once

#include <QObject>

#include "tracking/TrackingSnapshot.h"

namespace lexmoor::app {

// The tracking engine's latest snapshot, watched by every live surface. Main thread only. Every
// assignment signals this model's own observers, equal values too.
class TrackingModel final : public QObject {
    Q_OBJECT

  public:
    explicit TrackingModel(QObject* parent = nullptr) : QObject(parent) {}

    const TrackingSnapshot& snapshot() const { return snapshot_; }
    void setSnapshot(TrackingSnapshot value) {
        snapshot_ = std::move(value);
        Q_EMIT snapshotChanged();
    }

  Q_SIGNALS:
    void snapshotChanged();

  private:
    TrackingSnapshot snapshot_ = TrackingSnapshot::idle();
};

}  // namespace lexmoor::app
