#pragma once

#include <poll.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace lexmoor {

// The event thread of a system monitor: it polls the monitor's descriptors together with an
// eventfd that wakes it, so stopping never waits for a timeout and nothing busy-waits.
//
// Each round asks `prepare` which descriptors to poll and for how long (-1: no limit), polls
// them, then calls `dispatch` with what came back; a `dispatch` answering false ends the
// thread (a connection it cannot use any more). `dispatch` also runs after wake(), so work
// queued on a connection by another thread gets drained. Its owner must not be destroyed from
// its own callbacks: the thread cannot join itself (the engine's callbacks only post).
class EventThread {
  public:
    struct PollSet {
        std::vector<pollfd> fds;
        int timeoutMilliseconds = -1;
    };
    using Prepare = std::function<void(PollSet&)>;
    using Dispatch = std::function<bool(const PollSet&)>;

    EventThread() = default;
    ~EventThread();
    EventThread(const EventThread&) = delete;
    EventThread& operator=(const EventThread&) = delete;

    // Starts the thread named `name` (at most 15 bytes); false when no eventfd could be made.
    // A thread still running is stopped first.
    bool start(const std::string& name, Prepare prepare, Dispatch dispatch);
    // Ends the loop and joins it. From the thread itself it only asks the loop to end; the
    // next stop() or start() from another thread joins it.
    void stop();
    // Makes the thread run `dispatch` once more soon. Any thread, while the owner lives.
    void wake();
    bool isCurrent() const;
    // True from start() until stop() is asked for.
    bool isRunning() const { return running_.load(std::memory_order_acquire); }
    // True once stop() was asked for; long waits inside `dispatch` check it.
    bool stopRequested() const { return stopRequested_.load(std::memory_order_acquire); }

  private:
    void join();

    std::thread thread_;  // owner's thread only
    // Made by the first start(), closed by the destructor, so wake() never races a close.
    int wakeFd_ = -1;
    std::atomic<bool> running_{false};
    std::atomic<bool> stopRequested_{false};
};

}  // namespace lexmoor
