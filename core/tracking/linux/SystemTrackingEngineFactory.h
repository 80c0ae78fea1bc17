#pragma once

#include <memory>
#include <string>

#include "tracking/TrackingEngineFactory.h"

namespace lexmoor {

// The production factory: the engine's queue is an AsioSerialQueue on its own thread, the
// sleep monitor listens to logind and the screen saver on D-Bus, the time-change monitor
// watches the clock and /etc/localtime. The monitors connect to nothing before start().
// What it makes owns sockets, so the process must ignore SIGPIPE (ignoreBrokenPipeSignals()).
class SystemTrackingEngineFactory final : public TrackingEngineFactory {
  public:
    std::shared_ptr<SerialQueue> makeQueue(const std::string& label) override;
    std::unique_ptr<SystemSleepMonitoring> makeSleepMonitor() override;
    std::unique_ptr<TimeChangeMonitoring> makeTimeChangeMonitor() override;
};

}  // namespace lexmoor
