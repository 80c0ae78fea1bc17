#pragma once

#include <functional>

namespace lexmoor {

// Reports that the system clock was set or the time zone changed.
class TimeChangeMonitoring {
  public:
    using Callback = std::function<void()>;

    virtual ~TimeChangeMonitoring() = default;

    // Set before start() and not changed while running.
    virtual void setOnTimeChanged(Callback callback) = 0;
    virtual void start() = 0;
    virtual void stop() = 0;
};

}  // namespace lexmoor
