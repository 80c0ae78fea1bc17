#include "model/CardPalette.h"

namespace lexmoor {

std::vector<CardPalette> unlockedCardPalettes(const std::set<std::string>& achievementIDs) {
    std::vector<CardPalette> palettes;
    for (CardPalette palette : allCases<CardPalette>()) {
        const auto achievement = unlockAchievementID(palette);
        if (!achievement || achievementIDs.contains(std::string(*achievement))) {
            palettes.push_back(palette);
        }
    }
    return palettes;
}

}  // namespace lexmoor
