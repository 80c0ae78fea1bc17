// Google Docs in the application state: when the service's reports are polled, how a new
// report reaches the engine, and the application row the engine records them under.

#include <QPointer>
#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "community/ISO8601.h"
#include "community/WebURL.h"
#include "model/Log.h"
#include "model/Uuid.h"
#include "service-client/APIError.h"
#include "service-client/ServiceAddress.h"
#include "shell/AppState.h"
#include "shell/AppStateCommunitySupport.h"
#include "shell/GoogleDocsApplication.h"
#include "tracking/ExternalWordCount.h"

namespace lexmoor::app {

namespace {

constexpr double kGoogleDocsPollInterval = 2;
constexpr double kGoogleDocsPauseRepoll = 4;
constexpr std::string_view kGoogleDocsProvider = "google-docs";
// A disconnected row is switched off, so nothing tracks it, and marked, so no list offers it.
// The writer's own "off" is noted beside the mark, to be given back on reconnecting; no note
// reads as "on", which every row marked by earlier versions was.
constexpr std::string_view kDisconnectedKey = "disconnected";
constexpr std::string_view kMarkValue = "true";
constexpr std::string_view kSwitchedOffByWriterKey = "switchedOffByWriter";

bool isMarked(const WritingApplication& application, std::string_view key) {
    const auto found = application.configuration.find(std::string(key));
    return found != application.configuration.end() && found->second == kMarkValue;
}

// Oldest report first. A text that does not read as a time sorts after every one that does,
// among its kind by text, so the order stays strict and weak.
bool reportedEarlier(const std::pair<std::optional<Date>, const GoogleDocsDocument*>& a,
                     const std::pair<std::optional<Date>, const GoogleDocsDocument*>& b) {
    if (a.first && b.first) {
        return *a.first < *b.first;
    }
    if (a.first.has_value() != b.first.has_value()) {
        return a.first.has_value();
    }
    return *a.second->reportedAt < *b.second->reportedAt;
}

}  // namespace

// --- Triggers ---

void AppState::startGoogleDocsPolling() {
    loadGoogleDocsDocuments();
    updateGoogleDocsLoop();
}

// The two-second loop runs only while a signed-in writer has documents connected, so an app
// without them wakes for nothing.
void AppState::updateGoogleDocsLoop() {
    const bool wanted = !isShutDown_ && googleDocsConnected_ && accountState_.isSignedIn();
    if (wanted && googleDocsTick_ == 0) {
        scheduleGoogleDocsTick();
    } else if (!wanted && googleDocsTick_ != 0) {
        environment_.scheduler->cancel(googleDocsTick_);
        googleDocsTick_ = 0;
    }
}

void AppState::scheduleGoogleDocsTick() {
    googleDocsTick_ = environment_.scheduler->schedule(
        kGoogleDocsPollInterval, [self = QPointer<AppState>(this)] {
            if (self.isNull() || self->isShutDown_) {
                return;
            }
            self->googleDocsTick_ = 0;
            if (self->googleDocsConnected_ && self->accountState_.isSignedIn() &&
                self->isBrowserFrontmost()) {
                self->loadGoogleDocsDocuments();
            }
            self->updateGoogleDocsLoop();
        });
}

bool AppState::isBrowserFrontmost() const {
    const std::optional<FrontmostApplicationInfo> front = environment_.frontmostMonitor->current();
    return front && front->bundleIdentifier &&
           AdapterRegistry::defaultAdapterType(*front->bundleIdentifier) == AdapterType::browser;
}

void AppState::pollIfBrowserFrontmost() {
    if (accountState_.isSignedIn() && isBrowserFrontmost()) {
        loadGoogleDocsDocuments();
    }
}

void AppState::pollIntegrationsAfterPause() {
    if (!accountState_.isSignedIn()) {
        return;
    }
    pollIfBrowserFrontmost();
    // The add-on reports a moment after the typing stops, so look once more a little later.
    environment_.scheduler->schedule(kGoogleDocsPauseRepoll, [self = QPointer<AppState>(this)] {
        if (!self.isNull() && !self->isShutDown_) {
            self->pollIfBrowserFrontmost();
        }
    });
}

void AppState::wireGoogleDocsTriggers(TrackingEngine& engine) {
    const QPointer<AppState> self(this);
    engine.setOnInputPaused([self] {
        if (!self.isNull()) {
            self->postToSelf([](AppState& state) { state.pollIntegrationsAfterPause(); });
        }
    });
    engine.setOnMaxSampleInterval([self] {
        if (!self.isNull()) {
            self->postToSelf([](AppState& state) { state.pollIfBrowserFrontmost(); });
        }
    });
}

// --- One poll ---

void AppState::resetGoogleDocs() {
    publish(googleDocsDocuments_, {}, &AppState::googleDocsDocumentsChanged);
    googleDocsSeeded_ = false;
    googleDocsLastSeen_.clear();
    googleDocsConnected_ = false;
    googleDocsBaselineFloor_.reset();
    updateGoogleDocsLoop();
}

void AppState::loadGoogleDocsDocuments() {
    if (!accountState_.isSignedIn()) {
        resetGoogleDocs();
        return;
    }
    // A reply from before a scope switch holds the old account's reports: dropped, so the new
    // account's first poll still only records what it finds.
    runRequest<std::optional<std::vector<GoogleDocsDocument>>>(
        [service = accountService_.get()](
            std::stop_token stop) -> std::optional<std::vector<GoogleDocsDocument>> {
            try {
                return service->googleDocsDocuments(stop);
            } catch (const std::exception&) {
                return std::nullopt;
            }
        },
        [this](std::optional<std::vector<GoogleDocsDocument>> documents) {
            if (documents) {
                applyGoogleDocsDocuments(std::move(*documents));
            }
        },
        ReplyScope::startingScope);
}

void AppState::applyGoogleDocsDocuments(std::vector<GoogleDocsDocument> documents) {
    if (documents != googleDocsDocuments_) {
        publish(googleDocsDocuments_, std::move(documents), &AppState::googleDocsDocumentsChanged);
    }
    if (!googleDocsBaselineFloor_) {
        googleDocsBaselineFloor_ = environment_.dateProvider->now();
    }
    syncGoogleDocsApplication(!googleDocsDocuments_.empty());
    ingestGoogleDocsReports(googleDocsDocuments_);
}

// One row, kept for good: sessions and documents name it, so deleting it would strip them of
// their application and refuse an open session's next checkpoint. Disconnected, it is
// switched off and marked with the writer's own switch; connected again, it gets that switch
// back, so a row the writer switched off stays off.
void AppState::syncGoogleDocsApplication(bool connected) {
    googleDocsConnected_ = connected;
    updateGoogleDocsLoop();
    const WritingApplicationRepository& repository = container_->applicationRepository();
    const std::string bundleIdentifier(AdapterRegistry::googleDocsBundleIdentifier);
    std::optional<WritingApplication> stored;
    try {
        stored = repository.findByBundleIdentifier(bundleIdentifier);
    } catch (const LexmoorError& error) {
        // Read as absent: an insert then fails on the stored row and is logged below.
        Log::app().error("the Google Docs application could not be read: " +
                         error.errorDescription());
    }
    const Date now = environment_.dateProvider->now();
    std::optional<WritingApplication> changed;
    bool inserted = false;
    if (connected && !stored) {
        changed = WritingApplication{
            .id = makeUUIDString(),
            .bundleIdentifier = bundleIdentifier,
            .displayName = "Google Docs",
            .iconReference = std::nullopt,
            .adapterType = AdapterType::googleDocs,
            .category = ApplicationCategory::writing,
            .enabled = true,
            .automaticTrackingEnabled = true,
            .configuration = {},
            .createdAt = now,
            .updatedAt = now,
        };
        inserted = true;
    } else if (connected && isMarked(*stored, kDisconnectedKey)) {
        changed = *stored;
        changed->enabled = !isMarked(*stored, kSwitchedOffByWriterKey);
        changed->configuration.erase(std::string(kDisconnectedKey));
        changed->configuration.erase(std::string(kSwitchedOffByWriterKey));
    } else if (!connected && stored && !isMarked(*stored, kDisconnectedKey)) {
        changed = *stored;
        if (!stored->enabled) {
            changed->configuration[std::string(kSwitchedOffByWriterKey)] = kMarkValue;
        }
        changed->enabled = false;
        changed->configuration[std::string(kDisconnectedKey)] = kMarkValue;
    }
    if (!changed) {
        return;
    }
    try {
        if (inserted) {
            repository.insert(*changed);
        } else {
            changed->updatedAt = now;
            repository.update(*changed);
        }
    } catch (const LexmoorError& error) {
        Log::app().error("the Google Docs application could not be stored: " +
                         error.errorDescription());
    }
    container_->trackingEngine()->reloadApplications();
}

void AppState::ingestGoogleDocsReports(const std::vector<GoogleDocsDocument>& documents) {
    if (!googleDocsSeeded_) {
        // What existed before this account was first seen is never counted.
        for (const GoogleDocsDocument& document : documents) {
            if (document.reportedAt) {
                googleDocsLastSeen_[document.documentID] = *document.reportedAt;
            }
        }
        googleDocsSeeded_ = true;
        return;
    }
    std::vector<std::pair<std::optional<Date>, const GoogleDocsDocument*>> fresh;
    for (const GoogleDocsDocument& document : documents) {
        if (!document.reportedAt) {
            continue;
        }
        const auto seen = googleDocsLastSeen_.find(document.documentID);
        if (seen == googleDocsLastSeen_.end() || seen->second != *document.reportedAt) {
            fresh.emplace_back(ISO8601::date(*document.reportedAt), &document);
        }
    }
    // By instant, not by text: "10:00:00.5Z" is later than "10:00:00Z", and offsets count.
    std::stable_sort(fresh.begin(), fresh.end(), reportedEarlier);

    TrackingEngine& engine = *container_->trackingEngine();
    for (const auto& [instant, document] : fresh) {
        googleDocsLastSeen_[document->documentID] = *document->reportedAt;
        // Focused with no words is a document just opened, or one not counted yet.
        if (document->wordCount <= 0 && document->focused) {
            continue;
        }
        engine.ingestExternalWordCount(ExternalWordCount{
            .provider = std::string(kGoogleDocsProvider),
            .documentID = document->documentID,
            .displayName = document->name,
            .wordCount = document->wordCount,
            .reportedAt = environment_.dateProvider->now(),
            .focused = document->focused,
            .baselineWordCount = document->sessionBaseline(googleDocsBaselineFloor_),
        });
    }
}

bool isDisconnectedGoogleDocs(const WritingApplication& application) {
    return application.adapterType == AdapterType::googleDocs &&
           isMarked(application, kDisconnectedKey);
}

// --- Pairing ---

void AppState::requestGoogleDocsPairing() {
    if (!accountState_.isSignedIn()) {
        publish(googleDocsPairingCode_, std::optional<std::string>(),
                &AppState::googleDocsPairingCodeChanged);
        return;
    }
    runRequest<std::optional<std::string>>(
        [service = accountService_.get()](std::stop_token stop) -> std::optional<std::string> {
            try {
                return service->requestGoogleDocsPairing(stop).code;
            } catch (const std::exception&) {
                return std::nullopt;
            }
        },
        [this](std::optional<std::string> code) {
            publish(googleDocsPairingCode_, std::move(code),
                    &AppState::googleDocsPairingCodeChanged);
        },
        ReplyScope::startingScope);
}

void AppState::disconnectGoogleDocs() {
    // The reply is the failure's text, none when the service let go of the connection.
    const std::uint64_t write = beginWrite(OutgoingWrite::other);
    runCommunityRequest<std::optional<std::string>>(
        [service = accountService_.get()](std::stop_token stop) -> std::optional<std::string> {
            constexpr std::string_view kFailed = "Google Docs could not be disconnected.";
            try {
                service->disconnectGoogleDocs(stop);
                return std::nullopt;
            } catch (const APIError& error) {
                return error.message.empty() ? std::string(kFailed)
                                             : std::string(kFailed) + " " + error.message;
            } catch (const std::exception&) {
                return std::string(kFailed);
            }
        },
        [this, write](std::optional<std::string> failure, bool sameScope) {
            if (sameScope && failure) {
                // The service still holds the pairing and would report again at the next
                // poll: forgetting it here would only look like a disconnect.
                setAlertMessage(failure);
            } else if (sameScope) {
                resetGoogleDocs();
                publish(googleDocsPairingCode_, std::optional<std::string>(),
                        &AppState::googleDocsPairingCodeChanged);
                syncGoogleDocsApplication(false);
            }
            endWrite(write, failure);
        });
}

std::optional<std::string> AppState::googleDocsSetupAddress() const {
    const std::optional<address::URLParts> page =
        address::resolve(environment_.configuration.apiBaseURL, "/google-docs");
    return page ? webURL(page->url) : std::nullopt;
}

bool AppState::openGoogleDocsSetup() {
    const std::optional<std::string> url = googleDocsSetupAddress();
    if (!url) {
        return false;
    }
    // As the sign-in page: whether the browser started may be known only later.
    const std::uint64_t press = ++googleDocsSetupOpens_;
    auto startedNow = std::make_shared<std::optional<bool>>();
    environment_.urlOpener->openReporting(
        *url, [self = QPointer<AppState>(this), press, startedNow](bool started) {
            *startedNow = started;
            if (self.isNull() || self->googleDocsSetupOpens_ != press) {
                return;
            }
            if (!started) {
                Log::app().notice(
                    "The browser could not be started for the Google Docs set-up "
                    "page");
            }
            self->publish(self->googleDocsSetupOpenFailed_, !started,
                          &AppState::googleDocsSetupOpenFailedChanged);
        });
    return startedNow->value_or(true);
}

}  // namespace lexmoor::app
