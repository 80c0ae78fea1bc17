#pragma once

#include <QPointer>

#include "design/BrandedSheet.h"
#include "screens/ScreenView.h"
#include "statistics/GoalProgress.h"

class QVBoxLayout;

namespace lexmoor::app {
class AppState;
}

namespace lexmoor::app::screens {

class GoalsModel;
struct GoalCardData;

// A goal's target as the goals screen and the dashboard show it: grouped, and with its fraction
// to two places where it has one (a minutes goal of 1.5 reads "1.5", never "1"); "—" when it
// has no 64-bit value.
QString goalTargetFigure(double target);

// "{current} of {target} {unit}": the current value truncated toward zero, the target as
// goalTargetFigure shows it, both grouped, each "—" when it has no 64-bit value (an infinite
// target stored before targets were checked, a huge value).
QString goalAmounts(const GoalProgress& progress);

// A goal as its card shows it, in words: "Daily words goal of 500 words", with " for Alpha"
// where it is a project's. Names the controls that act on that one goal.
QString spokenGoal(const GoalCardData& card);

// The goals screen: a card per enabled goal with its progress and a delete button, and "New
// Goal", which opens the goal editor in a sheet.
class GoalsView final : public ScreenView {
    Q_OBJECT

  public:
    explicit GoalsView(AppState& state, QWidget* parent = nullptr);
    ~GoalsView() override;

    GoalsModel& model() const { return *model_; }
    // The open editor sheet, else null.
    design::BrandedSheet* editorSheet() const { return sheet_; }
    // Opens the editor at its defaults; a second call while it is open does nothing.
    void openEditor();

  protected:
    void render() override;

  private:
    QWidget* goalCard(std::size_t index);

    AppState& state_;
    GoalsModel* model_;
    QVBoxLayout* cards_;
    QPointer<design::BrandedSheet> sheet_;
};

}  // namespace lexmoor::app::screens
