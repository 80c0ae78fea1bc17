#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "fakes/FakeFrontmostApplicationMonitor.h"
#include "fakes/FakePermissionProvider.h"
#include "fakes/FakeSystemIdleProvider.h"
#include "fakes/FakeTrackingEngineFactory.h"
#include "fakes/FakeWritingApplicationAdapter.h"
#include "fakes/InlineExecutor.h"
#include "model/DateProviding.h"
#include "tracking/OwnApplication.h"
#include "tracking/SerialQueue.h"
#include "tracking/TrackingEngine.h"

namespace lexmoor::bench {

// A serial queue on the benchmark's thread whose timers fire only when told to, so a
// benchmark times exactly one firing of one timer, with nothing else on the queue.
class BenchSerialQueue final : public SerialQueue {
  public:
    void post(Work work) override { pending_.push_back(std::move(work)); }
    void sync(Work work) override {
        runPending();
        runOne(work);
    }
    bool isCurrent() const override { return depth_ > 0; }
    std::unique_ptr<RepeatingTimer> makeRepeatingTimer(double periodSeconds,
                                                       Work handler) override {
        (void)checkedTimerPeriod(periodSeconds);
        auto state = std::make_shared<TimerState>(TimerState{periodSeconds, std::move(handler)});
        timers_.push_back(state);
        return std::make_unique<Timer>(std::move(state));
    }

    // Runs one firing of every live timer with that period, then the work it posted.
    void fire(double periodSeconds) {
        for (const auto& timer : timers_) {
            if (!timer->cancelled && timer->period == periodSeconds) {
                runOne(timer->handler);
            }
        }
        runPending();
    }

  private:
    struct TimerState {
        double period = 0;
        Work handler;
        bool cancelled = false;
    };
    class Timer final : public RepeatingTimer {
      public:
        explicit Timer(std::shared_ptr<TimerState> state) : state_(std::move(state)) {}
        ~Timer() override { cancel(); }
        void cancel() override { state_->cancelled = true; }

      private:
        std::shared_ptr<TimerState> state_;
    };

    void runOne(const Work& work) {
        ++depth_;
        struct Leave {
            int& depth;
            ~Leave() { --depth; }
        } leave{depth_};
        work();
    }
    void runPending() {
        while (!pending_.empty()) {
            Work work = std::move(pending_.front());
            pending_.pop_front();
            runOne(work);
        }
    }

    std::deque<Work> pending_;
    std::vector<std::shared_ptr<TimerState>> timers_;
    int depth_ = 0;
};

// The tracking engine over a history, with the fakes its tests use for every system interface.
struct BenchEngine {
    BenchEngine(std::shared_ptr<Database> database, Date now, CalendarContext calendar)
        : clock(std::make_shared<MutableDateProvider>(now)),
          engine(TrackingEngine::create({
              .database = std::move(database),
              .permissionProvider = std::make_shared<fakes::FakePermissionProvider>(),
              .dateProvider = clock,
              .registry = adapters,
              .idleProvider = idle,
              .projectResolver = nullptr,
              .calendarContext = std::move(calendar),
              .frontmostMonitor = frontmost,
              .mainExecutor = std::make_shared<fakes::InlineExecutor>(),
              .factory = std::make_shared<fakes::FakeTrackingEngineFactory>(queue),
              .ownBundleIdentifier = std::string(kOwnBundleIdentifier),
          })) {}

    std::shared_ptr<MutableDateProvider> clock;
    // Before the engine, which is made with them; a benchmark sets what they report.
    std::shared_ptr<BenchSerialQueue> queue = std::make_shared<BenchSerialQueue>();
    std::shared_ptr<fakes::FakeAdapterProvider> adapters =
        std::make_shared<fakes::FakeAdapterProvider>();
    std::shared_ptr<fakes::FakeSystemIdleProvider> idle =
        std::make_shared<fakes::FakeSystemIdleProvider>();
    std::shared_ptr<fakes::FakeFrontmostApplicationMonitor> frontmost =
        std::make_shared<fakes::FakeFrontmostApplicationMonitor>();
    std::shared_ptr<TrackingEngine> engine;
};

}  // namespace lexmoor::bench
