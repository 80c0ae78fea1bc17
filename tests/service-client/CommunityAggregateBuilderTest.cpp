#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "model/CalendarTestSupport.h"
#include "service-client/CommunityAggregateBuilder.h"
#include "statistics/StatisticsServiceTestSupport.h"
#include "support/HostTimeZone.h"

namespace lexmoor {

inline void PrintTo(const StatisticAggregate& value, std::ostream* out) {
    *out << json::dump(value.jsonObject());
}

namespace {

using testing::utc;
using Metric = StatisticAggregate::Metric;
using Period = StatisticAggregate::Period;

struct Figures {
    std::int64_t netWords = 0;
    std::int64_t activeSeconds = 0;
    std::int64_t sessions = 0;
};

// The twelve in their fixed order: metric by metric, each over day, week, month, all time.
std::vector<StatisticAggregate> expected(const std::string& dayKey, const std::string& weekKey,
                                         const std::string& monthKey, Figures day, Figures week,
                                         Figures month, Figures lifetime) {
    std::vector<StatisticAggregate> result;
    const auto add = [&](Metric metric, std::int64_t Figures::*field) {
        result.push_back({metric, Period::day, dayKey, day.*field});
        result.push_back({metric, Period::week, weekKey, week.*field});
        result.push_back({metric, Period::month, monthKey, month.*field});
        result.push_back({metric, Period::allTime, std::nullopt, lifetime.*field});
    };
    add(Metric::netWords, &Figures::netWords);
    add(Metric::activeSeconds, &Figures::activeSeconds);
    add(Metric::sessionCount, &Figures::sessions);
    return result;
}

// The statistics calendar is New York's while the host runs on UTC: every key and boundary
// must come from the statistics calendar, never from the host.
class CommunityAggregateBuilderTest : public testing::StatisticsFixture {
  protected:
    void SetUp() override {
        host.set("UTC");
        CalendarContext::currentTimeZone();
    }

    std::vector<StatisticAggregate> at(Date now) {
        clock->set(now);
        StatisticsService statistics = service();
        return CommunityAggregateBuilder::aggregates(statistics, now);
    }

    HostTimeZone host;
};

TEST_F(CommunityAggregateBuilderTest, WeekRunsMondayToSundayInTheStatisticsCalendar) {
    // Noon in New York on each day.
    day(utc(2024, 6, 2, 16), 1000, 1, 60);  // Sunday of the week before
    day(utc(2024, 6, 3, 16), 100, 2, 600);  // Monday
    day(utc(2024, 6, 9, 16), 50, 1, 300);   // Sunday
    day(utc(2024, 6, 10, 16), 7, 1, 30);    // next Monday
    day(utc(2024, 3, 4, 17), 10, 1, 100);   // Monday before the clocks go forward
    day(utc(2024, 3, 10, 16), 20, 1, 200);  // the Sunday they do
    day(utc(2024, 3, 11, 16), 40, 1, 400);  // the Monday after
    session("s1", utc(2024, 6, 3, 16), utc(2024, 6, 3, 17), 600, 100);
    session("s2", utc(2024, 6, 9, 16), utc(2024, 6, 9, 17), 300, 50);
    const Figures lifetime{1227, 1690, 2};

    struct Row {
        const char* name;
        Date now;
        int firstWeekday;
        std::vector<StatisticAggregate> aggregates;
    };
    const Figures june{1157, 990, 5};
    const Figures march{70, 700, 3};
    const std::vector<Row> rows = {
        // 03:30 on Monday in UTC.
        {"Sunday 23:30", utc(2024, 6, 10, 3, 30), 2,
         expected("2024-06-09", "2024-06-03", "2024-06-01", {50, 300, 1}, {150, 900, 3}, june,
                  lifetime)},
        {"Sunday 23:30, Sunday first", utc(2024, 6, 10, 3, 30), 1,
         expected("2024-06-09", "2024-06-03", "2024-06-01", {50, 300, 1}, {150, 900, 3}, june,
                  lifetime)},
        {"Sunday 23:30, Saturday first", utc(2024, 6, 10, 3, 30), 7,
         expected("2024-06-09", "2024-06-03", "2024-06-01", {50, 300, 1}, {150, 900, 3}, june,
                  lifetime)},
        {"Monday 00:10, Sunday first", utc(2024, 6, 10, 4, 10), 1,
         expected("2024-06-10", "2024-06-10", "2024-06-01", {7, 30, 1}, {7, 30, 1}, june,
                  lifetime)},
        {"an empty Wednesday", utc(2024, 6, 12, 16), 2,
         expected("2024-06-12", "2024-06-10", "2024-06-01", {0, 0, 0}, {7, 30, 1}, june, lifetime)},
        // The week's end falls on the first midnight after the change, 23 hours after the
        // Sunday's midnight.
        {"Sunday 23:30 of the March change", utc(2024, 3, 11, 3, 30), 1,
         expected("2024-03-10", "2024-03-04", "2024-03-01", {20, 200, 1}, {30, 300, 2}, march,
                  lifetime)},
        {"00:30 after the March change", utc(2024, 3, 11, 4, 30), 1,
         expected("2024-03-11", "2024-03-11", "2024-03-01", {40, 400, 1}, {40, 400, 1}, march,
                  lifetime)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        calendar = testing::calendarIn("America/New_York", row.firstWeekday);
        EXPECT_EQ(at(row.now), row.aggregates);
    }
}

TEST_F(CommunityAggregateBuilderTest, SecondsDropTheirFractionAndWordsStayAsTheyAre) {
    struct Row {
        double activeSeconds;
        std::int64_t netWords;
        std::int64_t expectedSeconds;
    };
    const std::vector<Row> rows = {{3599.9, 12, 3599}, {0.4, 0, 0}, {1.0, -20, 1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.activeSeconds);
        database = makeMigratedDatabase();
        day(utc(2024, 6, 5, 16), row.netWords, 1, row.activeSeconds);
        const auto aggregates = at(utc(2024, 6, 5, 18));
        ASSERT_EQ(aggregates.size(), 12u);
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(aggregates[i].value, row.netWords) << i;
            EXPECT_EQ(aggregates[4 + i].value, row.expectedSeconds) << i;
        }
    }
}

TEST_F(CommunityAggregateBuilderTest, AllTimeFiguresCarryNoPeriodStart) {
    day(utc(2024, 6, 9, 16), 50, 1, 300);
    const auto aggregates = at(utc(2024, 6, 10, 3, 30));
    ASSERT_EQ(aggregates.size(), 12u);
    EXPECT_EQ(json::dump(aggregates[0].jsonObject()),
              R"({"metric":"net_words","period":"day","period_start":"2024-06-09","value":50})");
    EXPECT_EQ(json::dump(aggregates[7].jsonObject()),
              R"({"metric":"active_seconds","period":"all_time","value":300})");
    for (const auto& aggregate : aggregates) {
        SCOPED_TRACE(json::dump(aggregate.jsonObject()));
        EXPECT_EQ(aggregate.jsonObject().contains("period_start"),
                  aggregate.period != Period::allTime);
    }
}

}  // namespace
}  // namespace lexmoor
