#include "tracking/SessionStateMachine.h"

#include <utility>

#include "model/Uuid.h"

namespace lexmoor {

namespace Reason = SessionTransitionReason;

// --- Clock ---------------------------------------------------------------------------------

void SessionStateMachine::Clock::openAt(Date at) {
    // A running range keeps its first start.
    if (!open) {
        open = at;
    }
}

void SessionStateMachine::Clock::closeAt(Date at) {
    if (!open) {
        return;
    }
    const Date start = *open;
    open.reset();
    // A range that would not be longer than zero leaves no trace.
    if (at > start) {
        ranges.emplace_back(start, at);
        seconds += at - start;
    }
}

void SessionStateMachine::Clock::clear() {
    open.reset();
    seconds = 0;
    ranges.clear();
}

double SessionStateMachine::Clock::live(Date now) const {
    return open ? seconds + (now - *open) : seconds;
}

std::vector<TimeRange> SessionStateMachine::Clock::rangesClosedAt(Date at) const {
    std::vector<TimeRange> result = ranges;
    if (open && *open < at) {
        result.emplace_back(*open, at);
    }
    return result;
}

// --- Machine -------------------------------------------------------------------------------

SessionStateMachine::SessionStateMachine(SessionPolicy policy, SessionType sessionType)
    : policy_(policy), sessionType_(sessionType), sessionID_(makeUUIDString()) {}

std::optional<SessionTransition> SessionStateMachine::handle(const SessionEvent& event) {
    return std::visit([this](const auto& value) { return apply(value); }, event.value());
}

std::optional<Session> SessionStateMachine::snapshotSession(Date at) const {
    if (!isSessionOpen() || !startedAt_) {
        return std::nullopt;
    }
    Session session = buildSession(at);
    session.endedAt.reset();
    session.activeRanges = active_.rangesClosedAt(at);
    session.focusRanges = focus_.rangesClosedAt(at);
    const auto total = [](const std::vector<TimeRange>& ranges) {
        double seconds = 0;
        for (const auto& range : ranges) {
            seconds += range.duration();
        }
        return seconds;
    };
    session.activeSeconds = total(session.activeRanges);
    session.focusSeconds = total(session.focusRanges);
    return session;
}

void SessionStateMachine::resetToIdle() {
    if (isSessionOpen()) {
        return;
    }
    // The id, counts, seconds and ranges stay until the next session begins.
    state_ = SessionState::idle;
    session_.reset();
    isManual_ = false;
    sessionType_ = SessionType::unknown;
    projectID_.reset();
}

void SessionStateMachine::forceCloseForRecovery(Date at) {
    end(at, Reason::recovery);
}

std::optional<std::string> SessionStateMachine::currentSessionID() const {
    if (!isSessionOpen()) {
        return std::nullopt;
    }
    return sessionID_;
}

double SessionStateMachine::liveActiveSeconds(Date now) const {
    return active_.live(now);
}

double SessionStateMachine::liveFocusSeconds(Date now) const {
    return focus_.live(now);
}

double SessionStateMachine::liveDuration(Date now) const {
    return startedAt_ ? now - *startedAt_ : 0.0;
}

// --- Building blocks -----------------------------------------------------------------------

std::optional<SessionTransition> SessionStateMachine::report(SessionState to, Date at,
                                                             std::string_view reason) {
    if (state_ == to) {
        return std::nullopt;
    }
    SessionTransition transition{state_, to, at, std::string(reason)};
    state_ = to;
    return emit(std::move(transition));
}

std::optional<SessionTransition> SessionStateMachine::emit(SessionTransition transition) {
    if (onTransition_) {
        // A copy: the callback may replace or clear onTransition while it runs.
        const TransitionCallback callback = onTransition_;
        callback(transition);
    }
    return transition;
}

void SessionStateMachine::beginSession(Date at) {
    sessionID_ = makeUUIDString();
    ++sessionGeneration_;
    startedAt_ = at;
    active_.clear();
    focus_.clear();
    startingWordCount_.reset();
    endingWordCount_.reset();
    // Open before the callback, so that currentSessionID gives the new id inside it.
    state_ = SessionState::focused;
    if (onSessionBegan_) {
        const SessionBeganCallback callback = onSessionBegan_;
        const std::string id = sessionID_;
        callback(id, at);
    }
}

std::optional<SessionTransition> SessionStateMachine::end(Date at, std::string_view reason) {
    if (!isSessionOpen()) {
        return std::nullopt;
    }
    active_.closeAt(at);
    focus_.closeAt(at);
    session_ = buildSession(at);
    const std::uint64_t generation = sessionGeneration_;
    auto transition = report(SessionState::ended, at, reason);
    // The callback may have reset the machine (harmless to clear again) or even begun the
    // next session, whose start, ranges and application must then survive.
    if (sessionGeneration_ == generation) {
        startedAt_.reset();
        active_.open.reset();
        focus_.open.reset();
        applicationID_.reset();
        documentID_.reset();
    }
    return transition;
}

std::optional<SessionTransition> SessionStateMachine::resume(Date at, std::string_view reason) {
    if (state_ != SessionState::paused) {
        return std::nullopt;
    }
    active_.openAt(at);
    return report(SessionState::active, at, reason);
}

Session SessionStateMachine::buildSession(Date endedAt) const {
    return Session{.id = sessionID_,
                   .projectID = projectID_,
                   .documentID = documentID_,
                   .applicationID = applicationID_,
                   .startedAt = startedAt_.value_or(endedAt),
                   .endedAt = endedAt,
                   .activeSeconds = active_.seconds,
                   .focusSeconds = focus_.seconds,
                   .startingWordCount = startingWordCount_,
                   .endingWordCount = endingWordCount_,
                   .wordsAdded = std::nullopt,
                   .wordsRemoved = std::nullopt,
                   .netWordChange = netWordChange(),
                   .sessionType = sessionType_,
                   .notes = std::nullopt,
                   .activeRanges = active_.ranges,
                   .focusRanges = focus_.ranges,
                   .isRecovered = false};
}

std::optional<std::int64_t> SessionStateMachine::netWordChange() const {
    if (!startingWordCount_ || !endingWordCount_) {
        return std::nullopt;
    }
    // Counts come from applications; a difference that does not fit is unknown, not wrapped.
    std::int64_t difference = 0;
    if (__builtin_sub_overflow(*endingWordCount_, *startingWordCount_, &difference)) {
        return std::nullopt;
    }
    return difference;
}

// --- Events --------------------------------------------------------------------------------
// Each handler copies what it needs from the event first: a callback may run in between.

std::optional<SessionTransition> SessionStateMachine::apply(
    const SessionEvent::StartManually& event) {
    if (isSessionOpen()) {
        return std::nullopt;
    }
    const Date at = event.at;
    sessionType_ = event.type;
    isManual_ = true;
    beginSession(at);
    focus_.openAt(at);
    active_.openAt(at);
    return report(SessionState::active, at, Reason::manualStart);
}

std::optional<SessionTransition> SessionStateMachine::apply(
    const SessionEvent::StopManually& event) {
    return end(event.at, Reason::manualStop);
}

std::optional<SessionTransition> SessionStateMachine::apply(
    const SessionEvent::PauseManually& event) {
    if (state_ != SessionState::focused && state_ != SessionState::active) {
        return std::nullopt;
    }
    // The writing application is still in front: focus time keeps running.
    active_.closeAt(event.at);
    return report(SessionState::paused, event.at, Reason::manualPause);
}

std::optional<SessionTransition> SessionStateMachine::apply(
    const SessionEvent::ResumeManually& event) {
    return resume(event.at, Reason::manualResume);
}

std::optional<SessionTransition> SessionStateMachine::apply(
    const SessionEvent::FrontmostChanged& event) {
    const Date at = event.at;
    if (event.isTrackedWritingApp) {
        applicationID_ = event.applicationID;
        if (isSessionOpen()) {
            // A paused session stays paused until input or a resume.
            focus_.openAt(at);
            return std::nullopt;
        }
        if (policy_.mode == TrackingMode::manual) {
            return std::nullopt;
        }
        const SessionState from = state_;
        beginSession(at);
        focus_.openAt(at);
        // beginSession already moved the state, so the transition is formed by hand.
        return emit(SessionTransition{from, SessionState::focused, at,
                                      std::string(Reason::writingAppFocused)});
    }
    focus_.closeAt(at);
    if (state_ != SessionState::focused && state_ != SessionState::active) {
        return std::nullopt;
    }
    if (policy_.endOnAppUnfocus && !isManual_) {
        return end(at, Reason::writingAppUnfocused);
    }
    active_.closeAt(at);
    return report(SessionState::paused, at, Reason::writingAppUnfocused);
}

std::optional<SessionTransition> SessionStateMachine::apply(const SessionEvent::Activity& event) {
    // Input counts only while a writing application is in front.
    if (!focus_.open) {
        return std::nullopt;
    }
    if (state_ == SessionState::focused) {
        active_.openAt(event.at);
        return report(SessionState::active, event.at, Reason::activityDetected);
    }
    if (state_ == SessionState::paused) {
        active_.openAt(event.at);
        return report(SessionState::active, event.at, Reason::activityResumed);
    }
    return std::nullopt;
}

std::optional<SessionTransition> SessionStateMachine::apply(
    const SessionEvent::InactivityElapsed& event) {
    if (!(policy_.inactivityTimeout > 0)) {
        return std::nullopt;
    }
    if (state_ == SessionState::focused) {
        // Nothing was written since the application came to the front: ends even a manual
        // session.
        return end(event.at, Reason::inactivityInFocus);
    }
    if (state_ != SessionState::active) {
        return std::nullopt;
    }
    if (policy_.endOnInactivity && !isManual_) {
        return end(event.at, Reason::inactivity);
    }
    active_.closeAt(event.at);
    return report(SessionState::paused, event.at, Reason::inactivity);
}

std::optional<SessionTransition> SessionStateMachine::apply(
    const SessionEvent::SystemWillSleep& event) {
    if (!isSessionOpen()) {
        return std::nullopt;
    }
    active_.closeAt(event.at);
    focus_.closeAt(event.at);
    return report(SessionState::paused, event.at, Reason::systemSleep);
}

std::optional<SessionTransition> SessionStateMachine::apply(const SessionEvent::SystemDidWake&) {
    // Waking resumes nothing: the next frontmost report reopens focus.
    return std::nullopt;
}

std::optional<SessionTransition> SessionStateMachine::apply(
    const SessionEvent::DocumentChanged& event) {
    documentID_ = event.documentID;
    return std::nullopt;
}

std::optional<SessionTransition> SessionStateMachine::apply(
    const SessionEvent::WordCountSampled& event) {
    if (!startingWordCount_ && event.starting) {
        startingWordCount_ = event.starting;
    }
    if (event.ending) {
        endingWordCount_ = event.ending;
    }
    return std::nullopt;
}

}  // namespace lexmoor
