#include "analytics/SessionProductivity.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lexmoor {
namespace {

using SessionProductivity::bySessionLength;
using SessionProductivity::byWorkType;
using SessionProductivity::wordsPerHour;

CompletedSession session(double lengthMinutes, double activeSeconds,
                         std::optional<std::int64_t> net,
                         SessionType type = SessionType::drafting) {
    return CompletedSession{.startedAt = Date(0),
                            .endedAt = Date(lengthMinutes * 60),
                            .activeSeconds = activeSeconds,
                            .netWordChange = net,
                            .sessionType = type};
}

// Sessions of one length whose rates are the given words per hour (one active hour each).
std::vector<CompletedSession> withRates(double lengthMinutes,
                                        const std::vector<std::int64_t>& rates,
                                        SessionType type = SessionType::drafting) {
    std::vector<CompletedSession> sessions;
    for (const auto rate : rates) {
        sessions.push_back(session(lengthMinutes, 3600, rate, type));
    }
    return sessions;
}

TEST(SessionProductivity, RateIsNetWordsPerActiveHour) {
    EXPECT_EQ(wordsPerHour(session(30, 1800, 500)), 1000);
    EXPECT_EQ(wordsPerHour(session(60, 3600, -200)), -200);
    EXPECT_EQ(wordsPerHour(session(60, 0, 500)), std::nullopt);
    EXPECT_EQ(wordsPerHour(session(60, 3600, std::nullopt)), std::nullopt);
}

TEST(SessionProductivity, LengthBinsIncludeTheirLowerBound) {
    struct Case {
        double minutes;
        const char* label;
    };
    const Case cases[] = {{0.01, "<15 min"},    {14.99, "<15 min"},     {15, "15-30 min"},
                          {30, "30-60 min"},    {60, "60-90 min"},      {90, "90-120 min"},
                          {120, "120-180 min"}, {179.9, "120-180 min"}, {180, "180+ min"},
                          {10'000, "180+ min"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minutes);
        const auto result = bySessionLength({session(c.minutes, 60, 10)}, 1);
        ASSERT_EQ(result.bins.size(), 7u);
        for (const auto& bin : result.bins) {
            EXPECT_EQ(bin.sampleCount, bin.label == std::string(c.label) ? 1 : 0) << bin.label;
        }
    }
    // No length, no active time or no net change: in no bin.
    const auto none = bySessionLength({session(0, 60, 10), session(-3, 60, 10), session(40, 0, 10),
                                       session(40, 60, std::nullopt)},
                                      0);
    for (const auto& bin : none.bins) {
        EXPECT_EQ(bin.sampleCount, 0) << bin.label;
        EXPECT_TRUE(bin.isSufficient);
    }
}

TEST(SessionProductivity, LengthIsWallClockWhileTheRateUsesActiveTime) {
    // Two hours from start to end, 30 active minutes, 500 words: 1,000 words per hour.
    const auto result = bySessionLength({session(120, 1800, 500)}, 1);
    EXPECT_EQ(result.bins[5].label, "120-180 min");
    EXPECT_EQ(result.bins[5].medianWordsPerHour, 1000);
}

TEST(SessionProductivity, QuartilesOnlyForSufficientBins) {
    auto sessions = withRates(45, {600, 100, 200});
    const auto twoShort = withRates(5, {300, 900});
    sessions.insert(sessions.end(), twoShort.begin(), twoShort.end());

    const auto result = bySessionLength(sessions, 3);
    EXPECT_EQ(result.minimumSampleSize, 3);
    EXPECT_TRUE(result.hasSufficientBins());
    EXPECT_EQ(result.bins[2], (SessionLengthProductivityBin{.label = "30-60 min",
                                                            .lowerMinutes = 30,
                                                            .upperMinutes = 60,
                                                            .medianWordsPerHour = 200,
                                                            .p25WordsPerHour = 150,
                                                            .p75WordsPerHour = 400,
                                                            .sampleCount = 3,
                                                            .isSufficient = true}));
    EXPECT_EQ(result.bins[0], (SessionLengthProductivityBin{.label = "<15 min",
                                                            .lowerMinutes = 0,
                                                            .upperMinutes = 15,
                                                            .sampleCount = 2,
                                                            .isSufficient = false}));
    EXPECT_EQ(result.bins[6].upperMinutes, std::nullopt);
}

TEST(SessionProductivity, WorkTypesAlwaysEightInDeclarationOrder) {
    auto sessions = withRates(0, {100, 200, 600}, SessionType::editing);
    const auto research = withRates(20, {50, 70}, SessionType::research);
    sessions.insert(sessions.end(), research.begin(), research.end());

    const auto result = byWorkType(sessions, 3);
    ASSERT_EQ(result.size(), 8u);
    for (std::size_t i = 0; i < result.size(); ++i) {
        EXPECT_EQ(result[i].type, allCases<SessionType>()[i]);
    }
    // Zero-length sessions still count for their kind of work.
    EXPECT_EQ(result[1], (WorkTypeProductivity{.type = SessionType::editing,
                                               .medianWordsPerHour = 200,
                                               .meanWordsPerHour = 300,
                                               .p25WordsPerHour = 150,
                                               .p75WordsPerHour = 400,
                                               .sampleCount = 3,
                                               .isSufficient = true}));
    EXPECT_EQ(result[4], (WorkTypeProductivity{.type = SessionType::research, .sampleCount = 2}));
    EXPECT_EQ(result[7], (WorkTypeProductivity{.type = SessionType::unknown}));
}

TEST(SessionProductivity, NoMinimumMakesEmptyGroupsReportZeros) {
    const auto types = byWorkType({}, 0);
    ASSERT_EQ(types.size(), 8u);
    EXPECT_EQ(types[0], (WorkTypeProductivity{.type = SessionType::drafting,
                                              .medianWordsPerHour = 0.0,
                                              .meanWordsPerHour = 0.0,
                                              .p25WordsPerHour = 0.0,
                                              .p75WordsPerHour = 0.0,
                                              .isSufficient = true}));
    const auto lengths = bySessionLength({}, 3);
    EXPECT_EQ(lengths.bins.size(), 7u);
    EXPECT_FALSE(lengths.hasSufficientBins());
}

}  // namespace
}  // namespace lexmoor
