#include "analytics/SessionDistributions.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <string>

#include "analytics/RoundedInteger.h"
#include "model/NumberText.h"
#include "model/Numeric.h"
#include "statistics/NaNLastOrder.h"
#include "statistics/StatisticsMath.h"

namespace lexmoor::SessionDistributions {
namespace {

constexpr const char* kCadenceLabels[] = {"<15 min",  "15-30 min", "30-60 min", "1-2 h",
                                          "2-4 h",    "4-8 h",     "8-24 h",    "1-2 days",
                                          "2-7 days", "7+ days"};
static_assert(std::size(kCadenceLabels) + 1 == std::size(kCadenceEdges));

constexpr std::int64_t kDailyOutputBinCount = 12;

std::string edgeText(double edge) {
    return text::fromInteger(roundedInteger(edge));
}

}  // namespace

std::vector<HistogramBin> equalWidthHistogram(const std::vector<double>& values,
                                              std::int64_t binCount, std::string_view separator,
                                              std::string_view suffix) {
    if (values.empty()) {
        return {};
    }
    const auto [smallest, largest] =
        std::minmax_element(values.begin(), values.end(), NaNLastLess{});
    const double minimum = *smallest;
    const double maximum = *largest;
    std::vector<double> edges;
    if (!(minimum < maximum)) {
        edges = {minimum, minimum + 1};
    } else if (auto equal = StatisticsMath::equalWidthEdges(values, binCount)) {
        edges = std::move(*equal);
    } else {
        edges = {minimum, maximum};
    }
    const std::vector<std::int64_t> counts = StatisticsMath::binCounts(values, edges);
    std::vector<HistogramBin> bins;
    bins.reserve(counts.size());
    for (std::size_t i = 0; i < counts.size(); ++i) {
        std::string label = edgeText(edges[i]);
        label += separator;
        label += edgeText(edges[i + 1]);
        label += suffix;
        bins.push_back(HistogramBin{.label = std::move(label),
                                    .lowerBound = edges[i],
                                    .upperBound = edges[i + 1],
                                    .count = counts[i]});
    }
    return bins;
}

std::int64_t sessionLengthBinCount(std::int64_t n) {
    const auto root = static_cast<std::int64_t>(
        std::floor(std::sqrt(static_cast<double>(std::max<std::int64_t>(n, 0)))));
    return std::min<std::int64_t>(15, std::max<std::int64_t>(6, root + 4));
}

SessionDurationDistribution sessionDurationDistribution(
    const std::vector<CompletedSession>& sessions) {
    std::vector<double> minutes;
    minutes.reserve(sessions.size());
    for (const CompletedSession& session : sessions) {
        const double seconds = session.lengthSeconds();
        if (seconds > 0) {
            minutes.push_back(seconds / 60);
        }
    }
    if (minutes.empty()) {
        return {};
    }
    const auto n = static_cast<std::int64_t>(minutes.size());
    return SessionDurationDistribution{
        .bins = equalWidthHistogram(minutes, sessionLengthBinCount(n), "-", " min"),
        .summary = StatisticsMath::summary(minutes),
        .sessionCount = n,
    };
}

DailyOutputDistribution dailyOutputDistribution(const std::vector<DailyStatistics>& days,
                                                DailyOutputMetric metric) {
    std::vector<double> values;
    for (const DailyStatistics& day : days) {
        if (day.sessionCount <= 0) {
            continue;
        }
        const std::int64_t value = metric == DailyOutputMetric::netWords
                                       ? day.netWords
                                       : saturatingAdd(day.wordsAdded, day.wordsRemoved);
        values.push_back(static_cast<double>(value));
    }
    if (values.empty()) {
        return DailyOutputDistribution{.metric = metric};
    }
    return DailyOutputDistribution{
        .metric = metric,
        .bins = equalWidthHistogram(values, kDailyOutputBinCount, " to ", ""),
        .summary = StatisticsMath::summary(values),
        .writingDayCount = static_cast<std::int64_t>(values.size()),
    };
}

WritingCadence writingCadence(const std::vector<CompletedSession>& sessions) {
    if (sessions.size() < 2) {
        return {};
    }
    std::vector<const CompletedSession*> ordered;
    ordered.reserve(sessions.size());
    for (const CompletedSession& session : sessions) {
        ordered.push_back(&session);
    }
    // Stored starts are never NaN (SQLite keeps no NaN), so `<` is a strict weak order here.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const CompletedSession* a, const CompletedSession* b) {
                         return a->startedAt < b->startedAt;
                     });
    std::vector<double> gaps;
    gaps.reserve(ordered.size() - 1);
    for (std::size_t i = 1; i < ordered.size(); ++i) {
        const double seconds = ordered[i]->startedAt - ordered[i - 1]->endedAt;
        // Overlapping sessions give no gap.
        if (seconds < 0) {
            continue;
        }
        gaps.push_back(seconds / 60);
    }
    const std::vector<double> edges(std::begin(kCadenceEdges), std::end(kCadenceEdges));
    const std::vector<std::int64_t> counts = StatisticsMath::binCounts(gaps, edges);
    WritingCadence result;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        result.bins.push_back(HistogramBin{.label = kCadenceLabels[i],
                                           .lowerBound = edges[i],
                                           .upperBound = edges[i + 1],
                                           .count = counts[i]});
    }
    result.summary = StatisticsMath::summary(gaps);
    result.gapCount = static_cast<std::int64_t>(gaps.size());
    return result;
}

}  // namespace lexmoor::SessionDistributions
