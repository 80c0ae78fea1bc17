#pragma once

#include <vector>

#include "screens/ScreenModel.h"
#include "services/Achievement.h"

namespace lexmoor::app::settings {

// What the settings page reads beyond the settings record: the achievements behind the
// writer-card palette locks (lifetime figures, so read in a load, never while painting).
struct SettingsData {
    std::vector<Achievement> achievements;
};

class SettingsModel final : public screens::ScreenModel {
    Q_OBJECT

  public:
    explicit SettingsModel(AppState& state, QObject* parent = nullptr);

    const SettingsData& data() const { return data_; }

  protected:
    void load() override;

  private:
    SettingsData data_;
};

}  // namespace lexmoor::app::settings
