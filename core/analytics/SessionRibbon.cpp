#include "analytics/SessionRibbon.h"

#include <cmath>

namespace lexmoor {

namespace {

constexpr double levelOutsideBands = 0.12;

double level(SessionTimeline::Segment::Kind kind) {
    switch (kind) {
        case SessionTimeline::Segment::Kind::active:
            return 1.0;
        case SessionTimeline::Segment::Kind::focused:
            return 0.55;
        case SessionTimeline::Segment::Kind::paused:
            return 0.12;
    }
    return levelOutsideBands;
}

}  // namespace

double SessionRibbon::activity(double position) const {
    // std::clamp would let NaN through.
    double x = position;
    if (std::isnan(x) || x < 0) {
        x = 0;
    } else if (x > 1) {
        x = 1;
    }
    for (const Band& band : bands) {
        if (band.start <= x && x < band.start + band.width) {
            return level(band.kind);
        }
    }
    return levelOutsideBands;
}

}  // namespace lexmoor
