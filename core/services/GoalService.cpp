#include "services/GoalService.h"

#include <cmath>
#include <utility>

#include "model/LexmoorError.h"
#include "model/Uuid.h"

namespace lexmoor {
namespace {

// NaN would never be reached and infinity never could; neither has a stored form.
void requireFiniteTarget(double target) {
    if (!std::isfinite(target)) {
        throw LexmoorError::invalidData("A goal's target must be a finite number.");
    }
}

}  // namespace

GoalService::GoalService(std::shared_ptr<Database> database,
                         std::shared_ptr<StatisticsService> statistics,
                         std::shared_ptr<const DateProviding> dateProvider)
    : database_(std::move(database)),
      statistics_(std::move(statistics)),
      dateProvider_(std::move(dateProvider)),
      goalRepository_(database_, dateProvider_) {}

void GoalService::ensureDefaultGoal() {
    database_->transaction([&] {
        if (!goalRepository_.all().empty()) {
            return;
        }
        const Date now = dateProvider_->now();
        goalRepository_.insert(Goal{
            .id = makeUUIDString(),
            .period = GoalPeriod::daily,
            .metric = GoalMetric::words,
            .target = kDefaultDailyWords,
            .startDate = now,
            .enabled = true,
            .createdAt = now,
        });
    });
}

Goal GoalService::createGoal(GoalPeriod period, GoalMetric metric, double target,
                             const std::optional<std::string>& projectID, Date startDate,
                             const std::optional<Date>& endDate) {
    requireFiniteTarget(target);
    Goal goal{
        .id = makeUUIDString(),
        .projectID = projectID,
        .period = period,
        .metric = metric,
        .target = target,
        .startDate = startDate,
        .endDate = endDate,
        .enabled = true,
        .createdAt = dateProvider_->now(),
    };
    goalRepository_.insert(goal);
    return goal;
}

void GoalService::update(const Goal& goal) {
    requireFiniteTarget(goal.target);
    goalRepository_.update(goal);
}

void GoalService::delete_(const std::string& goalID) {
    goalRepository_.delete_(goalID);
}

std::vector<Goal> GoalService::allGoals() const {
    return goalRepository_.all();
}

std::vector<Goal> GoalService::enabledGoals() const {
    return goalRepository_.enabled();
}

std::vector<GoalProgress> GoalService::progress() {
    return statistics_->goalProgress();
}

}  // namespace lexmoor
