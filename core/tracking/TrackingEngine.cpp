#include "tracking/TrackingEngine.h"

#include <exception>
#include <utility>

#include "model/EnumTable.h"
#include "model/Json.h"
#include "model/Log.h"
#include "model/NumberText.h"
#include "model/Uuid.h"
#include "store/DailyAggregateRebuilder.h"
#include "tracking/SessionPolicy.h"
#include "tracking/SessionRecordingPolicy.h"

namespace lexmoor {

namespace {

SessionPolicy policyFor(const UserSettings& settings) {
    return SessionPolicy::policy(settings.trackingMode, settings.inactivityTimeout);
}

// The stored settings, or absent when they cannot be read.
std::optional<UserSettings> loadSettings(const SettingsRepository& repository) {
    try {
        return repository.load();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string dateText(Date date) {
    try {
        return json::formatISO8601(date);
    } catch (const std::exception&) {
        return text::fromDouble(date.secondsSince1970());
    }
}

}  // namespace

std::shared_ptr<TrackingEngine> TrackingEngine::create(Dependencies dependencies) {
    std::shared_ptr<TrackingEngine> engine(new TrackingEngine(std::move(dependencies)));
    engine->configureStateMachineCallbacks();
    return engine;
}

TrackingEngine::TrackingEngine(Dependencies dependencies)
    : database_(std::move(dependencies.database)),
      permissionProvider_(std::move(dependencies.permissionProvider)),
      dateProvider_(std::move(dependencies.dateProvider)),
      registry_(std::move(dependencies.registry)),
      idleProvider_(std::move(dependencies.idleProvider)),
      sessionRepository_(database_, dateProvider_),
      projectRepository_(database_, dateProvider_),
      eventRepository_(database_, dateProvider_),
      snapshotRepository_(database_, dateProvider_),
      applicationRepository_(database_, dateProvider_),
      documentRepository_(database_, dateProvider_),
      aggregateRepository_(database_, dateProvider_),
      settingsRepository_(database_, dateProvider_),
      storeFailures_(Log::tracking(), dateProvider_),
      projectResolver_(std::move(dependencies.projectResolver)),
      frontmostMonitor_(std::move(dependencies.frontmostMonitor)),
      mainExecutor_(std::move(dependencies.mainExecutor)),
      ownBundleIdentifier_(std::move(dependencies.ownBundleIdentifier)),
      sleepMonitor_(dependencies.factory->makeSleepMonitor()),
      timeChangeMonitor_(dependencies.factory->makeTimeChangeMonitor()),
      queue_(dependencies.factory->makeQueue(std::string(kQueueLabel))),
      stateMachine_(SessionPolicy{}),
      settings_(loadSettings(settingsRepository_).value_or(UserSettings::defaultSettings())),
      currentCalendar_(std::move(dependencies.calendarContext)),
      cachedSnapshot_(TrackingSnapshot::idle()) {
    stateMachine_.setPolicy(policyFor(settings_));
    stateMachine_.setSessionType(settings_.defaultSessionType);
}

TrackingEngine::~TrackingEngine() {
    // The timers go first, so no firing starts once the members it reads are going. The
    // monitors' callbacks hold the engine weakly and find nothing from here on.
    inactivityTimer_.reset();
    checkpointTimer_.reset();
    eventFlushTimer_.reset();
}

// MARK: Public operations

void TrackingEngine::start() {
    queue_->sync([this] { startOnQueue(); });
    dispatchChange(true);
}

void TrackingEngine::stop() {
    queue_->sync([this] { stopOnQueue(); });
    dispatchChange(false);
}

TrackingSnapshot TrackingEngine::snapshot() const {
    std::lock_guard lock(snapshotLock_);
    return cachedSnapshot_;
}

void TrackingEngine::reloadSettings() {
    queue_->sync([this] {
        reloadSettingsOnQueue();
        publish();
    });
    dispatchChange(true);
}

void TrackingEngine::reloadApplications() {
    queue_->sync([this] {
        try {
            applications_ = applicationRepository_.all();
        } catch (const LexmoorError& error) {
            storeFailures_.report("read the writing applications", error);
        }
    });
}

void TrackingEngine::reloadToday() {
    queue_->sync([this] {
        cachedTodayKey_.reset();
        publish();
    });
}

std::optional<DailyAggregate> TrackingEngine::todayAggregate() const {
    std::string key;
    {
        std::lock_guard lock(calendarLock_);
        key = currentCalendar_.dayKey(dateProvider_->now());
    }
    try {
        return aggregateRepository_.find(key);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void TrackingEngine::startManualSession(std::optional<std::string> projectID, SessionType type,
                                        std::optional<std::string> documentID) {
    queue_->sync([&] {
        if (!isRunning_) {
            return;
        }
        if (stateMachine_.isSessionOpen()) {
            captureWordCountOnQueue();
            stateMachine_.handle(SessionEvent::stopManually(dateProvider_->now()));
            persistEndedSessionOnQueue();
        }
        stateMachine_.resetToIdle();
        stateMachine_.setProjectID(projectID ? projectID : settings_.currentProjectID);
        stateMachine_.setDocumentID(documentID);
        stateMachine_.handle(SessionEvent::startManually(dateProvider_->now(), type));
        resolveFrontmostAdapterOnQueue();
        stateMachine_.setApplicationID(currentApplication_
                                           ? std::optional<std::string>(currentApplication_->id)
                                           : std::nullopt);
        persistOpenSessionOnQueue();
        const std::optional<ActiveDocumentInfo> info = refreshDocumentOnQueue();
        sampleWordCountOnQueue(info, true);
        if (currentDocument_ && currentDocument_->id != stateMachine_.documentID()) {
            stateMachine_.setDocumentID(currentDocument_->id);
        }
        flushEventsOnQueue();
        publish();
    });
    dispatchChange(true);
}

void TrackingEngine::stopSession() {
    queue_->sync([this] {
        captureWordCountOnQueue();
        stateMachine_.handle(SessionEvent::stopManually(dateProvider_->now()));
        persistEndedSessionOnQueue();
        publish();
    });
    dispatchChange(true);
}

bool TrackingEngine::stopSessionIfCurrent(const std::string& sessionID) {
    const bool stopped = queue_->syncResult([&] {
        if (!stateMachine_.isSessionOpen() || stateMachine_.currentSessionID() != sessionID) {
            return false;
        }
        captureWordCountOnQueue();
        stateMachine_.handle(SessionEvent::stopManually(dateProvider_->now()));
        persistEndedSessionOnQueue();
        publish();
        return true;
    });
    if (stopped) {
        dispatchChange(true);
    }
    return stopped;
}

void TrackingEngine::pauseSession() {
    queue_->sync([this] {
        captureWordCountOnQueue();
        stateMachine_.handle(SessionEvent::pauseManually(dateProvider_->now()));
        checkpointOpenSessionOnQueue();
        publish();
    });
    dispatchChange(true);
}

void TrackingEngine::resumeSession() {
    queue_->sync([this] {
        stateMachine_.handle(SessionEvent::resumeManually(dateProvider_->now()));
        checkpointOpenSessionOnQueue();
        publish();
    });
    dispatchChange(true);
}

void TrackingEngine::endActiveSession() {
    queue_->sync([this] {
        if (!stateMachine_.isSessionOpen()) {
            return;
        }
        captureWordCountOnQueue();
        stateMachine_.handle(SessionEvent::stopManually(dateProvider_->now()));
        persistEndedSessionOnQueue();
        publish();
    });
    dispatchChange(true);
}

void TrackingEngine::setCurrentProject(std::optional<std::string> projectID) {
    queue_->sync([&] {
        stateMachine_.setProjectID(projectID);
        if (currentDocument_) {
            currentDocument_->projectID = projectID;
            try {
                documentRepository_.update(*currentDocument_);
            } catch (const LexmoorError& error) {
                storeFailures_.report("update the current document", error);
            }
        }
        checkpointOpenSessionOnQueue();
        publish();
    });
    dispatchChange(true);
}

void TrackingEngine::ingestExternalWordCount(const ExternalWordCount& report) {
    queue_->sync([&] {
        if (ingestExternalWordCountOnQueue(report)) {
            publish();
            dispatchChange(true);
        }
    });
}

void TrackingEngine::setOnChange(Callback callback) {
    std::lock_guard lock(callbackLock_);
    onChange_ = std::move(callback);
}

void TrackingEngine::setOnDataChange(Callback callback) {
    std::lock_guard lock(callbackLock_);
    onDataChange_ = std::move(callback);
}

void TrackingEngine::setOnSessionEnded(Callback callback) {
    std::lock_guard lock(callbackLock_);
    onSessionEnded_ = std::move(callback);
}

void TrackingEngine::setOnInputPaused(Callback callback) {
    std::lock_guard lock(callbackLock_);
    onInputPaused_ = std::move(callback);
}

void TrackingEngine::setOnMaxSampleInterval(Callback callback) {
    std::lock_guard lock(callbackLock_);
    onMaxSampleInterval_ = std::move(callback);
}

// MARK: Lifecycle

void TrackingEngine::startOnQueue() {
    if (isRunning_) {
        return;
    }
    isRunning_ = true;
    reloadSettingsOnQueue();
    recoverOpenSessionsOnQueue();
    registerMonitors();
    startTimers();
    publish();
    Log::tracking().info(
        "Tracking engine started (mode: " + std::string(rawValue(settings_.trackingMode)) + ")");
}

void TrackingEngine::stopOnQueue() {
    if (!isRunning_) {
        return;
    }
    isRunning_ = false;
    flushEventsOnQueue();
    checkpointOpenSessionOnQueue();
    frontmostMonitor_->stop();
    sleepMonitor_->stop();
    timeChangeMonitor_->stop();
    stopTimers();
    publish();
    Log::tracking().info("Tracking engine stopped");
}

void TrackingEngine::registerMonitors() {
    // Each report hops onto the queue; the engine may be gone by then.
    const std::weak_ptr<TrackingEngine> weak = weak_from_this();
    frontmostMonitor_->setOnFrontmostChanged([weak](const FrontmostApplicationInfo& info) {
        if (const auto engine = weak.lock()) {
            engine->queue_->post([weak, info] {
                if (const auto engine = weak.lock()) {
                    engine->handleFrontmostOnQueue(info);
                }
            });
        }
    });
    frontmostMonitor_->start();
    sleepMonitor_->setOnWillSleep([weak](Date at) {
        if (const auto engine = weak.lock()) {
            engine->queue_->post([weak, at] {
                if (const auto engine = weak.lock()) {
                    engine->handleSleepOnQueue(at);
                }
            });
        }
    });
    // The sleep monitor holds the machine awake until `done` runs. Posted behind the sleep
    // handler above on the serial queue, it runs once the buffered events and the open
    // session are written.
    sleepMonitor_->setBeforeSleepHook([weak](std::function<void()> done) {
        if (const auto engine = weak.lock()) {
            engine->queue_->post(std::move(done));
        } else {
            done();
        }
    });
    sleepMonitor_->setOnDidWake([weak](Date at) {
        if (const auto engine = weak.lock()) {
            engine->queue_->post([weak, at] {
                if (const auto engine = weak.lock()) {
                    engine->handleWakeOnQueue(at);
                }
            });
        }
    });
    sleepMonitor_->start();
    timeChangeMonitor_->setOnTimeChanged([weak] {
        if (const auto engine = weak.lock()) {
            engine->queue_->post([weak] {
                if (const auto engine = weak.lock()) {
                    engine->handleTimeChangeOnQueue();
                }
            });
        }
    });
    timeChangeMonitor_->start();
}

void TrackingEngine::startTimers() {
    const std::uint64_t generation = ++timerGeneration_;
    const std::weak_ptr<TrackingEngine> weak = weak_from_this();
    const auto handler = [weak, generation](void (TrackingEngine::*work)()) {
        return [weak, generation, work] {
            if (const auto engine = weak.lock()) {
                engine->timerFired(generation, work);
            }
        };
    };
    inactivityTimer_ =
        queue_->makeRepeatingTimer(activityPollInterval_, handler(&TrackingEngine::tickOnQueue));
    checkpointTimer_ = queue_->makeRepeatingTimer(
        checkpointInterval_, handler(&TrackingEngine::checkpointOpenSessionOnQueue));
    eventFlushTimer_ = queue_->makeRepeatingTimer(eventFlushInterval_,
                                                  handler(&TrackingEngine::flushTimerFiredOnQueue));
}

void TrackingEngine::stopTimers() {
    ++timerGeneration_;
    for (auto* timer : {&inactivityTimer_, &checkpointTimer_, &eventFlushTimer_}) {
        if (*timer) {
            (*timer)->cancel();
            timer->reset();
        }
    }
}

void TrackingEngine::timerFired(std::uint64_t generation, void (TrackingEngine::*work)()) {
    if (!isRunning_ || generation != timerGeneration_) {
        return;
    }
    (this->*work)();
}

// MARK: Publishing and callbacks

void TrackingEngine::publish() {
    TrackingSnapshot snapshot = snapshotOnQueue();
    std::lock_guard lock(snapshotLock_);
    cachedSnapshot_ = std::move(snapshot);
}

TrackingSnapshot TrackingEngine::snapshotOnQueue() {
    const Date now = dateProvider_->now();
    TrackingSnapshot snapshot;
    snapshot.state = stateMachine_.state();
    snapshot.isRunning = isRunning_;
    snapshot.currentProjectID = stateMachine_.projectID();
    if (!snapshot.currentProjectID && currentDocument_) {
        snapshot.currentProjectID = currentDocument_->projectID;
    }
    if (!snapshot.currentProjectID) {
        snapshot.currentProjectID = settings_.currentProjectID;
    }
    if (currentApplication_) {
        snapshot.currentApplicationID = currentApplication_->id;
        snapshot.currentApplicationName = currentApplication_->displayName;
    }
    if (currentDocument_) {
        snapshot.currentDocumentName = currentDocument_->displayName;
    }
    snapshot.currentSessionID = stateMachine_.currentSessionID();
    if (const std::optional<Session> open = openSessionOnQueue()) {
        snapshot.currentSessionStartedAt = open->startedAt;
        snapshot.currentSessionActiveSeconds = open->activeSeconds;
        snapshot.currentSessionFocusSeconds = open->focusSeconds;
        snapshot.currentSessionNetWords = open->netWordChange;
    }
    snapshot.currentSessionType = stateMachine_.sessionType();
    if (const std::optional<DailyAggregate> today = todayAggregateOnQueue(now)) {
        snapshot.todayNetWords = today->netWords;
        snapshot.todayActiveSeconds = today->activeSeconds;
        snapshot.todaySessions = today->sessionCount;
    }
    snapshot.lastActivityAt = lastActivityAt_;
    snapshot.hudEligible = !currentApplication_ ||
                           currentApplication_->adapterType != AdapterType::browser ||
                           (currentDocument_ && currentDocument_->stableIdentifier &&
                            currentDocument_->stableIdentifier->starts_with("google-docs:"));
    return snapshot;
}

std::optional<DailyAggregate> TrackingEngine::todayAggregateOnQueue(Date now) {
    std::string key = currentCalendar_.dayKey(now);
    if (!cachedTodayKey_ || *cachedTodayKey_ != key) {
        cachedTodayKey_ = std::move(key);
        try {
            cachedTodayAggregate_ = aggregateRepository_.find(*cachedTodayKey_);
        } catch (const LexmoorError& error) {
            cachedTodayAggregate_.reset();
            storeFailures_.report("read today's aggregate", error);
        }
    }
    return cachedTodayAggregate_;
}

void TrackingEngine::dispatchChange(bool dataChanged) {
    const std::weak_ptr<TrackingEngine> weak = weak_from_this();
    mainExecutor_->post([weak, dataChanged] {
        const auto engine = weak.lock();
        if (!engine) {
            return;
        }
        if (const Callback change = engine->callback(CallbackKind::change)) {
            change();
        }
        if (dataChanged) {
            if (const Callback dataChange = engine->callback(CallbackKind::dataChange)) {
                dataChange();
            }
        }
    });
}

void TrackingEngine::dispatch(CallbackKind kind) {
    const std::weak_ptr<TrackingEngine> weak = weak_from_this();
    mainExecutor_->post([weak, kind] {
        if (const auto engine = weak.lock()) {
            if (const Callback callback = engine->callback(kind)) {
                callback();
            }
        }
    });
}

TrackingEngine::Callback TrackingEngine::callback(CallbackKind kind) const {
    // A copy, so the callback runs without the lock and may replace itself.
    std::lock_guard lock(callbackLock_);
    switch (kind) {
        case CallbackKind::change:
            return onChange_;
        case CallbackKind::dataChange:
            return onDataChange_;
        case CallbackKind::sessionEnded:
            return onSessionEnded_;
        case CallbackKind::inputPaused:
            return onInputPaused_;
        case CallbackKind::maxSampleInterval:
            return onMaxSampleInterval_;
    }
    return {};
}

// MARK: Settings

void TrackingEngine::reloadSettingsOnQueue() {
    try {
        settings_ = settingsRepository_.load();
    } catch (const LexmoorError& error) {
        storeFailures_.report("read the settings", error);
    }
    stateMachine_.setPolicy(policyFor(settings_));
    try {
        applications_ = applicationRepository_.all();
    } catch (const LexmoorError& error) {
        applications_.clear();
        storeFailures_.report("read the writing applications", error);
    }
    applyDefaultSessionTypeOnQueue();
}

void TrackingEngine::applyDefaultSessionTypeOnQueue() {
    if (!stateMachine_.isSessionOpen()) {
        stateMachine_.setSessionType(settings_.defaultSessionType);
    }
}

// MARK: Activity events

void TrackingEngine::recordEventOnQueue(ActivityEventType type, Date at) {
    pendingEvents_.push_back(ActivityEvent{
        .id = makeUUIDString(),
        .timestamp = at,
        .applicationID = currentApplication_ ? std::optional<std::string>(currentApplication_->id)
                                             : std::nullopt,
        .eventType = type,
        .sessionID = stateMachine_.currentSessionID(),
        .metadata = {},
    });
    if (pendingEvents_.size() >= kEventFlushCount) {
        flushEventsOnQueue();
    }
}

void TrackingEngine::flushEventsOnQueue() {
    if (pendingEvents_.empty()) {
        return;
    }
    // Taken out first: a batch that fails is lost rather than retried forever.
    const std::vector<ActivityEvent> batch = std::exchange(pendingEvents_, {});
    try {
        eventRepository_.insertBatch(batch);
    } catch (const LexmoorError& error) {
        storeFailures_.report("write activity events", error);
    }
}

void TrackingEngine::flushTimerFiredOnQueue() {
    flushEventsOnQueue();
}

// MARK: Sessions and daily aggregates

void TrackingEngine::persistOpenSessionOnQueue() {
    if (const std::optional<Session> open = openSessionOnQueue()) {
        try {
            sessionRepository_.upsert(*open);
        } catch (const LexmoorError& error) {
            storeFailures_.report("store the open session", error);
        }
    }
}

void TrackingEngine::checkpointOpenSessionOnQueue() {
    if (stateMachine_.isSessionOpen()) {
        persistOpenSessionOnQueue();
    }
}

void TrackingEngine::persistEndedSessionOnQueue() {
    if (!stateMachine_.session()) {
        return;
    }
    // The keep-or-drop rule and the aggregates read the net summed per document.
    const std::optional<Session> ended = withDocumentNet(*stateMachine_.session());
    const double minimumSeconds =
        static_cast<double>(settings_.effectiveMinimumAutomaticSessionMinutes()) * 60.0;
    const std::int64_t tolerance = settings_.effectiveAutomaticSessionNetToleranceWords();
    if (SessionRecordingPolicy::shouldRecord(*ended, stateMachine_.isManualSession(),
                                             minimumSeconds, tolerance)) {
        // The end and the days it touches commit together: a day rebuilt apart could be left
        // short of its last session for good, since a start rebuilds only after an open one.
        try {
            database_->transaction([&] {
                sessionRepository_.upsert(*ended);
                DailyAggregateRebuilder(database_, dateProvider_)
                    .rebuildDays(*ended, dateProvider_->now(), currentCalendar_);
            });
        } catch (const LexmoorError& error) {
            storeFailures_.report("store an ended session and its days", error);
        }
        cachedTodayKey_.reset();
        dispatch(CallbackKind::sessionEnded);
    } else {
        try {
            sessionRepository_.delete_(ended->id);
        } catch (const LexmoorError& error) {
            storeFailures_.report("delete a rejected session", error);
        }
    }
    stateMachine_.resetToIdle();
    applyDefaultSessionTypeOnQueue();
    flushEventsOnQueue();
}

void TrackingEngine::recoverOpenSessionsOnQueue() {
    std::vector<Session> open;
    try {
        open = sessionRepository_.openSessions();
    } catch (const LexmoorError& error) {
        storeFailures_.report("read the open sessions", error);
        return;
    }
    if (open.empty()) {
        return;
    }
    const Date now = dateProvider_->now();
    for (Session& session : open) {
        const auto latestEnd = [](const std::vector<TimeRange>& ranges) {
            std::optional<Date> latest;
            for (const TimeRange& range : ranges) {
                if (!latest || range.end > *latest) {
                    latest = range.end;
                }
            }
            return latest;
        };
        Date lastKnown = latestEnd(session.activeRanges)
                             .value_or(latestEnd(session.focusRanges).value_or(session.startedAt));
        if (lastKnown < session.startedAt) {
            lastKnown = session.startedAt;
        }
        // A clock set back since the session was stored ends it now, never in the future.
        session.endedAt = now < lastKnown ? now : lastKnown;
        session.isRecovered = true;
    }
    // The ends and the full rebuild commit together: ended without the rebuild, the sessions
    // would no longer be open at the next start, and nothing would rebuild their days.
    try {
        database_->transaction([&] {
            for (const Session& session : open) {
                sessionRepository_.upsert(session);
            }
            DailyAggregateRebuilder(database_, dateProvider_).rebuildAll(currentCalendar_);
        });
    } catch (const LexmoorError& error) {
        storeFailures_.report("store the recovered sessions and rebuild their days", error);
        return;
    }
    for (const Session& session : open) {
        Log::tracking().error("Recovered open session started at " + dateText(session.startedAt));
    }
    cachedTodayKey_.reset();
}

}  // namespace lexmoor
