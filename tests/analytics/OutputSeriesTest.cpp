#include "analytics/OutputSeries.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace lexmoor {
namespace {

using OutputSeries::cumulative;
using OutputSeries::variability;

// Consecutive writing days from day 1 with the given net words.
std::vector<DailyStatistics> writingDays(const std::vector<std::int64_t>& nets) {
    std::vector<DailyStatistics> days;
    for (std::size_t i = 0; i < nets.size(); ++i) {
        days.push_back(DailyStatistics{.date = Date(86'400.0 * static_cast<double>(i + 1)),
                                       .netWords = nets[i],
                                       .sessionCount = 1});
    }
    return days;
}

TEST(OutputVariability, WindowsBelowTwoOrLongerThanTheDataGiveNoPoints) {
    for (const std::int64_t window : {1, 0, -3, 7}) {
        SCOPED_TRACE(window);
        const auto result = variability(writingDays({1, 2, 3, 4, 5, 6}), window);
        EXPECT_TRUE(result.isEmpty());
        EXPECT_EQ(result.window, window);
        EXPECT_TRUE(result.usesWritingDaysOnly);
    }
    const auto seven = variability(writingDays({1, 2, 3, 4, 5, 6, 7}), 7);
    ASSERT_EQ(seven.points.size(), 1u);
    EXPECT_EQ(seven.points[0].date, Date(86'400.0 * 7));
    EXPECT_EQ(seven.points[0].observationCount, 7);
    EXPECT_EQ(variability(writingDays(std::vector<std::int64_t>(5, 1)),
                          std::numeric_limits<std::int64_t>::max())
                  .points.size(),
              0u);
}

TEST(OutputVariability, SampleDeviationAndCoefficientPerWindow) {
    const auto result = variability(writingDays({100, 300, 300}), 2);
    ASSERT_EQ(result.points.size(), 2u);
    EXPECT_EQ(result.points[0].mean, 200);
    EXPECT_EQ(result.points[0].standardDeviation, std::sqrt(20'000.0));
    EXPECT_NEAR(*result.points[0].coefficientOfVariation, 0.7071, 1e-4);
    EXPECT_EQ(result.points[1], (VariabilityPoint{.date = Date(86'400.0 * 3),
                                                  .observationCount = 2,
                                                  .mean = 300,
                                                  .standardDeviation = 0,
                                                  .coefficientOfVariation = 0.0}));

    const auto equal = variability(writingDays(std::vector<std::int64_t>(7, 250)), 7);
    EXPECT_EQ(equal.points[0].standardDeviation, 0);
    EXPECT_EQ(equal.points[0].coefficientOfVariation, 0.0);
    const auto zeros = variability(writingDays(std::vector<std::int64_t>(7, 0)), 7);
    EXPECT_EQ(zeros.points[0].coefficientOfVariation, std::nullopt);
    // Mean -50, deviation 100: the coefficient uses the mean's magnitude.
    const auto negative = variability(writingDays({-50 - 50 * 2, 50}), 2);
    EXPECT_EQ(negative.points[0].mean, -50);
    EXPECT_NEAR(*negative.points[0].coefficientOfVariation, 100 * std::sqrt(2.0) / 50, 1e-12);
}

TEST(OutputVariability, OnlyDaysWithSessionsAreObservationsInDateOrder) {
    auto days = writingDays({10, 0, 30});
    days[1].sessionCount = 0;  // no writing: skipped, not a 0
    days.push_back(DailyStatistics{.date = Date(0), .netWords = 0, .sessionCount = 2});
    const auto result = variability(days, 2);
    ASSERT_EQ(result.points.size(), 2u);
    // Observations by date: 0 (day 0, writing but no net), 10, 30.
    EXPECT_EQ(result.points[0].date, Date(86'400.0));
    EXPECT_EQ(result.points[0].mean, 5);
    EXPECT_EQ(result.points[1].mean, 20);
}

TEST(CumulativeOutput, RunningTotalsPerStoredDay) {
    const std::vector<DailyAggregate> aggregates{
        {.date = Date(1), .wordsAdded = 500, .wordsRemoved = 0, .netWords = 500},
        {.date = Date(2), .wordsAdded = 100, .wordsRemoved = 300, .netWords = -200},
        {.date = Date(3), .wordsAdded = 300, .wordsRemoved = 0, .netWords = 300},
    };
    EXPECT_EQ(cumulative(aggregates, CumulativeOutputMetric::netWords),
              (std::vector<CumulativeOutputPoint>{{.date = Date(1), .value = 500},
                                                  {.date = Date(2), .value = 300},
                                                  {.date = Date(3), .value = 600}}));
    EXPECT_EQ(cumulative(aggregates, CumulativeOutputMetric::grossWorked),
              (std::vector<CumulativeOutputPoint>{{.date = Date(1), .value = 500},
                                                  {.date = Date(2), .value = 900},
                                                  {.date = Date(3), .value = 1'200}}));
    EXPECT_TRUE(cumulative({}, CumulativeOutputMetric::netWords).empty());

    constexpr auto largest = std::numeric_limits<std::int64_t>::max();
    const std::vector<DailyAggregate> huge{
        {.date = Date(1), .wordsAdded = largest, .netWords = largest},
        {.date = Date(2), .wordsAdded = largest, .netWords = 5}};
    EXPECT_EQ(cumulative(huge, CumulativeOutputMetric::netWords).back().value, largest);
}

}  // namespace
}  // namespace lexmoor
