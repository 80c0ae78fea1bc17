#include "screens/work/GoalEditorModel.h"

#include <QLocale>
#include <charconv>
#include <cmath>

#include "model/LocaleNumber.h"
#include "services/GoalService.h"
#include "services/ProjectService.h"

namespace lexmoor::app::screens {

std::optional<double> parseGoalTarget(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // from_chars takes neither a "+" nor a second sign; a sign left here fails below.
    if (text.empty() || text.front() == '+' || text.front() == '-') {
        return std::nullopt;
    }
    auto format = std::chars_format::general;
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        // from_chars reads the hexadecimal significand without its prefix.
        text.remove_prefix(2);
        format = std::chars_format::hex;
        if (text.empty() || text.front() == '+' || text.front() == '-') {
            return std::nullopt;
        }
    }
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value, format);
    if (error != std::errc() || ptr != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

namespace {

struct GoalTargetReading {
    text::TypedNumberState state = text::TypedNumberState::empty;
    double value = 0;
};

GoalTargetReading readTarget(std::string_view typed, GoalMetric metric) {
    const bool whole = metric != GoalMetric::activeMinutes;
    // The point and the grouping as the writer's locale writes them, for every metric alike.
    const QLocale locale;
    const text::LocaleNumberText text = text::numberTextInLocale(
        typed, locale.decimalPoint().toStdString(), locale.groupSeparator().toStdString());
    const text::PlainNumberText plain = text::plainNumberText(text.text, text.group, true);
    if (!plain.text.empty() && plain.text.front() == '-') {
        return {text::TypedNumberState::unreadable, 0};
    }
    if (plain.state != text::TypedNumberState::complete) {
        return {plain.state, 0};
    }
    // A whole count has no decimal point, as in every word-count field ("12.0" is refused there).
    if (whole && plain.text.find('.') != std::string::npos) {
        return {text::TypedNumberState::unreadable, 0};
    }
    const std::optional<double> value = parseGoalTarget(plain.text);
    // A whole target stays within the counts a word-count field reads. No goal is reached by
    // nothing: a target of 0 would be complete before a word is written.
    constexpr double kBeyondCounts = 0x1p63;
    if (!value || *value <= 0 ||
        (whole && (std::trunc(*value) != *value || *value >= kBeyondCounts))) {
        return {text::TypedNumberState::unreadable, 0};
    }
    return {text::TypedNumberState::complete, *value};
}

}  // namespace

text::TypedNumberState goalTargetState(std::string_view typed, GoalMetric metric) {
    return readTarget(typed, metric).state;
}

std::optional<double> readGoalTarget(std::string_view typed, GoalMetric metric) {
    const GoalTargetReading read = readTarget(typed, metric);
    return read.state == text::TypedNumberState::complete ? std::optional(read.value)
                                                          : std::nullopt;
}

QString goalTargetRefusal(GoalMetric metric) {
    switch (metric) {
        case GoalMetric::words:
            break;
        case GoalMetric::activeMinutes:
            return QStringLiteral("Enter a number of minutes above 0");
        case GoalMetric::sessions:
            return QStringLiteral("Enter a whole number of sessions, 1 or more");
    }
    return QStringLiteral("Enter a whole number of words, 1 or more");
}

GoalEditorModel::GoalEditorModel(AppState& state, QObject* parent)
    : QObject(parent), state_(&state) {
    try {
        for (Project& project : state.container().projects()->allProjects(true)) {
            projects_.push_back({std::move(project.id), std::move(project.title)});
        }
    } catch (const std::exception&) {
        projects_.clear();  // only "Select…" is offered
    }
}

bool GoalEditorModel::showsProjectPicker() const {
    return period == GoalPeriod::project || period == GoalPeriod::deadline;
}

bool GoalEditorModel::create() {
    const std::optional<double> value = readGoalTarget(target, metric);
    if (!value || state_.isNull()) {
        return false;
    }
    AppContainer& container = state_->container();
    // The project goes with every period, also when the picker was hidden after choosing.
    const std::optional<std::string> project =
        projectID.empty() ? std::nullopt : std::optional<std::string>(projectID);
    try {
        container.goals()->createGoal(period, metric, *value, project,
                                      container.dateProvider()->now(), std::nullopt);
    } catch (const std::exception& error) {
        state_->setAlertMessage(std::string(error.what()));
        return false;
    }
    state_->refresh();
    return true;
}

}  // namespace lexmoor::app::screens
