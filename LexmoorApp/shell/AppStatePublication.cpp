// The publication of the writer's figures: the own profile in the local community file and,
// signed in, the public identity and the aggregates at the service.
//
// A burst of changes (the engine reports one after every stored sample) publishes once at its
// start and once at the end of the interval that follows, with the figures of that moment;
// what equals the last write or the last confirmed upload is not repeated. One upload is in
// flight at most, and only the newest waits behind it. An upload belongs to the scope it was
// taken in and goes only under that scope's own account, so a switch never sends one
// account's figures with another's token.

#include <QString>
#include <exception>
#include <utility>

#include "community/SocialService.h"
#include "service-client/CommunityAggregateBuilder.h"
#include "shell/AppState.h"
#include "shell/AppStateCommunitySupport.h"

namespace lexmoor::app {

namespace {

// The stored name without surrounding white space and line breaks; "You" when none is left.
std::string publishedDisplayName(const std::optional<std::string>& stored) {
    if (stored) {
        const QString trimmed = QString::fromStdString(*stored).trimmed();
        if (!trimmed.isEmpty()) {
            return trimmed.toStdString();
        }
    }
    return "You";
}

bool signedInAs(const AccountService& service, const std::optional<std::string>& accountKey) {
    const AccountState state = service.state();
    const AccountUser* user = state.user();
    return user != nullptr && accountKey && user->id == *accountKey;
}

}  // namespace

std::optional<PublicIdentity> AppState::currentPublicIdentity() const {
    if (!writerTitle_) {
        return std::nullopt;
    }
    PublicIdentity identity;
    identity.title = writerTitle_->name;
    identity.archetype = std::string(rawValue(writerTitle_->archetype));
    identity.timeOfDay = std::string(rawValue(writerTitle_->timeOfDay));
    identity.symbol = writerTitle_->symbol;
    if (writerDNA_) {
        identity.dnaName = writerDNA_->name;
        identity.seed = writerDNA_->seed;
    }
    return identity;
}

void AppState::syncPublicationScope() {
    if (publicationEpoch_ == scopeEpoch_) {
        return;
    }
    publicationEpoch_ = scopeEpoch_;
    lastWritten_.reset();
    lastConfirmed_.reset();
    waitingUpload_.reset();
}

void AppState::publishCommunityStats() {
    // The start-up container is no one's scope: its file is not the writer's.
    if (isShutDown_ || !hasActivatedDataScope_) {
        return;
    }
    syncPublicationScope();
    if (!settings_.publishStatsEnabled) {
        // The community screen may take the profile out while sharing is off; once it is back
        // on, everything goes out afresh.
        lastWritten_.reset();
        lastConfirmed_.reset();
        publicationWanted_ = false;
        return;
    }
    if (publicationIntervalOpen_) {
        publicationWanted_ = true;
        return;
    }
    publishCommunityStatsNow();
}

void AppState::publishCommunityStatsNow() {
    syncPublicationScope();
    publicationWanted_ = false;
    if (!settings_.publishStatsEnabled) {
        return;
    }
    const std::optional<PublicIdentity> identity = currentPublicIdentity();
    bool wentOut =
        writeLocalProfile(publishedDisplayName(settings_.communityDisplayName), identity);

    const AccountUser* user = accountState_.user();
    if (user != nullptr && dataAccountKey_ && user->id == *dataAccountKey_) {
        // Taken now, so what goes out are the figures of this moment.
        Upload upload{identity, CommunityAggregateBuilder::aggregates(
                                    *container_->statistics(), environment_.dateProvider->now())};
        const bool alreadyGoing = uploadInFlight_ && uploadInFlight_->epoch == scopeEpoch_ &&
                                  uploadInFlight_->upload == upload;
        if (upload != lastConfirmed_ && !alreadyGoing) {
            queueUpload(PendingUpload{std::move(upload), scopeEpoch_, dataAccountKey_});
            wentOut = true;
        }
    }
    if (wentOut) {
        openPublicationInterval();
    }
}

bool AppState::writeLocalProfile(const std::string& displayName,
                                 const std::optional<PublicIdentity>& identity) {
    SocialService& social = *container_->social();
    LocalPublication local{displayName, identity, social.currentPublicStats()};
    // The stamp moves with the clock; only the figures tell whether anything changed.
    local.stats.updatedAt = Date();
    if (local == lastWritten_) {
        return false;
    }
    try {
        social.publishSelf(displayName, identity);
        lastWritten_ = std::move(local);
        Q_EMIT localCommunityWritten();
    } catch (const std::exception&) {
        // The previous file stays as it was (the service logs why); the next publication
        // tries again.
    }
    return true;
}

void AppState::openPublicationInterval() {
    Scheduler& scheduler = *environment_.scheduler;
    if (publicationTimer_ != 0) {
        scheduler.cancel(publicationTimer_);
    }
    publicationTimer_ = scheduler.schedule(kPublicationInterval, [self = QPointer<AppState>(this)] {
        if (!self.isNull() && !self->isShutDown_) {
            self->publicationIntervalEnded();
        }
    });
    // A scheduler that never runs anything gives no interval rather than an endless one.
    publicationIntervalOpen_ = publicationTimer_ != 0;
}

void AppState::publicationIntervalEnded() {
    publicationTimer_ = 0;
    publicationIntervalOpen_ = false;
    // Also when nothing asked: an upload that failed goes again with the figures of now.
    publishCommunityStatsNow();
}

void AppState::queueUpload(PendingUpload pending) {
    if (uploadInFlight_) {
        waitingUpload_ = std::move(pending);
        return;
    }
    startUpload(std::move(pending));
}

void AppState::startUpload(PendingUpload pending) {
    uploadInFlight_ = pending;
    AccountService* service = accountService_.get();
    runCommunityRequest<bool>(
        [service, identity = pending.upload.identity,
         key = pending.accountKey](std::stop_token stop) {
            if (!identity) {
                return true;
            }
            return signedInAs(*service, key) && service->publishIdentity(*identity, stop);
        },
        [this, service, pending](bool identitySent, bool sameScope) {
            if (!sameScope) {
                uploadEnded(pending, false);
                return;
            }
            // Only once the identity's reply came in the same scope, and again only under
            // the scope's own account.
            runCommunityRequest<bool>(
                [service, aggregates = pending.upload.aggregates,
                 key = pending.accountKey](std::stop_token stop) {
                    return signedInAs(*service, key) && service->submitStatistics(aggregates, stop);
                },
                [this, pending, identitySent](bool statisticsSent, bool sameScope) {
                    uploadEnded(pending, sameScope && identitySent && statisticsSent);
                });
        });
}

void AppState::uploadEnded(const PendingUpload& pending, bool confirmed) {
    uploadInFlight_.reset();
    syncPublicationScope();
    if (pending.epoch == scopeEpoch_) {
        if (confirmed) {
            lastConfirmed_ = pending.upload;
        } else if (!publicationIntervalOpen_) {
            // Again at the end of the next interval, while signed in.
            openPublicationInterval();
        }
    }
    if (waitingUpload_) {
        PendingUpload next = std::move(*waitingUpload_);
        waitingUpload_.reset();
        if (next.epoch == scopeEpoch_ && next.upload != lastConfirmed_) {
            startUpload(std::move(next));
        }
    }
}

void AppState::communityAccountStateChanged() {
    const bool signedIn = accountState_.isSignedIn();
    const bool becameSignedIn = signedIn && !wasSignedIn_;
    wasSignedIn_ = signedIn;
    if (!becameSignedIn) {
        return;
    }
    // Posted, so that a scope switch this sign-in brings comes first and the new scope's own
    // figures are the ones that go.
    postToSelf([](AppState& state) {
        state.syncPublicationScope();
        if (state.hasActivatedDataScope_ && state.settings_.publishStatsEnabled) {
            state.publishCommunityStatsNow();
        }
    });
}

void AppState::finishPublicationAtShutdown() {
    if (publicationTimer_ != 0) {
        environment_.scheduler->cancel(publicationTimer_);
        publicationTimer_ = 0;
    }
    publicationIntervalOpen_ = false;
    publicationWanted_ = false;
    waitingUpload_.reset();
    syncPublicationScope();
    if (settings_.publishStatsEnabled) {
        // The figures the interval still held back, and those of the session just ended.
        writeLocalProfile(publishedDisplayName(settings_.communityDisplayName),
                          currentPublicIdentity());
    }
}

}  // namespace lexmoor::app
