#include "tracking/linux/SystemTrackingEngineFactory.h"

#include "tracking/linux/AsioSerialQueue.h"

namespace lexmoor {

namespace {

class QuietSleepMonitor final : public SystemSleepMonitoring {
  public:
    void setOnWillSleep(Callback) override {}
    void setOnDidWake(Callback) override {}
    void start() override {}
    void stop() override {}
};

class QuietTimeChangeMonitor final : public TimeChangeMonitoring {
  public:
    void setOnTimeChanged(Callback) override {}
    void start() override {}
    void stop() override {}
};

}  // namespace

std::shared_ptr<SerialQueue> SystemTrackingEngineFactory::makeQueue(const std::string& label) {
    return std::make_shared<AsioSerialQueue>(label);
}

std::unique_ptr<SystemSleepMonitoring> SystemTrackingEngineFactory::makeSleepMonitor() {
    return std::make_unique<QuietSleepMonitor>();
}

std::unique_ptr<TimeChangeMonitoring> SystemTrackingEngineFactory::makeTimeChangeMonitor() {
    return std::make_unique<QuietTimeChangeMonitor>();
}

}  // namespace lexmoor
