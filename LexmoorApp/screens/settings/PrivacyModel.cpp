#include "screens/settings/PrivacyModel.h"

#include <QDir>
#include <QUrl>

namespace lexmoor::app::settings {

PrivacyModel::PrivacyModel(AppState& state, QObject* parent) : ScreenModel(state, parent) {}

void PrivacyModel::openSettingsPage() {
    state().setSelectedSection(SidebarSection::settings);
}

bool PrivacyModel::canOpenPrivacySettings() const {
    const auto& provider = state().permissionProvider();
    return provider && provider->canOpenPrivacySettings();
}

void PrivacyModel::openPrivacySettings() {
    if (canOpenPrivacySettings()) {
        state().permissionProvider()->openPrivacySettings();
    }
}

void PrivacyModel::load() {
    PrivacyData data;
    if (const auto& database = state().container().database()) {
        if (const std::optional<std::string> path = database->filePath(); path && !path->empty()) {
            // Through a file URL, as the file manager names it.
            const QString local = QUrl::fromLocalFile(QString::fromStdString(*path)).toLocalFile();
            data.databasePath = QDir::cleanPath(local).toStdString();
        }
    }
    data_ = std::move(data);
}

}  // namespace lexmoor::app::settings
