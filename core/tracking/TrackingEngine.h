#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/ActiveDocumentInfo.h"
#include "model/ActivityEvent.h"
#include "model/CalendarContext.h"
#include "model/DailyAggregate.h"
#include "model/DateProviding.h"
#include "model/Document.h"
#include "model/FrontmostApplicationInfo.h"
#include "model/SessionType.h"
#include "model/UserSettings.h"
#include "model/WritingApplication.h"
#include "store/ActivityEventRepository.h"
#include "store/DailyAggregateRepository.h"
#include "store/Database.h"
#include "store/DocumentRepository.h"
#include "store/ProjectRepository.h"
#include "store/SessionRepository.h"
#include "store/SettingsRepository.h"
#include "store/StoreFailureLog.h"
#include "store/WordCountSnapshotRepository.h"
#include "store/WritingApplicationRepository.h"
#include "tracking/AdapterProviding.h"
#include "tracking/ExternalWordCount.h"
#include "tracking/FrontmostApplicationMonitoring.h"
#include "tracking/MainThreadExecutor.h"
#include "tracking/PermissionProviding.h"
#include "tracking/ProjectResolving.h"
#include "tracking/RepeatingTimer.h"
#include "tracking/SerialQueue.h"
#include "tracking/SessionStateMachine.h"
#include "tracking/SessionWordLedger.h"
#include "tracking/SystemIdleProviding.h"
#include "tracking/SystemSleepMonitoring.h"
#include "tracking/TimeChangeMonitoring.h"
#include "tracking/TrackingEngineFactory.h"
#include "tracking/TrackingSnapshot.h"

namespace lexmoor {

// The centre of activity tracking: follows the application in front and the writer's input,
// feeds the session state machine, stores sessions, events and daily aggregates, and
// publishes a snapshot for the live surfaces.
//
// All mutable state belongs to one serial queue ("com.lexmoor.engine"). Every public
// operation but snapshot(), todayAggregate() and the callback setters runs synchronously on
// it, so none may be called from the queue itself. Callbacks reach the interface through the
// main-thread executor, holding the engine weakly. Owned through std::shared_ptr (create());
// the last reference may be dropped on any thread, the queue's own included.
//
// The engine never throws and never reports a store failure to its callers; failures are
// logged (category "tracking") at a bounded rate and the in-memory state goes on as if the
// write had succeeded.
class TrackingEngine final : public std::enable_shared_from_this<TrackingEngine> {
  public:
    using Callback = std::function<void()>;

    struct Dependencies {
        std::shared_ptr<Database> database;
        std::shared_ptr<PermissionProviding> permissionProvider;
        std::shared_ptr<DateProviding> dateProvider;
        std::shared_ptr<AdapterProviding> registry;
        std::shared_ptr<SystemIdleProviding> idleProvider;
        // Optional.
        std::shared_ptr<ProjectResolving> projectResolver;
        CalendarContext calendarContext;
        std::shared_ptr<FrontmostApplicationMonitoring> frontmostMonitor;
        std::shared_ptr<MainThreadExecutor> mainExecutor;
        // Makes the queue and the sleep and time-change monitors; nothing it makes connects
        // before start().
        std::shared_ptr<TrackingEngineFactory> factory;
        // The bundle identifier of the application the engine runs in, never tracked; empty
        // when it has none.
        std::string ownBundleIdentifier;
    };

    static constexpr std::string_view kQueueLabel = "com.lexmoor.engine";
    // Constant: no setting feeds them.
    static constexpr double kActivityPollInterval = 2.0;
    static constexpr double kWordCountPauseThreshold = 2.0;
    static constexpr double kExternalPauseThreshold = 2.0;
    static constexpr double kMaxSampleInterval = 20.0;
    static constexpr double kCheckpointInterval = 30.0;
    static constexpr double kEventFlushInterval = 5.0;
    // Pending events written at once when this many wait.
    static constexpr std::size_t kEventFlushCount = 50;
    // Word, character and page counts from applications and reports above this are taken
    // for garbage and dropped: far beyond any manuscript, still far from overflowing a sum.
    static constexpr std::int64_t kMaximumCount = 1'000'000'000;
    // An outside report dated further ahead of the engine's clock than this is dropped.
    static constexpr double kMaximumReportLead = 300.0;

    // Builds the engine and reads the stored settings; starts nothing and connects to
    // nothing.
    static std::shared_ptr<TrackingEngine> create(Dependencies dependencies);
    ~TrackingEngine();

    TrackingEngine(const TrackingEngine&) = delete;
    TrackingEngine& operator=(const TrackingEngine&) = delete;

    void start();
    void stop();
    // The last published snapshot; any thread.
    TrackingSnapshot snapshot() const;
    void reloadSettings();
    void reloadApplications();
    void reloadToday();
    // Today's stored aggregate, read from the store on the caller's thread; absent when
    // there is none or the read fails.
    std::optional<DailyAggregate> todayAggregate() const;

    // Ends any open session, then begins a manual one; refused while the engine is stopped.
    void startManualSession(std::optional<std::string> projectID, SessionType type,
                            std::optional<std::string> documentID);
    void stopSession();
    // Stops the open session only when it is `sessionID`, so a caller that started a session
    // never ends one opened since; true when it stopped it.
    bool stopSessionIfCurrent(const std::string& sessionID);
    void pauseSession();
    void resumeSession();
    void endActiveSession();
    void setCurrentProject(std::optional<std::string> projectID);
    // Takes one outside word-count report (a Google Docs document) in.
    void ingestExternalWordCount(const ExternalWordCount& report);

    // True while the calling thread runs the engine's queue work: a caller that would wait on
    // another queue which in turn waits on the engine's checks it.
    bool isQueueCurrent() const { return queue_->isCurrent(); }

    // Set on the main thread, before start(); the executor reads them when it runs.
    void setOnChange(Callback callback);
    void setOnDataChange(Callback callback);
    void setOnSessionEnded(Callback callback);
    void setOnInputPaused(Callback callback);
    void setOnMaxSampleInterval(Callback callback);

    // The engine's constants, as configured.
    double activityPollInterval() const { return activityPollInterval_; }
    double wordCountPauseThreshold() const { return wordCountPauseThreshold_; }
    double externalPauseThreshold() const { return externalPauseThreshold_; }
    double maxSampleInterval() const { return maxSampleInterval_; }
    double checkpointInterval() const { return checkpointInterval_; }
    double eventFlushInterval() const { return eventFlushInterval_; }

  private:
    explicit TrackingEngine(Dependencies dependencies);

    enum class CallbackKind { change, dataChange, sessionEnded, inputPaused, maxSampleInterval };

    // Lifecycle.
    void startOnQueue();
    void stopOnQueue();
    void registerMonitors();
    void startTimers();
    void stopTimers();
    // Runs a timer's work when the engine still runs the timers of `generation`.
    void timerFired(std::uint64_t generation, void (TrackingEngine::*work)());

    // Publishing and callbacks.
    void publish();
    TrackingSnapshot snapshotOnQueue();
    std::optional<DailyAggregate> todayAggregateOnQueue(Date now);
    void dispatchChange(bool dataChanged);
    void dispatch(CallbackKind kind);
    Callback callback(CallbackKind kind) const;

    // Settings and applications.
    void reloadSettingsOnQueue();
    void applyDefaultSessionTypeOnQueue();

    // Activity events.
    void recordEventOnQueue(ActivityEventType type, Date at);
    void flushEventsOnQueue();
    void flushTimerFiredOnQueue();

    // The tick and system events.
    void tickOnQueue();
    void handleActivityOnQueue(Date at);
    void handleSleepOnQueue(Date at);
    void handleWakeOnQueue(Date at);
    void handleTimeChangeOnQueue();

    // The application in front and its documents.
    void handleFrontmostOnQueue(const FrontmostApplicationInfo& info);
    bool isTrackedWritingApplication(const FrontmostApplicationInfo& info) const;
    // Why the application is not tracked now; empty when it is.
    std::string_view untrackedReason(const FrontmostApplicationInfo& info) const;
    // The known application that stands for the window (standingApplicationRow): the row
    // under the reported id, else the first under the id an earlier version gave the same
    // application, in any case.
    const WritingApplication* knownApplication(const FrontmostApplicationInfo& info) const;
    std::optional<WritingApplication> applicationRecord(const FrontmostApplicationInfo& info);
    std::unique_ptr<WritingApplicationAdapter> adapterFor(
        const std::optional<WritingApplication>& application) const;
    void resolveFrontmostAdapterOnQueue();
    std::optional<ActiveDocumentInfo> refreshDocumentOnQueue();
    void applyFallbackProjectOnQueue();
    Document resolveDocumentOnQueue(const ActiveDocumentInfo& info);
    // Makes `document` the current one (a change of document forgets the last count) and
    // books an automatic session to its project.
    void adoptDocumentOnQueue(const Document& document);
    // Whether `info` names the current document, so a sample of it needs no resolution.
    bool describesCurrentDocument(const ActiveDocumentInfo& info) const;
    bool sessionExistsOnQueue(const std::optional<std::string>& id);

    // Word counts.
    // The current adapter's active document, with counts out of range dropped.
    std::optional<ActiveDocumentInfo> readActiveDocumentOnQueue();
    bool sampleWordCountOnQueue(const std::optional<ActiveDocumentInfo>& info, bool force);
    void captureWordCountOnQueue();
    // Files the count under `document` (absent: none) and that document's project.
    void applyWordCountOnQueue(std::int64_t count, const ActiveDocumentInfo& info,
                               std::string_view source, std::optional<std::int64_t> sessionStart,
                               const std::optional<Document>& document);
    void configureStateMachineCallbacks();
    bool ingestExternalWordCountOnQueue(const ExternalWordCount& report);
    bool foldIntoOpenSessionOnQueue(const ExternalWordCount& report);
    // Makes the report's document current and applies its count; true when the count changed.
    bool applyReportedCountOnQueue(const ExternalWordCount& report);
    // A report's time no earlier than the open session's start.
    Date reportTimeOnQueue(const ExternalWordCount& report) const;
    // A session of the state machine with the net change the ledger summed per document.
    Session withDocumentNet(Session session) const;
    std::optional<Session> openSessionOnQueue() const;

    // Sessions and daily aggregates.
    void persistOpenSessionOnQueue();
    void checkpointOpenSessionOnQueue();
    void persistEndedSessionOnQueue();
    void recoverOpenSessionsOnQueue();

    // Given, shared with the data scope, set once at construction.
    const std::shared_ptr<Database> database_;
    const std::shared_ptr<PermissionProviding> permissionProvider_;
    const std::shared_ptr<DateProviding> dateProvider_;
    const std::shared_ptr<AdapterProviding> registry_;
    const std::shared_ptr<SystemIdleProviding> idleProvider_;
    const SessionRepository sessionRepository_;
    const ProjectRepository projectRepository_;
    const ActivityEventRepository eventRepository_;
    const WordCountSnapshotRepository snapshotRepository_;
    const WritingApplicationRepository applicationRepository_;
    const DocumentRepository documentRepository_;
    const DailyAggregateRepository aggregateRepository_;
    const SettingsRepository settingsRepository_;
    // Store failures are logged through it at a bounded rate; it guards itself.
    StoreFailureLog storeFailures_;
    const std::shared_ptr<ProjectResolving> projectResolver_;
    const std::shared_ptr<FrontmostApplicationMonitoring> frontmostMonitor_;
    const std::shared_ptr<MainThreadExecutor> mainExecutor_;
    const std::string ownBundleIdentifier_;
    // Made by the engine; started, stopped and given callbacks on the queue only.
    const std::unique_ptr<SystemSleepMonitoring> sleepMonitor_;
    const std::unique_ptr<TimeChangeMonitoring> timeChangeMonitor_;
    // Set once; declared before the timers so that they are cancelled before it goes.
    const std::shared_ptr<SerialQueue> queue_;

    // Everything below up to the locks belongs to queue_.
    SessionStateMachine stateMachine_;
    UserSettings settings_;
    // In the store's order, which decides between rows that stand for one application.
    std::vector<WritingApplication> applications_;
    std::optional<WritingApplication> currentApplication_;
    std::unique_ptr<WritingApplicationAdapter> currentAdapter_;
    std::optional<Document> currentDocument_;
    std::optional<Date> lastActivityAt_;
    std::optional<std::int64_t> lastWordCount_;
    bool isRunning_ = false;
    // Counts timer starts: a firing of an earlier start's timer, already queued when stop()
    // ran, finds a different number and does nothing.
    std::uint64_t timerGeneration_ = 0;
    std::unique_ptr<RepeatingTimer> inactivityTimer_;
    std::unique_ptr<RepeatingTimer> checkpointTimer_;
    std::unique_ptr<RepeatingTimer> eventFlushTimer_;
    std::vector<ActivityEvent> pendingEvents_;
    bool inputPauseNotified_ = false;
    std::optional<Date> lastSampleAt_;
    SessionWordLedger wordLedger_;
    std::optional<std::string> cachedTodayKey_;
    std::optional<DailyAggregate> cachedTodayAggregate_;

    // Written on the queue while holding calendarLock_; the queue reads it without the lock,
    // any other thread (todayAggregate()) with it.
    mutable std::mutex calendarLock_;
    CalendarContext currentCalendar_;

    mutable std::mutex snapshotLock_;
    TrackingSnapshot cachedSnapshot_;  // guarded by snapshotLock_

    mutable std::mutex callbackLock_;
    Callback onChange_;             // guarded by callbackLock_
    Callback onDataChange_;         // guarded by callbackLock_
    Callback onSessionEnded_;       // guarded by callbackLock_
    Callback onInputPaused_;        // guarded by callbackLock_
    Callback onMaxSampleInterval_;  // guarded by callbackLock_

    // Constants.
    const double externalPauseThreshold_ = kExternalPauseThreshold;
    const double maxSampleInterval_ = kMaxSampleInterval;
    const double activityPollInterval_ = kActivityPollInterval;
    const double wordCountPauseThreshold_ = kWordCountPauseThreshold;
    const double checkpointInterval_ = kCheckpointInterval;
    const double eventFlushInterval_ = kEventFlushInterval;
};

}  // namespace lexmoor
