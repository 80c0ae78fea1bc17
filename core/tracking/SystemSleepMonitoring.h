#pragma once

#include <functional>

#include "model/Date.h"

namespace lexmoor {

// Reports that the machine or its displays are about to sleep or woke up, each with the
// time the report was handled. The engine makes its own through its factory.
class SystemSleepMonitoring {
  public:
    using Callback = std::function<void(Date)>;

    virtual ~SystemSleepMonitoring() = default;

    // Set before start() and not changed while running.
    virtual void setOnWillSleep(Callback callback) = 0;
    virtual void setOnDidWake(Callback callback) = 0;
    // Starting a running monitor does nothing.
    virtual void start() = 0;
    // Stopping a stopped monitor does nothing.
    virtual void stop() = 0;
};

}  // namespace lexmoor
