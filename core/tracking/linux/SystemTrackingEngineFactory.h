#pragma once

#include <memory>
#include <string>

#include "tracking/TrackingEngineFactory.h"

namespace lexmoor {

// The production factory: the engine's queue is an AsioSerialQueue on its own thread. The
// sleep and time-change monitors it makes are quiet stand-ins until the logind and clock
// monitors exist; like those, they connect to nothing before start().
class SystemTrackingEngineFactory final : public TrackingEngineFactory {
  public:
    std::shared_ptr<SerialQueue> makeQueue(const std::string& label) override;
    std::unique_ptr<SystemSleepMonitoring> makeSleepMonitor() override;
    std::unique_ptr<TimeChangeMonitoring> makeTimeChangeMonitor() override;
};

}  // namespace lexmoor
