#include "screens/writing/ManualEntryModel.h"

#include <charconv>
#include <exception>
#include <limits>

#include "services/AppContainer.h"
#include "services/ProjectService.h"
#include "services/SessionService.h"

namespace lexmoor::app::screens {

std::optional<std::int64_t> parseManualWords(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    // from_chars reads a "-" itself but no "+"; a second sign must fail, so a "+" is taken off
    // only when a digit follows it.
    if (text.size() > 1 && text.front() == '+' && text[1] >= '0' && text[1] <= '9') {
        text.remove_prefix(1);
    }
    if (text.empty() ||
        (text.front() == '-' && (text.size() == 1 || text[1] < '0' || text[1] > '9'))) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, 10);
    if (error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

ManualEntryModel::ManualEntryModel(AppState& state, QObject* parent)
    : QObject(parent), date(state.container().dateProvider()->now()), state_(&state) {
    try {
        for (const Project& project : state.container().projects()->allProjects(true)) {
            projects_.push_back({project.id, project.title});
        }
    } catch (const std::exception&) {
        // Only "Unassigned" is offered.
    }
}

bool ManualEntryModel::canAdd() const {
    const std::optional<std::int64_t> value = wordValue();
    // The lowest value has no magnitude to store as words removed.
    return value && *value != 0 && *value != std::numeric_limits<std::int64_t>::min();
}

double ManualEntryModel::activeSeconds() const {
    return static_cast<double>(hours) * 3600.0 + static_cast<double>(minutes) * 60.0;
}

bool ManualEntryModel::add() {
    if (!canAdd() || state_.isNull()) {
        return false;
    }
    try {
        added_ = state_->container()
                     .sessions()
                     ->addManualSession(
                         projectID.empty() ? std::nullopt : std::optional<std::string>(projectID),
                         date, *wordValue(), activeSeconds(), sessionType,
                         notes.empty() ? std::nullopt : std::optional<std::string>(notes))
                     .id;
    } catch (const std::exception& error) {
        state_->setAlertMessage(std::string(error.what()));
        return false;
    }
    state_->publishCommunityStats();
    state_->refresh();
    return true;
}

}  // namespace lexmoor::app::screens
