#pragma once

#include <optional>
#include <string>
#include <vector>

#include "screens/ScreenModel.h"
#include "statistics/GoalProgress.h"

namespace lexmoor::app::screens {

// One goal card: the goal's progress and, when the goal names a project that exists, its title.
struct GoalCardData {
    GoalProgress progress;
    std::optional<std::string> projectTitle;
};

struct GoalsData {
    // Enabled goals in creation order; goals whose project is missing are left out.
    std::vector<GoalCardData> cards;
};

// "Daily words goal": the period's label and the metric's in lower case.
std::string goalTitle(const Goal& goal);

// The goals screen: the progress of every enabled goal and the delete action. One progress
// read and one project read per load, whatever the number of goals.
class GoalsModel final : public ScreenModel {
    Q_OBJECT

  public:
    explicit GoalsModel(AppState& state, QObject* parent = nullptr);

    const GoalsData& data() const { return data_; }

    // Deletes at once, without asking; a failure is dropped (the card stays), and the state
    // refreshes either way.
    void deleteGoal(const std::string& goalID);

  protected:
    void load() override;

  private:
    GoalsData data_;
};

}  // namespace lexmoor::app::screens
