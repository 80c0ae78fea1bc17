#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/ActivityEvent.h"
#include "model/Date.h"
#include "model/DateProviding.h"
#include "model/Session.h"
#include "model/SessionType.h"
#include "model/WordCountSnapshot.h"
#include "services/OpenSessionEnding.h"
#include "statistics/SessionTimeline.h"
#include "statistics/StatisticsService.h"
#include "store/ActivityEventRepository.h"
#include "store/Database.h"
#include "store/MilestoneRepository.h"
#include "store/ProjectRepository.h"
#include "store/SessionFilter.h"
#include "store/SessionRepository.h"
#include "store/StoreFailureLog.h"
#include "store/WordCountSnapshotRepository.h"

namespace lexmoor {

// The screens' door to recorded sessions: lists them, builds a session's timeline, deletes
// them, applies a person's corrections and adds sessions written away from the computer.
// After each change it keeps the derived data in step: the session's durations and ranges
// with its times, the daily aggregates of the days it touches, and the current word count
// (and word milestones) of the projects involved. It never tells the tracking engine of a
// change, so a screen refreshes the interface itself after an edit.
//
// An edit of the session the engine holds open would be overwritten at the engine's next
// checkpoint (a deleted one would come back), so every edit of one session first asks
// `openSessions` to end it when it is the engine's open one, and then applies to the stored,
// closed record (to nothing when the engine discarded it). That call waits on the engine's
// queue: the edits must not run there, nor inside a caller's transaction.
//
// Each edit runs in one transaction of the store, so the engine's queue never writes between
// its steps and a failed step leaves nothing half done; the store's error is passed on.
// Stamps ("now") come from the given clock. Used from one thread (the main thread), like the
// statistics service it drives.
class SessionService final {
  public:
    // Past this many affected days one full rebuild replaces the day-by-day walk: each day's
    // rebuild reads every session touching that day, so a long span would cost its length
    // squared, while the full rebuild writes the same rows in one pass.
    static constexpr std::size_t kMaximumDayRebuilds = 31;

    // Without `openSessions` no session is ended before an edit (no engine runs beside it).
    SessionService(std::shared_ptr<Database> database,
                   std::shared_ptr<StatisticsService> statistics,
                   std::shared_ptr<const DateProviding> dateProvider,
                   std::shared_ptr<OpenSessionEnding> openSessions = nullptr);

    std::vector<Session> sessions(const SessionFilter& filter) const;
    // The newest `limit` sessions, as the first rows of sessions() with an empty filter.
    std::vector<Session> recentSessions(std::int64_t limit) const;
    std::vector<Session> sessionsForProject(const std::string& projectID) const;
    // Each project's latest session start (the open session's included), read in one
    // statement for a whole list of projects; a project without sessions is absent.
    std::map<std::string, Date, std::less<>> lastSessionStartByProject() const;
    std::vector<Session> sessionsForApplication(const std::string& applicationID) const;
    std::vector<Session> allSessions() const;
    std::optional<Session> session(const std::string& id) const;

    // In time order; empty when the read fails.
    std::vector<ActivityEvent> activityEvents(const std::string& sessionID);
    // From <= timestamp < to, in time order; empty when the read fails or `from` is later
    // than `to`.
    std::vector<WordCountSnapshot> wordCountSnapshots(Date from, Date to);
    // An open session ends now. Samples of the session's document when it has some in the
    // session's time, else every sample of that time.
    SessionTimeline timeline(const Session& session);

    // Rebuilds every daily aggregate afterwards; an unknown id deletes nothing and still
    // rebuilds.
    void deleteSession(const std::string& id);
    // Stores the session after reconciling its durations and ranges with its times (see
    // reconciled()), then rebuilds the days it touches (and those it touched before a move)
    // and refreshes the projects' counts. Throws invalidData, storing nothing, for a start or
    // end outside the years 0001 to 9999 or an open session with non-finite seconds. An open
    // copy of the session the engine has just ended takes the end and the figures the engine
    // measured from the stored record; the other fields are the copy's.
    void updateSession(const Session& session);
    // The single-field edits do nothing for an unknown id.
    void setNotes(const std::string& sessionID, const std::optional<std::string>& notes);
    void setSessionType(const std::string& sessionID, SessionType type);
    // Refreshes the new project's count and the old one's; aggregates stay.
    void assignProject(const std::string& sessionID, const std::optional<std::string>& projectID);
    // Sets the active time (NaN and negatives read 0), closing an open session (the engine's
    // included) at start plus that time; not clamped to the span, but the active range stops at the
    // end. Throws invalidData for +infinity or an end beyond the year 9999.
    void correctDuration(const std::string& sessionID, double activeSeconds);
    // A closed session of `words` (not 0, not the one count without a magnitude) starting at
    // `date` and lasting `activeSeconds` (NaN and negatives read 0; infinity is refused).
    Session addManualSession(const std::optional<std::string>& projectID, Date date,
                             std::int64_t words, double activeSeconds, SessionType sessionType,
                             const std::optional<std::string>& notes);
    // Recomputes the project's current word count and completes the word milestones it
    // reaches. Never fails: a read that fails counts as no rows, a failed write is left.
    void refreshProjectWordCount(const std::optional<std::string>& projectID);

    // Brings a closed session's durations and ranges into line with its times, relative to
    // the stored version (none for a new session): the end is not before the start; a
    // duration whose times changed, or which itself moved by more than half a second (or is
    // not a number), is clamped to [0, span] and gets one range from the start, or none at 0.
    // Unchanged durations keep their stored ranges. An open session is left as it is.
    static Session reconciled(Session session, const std::optional<Session>& previous);

  private:
    // The days from start through end (now for an open session) of each session, rebuilt
    // one by one, or all aggregates at once past kMaximumDayRebuilds days together.
    void rebuildAffectedDays(const std::vector<const Session*>& sessions);
    void refreshProjectWordCounts(const std::optional<std::string>& current,
                                  const std::optional<std::string>& previous);
    // True when the engine held `sessionID` open and has ended it.
    bool endIfOpen(const std::string& sessionID) const;

    const std::shared_ptr<Database> database_;
    const std::shared_ptr<StatisticsService> statistics_;
    const std::shared_ptr<const DateProviding> dateProvider_;
    const std::shared_ptr<OpenSessionEnding> openSessions_;
    const SessionRepository sessionRepository_;
    const ProjectRepository projectRepository_;
    const MilestoneRepository milestoneRepository_;
    const WordCountSnapshotRepository snapshotRepository_;
    const ActivityEventRepository eventRepository_;
    // The reads and writes whose failure is swallowed; owning thread only.
    StoreFailureLog storeFailures_;
};

}  // namespace lexmoor
