#pragma once

#include <QColor>
#include <cmath>
#include <cstdint>
#include <vector>

#include "analytics/WriterDNA.h"
#include "analytics/WriterTitle.h"
#include "analytics/WritingSigil.h"
#include "model/Date.h"
#include "shell/WriterCardData.h"

namespace lexmoor::testing {

// A writer with a full identity: a morning scribe of 12,345 words with a DNA and a sigil.
inline app::WriterCardData sampleCardData() {
    app::WriterCardData data;
    data.displayName = "Ada Quill";
    WriterTitle title;
    title.timeOfDay = WriterTitle::TimeOfDay::morning;
    title.symbol = "sun.max.fill";
    title.name = "Steady Scribe";
    title.epithet = "Keeps the lamp lit through the long middle of every draft.";
    title.rank = rankForWords(12'345);
    data.title = title;

    WriterDNA dna;
    dna.name = "Helix of Mornings";
    dna.waves = {{.amplitude = 0.5, .frequency = 1, .phase = 0, .thickness = 2},
                 {.amplitude = 0.3, .frequency = 2.5, .phase = 0.4, .thickness = 1.5}};
    dna.hue = 0.1;
    data.dna = dna;

    WritingSigil sigil;
    sigil.weekdayRings = {0.2, 0.5, 1.0, 0.7, 0.3, 0.1, 0.0};
    sigil.weekdayWords = {2000, 5000, 10000, 7000, 3000, 1000, 0};
    for (int h = 0; h < 24; ++h) {
        const double v = h >= 6 && h <= 11 ? 1.0 - std::abs(h - 9) * 0.25 : h >= 20 ? 0.35 : 0.01;
        sigil.hourSpokes.push_back(v);
        sigil.hourWords.push_back(static_cast<std::int64_t>(std::llround(v * 2500)));
    }
    // Noon UTC on 2025-03-10 and the thirteen days before it.
    for (int i = 0; i < 14; ++i) {
        sigil.recentDays.push_back({Date(1741608000.0 - (13 - i) * 86400.0), 300 + 100 * i});
    }
    sigil.coreFraction = 0.6;
    sigil.hue = 9.0 / 24;
    sigil.allTimeWords = 12'345;
    sigil.seed = 0xC0FFEE;
    sigil.titleSymbol = "sun.max.fill";
    data.sigil = sigil;

    data.allTimeWords = 12'345;
    data.writingDays = 87;
    data.currentStreak = 6;
    data.longestStreak = 21;
    return data;
}

}  // namespace lexmoor::testing
