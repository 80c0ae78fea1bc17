#pragma once

#include <cstdint>
#include <vector>

#include "statistics/SessionTimeline.h"

namespace lexmoor {

// A compact picture of one session for the ribbon views: bands of activity as fractions of the
// session, a heat value and a normalised word-count curve. Made by SessionRibbonBuilder.
struct SessionRibbon {
    struct Band {
        SessionTimeline::Segment::Kind kind = SessionTimeline::Segment::Kind::paused;
        // Fraction of the total duration, 0 to 1.
        double start = 0;
        // Fraction of the total duration, 0.004 to 1, so that short stretches stay visible.
        double width = 0;

        friend bool operator==(const Band&, const Band&) = default;
    };

    std::vector<Band> bands{};
    // 0 to 1.
    double intensity = 0;
    bool isPositive = true;
    std::uint64_t seed = 0;
    std::int64_t netWords = 0;
    double activeSeconds = 0;
    // 41 values from 0 to 1 across the session, or none.
    std::vector<double> wordCurve{};

    bool isEmpty() const { return bands.empty() && wordCurve.empty(); }

    // The activity level at a fraction of the width: the first band holding the position
    // (bands are half-open), 0.12 outside every band. NaN reads as 0.
    double activity(double position) const;

    friend bool operator==(const SessionRibbon&, const SessionRibbon&) = default;
};

}  // namespace lexmoor
