#include "live/FlameTicker.h"

#include <QPointer>
#include <utility>

#include "shell/AppState.h"

namespace lexmoor::app {

FlameTicker::FlameTicker(std::shared_ptr<Scheduler> scheduler, std::function<double()> now,
                         QObject* parent)
    : QObject(parent), scheduler_(std::move(scheduler)), now_(std::move(now)) {}

FlameTicker::~FlameTicker() {
    disarm();
}

FlameTicker& FlameTicker::of(AppState& state) {
    if (auto* ticker = state.findChild<FlameTicker*>(QString(), Qt::FindDirectChildrenOnly)) {
        return *ticker;
    }
    // Every scope's container is given the same clock, so the first one's serves for good.
    std::shared_ptr<const DateProviding> clock = state.container().dateProvider();
    return *new FlameTicker(
        state.scheduler(), [clock] { return clock->now().secondsSince1970(); }, &state);
}

void FlameTicker::subscribe(QObject* mark) {
    if (mark == nullptr || !marks_.insert(mark).second) {
        return;
    }
    arm();
}

void FlameTicker::unsubscribe(QObject* mark) {
    if (marks_.erase(mark) == 0) {
        return;
    }
    if (marks_.empty()) {
        disarm();
    }
}

void FlameTicker::arm() {
    if (pending_ != 0 || marks_.empty()) {
        return;
    }
    pending_ = scheduler_->schedule(kFrameInterval, [self = QPointer<FlameTicker>(this)] {
        if (!self.isNull()) {
            self->fire();
        }
    });
}

void FlameTicker::disarm() {
    if (pending_ != 0) {
        scheduler_->cancel(pending_);
        pending_ = 0;
    }
}

void FlameTicker::fire() {
    pending_ = 0;
    Q_EMIT frame();
    arm();
}

}  // namespace lexmoor::app
