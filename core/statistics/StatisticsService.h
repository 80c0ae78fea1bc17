#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "model/CalendarContext.h"
#include "model/DailyAggregate.h"
#include "model/Date.h"
#include "model/DateProviding.h"
#include "model/Goal.h"
#include "model/UserSettings.h"
#include "statistics/DailyStatistics.h"
#include "statistics/GoalProgress.h"
#include "statistics/LifetimeStatistics.h"
#include "statistics/PeriodStatistics.h"
#include "statistics/StreakStatistics.h"
#include "store/DailyAggregateRepository.h"
#include "store/Database.h"
#include "store/GoalRepository.h"
#include "store/ProjectRepository.h"
#include "store/SessionRepository.h"

namespace lexmoor {

// The engine's query service over the writing history: every figure is computed on demand
// from the store with the settings, calendar and clock of that moment; nothing is cached. It
// writes only in the two daily-aggregate rebuilds.
//
// Reads cost a fixed number of statements whatever the length of the history (counts, sums
// and best rows are computed by SQLite); seconds are summed here in day order so that the
// last bits never depend on SQLite's plan. A read that fails with the store's error counts as
// a read that returned no rows; no operation throws.
//
// Used from one thread (the main thread): it holds no lock.
class StatisticsService {
  public:
    // Without settings, the stored ones are loaded (the defaults when that fails). The
    // calendar is kept as given until refreshSettings().
    StatisticsService(std::shared_ptr<Database> database,
                      std::shared_ptr<const DateProviding> dateProvider, CalendarContext calendar,
                      std::optional<UserSettings> settings = std::nullopt);

    UserSettings settings() const { return settings_; }
    CalendarContext calendar() const { return calendar_; }
    // Reloads the settings (keeping the old ones when that fails) and rebuilds the calendar in
    // the system's current time zone with their week start.
    void refreshSettings();

    // Recomputes every aggregate from all sessions and replaces the stored set; returns how
    // many were built. When the sessions cannot be read nothing is stored and 0 is returned.
    std::int64_t rebuildDailyAggregates();
    // Recomputes and stores the aggregate of the date's day from every session touching it,
    // so it equals that day's row after a full rebuild. When the sessions cannot be read
    // nothing is stored and the empty aggregate of the day is returned.
    DailyAggregate rebuildDailyAggregate(Date date);
    // The earliest aggregate's date, else the earliest completed session's start.
    std::optional<Date> firstDataDate();

    // One element per calendar day from `from`'s day through `to`'s day.
    std::vector<DailyStatistics> dailyStatistics(Date from, Date to);
    DailyStatistics dailyStatistics(Date date);

    // The week containing the date (by the calendar's first weekday).
    PeriodStatistics weeklyStatistics(Date containing);
    // The seven days from the date's day.
    PeriodStatistics weeklyStatisticsStarting(Date startDate);
    PeriodStatistics monthlyStatistics(Date containing);
    PeriodStatistics yearlyStatistics(std::int64_t year);
    // The calendar days from start's day up to the day before end's day.
    PeriodStatistics periodStatistics(Date start, Date end);

    StreakStatistics streakStatistics();
    // Every run, oldest first; the open one (if any) last.
    std::vector<StreakRun> streakHistory();
    LifetimeStatistics lifetimeStatistics();

    // One entry per enabled goal that has a current value, oldest goal first.
    std::vector<GoalProgress> goalProgress();
    std::optional<double> currentValue(const Goal& goal, Date at);

  private:
    // What the store says about the qualifying days, read in one statement.
    struct StreakDays {
        std::unordered_set<std::string> keys;
        std::optional<Date> first;
        std::optional<Date> lastWritingDay;
    };
    struct PeriodTotals {
        std::int64_t netWords = 0;
        std::int64_t wordsAdded = 0;
        std::int64_t wordsRemoved = 0;
        std::int64_t sessions = 0;
        std::int64_t writingDays = 0;
        double activeSeconds = 0;
        double focusSeconds = 0;
    };
    struct Range {
        Date start;
        Date end;
    };
    class GoalFigures;

    Range weekContaining(Date date) const;
    Range monthContaining(Date date) const;
    std::vector<Date> periodDays(Date start, Date end) const;
    Database::Parameters rangeParameters(const std::vector<Date>& days, Date start, Date end) const;
    // Counts and sums in one statement, seconds in another; each only when asked for.
    PeriodTotals periodTotals(const std::vector<Date>& days, Date start, Date end, bool withCounts,
                              bool withSeconds);
    std::optional<BestDay> periodBestDay(const std::vector<Date>& days, Date start, Date end);

    StreakDays readStreakDays();
    StreakStatistics streakStatistics(const StreakDays& days, Date today) const;
    bool isStreakScheduled(const std::vector<std::int64_t>& weekdays, Date day) const;
    std::vector<std::int64_t> enabledWeekdays() const;

    std::optional<double> currentValue(const Goal& goal, Date at, GoalFigures& figures);

    // Runs a read; the store's error yields `fallback` and a rate-limited log line.
    template <class Read, class Result>
    Result tryRead(std::string_view what, Read&& read, Result fallback);
    void logFailure(std::string_view what, const std::exception& error);

    const std::shared_ptr<Database> database_;
    const std::shared_ptr<const DateProviding> dateProvider_;
    const DailyAggregateRepository aggregateRepository_;
    const SessionRepository sessionRepository_;
    const ProjectRepository projectRepository_;
    const GoalRepository goalRepository_;
    // Replaced together by refreshSettings(), on the owning thread.
    UserSettings settings_;
    CalendarContext calendar_;
    // When each kind of failed read was last logged; owning thread only.
    std::map<std::string, Date, std::less<>> lastFailureLog_;
};

}  // namespace lexmoor
