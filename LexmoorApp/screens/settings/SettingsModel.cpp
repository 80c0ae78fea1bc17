#include "screens/settings/SettingsModel.h"

#include "model/LexmoorError.h"

namespace lexmoor::app::settings {

SettingsModel::SettingsModel(AppState& state, QObject* parent) : ScreenModel(state, parent) {}

void SettingsModel::load() {
    try {
        // A negative stored buddy-sprint count counts as none.
        data_.achievements = state().container().reports()->achievements(
            state().settings().effectiveCompletedBuddySprints());
    } catch (const LexmoorError&) {
        // Unreadable figures unlock nothing; the starter palettes stay open.
        data_.achievements.clear();
    }
}

}  // namespace lexmoor::app::settings
