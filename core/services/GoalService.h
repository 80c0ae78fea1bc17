#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/Date.h"
#include "model/DateProviding.h"
#include "model/Goal.h"
#include "model/GoalMetric.h"
#include "model/GoalPeriod.h"
#include "statistics/GoalProgress.h"
#include "statistics/StatisticsService.h"
#include "store/Database.h"
#include "store/GoalRepository.h"

namespace lexmoor {

// The writer's goals: creates, changes, lists and deletes them, and makes sure a database in
// use has one (a daily goal of 500 words). Progress comes from the statistics service. Every
// store error is passed on unchanged; a goal naming a project that does not exist fails on
// the store's foreign key. Stamps ("now") come from the given clock. Used from one thread
// (the main thread), like the statistics service.
class GoalService final {
  public:
    static constexpr double kDefaultDailyWords = 500;

    GoalService(std::shared_ptr<Database> database, std::shared_ptr<StatisticsService> statistics,
                std::shared_ptr<const DateProviding> dateProvider);

    // Inserts the default goal when no goal exists at all, enabled or not.
    void ensureDefaultGoal();
    // Enabled, created now. Throws invalidData, storing nothing, for a target that is not a
    // finite number.
    Goal createGoal(GoalPeriod period, GoalMetric metric, double target,
                    const std::optional<std::string>& projectID, Date startDate,
                    const std::optional<Date>& endDate);
    // Stores every column; the same refusal as createGoal.
    void update(const Goal& goal);
    void delete_(const std::string& goalID);
    // Oldest first.
    std::vector<Goal> allGoals() const;
    std::vector<Goal> enabledGoals() const;
    std::vector<GoalProgress> progress();

  private:
    const std::shared_ptr<Database> database_;
    const std::shared_ptr<StatisticsService> statistics_;
    const std::shared_ptr<const DateProviding> dateProvider_;
    const GoalRepository goalRepository_;
};

}  // namespace lexmoor
