// Requests to move the writer somewhere or to change what is tracked: the shown section, author
// pages (also from quorvane links), the current project and the end of the onboarding.

#include <QByteArray>
#include <QString>
#include <utility>

#include "model/Log.h"
#include "shell/AppState.h"

namespace lexmoor::app {

void AppState::openProfile(const std::optional<std::string>& username) {
    if (!username || username->empty()) {
        return;
    }
    invalidateAuthorPosts(*username);
    publish(viewedAuthorUsername_, username, &AppState::viewedAuthorUsernameChanged);
    (void)showDashboard();
}

void AppState::closeAuthorPage() {
    publish(viewedAuthorUsername_, std::optional<std::string>(),
            &AppState::viewedAuthorUsernameChanged);
}

void AppState::setSelectedSection(SidebarSection section) {
    publish(selectedSection_, section, &AppState::selectedSectionChanged);
}

void AppState::setSelectedProjectID(const std::optional<std::string>& projectID) {
    publish(selectedProjectID_, projectID, &AppState::selectedProjectIDChanged);
}

void AppState::handleDeepLink(const QUrl& url) {
    if (url.scheme().compare(QStringLiteral("quorvane"), Qt::CaseInsensitive) != 0) {
        return;
    }
    const QString host = url.host();
    if (host.compare(QStringLiteral("u"), Qt::CaseInsensitive) != 0 &&
        host.compare(QStringLiteral("user"), Qt::CaseInsensitive) != 0) {
        return;
    }
    // Split while still encoded, so an escaped "/" stays inside its piece.
    const QByteArray path = url.path(QUrl::FullyEncoded).toUtf8();
    for (const QByteArray& piece : path.split('/')) {
        if (!piece.isEmpty()) {
            openProfile(QUrl::fromPercentEncoding(piece).toStdString());
            return;
        }
    }
}

void AppState::setCurrentProject(const std::optional<std::string>& projectID) {
    container_->trackingEngine()->setCurrentProject(projectID);
    applySettingsChange([&](UserSettings& settings) { settings.currentProjectID = projectID; });
    refreshPermissions();
    configureGlobalHotkey();
    refresh();
}

std::optional<Project> AppState::currentProject() const {
    std::optional<std::string> id = tracking_->snapshot().currentProjectID;
    if (!id) {
        id = settings_.currentProjectID;
    }
    if (!id) {
        return std::nullopt;
    }
    try {
        return container_->projects()->project(*id);
    } catch (const LexmoorError& error) {
        Log::app().error("the current project could not be read: " + error.errorDescription());
        return std::nullopt;
    }
}

void AppState::completeOnboarding() {
    applySettingsChange([](UserSettings& settings) { settings.onboardingCompleted = true; });
    refreshPermissions();
    configureGlobalHotkey();
    refresh();
    container_->notifications()->requestAuthorizationIfNeeded();
    publish(isOnboardingPresented_, false, &AppState::isOnboardingPresentedChanged);
}

void AppState::presentOnboarding() {
    publish(isOnboardingPresented_, true, &AppState::isOnboardingPresentedChanged);
}

void AppState::applySettingsChange(const std::function<void(UserSettings&)>& change) {
    UserSettings changed = settings_;
    change(changed);
    if (const std::optional<LexmoorError> error = container_->saveSettings(changed)) {
        setAlertMessage(error->errorDescription());
    }
    publish(settings_, container_->settings(), &AppState::settingsChanged);
}

}  // namespace lexmoor::app
