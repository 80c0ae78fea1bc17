#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "tracking/SerialQueue.h"

namespace lexmoor {

// The production serial queue: one Asio io_context run by one dedicated thread, which carries
// a short form of the label as its Linux thread name. Timers are steady-clock timers re-armed
// from their previous deadline, so they keep their phase; one that fell behind fires once and
// then keeps its period, with no burst of catch-up firings.
//
// Destruction stops the queue: the work running finishes, work still queued is dropped
// unrun, and the thread is joined. When the last owner lets go from inside the queue's own
// work, the thread cannot join itself: it is detached instead, and it co-owns the io_context,
// so everything stays alive until that work returns and the thread ends.
class AsioSerialQueue final : public SerialQueue {
  public:
    explicit AsioSerialQueue(std::string label);
    ~AsioSerialQueue() override;

    AsioSerialQueue(const AsioSerialQueue&) = delete;
    AsioSerialQueue& operator=(const AsioSerialQueue&) = delete;

    void post(Work work) override;
    void sync(Work work) override;
    bool isCurrent() const override;
    std::unique_ptr<RepeatingTimer> makeRepeatingTimer(double periodSeconds, Work handler) override;

    // The label as given, for example "com.lexmoor.engine".
    const std::string& label() const;

    // Linux thread names hold 15 bytes: leading dot-separated parts are dropped while the
    // name is too long ("com.lexmoor.engine" gives "lexmoor.engine"); a last part still too
    // long is cut, never inside a UTF-8 sequence.
    static std::string threadNameFor(std::string_view label);

    // The deadline that follows `previous` for a timer of `period` handled at `now`: the first
    // point of its grid (previous + k * period) later than `now`.
    static std::chrono::steady_clock::time_point nextDeadline(
        std::chrono::steady_clock::time_point previous, std::chrono::nanoseconds period,
        std::chrono::steady_clock::time_point now);

  private:
    struct Shared;

    std::shared_ptr<Shared> shared_;  // set once in the constructor; also owned by the thread
    std::thread thread_;              // touched only by the constructor and the destructor
};

}  // namespace lexmoor
