#include "screens/writing/SessionDetailModel.h"

#include <QLocale>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>

#include "analytics/SessionRibbonBuilder.h"
#include "model/LocaleNumber.h"
#include "model/NumberText.h"
#include "screens/ShownMinute.h"
#include "services/AppContainer.h"
#include "services/ProjectService.h"
#include "services/SessionService.h"
#include "store/PreferencesStore.h"
#include "tracking/TrackingEngine.h"

namespace lexmoor::app::screens {

namespace {

// Half the last decimal the field shows: the text of a stored time may round up past it.
constexpr double kShownMinutesSlack = 0.005;

}  // namespace

TypedMinutes readTypedMinutes(const QString& typed) {
    const QLocale locale;
    const text::LocaleNumberText text =
        text::numberTextInLocale(typed.toStdString(), locale.decimalPoint().toStdString(),
                                 locale.groupSeparator().toStdString());
    const text::PlainNumberText plain = text::plainNumberText(text.text, text.group, true);
    if (plain.state != text::TypedNumberState::complete) {
        return {plain.state, 0};
    }
    std::string_view digits = plain.text;
    bool negative = false;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    // Digits with at most one point among them, and at least one digit.
    bool pointSeen = false;
    bool digitSeen = false;
    for (const char c : digits) {
        if (c == '.' && !pointSeen) {
            pointSeen = true;
        } else if (c >= '0' && c <= '9') {
            digitSeen = true;
        } else {
            return {text::TypedNumberState::unreadable, 0};
        }
    }
    if (!digitSeen) {
        return {text::TypedNumberState::unreadable, 0};
    }
    double value = 0;
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value, std::chars_format::fixed);
    if (error != std::errc() || stop != end || !std::isfinite(value)) {
        return {text::TypedNumberState::unreadable, 0};
    }
    return {text::TypedNumberState::complete, negative ? -value : value};
}

QString typedMinutesText(double minutes) {
    std::string text = text::fromDouble(std::isfinite(minutes) ? minutes : 0.0, 2);
    // "90.00" is shown "90", "12.50" "12.5".
    while (text.back() == '0') {
        text.pop_back();
    }
    if (text.back() == '.') {
        text.pop_back();
    }
    if (text == "-0") {
        text = "0";
    }
    return QString::fromStdString(text).replace(QLatin1Char('.'), QLocale().decimalPoint());
}

SessionDetailModel::SessionDetailModel(AppState& state, Session session, QObject* parent)
    : QObject(parent),
      projectID(session.projectID.value_or(std::string())),
      sessionType(session.sessionType),
      startedAt(session.startedAt),
      endedAt(session.endedAt.value_or(state.container().dateProvider()->now())),
      isOpen(session.isOpen()),
      activeMinutes(session.activeSeconds / 60.0),
      notes(session.notes.value_or(std::string())),
      builtAt_(endedAt),
      openingMinutesText_(typedMinutesText(activeMinutes)),
      state_(&state),
      session_(std::move(session)) {
    try {
        for (const Project& project : state.container().projects()->allProjects(true)) {
            projects_.push_back({project.id, project.title});
        }
    } catch (const std::exception&) {
        // Only "Unassigned" is offered; the session keeps its project unless one is picked.
    }
}

bool SessionDetailModel::hasChanges() const {
    return projectID != session_.projectID.value_or(std::string()) ||
           sessionType != session_.sessionType || timesChanged() ||
           !(activeMinutes == session_.activeSeconds / 60.0) ||
           notes != session_.notes.value_or(std::string());
}

void SessionDetailModel::editStart(Date shown) {
    startedAt = shownMinute(shown) == shownMinute(session_.startedAt) ? session_.startedAt : shown;
}

void SessionDetailModel::editEnd(Date shown) {
    const Date opened = session_.endedAt.value_or(builtAt_);
    endedAt = shownMinute(shown) == shownMinute(opened) ? opened : shown;
}

void SessionDetailModel::editActiveMinutes(const QString& typed) {
    if (typed == openingMinutesText_) {
        activeMinutes = session_.activeSeconds / 60.0;
    } else if (const TypedMinutes minutes = readTypedMinutes(typed);
               minutes.state == text::TypedNumberState::complete) {
        activeMinutes = minutes.value;
    }
}

bool SessionDetailModel::timesTyped() const {
    return startedAt != session_.startedAt || endedAt != session_.endedAt.value_or(builtAt_);
}

bool SessionDetailModel::timesChanged() const {
    return timesTyped() || isOpen != session_.isOpen();
}

SessionDetailModel::TimesRefusal SessionDetailModel::timesRefusal() const {
    if (isOpen || !timesChanged()) {
        return TimesRefusal::none;
    }
    const Date end = shownMinute(endedAt);
    const Date start = shownMinute(startedAt);
    if (end < start) {
        return TimesRefusal::endBeforeStart;
    }
    // Only a time the writer typed: an end the sheet took from the clock ("In progress"
    // switched off) is a real one, however soon after the start.
    return timesTyped() && end == start ? TimesRefusal::endAtStart : TimesRefusal::none;
}

double SessionDetailModel::activeMinutesLimit() const {
    const auto now = [this](Date otherwise) {
        return state_.isNull() ? otherwise : state_->container().dateProvider()->now();
    };
    // Refused times store nothing: what Save would keep is the stored span.
    const bool refused = refusesTimes();
    const Date start = refused ? session_.startedAt : startedAt;
    const Date end = refused  ? session_.endedAt.value_or(now(builtAt_))
                     : isOpen ? now(endedAt)
                              : endedAt;
    const double seconds = end - start;
    return std::isfinite(seconds) && seconds > 0 ? seconds / 60.0 : 0.0;
}

text::TypedNumberState SessionDetailModel::activeMinutesState(const QString& typed) const {
    if (typed == openingMinutesText_) {
        // The stored seconds, unrounded: kept as they are while the times are.
        if (!timesChanged() || refusesTimes()) {
            return text::TypedNumberState::complete;
        }
        const double stored = session_.activeSeconds / 60.0;
        return stored >= 0 && stored <= activeMinutesLimit() ? text::TypedNumberState::complete
                                                             : text::TypedNumberState::unreadable;
    }
    const TypedMinutes minutes = readTypedMinutes(typed);
    if (minutes.state != text::TypedNumberState::complete) {
        return minutes.state;
    }
    if (minutes.value < 0) {
        return text::TypedNumberState::unreadable;
    }
    return minutes.value <= activeMinutesLimit() + kShownMinutesSlack
               ? text::TypedNumberState::complete
               : text::TypedNumberState::unreadable;
}

void SessionDetailModel::loadTimeline() {
    if (!state_.isNull()) {
        timeline_ = state_->container().sessions()->timeline(session_);
    }
}

SessionRibbon SessionDetailModel::ribbon() const {
    if (timeline_) {
        return SessionRibbonBuilder::ribbon(*timeline_, SessionRibbonBuilder::seed(session_.id));
    }
    return SessionRibbonBuilder::ribbon(session_, builtAt_);
}

std::string SessionDetailModel::ribbonStyleRaw() const {
    if (state_.isNull()) {
        return "emberTrail";
    }
    return state_->preferences().string(kRibbonStyleKey).value_or("emberTrail");
}

void SessionDetailModel::setRibbonStyleRaw(const std::string& raw) {
    if (!state_.isNull()) {
        // A failed write keeps the value in memory for the next one; nothing to tell.
        state_->preferences().set(kRibbonStyleKey, raw);
    }
}

bool SessionDetailModel::save() {
    if (state_.isNull()) {
        return false;
    }
    if (!hasChanges()) {
        return true;
    }
    if (refusesTimes()) {
        // The sheet holds Save and says why; nothing is stored that it does not show.
        return false;
    }
    AppContainer& container = state_->container();
    Session edited = session_;
    try {
        if (session_.isOpen()) {
            // The engine's copy is newer than ours: end it there (only if it is still this
            // session) and start from what it stored.
            container.trackingEngine()->stopSessionIfCurrent(session_.id);
            std::optional<Session> stored = container.sessions()->session(session_.id);
            if (!stored) {
                // Discarded on ending (too short to keep): nothing left to edit.
                state_->refresh();
                return true;
            }
            edited = std::move(*stored);
        }
        if (notes != session_.notes.value_or(std::string())) {
            edited.notes = notes.empty() ? std::nullopt : std::optional<std::string>(notes);
        }
        if (sessionType != session_.sessionType) {
            edited.sessionType = sessionType;
        }
        if (projectID != session_.projectID.value_or(std::string())) {
            edited.projectID =
                projectID.empty() ? std::nullopt : std::optional<std::string>(projectID);
        }
        if (startedAt != session_.startedAt) {
            edited.startedAt = startedAt;
        }
        // Still "In progress": the store's end stays (the engine's, when it just ended it).
        // Times left as they opened keep the stored ones, and with them the recorded ranges.
        if (!isOpen && timesChanged()) {
            // Never before the start, though the clock that gave an untyped end went back.
            edited.endedAt = std::max(startedAt, endedAt);
        }
        if (!(activeMinutes == session_.activeSeconds / 60.0)) {
            const double seconds = activeMinutes * 60.0;
            edited.activeSeconds = std::isnan(seconds) || seconds < 0 ? 0.0 : seconds;
        }
        container.sessions()->updateSession(edited);
    } catch (const std::exception& error) {
        state_->setAlertMessage(std::string(error.what()));
        return false;
    }
    state_->refresh();
    return true;
}

bool SessionDetailModel::deleteSession() {
    if (state_.isNull()) {
        return false;
    }
    try {
        state_->container().sessions()->deleteSession(session_.id);
    } catch (const std::exception& error) {
        state_->setAlertMessage(std::string(error.what()));
        return false;
    }
    state_->refresh();
    return true;
}

}  // namespace lexmoor::app::screens
