#include "fakes/FakeTrackingEngineFactory.h"

namespace lexmoor::fakes {

namespace {

class FakeSleepMonitor final : public SystemSleepMonitoring {
  public:
    explicit FakeSleepMonitor(std::shared_ptr<FakeSystemMonitorState> state)
        : state_(std::move(state)) {}
    void setOnWillSleep(Callback callback) override { state_->onWillSleep = std::move(callback); }
    void setOnDidWake(Callback callback) override { state_->onDidWake = std::move(callback); }
    void setBeforeSleepHook(BeforeSleepHook hook) override {
        state_->beforeSleepHook = std::move(hook);
    }
    void start() override {
        if (!state_->sleepRunning) {
            state_->sleepRunning = true;
            ++state_->sleepStarts;
        }
    }
    void stop() override { state_->sleepRunning = false; }

  private:
    std::shared_ptr<FakeSystemMonitorState> state_;
};

class FakeTimeChangeMonitor final : public TimeChangeMonitoring {
  public:
    explicit FakeTimeChangeMonitor(std::shared_ptr<FakeSystemMonitorState> state)
        : state_(std::move(state)) {}
    void setOnTimeChanged(Callback callback) override {
        state_->onTimeChanged = std::move(callback);
    }
    void start() override { ++state_->timeChangeStarts; }
    void stop() override { ++state_->timeChangeStops; }

  private:
    std::shared_ptr<FakeSystemMonitorState> state_;
};

}  // namespace

std::unique_ptr<SystemSleepMonitoring> FakeTrackingEngineFactory::makeSleepMonitor() {
    return std::make_unique<FakeSleepMonitor>(monitors);
}

std::unique_ptr<TimeChangeMonitoring> FakeTrackingEngineFactory::makeTimeChangeMonitor() {
    return std::make_unique<FakeTimeChangeMonitor>(monitors);
}

}  // namespace lexmoor::fakes
