#include "screens/daily/CalendarModel.h"

#include "services/ProjectService.h"
#include "services/SessionService.h"
#include "statistics/StatisticsService.h"
#include "store/SessionFilter.h"

namespace lexmoor::app::screens {

CalendarModel::CalendarModel(AppState& state, QObject* parent) : ScreenModel(state, parent) {
    // The base asks for the load; these say that it must read the year again.
    connect(&state, &AppState::dataVersionChanged, this, [this] { storeChanged_ = true; });
    connect(&state, &AppState::settingsChanged, this, [this] { storeChanged_ = true; });
}

void CalendarModel::setMetric(HeatmapMetric metric) {
    if (metric == metric_) {
        return;
    }
    metric_ = metric;
    if (data_.calendar) {
        data_.weeks = buildHeatmap(data_.days, metric_, *data_.calendar);
    }
    Q_EMIT heatmapChanged();
}

void CalendarModel::select(const HeatmapCell& cell) {
    selectedDay_ = selectionFor(cell);
    requestLoad();
}

void CalendarModel::load() {
    StatisticsService& statistics = *state().container().statistics();
    const CalendarContext calendar = statistics.calendar();
    const Date now = this->now();
    const Date today = calendar.startOfDay(now);
    const std::string todayKey = calendar.dayKey(today);

    const bool readYear = storeChanged_ || !data_.calendar || *data_.calendar != calendar ||
                          data_.todayKey != todayKey;
    if (readYear) {
        storeChanged_ = false;
        titles_.reset();
        data_.calendar = calendar;
        data_.todayKey = todayKey;
        data_.days = statistics.dailyStatistics(heatmapStart(today, calendar), today);
        data_.weeks = buildHeatmap(data_.days, metric_, calendar);
    }

    const auto [monthStart, monthLast] =
        monthDays(selectedDay_ ? selectedDay_->date : now, calendar);
    if (readYear || data_.month.empty() || monthStart != data_.monthStart) {
        data_.monthStart = monthStart;
        data_.month = statistics.dailyStatistics(monthStart, monthLast);
    }

    data_.sessions.clear();
    if (selectedDay_) {
        loadSessions(*selectedDay_, calendar);
    }
}

void CalendarModel::loadSessions(const DailyStatistics& day, const CalendarContext& calendar) {
    AppContainer& container = state().container();
    std::vector<Session> sessions;
    try {
        SessionFilter filter;
        filter.startDate = day.date;
        filter.endDate = calendar.endOfDay(day.date);
        sessions = container.sessions()->sessions(filter);
    } catch (const std::exception&) {
        sessions.clear();  // shows as a day without sessions
    }
    if (sessions.empty()) {
        return;
    }
    if (!titles_) {
        titles_.emplace();
        try {
            for (Project& project : container.projects()->allProjects(true)) {
                titles_->emplace(std::move(project.id), std::move(project.title));
            }
        } catch (const std::exception&) {
            titles_->clear();  // every row reads "Unassigned"
        }
    }
    for (Session& session : sessions) {
        CalendarSessionRow row{.session = std::move(session), .projectTitle = std::nullopt};
        if (row.session.projectID) {
            if (const auto found = titles_->find(*row.session.projectID); found != titles_->end()) {
                row.projectTitle = found->second;
            }
        }
        data_.sessions.push_back(std::move(row));
    }
}

}  // namespace lexmoor::app::screens
