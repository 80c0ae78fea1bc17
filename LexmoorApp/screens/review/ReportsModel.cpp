#include "screens/review/ReportsModel.h"

#include <QLocale>
#include <algorithm>
#include <exception>
#include <utility>

#include "analytics/AnalyticsService.h"
#include "analytics/GroupedNumberFormatter.h"
#include "services/ProjectService.h"
#include "services/ReportService.h"
#include "statistics/StatisticsService.h"

namespace lexmoor::app::screens {

namespace {

const Project* findProject(const std::vector<Project>& projects, const std::string& id) {
    const auto found = std::find_if(projects.begin(), projects.end(),
                                    [&id](const Project& project) { return project.id == id; });
    return found == projects.end() ? nullptr : &*found;
}

}  // namespace

const char* reportKindTitle(ReportKind kind) {
    switch (kind) {
        case ReportKind::weekly:
            return "Weekly";
        case ReportKind::monthly:
            return "Monthly";
        case ReportKind::yearly:
            return "Yearly";
        case ReportKind::yearInReview:
            return "Year in Review";
        case ReportKind::comparison:
            return "Compare";
    }
    return "";
}

ReportsModel::ReportsModel(AppState& state, QObject* parent)
    : ScreenModel(state, parent), referenceDate_(now()), year_(kMinimumYear) {
    if (const std::optional<DateComponents> today = calendar().dateComponents(referenceDate_)) {
        year_ = std::clamp(static_cast<int>(today->year), kMinimumYear, kMaximumYear);
    }
    connect(&state, &AppState::dataVersionChanged, this, [this] { historyStale_ = true; });
}

void ReportsModel::setKind(ReportKind kind) {
    if (kind != kind_) {
        kind_ = kind;
        requestLoad();
    }
}

void ReportsModel::setReferenceDate(Date date) {
    if (date != referenceDate_) {
        referenceDate_ = date;
        requestLoad();
    }
}

void ReportsModel::setYear(int year) {
    year = std::clamp(year, kMinimumYear, kMaximumYear);
    if (year != year_) {
        year_ = year;
        requestLoad();
    }
}

void ReportsModel::setFirstProject(std::string id) {
    if (id != firstProject_) {
        firstProject_ = std::move(id);
        requestLoad();
    }
}

void ReportsModel::setSecondProject(std::string id) {
    if (id != secondProject_) {
        secondProject_ = std::move(id);
        requestLoad();
    }
}

void ReportsModel::load() {
    AppContainer& container = state().container();
    ReportsData data;
    data.kind = kind_;

    std::vector<Project> projects;
    try {
        projects = container.projects()->allProjects(true);
    } catch (const std::exception&) {
        // The pickers offer "Select…" alone and no comparison can be found.
    }
    data.projects.reserve(projects.size());
    for (const Project& project : projects) {
        data.projects.push_back(PickerChoice{project.id, project.title});
    }

    try {
        // Figures grouped and the period's dates written for the interface's locale, as every
        // other figure on screen; the container's own service follows the process locale.
        ReportService reports(
            container.statistics(), container.dateProvider(), container.calendarContext(),
            std::make_shared<const GroupedNumberFormatter>(QLocale().name().toStdString()));
        switch (kind_) {
            case ReportKind::weekly:
                data.report = reports.weeklyReport(referenceDate_);
                break;
            case ReportKind::monthly:
                data.report = reports.monthlyReport(referenceDate_);
                break;
            case ReportKind::yearly:
                data.report = reports.yearlyReport(year_);
                break;
            case ReportKind::yearInReview:
                data.report = reports.yearInReview(year_);
                break;
            case ReportKind::comparison:
                break;
        }
    } catch (const std::exception&) {
        // No report card: a failing read shows as nothing.
    }
    if (kind_ == ReportKind::comparison) {
        data.comparisonPrompt =
            firstProject_.empty() || secondProject_.empty() || firstProject_ == secondProject_;
        if (!data.comparisonPrompt) {
            const Project* first = findProject(projects, firstProject_);
            const Project* second = findProject(projects, secondProject_);
            if (first != nullptr && second != nullptr) {
                ProjectComparisonData comparison{*first, *second, {}, {}};
                try {
                    comparison.rows = container.reports()->projectComparison(*first, *second);
                    data.comparison = std::move(comparison);
                } catch (const std::exception&) {
                    // No card, no message: the comparison could not be made.
                }
            }
            if (data.comparison) {
                try {
                    data.comparison->efforts = container.analytics()->effortByPhase(
                        {firstProject_, secondProject_}, std::nullopt);
                } catch (const std::exception&) {
                    // The chart shows no effort.
                }
            }
        }
    }

    const std::uint64_t scope = state().scopeEpoch();
    if (historyStale_ || historyScope_ != scope) {
        historyStale_ = false;
        historyScope_ = scope;
        StatisticsService& statistics = *container.statistics();
        try {
            data.monthlyCells = statistics.monthlyYearMatrix();
        } catch (const std::exception&) {
            // "No history yet."
        }
        try {
            data.careerOutput = statistics.careerOutputByYearType();
        } catch (const std::exception&) {
            // "No history yet."
        }
        data.historyGeneration = data_.historyGeneration + 1;
    } else {
        data.monthlyCells = std::move(data_.monthlyCells);
        data.careerOutput = std::move(data_.careerOutput);
        data.historyGeneration = data_.historyGeneration;
    }
    data_ = std::move(data);
}

}  // namespace lexmoor::app::screens
