#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics/AnalyticsServiceTestSupport.h"

namespace lexmoor::testing {
namespace {

// 2031-03-04 05:06:07 UTC: years from any day these tests run on.
constexpr Date kFar{1'930'367'167};

// A day and a session whose stored dates cannot be read: whatever stands on them takes the
// service's clock, so a fallback to the system clock would show today's year or length.
class AnalyticsClockFallbackTest : public AnalyticsFixture {
  protected:
    AnalyticsClockFallbackTest() {
        clock->set(kFar);
        calendar = calendarIn("UTC");
        database->execute(
            "INSERT INTO daily_aggregates (day_key, date, net_words, session_count, "
            "active_seconds) VALUES ('2031-03-04', 'dawn', 500, 1, 600);");
        database->execute(
            "INSERT INTO projects (id, title, type, status, created_at) VALUES "
            "('p', 'Novel', 'novel', 'idea', 1930367167);");
        // Ends an hour after the clock's time, so its length read from the clock is an hour.
        database->execute(
            "INSERT INTO sessions (id, project_id, started_at, ended_at, active_seconds, "
            "net_word_change) VALUES ('s', 'p', 'dawn', 1930370767, 600, 300);");
    }
};

TEST_F(AnalyticsClockFallbackTest, UnreadableDatesReadAsTheServicesClock) {
    const AnalyticsService service = analytics();

    std::vector<std::string> years;
    for (const CumulativeOutputPoint& point :
         service.cumulativeLifetimeOutput(CumulativeOutputMetric::netWords)) {
        years.push_back(calendar.yearKey(point.date));
    }
    for (const VelocityPoint& point :
         service.projectVelocity("p", VelocityGranularity::daily, std::nullopt).points) {
        years.push_back(calendar.yearKey(point.date));
    }
    EXPECT_EQ(years, (std::vector<std::string>{"2031", "2031"}));

    EXPECT_EQ(service.longestCompletedSessionMinutes(), 60);
    EXPECT_EQ(service.sessionDurationDistribution({}).summary.maximum, 60);
}

}  // namespace
}  // namespace lexmoor::testing
