#include "services/SprintService.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

#include "model/LexmoorError.h"
#include "model/Log.h"
#include "model/Uuid.h"

namespace lexmoor {
namespace {

void logStoreFailure(std::string_view what, const std::exception& error) {
    Log::database().error("Sprint " + std::string(what) + " failed: " + error.what());
}

}  // namespace

std::shared_ptr<SprintService> SprintService::create(Dependencies dependencies) {
    return std::make_shared<SprintService>(Passkey{}, std::move(dependencies));
}

SprintService::SprintService(Passkey, Dependencies dependencies)
    : database_(std::move(dependencies.database)),
      engine_(std::move(dependencies.engine)),
      dateProvider_(std::move(dependencies.dateProvider)),
      mainExecutor_(std::move(dependencies.mainExecutor)),
      repository_(database_
                      ? SprintRepository(database_, dateProvider_)
                      : throw LexmoorError::invalidData("the sprint service needs a database")),
      sessionRepository_(database_, dateProvider_),
      queue_(dependencies.factory && engine_ && dateProvider_ && mainExecutor_
                 ? dependencies.factory->makeQueue(std::string(kQueueLabel))
                 : throw LexmoorError::invalidData("the sprint service is missing a dependency")),
      cachedSnapshot_(SprintSnapshot::idle()) {
    queue_->sync([this] { recoverStaleSprintsOnQueue(); });
}

SprintService::~SprintService() = default;

bool SprintService::calledFromEngineQueue(std::string_view operation) const {
    if (!engine_->isQueueCurrent()) {
        return false;
    }
    assert(!"a sprint operation from the engine's queue would wait for itself");
    Log::tracking().fault("Sprint " + std::string(operation) +
                          " called from the engine's queue; refused");
    return true;
}

bool SprintService::start(double duration, std::optional<std::int64_t> targetWords,
                          std::optional<std::string> projectID, SessionType sessionType) {
    if (calledFromEngineQueue("start")) {
        return false;
    }
    // NaN and infinity would make a sprint that never ends, with no progress to show.
    if (!std::isfinite(duration)) {
        return false;
    }
    const bool started = queue_->syncResult(
        [&] { return startOnQueue(duration, targetWords, std::move(projectID), sessionType); });
    if (started) {
        postChange();
    }
    return started;
}

void SprintService::finish() {
    if (calledFromEngineQueue("finish")) {
        return;
    }
    if (queue_->syncResult([this] { return endOnQueue(Sprint::Status::completed); })) {
        postChange();
    }
}

void SprintService::cancel() {
    if (calledFromEngineQueue("cancel")) {
        return;
    }
    if (queue_->syncResult([this] { return endOnQueue(Sprint::Status::cancelled); })) {
        postChange();
    }
}

void SprintService::stop() {
    if (calledFromEngineQueue("stop")) {
        return;
    }
    const bool ended = queue_->syncResult([this] {
        const bool ended = endOnQueue(Sprint::Status::cancelled);
        stopTimerOnQueue();
        return ended;
    });
    if (ended) {
        postChange();
    }
}

SprintSnapshot SprintService::snapshot() const {
    std::lock_guard lock(snapshotLock_);
    return cachedSnapshot_;
}

std::vector<Sprint> SprintService::history(std::int64_t limit) const {
    try {
        return repository_.all(limit);
    } catch (const std::exception& error) {
        logStoreFailure("history read", error);
        return {};
    }
}

void SprintService::setOnChange(Callback callback) {
    std::lock_guard lock(callbackLock_);
    onChange_ = std::move(callback);
}

void SprintService::recoverStaleSprintsOnQueue() {
    std::vector<Sprint> stale;
    try {
        stale = repository_.running();
    } catch (const std::exception& error) {
        logStoreFailure("recovery read", error);
        return;
    }
    const Date now = dateProvider_->now();
    for (Sprint& sprint : stale) {
        if (!sprint.endedAt) {
            sprint.endedAt = now;
        }
        sprint.status = Sprint::Status::cancelled;
        try {
            repository_.update(sprint);
        } catch (const std::exception& error) {
            logStoreFailure("recovery update", error);
        }
    }
}

bool SprintService::startOnQueue(double duration, std::optional<std::int64_t> targetWords,
                                 std::optional<std::string> projectID, SessionType sessionType) {
    if (!engine_->snapshot().isRunning) {
        return false;
    }
    if (active_) {
        finalizeOnQueue(Sprint::Status::cancelled, dateProvider_->now());
    }
    engine_->startManualSession(projectID, sessionType, std::nullopt);
    const TrackingSnapshot engineSnapshot = engine_->snapshot();
    if (!engineSnapshot.isSessionOpen() || !engineSnapshot.currentSessionID) {
        return false;
    }
    const Date now = dateProvider_->now();
    Sprint sprint{
        .id = makeUUIDString(),
        .projectID = std::move(projectID),
        .sessionID = engineSnapshot.currentSessionID,
        .sessionType = sessionType,
        .plannedSeconds = std::max(duration, kMinimumSeconds),
        .targetWords = targetWords,
        .startedAt = now,
        .endedAt = std::nullopt,
        .netWords = std::nullopt,
        .activeSeconds = 0,
        .status = Sprint::Status::running,
        .createdAt = now,
    };
    try {
        repository_.insert(sprint);
    } catch (const std::exception& error) {
        // The sprint runs all the same; it only misses from the history.
        logStoreFailure("insert", error);
    }
    active_ = std::move(sprint);
    startTimerOnQueue();
    refreshSnapshotOnQueue();
    return true;
}

void SprintService::startTimerOnQueue() {
    stopTimerOnQueue();
    timer_ = queue_->makeRepeatingTimer(kTickInterval, [weak = weak_from_this()] {
        if (const auto service = weak.lock()) {
            service->tickOnQueue();
        }
    });
}

void SprintService::stopTimerOnQueue() {
    if (timer_) {
        timer_->cancel();
        timer_.reset();
    }
}

void SprintService::tickOnQueue() {
    if (!active_) {
        stopTimerOnQueue();
        return;
    }
    const Date now = dateProvider_->now();
    const TrackingSnapshot engineSnapshot = engine_->snapshot();
    // A session other than the sprint's own means its own has closed: the sprint must not run
    // on into the writer's next session.
    const bool ownSessionOpen =
        engineSnapshot.isSessionOpen() && engineSnapshot.currentSessionID == active_->sessionID;
    if (!ownSessionOpen || now - active_->startedAt >= active_->plannedSeconds) {
        finalizeOnQueue(Sprint::Status::completed, now);
    } else {
        refreshSnapshotOnQueue();
    }
    postChange();
}

void SprintService::finalizeOnQueue(Sprint::Status status, Date at) {
    if (!active_) {
        return;
    }
    Sprint& sprint = *active_;
    // Only the sprint's own session gives words or is stopped; read before the stop.
    std::optional<std::int64_t> fallbackWords;
    const TrackingSnapshot engineSnapshot = engine_->snapshot();
    if (sprint.sessionID && engineSnapshot.currentSessionID == sprint.sessionID) {
        fallbackWords = engineSnapshot.currentSessionNetWords;
    }
    if (sprint.sessionID) {
        engine_->stopSessionIfCurrent(*sprint.sessionID);
    }
    std::optional<Session> session;
    if (sprint.sessionID) {
        try {
            session = sessionRepository_.find(*sprint.sessionID);
        } catch (const std::exception& error) {
            logStoreFailure("session read", error);
        }
    }
    if (session) {
        sprint.activeSeconds = session->activeSeconds;
        sprint.netWords = session->netWordChange ? session->netWordChange : fallbackWords;
    } else {
        // The engine discarded the session: the wall-clock time stands in, never negative
        // even when the clock was set back.
        sprint.netWords = fallbackWords;
        sprint.activeSeconds = std::max(0.0, at - sprint.startedAt);
    }
    sprint.endedAt = at;
    sprint.status = status;
    try {
        repository_.update(sprint);
    } catch (const std::exception& error) {
        // The row stays running until the next recovery.
        logStoreFailure("update", error);
    }
    active_.reset();
    stopTimerOnQueue();
    refreshSnapshotOnQueue();
}

void SprintService::refreshSnapshotOnQueue() {
    SprintSnapshot next = SprintSnapshot::idle();
    if (active_) {
        const Sprint& sprint = *active_;
        const double elapsed = std::max(0.0, dateProvider_->now() - sprint.startedAt);
        const std::int64_t netWords = engine_->snapshot().currentSessionNetWords.value_or(0);
        next.isActive = true;
        next.sprint = sprint;
        next.elapsedSeconds = elapsed;
        next.netWords = netWords;
        next.remainingSeconds = std::max(0.0, sprint.plannedSeconds - elapsed);
        next.progress =
            sprint.plannedSeconds > 0 ? std::min(1.0, elapsed / sprint.plannedSeconds) : 0.0;
        if (sprint.targetWords) {
            // No lower bound: words removed give a negative share.
            next.targetProgress = *sprint.targetWords > 0
                                      ? std::min(1.0, static_cast<double>(netWords) /
                                                          static_cast<double>(*sprint.targetWords))
                                      : 0.0;
        }
    }
    std::lock_guard lock(snapshotLock_);
    cachedSnapshot_ = std::move(next);
}

bool SprintService::endOnQueue(Sprint::Status status) {
    if (!active_) {
        return false;
    }
    finalizeOnQueue(status, dateProvider_->now());
    return true;
}

void SprintService::postChange() {
    mainExecutor_->post([weak = weak_from_this()] {
        const auto service = weak.lock();
        if (!service) {
            return;
        }
        Callback callback;
        {
            std::lock_guard lock(service->callbackLock_);
            callback = service->onChange_;
        }
        if (callback) {
            callback();
        }
    });
}

}  // namespace lexmoor
