// The tracking engine's view of the application in front and of the documents its adapter
// reports.

#include <algorithm>
#include <exception>
#include <span>
#include <string_view>

#include "model/Log.h"
#include "model/Uuid.h"
#include "tracking/AdapterRegistry.h"
#include "tracking/StandingApplicationRow.h"
#include "tracking/TrackingEngine.h"

namespace lexmoor {

namespace {

// Two different values of an identity both sides carry: then they are two documents,
// whatever their names.
bool conflicting(const std::optional<std::string>& a, const std::optional<std::string>& b) {
    return a && b && *a != *b;
}

}  // namespace

void TrackingEngine::handleFrontmostOnQueue(const FrontmostApplicationInfo& info) {
    if (stateMachine_.isSessionOpen()) {
        captureWordCountOnQueue();
    }
    const std::string_view reason = untrackedReason(info);
    const bool tracked = reason.empty();
    // The application's identifier only: what is in front says nothing of the manuscript. The
    // reason tells a writer whose editor is not tracked what to change.
    Log::tracking().debug(
        "Frontmost application " + info.bundleIdentifier.value_or("nil") +
        (tracked ? std::string(" (tracked)") : " (not tracked: " + std::string(reason) + ")"));
    const std::optional<WritingApplication> incoming =
        tracked ? applicationRecord(info) : currentApplication_;
    const std::optional<std::string> previousID = stateMachine_.applicationID();

    currentApplication_ = tracked ? incoming : std::nullopt;
    currentAdapter_ = adapterFor(currentApplication_);

    const Date now = dateProvider_->now();
    if (tracked) {
        if (!previousID || !incoming || incoming->id != *previousID) {
            recordEventOnQueue(ActivityEventType::applicationFocused, now);
        }
    } else if (previousID) {
        recordEventOnQueue(ActivityEventType::applicationUnfocused, now);
    }

    const std::optional<SessionTransition> transition =
        stateMachine_.handle(SessionEvent::frontmostChanged(
            dateProvider_->now(),
            incoming ? std::optional<std::string>(incoming->id) : std::nullopt, tracked));
    bool dataChanged = transition && transition->to == SessionState::ended;

    if (tracked) {
        if (stateMachine_.isSessionOpen() &&
            !sessionExistsOnQueue(stateMachine_.currentSessionID())) {
            persistOpenSessionOnQueue();
            dataChanged = true;
        }
        const std::optional<ActiveDocumentInfo> document = refreshDocumentOnQueue();
        if (sampleWordCountOnQueue(document, true)) {
            dataChanged = true;
        }
    }
    publish();
    dispatchChange(dataChanged);
}

bool TrackingEngine::isTrackedWritingApplication(const FrontmostApplicationInfo& info) const {
    return untrackedReason(info).empty();
}

std::string_view TrackingEngine::untrackedReason(const FrontmostApplicationInfo& info) const {
    if (!info.bundleIdentifier) {
        return "no application id";
    }
    if (!ownBundleIdentifier_.empty() && *info.bundleIdentifier == ownBundleIdentifier_) {
        return "this application";
    }
    const WritingApplication* known = knownApplication(info);
    if (known == nullptr) {
        return "not among the added applications";
    }
    if (!known->enabled) {
        return "switched off";
    }
    if (!settings_.startTrackingAtLaunch && !stateMachine_.isSessionOpen() &&
        settings_.trackingMode != TrackingMode::manual) {
        return "tracking starts with a session";
    }
    if (settings_.trackingMode == TrackingMode::automatic) {
        return {};
    }
    const auto& selected = settings_.selectedApplicationIDs;
    if (selected.empty() ||
        std::find(selected.begin(), selected.end(), known->id) != selected.end()) {
        return {};
    }
    return "not selected";
}

const WritingApplication* TrackingEngine::knownApplication(
    const FrontmostApplicationInfo& info) const {
    // The lists that add editors take up the row the same rule gives, over the same order.
    return standingApplicationRow(applications_, info.bundleIdentifier.value_or(std::string()),
                                  info.formerBundleIdentifier
                                      ? std::span(&*info.formerBundleIdentifier, 1)
                                      : std::span<const std::string>());
}

std::optional<WritingApplication> TrackingEngine::applicationRecord(
    const FrontmostApplicationInfo& info) {
    if (!info.bundleIdentifier) {
        return std::nullopt;
    }
    const std::string& bundleIdentifier = *info.bundleIdentifier;
    const auto byBundle = [&](const WritingApplication& application) {
        return application.bundleIdentifier == bundleIdentifier;
    };
    // A row stored under the former id is this application: matched, never duplicated, and
    // left as it was stored.
    if (const WritingApplication* known = knownApplication(info)) {
        return *known;
    }
    WritingApplication record{
        .id = makeUUIDString(),
        .bundleIdentifier = bundleIdentifier,
        .displayName = info.localizedName,
        .iconReference = std::nullopt,
        .adapterType = AdapterRegistry::defaultAdapterType(bundleIdentifier),
        .category = ApplicationCategory::writing,
        .enabled = true,
        .automaticTrackingEnabled = true,
        .configuration = {},
        .createdAt = dateProvider_->now(),
        .updatedAt = dateProvider_->now(),
    };
    try {
        applicationRepository_.upsert(record);
    } catch (const LexmoorError& error) {
        storeFailures_.report("record a writing application", error);
    }
    try {
        applications_ = applicationRepository_.all();
    } catch (const LexmoorError& error) {
        storeFailures_.report("read the writing applications", error);
    }
    // The stored row wins: it carries the id of a row that already had this bundle.
    if (const auto stored = std::find_if(applications_.begin(), applications_.end(), byBundle);
        stored != applications_.end()) {
        return *stored;
    }
    return record;
}

std::unique_ptr<WritingApplicationAdapter> TrackingEngine::adapterFor(
    const std::optional<WritingApplication>& application) const {
    if (!application) {
        return nullptr;
    }
    return registry_->adapter(application->bundleIdentifier, application->adapterType);
}

void TrackingEngine::resolveFrontmostAdapterOnQueue() {
    const std::optional<FrontmostApplicationInfo> front = frontmostMonitor_->current();
    currentApplication_ =
        front && isTrackedWritingApplication(*front) ? applicationRecord(*front) : std::nullopt;
    currentAdapter_ = adapterFor(currentApplication_);
}

std::optional<ActiveDocumentInfo> TrackingEngine::refreshDocumentOnQueue() {
    std::optional<ActiveDocumentInfo> info;
    if (currentAdapter_ && currentAdapter_->capabilities().activeDocument) {
        info = readActiveDocumentOnQueue();
    }
    if (!info) {
        applyFallbackProjectOnQueue();
        return std::nullopt;
    }
    adoptDocumentOnQueue(resolveDocumentOnQueue(*info));
    return info;
}

void TrackingEngine::adoptDocumentOnQueue(const Document& document) {
    if (!currentDocument_ || currentDocument_->id != document.id) {
        const Date now = dateProvider_->now();
        currentDocument_ = document;
        lastWordCount_.reset();
        stateMachine_.setDocumentID(document.id);
        recordEventOnQueue(ActivityEventType::documentChanged, now);
        try {
            documentRepository_.touch(document.id, dateProvider_->now());
        } catch (const LexmoorError& error) {
            storeFailures_.report("mark a document as seen", error);
        }
    }
    if (!stateMachine_.isManualSession()) {
        stateMachine_.setProjectID(document.projectID ? document.projectID
                                                      : settings_.currentProjectID);
    }
}

bool TrackingEngine::describesCurrentDocument(const ActiveDocumentInfo& info) const {
    if (!currentDocument_) {
        return false;
    }
    if (info.stableIdentifier && currentDocument_->stableIdentifier) {
        return *info.stableIdentifier == *currentDocument_->stableIdentifier;
    }
    if (info.filePath && currentDocument_->filePath) {
        return *info.filePath == *currentDocument_->filePath;
    }
    return info.displayName == currentDocument_->displayName;
}

void TrackingEngine::applyFallbackProjectOnQueue() {
    if (stateMachine_.isSessionOpen() && !stateMachine_.isManualSession() &&
        settings_.currentProjectID) {
        stateMachine_.setProjectID(settings_.currentProjectID);
    }
}

Document TrackingEngine::resolveDocumentOnQueue(const ActiveDocumentInfo& info) {
    const std::optional<std::string> applicationID =
        currentApplication_ ? std::optional<std::string>(currentApplication_->id) : std::nullopt;

    // A failed lookup counts as nothing found.
    const auto lookup = [this](auto&& find) -> std::optional<Document> {
        try {
            return find();
        } catch (const LexmoorError& error) {
            storeFailures_.report("look up a document", error);
            return std::nullopt;
        }
    };
    std::optional<Document> found;
    if (info.stableIdentifier) {
        found = lookup(
            [&] { return documentRepository_.findByStableIdentifier(*info.stableIdentifier); });
    }
    if (!found && info.filePath) {
        found = lookup([&] { return documentRepository_.findByFilePath(*info.filePath); });
    }
    if (!found) {
        // A name alone is a weak identity: same-named files in two folders, or two untitled
        // online documents, stay two documents.
        std::optional<Document> named = lookup(
            [&] { return documentRepository_.findByDisplayName(info.displayName, applicationID); });
        if (named && !conflicting(named->filePath, info.filePath) &&
            !conflicting(named->stableIdentifier, info.stableIdentifier)) {
            found = std::move(named);
        }
    }

    std::optional<std::string> proposed;
    if (projectResolver_) {
        const std::optional<std::string> path =
            info.filePath ? info.filePath : info.stableIdentifier;
        try {
            proposed = projectResolver_->resolveProjectID(path, info.displayName, applicationID);
        } catch (const std::exception&) {
            Log::tracking().error("The project resolver failed for a document");
        }
    }
    if (!proposed) {
        proposed = settings_.currentProjectID;
    }

    if (!found) {
        Document document{
            .id = makeUUIDString(),
            .projectID = proposed,
            .applicationID = applicationID,
            .displayName = info.displayName,
            .stableIdentifier = info.stableIdentifier,
            .filePath = info.filePath,
            .createdAt = dateProvider_->now(),
            .lastSeenAt = dateProvider_->now(),
        };
        try {
            documentRepository_.insert(document);
        } catch (const LexmoorError& error) {
            storeFailures_.report("record a document", error);
        }
        return document;
    }
    Document document = std::move(*found);
    document.lastSeenAt = dateProvider_->now();
    document.displayName = info.displayName;
    if (!document.filePath) {
        document.filePath = info.filePath;
    }
    if (!document.stableIdentifier) {
        document.stableIdentifier = info.stableIdentifier;
    }
    if (!document.projectID) {
        document.projectID = proposed;
    }
    try {
        documentRepository_.update(document);
    } catch (const LexmoorError& error) {
        storeFailures_.report("update a document", error);
    }
    return document;
}

bool TrackingEngine::sessionExistsOnQueue(const std::optional<std::string>& id) {
    if (!id || id->empty()) {
        return false;
    }
    try {
        return sessionRepository_.find(*id).has_value();
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace lexmoor
