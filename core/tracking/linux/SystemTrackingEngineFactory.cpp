#include "tracking/linux/SystemTrackingEngineFactory.h"

#include "tracking/linux/AsioSerialQueue.h"
#include "tracking/linux/SystemSleepMonitor.h"
#include "tracking/linux/TimeChangeMonitor.h"

namespace lexmoor {

std::shared_ptr<SerialQueue> SystemTrackingEngineFactory::makeQueue(const std::string& label) {
    return std::make_shared<AsioSerialQueue>(label);
}

std::unique_ptr<SystemSleepMonitoring> SystemTrackingEngineFactory::makeSleepMonitor() {
    return std::make_unique<SystemSleepMonitor>();
}

std::unique_ptr<TimeChangeMonitoring> SystemTrackingEngineFactory::makeTimeChangeMonitor() {
    return std::make_unique<TimeChangeMonitor>();
}

}  // namespace lexmoor
