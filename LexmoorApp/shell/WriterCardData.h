#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "analytics/WriterDNA.h"
#include "analytics/WriterTitle.h"
#include "analytics/WritingSigil.h"
#include "model/CardAnimation.h"
#include "model/CardPalette.h"

namespace lexmoor::app {

// What the writer card draws, gathered by the application state at the moment it is asked.
struct WriterCardData {
    std::string displayName;
    std::optional<WriterTitle> title;
    std::optional<WriterDNA> dna;
    std::optional<WritingSigil> sigil;
    std::int64_t allTimeWords = 0;
    std::int64_t writingDays = 0;
    std::int64_t currentStreak = 0;
    std::int64_t longestStreak = 0;
    CardPalette palette = CardPalette::ember;
    CardAnimation animation = CardAnimation::embers;
};

}  // namespace lexmoor::app
