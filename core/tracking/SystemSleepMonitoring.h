#pragma once

#include <functional>

#include "model/Date.h"

namespace lexmoor {

// Reports that the machine or its displays are about to sleep or woke up, each with the
// time the report was handled. The engine makes its own through its factory.
class SystemSleepMonitoring {
  public:
    using Callback = std::function<void(Date)>;
    // Called when the machine is about to sleep, after onWillSleep; it calls `done` (from any
    // thread) once everything buffered is written. The monitor holds the sleep back until then,
    // for as long as the system allows.
    using BeforeSleepHook = std::function<void(std::function<void()> done)>;

    virtual ~SystemSleepMonitoring() = default;

    // Set before start() and not changed while running.
    virtual void setOnWillSleep(Callback callback) = 0;
    virtual void setOnDidWake(Callback callback) = 0;
    // Set before start(); monitors that cannot hold a sleep back ignore it.
    virtual void setBeforeSleepHook(BeforeSleepHook hook) { (void)hook; }
    // Starting a running monitor does nothing.
    virtual void start() = 0;
    // Stopping a stopped monitor does nothing.
    virtual void stop() = 0;
};

}  // namespace lexmoor
