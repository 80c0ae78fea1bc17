#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "analytics/AnalyticsService.h"
#include "analytics/CompletedSession.h"
#include "statistics/StatisticsServiceTestSupport.h"
#include "store/SessionRepository.h"

namespace lexmoor::testing {

// The statistics fixture's store, clock and calendar with an analytics service over them.
class AnalyticsFixture : public StatisticsFixture {
  protected:
    std::shared_ptr<StatisticsService> statisticsOver(std::shared_ptr<Database> store) const {
        return std::make_shared<StatisticsService>(std::move(store), clock, calendar, settings);
    }
    AnalyticsService analytics() const { return analyticsOver(database); }
    AnalyticsService analyticsOver(std::shared_ptr<Database> store) const {
        auto statistics = statisticsOver(store);
        return AnalyticsService(std::move(store), std::move(statistics), clock);
    }

    // The completed sessions of the filter as the session repository reads them.
    std::vector<CompletedSession> repositorySessions(const SessionFilter& filter) const {
        std::vector<CompletedSession> result;
        for (const Session& session : SessionRepository(database).sessions(filter)) {
            if (auto completed = CompletedSession::of(session)) {
                result.push_back(*completed);
            }
        }
        return result;
    }
};

// The aggregate results carry no equality of their own; tests compare them field by field.
inline void expectSame(const SessionDurationDistribution& actual,
                       const SessionDurationDistribution& expected) {
    EXPECT_EQ(actual.bins, expected.bins);
    EXPECT_EQ(actual.summary, expected.summary);
    EXPECT_EQ(actual.sessionCount, expected.sessionCount);
}
inline void expectSame(const WritingCadence& actual, const WritingCadence& expected) {
    EXPECT_EQ(actual.bins, expected.bins);
    EXPECT_EQ(actual.summary, expected.summary);
    EXPECT_EQ(actual.gapCount, expected.gapCount);
}
inline void expectSame(const SessionLengthProductivity& actual,
                       const SessionLengthProductivity& expected) {
    EXPECT_EQ(actual.bins, expected.bins);
    EXPECT_EQ(actual.minimumSampleSize, expected.minimumSampleSize);
}
inline void expectSame(const DailyOutputDistribution& actual,
                       const DailyOutputDistribution& expected) {
    EXPECT_EQ(actual.metric, expected.metric);
    EXPECT_EQ(actual.bins, expected.bins);
    EXPECT_EQ(actual.summary, expected.summary);
    EXPECT_EQ(actual.writingDayCount, expected.writingDayCount);
}
inline void expectSame(const OutputVariability& actual, const OutputVariability& expected) {
    EXPECT_EQ(actual.window, expected.window);
    EXPECT_EQ(actual.points, expected.points);
    EXPECT_EQ(actual.usesWritingDaysOnly, expected.usesWritingDaysOnly);
}

}  // namespace lexmoor::testing
