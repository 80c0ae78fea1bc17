#include "shell/views/TrackingStatusLabel.h"

namespace lexmoor::app::views {

TrackingStatusLabel::TrackingStatusLabel(TrackingModel& tracking, QWidget* parent)
    : QLabel(parent), tracking_(&tracking) {
    setTextFormat(Qt::PlainText);
    // The placeholder role is the palette's text at half strength: secondary, and it follows
    // the palette when the desktop switches between light and dark.
    setForegroundRole(QPalette::PlaceholderText);
    connect(&tracking, &TrackingModel::snapshotChanged, this, &TrackingStatusLabel::refresh);
    refresh();
}

void TrackingStatusLabel::refresh() {
    if (tracking_ == nullptr) {
        return;
    }
    setText(tracking_->snapshot().isSessionOpen() ? tr("Tracking") : tr("Idle"));
}

}  // namespace lexmoor::app::views
