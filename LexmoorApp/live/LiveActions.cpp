#include "live/LiveActions.h"

#include <algorithm>

#include "shell/AppState.h"
#include "shell/QuitApplication.h"
#include "shell/SidebarSection.h"

namespace lexmoor::app {

bool LiveActions::controlsAvailable() const {
    return state_.accountLoaded() && state_.accountState().isSignedIn();
}

void LiveActions::openDashboard() {
    DashboardHost& host = state_.dashboardHost();
    host.open();
    host.raise();
}

void LiveActions::openSettings() {
    DashboardHost& host = state_.dashboardHost();
    host.open();
    state_.setSelectedSection(SidebarSection::settings);
    host.raise();
}

void LiveActions::quit() {
    quitApplication();
}

void LiveActions::openUpdate() {
    state_.openUpdate();
}

void LiveActions::startSession() {
    const UserSettings& settings = state_.settings();
    state_.container().trackingEngine()->startManualSession(
        settings.currentProjectID, settings.defaultSessionType, std::nullopt);
    state_.refresh();
}

void LiveActions::pauseSession() {
    state_.container().trackingEngine()->pauseSession();
    state_.refresh();
}

void LiveActions::resumeSession() {
    state_.container().trackingEngine()->resumeSession();
    state_.refresh();
}

void LiveActions::stopSession() {
    AppContainer& container = state_.container();
    container.trackingEngine()->stopSession();
    container.notifications()->evaluateGoals(*container.statistics());
    state_.refresh();
}

void LiveActions::startSprint(int minutes) {
    const UserSettings& settings = state_.settings();
    (void)state_.container().sprints()->start(static_cast<double>(std::max(minutes, 1)) * 60,
                                              std::nullopt, settings.currentProjectID,
                                              settings.defaultSessionType);
    state_.refresh();
}

void LiveActions::finishSprint() {
    state_.container().sprints()->finish();
    state_.refresh();
}

void LiveActions::cancelSprint() {
    state_.container().sprints()->cancel();
    state_.refresh();
}

void LiveActions::chooseSessionType(SessionType type) {
    state_.changeSettings([type](UserSettings& settings) { settings.defaultSessionType = type; });
}

}  // namespace lexmoor::app
