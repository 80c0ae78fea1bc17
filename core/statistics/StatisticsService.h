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
#include "model/Project.h"
#include "model/Session.h"
#include "model/UserSettings.h"
#include "statistics/CareerSeries.h"
#include "statistics/DailyStatistics.h"
#include "statistics/DaySeries.h"
#include "statistics/GoalProgress.h"
#include "statistics/KeptSessionRises.h"
#include "statistics/LifetimeRows.h"
#include "statistics/LifetimeStatistics.h"
#include "statistics/PeriodStatistics.h"
#include "statistics/PlainDays.h"
#include "statistics/ProductivityPatterns.h"
#include "statistics/ProjectStatistics.h"
#include "statistics/SessionSeries.h"
#include "statistics/StreakStatistics.h"
#include "store/DailyAggregateRepository.h"
#include "store/Database.h"
#include "store/GoalRepository.h"
#include "store/ProjectRepository.h"
#include "store/SessionFilter.h"
#include "store/SessionRepository.h"
#include "store/StoreFailureLog.h"

namespace lexmoor {

// The engine's query service over the writing history: every figure is computed on demand
// from the store with the settings, calendar and clock of that moment. It writes only in the
// two daily-aggregate rebuilds.
//
// The streak and lifetime figures (asked for several times by one refresh of the interface)
// are kept with the store's change stamp and today's date they were computed at, and given
// again only while the store reports the same stamp on the same day: any write through the
// connection, a commit by another connection or a new day computes them afresh. Nothing is
// kept when the store gives no stamp, when a read failed, or when a figure stands on the
// moment of reading (an unreadable date) or a made-up id; refreshSettings() drops them all.
// The rises behind the paces of ended sessions are kept apart from the stamp, which every
// sample of a running session moves: see KeptSessionRises.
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
    // many were built. When the store fails nothing is stored and 0 is returned.
    std::int64_t rebuildDailyAggregates();
    // Recomputes and stores the aggregate of the date's day from every session touching it,
    // so it equals that day's row after a full rebuild. When the store fails nothing is
    // stored and the empty aggregate of the day is returned.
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

    // The project's totals over its completed sessions and its three completion projections.
    // Throws LexmoorError::notFound ("Project " + id) when no project has the id; a failed
    // project lookup passes its error on; a failed sessions read counts as no sessions.
    ProjectStatistics projectStatistics(const std::string& projectID);
    // The same over the given sessions (open ones ignored), without reading the store.
    ProjectStatistics projectStatistics(const Project& project,
                                        const std::vector<Session>& sessions) const;

    // The 24 hours of the date's calendar day over the sessions that started that day.
    std::vector<HourPattern> hourlyStatistics(Date date);
    // Hours and weekdays over every completed session.
    ProductivityPatterns productivityPatterns();

    // One point per session the filter selects, newest start first. Each pace is computed
    // over the session's own time, whatever the filter's dates.
    std::vector<SessionPoint> sessionPoints(const SessionFilter& filter);
    // Characters typed (increases of the document's character count inside the session's
    // time, five to a word) per active minute; absent without a document, active time or two
    // samples with a rise.
    std::optional<double> typingPace(const Session& session);
    // One point per session started in [from, to) that has a pace, oldest first; empty when
    // `to` precedes `from`.
    std::vector<PacePoint> paceHistory(Date from, Date to);

    // 168 cells, weekdays 1 to 7 and hours 0 to 23 within each, over the sessions started in
    // [from, to); the zero grid when `to` precedes `from`.
    std::vector<HourWeekdayCell> hourWeekdayMatrix(Date from, Date to);
    // By day, then by session type in case order.
    std::vector<SessionTypeDay> sessionTypeBreakdown(Date from, Date to);
    // By day, then by project id with sessions without a project last.
    std::vector<ProjectDayWords> dailyWordsByProject(Date from, Date to);
    // One point per day with sessions, by day.
    std::vector<AddedRemovedPoint> addedRemovedSeries(Date from, Date to);
    // paceHistory and addedRemovedSeries of one range, from a single read of its sessions.
    struct PaceSeries {
        std::vector<PacePoint> pace;
        std::vector<AddedRemovedPoint> addedRemoved;
    };
    PaceSeries paceSeries(Date from, Date to);
    // Seven days of the week holding `reference` against the week before, in one read.
    std::vector<WeekdayMomentum> weekdayMomentum(Date reference);
    // A trailing mean over `window` values (absent until the window fills); the values
    // themselves for a window below 1.
    static std::vector<std::optional<double>> movingAverage(const std::vector<double>& values,
                                                            std::int64_t window);

    // The net words of every month with an aggregate, by year then month.
    std::vector<MonthlyYearCell> monthlyYearMatrix();
    // The net words of completed sessions by start year, then project type in case order.
    std::vector<YearTypeWords> careerOutputByYearType();
    // The project's starting count, then its count after each completed session.
    std::vector<CumulativePoint> cumulativeProjectSeries(const std::string& projectID);
    // One line per document with samples of the project, by display name in code-point
    // order after canonical composition (equal names by document id).
    std::vector<DocumentWordSeries> documentWordCountSeries(const std::string& projectID);
    // From the project's start at its starting count to its deadline at its target; empty
    // without both or when the deadline is not after the start.
    std::vector<CumulativePoint> deadlinePaceSeries(const std::string& projectID);

  private:
    // What the store says about the qualifying days, read in one statement.
    using StreakDays = lifetimerows::QualifyingDays;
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

    // The qualifying days, kept with the stamp (when there is one).
    std::shared_ptr<const StreakDays> streakDays(const std::optional<Database::ChangeStamp>& stamp);
    std::optional<Database::ChangeStamp> changeStamp();
    // The daily aggregates of `query`, each row mapped in place.
    std::vector<lifetimerows::DayRow> readDays(std::string_view query,
                                               lifetimerows::DayRow (*map)(const RowView&));
    StreakStatistics streakStatistics(const StreakDays& days, Date today) const;
    void plainStreaks(const StreakDays& days, const plaindays::Range& range, Date today,
                      StreakStatistics& result) const;
    bool isStreakScheduled(const std::vector<std::int64_t>& weekdays, Date day) const;
    std::vector<std::int64_t> enabledWeekdays() const;

    std::optional<double> currentValue(const Goal& goal, Date at, GoalFigures& figures);

    // Sessions of one narrow read; a failed read gives none.
    std::vector<Session> sessionsStartedIn(std::string_view what, Date from, Date to);
    // The series of paceHistory and addedRemovedSeries over the sessions they read.
    std::vector<PacePoint> pacePointsOf(const std::vector<Session>& sessions);
    std::vector<AddedRemovedPoint> addedRemovedOf(const std::vector<Session>& sessions) const;
    // The typing pace of each given session over its own time, by session id, in one read.
    std::map<std::string, double, std::less<>> typingPaces(const std::vector<Session>& sessions);
    // Brings the kept rises up to the store's samples (dropping them all when that read fails).
    void advanceKeptRises();

    // Runs a read; the store's error yields `fallback` and goes to storeFailures_.
    template <class Read, class Result>
    Result tryRead(std::string_view what, Read&& read, Result fallback);

    const std::shared_ptr<Database> database_;
    const std::shared_ptr<const DateProviding> dateProvider_;
    const DailyAggregateRepository aggregateRepository_;
    const SessionRepository sessionRepository_;
    const ProjectRepository projectRepository_;
    const GoalRepository goalRepository_;
    // Replaced together by refreshSettings(), on the owning thread.
    UserSettings settings_;
    CalendarContext calendar_;
    // Failed reads, logged under "statistics"; figures computed across a failure (a change
    // in its count) are never kept.
    StoreFailureLog storeFailures_;

    // Figures kept with the change stamp (and today's date) they were computed at; owning
    // thread only.
    struct KeptStreakDays {
        Database::ChangeStamp stamp;
        std::shared_ptr<const StreakDays> days;
    };
    struct KeptStreak {
        Database::ChangeStamp stamp;
        Date today;
        StreakStatistics streak;
    };
    struct KeptLifetime {
        Database::ChangeStamp stamp;
        Date today;
        LifetimeStatistics lifetime;
    };
    std::optional<KeptStreakDays> keptStreakDays_;
    std::optional<KeptStreak> keptStreak_;
    std::optional<KeptLifetime> keptLifetime_;
    // The rises of ended sessions' samples; owning thread only.
    KeptSessionRises keptRises_;
};

}  // namespace lexmoor
