#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/Date.h"
#include "model/DateProviding.h"
#include "model/SessionType.h"
#include "model/Sprint.h"
#include "model/SprintSnapshot.h"
#include "store/Database.h"
#include "store/SessionRepository.h"
#include "store/SprintRepository.h"
#include "tracking/MainThreadExecutor.h"
#include "tracking/RepeatingTimer.h"
#include "tracking/SerialQueue.h"
#include "tracking/TrackingEngine.h"
#include "tracking/TrackingEngineFactory.h"

namespace lexmoor {

// Timed writing sprints. A sprint is one manual session of the tracking engine with a planned
// length and an optional word target, stored as a row of the sprints table. The running sprint
// counts down once a second on the service's own queue, ends when its time is up or when its
// own session has closed (a session of someone else's making counts as closed), takes the
// words and active time its session recorded, and tells the interface after every change.
//
// Threads: start(), finish(), cancel() and stop() run their work synchronously on the
// service's queue ("com.lexmoor.sprint"), which calls into the engine's queue; so they must
// never be called from either queue (debug builds assert; release builds log a fault and
// refuse). snapshot() and history() run on the caller's thread. onChange reaches the main
// thread through the executor, holding the service weakly. Owned through std::shared_ptr.
//
// A service dropped without stop() cancels its timer; its sprint's row stays `running` until
// the next service on that database recovers it.
class SprintService final : public std::enable_shared_from_this<SprintService> {
    struct Passkey {};

  public:
    using Callback = std::function<void()>;

    struct Dependencies {
        std::shared_ptr<Database> database;
        std::shared_ptr<TrackingEngine> engine;
        std::shared_ptr<const DateProviding> dateProvider;
        // Makes the service's queue.
        std::shared_ptr<TrackingEngineFactory> factory;
        std::shared_ptr<MainThreadExecutor> mainExecutor;
    };

    static constexpr std::string_view kQueueLabel = "com.lexmoor.sprint";
    // The lengths offered as one-click choices, in minutes.
    static constexpr std::array<int, 3> kPresetMinutes{15, 25, 45};
    // A sprint is never shorter.
    static constexpr double kMinimumSeconds = 60;
    static constexpr double kTickInterval = 1.0;

    // Builds the service and, before returning, turns every sprint a previous run left
    // `running` into `cancelled`. Every dependency is required (LexmoorError::invalidData).
    static std::shared_ptr<SprintService> create(Dependencies dependencies);
    SprintService(Passkey, Dependencies dependencies);
    ~SprintService();

    SprintService(const SprintService&) = delete;
    SprintService& operator=(const SprintService&) = delete;

    // Cancels a running sprint, opens a fresh manual session and counts `duration` seconds
    // (at least a minute) down. False, storing nothing, when the engine is stopped, opens no
    // session, or the duration is not a finite number.
    bool start(double duration, std::optional<std::int64_t> targetWords,
               std::optional<std::string> projectID, SessionType sessionType);
    // End the running sprint as completed (finish) or cancelled (cancel); nothing without one.
    void finish();
    void cancel();
    // Before a data scope is switched and at shutdown: cancels the running sprint, and stops
    // the timer in every case.
    void stop();

    // The last published state; any thread, never waits for the queue.
    SprintSnapshot snapshot() const;
    // At most `limit` sprints, newest start first; empty when the store fails.
    std::vector<Sprint> history(std::int64_t limit) const;

    // Main thread.
    void setOnChange(Callback callback);

  private:
    // True (after asserting) when called from the engine's queue, which would deadlock.
    bool calledFromEngineQueue(std::string_view operation) const;
    void recoverStaleSprintsOnQueue();
    bool startOnQueue(double duration, std::optional<std::int64_t> targetWords,
                      std::optional<std::string> projectID, SessionType sessionType);
    void startTimerOnQueue();
    void stopTimerOnQueue();
    void tickOnQueue();
    // Ends the running sprint with `status` at `at`; no notification of its own.
    void finalizeOnQueue(Sprint::Status status, Date at);
    void refreshSnapshotOnQueue();
    // True when a sprint was running and has ended.
    bool endOnQueue(Sprint::Status status);
    void postChange();

    const std::shared_ptr<Database> database_;
    const std::shared_ptr<TrackingEngine> engine_;
    const std::shared_ptr<const DateProviding> dateProvider_;
    const std::shared_ptr<MainThreadExecutor> mainExecutor_;
    const SprintRepository repository_;
    const SessionRepository sessionRepository_;
    // Set once; declared before the timer so that the timer is cancelled before it goes.
    const std::shared_ptr<SerialQueue> queue_;

    std::optional<Sprint> active_;           // queue_ only
    std::unique_ptr<RepeatingTimer> timer_;  // queue_ only; present exactly while active_ is

    mutable std::mutex snapshotLock_;
    SprintSnapshot cachedSnapshot_;  // guarded by snapshotLock_

    mutable std::mutex callbackLock_;
    Callback onChange_;  // guarded by callbackLock_
};

}  // namespace lexmoor
