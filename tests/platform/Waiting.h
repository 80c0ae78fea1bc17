#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <vector>

namespace lexmoor::testing {

// Long enough for a loaded machine or a sanitizer build; a passing test never waits it out.
inline constexpr auto kGenerousTimeout = std::chrono::seconds(20);
// The same, for Qt's waits (QTRY_*_WITH_TIMEOUT, QTest::qWaitFor), which take milliseconds.
inline constexpr int kGenerousTimeoutMilliseconds =
    static_cast<int>(std::chrono::milliseconds(kGenerousTimeout).count());

// What a callback on another thread reported, in order; the test waits for a count.
template <class T>
class Reports {
  public:
    void add(T value) {
        std::lock_guard lock(mutex_);
        values_.push_back(std::move(value));
        changed_.notify_all();
    }
    // True once at least `count` reports arrived; false after the timeout.
    bool waitFor(std::size_t count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, kGenerousTimeout, [&] { return values_.size() >= count; });
    }
    std::vector<T> values() const {
        std::lock_guard lock(mutex_);
        return values_;
    }
    std::size_t size() const {
        std::lock_guard lock(mutex_);
        return values_.size();
    }

  private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<T> values_;  // guarded by mutex_
};

}  // namespace lexmoor::testing
