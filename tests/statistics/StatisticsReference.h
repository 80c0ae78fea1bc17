#pragma once

// A deliberately plain second computation of the service's figures: every record read through
// the repositories and their mapping, every day visited with its own calendar step, sums in
// the order the figures are defined. The service must agree with it to the last bit.

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/CalendarContext.h"
#include "model/Numeric.h"
#include "model/UserSettings.h"
#include "statistics/DailyStatistics.h"
#include "statistics/GoalProgress.h"
#include "statistics/LifetimeStatistics.h"
#include "statistics/PeriodStatistics.h"
#include "statistics/StreakStatistics.h"
#include "store/DailyAggregateRepository.h"
#include "store/GoalRepository.h"
#include "store/ProjectRepository.h"
#include "store/SessionRepository.h"

namespace lexmoor::testing {

// The key with the greatest total; the first in key order wins ties.
inline std::optional<std::string> greatestKey(const std::map<std::string, std::int64_t>& totals) {
    std::optional<std::string> key;
    std::int64_t best = 0;
    for (const auto& [k, total] : totals) {
        if (!key || total > best) {
            key = k;
            best = total;
        }
    }
    return key;
}

class StatisticsReference {
  public:
    StatisticsReference(std::shared_ptr<Database> database, UserSettings settings,
                        CalendarContext calendar, Date now)
        : aggregates_(database),
          sessions_(database),
          projects_(database),
          goals_(database),
          settings_(std::move(settings)),
          calendar_(std::move(calendar)),
          now_(now) {}

    std::vector<DailyStatistics> daily(Date from, Date to) const {
        const Date start = calendar_.startOfDay(from);
        const Date end = calendar_.dateByAdding(CalendarUnit::day, 1, calendar_.startOfDay(to))
                             .value_or(calendar_.startOfDay(to) + 86'400);
        const auto byKey = index(aggregates_.aggregates(start, end));
        std::vector<DailyStatistics> result;
        for (const Date day : calendar_.days(from, to)) {
            const std::string key = calendar_.dayKey(day);
            const auto found = byKey.find(key);
            result.push_back(found != byKey.end() ? DailyStatistics::fromAggregate(found->second)
                                                  : DailyStatistics::zeroDay(day, key));
        }
        return result;
    }

    DailyStatistics daily(Date date) const {
        const std::string key = calendar_.dayKey(date);
        if (const auto found = aggregates_.find(key)) {
            return DailyStatistics::fromAggregate(*found);
        }
        return DailyStatistics::zeroDay(calendar_.startOfDay(date), key);
    }

    PeriodStatistics period(Date start, Date end) const {
        const Date lastDay = calendar_.dateByAdding(CalendarUnit::day, -1, end).value_or(end);
        const std::vector<Date> days = calendar_.days(start, lastDay);
        const auto byKey = index(aggregates_.aggregates(calendar_.startOfDay(start), end));
        const std::int64_t threshold = settings_.streakThresholdWords();
        PeriodStatistics result{.startDate = start, .endDate = end};
        for (const Date day : days) {
            const int weekday = calendar_.weekday(day);
            for (const WritingSchedule& entry : settings_.writingSchedule) {
                if (entry.weekday == weekday) {
                    if (entry.enabled) {
                        ++result.scheduledDays;
                    }
                    break;
                }
            }
            const auto found = byKey.find(calendar_.dayKey(day));
            if (found == byKey.end()) {
                continue;
            }
            const DailyAggregate& a = found->second;
            result.netWords = saturatingAdd(result.netWords, a.netWords);
            result.wordsAdded = saturatingAdd(result.wordsAdded, a.wordsAdded);
            result.wordsRemoved = saturatingAdd(result.wordsRemoved, a.wordsRemoved);
            result.sessions = saturatingAdd(result.sessions, a.sessionCount);
            result.focusSeconds += a.focusSeconds;
            result.activeSeconds += a.activeSeconds;
            if (a.sessionCount <= 0) {
                continue;
            }
            const bool writing =
                threshold > 0 ? a.netWords >= threshold : (a.netWords != 0 || a.activeSeconds > 0);
            if (writing) {
                ++result.writingDays;
            }
            if (!result.bestDay || a.netWords > result.bestDay->words) {
                result.bestDay = BestDay{.date = a.date, .words = a.netWords};
            }
        }
        const std::int64_t n = calendar_.daysBetween(start, end);
        for (const Goal& goal : goals_.enabled()) {
            if (goal.metric != GoalMetric::words) {
                continue;
            }
            const bool matches = (goal.period == GoalPeriod::daily && n < 2) ||
                                 (goal.period == GoalPeriod::weekly && n < 8) ||
                                 (goal.period == GoalPeriod::monthly && n < 32);
            if (matches) {
                if (goal.target > 0) {
                    result.goalCompletion = static_cast<double>(result.netWords) / goal.target;
                }
                break;
            }
        }
        result.averageWordsPerSession =
            result.sessions > 0
                ? static_cast<double>(result.netWords) / static_cast<double>(result.sessions)
                : 0;
        double d = static_cast<double>(result.scheduledDays);
        if (result.scheduledDays <= 0) {
            d = days.empty() ? 1.0 : static_cast<double>(days.size());
        }
        result.averageWordsPerDay = static_cast<double>(result.netWords) / d;
        const StreakStatistics streaks = streak();
        result.currentStreak = streaks.currentStreak;
        result.longestStreak = streaks.longestStreak;
        return result;
    }

    StreakStatistics streak() const {
        const std::vector<DailyAggregate> all = aggregates_.all();
        const auto byKey = index(all);
        StreakStatistics result{.thresholdWords = settings_.streakThresholdWords(),
                                .scheduledWeekdays = enabledWeekdays()};
        const Date today = calendar_.startOfDay(now_);
        Date first = today;
        if (!all.empty()) {
            first = all.front().date;
            for (const auto& a : all) {
                first = std::min(first, a.date);
            }
        }
        std::int64_t run = 0;
        for (const Date day : calendar_.days(first, today)) {
            if (!scheduled(day)) {
                continue;
            }
            if (qualifies(byKey, day)) {
                ++run;
                result.longestStreak = std::max(result.longestStreak, run);
            } else if (day != today) {
                run = 0;
            }
        }
        Date cursor = today;
        for (int i = 0; i < 100'000; ++i) {
            if (scheduled(cursor)) {
                if (qualifies(byKey, cursor)) {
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
            if (cursor < calendar_.startOfDay(first)) {
                break;
            }
        }
        for (const auto& a : all) {
            if (qualifies(a) && (!result.lastWritingDay || a.date > *result.lastWritingDay)) {
                result.lastWritingDay = a.date;
            }
        }
        return result;
    }

    std::vector<StreakRun> history() const {
        const std::vector<DailyAggregate> all = aggregates_.all();
        std::vector<StreakRun> runs;
        if (all.empty()) {
            return runs;
        }
        const auto byKey = index(all);
        Date first = all.front().date;
        for (const auto& a : all) {
            first = std::min(first, a.date);
        }
        const Date today = calendar_.startOfDay(now_);
        std::optional<Date> runStart;
        std::optional<Date> lastDay;
        std::int64_t length = 0;
        for (const Date day : calendar_.days(first, today)) {
            if (!scheduled(day)) {
                continue;
            }
            if (qualifies(byKey, day)) {
                if (!runStart) {
                    runStart = day;
                }
                lastDay = day;
                ++length;
            } else {
                if (calendar_.startOfDay(day) == today) {
                    continue;
                }
                if (runStart && lastDay) {
                    runs.push_back({*runStart, *lastDay, length, false});
                }
                runStart.reset();
                lastDay.reset();
                length = 0;
            }
        }
        if (runStart && lastDay) {
            runs.push_back({*runStart, *lastDay, length, true});
        }
        return runs;
    }

    LifetimeStatistics lifetime() const {
        const std::vector<DailyAggregate> A = aggregates_.all();
        const std::vector<Session> C = sessions_.completed();
        const std::vector<Project> P = projects_.all(true);
        LifetimeStatistics r;
        std::map<std::string, std::int64_t> years;
        std::map<std::string, std::int64_t> months;
        const DailyAggregate* best = nullptr;
        for (const auto& a : A) {
            r.lifetimeNetWords = saturatingAdd(r.lifetimeNetWords, a.netWords);
            r.wordsAdded = saturatingAdd(r.wordsAdded, a.wordsAdded);
            r.wordsRemoved = saturatingAdd(r.wordsRemoved, a.wordsRemoved);
            r.totalActiveSeconds += a.activeSeconds;
            r.totalFocusSeconds += a.focusSeconds;
            if (qualifies(a)) {
                ++r.writingDays;
            }
            if (best == nullptr || a.netWords > best->netWords) {
                best = &a;
            }
            auto& year = years[calendar_.yearKey(a.date)];
            year = saturatingAdd(year, a.netWords);
            auto& month = months[calendar_.monthKey(a.date)];
            month = saturatingAdd(month, a.netWords);
        }
        if (best != nullptr && best->sessionCount >= 1) {
            r.bestDay = BestDay{.date = best->date, .words = best->netWords};
        }
        for (const Session& s : C) {
            if (s.netWordChange && *s.netWordChange > 0 &&
                (!r.bestSessionWords || *s.netWordChange > *r.bestSessionWords)) {
                r.bestSessionWords = s.netWordChange;
                r.bestSessionID = s.id;
            }
            if (s.activeSeconds > 0 && s.netWordChange) {
                const double perMinute =
                    static_cast<double>(*s.netWordChange) / (s.activeSeconds / 60);
                if (perMinute > 0 && (!r.bestWordsPerMinute || perMinute > *r.bestWordsPerMinute)) {
                    r.bestWordsPerMinute = perMinute;
                }
                const double perHour =
                    static_cast<double>(*s.netWordChange) / (s.activeSeconds / 3600);
                if (!r.bestWordsPerHour || perHour > *r.bestWordsPerHour) {
                    r.bestWordsPerHour = perHour;
                }
            }
            double span = s.endedAt ? *s.endedAt - s.startedAt : 0.0;
            if (span < 0) {
                span = 0;
            }
            r.longestSessionSeconds = std::max(r.longestSessionSeconds, span);
            if (!r.firstTrackedDay || s.startedAt < *r.firstTrackedDay) {
                r.firstTrackedDay = s.startedAt;
            }
        }
        r.mostProductiveYear = greatestKey(years);
        r.mostProductiveMonth = greatestKey(months);
        const StreakStatistics streaks = streak();
        r.longestStreak = streaks.longestStreak;
        r.currentStreak = streaks.currentStreak;
        r.projectCount = static_cast<std::int64_t>(P.size());
        r.completedProjects = std::count_if(P.begin(), P.end(), [](const Project& p) {
            return p.status == ProjectStatus::complete || p.status == ProjectStatus::published;
        });
        r.totalSessions = static_cast<std::int64_t>(C.size());
        r.averageWordsPerDay = r.writingDays > 0 ? static_cast<double>(r.lifetimeNetWords) /
                                                       static_cast<double>(r.writingDays)
                                                 : 0;
        r.averageWordsPerSession = r.totalSessions > 0 ? static_cast<double>(r.lifetimeNetWords) /
                                                             static_cast<double>(r.totalSessions)
                                                       : 0;
        return r;
    }

    std::optional<double> currentValue(const Goal& g, Date t) const {
        const auto fromPeriod = [&](const PeriodStatistics& p) {
            switch (g.metric) {
                case GoalMetric::words:
                    return static_cast<double>(p.netWords);
                case GoalMetric::activeMinutes:
                    return p.activeSeconds / 60;
                case GoalMetric::sessions:
                    return static_cast<double>(p.sessions);
            }
            return 0.0;
        };
        switch (g.period) {
            case GoalPeriod::daily: {
                const DailyStatistics d = daily(t);
                if (g.metric == GoalMetric::words) {
                    return static_cast<double>(d.netWords);
                }
                if (g.metric == GoalMetric::activeMinutes) {
                    return d.activeSeconds / 60;
                }
                return static_cast<double>(d.sessionCount);
            }
            case GoalPeriod::weekly: {
                const Date start = calendar_.startOfWeek(t);
                return fromPeriod(period(
                    start, calendar_.dateByAdding(CalendarUnit::day, 7, start).value_or(start)));
            }
            case GoalPeriod::monthly: {
                const Date start = calendar_.startOfMonth(t);
                return fromPeriod(period(
                    start, calendar_.dateByAdding(CalendarUnit::month, 1, start).value_or(start)));
            }
            case GoalPeriod::project:
            case GoalPeriod::deadline: {
                if (!g.projectID) {
                    return std::nullopt;
                }
                const auto project = projects_.find(*g.projectID);
                if (!project) {
                    return std::nullopt;
                }
                if (g.period == GoalPeriod::project && g.metric != GoalMetric::words) {
                    return 0.0;
                }
                return static_cast<double>(project->currentWordCount);
            }
        }
        return std::nullopt;
    }

    std::vector<GoalProgress> goalProgress() const {
        std::vector<GoalProgress> result;
        for (const Goal& goal : goals_.enabled()) {
            const auto value = currentValue(goal, now_);
            if (!value) {
                continue;
            }
            result.push_back({goal, *value,
                              goal.target > 0 ? std::min(*value / goal.target, 1.0) : 0.0,
                              *value >= goal.target});
        }
        return result;
    }

  private:
    static std::unordered_map<std::string, DailyAggregate> index(
        const std::vector<DailyAggregate>& list) {
        std::unordered_map<std::string, DailyAggregate> byKey;
        for (const auto& a : list) {
            byKey.emplace(a.dayKey, a);
        }
        return byKey;
    }

    std::vector<std::int64_t> enabledWeekdays() const {
        std::vector<std::int64_t> weekdays;
        for (const auto& entry : settings_.writingSchedule) {
            if (entry.enabled) {
                weekdays.push_back(entry.weekday);
            }
        }
        return weekdays;
    }

    bool scheduled(Date day) const {
        const auto weekdays = enabledWeekdays();
        if (weekdays.empty()) {
            return true;
        }
        return std::find(weekdays.begin(), weekdays.end(), calendar_.weekday(day)) !=
               weekdays.end();
    }

    bool qualifies(const DailyAggregate& a) const {
        const std::int64_t threshold = settings_.streakThresholdWords();
        if (a.sessionCount < 1) {
            return false;
        }
        return threshold > 0 ? a.netWords >= threshold : (a.netWords != 0 || a.activeSeconds > 0);
    }

    bool qualifies(const std::unordered_map<std::string, DailyAggregate>& byKey, Date day) const {
        const auto found = byKey.find(calendar_.dayKey(day));
        return found != byKey.end() && qualifies(found->second);
    }

    DailyAggregateRepository aggregates_;
    SessionRepository sessions_;
    ProjectRepository projects_;
    GoalRepository goals_;
    UserSettings settings_;
    CalendarContext calendar_;
    Date now_;
};

}  // namespace lexmoor::testing
