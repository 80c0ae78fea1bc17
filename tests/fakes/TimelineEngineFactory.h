#pragma once

#include <memory>
#include <string>
#include <vector>

#include "fakes/FakeTrackingEngineFactory.h"
#include "fakes/ManualSerialQueue.h"
#include "tracking/TrackingEngine.h"
#include "tracking/TrackingEngineFactory.h"

namespace lexmoor::fakes {

// The engine's queue and every other queue (the sprint service's) on one virtual timeline, so
// one advance() drives them all; the monitors are the fake factory's.
class TimelineEngineFactory final : public TrackingEngineFactory {
  public:
    explicit TimelineEngineFactory(std::shared_ptr<ManualSerialQueue> engineQueue)
        : engineQueue_(std::move(engineQueue)), monitors_(engineQueue_) {}

    std::shared_ptr<SerialQueue> makeQueue(const std::string& label) override {
        if (label == TrackingEngine::kQueueLabel) {
            return engineQueue_;
        }
        others_.push_back(std::make_shared<ManualSerialQueue>(*engineQueue_));
        return others_.back();
    }
    std::unique_ptr<SystemSleepMonitoring> makeSleepMonitor() override {
        return monitors_.makeSleepMonitor();
    }
    std::unique_ptr<TimeChangeMonitoring> makeTimeChangeMonitor() override {
        return monitors_.makeTimeChangeMonitor();
    }

    // The queues made for others than the engine, oldest first.
    const std::vector<std::shared_ptr<ManualSerialQueue>>& others() const { return others_; }

  private:
    std::shared_ptr<ManualSerialQueue> engineQueue_;
    FakeTrackingEngineFactory monitors_;
    std::vector<std::shared_ptr<ManualSerialQueue>> others_;
};

}  // namespace lexmoor::fakes
