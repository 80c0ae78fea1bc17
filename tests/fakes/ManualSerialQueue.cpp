#include "fakes/ManualSerialQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>

namespace lexmoor::fakes {

struct ManualSerialQueue::TimerState {
    double start = 0.0;
    double period = 0.0;
    std::int64_t queuedFirings = 0;
    bool cancelled = false;
    Work handler;  // kept until destruction: cancel() may run inside it

    // Computed from the count rather than summed, so fractional periods do not drift.
    double deadline() const { return start + period * static_cast<double>(queuedFirings + 1); }
};

class ManualSerialQueue::Timer final : public RepeatingTimer {
  public:
    explicit Timer(std::shared_ptr<TimerState> state) : state_(std::move(state)) {}
    ~Timer() override { cancel(); }

    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void cancel() override { state_->cancelled = true; }

  private:
    const std::shared_ptr<TimerState> state_;
};

struct ManualSerialQueue::Timeline {
    std::shared_ptr<MutableDateProvider> clock;
    double elapsed = 0.0;
    std::vector<ManualSerialQueue*> queues;  // in the order made
};

ManualSerialQueue::ManualSerialQueue(std::shared_ptr<MutableDateProvider> clock)
    : timeline_(std::make_shared<Timeline>()) {
    timeline_->clock = clock ? std::move(clock) : std::make_shared<MutableDateProvider>(Date(0));
    timeline_->queues.push_back(this);
}

ManualSerialQueue::ManualSerialQueue(ManualSerialQueue& sameTimelineAs)
    : timeline_(sameTimelineAs.timeline_) {
    timeline_->queues.push_back(this);
}

ManualSerialQueue::~ManualSerialQueue() {
    std::erase(timeline_->queues, this);
}

const std::shared_ptr<MutableDateProvider>& ManualSerialQueue::clock() const {
    return timeline_->clock;
}

double ManualSerialQueue::elapsed() const {
    return timeline_->elapsed;
}

void ManualSerialQueue::post(Work work) {
    pending_.push_back(std::move(work));
}

void ManualSerialQueue::sync(Work work) {
    if (isCurrent()) {
        ADD_FAILURE() << "sync() called from the queue's own work; running it inline";
        work();
        return;
    }
    runPending();
    ++depth_;
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{depth_};
    work();  // exceptions reach the caller, as with the real queue
}

std::unique_ptr<RepeatingTimer> ManualSerialQueue::makeRepeatingTimer(double periodSeconds,
                                                                      Work handler) {
    (void)checkedTimerPeriod(periodSeconds);
    auto state = std::make_shared<TimerState>();
    state->start = timeline_->elapsed;
    state->period = periodSeconds;
    state->handler = std::move(handler);
    timers_.push_back(state);
    return std::make_unique<Timer>(std::move(state));
}

std::size_t ManualSerialQueue::activeTimerCount() const {
    return static_cast<std::size_t>(std::count_if(
        timers_.begin(), timers_.end(), [](const auto& timer) { return !timer->cancelled; }));
}

std::size_t ManualSerialQueue::advance(double seconds) {
    const std::vector<ManualSerialQueue*> queues = timeline_->queues;
    if (std::any_of(queues.begin(), queues.end(), [](auto* queue) { return queue->isCurrent(); })) {
        ADD_FAILURE() << "advance() called from a queue's own work; ignored";
        return 0;
    }
    if (!std::isfinite(seconds) || seconds < 0) {
        ADD_FAILURE() << "advance() needs a finite, non-negative number of seconds";
        return 0;
    }
    const double target = timeline_->elapsed + seconds;
    std::size_t ran = runTimeline();
    for (;;) {
        std::optional<double> next;
        for (ManualSerialQueue* queue : timeline_->queues) {
            std::erase_if(queue->timers_, [](const auto& timer) { return timer->cancelled; });
            for (const auto& timer : queue->timers_) {
                if (timer->deadline() <= target && (!next || timer->deadline() < *next)) {
                    next = timer->deadline();
                }
            }
        }
        if (!next) {
            break;
        }
        moveTo(*next);
        // Every timer due now is queued before any runs; a firing that finds its timer
        // cancelled by the time it runs does nothing.
        for (ManualSerialQueue* queue : timeline_->queues) {
            for (const auto& timer : queue->timers_) {
                if (timer->deadline() == *next) {
                    ++timer->queuedFirings;
                    queue->pending_.push_back([timer] {
                        if (!timer->cancelled) {
                            timer->handler();
                        }
                    });
                }
            }
        }
        ran += runTimeline();
    }
    moveTo(target);
    return ran;
}

std::size_t ManualSerialQueue::runTimeline() {
    std::size_t ran = 0;
    for (;;) {
        std::size_t round = 0;
        const std::vector<ManualSerialQueue*> queues = timeline_->queues;
        for (ManualSerialQueue* queue : queues) {
            round += queue->runPending();
        }
        if (round == 0) {
            return ran;
        }
        ran += round;
    }
}

std::size_t ManualSerialQueue::runPending() {
    std::size_t ran = 0;
    while (!pending_.empty()) {
        Work work = std::move(pending_.front());
        pending_.pop_front();
        runOne(work);
        ++ran;
    }
    return ran;
}

void ManualSerialQueue::runOne(const Work& work) {
    ++depth_;
    try {
        work();
    } catch (const std::exception& error) {
        ADD_FAILURE() << "queued work threw: " << error.what();
    } catch (...) {
        ADD_FAILURE() << "queued work threw";
    }
    --depth_;
}

void ManualSerialQueue::moveTo(double elapsed) {
    if (elapsed > timeline_->elapsed) {
        timeline_->clock->advance(elapsed - timeline_->elapsed);
        timeline_->elapsed = elapsed;
    }
}

}  // namespace lexmoor::fakes
