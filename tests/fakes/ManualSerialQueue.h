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
// Several queues may share one timeline (the engine's queue and a service's own): one clock,
// one virtual time, and advance() on any of them fires the timers of all of them in deadline
// order, each firing queued on its own queue, and runs every queue's work until all are idle.
// Timers due at the same moment are queued queue by queue, in the order the queues were made.
//
// Single-threaded: every member is for the test's thread only. Misuse (sync() or advance()
// from the queue's own work, work that throws) is reported as a test failure.
class ManualSerialQueue final : public SerialQueue {
  public:
    // Without a clock, one starting at 0 (1970) is made.
    explicit ManualSerialQueue(std::shared_ptr<MutableDateProvider> clock = nullptr);
    // A second queue on `sameTimelineAs`'s clock and virtual time.
    explicit ManualSerialQueue(ManualSerialQueue& sameTimelineAs);
    ~ManualSerialQueue() override;
    ManualSerialQueue(const ManualSerialQueue&) = delete;
    ManualSerialQueue& operator=(const ManualSerialQueue&) = delete;

    void post(Work work) override;
    void sync(Work work) override;
    bool isCurrent() const override { return depth_ > 0; }
    std::unique_ptr<RepeatingTimer> makeRepeatingTimer(double periodSeconds, Work handler) override;

    // The linked clock, for components that read the time.
    const std::shared_ptr<MutableDateProvider>& clock() const;
    Date now() const { return clock()->now(); }
    // Virtual seconds since the timeline's first queue was made.
    double elapsed() const;

    // Moves time forward by `seconds`, firing the timers that come due on the way and running
    // the work they and everything else post, on every queue of the timeline. Returns the
    // number of items run.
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
    struct Timeline;

    void moveTo(double elapsed);
    void runOne(const Work& work);
    // Runs the work of every queue of the timeline until none has any.
    std::size_t runTimeline();

    std::shared_ptr<Timeline> timeline_;
    std::deque<Work> pending_;
    std::vector<std::shared_ptr<TimerState>> timers_;  // in the order made
    int depth_ = 0;                                    // > 0 while work runs
};

}  // namespace lexmoor::fakes
