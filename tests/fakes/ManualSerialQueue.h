#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "model/DateProviding.h"
#include "tracking/SerialQueue.h"

namespace lexmoor::fakes {

// A serial queue on the test's thread, with virtual time. Nothing runs until the test says so:
// runPending() runs the posted work, advance() moves time and fires every timer that comes due,
// in deadline order, each firing queued behind the work posted before it. Timers due at the
// same moment are all queued before any of them runs (as a real queue would find them), in the
// order they were made. sync() runs the pending work and then its own, inline.
//
// The linked clock moves with the queue's virtual time, so work sees the time it runs at.
// Timers follow the queue's own monotonic time, not the clock: a test may set the clock back
// to simulate a clock change without disturbing them.
//
// Single-threaded: every member is for the test's thread only. Misuse (sync() or advance()
// from the queue's own work, work that throws) is reported as a test failure.
class ManualSerialQueue final : public SerialQueue {
  public:
    // Without a clock, one starting at 0 (1970) is made.
    explicit ManualSerialQueue(std::shared_ptr<MutableDateProvider> clock = nullptr);

    void post(Work work) override;
    void sync(Work work) override;
    bool isCurrent() const override { return depth_ > 0; }
    std::unique_ptr<RepeatingTimer> makeRepeatingTimer(double periodSeconds, Work handler) override;

    // The linked clock, for components that read the time.
    const std::shared_ptr<MutableDateProvider>& clock() const { return clock_; }
    Date now() const { return clock_->now(); }
    // Virtual seconds since the queue was made.
    double elapsed() const { return elapsed_; }

    // Moves time forward by `seconds`, firing the timers that come due on the way and running
    // the work they and everything else post. Returns the number of items run.
    std::size_t advance(double seconds);
    // Runs the queued work, including work it posts, without moving time. Returns the number
    // of items run.
    std::size_t runPending();

    std::size_t pendingCount() const { return pending_.size(); }
    // Timers made and not yet cancelled.
    std::size_t activeTimerCount() const;

  private:
    struct TimerState;
    class Timer;

    void moveTo(double elapsed);
    void runOne(const Work& work);

    std::shared_ptr<MutableDateProvider> clock_;
    double elapsed_ = 0.0;
    std::deque<Work> pending_;
    std::vector<std::shared_ptr<TimerState>> timers_;  // in the order made
    int depth_ = 0;                                    // > 0 while work runs
};

}  // namespace lexmoor::fakes
