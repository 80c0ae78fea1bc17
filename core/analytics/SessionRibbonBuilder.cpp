#include "analytics/SessionRibbonBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "analytics/IdentitySeed.h"
#include "statistics/SessionTimelineBuilder.h"

namespace lexmoor::SessionRibbonBuilder {

namespace {

// Below 0 (or NaN) becomes `low`, above `high` becomes `high`.
double limited(double value, double low, double high) {
    if (std::isnan(value) || value < low) {
        return low;
    }
    return value > high ? high : value;
}

std::vector<double> syntheticCurve(std::int64_t netWords) {
    std::vector<double> curve;
    curve.reserve(curveSamples + 1);
    for (int j = 0; j <= curveSamples; ++j) {
        const double u = static_cast<double>(j) / static_cast<double>(curveSamples);
        const double s = u * u * (3.0 - 2.0 * u);
        if (netWords > 0) {
            curve.push_back(s);
        } else if (netWords < 0) {
            curve.push_back(1.0 - s);
        } else {
            curve.push_back(0.5);
        }
    }
    return curve;
}

std::vector<double> wordCurve(const SessionTimeline& timeline, std::int64_t netWords) {
    const double total = timeline.totalDuration;
    if (!(total > 0)) {
        return {};
    }
    const auto& samples = timeline.samples;
    if (samples.size() < 2) {
        return syntheticCurve(netWords);
    }
    const auto [lowest, highest] =
        std::minmax_element(samples.begin(), samples.end(),
                            [](const auto& a, const auto& b) { return a.wordCount < b.wordCount; });
    // Counts are differenced as doubles: the integer difference of two extremes overflows.
    const double low = static_cast<double>(lowest->wordCount);
    const double range = std::max(static_cast<double>(highest->wordCount) - low, 1.0);

    std::vector<double> curve;
    curve.reserve(curveSamples + 1);
    for (int j = 0; j <= curveSamples; ++j) {
        const double t = static_cast<double>(j) / static_cast<double>(curveSamples) * total;
        double f = 0;
        if (samples.front().offset >= t) {
            f = static_cast<double>(samples.front().wordCount);
        } else {
            const auto after = std::find_if(samples.begin() + 1, samples.end(),
                                            [t](const auto& sample) { return sample.offset >= t; });
            if (after == samples.end()) {
                f = static_cast<double>(samples.back().wordCount);
            } else {
                const auto& before = *(after - 1);
                const double beforeCount = static_cast<double>(before.wordCount);
                const double gap = std::max(after->offset - before.offset, 0.001);
                f = beforeCount + (static_cast<double>(after->wordCount) - beforeCount) *
                                      (t - before.offset) / gap;
            }
        }
        curve.push_back((f - low) / range);
    }
    return curve;
}

}  // namespace

std::uint64_t seed(std::string_view text) {
    return fnv1aSeed(text);
}

SessionRibbon ribbon(const Session& session, Date now) {
    const SessionTimeline timeline = SessionTimelineBuilder::build(session, {}, {}, now);
    return ribbon(timeline, seed(session.id));
}

SessionRibbon ribbon(const SessionTimeline& timeline, std::uint64_t seed) {
    SessionRibbon result;
    const double span = std::max(timeline.totalDuration, 0.001);
    for (const auto& segment : timeline.segments) {
        if (!(segment.duration > 0)) {
            continue;
        }
        result.bands.push_back(SessionRibbon::Band{
            .kind = segment.kind,
            .start = limited(segment.startOffset / span, 0.0, 1.0),
            .width = limited(segment.duration / span, 0.004, 1.0),
        });
    }
    result.activeSeconds = timeline.activeSeconds();
    result.netWords = timeline.netChange.value_or(0);

    const double minutes = result.activeSeconds / 60.0;
    if (minutes > 0) {
        // The magnitude is taken as a double: negating the lowest int64 is undefined.
        const double magnitude = std::fabs(static_cast<double>(result.netWords));
        result.intensity = std::min(1.0, magnitude / minutes / fullHeatWPM);
    } else {
        result.intensity = 0;
    }
    result.isPositive = result.netWords >= 0;
    result.wordCurve = wordCurve(timeline, result.netWords);
    result.seed = seed;
    return result;
}

}  // namespace lexmoor::SessionRibbonBuilder
