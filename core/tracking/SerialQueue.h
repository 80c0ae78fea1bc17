#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "tracking/RepeatingTimer.h"

namespace lexmoor {

// A serial queue: work runs one item at a time, in the order it was posted, and state that
// belongs to the queue is touched only by work running on it. Timers deliver their firings as
// work on the same queue, so a handler never runs alongside other work of its queue.
class SerialQueue {
  public:
    using Work = std::function<void()>;

    virtual ~SerialQueue() = default;

    // Runs `work` later on the queue, after everything posted before it. Callable from any
    // thread. An exception escaping `work` is logged and the queue carries on.
    virtual void post(Work work) = 0;

    // Runs `work` on the queue after everything posted before it and waits until it has run;
    // an exception thrown by `work` is rethrown here. Calling it from work already running on
    // this queue is a programming error, since the queue would wait for itself: debug builds
    // assert, release builds log a fault and run `work` inline rather than hang.
    virtual void sync(Work work) = 0;

    // True while the calling thread is running this queue's work.
    virtual bool isCurrent() const = 0;

    // A timer whose handler runs on this queue every `periodSeconds`, the first time one period
    // after this call. Callable from any thread. Throws LexmoorError (invalidData) unless the
    // period is a finite number of seconds from one nanosecond to a century.
    virtual std::unique_ptr<RepeatingTimer> makeRepeatingTimer(double periodSeconds,
                                                               Work handler) = 0;

    // sync() for work that returns a value. Results are returned by value only: a reference
    // into the queue's state would be read on the caller's thread, outside the queue.
    template <typename F>
    std::invoke_result_t<F&> syncResult(F&& work) {
        using Result = std::invoke_result_t<F&>;
        static_assert(!std::is_reference_v<Result>, "syncResult returns values, not references");
        if constexpr (std::is_void_v<Result>) {
            sync([&work] { std::invoke(work); });
        } else {
            std::optional<Result> result;
            sync([&work, &result] { result.emplace(std::invoke(work)); });
            return std::move(*result);
        }
    }

  protected:
    // The period as a steady-clock duration; throws as makeRepeatingTimer documents.
    static std::chrono::nanoseconds checkedTimerPeriod(double periodSeconds);
};

}  // namespace lexmoor
