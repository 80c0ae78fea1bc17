#include "screens/work/GoalsModel.h"

#include <QString>
#include <map>

#include "services/GoalService.h"
#include "services/ProjectService.h"
#include "statistics/StatisticsService.h"

namespace lexmoor::app::screens {

std::string goalTitle(const Goal& goal) {
    const QString metric = QString::fromUtf8(displayName(goal.metric)).toLower();
    return std::string(displayName(goal.period)) + " " + metric.toStdString() + " goal";
}

GoalsModel::GoalsModel(AppState& state, QObject* parent) : ScreenModel(state, parent) {}

void GoalsModel::deleteGoal(const std::string& goalID) {
    try {
        state().container().goals()->delete_(goalID);
    } catch (const std::exception&) {
        // Dropped: the refresh below shows the goal still listed.
    }
    state().refresh();
}

void GoalsModel::load() {
    AppContainer& container = state().container();
    std::map<std::string, std::string, std::less<>> titles;
    try {
        for (Project& project : container.projects()->allProjects(true)) {
            titles.emplace(std::move(project.id), std::move(project.title));
        }
    } catch (const std::exception&) {
        // Without projects the cards show no project line.
    }
    GoalsData data;
    for (GoalProgress& progress : container.statistics()->goalProgress()) {
        GoalCardData card{.progress = std::move(progress), .projectTitle = std::nullopt};
        if (card.progress.goal.projectID) {
            if (const auto found = titles.find(*card.progress.goal.projectID);
                found != titles.end()) {
                card.projectTitle = found->second;
            }
        }
        data.cards.push_back(std::move(card));
    }
    data_ = std::move(data);
}

}  // namespace lexmoor::app::screens
