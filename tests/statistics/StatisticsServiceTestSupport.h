#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "fakes/ForwardingDatabase.h"
#include "model/CalendarTestSupport.h"
#include "model/DateProviding.h"
#include "model/Json.h"
#include "model/LexmoorError.h"
#include "model/Numeric.h"
#include "statistics/StatisticsService.h"
#include "store/DailyAggregateRepository.h"
#include "store/GoalRepository.h"
#include "store/ProjectRepository.h"
#include "store/SessionRepository.h"
#include "store/StoreFixture.h"

namespace lexmoor {

// Failures show the figures as JSON rather than bytes.
inline void PrintTo(const DailyStatistics& value, std::ostream* out) {
    *out << json::encodeText(value);
}
inline void PrintTo(const PeriodStatistics& value, std::ostream* out) {
    *out << json::encodeText(value);
}
inline void PrintTo(const StreakStatistics& value, std::ostream* out) {
    *out << json::encodeText(value);
}
inline void PrintTo(const LifetimeStatistics& value, std::ostream* out) {
    *out << json::encodeText(value);
}
inline void PrintTo(const StreakRun& value, std::ostream* out) {
    *out << "StreakRun(" << value.id() << ", " << value.end.secondsSince1970() << ", "
         << value.length << (value.isCurrent ? ", current)" : ")");
}
inline void PrintTo(const GoalProgress& value, std::ostream* out) {
    *out << "GoalProgress(" << value.goal.id << ", " << value.currentValue << ", " << value.fraction
         << ", " << value.isComplete << ")";
}

namespace testing {

// A database that fails, with the store's error, every statement the predicate picks.
class FailingDatabase final : public fakes::ForwardingDatabase {
  public:
    using Predicate = std::function<bool(std::string_view sql)>;

    FailingDatabase(std::shared_ptr<Database> target, Predicate fails)
        : ForwardingDatabase(std::move(target)), fails_(std::move(fails)) {}

  protected:
    std::int64_t executeStatement(std::string_view sql, const Parameters& parameters) override {
        check(sql, "execute");
        return ForwardingDatabase::executeStatement(sql, parameters);
    }
    std::vector<Row> queryRows(std::string_view sql, const Parameters& parameters) override {
        check(sql, "query");
        return ForwardingDatabase::queryRows(sql, parameters);
    }
    void eachRow(std::string_view sql, const Parameters& parameters,
                 const std::function<void(const RowView&)>& body) override {
        check(sql, "query");
        ForwardingDatabase::eachRow(sql, parameters, body);
    }
    std::optional<SQLValue> queryScalar(std::string_view sql,
                                        const Parameters& parameters) override {
        check(sql, "scalar");
        return ForwardingDatabase::queryScalar(sql, parameters);
    }

  private:
    void check(std::string_view sql, std::string_view operation) const {
        if (fails_(sql)) {
            throw stepFailure(operation);
        }
    }

    Predicate fails_;  // set at construction; tests use one thread
};

// Exactly the given schedule entries, or weekdays 1 to 7 enabled from `from` through `through`.
inline std::vector<WritingSchedule> scheduleOf(
    const std::vector<std::pair<std::int64_t, bool>>& entries) {
    std::vector<WritingSchedule> result;
    for (const auto& [weekday, enabled] : entries) {
        result.push_back(
            {.id = "w" + std::to_string(weekday), .weekday = weekday, .enabled = enabled});
    }
    return result;
}
inline std::vector<WritingSchedule> weekdaysEnabled(std::int64_t from, std::int64_t through) {
    std::vector<std::pair<std::int64_t, bool>> entries;
    for (std::int64_t weekday = 1; weekday <= 7; ++weekday) {
        entries.emplace_back(weekday, weekday >= from && weekday <= through);
    }
    return scheduleOf(entries);
}

// A migrated in-memory store, a settable clock and a calendar, with helpers to seed rows.
class StatisticsFixture : public ::testing::Test {
  protected:
    std::shared_ptr<Database> database = makeMigratedDatabase();
    std::shared_ptr<MutableDateProvider> clock =
        std::make_shared<MutableDateProvider>(utc(2024, 6, 7, 16));
    CalendarContext calendar = calendarIn("America/New_York");
    UserSettings settings = UserSettings::defaultSettings();

    StatisticsService service() const {
        return StatisticsService(database, clock, calendar, settings);
    }

    // A day's aggregate dated at that day's start in the fixture's calendar.
    void day(Date anyTime, std::int64_t netWords, std::int64_t sessions = 1,
             double activeSeconds = 600) const {
        const Date start = calendar.startOfDay(anyTime);
        DailyAggregateRepository(database).upsert(DailyAggregate{
            .dayKey = calendar.dayKey(start),
            .date = start,
            .wordsAdded = netWords > 0 ? netWords : 0,
            .wordsRemoved = netWords < 0 ? saturatingSubtract(std::int64_t{0}, netWords) : 0,
            .netWords = netWords,
            .activeSeconds = activeSeconds,
            .focusSeconds = activeSeconds * 1.5,
            .sessionCount = sessions,
            .projectCount = 0,
        });
    }

    void goal(std::string id, GoalPeriod period, GoalMetric metric, double target, Date createdAt,
              std::optional<std::string> projectID = std::nullopt) const {
        GoalRepository(database).insert(Goal{.id = std::move(id),
                                             .projectID = std::move(projectID),
                                             .period = period,
                                             .metric = metric,
                                             .target = target,
                                             .startDate = createdAt,
                                             .enabled = true,
                                             .createdAt = createdAt});
    }

    void session(std::string id, Date start, Date end, double activeSeconds,
                 std::optional<std::int64_t> net,
                 std::optional<std::string> projectID = std::nullopt) const {
        SessionRepository(database).insert(Session{.id = std::move(id),
                                                   .projectID = std::move(projectID),
                                                   .startedAt = start,
                                                   .endedAt = end,
                                                   .activeSeconds = activeSeconds,
                                                   .focusSeconds = activeSeconds,
                                                   .netWordChange = net,
                                                   .activeRanges = {},
                                                   .focusRanges = {}});
    }
};

}  // namespace testing
}  // namespace lexmoor
