#include "screens/statistics/StatisticsModel.h"

#include <QMetaObject>
#include <QPointer>
#include <algorithm>
#include <exception>
#include <limits>
#include <unordered_map>
#include <utility>

#include "analytics/AnalyticsService.h"
#include "analytics/SessionDistributions.h"
#include "model/Numeric.h"
#include "services/ProjectService.h"
#include "statistics/StatisticsService.h"

namespace lexmoor::app::screens {

using design::DateRangeOption;

namespace {

constexpr std::int64_t kBestWeekDays = 730;
constexpr std::int64_t kVariabilityWindow = 7;

OverviewTabData loadOverview(const StatisticsServices& services, const StatisticsViewState& state,
                             const StatisticsRange& range, Date now) {
    StatisticsService& statistics = services.statistics;
    OverviewTabData data;
    data.lifetime = statistics.lifetimeStatistics();
    data.bestWeekWords = bestWeekWords(statistics, now);
    data.period = statistics.periodStatistics(range.interval.start, range.interval.end);
    data.currentStreak = statistics.streakStatistics().currentStreak;
    data.days = statistics.dailyStatistics(range.interval.start, range.lastDay);
    // The distribution is of these very days (the analytics service would read them again).
    data.distribution = SessionDistributions::dailyOutputDistribution(data.days, state.dailyMetric);
    return data;
}

TimeTabData loadTime(const StatisticsServices& services, const StatisticsRange& range) {
    StatisticsService& statistics = services.statistics;
    TimeTabData data;
    data.days = statistics.dailyStatistics(range.interval.start, range.lastDay);
    data.cells = statistics.hourWeekdayMatrix(range.interval.start, range.interval.end);
    data.hourlyValues = hourlyValues(data.cells);
    return data;
}

PaceTabData loadPace(const StatisticsServices& services, const StatisticsRange& range) {
    StatisticsService& statistics = services.statistics;
    PaceTabData data;
    // Both series come from one read of the range's sessions.
    StatisticsService::PaceSeries series =
        statistics.paceSeries(range.interval.start, range.interval.end);
    data.pace = std::move(series.pace);
    data.addedRemoved = std::move(series.addedRemoved);
    data.variability = services.analytics.outputVariability(kVariabilityWindow, range.interval);
    data.cadence = services.analytics.writingCadence(range.sessionFilter);
    return data;
}

BreakdownTabData loadBreakdown(const StatisticsServices& services, const StatisticsRange& range) {
    BreakdownTabData data;
    data.points = services.statistics.sessionPoints(range.sessionFilter);
    data.types = services.statistics.sessionTypeBreakdown(range.interval.start, range.interval.end);
    // The three analyses share one read of the range's sessions.
    AnalyticsService::SessionAnalyses analyses = services.analytics.sessionAnalyses(
        range.sessionFilter, AnalyticsService::minimumSampleSize);
    data.durations = std::move(analyses.durations);
    data.byLength = std::move(analyses.byLength);
    data.byWorkType = std::move(analyses.byWorkType);
    return data;
}

std::map<std::string, std::string> projectNames(ProjectService& projects) {
    std::map<std::string, std::string> names;
    try {
        for (Project& project : projects.allProjects(true)) {
            names.emplace(std::move(project.id), std::move(project.title));
        }
    } catch (const std::exception&) {
        names.clear();  // the mix labels its projects without names
    }
    return names;
}

ProgressTabData loadProgress(const StatisticsServices& services, const StatisticsViewState& state,
                             const StatisticsRange& range) {
    ProgressTabData data;
    data.projectMix =
        services.statistics.dailyWordsByProject(range.interval.start, range.interval.end);
    if (!data.projectMix.empty()) {
        data.projectNames = projectNames(services.projects);
    }
    data.goals = services.analytics.goalPerformance(state.goalPeriod);
    data.streaks = services.statistics.streakHistory();
    return data;
}

AllTimeTabData loadAllTime(const StatisticsServices& services, const StatisticsViewState& state) {
    AllTimeTabData data;
    data.lifetime = services.statistics.lifetimeStatistics();
    data.cumulative = services.analytics.cumulativeLifetimeOutput(state.cumulativeMetric);
    return data;
}

}  // namespace

StatisticsRange statisticsRange(const StatisticsServices& services,
                                const StatisticsViewState& state, Date now) {
    const CalendarContext calendar = services.statistics.calendar();
    StatisticsRange range;
    range.interval = services.interval(state.range, calendar, state.earliestDataDate, now);
    range.lastDay = calendar.dateByAdding(CalendarUnit::day, -1, range.interval.end)
                        .value_or(range.interval.end);
    range.sessionFilter.startDate = range.interval.start;
    range.sessionFilter.endDate = range.interval.end;
    return range;
}

std::int64_t bestWeekWords(const std::vector<DailyStatistics>& days,
                           const CalendarContext& calendar) {
    if (days.empty()) {
        return 0;
    }
    std::unordered_map<std::string, std::int64_t> weeks;
    for (const DailyStatistics& day : days) {
        std::int64_t& sum = weeks[calendar.weekKey(day.date)];
        // Stored counts come from outside: a sum past the 64-bit range stops at its edge.
        sum = saturatingAdd(sum, day.netWords);
    }
    std::int64_t best = std::numeric_limits<std::int64_t>::min();
    for (const auto& [key, sum] : weeks) {
        best = std::max(best, sum);
    }
    return best;
}

std::int64_t bestWeekWords(StatisticsService& statistics, Date now) {
    const CalendarContext calendar = statistics.calendar();
    const Date start = calendar.dateByAdding(CalendarUnit::day, -kBestWeekDays, now).value_or(now);
    return bestWeekWords(statistics.dailyStatistics(start, now), calendar);
}

std::vector<double> hourlyValues(const std::vector<HourWeekdayCell>& cells) {
    std::vector<double> values(24, 0.0);
    for (const HourWeekdayCell& cell : cells) {
        if (cell.hour >= 0 && cell.hour < 24) {
            values[static_cast<std::size_t>(cell.hour)] += static_cast<double>(cell.words);
        }
    }
    return values;
}

StatisticsTabData loadStatisticsTab(const StatisticsServices& services,
                                    const StatisticsViewState& state, Date now) {
    StatisticsTabData data;
    data.tab = state.tab;
    data.range = state.range;
    try {
        data.calendar = services.statistics.calendar();
        data.today = data.calendar->startOfDay(now);
        const StatisticsRange range = statisticsRange(services, state, now);
        data.interval = range.interval;
        switch (state.tab) {
            case StatisticsTab::overview:
                data.content = loadOverview(services, state, range, now);
                break;
            case StatisticsTab::time:
                data.content = loadTime(services, range);
                break;
            case StatisticsTab::pace:
                data.content = loadPace(services, range);
                break;
            case StatisticsTab::sessions:
                data.content = loadBreakdown(services, range);
                break;
            case StatisticsTab::progress:
                data.content = loadProgress(services, state, range);
                break;
            case StatisticsTab::allTime:
                data.content = loadAllTime(services, state);
                break;
        }
    } catch (const std::exception&) {
        // The services report failed reads as empty results; anything else shows the same.
        switch (state.tab) {
            case StatisticsTab::overview:
                data.content = OverviewTabData{};
                break;
            case StatisticsTab::time:
                data.content =
                    TimeTabData{.days = {}, .cells = {}, .hourlyValues = hourlyValues({})};
                break;
            case StatisticsTab::pace:
                data.content = PaceTabData{};
                break;
            case StatisticsTab::sessions:
                data.content = BreakdownTabData{};
                break;
            case StatisticsTab::progress:
                data.content = ProgressTabData{};
                break;
            case StatisticsTab::allTime:
                data.content = AllTimeTabData{};
                break;
        }
    }
    return data;
}

StatisticsModel::StatisticsModel(AppState& state, StatisticsIntervalRule interval, QObject* parent)
    : ScreenModel(state, parent), interval_(std::move(interval)), scheduler_(state.scheduler()) {}

StatisticsModel::~StatisticsModel() {
    if (scheduler_ && dataHold_ != 0) {
        scheduler_->cancel(dataHold_);
    }
}

void StatisticsModel::dataChanged() {
    // Hidden, new data only marks the page stale; without a scheduler nothing could end a hold.
    if (!isShown() || !scheduler_) {
        requestLoad();
        return;
    }
    if (dataHold_ != 0) {
        dataChangedDuringHold_ = true;
        return;
    }
    requestLoad();
    holdDataChanges();
}

void StatisticsModel::settingsPublished() {
    if (loadedSettings_ && *loadedSettings_ == state().settings()) {
        return;
    }
    requestLoad();
}

void StatisticsModel::holdDataChanges() {
    dataHold_ = scheduler_->schedule(kDataChangeHold, [self = QPointer<StatisticsModel>(this)] {
        if (self.isNull()) {
            return;
        }
        self->dataHold_ = 0;
        if (self->dataChangedDuringHold_) {
            self->dataChangedDuringHold_ = false;
            self->requestLoad();
            self->holdDataChanges();
        }
    });
}

void StatisticsModel::setTab(StatisticsTab tab) {
    if (view_.tab == tab) {
        return;
    }
    view_.tab = tab;
    requestLoad();
}

void StatisticsModel::setRange(DateRangeOption range) {
    if (view_.range == range) {
        return;
    }
    view_.range = range;
    requestLoad();
}

void StatisticsModel::setMatrixMetric(MatrixMetric metric) {
    if (view_.matrixMetric == metric) {
        return;
    }
    // The cells hold words and seconds both: nothing to read.
    view_.matrixMetric = metric;
    Q_EMIT matrixMetricChanged();
}

void StatisticsModel::setDailyMetric(DailyOutputMetric metric) {
    if (view_.dailyMetric == metric) {
        return;
    }
    view_.dailyMetric = metric;
    if (view_.tab == StatisticsTab::overview) {
        requestLoad();
    }
}

void StatisticsModel::setGoalPeriod(GoalPeriod period) {
    // Only the three periods with a history of their own are offered.
    if (period != GoalPeriod::daily && period != GoalPeriod::weekly &&
        period != GoalPeriod::monthly) {
        return;
    }
    if (view_.goalPeriod == period) {
        return;
    }
    view_.goalPeriod = period;
    if (view_.tab == StatisticsTab::progress) {
        requestLoad();
    }
}

void StatisticsModel::setCumulativeMetric(CumulativeOutputMetric metric) {
    if (view_.cumulativeMetric == metric) {
        return;
    }
    view_.cumulativeMetric = metric;
    if (view_.tab == StatisticsTab::allTime) {
        requestLoad();
    }
}

void StatisticsModel::firstShown() {
    // One read, after the first picture, in a later turn; a page closed before it comes takes
    // the queued call with it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            view_.earliestDataDate = state().container().statistics()->firstDataDate();
            earliestLoaded_ = true;
            Q_EMIT earliestDataDateLoaded();
            // Only the all-time range starts at the first day.
            if (view_.range == DateRangeOption::allTime) {
                requestLoad();
            }
        },
        Qt::QueuedConnection);
}

void StatisticsModel::load() {
    loadedSettings_ = state().settings();
    // Whatever asked for it, this load reads the newest data.
    dataChangedDuringHold_ = false;
    AppContainer& container = state().container();
    const StatisticsServices services{*container.statistics(), *container.analytics(),
                                      *container.projects(), interval_};
    data_ = loadStatisticsTab(services, view_, now());
}

}  // namespace lexmoor::app::screens
