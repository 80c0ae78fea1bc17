#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "screens/ScreenModel.h"
#include "services/Backup.h"
#include "services/ExportService.h"
#include "shell/FilePicker.h"

namespace lexmoor::app::settings {

struct DataManagementData {
    // Newest first; empty when the folder cannot be listed.
    std::vector<Backup> backups;
};

// The data card's backups (read on data changes) and its actions. Every action calls one
// service of the current container on the main thread and reports its outcome, success or
// failure, in the state's alert.
class DataManagementModel final : public screens::ScreenModel {
    Q_OBJECT

  public:
    enum class Confirmation { deleteHistory, factoryReset };

    explicit DataManagementModel(AppState& state, QObject* parent = nullptr);

    const DataManagementData& data() const { return data_; }

    // Builds the export, asks where to save it, writes it atomically.
    void exportData(ExportFormat format, FilePicker& picker);
    void createBackup();
    void rebuildAggregates();
    // The confirmed destructive action; after a factory reset the default settings are
    // stored and the onboarding shows again.
    void perform(Confirmation confirmation);

    static QString confirmationTitle(Confirmation confirmation);
    static QString confirmationMessage(Confirmation confirmation);

  protected:
    void load() override;

  private:
    DataManagementData data_;
};

}  // namespace lexmoor::app::settings
