#include "screens/community/CommunityModel.h"

#include <QPointer>
#include <exception>

#include "community/SocialService.h"
#include "shell/ServiceCall.h"

namespace lexmoor::app::screens {

namespace {

bool isHorizontalSpace(QChar character) {
    return character == QLatin1Char('\t') || character.category() == QChar::Separator_Space;
}

}  // namespace

CommunityModel::CommunityModel(AppState& state, QObject* parent)
    : ScreenModel(state, parent), wasSignedIn_(state.accountState().isSignedIn()) {
    // A scope switch publishes the settings too, so one connection covers both.
    connect(&state, &AppState::settingsChanged, this, &CommunityModel::localCommunityChanged);
    connect(&state, &AppState::localCommunityWritten, this, &CommunityModel::localCommunityChanged);
    connect(&state, &AppState::accountStateChanged, this, &CommunityModel::followAccount);
}

CommunityModel::~CommunityModel() = default;

bool CommunityModel::isSignedIn() const {
    return state().accountState().isSignedIn();
}

void CommunityModel::appeared() {
    const std::uint64_t sequence = ++sequence_;
    const QPointer<CommunityModel> self(this);
    // Each step only once the previous answered, and only while this chain is the newest.
    const auto current = [self, sequence] { return !self.isNull() && self->sequence_ == sequence; };
    state().refreshCommunityProfile([self, current] {
        if (!current()) {
            return;
        }
        self->state().loadNotifications([self, current] {
            if (current()) {
                self->state().loadGlobalGoal();
            }
        });
    });
    refreshServiceCards();
}

void CommunityModel::refreshServiceCards() {
    wasSignedIn_ = isSignedIn();
    // The challenges and duo cards exist only while signed in, and load when they appear.
    if (wasSignedIn_) {
        state().refreshChallenges();
        state().refreshDuos();
    }
}

void CommunityModel::followAccount() {
    const bool signedIn = isSignedIn();
    if (signedIn && !wasSignedIn_ && isShown()) {
        refreshServiceCards();
    }
    wasSignedIn_ = signedIn;
}

// --- Bell ---

void CommunityModel::setShowingNotifications(bool showing) {
    showingNotifications_ = showing;
    Q_EMIT showingNotificationsChanged();
}

void CommunityModel::pressBell() {
    setShowingNotifications(true);
    state().markNotificationsRead();
}

// --- Sharing ---

void CommunityModel::enableSharing() {
    state().changeSettings([](UserSettings& settings) { settings.publishStatsEnabled = true; });
    state().publishCommunityStats();
}

void CommunityModel::stopSharing() {
    state().changeSettings([](UserSettings& settings) { settings.publishStatsEnabled = false; });
    if (state().settings().publishStatsEnabled) {
        // The save failed (its text is in the alert) and sharing stays on: the own profile
        // stays too, or the boards would lose the writer until the figures next change.
        return;
    }
    try {
        state().container().social()->removeSelf();
    } catch (const std::exception&) {
        // The file stays as it was (the service logs why); the boards still show the writer.
    }
    Q_EMIT localCommunityChanged();
}

// --- Challenges ---

void CommunityModel::setChallengeJoined(const CommunityChallenge& challenge, bool joined) {
    state().setChallengeJoined(challenge, joined);
}

// --- Duos ---

void CommunityModel::setDuoUsername(const QString& username) {
    if (username == duoUsername_) {
        return;
    }
    duoUsername_ = username;
    Q_EMIT duoUsernameChanged();
}

QString CommunityModel::trimmedUsername(const QString& username) {
    qsizetype start = 0;
    qsizetype end = username.size();
    while (start < end && isHorizontalSpace(username[start])) {
        ++start;
    }
    while (end > start && isHorizontalSpace(username[end - 1])) {
        --end;
    }
    return username.sliced(start, end - start);
}

void CommunityModel::invite() {
    const QString name = trimmedUsername(duoUsername_);
    if (name.isEmpty()) {
        return;
    }
    const QPointer<CommunityModel> self(this);
    state().inviteDuo(name.toStdString(), [self](bool sent) {
        // Only the invitation that went out empties the field; a failure keeps the name.
        if (sent && !self.isNull()) {
            self->setDuoUsername(QString());
        }
    });
}

void CommunityModel::respondDuo(const std::string& id, bool accept) {
    // The updated duo and any error are dropped: the reloaded list shows the service's state.
    callServiceWrite(
        state(), this, AppState::OutgoingWrite::other,
        accept ? "Couldn't accept the duo." : "Couldn't decline the duo.",
        [id, accept](AccountService& service, std::stop_token stop) {
            return service.respondDuo(id, accept, stop);
        },
        [this](const ServiceReply<CommunityDuo>&) { state().refreshDuos(); });
}

void CommunityModel::endDuo(const std::string& id) {
    callServiceWrite(
        state(), this, AppState::OutgoingWrite::other, "Couldn't end the duo.",
        [id](AccountService& service, std::stop_token stop) { return service.endDuo(id, stop); },
        [this](const ServiceReply<CommunityDuo>&) { state().refreshDuos(); });
}

void CommunityModel::openProfile(const std::optional<std::string>& username) {
    state().openProfile(username);
}

}  // namespace lexmoor::app::screens
