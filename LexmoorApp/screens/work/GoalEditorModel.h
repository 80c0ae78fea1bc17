#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/GoalMetric.h"
#include "model/GoalPeriod.h"
#include "model/TypedNumber.h"
#include "shell/AppState.h"

namespace lexmoor::app::screens {

// A goal's target as typed: the whole text a number in the C locale's grammar (an optional
// sign, then decimal digits with an optional point and exponent, or "0x" and a hexadecimal
// significand with an optional "p" exponent), read with std::from_chars so the interface's
// locale never changes it. Leading or trailing white space, grouping, other characters and an
// empty text fail. Infinity, not-a-number and numbers beyond the double range are refused too:
// nothing could show them as a target.
std::optional<double> parseGoalTarget(std::string_view text);
// A goal's target as typed or pasted (UTF-8) for a goal counting `metric`: above 0, so a "-" is
// unreadable at once and "0" refused. The decimal point and the grouping are the writer's
// locale's, for every metric alike (where "," is the point and "." groups, "12.000" is 12000
// and "2,5" two and a half), the digits grouped as the word-count field groups a count (a
// comma or full stop as the locale has it, a space); then read by parseGoalTarget, which keeps
// "1e3" a thousand. Words and sessions are whole: a decimal point is refused, as in every
// count field. Active minutes may have fractions. Complete when it gives a target.
text::TypedNumberState goalTargetState(std::string_view typed, GoalMetric metric);
std::optional<double> readGoalTarget(std::string_view typed, GoalMetric metric);
// The word under the target field while it refuses its text, for a goal counting `metric`.
QString goalTargetRefusal(GoalMetric metric);

// The goal editor's fields and its one action. The projects for the picker are read once, when
// the editor opens.
class GoalEditorModel final : public QObject {
    Q_OBJECT

  public:
    struct ProjectChoice {
        std::string id;
        std::string title;
    };

    explicit GoalEditorModel(AppState& state, QObject* parent = nullptr);

    GoalPeriod period = GoalPeriod::daily;
    GoalMetric metric = GoalMetric::words;
    std::string target = "500";
    // Empty: no project. Kept while the picker is hidden.
    std::string projectID;

    // Every project, archived ones too, by title; empty when they cannot be read.
    const std::vector<ProjectChoice>& projects() const { return projects_; }
    // The picker shows only for project and deadline goals.
    bool showsProjectPicker() const;
    bool canCreate() const { return readGoalTarget(target, metric).has_value(); }

    // Stores the goal and refreshes the state: true. A text that does not parse does nothing;
    // a failing store sets the state's alert: both false, the fields as they were.
    bool create();

  private:
    QPointer<AppState> state_;
    std::vector<ProjectChoice> projects_;
};

}  // namespace lexmoor::app::screens
