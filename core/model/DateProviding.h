#pragma once

#include <mutex>

#include "model/Date.h"

namespace lexmoor {

// The clock. Only implementations of this interface read the system time, so every component
// can be driven by a settable clock in tests.
class DateProviding {
  public:
    virtual ~DateProviding() = default;
    virtual Date now() const = 0;
};

// The system's wall clock, read afresh at each call.
class SystemDateProvider final : public DateProviding {
  public:
    Date now() const override;
};

// A clock that only moves when told to. Shared by reference (std::shared_ptr) so that every
// holder sees the same time; safe to read and change from any thread.
class MutableDateProvider final : public DateProviding {
  public:
    explicit MutableDateProvider(Date start) : now_(start) {}

    MutableDateProvider(const MutableDateProvider&) = delete;
    MutableDateProvider& operator=(const MutableDateProvider&) = delete;

    Date now() const override;
    // Moves the clock by a number of seconds, which may be negative; one atomic step.
    void advance(double seconds);
    void set(Date date);

  private:
    mutable std::mutex lock_;
    Date now_;  // guarded by lock_
};

}  // namespace lexmoor
