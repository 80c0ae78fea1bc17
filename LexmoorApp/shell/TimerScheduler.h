#pragma once

#include <QObject>
#include <QTimer>
#include <map>

#include "shell/Scheduler.h"

namespace lexmoor::app {

// Delayed work on single-shot precise timers of the thread it lives in (the main thread): work
// never runs before its delay has passed. Work still waiting when the scheduler goes is dropped.
class TimerScheduler final : public Scheduler {
  public:
    TimerScheduler() = default;
    ~TimerScheduler() override;
    TimerScheduler(const TimerScheduler&) = delete;
    TimerScheduler& operator=(const TimerScheduler&) = delete;

    Handle schedule(double seconds, Work work) override;
    void cancel(Handle handle) override;

  private:
    // Main thread only.
    Handle nextHandle_ = 1;
    std::map<Handle, QTimer*> timers_;
};

}  // namespace lexmoor::app
