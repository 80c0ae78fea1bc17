#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/Date.h"
#include "model/Session.h"
#include "model/SessionState.h"
#include "model/SessionType.h"
#include "model/TimeRange.h"
#include "tracking/SessionEvent.h"
#include "tracking/SessionPolicy.h"
#include "tracking/SessionTransition.h"

namespace lexmoor {

// Turns what the tracking engine observes into writing sessions: decides every change of
// state, keeps the open session's active and focus ranges and word counts, and builds the
// finished Session when it ends.
//
// Pure logic: no storage, logging, timers or clock reads; every time comes from an event or
// an argument. Not thread-safe: its owner (the engine) uses it on one serial queue. The
// callbacks run synchronously inside handle() and forceCloseForRecovery() and may call back
// into the machine, resetToIdle() included.
class SessionStateMachine {
  public:
    using TransitionCallback = std::function<void(const SessionTransition&)>;
    // The new session's id and start.
    using SessionBeganCallback = std::function<void(const std::string&, Date)>;

    explicit SessionStateMachine(SessionPolicy policy,
                                 SessionType sessionType = SessionType::unknown);

    // Applies one observation. A transition it causes has already been passed to
    // onTransition when it is returned.
    std::optional<SessionTransition> handle(const SessionEvent& event);
    // The open session as if its running ranges closed at `at`, with no end; the machine is
    // not changed. Absent while no session is open.
    std::optional<Session> snapshotSession(Date at) const;
    // Back to `idle` once the ended session has been stored or dropped; does nothing while a
    // session is open. Clears the built session, the manual flag, the project and the type.
    void resetToIdle();
    // Ends an open session at `at` with the reason "recovery". The transition reaches
    // onTransition but is not returned.
    void forceCloseForRecovery(Date at);

    SessionState state() const { return state_; }
    // The session built when the last session ended; kept until resetToIdle().
    const std::optional<Session>& session() const { return session_; }

    const SessionPolicy& policy() const { return policy_; }
    void setPolicy(const SessionPolicy& policy) { policy_ = policy; }
    // The tracked application last reported in front; cleared when a session ends.
    const std::optional<std::string>& applicationID() const { return applicationID_; }
    void setApplicationID(std::optional<std::string> id) { applicationID_ = std::move(id); }
    // The document last reported; cleared when a session ends.
    const std::optional<std::string>& documentID() const { return documentID_; }
    void setDocumentID(std::optional<std::string> id) { documentID_ = std::move(id); }
    // The project the session is booked to; cleared by resetToIdle().
    const std::optional<std::string>& projectID() const { return projectID_; }
    void setProjectID(std::optional<std::string> id) { projectID_ = std::move(id); }
    SessionType sessionType() const { return sessionType_; }
    void setSessionType(SessionType type) { sessionType_ = type; }

    void setOnTransition(TransitionCallback callback) { onTransition_ = std::move(callback); }
    const TransitionCallback& onTransition() const { return onTransition_; }
    void setOnSessionBegan(SessionBeganCallback callback) { onSessionBegan_ = std::move(callback); }
    const SessionBeganCallback& onSessionBegan() const { return onSessionBegan_; }

    bool isSessionOpen() const { return lexmoor::isSessionOpen(state_); }
    bool isManualSession() const { return isManual_; }
    bool isFocused() const { return focus_.open.has_value(); }
    std::optional<std::string> currentSessionID() const;
    // Closed seconds plus the running range up to `now` (not clamped).
    double liveActiveSeconds(Date now) const;
    double liveFocusSeconds(Date now) const;
    // Seconds from the session's start to `now`; 0 without a start.
    double liveDuration(Date now) const;

  private:
    // One kind of clock (active or focus): the running range and the closed ones.
    struct Clock {
        std::optional<Date> open;
        double seconds = 0;
        std::vector<TimeRange> ranges;

        void openAt(Date at);
        void closeAt(Date at);
        void clear();
        double live(Date now) const;
        // The closed ranges plus the running one cut at `at` when it started before.
        std::vector<TimeRange> rangesClosedAt(Date at) const;
    };

    std::optional<SessionTransition> report(SessionState to, Date at, std::string_view reason);
    std::optional<SessionTransition> emit(SessionTransition transition);
    void beginSession(Date at);
    std::optional<SessionTransition> end(Date at, std::string_view reason);
    std::optional<SessionTransition> resume(Date at, std::string_view reason);
    Session buildSession(Date endedAt) const;
    std::optional<std::int64_t> netWordChange() const;

    std::optional<SessionTransition> apply(const SessionEvent::StartManually& event);
    std::optional<SessionTransition> apply(const SessionEvent::StopManually& event);
    std::optional<SessionTransition> apply(const SessionEvent::PauseManually& event);
    std::optional<SessionTransition> apply(const SessionEvent::ResumeManually& event);
    std::optional<SessionTransition> apply(const SessionEvent::FrontmostChanged& event);
    std::optional<SessionTransition> apply(const SessionEvent::Activity& event);
    std::optional<SessionTransition> apply(const SessionEvent::InactivityElapsed& event);
    std::optional<SessionTransition> apply(const SessionEvent::SystemWillSleep& event);
    std::optional<SessionTransition> apply(const SessionEvent::SystemDidWake& event);
    std::optional<SessionTransition> apply(const SessionEvent::DocumentChanged& event);
    std::optional<SessionTransition> apply(const SessionEvent::WordCountSampled& event);

    // All fields belong to the owner's serial queue.
    SessionState state_ = SessionState::idle;
    std::optional<Session> session_;
    SessionPolicy policy_;
    std::optional<std::string> applicationID_;
    std::optional<std::string> documentID_;
    std::optional<std::string> projectID_;
    SessionType sessionType_;
    TransitionCallback onTransition_;
    SessionBeganCallback onSessionBegan_;
    // The current or last session's id; a machine holds one before any session begins.
    std::string sessionID_;
    // Counts session starts, so that the clean-up after an ending callback can tell whether
    // that callback began a new session.
    std::uint64_t sessionGeneration_ = 0;
    std::optional<Date> startedAt_;
    Clock active_;
    Clock focus_;
    std::optional<std::int64_t> startingWordCount_;
    std::optional<std::int64_t> endingWordCount_;
    // Set only by a manual start, cleared only by resetToIdle().
    bool isManual_ = false;
};

}  // namespace lexmoor
