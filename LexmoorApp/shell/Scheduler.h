#pragma once

#include <cstdint>
#include <functional>

namespace lexmoor::app {

// Delayed work on the main thread: a timer of the event loop in the application, virtual time
// in tests. The default never runs anything.
class Scheduler {
  public:
    using Handle = std::uint64_t;
    using Work = std::function<void()>;

    virtual ~Scheduler() = default;

    // Runs `work` on the main thread once `seconds` have passed; 0 when it never will.
    virtual Handle schedule(double /*seconds*/, Work /*work*/) { return 0; }
    // Forgets work not yet run; unknown handles are ignored.
    virtual void cancel(Handle) {}
};

}  // namespace lexmoor::app
