#include "shell/TimerScheduler.h"

#include <algorithm>
#include <cmath>

#include "model/Numeric.h"

namespace lexmoor::app {

TimerScheduler::~TimerScheduler() {
    for (auto& [handle, timer] : timers_) {
        delete timer;
    }
}

Scheduler::Handle TimerScheduler::schedule(double seconds, Work work) {
    // QTimer counts whole milliseconds in an int; NaN and negative delays run at once.
    const double milliseconds = std::ceil(std::clamp(seconds, 0.0, 2'000'000.0) * 1000.0);
    const int delay = clampedInteger<int>(milliseconds);
    const Handle handle = nextHandle_++;
    auto* timer = new QTimer();
    timer->setSingleShot(true);
    // A coarse timer may fire up to 5% early to share a wake-up with others; work that must
    // not run before its moment (a poll a service counts from its last one) would run too soon.
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, timer, [this, handle, work = std::move(work)] {
        const auto found = timers_.find(handle);
        if (found == timers_.end()) {
            return;
        }
        QTimer* fired = found->second;
        timers_.erase(found);
        fired->deleteLater();
        work();
    });
    timers_.emplace(handle, timer);
    timer->start(delay);
    return handle;
}

void TimerScheduler::cancel(Handle handle) {
    const auto found = timers_.find(handle);
    if (found == timers_.end()) {
        return;
    }
    found->second->stop();
    found->second->deleteLater();
    timers_.erase(found);
}

}  // namespace lexmoor::app
