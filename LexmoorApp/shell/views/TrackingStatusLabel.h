#pragma once

#include <QLabel>
#include <QPointer>

#include "shell/TrackingModel.h"

namespace lexmoor::app::views {

// One word telling whether a writing session is open ("Tracking": focused, active or paused)
// or not ("Idle"), in the secondary colour and the surrounding font; follows every snapshot
// the model publishes.
class TrackingStatusLabel final : public QLabel {
    Q_OBJECT

  public:
    explicit TrackingStatusLabel(TrackingModel& tracking, QWidget* parent = nullptr);

  private:
    void refresh();

    QPointer<TrackingModel> tracking_;
};

}  // namespace lexmoor::app::views
