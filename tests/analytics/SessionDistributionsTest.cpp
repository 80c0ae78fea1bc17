#include "analytics/SessionDistributions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace lexmoor {
namespace {

using SessionDistributions::dailyOutputDistribution;
using SessionDistributions::sessionDurationDistribution;
using SessionDistributions::writingCadence;

constexpr double kBase = 1'700'000'000;

CompletedSession lasting(double startMinute, double minutes, double activeSeconds = 60) {
    return CompletedSession{.startedAt = Date(kBase + startMinute * 60),
                            .endedAt = Date(kBase + (startMinute + minutes) * 60),
                            .activeSeconds = activeSeconds};
}

std::vector<std::string> labels(const std::vector<HistogramBin>& bins) {
    std::vector<std::string> result;
    for (const auto& bin : bins) {
        result.push_back(bin.label);
    }
    return result;
}

std::vector<std::int64_t> counts(const std::vector<HistogramBin>& bins) {
    std::vector<std::int64_t> result;
    for (const auto& bin : bins) {
        result.push_back(bin.count);
    }
    return result;
}

DailyStatistics writingDay(std::int64_t net, std::int64_t added = 0, std::int64_t removed = 0,
                           std::int64_t sessions = 1) {
    return DailyStatistics{
        .wordsAdded = added, .wordsRemoved = removed, .netWords = net, .sessionCount = sessions};
}

TEST(SessionDurationDistribution, OneSessionGivesOneBinOfWidthOne) {
    const auto result = sessionDurationDistribution({lasting(0, 45)});
    ASSERT_EQ(result.bins.size(), 1u);
    EXPECT_EQ(result.bins[0],
              (HistogramBin{.label = "45-46 min", .lowerBound = 45, .upperBound = 46, .count = 1}));
    EXPECT_EQ(result.summary.count, 1);
    EXPECT_EQ(result.summary.maximum, 45);
    EXPECT_EQ(result.sessionCount, 1);
}

TEST(SessionDurationDistribution, LengthsAreWallClockAndZeroLengthsAreLeftOut) {
    // Three hours from start to end with only 90 active minutes.
    const auto result = sessionDurationDistribution(
        {lasting(0, 180, 5400), lasting(500, 0), lasting(600, -5), lasting(700, 60)});
    EXPECT_EQ(result.sessionCount, 2);
    EXPECT_EQ(result.summary.minimum, 60);
    EXPECT_EQ(result.summary.maximum, 180);
    EXPECT_EQ(result.bins.front().label, "60-80 min");
    EXPECT_EQ(result.bins.back().label, "160-180 min");

    const auto empty = sessionDurationDistribution({lasting(0, 0)});
    EXPECT_TRUE(empty.bins.empty());
    EXPECT_EQ(empty.summary, DistributionSummary::empty);
    EXPECT_TRUE(empty.isEmpty());
}

TEST(SessionDurationDistribution, BinCountGrowsWithTheSquareRootBetweenSixAndFifteen) {
    struct Case {
        int sessions;
        std::size_t bins;
    };
    for (const Case& c : {Case{1, 1}, Case{2, 6}, Case{8, 6}, Case{9, 7}, Case{16, 8},
                          Case{120, 14}, Case{121, 15}, Case{10'000, 15}}) {
        SCOPED_TRACE(c.sessions);
        std::vector<CompletedSession> sessions;
        for (int i = 0; i < c.sessions; ++i) {
            sessions.push_back(lasting(i * 1000.0, 10 + i % 50));
        }
        const auto result = sessionDurationDistribution(sessions);
        EXPECT_EQ(result.bins.size(), c.bins);
        std::int64_t total = 0;
        for (const auto count : counts(result.bins)) {
            total += count;
        }
        EXPECT_EQ(total, c.sessions);
    }
}

TEST(SessionDurationDistribution, LabelsRoundHalvesAwayFromZero) {
    const auto bins = SessionDistributions::equalWidthHistogram({-2.5, -0.4, 9.5}, 2, " to ", "");
    EXPECT_EQ(labels(bins), (std::vector<std::string>{"-3 to 4", "4 to 10"}));
    const auto small = SessionDistributions::equalWidthHistogram({-0.3, 0.4}, 1, "-", " min");
    EXPECT_EQ(labels(small), (std::vector<std::string>{"0-0 min"}));
}

TEST(DailyOutputDistribution, WritingDaysOnlyInTwelveEqualBins) {
    const auto result =
        dailyOutputDistribution({writingDay(-300), writingDay(0), writingDay(0, 0, 0, 0),
                                 writingDay(600), writingDay(9'999, 9'999, 0, 0)},
                                DailyOutputMetric::netWords);
    ASSERT_EQ(result.bins.size(), 12u);
    EXPECT_EQ(result.bins.front(),
              (HistogramBin{
                  .label = "-300 to -225", .lowerBound = -300, .upperBound = -225, .count = 1}));
    EXPECT_EQ(result.bins[4].label, "0 to 75");
    EXPECT_EQ(result.bins[4].count, 1);
    EXPECT_EQ(result.bins.back().label, "525 to 600");
    EXPECT_EQ(result.bins.back().count, 1);
    EXPECT_EQ(result.writingDayCount, 3);
    EXPECT_EQ(result.summary.mean, 100);
    EXPECT_EQ(result.metric, DailyOutputMetric::netWords);
}

TEST(DailyOutputDistribution, GrossCountsAddedPlusRemovedAndNoWritingDaysIsEmpty) {
    const auto gross =
        dailyOutputDistribution({writingDay(300, 500, 200)}, DailyOutputMetric::grossWorked);
    EXPECT_EQ(gross.summary.maximum, 700);
    EXPECT_EQ(labels(gross.bins), (std::vector<std::string>{"700 to 701"}));
    EXPECT_EQ(gross.metric, DailyOutputMetric::grossWorked);

    const auto none =
        dailyOutputDistribution({writingDay(50, 50, 0, 0)}, DailyOutputMetric::grossWorked);
    EXPECT_TRUE(none.isEmpty());
    EXPECT_TRUE(none.bins.empty());
    EXPECT_EQ(none.summary, DistributionSummary::empty);
    EXPECT_EQ(none.metric, DailyOutputMetric::grossWorked);
}

TEST(WritingCadence, GapsFallOnTheFixedEdges) {
    struct Case {
        double gapMinutes;
        const char* label;
    };
    const Case cases[] = {
        {0, "<15 min"},      {14.99, "<15 min"},  {15, "15-30 min"},   {59.5, "30-60 min"},
        {60, "1-2 h"},       {239, "2-4 h"},      {300, "4-8 h"},      {1'439, "8-24 h"},
        {1'440, "1-2 days"}, {5'000, "2-7 days"}, {20'000, "7+ days"}, {1'000'000'000, "7+ days"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gapMinutes);
        const auto cadence = writingCadence({lasting(c.gapMinutes + 30, 5), lasting(0, 30)});
        ASSERT_EQ(cadence.bins.size(), 10u);
        EXPECT_EQ(cadence.gapCount, 1);
        EXPECT_NEAR(cadence.summary.maximum, c.gapMinutes, 1e-6);
        for (const auto& bin : cadence.bins) {
            EXPECT_EQ(bin.count, bin.label == std::string(c.label) ? 1 : 0) << bin.label;
        }
    }
}

TEST(WritingCadence, GapsPastTheLastEdgeCountButFallInNoBin) {
    const auto cadence = writingCadence({lasting(2'000'000'000, 5), lasting(0, 10)});
    EXPECT_EQ(cadence.gapCount, 1);
    EXPECT_EQ(cadence.summary.count, 1);
    EXPECT_EQ(counts(cadence.bins), std::vector<std::int64_t>(10, 0));
    EXPECT_EQ(
        cadence.bins.back(),
        (HistogramBin{
            .label = "7+ days", .lowerBound = 10'080, .upperBound = 1'000'000'000, .count = 0}));
}

TEST(WritingCadence, OverlapsGiveNoGapAndOneSessionNoBins) {
    const auto overlapping = writingCadence({lasting(10, 30), lasting(0, 30)});
    EXPECT_EQ(overlapping.bins.size(), 10u);
    EXPECT_EQ(counts(overlapping.bins), std::vector<std::int64_t>(10, 0));
    EXPECT_EQ(overlapping.summary, DistributionSummary::empty);
    EXPECT_EQ(overlapping.gapCount, 0);

    const auto single = writingCadence({lasting(0, 30)});
    EXPECT_TRUE(single.bins.empty());
    EXPECT_TRUE(single.isEmpty());
}

TEST(WritingCadence, EqualStartsKeepTheStoreOrder) {
    // Newest first as stored: a short and a long session starting together, then one later.
    const auto later = lasting(100, 10);
    const auto shortOne = lasting(0, 20);
    const auto longOne = lasting(0, 60);
    // Sorted oldest first the tie keeps its order, so the later session's gap is measured
    // from whichever of the two came second.
    EXPECT_EQ(writingCadence({later, shortOne, longOne}).summary.maximum, 100 - 60);
    EXPECT_EQ(writingCadence({later, longOne, shortOne}).summary.maximum, 100 - 20);
}

}  // namespace
}  // namespace lexmoor
