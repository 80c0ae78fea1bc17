#include "screens/daily/DashboardModel.h"

#include <QMetaObject>
#include <cmath>
#include <map>

#include "analytics/AnalyticsService.h"
#include "services/ProjectService.h"
#include "services/SessionService.h"
#include "statistics/StatisticsService.h"

namespace lexmoor::app::screens {

using design::DateRangeOption;

std::string greeting(int hour) {
    if (hour >= 5 && hour <= 11) {
        return "Good morning";
    }
    if (hour >= 12 && hour <= 16) {
        return "Good afternoon";
    }
    if (hour >= 17 && hour <= 21) {
        return "Good evening";
    }
    return "Late night writing";
}

double currentProjectFraction(const Project& project) {
    if (!project.targetWordCount || *project.targetWordCount < 1) {
        return 0;
    }
    const double fraction = static_cast<double>(project.currentWordCount) /
                            static_cast<double>(*project.targetWordCount);
    if (std::isnan(fraction)) {
        return 0;
    }
    return std::clamp(fraction, 0.0, 1.0);
}

namespace {

std::string levelName(FlameState::Level level) {
    switch (level) {
        case FlameState::Level::embers:
            return "Embers";
        case FlameState::Level::steady:
            return "Steady";
        case FlameState::Level::blazing:
            return "Blazing";
    }
    return "Embers";
}

}  // namespace

VitalityText vitalityText(const std::optional<WriterTitle>& title, const FlameState& flame) {
    VitalityText text;
    text.symbol = title ? title->symbol : "flame.fill";
    text.name = title ? title->name : levelName(flame.level);
    if (title) {
        text.line = title->epithet;
    } else if (flame.goalReached) {
        text.line = "Goal reached — the ember's blazing.";
    } else if (flame.isActive) {
        text.line = "Keep going.";
    } else if (flame.level == FlameState::Level::embers) {
        text.line = "The fire's low. A few words will stoke it.";
    } else if (flame.level == FlameState::Level::steady) {
        text.line = "Steady progress today.";
    } else {
        text.line = "On fire today.";
    }
    text.statusIsLive = flame.isActive;
    text.status = flame.isActive ? "Writing now" : levelName(flame.level);
    return text;
}

DashboardModel::DashboardModel(AppState& state, IntervalRule interval, QObject* parent)
    : ScreenModel(state, parent), interval_(std::move(interval)) {}

void DashboardModel::setRange(DateRangeOption range) {
    range_ = range;
    requestLoad();
}

void DashboardModel::firstShown() {
    // One read, after the first picture, in a later turn; a screen closed before it comes
    // takes the queued call with it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            earliestDataDate_ = state().container().statistics()->firstDataDate();
            earliestLoaded_ = true;
            Q_EMIT earliestDataDateLoaded();
            if (range_ == DateRangeOption::allTime) {
                requestLoad();
            }
        },
        Qt::QueuedConnection);
}

std::pair<Date, Date> DashboardModel::trendDays(DateRangeOption range, const DateInterval& interval,
                                                const CalendarContext& calendar, Date now) {
    // All time shows the last ninety days, whatever the first data date.
    const Date first = range == DateRangeOption::allTime
                           ? calendar.addingDays(-(kTrendDays - 1), calendar.startOfDay(now))
                           : interval.start;
    // The end is exclusive; the daily read includes its last day.
    const Date last = calendar.addingDays(-1, interval.end);
    return {first, last};
}

void DashboardModel::load() {
    AppContainer& container = state().container();
    StatisticsService& statistics = *container.statistics();
    const CalendarContext calendar = statistics.calendar();
    const Date now = this->now();

    DashboardData data;
    data.range = range_;
    data.calendar = calendar;
    const DateInterval interval = interval_(range_, calendar, earliestDataDate_, now);
    data.rangeStats = statistics.periodStatistics(interval.start, interval.end);
    data.streak = statistics.streakStatistics();

    data.goals = statistics.goalProgress();
    for (const GoalProgress& progress : data.goals) {
        if (progress.goal.period == GoalPeriod::daily &&
            progress.goal.metric == GoalMetric::words) {
            data.todayWordGoal = progress;
            break;
        }
    }

    if (range_ == DateRangeOption::today || range_ == DateRangeOption::yesterday) {
        const Date day = range_ == DateRangeOption::yesterday ? calendar.addingDays(-1, now) : now;
        data.timeline = statistics.hourlyStatistics(day);
    } else {
        const auto [first, last] = trendDays(range_, interval, calendar, now);
        data.trend = statistics.dailyStatistics(first, last);
    }
    data.momentum = statistics.weekdayMomentum(now);

    data.currentProject = state().currentProject();
    if (data.currentProject) {
        data.deadlinePlan = container.analytics()->deadlinePlan(*data.currentProject);
    }

    std::vector<Session> sessions;
    try {
        sessions = container.sessions()->recentSessions(kRecentSessions);
    } catch (const std::exception&) {
        sessions.clear();  // shows as no sessions
    }
    if (!sessions.empty()) {
        std::map<std::string, std::string, std::less<>> titles;
        try {
            for (Project& project : container.projects()->allProjects(true)) {
                titles.emplace(std::move(project.id), std::move(project.title));
            }
        } catch (const std::exception&) {
            titles.clear();  // every row reads "Unassigned"
        }
        for (Session& session : sessions) {
            RecentSessionRow row{.session = std::move(session), .projectTitle = std::nullopt};
            if (row.session.projectID) {
                if (const auto found = titles.find(*row.session.projectID); found != titles.end()) {
                    row.projectTitle = found->second;
                }
            }
            data.recentSessions.push_back(std::move(row));
        }
    }
    data_ = std::move(data);
}

}  // namespace lexmoor::app::screens
