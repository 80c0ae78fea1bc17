#include "analytics/OutputSeries.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "model/Numeric.h"
#include "statistics/StatisticsMath.h"

namespace lexmoor::OutputSeries {

OutputVariability variability(const std::vector<DailyStatistics>& days, std::int64_t window) {
    OutputVariability result{.window = window, .usesWritingDaysOnly = true};
    if (window < 2) {
        return result;
    }
    std::vector<const DailyStatistics*> writingDays;
    for (const DailyStatistics& day : days) {
        if (day.sessionCount > 0) {
            writingDays.push_back(&day);
        }
    }
    // Day starts are finite dates, so `<` is a strict weak order here.
    std::stable_sort(
        writingDays.begin(), writingDays.end(),
        [](const DailyStatistics* a, const DailyStatistics* b) { return a->date < b->date; });
    const auto length = static_cast<std::size_t>(window);
    if (writingDays.size() < length) {
        return result;
    }
    std::vector<double> values(length);
    for (std::size_t last = length - 1; last < writingDays.size(); ++last) {
        for (std::size_t k = 0; k < length; ++k) {
            values[k] = static_cast<double>(writingDays[last + 1 - length + k]->netWords);
        }
        // The deviation pass runs over the window's own mean: a running sum would change the
        // last bits from one window to the next.
        const double mean = StatisticsMath::mean(values);
        const double deviation = StatisticsMath::standardDeviation(values);
        VariabilityPoint point{.date = writingDays[last]->date,
                               .observationCount = window,
                               .mean = mean,
                               .standardDeviation = deviation};
        if (mean != 0) {
            point.coefficientOfVariation = deviation / std::fabs(mean);
        }
        result.points.push_back(point);
    }
    return result;
}

std::vector<CumulativeOutputPoint> cumulative(const std::vector<DailyAggregate>& aggregates,
                                              CumulativeOutputMetric metric) {
    std::vector<CumulativeOutputPoint> points;
    points.reserve(aggregates.size());
    std::int64_t total = 0;
    for (const DailyAggregate& aggregate : aggregates) {
        const std::int64_t value =
            metric == CumulativeOutputMetric::netWords
                ? aggregate.netWords
                : saturatingAdd(aggregate.wordsAdded, aggregate.wordsRemoved);
        total = saturatingAdd(total, value);
        points.push_back(CumulativeOutputPoint{.date = aggregate.date, .value = total});
    }
    return points;
}

}  // namespace lexmoor::OutputSeries
