#pragma once

#include <functional>

namespace lexmoor {

// Where the engine's callbacks to the interface run. The application hands in one that posts
// onto its event loop; tests pass one that runs inline or keeps the callbacks for inspection.
class MainThreadExecutor {
  public:
    using Callback = std::function<void()>;

    virtual ~MainThreadExecutor() = default;

    // Runs `callback` later on the main thread, after every callback posted before it. Callable
    // from any thread.
    virtual void post(Callback callback) = 0;
};

}  // namespace lexmoor
