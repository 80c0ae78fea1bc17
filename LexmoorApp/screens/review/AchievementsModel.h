#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/CardPalette.h"
#include "screens/ScreenModel.h"
#include "services/Achievement.h"

namespace lexmoor::app::screens {

struct AchievementCardData {
    Achievement achievement;
    // currentValue over threshold within 0...1; 0 without a positive threshold.
    double progress = 0;
    std::string progressText;
    std::optional<std::string> remainingText;
    // The writer-card palette this achievement unlocks, if any.
    std::optional<CardPalette> palette;
};

struct AchievementsData {
    std::vector<AchievementCardData> cards;
    std::int64_t unlocked = 0;
    // The count the service was asked with.
    std::int64_t syncedSprints = 0;
};

// The synced sprints the catalogue counts: the stored number of completed buddy sprints, 0
// when unset or below 1.
std::int64_t syncedSprintCount(const std::optional<std::int64_t>& completedBuddySprints);

// The achievements screen: the catalogue, read once per load.
class AchievementsModel final : public ScreenModel {
    Q_OBJECT

  public:
    explicit AchievementsModel(AppState& state, QObject* parent = nullptr);

    const AchievementsData& data() const { return data_; }

  protected:
    void load() override;

  private:
    AchievementsData data_;
};

}  // namespace lexmoor::app::screens
