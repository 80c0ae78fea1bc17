#include "statistics/StatisticsService.h"

#include <algorithm>
#include <array>
#include <limits>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "model/DailyAggregateBuilder.h"
#include "model/Json.h"
#include "model/LexmoorError.h"
#include "model/Log.h"
#include "model/NumberText.h"
#include "model/Numeric.h"
#include "statistics/PlainDays.h"
#include "statistics/StatisticsQueries.h"
#include "statistics/StatisticsServiceRead.h"
#include "store/DailyAggregateRebuilder.h"
#include "store/RepositorySupport.h"
#include "store/RowMapping.h"
#include "store/SettingsRepository.h"

namespace lexmoor {
namespace {

namespace statsql = statisticsqueries;

// The backward count of the current streak never looks further back.
constexpr int kMaximumBackwardDays = 100'000;

std::vector<std::int64_t> weekdaysOfEnabledEntries(const UserSettings& settings) {
    std::vector<std::int64_t> weekdays;
    for (const WritingSchedule& entry : settings.writingSchedule) {
        if (entry.enabled) {
            weekdays.push_back(entry.weekday);
        }
    }
    return weekdays;
}

}  // namespace

// The figures goal values come from, read at most once each for one moment.
class StatisticsService::GoalFigures {
  public:
    explicit GoalFigures(Date at) : at(at) {}

    Date at;
    std::optional<DailyStatistics> day;
    std::optional<PeriodTotals> week;
    std::optional<PeriodTotals> month;
    std::optional<double> weekSeconds;
    std::optional<double> monthSeconds;
    // Project ids to look up, then their current word counts once read.
    std::vector<std::string> projectIDs;
    std::optional<std::map<std::string, std::int64_t>> projectWords;
};

StatisticsService::StatisticsService(std::shared_ptr<Database> database,
                                     std::shared_ptr<const DateProviding> dateProvider,
                                     CalendarContext calendar, std::optional<UserSettings> settings)
    : database_(std::move(database)),
      dateProvider_(std::move(dateProvider)),
      aggregateRepository_(database_, dateProvider_),
      sessionRepository_(database_, dateProvider_),
      projectRepository_(database_, dateProvider_),
      goalRepository_(database_, dateProvider_),
      calendar_(std::move(calendar)),
      storeFailures_(Log::statistics(), dateProvider_) {
    if (settings) {
        settings_ = std::move(*settings);
    } else {
        settings_ = tryRead(
            "settings", [this] { return SettingsRepository(database_, dateProvider_).load(); },
            UserSettings::defaultSettings());
    }
}

void StatisticsService::refreshSettings() {
    settings_ = tryRead(
        "settings", [this] { return SettingsRepository(database_, dateProvider_).load(); },
        settings_);
    calendar_ = CalendarContext::current(settings_.weekStart);
    // The kept figures depend on both.
    keptStreakDays_.reset();
    keptStreak_.reset();
    keptLifetime_.reset();
}

// MARK: - Rebuilds and first data

std::int64_t StatisticsService::rebuildDailyAggregates() {
    const auto aggregates = tryRead(
        "aggregate rebuild",
        [this] {
            return std::optional<std::vector<DailyAggregate>>(
                DailyAggregateRebuilder(database_, dateProvider_).rebuildAll(calendar_));
        },
        std::optional<std::vector<DailyAggregate>>());
    if (!aggregates) {
        return 0;
    }
    const auto count = static_cast<std::int64_t>(aggregates->size());
    Log::statistics().info("Rebuilt " + text::fromInteger(count) + " daily aggregates");
    return count;
}

DailyAggregate StatisticsService::rebuildDailyAggregate(Date date) {
    return tryRead(
        "aggregate day rebuild",
        [&] {
            return DailyAggregateRebuilder(database_, dateProvider_).rebuildDay(date, calendar_);
        },
        DailyAggregateBuilder(calendar_).aggregate({}, calendar_.startOfDay(date)));
}

std::optional<Date> StatisticsService::firstDataDate() {
    const auto aggregates = tryRead(
        "first aggregate date",
        [this] {
            return database_->queryOne(statsql::firstAggregateDate(),
                                       {SQLValue::date(dateProvider_->now())});
        },
        std::optional<Row>());
    if (aggregates && aggregates->int64("aggregates").value_or(0) > 0) {
        return aggregates->date("first_date");
    }
    const auto sessions = tryRead(
        "first session date",
        [this] {
            return database_->queryOne(statsql::firstCompletedSessionStart(),
                                       {SQLValue::date(dateProvider_->now())});
        },
        std::optional<Row>());
    if (!sessions) {
        return std::nullopt;
    }
    return sessions->date("first_started");
}

// MARK: - Daily figures

Database::Parameters StatisticsService::rangeParameters(const std::vector<Date>& days, Date start,
                                                        Date end) const {
    // Without days the key bounds select nothing ("1" sorts after "0").
    std::string firstKey = days.empty() ? "1" : calendar_.dayKey(days.front());
    std::string lastKey = days.empty() ? "0" : calendar_.dayKey(days.back());
    return {SQLValue::text(std::move(firstKey)), SQLValue::text(std::move(lastKey)),
            SQLValue::date(start), SQLValue::date(end)};
}

std::vector<DailyStatistics> StatisticsService::dailyStatistics(Date from, Date to) {
    const Date start = calendar_.startOfDay(from);
    const Date end = calendar_.endOfDay(calendar_.startOfDay(to));
    const std::vector<Date> days = calendar_.days(from, to);
    const auto rows = tryRead(
        "daily range",
        [&] { return database_->query(statsql::dailyRange(), rangeParameters(days, start, end)); },
        std::vector<Row>());
    std::unordered_map<std::string, DailyAggregate> byKey;
    for (const Row& row : rows) {
        DailyAggregate aggregate = DailyAggregateRepository::map(row, *dateProvider_);
        std::string key = aggregate.dayKey;
        byKey.emplace(std::move(key), std::move(aggregate));
    }
    std::vector<DailyStatistics> result;
    result.reserve(days.size());
    for (const Date day : days) {
        std::string key = calendar_.dayKey(day);
        if (const auto found = byKey.find(key); found != byKey.end()) {
            result.push_back(DailyStatistics::fromAggregate(found->second));
        } else {
            result.push_back(DailyStatistics::zeroDay(day, std::move(key)));
        }
    }
    return result;
}

DailyStatistics StatisticsService::dailyStatistics(Date date) {
    std::string key = calendar_.dayKey(date);
    const auto aggregate = tryRead(
        "daily lookup", [&] { return aggregateRepository_.find(key); },
        std::optional<DailyAggregate>());
    if (aggregate) {
        return DailyStatistics::fromAggregate(*aggregate);
    }
    return DailyStatistics::zeroDay(calendar_.startOfDay(date), std::move(key));
}

// MARK: - Period figures

StatisticsService::Range StatisticsService::weekContaining(Date date) const {
    const Date start = calendar_.startOfWeek(date);
    return {start, calendar_.dateByAdding(CalendarUnit::day, 7, start).value_or(start)};
}

StatisticsService::Range StatisticsService::monthContaining(Date date) const {
    const Date start = calendar_.startOfMonth(date);
    auto end = calendar_.dateByAdding(CalendarUnit::month, 1, start);
    if (!end) {
        end = calendar_.dateByAdding(CalendarUnit::day, 31, start);
    }
    return {start, end.value_or(start)};
}

PeriodStatistics StatisticsService::weeklyStatistics(Date containing) {
    const Range range = weekContaining(containing);
    return periodStatistics(range.start, range.end);
}

PeriodStatistics StatisticsService::weeklyStatisticsStarting(Date startDate) {
    const Date start = calendar_.startOfDay(startDate);
    return periodStatistics(start,
                            calendar_.dateByAdding(CalendarUnit::day, 7, start).value_or(start));
}

PeriodStatistics StatisticsService::monthlyStatistics(Date containing) {
    const Range range = monthContaining(containing);
    return periodStatistics(range.start, range.end);
}

PeriodStatistics StatisticsService::yearlyStatistics(std::int64_t year) {
    const Date start = calendar_.dateFromComponents(year, 1, 1).value_or(dateProvider_->now());
    auto end = calendar_.dateByAdding(CalendarUnit::year, 1, start);
    if (!end) {
        end = calendar_.dateByAdding(CalendarUnit::day, 365, start);
    }
    return periodStatistics(start, end.value_or(start));
}

std::vector<Date> StatisticsService::periodDays(Date start, Date end) const {
    const Date lastDay = calendar_.dateByAdding(CalendarUnit::day, -1, end).value_or(end);
    return calendar_.days(start, lastDay);
}

StatisticsService::PeriodTotals StatisticsService::periodTotals(const std::vector<Date>& days,
                                                                Date start, Date end,
                                                                bool withCounts, bool withSeconds) {
    Database::Parameters parameters = rangeParameters(days, calendar_.startOfDay(start), end);
    PeriodTotals totals;
    const auto row =
        !withCounts
            ? std::optional<Row>()
            : tryRead(
                  "period totals",
                  [&] {
                      Database::Parameters withThreshold = parameters;
                      withThreshold.push_back(SQLValue::integer(settings_.streakThresholdWords()));
                      return database_->queryOne(statsql::rangeTotals(), withThreshold);
                  },
                  std::optional<Row>());
    if (row) {
        totals.netWords = statsql::splitSumTotal(*row, "net");
        totals.wordsAdded = statsql::splitSumTotal(*row, "added");
        totals.wordsRemoved = statsql::splitSumTotal(*row, "removed");
        totals.sessions = statsql::splitSumTotal(*row, "sessions");
        totals.writingDays = row->int64("writing_days").value_or(0);
    }
    if (withSeconds) {
        const auto rows = tryRead(
            "period seconds", [&] { return database_->query(statsql::rangeSeconds(), parameters); },
            std::vector<Row>());
        // Day order, as the figures are defined.
        for (const Row& secondsRow : rows) {
            totals.activeSeconds += secondsRow.double_("active_seconds").value_or(0);
            totals.focusSeconds += secondsRow.double_("focus_seconds").value_or(0);
        }
    }
    return totals;
}

std::optional<BestDay> StatisticsService::periodBestDay(const std::vector<Date>& days, Date start,
                                                        Date end) {
    const auto row = tryRead(
        "period best day",
        [&] {
            return database_->queryOne(statsql::rangeBestDay(),
                                       rangeParameters(days, calendar_.startOfDay(start), end));
        },
        std::optional<Row>());
    if (!row) {
        return std::nullopt;
    }
    return BestDay{.date = rowmap::dateOrNow(*row, "date", *dateProvider_),
                   .words = row->int64("net").value_or(0)};
}

PeriodStatistics StatisticsService::periodStatistics(Date start, Date end) {
    const std::vector<Date> days = periodDays(start, end);
    const PeriodTotals totals = periodTotals(days, start, end, true, true);

    std::int64_t scheduledDays = 0;
    for (const Date day : days) {
        if (settings_.isScheduledDay(calendar_.weekday(day))) {
            ++scheduledDays;
        }
    }

    PeriodStatistics result{.startDate = start,
                            .endDate = end,
                            .netWords = totals.netWords,
                            .wordsAdded = totals.wordsAdded,
                            .wordsRemoved = totals.wordsRemoved,
                            .activeSeconds = totals.activeSeconds,
                            .focusSeconds = totals.focusSeconds,
                            .sessions = totals.sessions,
                            .writingDays = totals.writingDays,
                            .scheduledDays = scheduledDays,
                            .bestDay = periodBestDay(days, start, end)};

    const auto goals = tryRead(
        "goals", [this] { return std::optional(goalRepository_.enabled()); },
        std::optional<std::vector<Goal>>());
    const std::int64_t dayCount = calendar_.daysBetween(start, end);
    for (const Goal& goal : goals.value_or(std::vector<Goal>{})) {
        if (goal.metric != GoalMetric::words) {
            continue;
        }
        const bool admits = (goal.period == GoalPeriod::daily && dayCount < 2) ||
                            (goal.period == GoalPeriod::weekly && dayCount < 8) ||
                            (goal.period == GoalPeriod::monthly && dayCount < 32);
        if (!admits) {
            continue;
        }
        if (goal.target > 0) {
            result.goalCompletion = static_cast<double>(result.netWords) / goal.target;
        }
        break;
    }

    result.averageWordsPerSession = result.sessions > 0 ? static_cast<double>(result.netWords) /
                                                              static_cast<double>(result.sessions)
                                                        : 0;
    const std::int64_t divisor =
        scheduledDays > 0 ? scheduledDays
                          : std::max<std::int64_t>(static_cast<std::int64_t>(days.size()), 1);
    result.averageWordsPerDay = static_cast<double>(result.netWords) / static_cast<double>(divisor);

    const StreakStatistics streaks = streakStatistics();
    result.currentStreak = streaks.currentStreak;
    result.longestStreak = streaks.longestStreak;
    return result;
}

// MARK: - Streaks

std::vector<std::int64_t> StatisticsService::enabledWeekdays() const {
    return weekdaysOfEnabledEntries(settings_);
}

bool StatisticsService::isStreakScheduled(const std::vector<std::int64_t>& weekdays,
                                          Date day) const {
    if (weekdays.empty()) {
        return true;
    }
    return std::ranges::find(weekdays, std::int64_t{calendar_.weekday(day)}) != weekdays.end();
}

std::vector<lifetimerows::DayRow> StatisticsService::readDays(
    std::string_view query, lifetimerows::DayRow (*map)(const RowView&)) {
    std::vector<lifetimerows::DayRow> days;
    database_->forEachRow(query, {},
                          [&days, map](const RowView& row) { days.push_back(map(row)); });
    return days;
}

std::optional<Database::ChangeStamp> StatisticsService::changeStamp() {
    try {
        return database_->changeStamp();
    } catch (const LexmoorError&) {
        return std::nullopt;
    }
}

std::shared_ptr<const StatisticsService::StreakDays> StatisticsService::streakDays(
    const std::optional<Database::ChangeStamp>& stamp) {
    if (stamp && keptStreakDays_ && keptStreakDays_->stamp == *stamp) {
        return keptStreakDays_->days;
    }
    const std::uint64_t failures = storeFailures_.failures();
    const auto rows = tryRead(
        "streak days",
        [this] { return readDays(statsql::streakColumns(), &lifetimerows::streakDay); },
        std::vector<lifetimerows::DayRow>());
    auto days = std::make_shared<const StreakDays>(
        lifetimerows::qualifyingDays(rows, settings_.streakThresholdWords(), dateProvider_->now()));
    if (stamp && days->repeatable && storeFailures_.failures() == failures) {
        keptStreakDays_ = KeptStreakDays{.stamp = *stamp, .days = days};
    }
    return days;
}

StreakStatistics StatisticsService::streakStatistics(const StreakDays& days, Date today) const {
    StreakStatistics result{.thresholdWords = settings_.streakThresholdWords(),
                            .lastWritingDay = days.lastWritingDay,
                            .scheduledWeekdays = enabledWeekdays()};
    if (days.keys.empty() || !days.first) {
        return result;
    }
    const auto& weekdays = result.scheduledWeekdays;
    if (const auto range = plaindays::range(calendar_, *days.first, today)) {
        plainStreaks(days, *range, today, result);
        return result;
    }

    const std::unordered_set<std::string> keys(days.keys.begin(), days.keys.end());
    std::int64_t run = 0;
    for (const Date day : calendar_.days(*days.first, today)) {
        if (!isStreakScheduled(weekdays, day)) {
            continue;
        }
        if (keys.contains(calendar_.dayKey(day))) {
            ++run;
            result.longestStreak = std::max(result.longestStreak, run);
        } else if (day != today) {
            run = 0;
        }
    }

    // The bound is the start of the first day, not its stored instant: after a move east
    // that instant lies inside its day, and the day still counts.
    const Date firstDay = calendar_.startOfDay(*days.first);
    Date cursor = today;
    for (int step = 0; step < kMaximumBackwardDays; ++step) {
        if (isStreakScheduled(weekdays, cursor)) {
            if (keys.contains(calendar_.dayKey(cursor))) {
                ++result.currentStreak;
            } else if (cursor != today) {
                break;
            }
        }
        const auto previous = calendar_.dateByAdding(CalendarUnit::day, -1, cursor);
        if (!previous) {
            break;
        }
        cursor = calendar_.startOfDay(*previous);
        if (cursor < firstDay) {
            break;
        }
    }
    return result;
}

// The same walk as above over day numbers: a history of years costs no calendar call per day.
void StatisticsService::plainStreaks(const StreakDays& days, const plaindays::Range& range,
                                     Date today, StreakStatistics& result) const {
    const auto count = static_cast<std::size_t>(range.last - range.first + 1);
    std::vector<bool> qualifying(count, false);
    for (const std::string& key : days.keys) {
        const auto number = plaindays::fromKey(key);
        if (number && *number >= range.first && *number <= range.last) {
            qualifying[static_cast<std::size_t>(*number - range.first)] = true;
        }
    }
    std::array<bool, 8> scheduled{};
    for (int weekday = 1; weekday <= 7; ++weekday) {
        scheduled[static_cast<std::size_t>(weekday)] =
            result.scheduledWeekdays.empty() ||
            std::ranges::find(result.scheduledWeekdays, std::int64_t{weekday}) !=
                result.scheduledWeekdays.end();
    }
    const auto isScheduled = [&](std::size_t index) {
        return scheduled[static_cast<std::size_t>(
            plaindays::weekday(range.first + static_cast<std::int64_t>(index)))];
    };
    // The last day is today itself when today is a start of day, as every caller passes it.
    const bool lastIsToday = calendar_.startOfDay(today) == today;

    std::int64_t run = 0;
    for (std::size_t index = 0; index < count; ++index) {
        if (!isScheduled(index)) {
            continue;
        }
        if (qualifying[index]) {
            ++run;
            result.longestStreak = std::max(result.longestStreak, run);
        } else if (index + 1 != count || !lastIsToday) {
            run = 0;
        }
    }

    // Backwards from today: a missing today does not end the run, any earlier missing day does.
    const std::size_t steps = std::min<std::size_t>(count, kMaximumBackwardDays);
    for (std::size_t step = 0; step < steps; ++step) {
        const std::size_t index = count - 1 - step;
        if (!isScheduled(index)) {
            continue;
        }
        if (qualifying[index]) {
            ++result.currentStreak;
        } else if (step != 0) {
            break;
        }
    }
}

StreakStatistics StatisticsService::streakStatistics() {
    const auto stamp = changeStamp();
    const Date today = calendar_.startOfDay(dateProvider_->now());
    if (stamp && keptStreak_ && keptStreak_->stamp == *stamp && keptStreak_->today == today) {
        return keptStreak_->streak;
    }
    const auto days = streakDays(stamp);
    StreakStatistics result = streakStatistics(*days, today);
    // Kept only over kept days: those were read without failure and stand on no clock.
    if (stamp && keptStreakDays_ && keptStreakDays_->days == days) {
        keptStreak_ = KeptStreak{.stamp = *stamp, .today = today, .streak = result};
    }
    return result;
}

std::vector<StreakRun> StatisticsService::streakHistory() {
    const auto held = streakDays(changeStamp());
    const StreakDays& days = *held;
    std::vector<StreakRun> runs;
    // No qualifying day gives no run, whatever else is stored.
    if (days.keys.empty() || !days.first) {
        return runs;
    }
    const std::unordered_set<std::string> keys(days.keys.begin(), days.keys.end());
    const std::vector<std::int64_t> weekdays = enabledWeekdays();
    const Date today = calendar_.startOfDay(dateProvider_->now());
    std::optional<Date> runStart;
    std::optional<Date> lastDay;
    std::int64_t length = 0;
    for (const Date day : calendar_.days(*days.first, today)) {
        if (!isStreakScheduled(weekdays, day)) {
            continue;
        }
        if (keys.contains(calendar_.dayKey(day))) {
            if (!runStart) {
                runStart = day;
            }
            lastDay = day;
            ++length;
            continue;
        }
        if (day == today) {
            continue;
        }
        if (runStart && lastDay) {
            runs.push_back(StreakRun{
                .start = *runStart, .end = *lastDay, .length = length, .isCurrent = false});
        }
        runStart.reset();
        lastDay.reset();
        length = 0;
    }
    if (runStart && lastDay) {
        runs.push_back(
            StreakRun{.start = *runStart, .end = *lastDay, .length = length, .isCurrent = true});
    }
    return runs;
}

// MARK: - Lifetime

LifetimeStatistics StatisticsService::lifetimeStatistics() {
    const auto stamp = changeStamp();
    // The moment of reading, which stands for every date that cannot be read.
    const Date now = dateProvider_->now();
    const Date today = calendar_.startOfDay(now);
    if (stamp && keptLifetime_ && keptLifetime_->stamp == *stamp && keptLifetime_->today == today) {
        return keptLifetime_->lifetime;
    }
    const std::uint64_t failures = storeFailures_.failures();
    LifetimeStatistics result;
    const std::int64_t threshold = settings_.streakThresholdWords();

    // One plain read of every aggregate gives its totals, best day, year and month totals
    // and the qualifying days of the streaks. The figures run in date order; sorting here
    // gives SQLite's order when the dates alone decide it, else SQLite sorts.
    const auto readAggregates = [this](bool byDate) {
        return tryRead(
            "lifetime days",
            [&] { return readDays(statsql::lifetimeColumns(byDate), &lifetimerows::lifetimeDay); },
            std::vector<lifetimerows::DayRow>());
    };
    std::vector<lifetimerows::DayRow> aggregateRows = readAggregates(false);
    auto ordered = lifetimerows::byDistinctDate(aggregateRows);
    if (!ordered) {
        aggregateRows = readAggregates(true);
        ordered = lifetimerows::inOrder(aggregateRows);
    }
    lifetimerows::AggregateFigures aggregates =
        lifetimerows::aggregateFigures(*ordered, threshold, calendar_, now);
    result.lifetimeNetWords = aggregates.netWords;
    result.wordsAdded = aggregates.wordsAdded;
    result.wordsRemoved = aggregates.wordsRemoved;
    result.writingDays = aggregates.writingDays;
    result.totalActiveSeconds = aggregates.activeSeconds;
    result.totalFocusSeconds = aggregates.focusSeconds;
    result.mostProductiveYear = std::move(aggregates.mostProductiveYear);
    result.mostProductiveMonth = std::move(aggregates.mostProductiveMonth);
    result.bestDay = aggregates.bestDay;
    bool repeatable = aggregates.repeatable && aggregates.days.repeatable;
    if (aggregates.bestDayUndecided) {
        repeatable = false;
        // The greatest net words of all days; when that day has no sessions there is no best
        // day.
        result.bestDay.reset();
        if (const auto best = tryRead(
                "lifetime best day", [this] { return database_->queryOne(statsql::allBestDay()); },
                std::optional<Row>());
            best && best->int64("sessions").value_or(0) >= 1) {
            result.bestDay = BestDay{.date = rowmap::dateOrNow(*best, "date", *dateProvider_),
                                     .words = best->int64("net").value_or(0)};
        }
    }

    // One plain read of the completed sessions gives every session figure.
    lifetimerows::SessionFigures sessions = tryRead(
        "lifetime sessions",
        [&] {
            lifetimerows::SessionFiguresReader reader(now);
            database_->forEachRow(statsql::completedSessionColumns(), {},
                                  [&reader](const RowView& row) { reader.add(row); });
            return std::move(reader).finish();
        },
        lifetimerows::SessionFiguresReader(now).finish());
    result.totalSessions = sessions.sessions;
    result.firstTrackedDay = sessions.firstStarted;
    result.longestSessionSeconds = sessions.longestSeconds;
    result.bestSessionWords = sessions.bestWords;
    result.bestSessionID = std::move(sessions.bestID);
    result.bestWordsPerMinute = sessions.bestWordsPerMinute;
    result.bestWordsPerHour = sessions.bestWordsPerHour;
    repeatable = repeatable && sessions.repeatable;
    if (sessions.bestUndecided) {
        repeatable = false;
        result.bestSessionWords.reset();
        result.bestSessionID.reset();
        if (const auto best = tryRead(
                "lifetime best session",
                [this] { return database_->queryOne(statsql::bestSession()); },
                std::optional<Row>())) {
            result.bestSessionWords = best->int64("nwc");
            result.bestSessionID = rowmap::idOrNew(*best);
        }
    }

    if (const auto projects = tryRead(
            "lifetime projects", [this] { return database_->queryOne(statsql::projectCounts()); },
            std::optional<Row>())) {
        result.projectCount = projects->int64("projects").value_or(0);
        result.completedProjects = projects->int64("completed").value_or(0);
    }

    const StreakStatistics streaks = streakStatistics(aggregates.days, today);
    result.longestStreak = streaks.longestStreak;
    result.currentStreak = streaks.currentStreak;

    result.averageWordsPerDay =
        result.writingDays > 0
            ? static_cast<double>(result.lifetimeNetWords) / static_cast<double>(result.writingDays)
            : 0;
    result.averageWordsPerSession = result.totalSessions > 0
                                        ? static_cast<double>(result.lifetimeNetWords) /
                                              static_cast<double>(result.totalSessions)
                                        : 0;

    if (stamp && repeatable && storeFailures_.failures() == failures) {
        // The qualifying days and streaks of this read serve the streak figures as well.
        keptStreakDays_ =
            KeptStreakDays{.stamp = *stamp,
                           .days = std::make_shared<const StreakDays>(std::move(aggregates.days))};
        keptStreak_ = KeptStreak{.stamp = *stamp, .today = today, .streak = streaks};
        keptLifetime_ = KeptLifetime{.stamp = *stamp, .today = today, .lifetime = result};
    }
    return result;
}

// MARK: - Goals

std::vector<GoalProgress> StatisticsService::goalProgress() {
    const auto goals = tryRead(
        "goals", [this] { return goalRepository_.enabled(); }, std::vector<Goal>());
    GoalFigures figures(dateProvider_->now());
    for (const Goal& goal : goals) {
        if ((goal.period == GoalPeriod::project || goal.period == GoalPeriod::deadline) &&
            goal.projectID) {
            figures.projectIDs.push_back(*goal.projectID);
        }
    }
    std::vector<GoalProgress> result;
    for (const Goal& goal : goals) {
        const auto value = currentValue(goal, figures.at, figures);
        if (!value) {
            continue;
        }
        // A target of 0 or below (stored by older versions) sets nothing to reach: it is shown
        // at 0 %, and so never as complete, on every screen alike.
        const bool hasTarget = goal.target > 0;
        result.push_back(
            GoalProgress{.goal = goal,
                         .currentValue = *value,
                         .fraction = hasTarget ? std::min(*value / goal.target, 1.0) : 0.0,
                         .isComplete = hasTarget && *value >= goal.target});
    }
    return result;
}

std::optional<double> StatisticsService::currentValue(const Goal& goal, Date at) {
    GoalFigures figures(at);
    if (goal.projectID) {
        figures.projectIDs.push_back(*goal.projectID);
    }
    return currentValue(goal, at, figures);
}

std::optional<double> StatisticsService::currentValue(const Goal& goal, Date at,
                                                      GoalFigures& figures) {
    const auto periodFigures = [&](bool weekly) -> std::pair<PeriodTotals&, double> {
        auto& totals = weekly ? figures.week : figures.month;
        auto& seconds = weekly ? figures.weekSeconds : figures.monthSeconds;
        const Range range = weekly ? weekContaining(at) : monthContaining(at);
        const std::vector<Date> days = periodDays(range.start, range.end);
        if (!totals) {
            totals = periodTotals(days, range.start, range.end, true, false);
        }
        if (goal.metric == GoalMetric::activeMinutes && !seconds) {
            seconds = periodTotals(days, range.start, range.end, false, true).activeSeconds;
        }
        return {*totals, seconds.value_or(0)};
    };
    const auto projectWords = [&]() -> std::optional<double> {
        if (!goal.projectID) {
            return std::nullopt;
        }
        if (!figures.projectWords) {
            figures.projectWords.emplace();
            const auto rows = tryRead(
                "goal projects",
                [&] {
                    return database_->query(statsql::projectWordCounts(),
                                            {SQLValue::text(json::encodeText(figures.projectIDs))});
                },
                std::vector<Row>());
            for (const Row& row : rows) {
                figures.projectWords->emplace(rowmap::idOrNew(row),
                                              row.int_("current_word_count").value_or(0));
            }
        }
        const auto found = figures.projectWords->find(*goal.projectID);
        if (found == figures.projectWords->end()) {
            return std::nullopt;
        }
        return static_cast<double>(found->second);
    };

    switch (goal.period) {
        case GoalPeriod::daily: {
            if (!figures.day) {
                figures.day = dailyStatistics(at);
            }
            switch (goal.metric) {
                case GoalMetric::words:
                    return static_cast<double>(figures.day->netWords);
                case GoalMetric::activeMinutes:
                    return figures.day->activeSeconds / 60;
                case GoalMetric::sessions:
                    return static_cast<double>(figures.day->sessionCount);
            }
            return std::nullopt;
        }
        case GoalPeriod::weekly:
        case GoalPeriod::monthly: {
            const auto [totals, seconds] = periodFigures(goal.period == GoalPeriod::weekly);
            switch (goal.metric) {
                case GoalMetric::words:
                    return static_cast<double>(totals.netWords);
                case GoalMetric::activeMinutes:
                    return seconds / 60;
                case GoalMetric::sessions:
                    return static_cast<double>(totals.sessions);
            }
            return std::nullopt;
        }
        case GoalPeriod::project: {
            const auto words = projectWords();
            if (!words) {
                return std::nullopt;
            }
            return goal.metric == GoalMetric::words ? *words : 0.0;
        }
        case GoalPeriod::deadline:
            return projectWords();
    }
    return std::nullopt;
}

}  // namespace lexmoor
