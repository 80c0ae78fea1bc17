#include "screens/writing/ManualEntryModel.h"

#include <QLocale>
#include <exception>
#include <limits>

#include "model/LocaleNumber.h"
#include "screens/ShownMinute.h"
#include "services/AppContainer.h"
#include "services/ProjectService.h"
#include "services/SessionService.h"

namespace lexmoor::app::screens {

namespace {

// A session may remove words: any signed count reads, not only counts of 0 or more.
text::TypedCount readManualWords(std::string_view text) {
    // Where a comma is the decimal point, it makes a fraction, which no count has: read as every
    // word-count field reads it there.
    const QLocale locale;
    return text::readTypedCountInLocale(text, locale.decimalPoint().toStdString(),
                                        locale.groupSeparator().toStdString(),
                                        std::numeric_limits<std::int64_t>::min());
}

}  // namespace

std::optional<std::int64_t> parseManualWords(std::string_view text) {
    return readManualWords(text).count();
}

text::TypedNumberState manualWordsState(std::string_view text) {
    const text::TypedCount count = readManualWords(text);
    if (count.state != text::TypedNumberState::complete) {
        return count.state;
    }
    // The lowest value has no magnitude to store as words removed.
    return count.value != 0 && count.value != std::numeric_limits<std::int64_t>::min()
               ? text::TypedNumberState::complete
               : text::TypedNumberState::unreadable;
}

ManualEntryModel::ManualEntryModel(AppState& state, QObject* parent)
    : QObject(parent), date(shownMinute(state.container().dateProvider()->now())), state_(&state) {
    try {
        for (const Project& project : state.container().projects()->allProjects(true)) {
            projects_.push_back({project.id, project.title});
        }
    } catch (const std::exception&) {
        // Only "Unassigned" is offered.
    }
}

bool ManualEntryModel::canAdd() const {
    return manualWordsState(words) == text::TypedNumberState::complete;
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
