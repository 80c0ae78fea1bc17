#include "screens/work/ProjectDetailModel.h"

#include <algorithm>
#include <exception>
#include <map>

#include "analytics/AnalyticsService.h"
#include "model/NumberText.h"
#include "model/Numeric.h"
#include "services/DataManagementService.h"
#include "services/NotificationService.h"
#include "services/ProjectAssociationService.h"
#include "services/ProjectService.h"
#include "services/SessionService.h"
#include "statistics/StatisticsService.h"
#include "store/FileAccessBookmarkStore.h"
#include "tracking/PermissionProviding.h"

namespace lexmoor::app::screens {

namespace {

// Runs a read; a failure gives `fallback`, unreported.
template <class Read, class Value>
Value readOr(Read&& read, Value fallback) {
    try {
        return read();
    } catch (const std::exception&) {
        return fallback;
    }
}

// Runs a change whose error the page drops; true when it succeeded.
template <class Change>
bool attempt(Change&& change) {
    try {
        change();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool isBlank(QChar character) {
    return character == QLatin1Char(' ') || character == QLatin1Char('\t');
}

QString trimmedSpaces(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isBlank(text[start])) {
        ++start;
    }
    while (end > start && isBlank(text[end - 1])) {
        --end;
    }
    return text.mid(start, end - start);
}

}  // namespace

std::vector<DayTotal> dayTotals(const std::vector<Session>& sessions,
                                const CalendarContext& calendar) {
    std::map<double, std::int64_t> byDay;
    for (const Session& session : sessions) {
        std::int64_t& words = byDay[calendar.startOfDay(session.startedAt).secondsSince1970()];
        words = saturatingAdd(words, session.netWordChange.value_or(0));
    }
    std::vector<DayTotal> totals;
    totals.reserve(byDay.size());
    for (const auto& [day, words] : byDay) {
        totals.push_back(DayTotal{.date = Date(day), .words = words});
    }
    return totals;
}

QString aheadBehindText(const DeadlinePlan& plan) {
    const std::int64_t days = plan.daysAheadOrBehind;
    if (days == 0) {
        return QStringLiteral("Right on schedule.");
    }
    // The magnitude as unsigned, so the most negative count has one too.
    const std::uint64_t magnitude =
        days < 0 ? std::uint64_t(0) - static_cast<std::uint64_t>(days) : std::uint64_t(days);
    // A screen model stays Qt Core only, so it asks the engine's rule, as Format does.
    const QString unit = text::takesSingular(days) ? QStringLiteral("day") : QStringLiteral("days");
    return QStringLiteral("About %1 %2 %3 schedule.")
        .arg(QString::number(magnitude), unit,
             days > 0 ? QStringLiteral("ahead of") : QStringLiteral("behind"));
}

ProjectDetailModel::ProjectDetailModel(AppState& state, std::string projectID, QObject* parent)
    : ScreenModel(state, parent), projectID_(std::move(projectID)) {}

void ProjectDetailModel::load() {
    AppContainer& container = state().container();
    ProjectDetailData data;
    // Statistics kept when the project cannot be read, as the page's state keeps them.
    data.stats = data_.stats;
    data.project =
        readOr([&] { return container.projects()->project(projectID_); }, std::optional<Project>());
    if (data.project) {
        data.stats = readOr(
            [&] { return std::optional(container.statistics()->projectStatistics(projectID_)); },
            std::optional<ProjectStatistics>());
        container.statistics()->refreshSettings();
    }
    data.milestones = readOr([&] { return container.projects()->milestonesForProject(projectID_); },
                             std::vector<Milestone>());
    data.rules = readOr([&] { return container.projects()->rulesForProject(projectID_); },
                        std::vector<AssociationRule>());
    data.sessions = readOr([&] { return container.sessions()->sessionsForProject(projectID_); },
                           std::vector<Session>());
    if (data.found()) {
        const Project& project = *data.project;
        StatisticsService& statistics = *container.statistics();
        AnalyticsService& analytics = *container.analytics();
        data.plan =
            readOr([&] { return analytics.deadlinePlan(project); }, std::optional<DeadlinePlan>());
        // One series for the projection and the burn-down.
        data.cumulative = readOr([&] { return statistics.cumulativeProjectSeries(projectID_); },
                                 std::vector<CumulativePoint>());
        data.requiredPace = readOr([&] { return statistics.deadlinePaceSeries(projectID_); },
                                   std::vector<CumulativePoint>());
        data.documents = readOr([&] { return statistics.documentWordCountSeries(projectID_); },
                                std::vector<DocumentWordSeries>());
        data.effort = readOr([&] { return analytics.effortByPhase({projectID_}, std::nullopt); },
                             std::vector<ProjectPhaseEffort>());
        data.days = dayTotals(data.sessions, statistics.calendar());
        for (const CompletionProjection& projection : data.stats->projections) {
            if (projection.projectedDate &&
                (!data.projectedCompletion ||
                 *projection.projectedDate < *data.projectedCompletion)) {
                data.projectedCompletion = projection.projectedDate;
            }
        }
        const std::optional<std::string>& current = state().settings().currentProjectID;
        data.isCurrent = current && *current == project.id;
    }
    data_ = std::move(data);
    if (data_.found()) {
        loadVelocity();
    }
}

void ProjectDetailModel::loadVelocity() {
    AnalyticsService& analytics = *state().container().analytics();
    data_.velocity =
        readOr([&] { return analytics.projectVelocity(projectID_, granularity_, std::nullopt); },
               ProjectVelocity{.projectID = projectID_, .granularity = granularity_, .points = {}});
}

void ProjectDetailModel::setGranularity(VelocityGranularity granularity) {
    if (granularity == granularity_) {
        return;
    }
    granularity_ = granularity;
    if (data_.found()) {
        loadVelocity();
    }
    Q_EMIT velocityChanged();
}

void ProjectDetailModel::reloadNow() {
    requestLoad();
    loadIfNeeded();
}

void ProjectDetailModel::close() {
    state().setSelectedProjectID(std::nullopt);
}

void ProjectDetailModel::setCurrent() {
    state().setCurrentProject(projectID_);
}

void ProjectDetailModel::toggleMilestone(const Milestone& milestone) {
    AppContainer& container = state().container();
    if (milestone.completedAt) {
        attempt([&] { container.projects()->reopenMilestone(milestone.id); });
    } else if (attempt([&] { container.projects()->completeMilestone(milestone.id, now()); })) {
        container.notifications()->notifyMilestone(milestone);
    }
    reloadNow();
}

std::optional<Milestone> ProjectDetailModel::addMilestone(const QString& title) {
    const QString trimmed = trimmedSpaces(title);
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    std::optional<Milestone> added;
    attempt([&] {
        added = state().container().projects()->addMilestone(projectID_, trimmed.toStdString(),
                                                             std::nullopt, std::nullopt);
    });
    reloadNow();
    return added;
}

void ProjectDetailModel::deleteMilestone(const std::string& id) {
    attempt([&] { state().container().projects()->deleteMilestone(id); });
    reloadNow();
}

std::optional<AssociationRule> ProjectDetailModel::addRule(AssociationRule::RuleType type,
                                                           const QString& value) {
    const QString trimmed = trimmedSpaces(value);
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    AppContainer& container = state().container();
    std::optional<AssociationRule> added;
    attempt(
        [&] { added = container.projects()->addRule(projectID_, type, trimmed.toStdString()); });
    container.association()->reload();
    reloadNow();
    return added;
}

void ProjectDetailModel::deleteRule(const std::string& id) {
    AppContainer& container = state().container();
    attempt([&] { container.projects()->deleteRule(id); });
    container.association()->reload();
    reloadNow();
}

void ProjectDetailModel::addFolder(const std::filesystem::path& folder) {
    AppContainer& container = state().container();
    // A folder whose access cannot be kept still gets its rule.
    FileAccessBookmarkStore& bookmarks =
        bookmarks_ != nullptr ? *bookmarks_ : FileAccessBookmarkStore::shared();
    attempt([&] { (void)bookmarks.add(folder); });
    attempt([&] {
        container.projects()->addRule(projectID_, AssociationRule::RuleType::folderPath,
                                      folder.string());
    });
    container.association()->reload();
    if (container.permissionProvider()) {
        container.permissionProvider()->refresh();
    }
    state().refreshPermissions();
    reloadNow();
}

void ProjectDetailModel::deleteProject() {
    try {
        state().container().dataManagement()->deleteProject(projectID_);
    } catch (const std::exception& error) {
        state().setAlertMessage(std::string(error.what()));
        return;
    }
    state().setSelectedProjectID(std::nullopt);
    state().refresh();
}

}  // namespace lexmoor::app::screens
