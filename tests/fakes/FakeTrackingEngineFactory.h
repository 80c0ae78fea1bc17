#pragma once

#include <memory>
#include <string>

#include "fakes/ManualSerialQueue.h"
#include "tracking/TrackingEngineFactory.h"

namespace lexmoor::fakes {

// What the fake monitors of one factory record and how the test fires them. Outlives the
// monitors, so a test may look after the engine is gone.
struct FakeSystemMonitorState {
    SystemSleepMonitoring::Callback onWillSleep;
    SystemSleepMonitoring::Callback onDidWake;
    SystemSleepMonitoring::BeforeSleepHook beforeSleepHook;
    TimeChangeMonitoring::Callback onTimeChanged;
    bool sleepRunning = false;
    int sleepStarts = 0;
    int timeChangeStarts = 0;
    int timeChangeStops = 0;
};

// Hands the engine a given queue (a ManualSerialQueue in most tests, so virtual time drives
// its timers) and fake sleep and time-change monitors that connect to nothing.
class FakeTrackingEngineFactory final : public TrackingEngineFactory {
  public:
    explicit FakeTrackingEngineFactory(std::shared_ptr<SerialQueue> queue)
        : queue_(std::move(queue)) {}

    std::shared_ptr<SerialQueue> makeQueue(const std::string& label) override {
        queueLabel = label;
        return queue_;
    }
    std::unique_ptr<SystemSleepMonitoring> makeSleepMonitor() override;
    std::unique_ptr<TimeChangeMonitoring> makeTimeChangeMonitor() override;

    std::string queueLabel;
    const std::shared_ptr<FakeSystemMonitorState> monitors =
        std::make_shared<FakeSystemMonitorState>();

  private:
    std::shared_ptr<SerialQueue> queue_;
};

}  // namespace lexmoor::fakes
