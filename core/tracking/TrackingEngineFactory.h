#pragma once

#include <memory>
#include <string>

#include "tracking/SerialQueue.h"
#include "tracking/SystemSleepMonitoring.h"
#include "tracking/TimeChangeMonitoring.h"

namespace lexmoor {

// Makes what the tracking engine owns and that reaches the system: its queue and its sleep
// and time-change monitors. Making them must not connect to anything (no display, no bus):
// the monitors connect in start(), so headless tools and tests can build an engine.
class TrackingEngineFactory {
  public:
    virtual ~TrackingEngineFactory() = default;

    virtual std::shared_ptr<SerialQueue> makeQueue(const std::string& label) = 0;
    virtual std::unique_ptr<SystemSleepMonitoring> makeSleepMonitor() = 0;
    virtual std::unique_ptr<TimeChangeMonitoring> makeTimeChangeMonitor() = 0;
};

}  // namespace lexmoor
