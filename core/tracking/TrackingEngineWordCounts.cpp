// Word-count samples from the adapter in front and from outside reports, and the engine's
// answers to the state machine's callbacks.

#include <cmath>
#include <exception>

#include "model/EnumTable.h"
#include "model/Log.h"
#include "model/NumberText.h"
#include "model/Uuid.h"
#include "tracking/AdapterRegistry.h"
#include "tracking/TrackingEngine.h"

namespace lexmoor {

namespace {

bool plausibleCount(std::int64_t count) {
    return count >= 0 && count <= TrackingEngine::kMaximumCount;
}

// Drops the counts no document can have; the document itself stays. Gives whether anything
// was dropped.
bool dropImplausibleCounts(ActiveDocumentInfo& info) {
    bool dropped = false;
    for (std::optional<std::int64_t>* count :
         {&info.wordCount, &info.characterCount, &info.pageCount}) {
        if (*count && !plausibleCount(**count)) {
            count->reset();
            dropped = true;
        }
    }
    return dropped;
}

// How a report's document reaches document resolution and the sample.
ActiveDocumentInfo documentInfo(const ExternalWordCount& report) {
    return ActiveDocumentInfo{
        .displayName = report.displayName,
        .stableIdentifier = report.stableIdentifier(),
        .filePath = std::nullopt,
        .wordCount = report.wordCount,
        .characterCount = std::nullopt,
        .pageCount = std::nullopt,
    };
}

}  // namespace

std::optional<ActiveDocumentInfo> TrackingEngine::readActiveDocumentOnQueue() {
    if (!currentAdapter_) {
        return std::nullopt;
    }
    std::optional<ActiveDocumentInfo> info = currentAdapter_->activeDocument();
    if (info && dropImplausibleCounts(*info)) {
        Log::tracking().error("Dropped an out-of-range count reported by " +
                              std::string(rawValue(currentAdapter_->adapterType())));
    }
    return info;
}

bool TrackingEngine::sampleWordCountOnQueue(const std::optional<ActiveDocumentInfo>& info,
                                            bool force) {
    if (!stateMachine_.isSessionOpen() || !currentAdapter_ ||
        !currentAdapter_->capabilities().wordCount) {
        return false;
    }
    if (!force && idleProvider_->secondsSinceLastInput() < wordCountPauseThreshold_) {
        return false;
    }
    lastSampleAt_ = dateProvider_->now();
    std::optional<ActiveDocumentInfo> document = info;
    if (!document) {
        // The writer may have switched documents inside the application: the count belongs
        // to the document the adapter names now.
        document = readActiveDocumentOnQueue();
        if (document && !describesCurrentDocument(*document)) {
            adoptDocumentOnQueue(resolveDocumentOnQueue(*document));
        }
    }
    if (!document || !document->wordCount || lastWordCount_ == document->wordCount) {
        return false;
    }
    applyWordCountOnQueue(*document->wordCount, *document, rawValue(currentAdapter_->adapterType()),
                          std::nullopt, currentDocument_);
    return true;
}

void TrackingEngine::captureWordCountOnQueue() {
    if (!stateMachine_.isSessionOpen() || !currentAdapter_ ||
        !currentAdapter_->capabilities().wordCount) {
        return;
    }
    const std::optional<ActiveDocumentInfo> document = readActiveDocumentOnQueue();
    if (!document) {
        return;
    }
    if (!describesCurrentDocument(*document)) {
        adoptDocumentOnQueue(resolveDocumentOnQueue(*document));
    }
    if (document->wordCount) {
        applyWordCountOnQueue(*document->wordCount, *document,
                              rawValue(currentAdapter_->adapterType()), std::nullopt,
                              currentDocument_);
    }
}

void TrackingEngine::applyWordCountOnQueue(std::int64_t count, const ActiveDocumentInfo& info,
                                           std::string_view source,
                                           std::optional<std::int64_t> sessionStart,
                                           const std::optional<Document>& document) {
    Log::tracking().debug("word count " + text::fromInteger(count) + " source " +
                          std::string(source));
    lastSampleAt_ = dateProvider_->now();
    lastWordCount_ = count;
    std::optional<std::string> projectID =
        document && document->projectID ? document->projectID : stateMachine_.projectID();
    if (!projectID) {
        projectID = settings_.currentProjectID;
    }
    const std::optional<std::string> documentID =
        document ? std::optional<std::string>(document->id) : std::nullopt;
    try {
        snapshotRepository_.insert(WordCountSnapshot{
            .id = makeUUIDString(),
            .timestamp = dateProvider_->now(),
            .documentID = documentID,
            .projectID = projectID,
            .wordCount = count,
            .characterCount = info.characterCount,
            .pageCount = info.pageCount,
            .source = std::string(source),
        });
    } catch (const LexmoorError& error) {
        storeFailures_.report("store a word-count sample", error);
    }
    recordEventOnQueue(ActivityEventType::wordCountSampled, dateProvider_->now());
    stateMachine_.handle(
        SessionEvent::wordCountSampled(sessionStart.value_or(count), count, dateProvider_->now()));
    if (stateMachine_.isSessionOpen() &&
        wordLedger_.sessionID() == stateMachine_.currentSessionID()) {
        wordLedger_.record(documentID, count, sessionStart);
    }
    if (projectID) {
        try {
            projectRepository_.updateCurrentWordCount(*projectID, count);
        } catch (const LexmoorError& error) {
            storeFailures_.report("update a project's word count", error);
        }
    }
    checkpointOpenSessionOnQueue();
}

void TrackingEngine::configureStateMachineCallbacks() {
    // The machine belongs to the engine and calls back only inside handle(), on the queue.
    stateMachine_.setOnSessionBegan([this](const std::string& sessionID, Date) {
        lastWordCount_.reset();
        wordLedger_.begin(sessionID);
        recordEventOnQueue(ActivityEventType::sessionStarted, dateProvider_->now());
    });
    stateMachine_.setOnTransition([this](const SessionTransition& transition) {
        switch (transition.to) {
            case SessionState::active:
                recordEventOnQueue(ActivityEventType::sessionResumed, transition.at);
                break;
            case SessionState::paused:
                recordEventOnQueue(ActivityEventType::sessionPaused, transition.at);
                break;
            case SessionState::ended:
                recordEventOnQueue(ActivityEventType::sessionEnded, transition.at);
                persistEndedSessionOnQueue();
                break;
            case SessionState::idle:
            case SessionState::focused:
                break;
        }
    });
}

Session TrackingEngine::withDocumentNet(Session session) const {
    if (wordLedger_.sessionID() == session.id) {
        session.netWordChange = wordLedger_.netWordChange();
    }
    return session;
}

std::optional<Session> TrackingEngine::openSessionOnQueue() const {
    std::optional<Session> open = stateMachine_.snapshotSession(dateProvider_->now());
    if (open) {
        open = withDocumentNet(std::move(*open));
    }
    return open;
}

// MARK: Outside reports

bool TrackingEngine::ingestExternalWordCountOnQueue(const ExternalWordCount& report) {
    if (currentAdapter_ && currentAdapter_->capabilities().wordCount) {
        return false;
    }
    // Counts and times from the service are checked before anything is stored. Numbers
    // only in the log: the report's names are the writer's.
    if (!plausibleCount(report.wordCount) ||
        (report.baselineWordCount && !plausibleCount(*report.baselineWordCount))) {
        Log::tracking().error("Dropped an external word count out of range: " +
                              text::fromInteger(report.wordCount));
        return false;
    }
    const double reportedAt = report.reportedAt.secondsSince1970();
    if (!std::isfinite(reportedAt) ||
        report.reportedAt - dateProvider_->now() > kMaximumReportLead) {
        Log::tracking().error("Dropped an external word count dated in the future");
        return false;
    }

    if (!report.focused) {
        if (currentApplication_ && currentApplication_->adapterType == AdapterType::googleDocs &&
            stateMachine_.isSessionOpen()) {
            stateMachine_.handle(
                SessionEvent::frontmostChanged(reportTimeOnQueue(report), std::nullopt, false));
            currentApplication_.reset();
            currentAdapter_.reset();
            publish();
            dispatchChange(true);
        }
        return false;
    }
    if (settings_.trackingMode == TrackingMode::manual) {
        return foldIntoOpenSessionOnQueue(report);
    }
    const FrontmostApplicationInfo synthetic{
        .bundleIdentifier = std::string(AdapterRegistry::googleDocsBundleIdentifier),
        .localizedName = "Google Docs",
        .processIdentifier = 0,
    };
    const std::optional<WritingApplication> application = applicationRecord(synthetic);
    if (!application || !isTrackedWritingApplication(synthetic)) {
        return foldIntoOpenSessionOnQueue(report);
    }
    if (!currentApplication_ || currentApplication_->id != application->id) {
        currentApplication_ = application;
        currentAdapter_ = adapterFor(currentApplication_);
        stateMachine_.handle(
            SessionEvent::frontmostChanged(reportTimeOnQueue(report), application->id, true));
        lastWordCount_.reset();
        if (stateMachine_.isSessionOpen() &&
            !sessionExistsOnQueue(stateMachine_.currentSessionID())) {
            persistOpenSessionOnQueue();
        }
    }
    return applyReportedCountOnQueue(report);
}

bool TrackingEngine::foldIntoOpenSessionOnQueue(const ExternalWordCount& report) {
    if (!stateMachine_.isSessionOpen() ||
        (currentAdapter_ && currentAdapter_->capabilities().wordCount)) {
        return false;
    }
    return applyReportedCountOnQueue(report);
}

bool TrackingEngine::applyReportedCountOnQueue(const ExternalWordCount& report) {
    const ActiveDocumentInfo info = documentInfo(report);
    // The report's document becomes the current one, so the sample, the project count and
    // the snapshot all name the document the report is about.
    adoptDocumentOnQueue(resolveDocumentOnQueue(info));
    if (lastWordCount_ == report.wordCount) {
        return false;
    }
    applyWordCountOnQueue(report.wordCount, info, report.provider, report.baselineWordCount,
                          currentDocument_);
    return true;
}

Date TrackingEngine::reportTimeOnQueue(const ExternalWordCount& report) const {
    if (const std::optional<Session> open = stateMachine_.snapshotSession(dateProvider_->now());
        open && report.reportedAt < open->startedAt) {
        return open->startedAt;
    }
    return report.reportedAt;
}

}  // namespace lexmoor
