#pragma once

#include <optional>
#include <string>

#include "screens/ScreenModel.h"

namespace lexmoor::app::settings {

struct PrivacyData {
    // The current scope's database file in its standard form; none on temporary storage.
    std::optional<std::string> databasePath;
};

// The privacy page's one variable: where the current scope's database lives, read by its
// loads (a new scope publishes a new data version), never while drawing. Its shortcuts lead
// to the settings page, which holds the permission center and the export and backup controls.
class PrivacyModel final : public screens::ScreenModel {
    Q_OBJECT

  public:
    explicit PrivacyModel(AppState& state, QObject* parent = nullptr);

    const PrivacyData& data() const { return data_; }

    void openSettingsPage();
    // Only where the desktop has such a page; elsewhere the link is hidden.
    bool canOpenPrivacySettings() const;
    void openPrivacySettings();

  protected:
    void load() override;

  private:
    PrivacyData data_;
};

}  // namespace lexmoor::app::settings
