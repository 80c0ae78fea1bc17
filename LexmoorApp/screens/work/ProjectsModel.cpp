#include "screens/work/ProjectsModel.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <exception>
#include <map>

#include "services/ProjectService.h"
#include "services/SessionService.h"

namespace lexmoor::app::screens {

QString filterTitle(ProjectFilter filter) {
    switch (filter) {
        case ProjectFilter::all:
            return QStringLiteral("All");
        case ProjectFilter::active:
            return QStringLiteral("Active");
        case ProjectFilter::completed:
            return QStringLiteral("Completed");
        case ProjectFilter::archived:
            return QStringLiteral("Archived");
    }
    return {};
}

QString sortTitle(ProjectSort sort) {
    switch (sort) {
        case ProjectSort::recent:
            return QStringLiteral("Recent");
        case ProjectSort::wordCount:
            return QStringLiteral("Word count");
        case ProjectSort::activity:
            return QStringLiteral("Activity");
        case ProjectSort::completion:
            return QStringLiteral("Completion");
        case ProjectSort::creation:
            return QStringLiteral("Creation date");
        case ProjectSort::alphabetical:
            return QStringLiteral("Alphabetical");
    }
    return {};
}

bool keeps(ProjectFilter filter, ProjectStatus status) {
    switch (filter) {
        case ProjectFilter::all:
            return status != ProjectStatus::archived;
        case ProjectFilter::active:
            return isActive(status);
        case ProjectFilter::completed:
            return isCompleted(status);
        case ProjectFilter::archived:
            return status == ProjectStatus::archived;
    }
    return false;
}

double cardFraction(const Project& project) {
    if (project.targetWordCount && *project.targetWordCount >= 1) {
        return project.progressFraction().value_or(0);
    }
    return isCompleted(project.status) ? 1.0 : 0.0;
}

ProjectsModel::ProjectsModel(AppState& state, QObject* parent) : ScreenModel(state, parent) {}

void ProjectsModel::setFilter(ProjectFilter filter) {
    filter_ = filter;
    arrange();
    Q_EMIT arranged();
}

void ProjectsModel::setSort(ProjectSort sort) {
    sort_ = sort;
    arrange();
    Q_EMIT arranged();
}

void ProjectsModel::setCurrent(const std::string& projectID) {
    state().setCurrentProject(projectID);
}

void ProjectsModel::select(const std::string& projectID) {
    state().setSelectedProjectID(projectID);
}

void ProjectsModel::load() {
    AppContainer& container = state().container();
    std::vector<Project> projects;
    try {
        projects = container.projects()->allProjects(true);
    } catch (const std::exception&) {
        // A failing read shows the empty state.
    }
    std::map<std::string, Date, std::less<>> starts;
    if (!projects.empty()) {
        try {
            starts = container.sessions()->lastSessionStartByProject();
        } catch (const std::exception&) {
            // Read as projects without sessions: placed by creation, "Never" on the card.
        }
    }
    const CalendarContext calendar = this->calendar();
    const Date today = calendar.startOfDay(now());
    const Date yesterday = calendar.addingDays(-1, today);
    const std::optional<std::string>& current = state().settings().currentProjectID;

    std::vector<ProjectCardData> loaded;
    loaded.reserve(projects.size());
    for (Project& project : projects) {
        ProjectCardData card;
        if (const auto found = starts.find(project.id); found != starts.end()) {
            card.lastSessionStart = found->second;
            const Date day = calendar.startOfDay(found->second);
            card.lastActiveDay = day == today       ? LastActiveDay::today
                                 : day == yesterday ? LastActiveDay::yesterday
                                                    : LastActiveDay::earlier;
        }
        card.isCurrent = current && *current == project.id;
        card.project = std::move(project);
        loaded.push_back(std::move(card));
    }
    loaded_ = std::move(loaded);
    arrange();
}

void ProjectsModel::arrange() {
    std::vector<ProjectCardData> cards;
    for (const ProjectCardData& card : loaded_) {
        if (keeps(filter_, card.project.status)) {
            cards.push_back(card);
        }
    }
    const auto lastActivity = [](const ProjectCardData& card) {
        return card.lastSessionStart.value_or(card.project.createdAt);
    };
    const auto progress = [](const ProjectCardData& card) {
        return card.project.progressFraction().value_or(0);
    };
    switch (sort_) {
        case ProjectSort::recent:
        case ProjectSort::activity:
            std::stable_sort(cards.begin(), cards.end(), [&](const auto& a, const auto& b) {
                return lastActivity(a) > lastActivity(b);
            });
            break;
        case ProjectSort::wordCount:
            std::stable_sort(cards.begin(), cards.end(), [](const auto& a, const auto& b) {
                return a.project.currentWordCount > b.project.currentWordCount;
            });
            break;
        case ProjectSort::completion:
            std::stable_sort(cards.begin(), cards.end(), [&](const auto& a, const auto& b) {
                return progress(a) > progress(b);
            });
            break;
        case ProjectSort::creation:
            std::stable_sort(cards.begin(), cards.end(), [](const auto& a, const auto& b) {
                return a.project.createdAt > b.project.createdAt;
            });
            break;
        case ProjectSort::alphabetical: {
            QCollator collator{QLocale()};
            collator.setCaseSensitivity(Qt::CaseInsensitive);
            std::vector<QString> titles;
            titles.reserve(cards.size());
            std::vector<std::size_t> order(cards.size());
            for (std::size_t index = 0; index < cards.size(); ++index) {
                titles.push_back(QString::fromStdString(cards[index].project.title));
                order[index] = index;
            }
            std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
                return collator.compare(titles[a], titles[b]) < 0;
            });
            std::vector<ProjectCardData> sorted;
            sorted.reserve(cards.size());
            for (const std::size_t index : order) {
                sorted.push_back(std::move(cards[index]));
            }
            cards = std::move(sorted);
            break;
        }
    }
    cards_ = std::move(cards);
}

}  // namespace lexmoor::app::screens
