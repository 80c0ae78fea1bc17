// The settings path shared by every control that changes a setting.

#include <optional>

#include "shell/AppState.h"

namespace lexmoor::app {

void AppState::changeSettings(const std::function<void(UserSettings&)>& change) {
    UserSettings changed = settings_;
    change(changed);
    const std::optional<LexmoorError> error = container_->saveSettings(changed);
    // The container keeps the stored record when the save fails, so the control shows what
    // is really stored either way.
    publish(settings_, container_->settings(), &AppState::settingsChanged);
    if (error) {
        setAlertMessage(error->errorDescription());
        return;
    }
    refreshPermissions();
    configureGlobalHotkey();
    publishCommunityStats();
    refresh();
}

}  // namespace lexmoor::app
