#include "screens/settings/DataManagementModel.h"

#include <QSaveFile>
#include <QString>

#include "model/LexmoorError.h"
#include "model/NumberText.h"
#include "services/BackupService.h"
#include "services/DataManagementService.h"

namespace lexmoor::app::settings {

namespace {

std::string fileName(const std::filesystem::path& path) {
    return path.filename().string();
}

// The services throw LexmoorError; a file-system error may pass through as it is.
std::string describe(const std::exception& error) {
    if (const auto* known = dynamic_cast<const LexmoorError*>(&error)) {
        return known->errorDescription();
    }
    return error.what();
}

}  // namespace

DataManagementModel::DataManagementModel(AppState& state, QObject* parent)
    : ScreenModel(state, parent) {}

void DataManagementModel::load() {
    try {
        data_.backups = state().container().backup()->listBackups();
    } catch (const std::exception&) {
        data_.backups.clear();
    }
}

void DataManagementModel::exportData(ExportFormat format, FilePicker& picker) {
    ExportResult result;
    try {
        result = state().container().export_()->export_(ExportScope::all, format);
    } catch (const std::exception& error) {
        state().setAlertMessage(describe(error));
        return;
    }
    const std::optional<std::filesystem::path> target =
        picker.chooseSaveLocation(QString::fromStdString(result.suggestedFileName));
    if (!target || target->empty()) {
        return;
    }
    // Written beside the target and renamed over it: a failed write leaves what was there.
    QSaveFile file(QString::fromStdString(target->string()));
    const auto size = static_cast<qint64>(result.data.size());
    if (!file.open(QIODevice::WriteOnly) || file.write(result.data.data(), size) != size ||
        !file.commit()) {
        state().setAlertMessage(QStringLiteral("The export could not be written: %1")
                                    .arg(file.errorString())
                                    .toStdString());
        return;
    }
    state().setAlertMessage("Exported to " + fileName(*target) + ".");
}

void DataManagementModel::createBackup() {
    try {
        const std::filesystem::path backup =
            state().container().backup()->createBackup(BackupService::kManualLabel);
        state().setAlertMessage("Backup created: " + fileName(backup));
    } catch (const std::exception& error) {
        state().setAlertMessage(describe(error));
        return;
    }
    state().refresh();
}

void DataManagementModel::rebuildAggregates() {
    const std::int64_t count = state().container().dataManagement()->rebuildAggregates();
    state().setAlertMessage("Rebuilt " + text::fromInteger(count) +
                            " daily aggregates from session records.");
    state().refresh();
}

void DataManagementModel::perform(Confirmation confirmation) {
    DataManagementService& service = *state().container().dataManagement();
    std::filesystem::path backup;
    try {
        backup = confirmation == Confirmation::deleteHistory ? service.deleteSessionHistory()
                                                             : service.factoryReset();
    } catch (const std::exception& error) {
        state().setAlertMessage(describe(error));
        return;
    }
    if (confirmation == Confirmation::deleteHistory) {
        state().setAlertMessage("Session history deleted. Backup: " + fileName(backup));
        state().refresh();
        return;
    }
    state().setAlertMessage("Factory reset complete. Backup: " + fileName(backup));
    state().changeSettings([](UserSettings& settings) {
        settings = UserSettings::defaultSettings();
        settings.onboardingCompleted = false;
    });
    state().presentOnboarding();
    state().refresh();
}

QString DataManagementModel::confirmationTitle(Confirmation confirmation) {
    return confirmation == Confirmation::deleteHistory
               ? QStringLiteral("Delete all session history?")
               : QStringLiteral("Factory reset?");
}

QString DataManagementModel::confirmationMessage(Confirmation confirmation) {
    return confirmation == Confirmation::deleteHistory
               ? QStringLiteral(
                     "All sessions, events, and word-count snapshots will be removed. "
                     "A backup is created first.")
               : QStringLiteral(
                     "All projects, sessions, goals, applications, and settings will "
                     "be removed. A backup is created first.");
}

}  // namespace lexmoor::app::settings
