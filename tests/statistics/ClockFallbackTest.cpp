#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "statistics/StatisticsServiceTestSupport.h"

namespace lexmoor::testing {
namespace {

// 2031-03-04 05:06:07 UTC: years from any day these tests run on.
constexpr Date kFar{1'930'367'167};

// Rows whose required dates cannot be read, beside readable ones from the clock's year.
// Every figure that stands on such a date must take the service's clock, so each year a
// result shows is the clock's: a fallback to the system clock would show today's.
class ClockFallbackTest : public StatisticsFixture {
  protected:
    ClockFallbackTest() {
        clock->set(kFar);
        calendar = calendarIn("UTC");
    }

    void seed(const std::string& sql) const { database->execute(sql); }

    std::string yearOf(Date date) const { return calendar.yearKey(date); }
    std::string yearOf(const std::optional<Date>& date) const {
        return date ? yearOf(*date) : "none";
    }
};

const std::string kOddDay =
    "INSERT INTO daily_aggregates (day_key, date, net_words, session_count, active_seconds)"
    " VALUES ('2031-03-04', 'dawn', 500, 1, 600);";
const std::string kOddSession =
    "INSERT INTO sessions (id, project_id, started_at, ended_at, active_seconds, "
    "net_word_change) VALUES ('s', 'p', 'dawn', 1930370767, 600, 300);";
const std::string kOddProject =
    "INSERT INTO projects (id, title, type, status, created_at) VALUES "
    "('p', 'Novel', 'novel', 'idea', x'00');";
const std::string kDocument =
    "INSERT INTO documents (id, display_name, project_id, created_at, last_seen_at) VALUES "
    "('d', 'One', 'p', 1930367167, 1930367167);";
const std::string kOddSample =
    "INSERT INTO word_count_snapshots (id, timestamp, document_id, project_id, word_count) "
    "VALUES ('w', 'noon', 'd', 'p', 100);";

TEST_F(ClockFallbackTest, EveryFallbackDateIsTheServicesClocks) {
    const struct {
        const char* name;
        std::vector<std::string> seeds;
        // The years of every date the result stands on.
        std::function<std::vector<std::string>(StatisticsService&)> years;
    } cases[] = {
        {"lifetime best day and year of an undated day",
         {kOddDay},
         [&](StatisticsService& s) {
             const LifetimeStatistics lifetime = s.lifetimeStatistics();
             return std::vector<std::string>{
                 yearOf(lifetime.bestDay ? std::optional(lifetime.bestDay->date) : std::nullopt),
                 lifetime.mostProductiveYear.value_or("none")};
         }},
        {"streak of an undated day",
         {kOddDay},
         [&](StatisticsService& s) {
             return std::vector<std::string>{yearOf(s.streakStatistics().lastWritingDay)};
         }},
        {"first data date of an undated day",
         {kOddDay},
         [&](StatisticsService& s) { return std::vector<std::string>{yearOf(s.firstDataDate())}; }},
        {"monthly matrix of an undated day",
         {kOddDay},
         [&](StatisticsService& s) {
             std::vector<std::string> years;
             for (const MonthlyYearCell& cell : s.monthlyYearMatrix()) {
                 years.push_back(std::to_string(cell.year));
             }
             return years;
         }},
        {"first tracked day and career year of an undated session",
         {kOddProject, kOddSession},
         [&](StatisticsService& s) {
             std::vector<std::string> years{yearOf(s.lifetimeStatistics().firstTrackedDay),
                                            yearOf(s.firstDataDate())};
             for (const YearTypeWords& cell : s.careerOutputByYearType()) {
                 years.push_back(cell.year);
             }
             return years;
         }},
        {"cumulative series of an undated project and session",
         {kOddProject, kOddSession},
         [&](StatisticsService& s) {
             std::vector<std::string> years;
             for (const CumulativePoint& point : s.cumulativeProjectSeries("p")) {
                 years.push_back(yearOf(point.date));
             }
             return years;
         }},
        {"document series of an undated sample",
         {kOddProject, kDocument, kOddSample},
         [&](StatisticsService& s) {
             std::vector<std::string> years;
             for (const DocumentWordSeries& series : s.documentWordCountSeries("p")) {
                 for (const CumulativePoint& point : series.points) {
                     years.push_back(yearOf(point.date));
                 }
             }
             return years;
         }},
        {"a year the calendar cannot hold",
         {},
         [&](StatisticsService& s) {
             return std::vector<std::string>{
                 yearOf(s.yearlyStatistics(std::numeric_limits<std::int64_t>::max()).startDate)};
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        database = makeMigratedDatabase();
        for (const std::string& sql : c.seeds) {
            seed(sql);
        }
        StatisticsService statistics = service();
        const std::vector<std::string> years = c.years(statistics);
        ASSERT_FALSE(years.empty());
        for (const std::string& year : years) {
            EXPECT_EQ(year, "2031");
        }
    }
}

}  // namespace
}  // namespace lexmoor::testing
