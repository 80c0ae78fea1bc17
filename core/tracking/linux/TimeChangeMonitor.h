#pragma once

#include <atomic>
#include <filesystem>

#include "tracking/TimeChangeMonitoring.h"
#include "tracking/linux/EventThread.h"

namespace lexmoor {

// Reports clock and time-zone changes. The clock: a CLOCK_REALTIME timerfd armed far ahead
// with TFD_TIMER_CANCEL_ON_SET, whose read fails with ECANCELED when the clock is set. The
// time zone: inotify on the folder of the localtime file, since tools replace that file by
// rename, by delete and create, or rewrite it in place. One batch of changes gives one call.
//
// Nothing is opened before start(); start() on a running monitor does nothing. The callback
// runs on the event thread.
class TimeChangeMonitor final : public TimeChangeMonitoring {
  public:
    explicit TimeChangeMonitor(std::filesystem::path localtimePath = "/etc/localtime");
    ~TimeChangeMonitor() override;

    TimeChangeMonitor(const TimeChangeMonitor&) = delete;
    TimeChangeMonitor& operator=(const TimeChangeMonitor&) = delete;

    void setOnTimeChanged(Callback callback) override;
    void start() override;
    void stop() override;

  private:
    bool armClockTimer();
    bool dispatch(const EventThread::PollSet& set);
    void closeDescriptors();

    const std::filesystem::path localtimePath_;
    Callback callback_;  // set before start(), read by the event thread while running

    // Opened by start(), then used by the event thread until stop() has joined it.
    int clockFd_ = -1;
    int zoneFd_ = -1;
    bool running_ = false;  // start()/stop() caller only
    std::atomic<bool> loggedUnavailable_{false};
    EventThread thread_;
};

}  // namespace lexmoor
