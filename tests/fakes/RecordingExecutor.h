#pragma once

#include <cstddef>
#include <deque>
#include <mutex>

#include "tracking/MainThreadExecutor.h"

namespace lexmoor::fakes {

// Keeps posted callbacks until the test runs them, so it can check what was posted and in
// which order their effects land. post() is callable from any thread (a real queue's thread
// included); runAll() belongs to the test's thread.
class RecordingExecutor final : public MainThreadExecutor {
  public:
    void post(Callback callback) override;

    // Runs the kept callbacks in the order posted, including ones they post. Returns how many.
    std::size_t runAll();
    std::size_t pendingCount() const;

  private:
    mutable std::mutex mutex_;
    std::deque<Callback> pending_;  // guarded by mutex_
};

}  // namespace lexmoor::fakes
