#include "screens/review/AchievementsModel.h"

#include <QLocale>
#include <algorithm>

#include "analytics/GroupedNumberFormatter.h"

#include "services/ReportService.h"

namespace lexmoor::app::screens {

std::int64_t syncedSprintCount(const std::optional<std::int64_t>& completedBuddySprints) {
    return completedBuddySprints && *completedBuddySprints >= 1 ? *completedBuddySprints : 0;
}

AchievementsModel::AchievementsModel(AppState& state, QObject* parent)
    : ScreenModel(state, parent) {}

void AchievementsModel::load() {
    // Grouped as the interface's locale groups every other figure (Format::int_), not as the
    // process environment happened to start.
    const GroupedNumberFormatter numbers(QLocale().name().toStdString());
    AchievementsData data;
    data.syncedSprints = syncedSprintCount(state().settings().completedBuddySprints);
    for (Achievement& achievement :
         state().container().reports()->achievements(data.syncedSprints)) {
        AchievementCardData card;
        card.progress = achievement.progress();
        card.progressText = achievement.progressText(numbers);
        card.remainingText = achievement.remainingText(numbers);
        for (const CardPalette palette : allCases<CardPalette>()) {
            if (unlockAchievementID(palette) == std::optional<std::string_view>(achievement.id)) {
                card.palette = palette;
                break;
            }
        }
        data.unlocked += achievement.isUnlocked ? 1 : 0;
        card.achievement = std::move(achievement);
        data.cards.push_back(std::move(card));
    }
    data_ = std::move(data);
}

}  // namespace lexmoor::app::screens
